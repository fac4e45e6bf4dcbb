// The title window: the menu's roads out and back, leaving the program, the settings copy it reloads, and the
// keys that press its buttons and those of the new-match dialog.

#include "app/newmatchdialog.h"
#include "app/optionswindow.h"
#include "app/titlewindow.h"
#include "match/courtwindow.h"
#include "match/scorepanel.h"
#include "platform/core/random.h"
#include "tests/fixture.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The buttons' enabled states, from "Новая игра" to "Создатели".
QList<bool> buttonStates() {
    return {title().newMatchButton->isEnabled(), title().optionsButton->isEnabled(),
            title().resumeButton->isEnabled(), title().exitButton->isEnabled(),
            title().creditsButton->isEnabled()};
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
    void keysPressTheTitlesButtons_data();
    void keysPressTheTitlesButtons();
    void keysInTheNewMatchDialog_data();
    void keysInTheNewMatchDialog();
};

void TitleTest::continueDisabledAtStart() {
    Game g;
    title().show();
    QVERIFY(title().isVisible());
    QVERIFY(!title().resumeButton->isEnabled());
    QCOMPARE(title().resumeButton->text(), QStringLiteral("Продолжить"));
    QTest::mouseClick(title().resumeButton, Qt::LeftButton);
    QVERIFY(title().isVisible());
    QVERIFY(!courtWindow().isVisible());
    QVERIFY(!panel().isVisible());
    QCOMPARE(courtWindow().timer.Interval(), 1);
    QVERIFY(!played().bot);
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
    title().show();
    title().resumeButton->setEnabled(canContinue);
    const QList<bool> before = buttonStates();
    g.boxes.answer = ok;
    QTest::mouseClick(title().exitButton, Qt::LeftButton);
    QCOMPARE(g.boxes.boxes.size(), 1);
    const platform::Box &box = g.boxes.boxes[0];
    QCOMPARE(box.kind, platform::BoxKind::Question);
    QCOMPARE(box.text, QStringLiteral("Вы уверены, что хотите выйти?"));
    QCOMPARE(box.caption, QStringLiteral("Выход"));
    QCOMPARE(title().isVisible(), !ok);
    QCOMPARE(buttonStates(), before);
    QVERIFY(!courtWindow().isVisible());
    QVERIFY(!newMatch().isVisible());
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
    title().settings.list().Add(QStringLiteral("left over"));
    title().show();
    QCOMPARE(g.boxes.boxes.size(), 1);
    const platform::Box &box = g.boxes.boxes[0];
    QCOMPARE(box.kind, platform::BoxKind::Error);
    QCOMPARE(box.caption, QStringLiteral("Zintra"));
    QCOMPARE(box.text, QStringLiteral("Cannot open file zintra.ini."));
    QVERIFY(title().isVisible());
    QCOMPARE(title().settings.list().Count(), 0);
    for (int i = 0; i < 24; ++i) QCOMPARE(title().settings.list()[i], QString());
    // A match started now gets empty names.
    title().newMatchClicked();
    newMatch().playClicked();
    QCOMPARE(courtWindow().player1Name.Caption, QString());
    QCOMPARE(panel().player2Name->text(), QString());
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
    title().show();
    QVERIFY(platform::RandSeed < 24u * 60 * 60 * 1000);
    QCOMPARE(title().settings.list().Count(), 23);
    QCOMPARE(title().settings.list()[0], lines[0]);
    QCOMPARE(title().settings.list()[1], lines[1]);
    QCOMPARE(title().settings.list()[22], lines[22]);
    QCOMPARE(title().settings.list()[23], QString());

    g.dir.writeSettings(defaultSettings());
    platform::RandSeed = 0xFFFFFFFFu;
    title().show();
    QCOMPARE(title().settings.list().Count(), 23);
    QCOMPARE(platform::RandSeed, 0xFFFFFFFFu);

    title().hide();
    title().show();
    QCOMPARE(title().settings.list().Count(), 24);
    QCOMPARE(title().settings.list().lines(), defaultSettings());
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
    title().show();
    QTEST(title().settings.list().lines(), "entries");
}

void TitleTest::newGame() {
    Game g;
    title().show();
    QTest::mouseClick(title().newMatchButton, Qt::LeftButton);
    QVERIFY(newMatch().isVisible());
    QVERIFY(!title().isVisible());
    QVERIFY(!courtWindow().isVisible());
}

// The options dialog hands back to the menu, which then holds what the dialog saved.
void TitleTest::optionsAndBack() {
    Game g;
    title().show();
    QTest::mouseClick(title().optionsButton, Qt::LeftButton);
    QVERIFY(!title().isVisible());
    QVERIFY(options().isVisible());
    QStringList lines = defaultSettings();
    lines[0] = QStringLiteral("Новое имя");
    g.dir.writeSettings(lines);
    options().close();
    QVERIFY(!options().isVisible());
    QVERIFY(title().isVisible());
    QCOMPARE(title().settings.list()[0], QStringLiteral("Новое имя"));
}

