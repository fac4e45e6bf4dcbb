// The title window: the menu's roads out and back, leaving the program, and the settings copy it reloads.

#include "app/Titul.h"
#include "match/Game.h"
#include "match/ngam.h"
#include "match/schet.h"
#include "platform/core/random.h"
#include "settings/optio.h"
#include "tests/fixture.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// The buttons' enabled states, from "Новая игра" to "Создатели".
QList<bool> buttonStates() {
    return {Form1->BitBtn2->isEnabled(), Form1->BitBtn4->isEnabled(), Form1->BitBtn1->isEnabled(),
            Form1->BitBtn3->isEnabled(), Form1->BitBtn5->isEnabled()};
}

}  // namespace

class TitleTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void continueDisabledAtStart();
    void exit_data();
    void exit();
    void missingSettingsFile_data();
    void missingSettingsFile();
    void settingsReloadedAtEachShow();
    void settingsLineBreaks_data();
    void settingsLineBreaks();
    void newGame();
    void optionsAndBack();
    void continueAfterPause();
};

void TitleTest::continueDisabledAtStart() {
    Game g;
    Form1->show();
    QVERIFY(Form1->isVisible());
    QVERIFY(!Form1->BitBtn1->isEnabled());
    QCOMPARE(Form1->BitBtn1->text(), QStringLiteral("Продолжить"));
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    QVERIFY(Form1->isVisible());
    QVERIFY(!Form2->isVisible());
    QVERIFY(!Form5->isVisible());
    QCOMPARE(Form2->Timer1.Interval(), 1);
    QVERIFY(!Form1->CheckBox1.Checked);
}

void TitleTest::exit_data() {
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("canContinue");
    QTest::newRow("OK") << true << false;
    QTest::newRow("Cancel") << false << false;
    QTest::newRow("Cancel during a paused match") << false << true;
}

// "Выход" asks first; only OK closes the window, anything else leaves the menu exactly as it was.
void TitleTest::exit() {
    QFETCH(bool, ok);
    QFETCH(bool, canContinue);
    Game g;
    Form1->show();
    Form1->BitBtn1->setEnabled(canContinue);
    const QList<bool> before = buttonStates();
    g.boxes.answer = ok;
    QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
    QCOMPARE(g.boxes.boxes.size(), 1);
    const platform::Box &box = g.boxes.boxes[0];
    QCOMPARE(box.kind, platform::BoxKind::Question);
    QCOMPARE(box.text, QStringLiteral("Вы уверены, что хотите выйти?"));
    QCOMPARE(box.caption, QStringLiteral("Выход"));
    QCOMPARE(Form1->isVisible(), !ok);
    QCOMPARE(buttonStates(), before);
    QVERIFY(!Form2->isVisible());
    QVERIFY(!Form4->isVisible());
}

void TitleTest::missingSettingsFile_data() {
    QTest::addColumn<int>("size");  // of the file in its place; none when 0
    QTest::newRow("missing") << 0;
    QTest::newRow("over 1 MB") << (1 << 20) + 1;
}

// No settings file, or one too big to be one: the error box first, then the menu as usual with an empty copy.
void TitleTest::missingSettingsFile() {
    QFETCH(int, size);
    Game g;
    QVERIFY(QFile::remove(g.dir.file(QStringLiteral("zintra.ini"))));
    if (size) writeBytes(g.dir.file(QStringLiteral("zintra.ini")), QByteArray(size, 'A'));
    Form1->Memo1.Add(QStringLiteral("left over"));
    Form1->show();
    QCOMPARE(g.boxes.boxes.size(), 1);
    const platform::Box &box = g.boxes.boxes[0];
    QCOMPARE(box.kind, platform::BoxKind::Error);
    QCOMPARE(box.caption, QStringLiteral("Zintra"));
    QCOMPARE(box.text, QStringLiteral("Cannot open file zintra.ini."));
    QVERIFY(Form1->isVisible());
    QCOMPARE(Form1->Memo1.Count(), 0);
    for (int i = 0; i < 24; ++i) QCOMPARE(Form1->Memo1[i], QString());
    // A match started now gets empty names.
    Form1->BitBtn2Click();
    Form4->BitBtn1Click();
    QCOMPARE(Form2->ln1.Caption, QString());
    QCOMPARE(Form5->Label2->text(), QString());
}

