// Points, games and the match end: the score panel's cells, who gets a game, the change of service, the
// closing message and the state a finished match leaves; and where the score panel stands.

#include "app/Titul.h"
#include "match/Game.h"
#include "match/ngam.h"
#include "match/schet.h"
#include "tests/fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

namespace {

const QString kChange = QStringLiteral("Переход подачи");

// A match under way in game 1, as the start of a match leaves it, with the court and the panel shown.
void startedMatch(int server = 0) {
    Form1->BitBtn1->setEnabled(true);
    Form5->Label1->setText(QStringLiteral("Аня"));
    Form5->Label2->setText(QStringLiteral("Бот Вася"));
    Form2->Label2.Caption = QStringLiteral("1");
    Form5->show();
    Form2->server = server;
    Form2->ball.Left = 257;
    Form2->ball.Top = server == 0 ? 568 : 40;
    (server == 0 ? Form5->RadioButton1 : Form5->RadioButton2)->setChecked(true);
}

// Points won in turn: '1' for player 1, '2' for player 2; anything else is a separator.
void play(const QString &points) {
    for (QChar c : points) {
        if (c == u'1') Form2->scorePoint(1);
        if (c == u'2') Form2->scorePoint(2);
    }
}

// A point as the tick sees it: the ball past the end line of the player who loses it.
void pointByTick(int winner) {
    Form2->ballDY = 0;
    Form2->ball.Top = winner == 1 ? -1 : 601;
    Form2->Timer1Timer();
}

// The six cells: game 1's, game 2's, game 3's, player 1's before player 2's.
QStringList cells() {
    return {Form5->Label3->text(), Form5->Label4->text(), Form5->Label5->text(),
            Form5->Label6->text(), Form5->Label8->text(), Form5->Label7->text()};
}

}  // namespace

class ScoringTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void gameAward_data();
    void gameAward();
    void nextGameStartsItsOwnColumn();
    void cellOfEachGame_data();
    void cellOfEachGame();
    void serviceChange_data();
    void serviceChange();
    void matchEnd_data();
    void matchEnd();
    void matchEndQuotesALongNameCut();
    void lastServiceMessageOutlivesTheMatch();
    void panelPlace_data();
    void panelPlace();
    void panelTakesNoInputYetLooksEnabled();
    void panelLongNames();
};

void ScoringTest::gameAward_data() {
    QTest::addColumn<QString>("points");
    QTest::addColumn<int>("games1");
    QTest::addColumn<int>("games2");
    QTest::addColumn<QString>("cell1");
    QTest::addColumn<QString>("cell2");
    QTest::newRow("6:0") << "111111" << 1 << 0 << "6"
                         << "0";
    QTest::newRow("0:6") << "222222" << 0 << 1 << "0"
                         << "6";
    QTest::newRow("4:2") << "121211" << 1 << 0 << "4"
                         << "2";
    QTest::newRow("2:4, sixth to 1") << "222221" << 0 << 1 << "1"
                                     << "5";
    QTest::newRow("3:3, sixth to 2") << "111222" << 1 << 1 << "3"
                                     << "3";
    QTest::newRow("3:3, sixth to 1") << "222111" << 1 << 1 << "3"
                                     << "3";
    QTest::newRow("3:3 in turns") << "121212" << 1 << 1 << "3"
                                  << "3";
}

// A game is six points played, to the one who won more of them; a level game counts for both.
void ScoringTest::gameAward() {
    QFETCH(QString, points);
    Game g;
    startedMatch();
    play(points.left(5));
    QCOMPARE(Form2->pointsPlayed, 5);
    QCOMPARE(Form2->games1 + Form2->games2, 0);
    play(points.mid(5));
    QTEST(Form2->games1, "games1");
    QTEST(Form2->games2, "games2");
    QTEST(Form5->Label3->text(), "cell1");
    QTEST(Form5->Label4->text(), "cell2");
    QCOMPARE(Form2->points1, 0);
    QCOMPARE(Form2->points2, 0);
    QCOMPARE(Form2->pointsPlayed, 0);
    QCOMPARE(Form2->gameNo, 2);
    QCOMPARE(Form2->Label2.Caption, QStringLiteral("2"));
    QVERIFY(g.boxes.boxes.isEmpty());
}

