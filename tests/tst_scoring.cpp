// Points, games and the match end on the value: who gets a game, the change of service, the state a
// finished match leaves and the events each of them makes. On the windows: the score panel's cells and
// server marks, the message and the timer at a change of service, the closing message and where the match's
// end leaves the windows; and where the score panel stands.

#include "app/newmatchdialog.h"
#include "app/titlewindow.h"
#include "match/courtwindow.h"
#include "match/scorepanel.h"
#include "rules/start.h"
#include "tests/fixture.h"
#include "tests/rulesfixture.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

using Kind = MatchEventKind;

namespace {

const QString kChange = QStringLiteral("Переход подачи");

// A match as it starts, in game 1, with this server.
Match startedValue(int server = 0) {
    MatchSetup setup;
    setup.server = server;
    return startingMatch(setup);
}

// Points won in turn: '1' for player 1, '2' for player 2; anything else is a separator.
void play(Match &m, const QString &points, RecordingOutside &out) {
    for (QChar c : points) {
        if (c == u'1') rules::scorePoint(m, 1, out);
        if (c == u'2') rules::scorePoint(m, 2, out);
    }
}

// A point as the tick sees it: the ball past the end line of the player who loses it.
void pointByTick(Match &m, int winner, RecordingOutside &out) {
    m.ballDY = 0;
    m.ball.Top = winner == 1 ? -1 : 601;
    rules::tick(m, out);
}

// The same on the windows: a match under way in game 1, as the start of a match leaves it, with the court
// and the panel shown.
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

void play(const QString &points) {
    for (QChar c : points) {
        if (c == u'1')
            courtWindow().local().apply([&](Match &m, MatchOutside &out) { rules::scorePoint(m, 1, out); });
        if (c == u'2')
            courtWindow().local().apply([&](Match &m, MatchOutside &out) { rules::scorePoint(m, 2, out); });
    }
}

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
    // The value.
    void pointCounts_data();
    void pointCounts();
    void gameAward_data();
    void gameAward();
    void nextGameStartsItsOwnColumn();
    void serviceChange_data();
    void serviceChange();
    void matchEnd_data();
    void matchEnd();
    // The windows.
    void cellOfEachGame_data();
    void cellOfEachGame();
    void serviceChangeShown_data();
    void serviceChangeShown();
    void matchEndShown_data();
    void matchEndShown();
    void matchEndQuotesALongNameCut();
    void lastServiceMessageOutlivesTheMatch();
    void panelFollowsCourt_data();
    void panelFollowsCourt();
    void panelPlace_data();
    void panelPlace();
    void panelTakesNoInputYetLooksEnabled();
    void panelLongNames();
};

void ScoringTest::pointCounts_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("player");
    QTest::addColumn<int>("server");
    for (int game : {0, 1, 2, 3, 4})
        for (int player : {1, 2}) QTest::addRow("game %d, player %d", game, player) << game << player << 0;
    QTest::newRow("player 2 serving") << 1 << 1 << 1;
}

// A point counts for its winner and is told to the current game's cell, whatever the game; the server is
// marked again, the ball waiting before him.
void ScoringTest::pointCounts() {
    QFETCH(int, game);
    QFETCH(int, player);
    QFETCH(int, server);
    Match m = startedValue(server);
    m.gameNo = game;
    RecordingOutside out;
    rules::scorePoint(m, player, out);
    QCOMPARE(sideOf(m, player).points, 1);
    QCOMPARE(sideOf(m, 3 - player).points, 0);
    QCOMPARE(m.pointsPlayed, 1);
    QCOMPARE(m.ball.Top, server == 0 ? 568 : 40);
    QCOMPARE(out.events, (QList<MatchEvent>{{Kind::ScoreCell, std::uint8_t(player), std::uint8_t(game), 1},
                                            {Kind::ServerMark, std::uint8_t(server + 1)}}));
}