// "Продолжить" after Escape: the match runs on where it stopped; only the keys and the game number are read.
void TitleTest::continueAfterPause() {
    Game g;
    title().show();
    title().newMatchClicked();
    newMatch().playClicked();
    QVERIFY(title().resumeButton->isEnabled());
    played().sides[0].games = 1;
    played().sides[1].games = 1;
    played().sides[0].points = 2;
    played().pointsPlayed = 2;
    played().server = 1;
    played().ballDY = 9;
    played().ball.Top = 300;
    played().gameShown = 3;
    platform::AnsiChar escape = 27;
    courtWindow().keyTyped(escape);
    QCOMPARE(courtWindow().timer.Interval(), 0);
    QVERIFY(title().isVisible());
    QVERIFY(!courtWindow().isVisible());
    QVERIFY(!panel().isVisible());
    QVERIFY(title().resumeButton->isEnabled());

    QStringList lines = defaultSettings();
    lines[3] = QStringLiteral("u");  // keyUp1
    g.dir.writeSettings(lines);
    played().gameNo = 0;
    QTest::mouseClick(title().resumeButton, Qt::LeftButton);
    QCOMPARE(courtWindow().timer.Interval(), 1);
    QVERIFY(courtWindow().timer.isRunning());
    QVERIFY(courtWindow().isVisible());
    QVERIFY(panel().isVisible());
    QCOMPARE(panel().pos(), QPoint(461, 52));
    QVERIFY(!title().isVisible());
    QCOMPARE(played().sides[0].keys.up, platform::AnsiChar('u'));
    QCOMPARE(played().gameNo, 3);
    QCOMPARE(played().sides[0].games, 1);
    QCOMPARE(played().sides[1].games, 1);
    QCOMPARE(played().sides[0].points, 2);
    QCOMPARE(played().pointsPlayed, 2);
    QCOMPARE(played().server, 1);
    QCOMPARE(played().ballDY, 9);
    QCOMPARE(played().ball.Top, 300);
    QVERIFY(g.boxes.boxes.isEmpty());
}

void TitleTest::keysPressTheTitlesButtons_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("tabs");        // Tab pressed before it
    QTest::addColumn<bool>("toOptions");  // «Опции» opens, not the new-match dialog
    QTest::newRow("Return on «Новая игра»") << int(Qt::Key_Return) << 0 << false;
    QTest::newRow("Enter of the keypad") << int(Qt::Key_Enter) << 0 << false;
    QTest::newRow("Space") << int(Qt::Key_Space) << 0 << false;
    QTest::newRow("Return on «Опции»") << int(Qt::Key_Return) << 1 << true;
}

// The title starts with the focus on «Новая игра»; Enter presses the focused button as Space does. Held
// down, it presses once: its repeats do not run on through the window it opened.
void TitleTest::keysPressTheTitlesButtons() {
    QFETCH(int, key);
    QFETCH(int, tabs);
    QFETCH(bool, toOptions);
    Game g;
    title().show();
    QVERIFY(QTest::qWaitForWindowActive(&title()));
    QCOMPARE(QApplication::focusWidget(), title().newMatchButton);
    const QImage focused = title().newMatchButton->grab().toImage();
    for (int i = 0; i < tabs; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The focus shows from the start, before any key has moved it: the frame goes with it.
    if (tabs > 0) QVERIFY(title().newMatchButton->grab().toImage() != focused);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QVERIFY(!title().isVisible());
    QWidget &opened = toOptions ? static_cast<QWidget &>(options()) : newMatch();
    QVERIFY(opened.isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&opened));
    QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(QApplication::focusWidget(), &repeat);
    QVERIFY(opened.isVisible());
    QVERIFY(!courtWindow().isVisible());
}

void TitleTest::keysInTheNewMatchDialog_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("tabs");
    QTest::addColumn<bool>("plays");
    QTest::newRow("Return on the choice") << int(Qt::Key_Return) << 0 << true;
    QTest::newRow("Enter of the keypad on the choice") << int(Qt::Key_Enter) << 0 << true;
    QTest::newRow("Return on «Играть»") << int(Qt::Key_Return) << 1 << true;
    QTest::newRow("Space on «Играть»") << int(Qt::Key_Space) << 1 << true;
    QTest::newRow("Return on «Отмена»") << int(Qt::Key_Return) << 2 << false;
}

// In the new-match dialog the focus starts on the choice made; Enter presses «Играть» from there, and the
// focused button from a button.
void TitleTest::keysInTheNewMatchDialog() {
    QFETCH(int, key);
    QFETCH(int, tabs);
    QFETCH(bool, plays);
    Game g;
    title().show();
    title().newMatchClicked();
    QVERIFY(QTest::qWaitForWindowActive(&newMatch()));
    QCOMPARE(QApplication::focusWidget(), newMatch().botChoice);
    for (int i = 0; i < tabs; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QVERIFY(!newMatch().isVisible());
    QCOMPARE(courtWindow().isVisible(), plays);
    QCOMPARE(title().isVisible(), !plays);
    if (plays) QVERIFY(played().bot);
}

QTEST_MAIN(TitleTest)
#include "tst_title.moc"
