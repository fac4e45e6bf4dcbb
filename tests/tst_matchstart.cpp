// The start of a match from the new-match dialog: who serves first, the names, the court, the sound and the
// delay taken from the title window's copy of the settings, the state set anew, the keys read by the court
// window's show, and the ways out of the dialog.

#include "app/newmatchdialog.h"
#include "app/titlewindow.h"
#include "match/courtwindow.h"
#include "match/scorepanel.h"
#include "platform/core/random.h"
#include "tests/fixture.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// A seed from which the next draw below 100 is r.
std::uint32_t seedFor(int r) {
    // Tries seeds from 0 upwards until one makes the draw come out as r. The search ends only for
    // r from 0 to 99, since a draw below 100 gives nothing else. The draws here use RandSeed
    // itself, so the caller has to store the returned seed again before the draw it wants to fix.
    for (std::uint32_t seed = 0;; ++seed) {
        platform::RandSeed = seed;
        if (platform::Random(100) == r) return seed;
    }
}

// The title window shown with these settings, then "Новая игра": the dialog is up, its copy loaded.
void openDialog() {
    // The settings file has to be written before this call: showing the title loads the copy that
    // the dialog and "Играть" then work from. A test that changes the file afterwards changes only
    // what is read from the file itself.
    title().show();
    title().newMatchClicked();
}

// "Играть" with the draw fixed to r.
void play(int r) {
    // Set directly before the click, so that the first draw below 100 made by "Играть" is r. A
    // draw placed between these two lines would use up the seed and leave the server to chance.
    platform::RandSeed = seedFor(r);
    newMatch().playClicked();
}

// The 18 bindings of the court window, in the order of their lines.
QByteArray bindings() {
    const Match &f = played();
    // Nine keys for sides[0], then the same nine for sides[1], so index 9 is the second player's
    // up key and index 12 his right key. The rows of courtShowReadsKeys_data count on this order.
    const platform::AnsiChar keys[] = {
        f.sides[0].keys.up,        f.sides[0].keys.down,     f.sides[0].keys.left,   f.sides[0].keys.right,
        f.sides[0].keys.stop,      f.sides[0].keys.hit,      f.sides[0].keys.mirror, f.sides[0].keys.spinLeft,
        f.sides[0].keys.spinRight, f.sides[1].keys.up,       f.sides[1].keys.down,   f.sides[1].keys.left,
        f.sides[1].keys.right,     f.sides[1].keys.stop,     f.sides[1].keys.hit,    f.sides[1].keys.mirror,
        f.sides[1].keys.spinLeft,  f.sides[1].keys.spinRight};
    // The size is passed explicitly because the array has no closing zero; the result has 18 bytes
    // whatever the keys are, control characters included.
    return QByteArray(reinterpret_cast<const char *>(keys), sizeof keys);
}

QStringList withLine(int line, const QString &text) {
    QStringList lines = defaultSettings();
    lines[line - 1] = text;
    return lines;
}

}  // namespace

// Qt Test runs a slot once for each row of the slot with the same name and _data at its end; the
// three without one run once. Every test makes its own Game before it touches a window or the
// match, and sets up by hand the state it wants to see changed or kept.
class MatchStartTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void firstServer_data();
    void firstServer();
    void names_data();
    void names();
    void courtChoice_data();
    void courtChoice();
    void sound_data();
    void sound();
    void delay_data();
    void delay();
    void stateSetAnew();
    void courtShowReadsKeys_data();
    void courtShowReadsKeys();
    void missingFileKeepsKeys();
    void leavingTheDialog_data();
    void leavingTheDialog();
    void abandonedRallyStartsAtRest();
};

void MatchStartTest::firstServer_data() {
    // The rows stand at both ends of the two halves of the draw: 0 to 49 gives the serve to side
    // 0, 50 to 99 to side 1.
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("server");
    QTest::newRow("r = 0") << 0 << 0;
    QTest::newRow("r = 49") << 49 << 0;
    QTest::newRow("r = 50") << 50 << 1;
    QTest::newRow("r = 99") << 99 << 1;
}