// Each showing replaces the copy and reseeds the generator; showing it while shown does neither.
void TitleTest::settingsReloadedAtEachShow() {
    Game g;
    QStringList lines = defaultSettings();
    QCOMPARE(lines.size(), 24);
    lines.removeLast();
    lines[0] = QString(300, u'Ж');  // a line wider than any box is still one entry
    g.dir.writeSettings(lines);
    platform::RandSeed = 0xFFFFFFFFu;  // no time of day in milliseconds comes near this
    Form1->show();
    QVERIFY(platform::RandSeed < 24u * 60 * 60 * 1000);
    QCOMPARE(Form1->Memo1.Count(), 23);
    QCOMPARE(Form1->Memo1[0], lines[0]);
    QCOMPARE(Form1->Memo1[1], lines[1]);
    QCOMPARE(Form1->Memo1[22], lines[22]);
    QCOMPARE(Form1->Memo1[23], QString());

    g.dir.writeSettings(defaultSettings());
    platform::RandSeed = 0xFFFFFFFFu;
    Form1->show();
    QCOMPARE(Form1->Memo1.Count(), 23);
    QCOMPARE(platform::RandSeed, 0xFFFFFFFFu);

    Form1->hide();
    Form1->show();
    QCOMPARE(Form1->Memo1.Count(), 24);
    QCOMPARE(Form1->Memo1.lines(), defaultSettings());
    QVERIFY(g.boxes.boxes.isEmpty());
}

void TitleTest::settingsLineBreaks_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("lone CR and LF") << QByteArray("a\rb\nc\r\nd") << QStringList{"a", "b", "c", "d"};
    QTest::newRow("empty lines kept") << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
    QTest::newRow("code page 1251") << QByteArray("\xc0\xed\xff\r\n") << QStringList{QStringLiteral("Аня")};
}

void TitleTest::settingsLineBreaks() {
    QFETCH(QByteArray, file);
    Game g;
    QFile f(g.dir.file(QStringLiteral("zintra.ini")));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(file);
    f.close();
    Form1->show();
    QTEST(Form1->Memo1.lines(), "entries");
}

void TitleTest::newGame() {
    Game g;
    Form1->show();
    QTest::mouseClick(Form1->BitBtn2, Qt::LeftButton);
    QVERIFY(Form4->isVisible());
    QVERIFY(!Form1->isVisible());
    QVERIFY(!Form2->isVisible());
}

// The options dialog hands back to the menu, which then holds what the dialog saved.
void TitleTest::optionsAndBack() {
    Game g;
    Form1->show();
    QTest::mouseClick(Form1->BitBtn4, Qt::LeftButton);
    QVERIFY(!Form1->isVisible());
    QVERIFY(Form3->isVisible());
    QStringList lines = defaultSettings();
    lines[0] = QStringLiteral("Новое имя");
    g.dir.writeSettings(lines);
    Form3->close();
    QVERIFY(!Form3->isVisible());
    QVERIFY(Form1->isVisible());
    QCOMPARE(Form1->Memo1[0], QStringLiteral("Новое имя"));
}

// "Продолжить" after Escape: the match runs on where it stopped; only the keys and the game number are read.
void TitleTest::continueAfterPause() {
    Game g;
    Form1->show();
    Form1->BitBtn2Click();
    Form4->BitBtn1Click();
    QVERIFY(Form1->BitBtn1->isEnabled());
    Form2->games1 = 1;
    Form2->games2 = 1;
    Form2->points1 = 2;
    Form2->pointsPlayed = 2;
    Form2->server = 1;
    Form2->ballDY = 9;
    Form2->ball.Top = 300;
    Form2->Label2.Caption = QStringLiteral("3");
    platform::AnsiChar escape = 27;
    Form2->FormKeyPress(escape);
    QCOMPARE(Form2->Timer1.Interval(), 0);
    QVERIFY(Form1->isVisible());
    QVERIFY(!Form2->isVisible());
    QVERIFY(!Form5->isVisible());
    QVERIFY(Form1->BitBtn1->isEnabled());

    QStringList lines = defaultSettings();
    lines[3] = QStringLiteral("u");  // keyUp1
    g.dir.writeSettings(lines);
    Form2->gameNo = 0;
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    QCOMPARE(Form2->Timer1.Interval(), 1);
    QVERIFY(Form2->Timer1.isRunning());
    QVERIFY(Form2->isVisible());
    QVERIFY(Form5->isVisible());
    QCOMPARE(Form5->pos(), QPoint(461, 52));
    QVERIFY(!Form1->isVisible());
    QCOMPARE(Form2->keyUp1, platform::AnsiChar('u'));
    QCOMPARE(Form2->gameNo, 3);
    QCOMPARE(Form2->games1, 1);
    QCOMPARE(Form2->games2, 1);
    QCOMPARE(Form2->points1, 2);
    QCOMPARE(Form2->pointsPlayed, 2);
    QCOMPARE(Form2->server, 1);
    QCOMPARE(Form2->ballDY, 9);
    QCOMPARE(Form2->ball.Top, 300);
    QVERIFY(g.boxes.boxes.isEmpty());
}

QTEST_MAIN(TitleTest)
#include "tst_title.moc"
