// Points, games and the match end: the score panel's cells, who gets a game, the change of service, the
// closing message and the state a finished match leaves; and where the score panel stands.

#include "app/titlewindow.h"
#include "match/courtwindow.h"
#include "app/newmatchdialog.h"
#include "match/scorepanel.h"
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
    title().resumeButton->setEnabled(true);
    panel().player1Name->setText(QStringLiteral("Аня"));
    panel().player2Name->setText(QStringLiteral("Бот Вася"));
    played().gameShown = 1;
    panel().show();
    played().server = server;
    played().ball.Left = 257;
    played().ball.Top = server == 0 ? 568 : 40;
    (server == 0 ? panel().player1Serves : panel().player2Serves)->setChecked(true);
}

// Points won in turn: '1' for player 1, '2' for player 2; anything else is a separator.
void play(const QString &points) {
    for (QChar c : points) {
        if (c == u'1') courtWindow().local().apply([&](Match &m, MatchOutside &out) { rules::scorePoint(m, 1, out); });
        if (c == u'2') courtWindow().local().apply([&](Match &m, MatchOutside &out) { rules::scorePoint(m, 2, out); });
    }
}

// A point as the tick sees it: the ball past the end line of the player who loses it.
void pointByTick(int winner) {
    played().ballDY = 0;
    played().ball.Top = winner == 1 ? -1 : 601;
    courtWindow().timerTick();
}

// The six cells: game 1's, game 2's, game 3's, player 1's before player 2's.
QStringList cells() {
    return {panel().game1Player1->text(), panel().game1Player2->text(), panel().game2Player1->text(),
            panel().game2Player2->text(), panel().game3Player1->text(), panel().game3Player2->text()};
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
    QCOMPARE(played().pointsPlayed, 5);
    QCOMPARE(played().sides[0].games + played().sides[1].games, 0);
    play(points.mid(5));
    QTEST(played().sides[0].games, "games1");
    QTEST(played().sides[1].games, "games2");
    QTEST(panel().game1Player1->text(), "cell1");
    QTEST(panel().game1Player2->text(), "cell2");
    QCOMPARE(played().sides[0].points, 0);
    QCOMPARE(played().sides[1].points, 0);
    QCOMPARE(played().pointsPlayed, 0);
    QCOMPARE(played().gameNo, 2);
    QCOMPARE(QString::number(played().gameShown), QStringLiteral("2"));
    QVERIFY(g.boxes.boxes.isEmpty());
}

void ScoringTest::nextGameStartsItsOwnColumn() {
    Game g;
    startedMatch();
    play(QStringLiteral("111111 2"));
    QCOMPARE(cells(), (QStringList{"6", "0", "0", "1", "0", "0"}));
    play(QStringLiteral("22221 1"));
    QCOMPARE(cells(), (QStringList{"6", "0", "1", "5", "1", "0"}));
    QCOMPARE(played().sides[0].games, 1);
    QCOMPARE(played().sides[1].games, 1);
}

void ScoringTest::cellOfEachGame_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("player");
    QTest::addColumn<QStringList>("want");
    QTest::newRow("game 1, player 1") << 1 << 1 << QStringList{"1", "0", "0", "0", "0", "0"};
    QTest::newRow("game 1, player 2") << 1 << 2 << QStringList{"0", "1", "0", "0", "0", "0"};
    QTest::newRow("game 2, player 1") << 2 << 1 << QStringList{"0", "0", "1", "0", "0", "0"};
    QTest::newRow("game 2, player 2") << 2 << 2 << QStringList{"0", "0", "0", "1", "0", "0"};
    QTest::newRow("game 3, player 1") << 3 << 1 << QStringList{"0", "0", "0", "0", "1", "0"};
    QTest::newRow("game 3, player 2") << 3 << 2 << QStringList{"0", "0", "0", "0", "0", "1"};
    QTest::newRow("no game yet") << 0 << 1 << QStringList{"0", "0", "0", "0", "0", "0"};
    QTest::newRow("past the third") << 4 << 2 << QStringList{"0", "0", "0", "0", "0", "0"};
}