// The draw decides who serves the first game; the ball waits in front of that player.
void MatchStartTest::firstServer() {
    QFETCH(int, r);
    QFETCH(int, server);
    Game g;
    // Server, ball and serve mark all start out wrong for the expected result, so a value merely
    // left over from before cannot pass.
    played().server = 1 - server;
    played().ball.Left = 100;
    played().ball.Top = 300;
    (server == 0 ? panel().player2Serves : panel().player1Serves)->setChecked(true);
    openDialog();
    play(r);
    QCOMPARE(played().server, server);
    QCOMPARE(played().ball.Left, 257);
    // The ball waits 16 from the server's racket, on the side of the court: the rackets start at
    // Top 584 and 24, which gives 584 - 16 = 568 for side 0 and 24 + 16 = 40 for side 1.
    QCOMPARE(played().ball.Top, server == 0 ? 568 : 40);
    QCOMPARE(panel().player1Serves->isChecked(), server == 0);
    QCOMPARE(panel().player2Serves->isChecked(), server == 1);
    // The same player serves again after the first point, whoever won it.
    courtWindow().local().apply(
        [&](Match &m, MatchOutside &out) { rules::scorePoint(m, server == 0 ? 2 : 1, out); });
    QCOMPARE(played().server, server);
    QCOMPARE(played().ball.Top, server == 0 ? 568 : 40);
    QVERIFY(g.boxes.boxes.isEmpty());
}

void MatchStartTest::names_data() {
    QTest::addColumn<bool>("bot");
    QTest::addColumn<QString>("name2");
    // The expected names are the third settings line against the bot and the second line, with
    // both its blanks, against a player.
    QTest::newRow("Игра с ботом") << true << QStringLiteral("Бот Вася");
    QTest::newRow("Два игрока") << false << QStringLiteral(" Петя ");
}

// Player 2's place goes to the bot's name against the bot; names are taken whole.
void MatchStartTest::names() {
    QFETCH(bool, bot);
    Game g;
    QStringList lines = defaultSettings();
    lines[0] = QStringLiteral("  Аня");
    lines[1] = QStringLiteral(" Петя ");
    lines[2] = QStringLiteral("Бот Вася");
    g.dir.writeSettings(lines);
    // The opposite of what is chosen below, so that the value after the start can come only from
    // the dialog's choice.
    played().bot = !bot;
    openDialog();
    (bot ? newMatch().botChoice : newMatch().twoPlayersChoice)->setChecked(true);
    play(10);
    QCOMPARE(played().bot, bot);
    QCOMPARE(courtWindow().player1Name.Caption, QStringLiteral("  Аня"));
    QCOMPARE(panel().player1Name->text(), QStringLiteral("  Аня"));
    QTEST(courtWindow().player2Name.Caption, "name2");
    QTEST(panel().player2Name->text(), "name2");
}

void MatchStartTest::courtChoice_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("grassBefore");
    QTest::addColumn<bool>("sandBefore");
    QTest::addColumn<bool>("grass");
    QTest::addColumn<bool>("sand");
    QTest::addColumn<QColor>("colour");  // of the dialog; black: as it was
    // Both courts start visible here, so code 1 has to hide the sand as well as show the grass. In
    // the rows with an unknown code the two flags come out just as they went in.
    QTest::newRow("1") << "1" << true << true << true << false << QColor(0, 128, 0);
    QTest::newRow("2") << "2" << true << true << false << true << QColor(200, 175, 4);
    QTest::newRow("1 with a blank") << "1 " << true << true << true << true << QColor(Qt::black);
    QTest::newRow("2 with a blank, first match")
        << " 2" << false << true << false << true << QColor(Qt::black);
    QTest::newRow("empty") << "" << false << false << false << false << QColor(Qt::black);
    QTest::newRow("other") << "3" << true << false << true << false << QColor(Qt::black);
}

// Only the exact codes choose a court, for the court window and for the dialog's colour at its show.
void MatchStartTest::courtChoice() {
    QFETCH(QString, code);
    QFETCH(bool, grassBefore);
    QFETCH(bool, sandBefore);
    QFETCH(QColor, colour);
    Game g;
    g.dir.writeSettings(withLine(22, code));
    courtWindow().grassCourt.Visible = grassBefore;
    courtWindow().sandCourt.Visible = sandBefore;
    QPalette pal = newMatch().palette();
    // Black is neither of the two court colours, so a dialog still black after its show was not
    // recoloured. palette() is copied, changed and set back, since changing the copy alone would
    // not reach the dialog.
    pal.setColor(QPalette::Window, Qt::black);
    newMatch().setPalette(pal);
    openDialog();
    // Compared before "Играть", because the dialog takes its colour when it is shown, while the
    // court window's flags are compared only after the start.
    QCOMPARE(newMatch().palette().color(QPalette::Window), colour);
    play(10);
    QTEST(courtWindow().grassCourt.Visible, "grass");
    QTEST(courtWindow().sandCourt.Visible, "sand");
}