void ScoringTest::gameAward_data() {
    QTest::addColumn<QString>("points");
    QTest::addColumn<int>("games1");
    QTest::addColumn<int>("games2");
    QTest::addColumn<int>("cell1");
    QTest::addColumn<int>("cell2");
    QTest::newRow("6:0") << "111111" << 1 << 0 << 6 << 0;
    QTest::newRow("0:6") << "222222" << 0 << 1 << 0 << 6;
    QTest::newRow("4:2") << "121211" << 1 << 0 << 4 << 2;
    QTest::newRow("2:4, sixth to 1") << "222221" << 0 << 1 << 1 << 5;
    QTest::newRow("3:3, sixth to 2") << "111222" << 1 << 1 << 3 << 3;
    QTest::newRow("3:3, sixth to 1") << "222111" << 1 << 1 << 3 << 3;
    QTest::newRow("3:3 in turns") << "121212" << 1 << 1 << 3 << 3;
}

// A game is six points played, to the one who won more of them; a level game counts for both.
void ScoringTest::gameAward() {
    QFETCH(QString, points);
    Match m = startedValue();
    RecordingOutside out;
    play(m, points.left(5), out);
    QCOMPARE(m.pointsPlayed, 5);
    QCOMPARE(m.sides[0].games + m.sides[1].games, 0);
    QVERIFY(!out.has(Kind::GameShown));
    play(m, points.mid(5), out);
    QTEST(m.sides[0].games, "games1");
    QTEST(m.sides[1].games, "games2");
    QTEST(int(scoreCells(out)[0]), "cell1");
    QTEST(int(scoreCells(out)[1]), "cell2");
    QCOMPARE(m.sides[0].points, 0);
    QCOMPARE(m.sides[1].points, 0);
    QCOMPARE(m.pointsPlayed, 0);
    QCOMPARE(m.gameNo, 2);
    QCOMPARE(m.gameShown, 2);
    QCOMPARE(out.of(Kind::GameShown), (QList<MatchEvent>{{Kind::GameShown, 0, 0, 2}}));
    QVERIFY(!out.has(Kind::MatchOver));
}

void ScoringTest::nextGameStartsItsOwnColumn() {
    Match m = startedValue();
    RecordingOutside out;
    play(m, QStringLiteral("111111 2"), out);
    QCOMPARE(scoreCells(out), (QList<int>{6, 0, 0, 1, 0, 0}));
    play(m, QStringLiteral("22221 1"), out);
    QCOMPARE(scoreCells(out), (QList<int>{6, 0, 1, 5, 1, 0}));
    QCOMPARE(m.sides[0].games, 1);
    QCOMPARE(m.sides[1].games, 1);
}

void ScoringTest::serviceChange_data() {
    QTest::addColumn<int>("server");
    QTest::newRow("player 1 served") << 0;
    QTest::newRow("player 2 served") << 1;
}

// The server keeps the service for the whole game; after it the other one serves, after a pause that the
// next tick ends, taking the message away.
void ScoringTest::serviceChange() {
    QFETCH(int, server);
    Match m = startedValue(server);
    RecordingOutside out;
    // Where the ball waits, and the mark of the last point, if one was played since the last look.
    const auto checkServe = [&](int s) {
        QCOMPARE(m.server, s);
        QCOMPARE(m.ball.Left, 257);
        QCOMPARE(m.ball.Top, s == 0 ? 568 : 40);
        const QList<MatchEvent> marks = out.of(Kind::ServerMark);
        if (!marks.isEmpty()) QCOMPARE(marks.last(), (MatchEvent{Kind::ServerMark, std::uint8_t(s + 1)}));
    };
    rules::tick(m, out);
    QCOMPARE(m.interval, 1);
    for (int i = 0; i < 5; ++i) {
        out.clear();
        pointByTick(m, i % 2 ? 1 : 2, out);
        checkServe(server);
        QVERIFY(!out.has(Kind::Interval));
        QVERIFY(!out.has(Kind::ServiceChange));
    }
    out.clear();
    pointByTick(m, 1, out);
    checkServe(1 - server);
    QVERIFY(m.serviceChange);
    QCOMPARE(m.interval, 2000);
    QCOMPARE(out.of(Kind::Interval), (QList<MatchEvent>{{Kind::Interval, 0, 0, 2000}}));
    QCOMPARE(out.of(Kind::ServiceChange), (QList<MatchEvent>{{Kind::ServiceChange, 1}}));
    // Nothing moves in the pause; the next tick ends it.
    out.clear();
    rules::tick(m, out);
    QCOMPARE(out.events,
             (QList<MatchEvent>{{Kind::FollowCourt}, {Kind::Interval, 0, 0, 1}, {Kind::ServiceChange, 0}}));
    QVERIFY(!m.serviceChange);
    checkServe(1 - server);
    play(m, QStringLiteral("222222"), out);
    checkServe(server);
    QCOMPARE(m.gameNo, 3);
    QVERIFY(!out.has(Kind::MatchOver));
}