void ScoringTest::nextGameStartsItsOwnColumn() {
    Game g;
    startedMatch();
    play(QStringLiteral("111111 2"));
    QCOMPARE(cells(), (QStringList{"6", "0", "0", "1", "0", "0"}));
    play(QStringLiteral("22221 1"));
    QCOMPARE(cells(), (QStringList{"6", "0", "1", "5", "1", "0"}));
    QCOMPARE(Form2->games1, 1);
    QCOMPARE(Form2->games2, 1);
}

void ScoringTest::cellOfEachGame_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("player");
    QTest::addColumn<QStringList>("want");
    QTest::newRow("game 1, player 1") << 1 << 1 << QStringList{"1", "0", "0", "0", "0", "0"};
    QTest::newRow("game 1, player 2") << 1 << 2 << QStringList{"0", "1", "0", "0", "0", "0"};
    QTest::newRow("game 2, player 1") << 2 << 1 << QStringList{"0", "0", "1", "0", "0", "0"};
    QTest::newRow("game 2, player 2") << 2 << 2 << QStringList{"0", "0", "0", "1", "0", "0"};
    QTest::newRow("game 3, player 1 (Label8)") << 3 << 1 << QStringList{"0", "0", "0", "0", "1", "0"};
    QTest::newRow("game 3, player 2 (Label7)") << 3 << 2 << QStringList{"0", "0", "0", "0", "0", "1"};
    QTest::newRow("no game yet") << 0 << 1 << QStringList{"0", "0", "0", "0", "0", "0"};
    QTest::newRow("past the third") << 4 << 2 << QStringList{"0", "0", "0", "0", "0", "0"};
}

void ScoringTest::cellOfEachGame() {
    QFETCH(int, game);
    QFETCH(int, player);
    Game g;
    startedMatch();
    Form2->gameNo = game;
    Form2->scorePoint(player);
    QTEST(cells(), "want");
    QCOMPARE(player == 1 ? Form2->points1 : Form2->points2, 1);
    QCOMPARE(Form2->pointsPlayed, 1);
}

void ScoringTest::serviceChange_data() {
    QTest::addColumn<int>("server");
    QTest::newRow("player 1 served") << 0;
    QTest::newRow("player 2 served") << 1;
}

// The server keeps the service for the whole game; after it the other one serves, after a pause.
void ScoringTest::serviceChange() {
    QFETCH(int, server);
    Game g;
    startedMatch(server);
    const auto serveTop = [](int s) { return s == 0 ? 568 : 40; };
    const auto checkServe = [&](int s) {
        QCOMPARE(Form2->server, s);
        QCOMPARE(Form2->ball.Left, 257);
        QCOMPARE(Form2->ball.Top, serveTop(s));
        QCOMPARE(Form5->RadioButton1->isChecked(), s == 0);
        QCOMPARE(Form5->RadioButton2->isChecked(), s == 1);
    };
    Form2->Timer1Timer();
    for (int i = 0; i < 5; ++i) {
        pointByTick(i % 2 ? 1 : 2);
        checkServe(server);
        QCOMPARE(Form2->Timer1.Interval(), 1);
    }
    pointByTick(1);
    checkServe(1 - server);
    QCOMPARE(Form2->Label1.Caption, kChange);
    QCOMPARE(Form2->Timer1.Interval(), 2000);
    // The pause ends with the next tick, which also takes the message away; nothing has moved meanwhile.
    Form2->Timer1Timer();
    QCOMPARE(Form2->Timer1.Interval(), 1);
    QCOMPARE(Form2->Label1.Caption, QString());
    checkServe(1 - server);
    play(QStringLiteral("222222"));
    checkServe(server);
    QCOMPARE(Form2->gameNo, 3);
    QVERIFY(Form2->isVisible());
}