void MatchStartTest::sound_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    // Only "snd" and "nsnd" in lower case, without blanks, switch the sound. With other text it
    // stays as it was, which is why "SND" appears with both states before.
    QTest::newRow("snd") << "snd" << false << true;
    QTest::newRow("nsnd") << "nsnd" << true << false;
    QTest::newRow("SND, was on") << "SND" << true << true;
    QTest::newRow("SND, was off") << "SND" << false << false;
    QTest::newRow("snd with a blank") << "snd " << false << false;
    QTest::newRow("empty, was on") << "" << true << true;
}

void MatchStartTest::sound() {
    QFETCH(QString, code);
    QFETCH(bool, before);
    Game g;
    g.dir.writeSettings(withLine(23, code));
    played().soundOn = before;
    openDialog();
    play(10);
    QTEST(played().soundOn, "after");
}

void MatchStartTest::delay_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("animDelay");
    // The test sets the delay to 7 beforehand, so a row that expects 7 is one whose line was
    // refused. "5 " is refused too: a blank after the digits is enough.
    QTest::newRow("15") << "15" << true << "15";
    QTest::newRow("0") << "0" << true << "0";
    QTest::newRow("not a number") << "abc" << true << "7";
    QTest::newRow("a fraction") << "1.5" << true << "7";
    QTest::newRow("with a blank") << "5 " << true << "7";
    QTest::newRow("empty") << "" << true << "7";
    QTest::newRow("missing") << "" << false << "7";
}

// The delay goes to the court as it is written; a line that is no whole number keeps the delay the ticks
// can read.
void MatchStartTest::delay() {
    QFETCH(QString, line);
    QFETCH(bool, present);
    Game g;
    QStringList lines = withLine(24, line);
    // The delay is the last line of the settings, so dropping the last line leaves a file without
    // it, which differs from a file where the line is empty.
    if (!present) lines.removeLast();
    g.dir.writeSettings(lines);
    played().animDelay = 7;
    openDialog();
    play(10);
    QTEST(QString::number(played().animDelay), "animDelay");
    // One tick is run with the resulting delay, to show that it can be used without a message box
    // coming up.
    courtWindow().timerTick();
    QVERIFY(g.boxes.boxes.isEmpty());
}

// Whatever the last match left, "Играть" starts a new one from nothing, two seconds away.
void MatchStartTest::stateSetAnew() {
    Game g;
    openDialog();
    // From here on the state is spoilt after the dialog is already open, so whatever is found
    // reset below was reset by "Играть" and not by the showing of the dialog.
    title().resumeButton->setEnabled(false);
    played().bot = false;
    newMatch().botChoice->setChecked(true);
    played().sides[0].games = 2;
    played().sides[1].games = 1;
    played().sides[0].points = 3;
    played().sides[1].points = 2;
    played().pointsPlayed = 5;
    played().gameNo = 3;
    played().gameShown = 3;
    played().ballDX = 4;
    played().ballDY = -9;
    played().sides[0].dx = 10;
    played().sides[1].dx = -10;
    played().spin = 3;
    played().sides[0].racketRight.Left = 400;
    played().sides[0].racketRight.Top = 350;
    played().sides[1].racketRight.Left = -20;
    played().sides[1].racketRight.Top = 200;
    for (QLabel *cell : {panel().game1Player1, panel().game1Player2, panel().game2Player1,
                         panel().game2Player2, panel().game3Player2, panel().game3Player1})
        cell->setText(QStringLiteral("4"));
    // An interval other than the expected one, so the 2000 checked below must have been set by the
    // start.
    courtWindow().local().setInterval(0);
    play(10);

    QVERIFY(title().resumeButton->isEnabled());
    QVERIFY(played().bot);
    QVERIFY(courtWindow().isVisible());
    QVERIFY(panel().isVisible());
    QVERIFY(!newMatch().isVisible());
    QVERIFY(!title().isVisible());
    QCOMPARE(panel().pos(), QPoint(461, 52));
    QCOMPARE(played().sides[0].games, 0);
    QCOMPARE(played().sides[1].games, 0);
    QCOMPARE(played().sides[0].points, 0);
    QCOMPARE(played().sides[1].points, 0);
    QCOMPARE(played().pointsPlayed, 0);
    QCOMPARE(played().gameNo, 1);
    QCOMPARE(QString::number(played().gameShown), QStringLiteral("1"));
    QCOMPARE(played().ballDX, 0);
    QCOMPARE(played().ballDY, 0);
    QCOMPARE(played().sides[0].dx, 0);
    QCOMPARE(played().sides[1].dx, 0);
    QCOMPARE(played().spin, 0);
    QCOMPARE(QPoint(played().sides[0].racketRight.Left, played().sides[0].racketRight.Top), QPoint(230, 584));
    QCOMPARE(QPoint(played().sides[1].racketRight.Left, played().sides[1].racketRight.Top), QPoint(230, 24));
    for (QLabel *cell : {panel().game1Player1, panel().game1Player2, panel().game2Player1,
                         panel().game2Player2, panel().game3Player2, panel().game3Player1})
        QCOMPARE(cell->text(), QStringLiteral("0"));
    QCOMPARE(courtWindow().timer.Interval(), 2000);
    QVERIFY(courtWindow().timer.isRunning());
    QVERIFY(g.boxes.boxes.isEmpty());
}

