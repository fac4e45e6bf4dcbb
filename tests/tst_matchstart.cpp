// The start of a match from the new-match dialog: who serves first, the names, the court, the sound and the
// delay taken from the title window's copy of the settings, the state set anew, the keys read by the court
// window's show, and the ways out of the dialog.

#include "app/Titul.h"
#include "match/Game.h"
#include "match/ngam.h"
#include "match/schet.h"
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
    for (std::uint32_t seed = 0;; ++seed) {
        platform::RandSeed = seed;
        if (platform::Random(100) == r) return seed;
    }
}

// The title window shown with these settings, then "Новая игра": the dialog is up, its copy loaded.
void openDialog() {
    Form1->show();
    Form1->BitBtn2Click();
}

// "Играть" with the draw fixed to r.
void play(int r) {
    platform::RandSeed = seedFor(r);
    Form4->BitBtn1Click();
}

// The 18 bindings of the court window, in the order of their lines.
QByteArray bindings() {
    const TForm2 &f = *Form2;
    const platform::AnsiChar keys[] = {
        f.keyUp1,     f.keyDown1,     f.keyLeft1,      f.keyRight1,  f.keyStop1,     f.keyHit1,
        f.keyMirror1, f.keySpinLeft1, f.keySpinRight1, f.keyUp2,     f.keyDown2,     f.keyLeft2,
        f.keyRight2,  f.keyStop2,     f.keyHit2,       f.keyMirror2, f.keySpinLeft2, f.keySpinRight2};
    return QByteArray(reinterpret_cast<const char *>(keys), sizeof keys);
}

QStringList withLine(int line, const QString &text) {
    QStringList lines = defaultSettings();
    lines[line - 1] = text;
    return lines;
}

}  // namespace

class MatchStartTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void firstServer_data();
    void firstServer();
    void names_data();
    void names();
    void court_data();
    void court();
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
    Form2->server = 1 - server;
    Form2->ball.Left = 100;
    Form2->ball.Top = 300;
    (server == 0 ? Form5->RadioButton2 : Form5->RadioButton1)->setChecked(true);
    openDialog();
    play(r);
    QCOMPARE(Form2->server, server);
    QCOMPARE(Form2->ball.Left, 257);
    QCOMPARE(Form2->ball.Top, server == 0 ? 568 : 40);
    QCOMPARE(Form5->RadioButton1->isChecked(), server == 0);
    QCOMPARE(Form5->RadioButton2->isChecked(), server == 1);
    // The same player serves again after the first point, whoever won it.
    Form2->scorePoint(server == 0 ? 2 : 1);
    QCOMPARE(Form2->server, server);
    QCOMPARE(Form2->ball.Top, server == 0 ? 568 : 40);
    QVERIFY(g.boxes.boxes.isEmpty());
}

void MatchStartTest::names_data() {
    QTest::addColumn<bool>("bot");
    QTest::addColumn<QString>("name2");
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
    Form1->CheckBox1.Checked = !bot;
    openDialog();
    (bot ? Form4->RadioButton2 : Form4->RadioButton1)->setChecked(true);
    play(10);
    QCOMPARE(Form1->CheckBox1.Checked, bot);
    QCOMPARE(Form2->ln1.Caption, QStringLiteral("  Аня"));
    QCOMPARE(Form5->Label1->text(), QStringLiteral("  Аня"));
    QTEST(Form2->ln2.Caption, "name2");
    QTEST(Form5->Label2->text(), "name2");
}

void MatchStartTest::court_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("grassBefore");
    QTest::addColumn<bool>("sandBefore");
    QTest::addColumn<bool>("grass");
    QTest::addColumn<bool>("sand");
    QTest::addColumn<QColor>("colour");  // of the dialog; black: as it was
    QTest::newRow("1") << "1" << true << true << true << false << QColor(0, 128, 0);
    QTest::newRow("2") << "2" << true << true << false << true << QColor(200, 175, 4);
    QTest::newRow("1 with a blank") << "1 " << true << true << true << true << QColor(Qt::black);
    QTest::newRow("2 with a blank, first match")
        << " 2" << false << true << false << true << QColor(Qt::black);
    QTest::newRow("empty") << "" << false << false << false << false << QColor(Qt::black);
    QTest::newRow("other") << "3" << true << false << true << false << QColor(Qt::black);
}