void ScoringTest::matchEnd_data() {
    QTest::addColumn<QString>("points");  // the last point is played by the tick
    QTest::addColumn<QString>("message");
    QTest::newRow("player 1, 3:0") << "111111 111111 111111" << QStringLiteral("Игра окончена. Победил Аня");
    QTest::newRow("player 1, 2:1, last point to 2")
        << "111111 222222 111112" << QStringLiteral("Игра окончена. Победил Аня");
    QTest::newRow("player 2, 2:1") << "222222 111111 222222"
                                   << QStringLiteral("Игра окончена. Победил Бот Вася");
    QTest::newRow("player 2, 2:1, last point to 1")
        << "111111 222222 222221" << QStringLiteral("Игра окончена. Победил Бот Вася");
    QTest::newRow("three level games")
        << "111222 222111 121212" << QStringLiteral("Игра окончена. Победила дружба");
    QTest::newRow("2:2 with one level game")
        << "111111 222222 111222" << QStringLiteral("Игра окончена. Победила дружба");
}

// The third game ends the match: the timer stops, the result is told, and everything goes back to the menu.
void ScoringTest::matchEnd() {
    QFETCH(QString, points);
    Game g;
    startedMatch(0);  // the third game's end hands the service to player 2; the match's end takes it back
    struct AtBox {
        int interval;
        bool court;
        bool canContinue;
    };
    QList<AtBox> atBox;
    QList<platform::Box> seen;
    platform::setBoxHook([&](const platform::Box &b) {
        seen.append(b);
        atBox.append({Form2->Timer1.Interval(), Form2->isVisible(), Form1->BitBtn1->isEnabled()});
        return true;
    });
    play(points.chopped(1));
    QVERIFY(seen.isEmpty());
    QVERIFY(Form2->isVisible());
    pointByTick(points.back() == u'1' ? 1 : 2);

    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].kind, platform::BoxKind::Plain);
    QCOMPARE(seen[0].caption, QStringLiteral("Zintra"));
    QTEST(seen[0].text, "message");
    // The box comes with the timer already stopped and before the court is closed.
    QCOMPARE(atBox[0].interval, 0);
    QVERIFY(atBox[0].court);
    QVERIFY(atBox[0].canContinue);

    QVERIFY(!Form1->BitBtn1->isEnabled());
    QVERIFY(!Form2->isVisible());
    QVERIFY(!Form5->isVisible());
    QVERIFY(Form1->isVisible());
    QCOMPARE(Form1->Memo1.Count(), 24);  // the title window reloaded its copy as it came up
    QCOMPARE(Form2->Timer1.Interval(), 0);
    QVERIFY(!Form2->Timer1.isRunning());
    QCOMPARE(Form2->games1, 0);
    QCOMPARE(Form2->games2, 0);
    QCOMPARE(Form2->points1, 0);
    QCOMPARE(Form2->points2, 0);
    QCOMPARE(Form2->pointsPlayed, 0);
    QCOMPARE(Form2->server, 0);
    QCOMPARE(Form2->gameNo, 1);
    QCOMPARE(Form2->ball.Left, 257);
    QCOMPARE(Form2->ball.Top, 568);
    QVERIFY(Form5->RadioButton1->isChecked());
    QVERIFY(!Form5->RadioButton2->isChecked());
    QCOMPARE(Form2->Label1.Caption, kChange);
}

// A winner's name of ten million letters is told cut, so the box opens at once.
void ScoringTest::matchEndQuotesALongNameCut() {
    Game g;
    startedMatch();
    Form5->Label2->setText(QString(10'000'000, u'Я'));
    play(QStringLiteral("222222 222222 222222"));
    QCOMPARE(g.boxes.texts(), QStringList{QStringLiteral("Игра окончена. Победил ") + QString(40, u'Я') +
                                          u'…' + QString(23, u'Я')});
}