void MatchStartTest::courtShowReadsKeys_data() {
    QTest::addColumn<QStringList>("keyLines");  // lines 4 onwards; fewer than 18 end the file early
    QTest::addColumn<QByteArray>("keys");
    QStringList letters;
    // Eighteen lines "axyz" to "rxyz": each begins with a letter of its own, so the expected
    // string shows both that only the first character counts and which line each key came from.
    for (char c = 'a'; c <= 'r'; ++c) letters << QString(QChar(c)) + QStringLiteral("xyz");
    QTest::newRow("first characters, in line order") << letters << QByteArray("abcdefghijklmnopqr");
    QStringList up2 = letters;
    // Element 9 is the second player's up key, where "!" becomes H, the same code as for the first
    // player's up key.
    up2[9] = QStringLiteral("!");
    QTest::newRow("keyUp2 as an arrow") << up2 << QByteArray("abcdefghiHklmnopqr");
    QStringList arrows = letters;
    arrows[0] = "!";
    arrows[1] = "@";
    arrows[2] = "~";
    arrows[3] = "%";
    // Element 12 is the second player's right key, so "%" gives M there just as it does at element
    // 3.
    arrows[12] = "%";
    QTest::newRow("arrow codes") << arrows << QByteArray("HPKMefghijklMnopqr");
    QStringList enterTab = letters;
    // "^" turns into Enter and "$" into Tab on the stop and spinRight lines, elements 4, 8, 13 and
    // 17.
    enterTab[4] = "^";
    enterTab[8] = "$";
    enterTab[13] = "$";
    enterTab[17] = "^";
    QTest::newRow("Enter and Tab") << enterTab << QByteArray("abcd\rfgh\tjklm\topq\r");
    QStringList misplaced = letters;
    // The codes are translated only on lines meant for them. "%" at element 11 is on the second
    // player's left key, one line before the right key, and stays a plain "%".
    misplaced[0] = "^";
    misplaced[1] = "$";
    misplaced[5] = "!";
    misplaced[11] = "%";
    QTest::newRow("codes off their lines") << misplaced << QByteArray("^$cde!ghijk%mnopqr");
    QStringList empty = letters;
    // An empty line does not move the later keys up: its own key becomes the carriage return that
    // ends the line, and the next line is read as usual.
    empty[6] = "";
    QTest::newRow("an empty line") << empty << QByteArray("abcdef\rhijklmnopqr");
    QTest::newRow("lines missing at the end")
        << letters.mid(0, 7) << QByteArray("abcdefg\x1a\x1a\x1a\x1a\x1a\x1a\x1a\x1a\x1a\x1a\x1a");
}

// Every showing of the court window reads the keys from the file itself and takes up the game number.
void MatchStartTest::courtShowReadsKeys() {
    QFETCH(QStringList, keyLines);
    Game g;
    QStringList lines = defaultSettings().mid(0, 3) + keyLines;
    // A full set of 18 is followed by the default lines from 22 on. With a shorter set nothing may
    // follow, or those lines would be read as keys; with 7 lines the other 11 keys come out as
    // \x1a.
    if (keyLines.size() == 18) lines += defaultSettings().mid(21);
    g.dir.writeSettings(lines);
    played().gameShown = 2;
    courtWindow().show();
    QTEST(bindings(), "keys");
    QCOMPARE(played().gameNo, 2);
    QVERIFY(g.boxes.boxes.isEmpty());
}