// Only the exact codes choose a court, for the court window and for the dialog's colour at its show.
void MatchStartTest::court() {
    QFETCH(QString, code);
    QFETCH(bool, grassBefore);
    QFETCH(bool, sandBefore);
    QFETCH(QColor, colour);
    Game g;
    g.dir.writeSettings(withLine(22, code));
    Form2->Image1.Visible = grassBefore;
    Form2->Image2.Visible = sandBefore;
    QPalette pal = Form4->palette();
    pal.setColor(QPalette::Window, Qt::black);
    Form4->setPalette(pal);
    openDialog();
    QCOMPARE(Form4->palette().color(QPalette::Window), colour);
    play(10);
    QTEST(Form2->Image1.Visible, "grass");
    QTEST(Form2->Image2.Visible, "sand");
}

void MatchStartTest::sound_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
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
    Form2->sound.Checked = before;
    openDialog();
    play(10);
    QTEST(Form2->sound.Checked, "after");
}

void MatchStartTest::delay_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("anm");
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
    if (!present) lines.removeLast();
    g.dir.writeSettings(lines);
    Form2->anm.Caption = QStringLiteral("7");
    openDialog();
    play(10);
    QTEST(Form2->anm.Caption, "anm");
    Form2->Timer1Timer();
    QVERIFY(g.boxes.boxes.isEmpty());
}

// Whatever the last match left, "Играть" starts a new one from nothing, two seconds away.
void MatchStartTest::stateSetAnew() {
    Game g;
    openDialog();
    Form1->BitBtn1->setEnabled(false);
    Form1->CheckBox1.Checked = false;
    Form4->RadioButton2->setChecked(true);
    Form2->games1 = 2;
    Form2->games2 = 1;
    Form2->points1 = 3;
    Form2->points2 = 2;
    Form2->pointsPlayed = 5;
    Form2->gameNo = 3;
    Form2->Label2.Caption = QStringLiteral("3");
    Form2->ballDX = 4;
    Form2->ballDY = -9;
    Form2->p1DX = 10;
    Form2->p2DX = -10;
    Form2->spin = 3;
    Form2->p1.Left = 400;
    Form2->p1.Top = 350;
    Form2->p2.Left = -20;
    Form2->p2.Top = 200;
    for (QLabel *cell :
         {Form5->Label3, Form5->Label4, Form5->Label5, Form5->Label6, Form5->Label7, Form5->Label8})
        cell->setText(QStringLiteral("4"));
    Form2->Timer1.setInterval(0);
    play(10);

    QVERIFY(Form1->BitBtn1->isEnabled());
    QVERIFY(Form1->CheckBox1.Checked);
    QVERIFY(Form2->isVisible());
    QVERIFY(Form5->isVisible());
    QVERIFY(!Form4->isVisible());
    QVERIFY(!Form1->isVisible());
    QCOMPARE(Form5->pos(), QPoint(461, 52));
    QCOMPARE(Form2->games1, 0);
    QCOMPARE(Form2->games2, 0);
    QCOMPARE(Form2->points1, 0);
    QCOMPARE(Form2->points2, 0);
    QCOMPARE(Form2->pointsPlayed, 0);
    QCOMPARE(Form2->gameNo, 1);
    QCOMPARE(Form2->Label2.Caption, QStringLiteral("1"));
    QCOMPARE(Form2->ballDX, 0);
    QCOMPARE(Form2->ballDY, 0);
    QCOMPARE(Form2->p1DX, 0);
    QCOMPARE(Form2->p2DX, 0);
    QCOMPARE(Form2->spin, 0);
    QCOMPARE(QPoint(Form2->p1.Left, Form2->p1.Top), QPoint(230, 584));
    QCOMPARE(QPoint(Form2->p2.Left, Form2->p2.Top), QPoint(230, 24));
    for (QLabel *cell :
         {Form5->Label3, Form5->Label4, Form5->Label5, Form5->Label6, Form5->Label7, Form5->Label8})
        QCOMPARE(cell->text(), QStringLiteral("0"));
    QCOMPARE(Form2->Timer1.Interval(), 2000);
    QVERIFY(Form2->Timer1.isRunning());
    QVERIFY(g.boxes.boxes.isEmpty());
}

