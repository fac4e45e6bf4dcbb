// The sound output is open only while a match may sound: it opens at "Играть" and at "Продолжить", before
// the court shows, and closes when the title menu comes back, once the sound still playing has ended.

#include "app/Titul.h"
#include "match/Game.h"
#include "match/ngam.h"
#include "platform/sound/waveplayer.h"
#include "tests/fixture.h"

#include <QTest>

namespace {

// Player 1 strikes the ball resting in front of him with the key bound to a normal stroke ('.').
void strike() {
    Form2->ball.Left = 257;
    Form2->ball.Top = 568;
    Form2->p1.Left = 230;
    Form2->p1.Top = 584;
    platform::AnsiChar key = '.';
    Form2->FormKeyPress(key);
}

}  // namespace

class SoundLifeTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void openOnlyForAMatch();
};

void SoundLifeTest::openOnlyForAMatch() {
    Game g;
    Form1->show();
    QVERIFY(!platform::soundOutputIsOpen());

    Form1->BitBtn2Click();
    Form4->BitBtn1Click();
    QVERIFY(platform::soundOutputIsOpen());
    // The first stroke sounds at once.
    strike();
    QVERIFY(platform::soundIsPlaying());

    // Escape: the menu is back, and the stroke's sound plays to its end before the output closes.
    platform::AnsiChar escape = 27;
    Form2->FormKeyPress(escape);
    QVERIFY(Form1->isVisible());
    QVERIFY(platform::soundOutputIsOpen());
    QVERIFY(platform::soundIsPlaying());
    QVERIFY(QTest::qWaitFor([] { return !platform::soundOutputIsOpen(); }, 10000));

    // "Продолжить" opens it again before the court shows: no lead follows, and the next stroke sounds.
    Form1->BitBtn1Click();
    QVERIFY(platform::soundOutputIsOpen());
    Form2->Timer1.setInterval(0);
    strike();
    QVERIFY(platform::soundIsPlaying());

    // Back at the menu by the options road, a quick return to the match keeps the output open.
    Form2->FormKeyPress(escape);
    Form1->BitBtn1Click();
    QTest::qWait(300);
    QVERIFY(platform::soundOutputIsOpen());
}

QTEST_MAIN(SoundLifeTest)
#include "tst_sound_life.moc"