// Without a settings file the court keeps its keys; "Играть" goes on all the same.
void MatchStartTest::missingFileKeepsKeys() {
    Game g;
    // This first showing reads the keys while the file is still there. The window is then hidden
    // so that "Играть" shows it again and has to read once more.
    courtWindow().show();
    courtWindow().hide();
    const QByteArray keys = bindings();
    QCOMPARE(keys, QByteArray("HPKM/.,;'wsadxeqzc"));
    openDialog();
    // Removed only after the dialog is open: the names come from the title's copy and survive,
    // while the court window's show goes to the file and fails with one error box.
    QVERIFY(QFile::remove(g.dir.file(QStringLiteral("zintra.ini"))));
    play(50);
    QCOMPARE(g.boxes.boxes.size(), 1);
    QCOMPARE(g.boxes.boxes[0].kind, platform::BoxKind::Error);
    QCOMPARE(g.boxes.boxes[0].caption, QStringLiteral("Zintra"));
    QCOMPARE(g.boxes.boxes[0].text, QStringLiteral("Cannot open file zintra.ini."));
    QCOMPARE(bindings(), keys);
    QVERIFY(courtWindow().isVisible());
    QVERIFY(panel().isVisible());
    QVERIFY(!newMatch().isVisible());
    QCOMPARE(played().server, 1);
    QCOMPARE(played().ball.Top, 40);
    QCOMPARE(courtWindow().player1Name.Caption, defaultSettings()[0]);
    QCOMPARE(played().gameNo, 1);
    QCOMPARE(courtWindow().timer.Interval(), 2000);
    QVERIFY(title().resumeButton->isEnabled());
}

void MatchStartTest::leavingTheDialog_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("title");
    QTest::newRow("Отмена") << "cancel" << true;
    QTest::newRow("close box") << "close" << true;
    QTest::newRow("Играть") << "play" << false;
}

void MatchStartTest::leavingTheDialog() {
    QFETCH(QString, how);
    Game g;
    openDialog();
    QVERIFY(!title().isVisible());
    if (how == u"cancel") QTest::mouseClick(newMatch().cancelButton, Qt::LeftButton);
    if (how == u"close") newMatch().close();
    if (how == u"play") QTest::mouseClick(newMatch().playButton, Qt::LeftButton);
    QVERIFY(!newMatch().isVisible());
    // Both ways of giving up lead back to the title with nothing to resume; only "Играть" shows
    // the court and enables the resume button.
    QTEST(title().isVisible(), "title");
    QCOMPARE(courtWindow().isVisible(), how == u"play");
    QCOMPARE(title().resumeButton->isEnabled(), how == u"play");
}

// Escape in mid-rally, then a new match: the ball rests at the server's end, nobody moves, nothing is played.
void MatchStartTest::abandonedRallyStartsAtRest() {
    Game g;
    openDialog();
    newMatch().twoPlayersChoice->setChecked(true);  // two players: nobody serves on his own
    play(49);
    courtWindow().timerTick();
    courtWindow().local().apply([&](Match &m, MatchOutside &out) { rules::scorePoint(m, 1, out); });
    // A rally in full flight is set by hand: ball away from its serving place, speed, spin, both
    // players moving and one racket displaced, after a point has been scored.
    played().ball.Left = 100;
    played().ball.Top = 300;
    played().ballDX = 5;
    played().ballDY = -8;
    played().spin = 3;
    played().sides[0].dx = 10;
    played().sides[1].dx = -10;
    played().sides[0].racketRight.Left = 400;
    platform::AnsiChar escape = 27;
    courtWindow().keyTyped(escape);
    QVERIFY(title().isVisible());
    QVERIFY(!courtWindow().isVisible());
    // Escape has already brought the title back, so the dialog is opened from it directly, without
    // openDialog's show. The draw changes from 49 to 50, which moves the serve from side 0 to side
    // 1.
    title().newMatchClicked();
    play(50);
    QCOMPARE(played().pointsPlayed, 0);
    QCOMPARE(played().sides[0].points, 0);
    QCOMPARE(panel().game1Player1->text(), QStringLiteral("0"));
    // Positions are compared after each of several ticks, because a speed left over from the old
    // rally would show only once the ball or a racket is moved by a tick.
    for (int tick = 0; tick < 3; ++tick) {
        courtWindow().timerTick();
        QCOMPARE(QPoint(played().ball.Left, played().ball.Top), QPoint(257, 40));
        QCOMPARE(QPoint(played().sides[0].racketRight.Left, played().sides[0].racketRight.Top),
                 QPoint(230, 584));
        QCOMPARE(QPoint(played().sides[1].racketRight.Left, played().sides[1].racketRight.Top),
                 QPoint(230, 24));
    }
    QCOMPARE(played().spin, 0);
}

// The class with Q_OBJECT is declared in this source file, so the code moc generates for it has to
// be included below, after the class.
QTEST_MAIN(MatchStartTest)
#include "tst_matchstart.moc"