void MatchStartTest::courtShowReadsKeys_data() {
    QTest::addColumn<QStringList>("keyLines");  // lines 4 onwards; fewer than 18 end the file early
    QTest::addColumn<QByteArray>("keys");
    QStringList letters;
    for (char c = 'a'; c <= 'r'; ++c) letters << QString(QChar(c)) + QStringLiteral("xyz");
    QTest::newRow("first characters, in line order") << letters << QByteArray("abcdefghijklmnopqr");
    QStringList up2 = letters;
    up2[9] = QStringLiteral("!");
    QTest::newRow("keyUp2 as an arrow") << up2 << QByteArray("abcdefghiHklmnopqr");
    QStringList arrows = letters;
    arrows[0] = "!";
    arrows[1] = "@";
    arrows[2] = "~";
    arrows[3] = "%";
    arrows[12] = "%";
    QTest::newRow("arrow codes") << arrows << QByteArray("HPKMefghijklMnopqr");
    QStringList enterTab = letters;
    enterTab[4] = "^";
    enterTab[8] = "$";
    enterTab[13] = "$";
    enterTab[17] = "^";
    QTest::newRow("Enter and Tab") << enterTab << QByteArray("abcd\rfgh\tjklm\topq\r");
    QStringList misplaced = letters;
    misplaced[0] = "^";
    misplaced[1] = "$";
    misplaced[5] = "!";
    misplaced[11] = "%";
    QTest::newRow("codes off their lines") << misplaced << QByteArray("^$cde!ghijk%mnopqr");
    QStringList empty = letters;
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
    if (keyLines.size() == 18) lines += defaultSettings().mid(21);
    g.dir.writeSettings(lines);
    Form2->Label2.Caption = QStringLiteral("2");
    Form2->show();
    QTEST(bindings(), "keys");
    QCOMPARE(Form2->gameNo, 2);
    QVERIFY(g.boxes.boxes.isEmpty());
}

// Without a settings file the court keeps its keys; "Играть" goes on all the same.
void MatchStartTest::missingFileKeepsKeys() {
    Game g;
    Form2->show();
    Form2->hide();
    const QByteArray keys = bindings();
    QCOMPARE(keys, QByteArray("HPKM/.,;'wsadxeqzc"));
    openDialog();
    QVERIFY(QFile::remove(g.dir.file(QStringLiteral("zintra.ini"))));
    play(50);
    QCOMPARE(g.boxes.boxes.size(), 1);
    QCOMPARE(g.boxes.boxes[0].kind, platform::BoxKind::Error);
    QCOMPARE(g.boxes.boxes[0].caption, QStringLiteral("Zintra"));
    QCOMPARE(g.boxes.boxes[0].text, QStringLiteral("Cannot open file zintra.ini."));
    QCOMPARE(bindings(), keys);
    QVERIFY(Form2->isVisible());
    QVERIFY(Form5->isVisible());
    QVERIFY(!Form4->isVisible());
    QCOMPARE(Form2->server, 1);
    QCOMPARE(Form2->ball.Top, 40);
    QCOMPARE(Form2->ln1.Caption, defaultSettings()[0]);
    QCOMPARE(Form2->gameNo, 1);
    QCOMPARE(Form2->Timer1.Interval(), 2000);
    QVERIFY(Form1->BitBtn1->isEnabled());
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
    QVERIFY(!Form1->isVisible());
    if (how == u"cancel") QTest::mouseClick(Form4->BitBtn2, Qt::LeftButton);
    if (how == u"close") Form4->close();
    if (how == u"play") QTest::mouseClick(Form4->BitBtn1, Qt::LeftButton);
    QVERIFY(!Form4->isVisible());
    QTEST(Form1->isVisible(), "title");
    QCOMPARE(Form2->isVisible(), how == u"play");
    QCOMPARE(Form1->BitBtn1->isEnabled(), how == u"play");
}

// Escape in mid-rally, then a new match: the ball rests at the server's end, nobody moves, nothing is played.
void MatchStartTest::abandonedRallyStartsAtRest() {
    Game g;
    openDialog();
    Form4->RadioButton1->setChecked(true);  // two players: nobody serves on his own
    play(49);
    Form2->Timer1Timer();
    Form2->scorePoint(1);
    Form2->ball.Left = 100;
    Form2->ball.Top = 300;
    Form2->ballDX = 5;
    Form2->ballDY = -8;
    Form2->spin = 3;
    Form2->p1DX = 10;
    Form2->p2DX = -10;
    Form2->p1.Left = 400;
    platform::AnsiChar escape = 27;
    Form2->FormKeyPress(escape);
    QVERIFY(Form1->isVisible());
    QVERIFY(!Form2->isVisible());
    Form1->BitBtn2Click();
    play(50);
    QCOMPARE(Form2->pointsPlayed, 0);
    QCOMPARE(Form2->points1, 0);
    QCOMPARE(Form5->Label3->text(), QStringLiteral("0"));
    for (int tick = 0; tick < 3; ++tick) {
        Form2->Timer1Timer();
        QCOMPARE(QPoint(Form2->ball.Left, Form2->ball.Top), QPoint(257, 40));
        QCOMPARE(QPoint(Form2->p1.Left, Form2->p1.Top), QPoint(230, 584));
        QCOMPARE(QPoint(Form2->p2.Left, Form2->p2.Top), QPoint(230, 24));
    }
    QCOMPARE(Form2->spin, 0);
}

QTEST_MAIN(MatchStartTest)
#include "tst_matchstart.moc"