void ScoringTest::cellOfEachGame() {
    QFETCH(int, game);
    QFETCH(int, player);
    Game g;
    startedMatch();
    played().gameNo = game;
    courtWindow().local().apply([&](Match &m, MatchOutside &out) { rules::scorePoint(m, player, out); });
    QTEST(cells(), "want");
    QCOMPARE(player == 1 ? played().sides[0].points : played().sides[1].points, 1);
    QCOMPARE(played().pointsPlayed, 1);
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
        QCOMPARE(played().server, s);
        QCOMPARE(played().ball.Left, 257);
        QCOMPARE(played().ball.Top, serveTop(s));
        QCOMPARE(panel().player1Serves->isChecked(), s == 0);
        QCOMPARE(panel().player2Serves->isChecked(), s == 1);
    };
    courtWindow().timerTick();
    for (int i = 0; i < 5; ++i) {
        pointByTick(i % 2 ? 1 : 2);
        checkServe(server);
        QCOMPARE(courtWindow().timer.Interval(), 1);
    }
    pointByTick(1);
    checkServe(1 - server);
    QCOMPARE(courtWindow().serviceMessage.Caption, kChange);
    QCOMPARE(courtWindow().timer.Interval(), 2000);
    // The pause ends with the next tick, which also takes the message away; nothing has moved meanwhile.
    courtWindow().timerTick();
    QCOMPARE(courtWindow().timer.Interval(), 1);
    QCOMPARE(courtWindow().serviceMessage.Caption, QString());
    checkServe(1 - server);
    play(QStringLiteral("222222"));
    checkServe(server);
    QCOMPARE(played().gameNo, 3);
    QVERIFY(courtWindow().isVisible());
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
        atBox.append({courtWindow().timer.Interval(), courtWindow().isVisible(), title().resumeButton->isEnabled()});
        return true;
    });
    play(points.chopped(1));
    QVERIFY(seen.isEmpty());
    QVERIFY(courtWindow().isVisible());
    pointByTick(points.back() == u'1' ? 1 : 2);

    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].kind, platform::BoxKind::Plain);
    QCOMPARE(seen[0].caption, QStringLiteral("Zintra"));
    QTEST(seen[0].text, "message");
    // The box comes with the timer already stopped and before the court is closed.
    QCOMPARE(atBox[0].interval, 0);
    QVERIFY(atBox[0].court);
    QVERIFY(atBox[0].canContinue);

    QVERIFY(!title().resumeButton->isEnabled());
    QVERIFY(!courtWindow().isVisible());
    QVERIFY(!panel().isVisible());
    QVERIFY(title().isVisible());
    QCOMPARE(title().settings.list().Count(), 24);  // the title window reloaded its copy as it came up
    QCOMPARE(courtWindow().timer.Interval(), 0);
    QVERIFY(!courtWindow().timer.isRunning());
    QCOMPARE(played().sides[0].games, 0);
    QCOMPARE(played().sides[1].games, 0);
    QCOMPARE(played().sides[0].points, 0);
    QCOMPARE(played().sides[1].points, 0);
    QCOMPARE(played().pointsPlayed, 0);
    QCOMPARE(played().server, 0);
    QCOMPARE(played().gameNo, 1);
    QCOMPARE(played().ball.Left, 257);
    QCOMPARE(played().ball.Top, 568);
    QVERIFY(panel().player1Serves->isChecked());
    QVERIFY(!panel().player2Serves->isChecked());
    QCOMPARE(courtWindow().serviceMessage.Caption, kChange);
}

// A winner's name of ten million letters is told cut, so the box opens at once.
void ScoringTest::matchEndQuotesALongNameCut() {
    Game g;
    startedMatch();
    panel().player2Name->setText(QString(10'000'000, u'Я'));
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
    QVERIFY(title().isVisible());
    QCOMPARE(courtWindow().serviceMessage.Caption, kChange);
    title().newMatchClicked();
    newMatch().playClicked();
    QVERIFY(courtWindow().isVisible());
    QCOMPARE(courtWindow().serviceMessage.Caption, kChange);
    QCOMPARE(courtWindow().timer.Interval(), 2000);
    courtWindow().timerTick();
    QCOMPARE(courtWindow().serviceMessage.Caption, QString());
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
    QCOMPARE(courtWindow().pos(), QPoint(272, 85));
    courtWindow().move(court);
    panel().show();
    QVERIFY(courtWindow().isVisible());
    QTEST(panel().pos(), "panel");
    QCOMPARE(panel().size(), QSize(151, 36));
}

// The panel cannot be clicked or typed into, yet the server's mark is drawn as an enabled button's is.
void ScoringTest::panelTakesNoInputYetLooksEnabled() {
    Game g;
    startedMatch(1);
    QVERIFY(QTest::qWaitForWindowExposed(&panel()));
    QWindow *panelWindow = panel().windowHandle();
    for (QRadioButton *button : {panel().player1Serves, panel().player2Serves}) {
        // Through the window, as the system delivers a click.
        QTest::mouseClick(panelWindow, Qt::LeftButton, {}, button->geometry().center());
        QTest::keyClick(panelWindow, Qt::Key_Space);
        QVERIFY(!panel().player1Serves->isChecked());
        QVERIFY(panel().player2Serves->isChecked());
    }
    QVERIFY(!panel().focusWidget());

    // The checked mark looks as a checked, enabled button on the same blue does, not as a disabled one.
    QWidget ground;
    ground.setPalette(panel().palette());
    QRadioButton enabled(&ground), disabled(&ground);
    for (QRadioButton *r : {&enabled, &disabled}) {
        r->setGeometry(panel().player2Serves->geometry());
        r->setBackgroundRole(QPalette::Window);
        r->setAutoFillBackground(true);
        r->setAutoExclusive(false);
        r->setChecked(true);
    }
    disabled.setEnabled(false);
    const QImage shown = panel().player2Serves->grab().toImage();
    QCOMPARE(shown, enabled.grab().toImage());
    QVERIFY(shown != disabled.grab().toImage());
}

// A name of ten million letters shows on the panel as its start does, under the cells' own blue.
void ScoringTest::panelLongNames() {
    Game g;
    startedMatch();
    panel().player1Name->setText(QString(10'000'000, u'Ж'));
    panel().player2Name->setText(QString(10'000'000, u'W'));
    const QImage whole = panel().grab().toImage();
    QCOMPARE(panel().player1Name->text().size(), 10'000'000);
    panel().player1Name->setText(QString(100, u'Ж'));
    panel().player2Name->setText(QString(100, u'W'));
    QCOMPARE(panel().grab().toImage(), whole);
    // Each cell is drawn on the panel's blue whatever runs under it.
    const QImage cell = panel().game1Player2->grab().toImage();
    QCOMPARE(cell.pixelColor(0, 0), QColor(47, 47, 255));
    panel().player2Name->setText(QString());
    QCOMPARE(panel().game1Player2->grab().toImage(), cell);
}

QTEST_MAIN(ScoringTest)
#include "tst_scoring.moc"
