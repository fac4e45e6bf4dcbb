// The sound output is open only while a match may sound: it opens at "Играть" and at "Продолжить", before
// the court shows, and closes when the title menu comes back, once the sound still playing has ended.

#include "app/titlewindow.h"
#include "match/courtwindow.h"
#include "app/newmatchdialog.h"
#include "platform/sound/waveplayer.h"
#include "tests/fixture.h"

#include <QTest>

namespace {

// Player 1 strikes the ball resting in front of him with the key bound to a normal stroke ('.').
void strike() {
    played().ball.Left = 257;
    played().ball.Top = 568;
    played().sides[0].racketRight.Left = 230;
    played().sides[0].racketRight.Top = 584;
    platform::AnsiChar key = '.';
    courtWindow().keyTyped(key);
}

}  // namespace

class SoundLifeTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void openOnlyForAMatch();
};

void SoundLifeTest::openOnlyForAMatch() {
    Game g;
    title().show();
    QVERIFY(!platform::soundOutputIsOpen());

    title().newMatchClicked();
    newMatch().playClicked();
    QVERIFY(platform::soundOutputIsOpen());
    // The first stroke sounds at once.
    strike();
    QVERIFY(platform::soundIsPlaying());

    // Escape: the menu is back, and the stroke's sound plays to its end before the output closes.
    platform::AnsiChar escape = 27;
    courtWindow().keyTyped(escape);
    QVERIFY(title().isVisible());
    QVERIFY(platform::soundOutputIsOpen());
    QVERIFY(platform::soundIsPlaying());
    QVERIFY(QTest::qWaitFor([] { return !platform::soundOutputIsOpen(); }, 10000));

    // "Продолжить" opens it again before the court shows: no lead follows, and the next stroke sounds.
    title().resumeClicked();
    QVERIFY(platform::soundOutputIsOpen());
    courtWindow().local().setInterval(0);
    strike();
    QVERIFY(platform::soundIsPlaying());

    // Back at the menu by the options road, a quick return to the match keeps the output open.
    courtWindow().keyTyped(escape);
    title().resumeClicked();
    QTest::qWait(300);
    QVERIFY(platform::soundOutputIsOpen());
}

QTEST_MAIN(SoundLifeTest)
#include "tst_sound_life.moc"