void ScoringTest::matchEnd_data() {
    QTest::addColumn<QString>("points");  // the last point is played by the tick
    QTest::addColumn<int>("winner");      // 0: a draw
    QTest::addColumn<int>("games1");
    QTest::addColumn<int>("games2");
    QTest::newRow("player 1, 3:0") << "111111 111111 111111" << 1 << 3 << 0;
    QTest::newRow("player 1, 2:1, last point to 2") << "111111 222222 111112" << 1 << 2 << 1;
    QTest::newRow("player 2, 2:1") << "222222 111111 222222" << 2 << 1 << 2;
    QTest::newRow("player 2, 2:1, last point to 1") << "111111 222222 222221" << 2 << 1 << 2;
    QTest::newRow("three level games") << "111222 222111 121212" << 0 << 3 << 3;
    QTest::newRow("2:2 with one level game") << "111111 222222 111222" << 0 << 2 << 2;
}

// The third game ends the match: the timer stops, the result is told, «Продолжить» goes, the court closes
// and the title comes back; the value is left as a new match would find it, player 1 to serve, and the last
// game's message stays until the first tick of the next match.
void ScoringTest::matchEnd() {
    QFETCH(QString, points);
    QFETCH(int, winner);
    QFETCH(int, games1);
    QFETCH(int, games2);
    Match m =
        startedValue(0);  // the third game's end hands the service to player 2; the match's end takes it back
    RecordingOutside out;
    rules::tick(m, out);
    play(m, points.chopped(1), out);
    QVERIFY(!out.has(Kind::MatchOver));
    out.clear();
    pointByTick(m, points.back() == u'1' ? 1 : 2, out);

    // The games it was won by come with it, as the value forgets them at once.
    const MatchEvent over{Kind::MatchOver, std::uint8_t(winner), std::uint8_t(games1), games2};
    QCOMPARE(out.of(Kind::MatchOver), QList<MatchEvent>{over});
    const qsizetype at = out.events.indexOf(over);
    // The result comes with the timer already stopped and before the court is closed.
    QCOMPARE(out.events.mid(at - 4, 4), (QList<MatchEvent>{{Kind::Interval, 0, 0, 2000},
                                                           {Kind::ServiceChange, 1},
                                                           {Kind::GameShown, 0, 0, 4},
                                                           {Kind::Interval, 0, 0, 0}}));
    QCOMPARE(out.events.mid(at),
             (QList<MatchEvent>{
                 over, {Kind::ResumeOff}, {Kind::CourtClosed}, {Kind::TitleShown}, {Kind::ServerMark, 1}}));
    QCOMPARE(m.interval, 0);
    QCOMPARE(m.sides[0].games, 0);
    QCOMPARE(m.sides[1].games, 0);
    QCOMPARE(m.sides[0].points, 0);
    QCOMPARE(m.sides[1].points, 0);
    QCOMPARE(m.pointsPlayed, 0);
    QCOMPARE(m.server, 0);
    QCOMPARE(m.gameNo, 1);
    QCOMPARE(m.ball.Left, 257);
    QCOMPARE(m.ball.Top, 568);
    QVERIFY(m.serviceChange);

    // A match started from what this one left keeps the message until its first tick.
    MatchSetup next;
    next.base = m;
    Match again = startingMatch(next);
    QVERIFY(again.serviceChange);
    QCOMPARE(again.interval, 2000);
    out.clear();
    rules::tick(again, out);
    QVERIFY(!again.serviceChange);
    QCOMPARE(out.of(Kind::ServiceChange), (QList<MatchEvent>{{Kind::ServiceChange, 0}}));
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

// The score panel shows a point in the cell of its player and game, and in none outside the three games.
void ScoringTest::cellOfEachGame() {
    QFETCH(int, game);
    QFETCH(int, player);
    Game g;
    startedMatch();
    played().gameNo = game;
    courtWindow().local().apply([&](Match &m, MatchOutside &out) { rules::scorePoint(m, player, out); });
    QTEST(cells(), "want");
}

// The change of service on the windows: the server's mark moves, the message shows and the timer waits two
// seconds; the next tick takes the message away and runs the timer at full pace again.
void ScoringTest::serviceChangeShown_data() {
    QTest::addColumn<int>("server");
    QTest::newRow("player 1 served") << 0;
    QTest::newRow("player 2 served") << 1;
}

void ScoringTest::serviceChangeShown() {
    QFETCH(int, server);
    Game g;
    startedMatch(server);
    const auto marks = [](int s) {
        QCOMPARE(panel().player1Serves->isChecked(), s == 0);
        QCOMPARE(panel().player2Serves->isChecked(), s == 1);
    };
    courtWindow().timerTick();
    play(QStringLiteral("12121"));
    marks(server);
    QCOMPARE(courtWindow().timer.Interval(), 1);
    QCOMPARE(courtWindow().serviceMessage.Caption, QString());
    pointByTick(1);
    marks(1 - server);
    QCOMPARE(courtWindow().serviceMessage.Caption, kChange);
    QCOMPARE(courtWindow().timer.Interval(), 2000);
    courtWindow().timerTick();
    QCOMPARE(courtWindow().timer.Interval(), 1);
    QVERIFY(courtWindow().timer.isRunning());
    QCOMPARE(courtWindow().serviceMessage.Caption, QString());
    marks(1 - server);
    QVERIFY(courtWindow().isVisible());
    QVERIFY(g.boxes.boxes.isEmpty());
}

void ScoringTest::matchEndShown_data() {
    QTest::addColumn<QString>("points");  // the last point is played by the tick
    QTest::addColumn<QString>("message");
    QTest::newRow("player 1") << "111111 222222 111111" << QStringLiteral("Игра окончена. Победил Аня");
    QTest::newRow("player 2") << "222222 111111 222222" << QStringLiteral("Игра окончена. Победил Бот Вася");
    QTest::newRow("a draw") << "111222 222111 121212" << QStringLiteral("Игра окончена. Победила дружба");
}

// The end of the match on the windows: the box tells the result by the names on the panel while the court
// still shows with its timer stopped, then everything goes back to the menu.
void ScoringTest::matchEndShown() {
    QFETCH(QString, points);
    Game g;
    startedMatch(0);
    struct AtBox {
        int interval;
        bool court;
        bool canContinue;
    };
    QList<AtBox> atBox;
    QList<platform::Box> seen;
    platform::setBoxHook([&](const platform::Box &b) {
        seen.append(b);
        atBox.append(
            {courtWindow().timer.Interval(), courtWindow().isVisible(), title().resumeButton->isEnabled()});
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

void ScoringTest::panelFollowsCourt_data() {
    QTest::addColumn<bool>("court");
    QTest::addColumn<bool>("panelShown");
    QTest::newRow("court shown, panel hidden") << true << false;
    QTest::newRow("court shown, panel shown") << true << true;
    QTest::newRow("court hidden, panel shown") << false << true;
    QTest::newRow("court hidden, panel hidden") << false << false;
}

// At every tick the score panel takes the court's visibility; one that shows anew is placed above it.
void ScoringTest::panelFollowsCourt() {
    QFETCH(bool, court);
    QFETCH(bool, panelShown);
    Game g;
    panel().setVisible(panelShown);  // showing the panel shows the court as well
    courtWindow().setVisible(court);
    if (panelShown) panel().move(1, 1);  // a panel already shown is not placed again
    courtWindow().timerTick();
    QCOMPARE(courtWindow().isVisible(), court);
    QCOMPARE(panel().isVisible(), court);
    if (court) QCOMPARE(panel().pos(), panelShown ? QPoint(1, 1) : QPoint(461, 52));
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