// No tick clears the last game's message: it is still there when the next match starts, until its first tick.
void ScoringTest::lastServiceMessageOutlivesTheMatch() {
    Game g;
    startedMatch();
    play(QStringLiteral("111111 111111 11111"));
    pointByTick(1);
    QVERIFY(Form1->isVisible());
    QCOMPARE(Form2->Label1.Caption, kChange);
    Form1->BitBtn2Click();
    Form4->BitBtn1Click();
    QVERIFY(Form2->isVisible());
    QCOMPARE(Form2->Label1.Caption, kChange);
    QCOMPARE(Form2->Timer1.Interval(), 2000);
    Form2->Timer1Timer();
    QCOMPARE(Form2->Label1.Caption, QString());
}

void ScoringTest::panelPlace_data() {
    QTest::addColumn<QPoint>("court");
    QTest::addColumn<QPoint>("panel");
    QTest::newRow("court at its place") << QPoint(272, 85) << QPoint(461, 52);
    QTest::newRow("court moved") << QPoint(100, 200) << QPoint(289, 167);
}

// The panel stands centred above the court, overlapping its top edge by 3 rows; showing it shows the court.
void ScoringTest::panelPlace() {
    QFETCH(QPoint, court);
    Game g;
    QCOMPARE(Form2->pos(), QPoint(272, 85));
    Form2->move(court);
    Form5->show();
    QVERIFY(Form2->isVisible());
    QTEST(Form5->pos(), "panel");
    QCOMPARE(Form5->size(), QSize(151, 36));
}

// The panel cannot be clicked or typed into, yet the server's mark is drawn as an enabled button's is.
void ScoringTest::panelTakesNoInputYetLooksEnabled() {
    Game g;
    startedMatch(1);
    QVERIFY(QTest::qWaitForWindowExposed(Form5));
    QWindow *panel = Form5->windowHandle();
    for (QRadioButton *button : {Form5->RadioButton1, Form5->RadioButton2}) {
        // Through the window, as the system delivers a click.
        QTest::mouseClick(panel, Qt::LeftButton, {}, button->geometry().center());
        QTest::keyClick(panel, Qt::Key_Space);
        QVERIFY(!Form5->RadioButton1->isChecked());
        QVERIFY(Form5->RadioButton2->isChecked());
    }
    QVERIFY(!Form5->focusWidget());

    // The checked mark looks as a checked, enabled button on the same blue does, not as a disabled one.
    QWidget ground;
    ground.setPalette(Form5->palette());
    QRadioButton enabled(&ground), disabled(&ground);
    for (QRadioButton *r : {&enabled, &disabled}) {
        r->setGeometry(Form5->RadioButton2->geometry());
        r->setBackgroundRole(QPalette::Window);
        r->setAutoFillBackground(true);
        r->setAutoExclusive(false);
        r->setChecked(true);
    }
    disabled.setEnabled(false);
    const QImage shown = Form5->RadioButton2->grab().toImage();
    QCOMPARE(shown, enabled.grab().toImage());
    QVERIFY(shown != disabled.grab().toImage());
}

// A name of ten million letters shows on the panel as its start does, under the cells' own blue.
void ScoringTest::panelLongNames() {
    Game g;
    startedMatch();
    Form5->Label1->setText(QString(10'000'000, u'Ж'));
    Form5->Label2->setText(QString(10'000'000, u'W'));
    const QImage whole = Form5->grab().toImage();
    QCOMPARE(Form5->Label1->text().size(), 10'000'000);
    Form5->Label1->setText(QString(100, u'Ж'));
    Form5->Label2->setText(QString(100, u'W'));
    QCOMPARE(Form5->grab().toImage(), whole);
    // Each cell is drawn on the panel's blue whatever runs under it.
    const QImage cell = Form5->Label4->grab().toImage();
    QCOMPARE(cell.pixelColor(0, 0), QColor(47, 47, 255));
    Form5->Label2->setText(QString());
    QCOMPARE(Form5->Label4->grab().toImage(), cell);
}

QTEST_MAIN(ScoringTest)
#include "tst_scoring.moc"
