// «Как играть» and the court's own keys: the keys named as a player reads them, the help opened from the
// title, the court and the options, the match waiting while it is open, F9's mute and the Caps Lock note.

#include "app/helpdialog.h"
#include "app/optionswindow.h"
#include "app/titlewindow.h"
#include "match/courtwindow.h"
#include "platform/core/random.h"
#include "platform/sound/waveplayer.h"
#include "settings/keylines.h"
#include "settings/keynames.h"
#include "tests/fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

using platform::AnsiChar;
using settings::KeyRole;

Q_DECLARE_METATYPE(settings::KeyRole)

namespace {

AnsiChar cp1251(const QString &c) {
    return *platform::charToCp1251(c[0]);
}

void sendKey(QWidget *to, int key, const QString &text = QString(),
             Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false) {
    QKeyEvent event(QEvent::KeyPress, key, mods, text, repeat);
    QCoreApplication::sendEvent(to, &event);
}

// Runs `open`, and `inside` while the help it opens is up; then the help is closed. True when one opened.
bool withHelp(const std::function<void()> &open, const std::function<void(HelpDialog &)> &inside = {}) {
    auto seen = std::make_shared<bool>(false);
    QTimer::singleShot(0, [seen, inside] {
        auto *help = qobject_cast<HelpDialog *>(QApplication::activeModalWidget());
        if (!help) return;
        *seen = true;
        if (inside) inside(*help);
        help->accept();
    });
    open();
    QCoreApplication::processEvents();
    return *seen;
}

QStringList shownKeys(const HelpDialog &help) {
    QStringList out;
    for (const QLabel *l : help.keyLabels) out << l->text();
    return out;
}

// A two-player match under way on the shown court, keys from the shipped settings (player 2's are letters).
void courtUnderWay(bool againstBot) {
    played().bot = againstBot;
    courtWindow().show();
    courtWindow().local().setInterval(1);
}

// The region the court repaints from now on.
class PaintSpy : public QObject {
  public:
    explicit PaintSpy(QWidget &w) { w.installEventFilter(this); }
    QRegion painted;

  protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent *>(e)->region();
        return false;
    }
};

}  // namespace

class TstHelp : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void keyNames_data();
    void keyNames();
    void storedKeysAreTheMatchsKeys_data();
    void storedKeysAreTheMatchsKeys();
    void helpNamesTheKeysOfTheFile();
    void helpWithoutTheFile();
    void controllerButtons_data();
    void controllerButtons();
    void openedFromEveryPlace_data();
    void openedFromEveryPlace();
    void matchWaitsWhileHelpIsOpen();
    void f9MutesAndTypesNothing();
    void soundNote_data();
    void soundNote();
    void capsLockNote_data();
    void capsLockNote();
    void capsLockFromTheServer();
};

void TstHelp::keyNames_data() {
    QTest::addColumn<KeyRole>("role");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("name");
    QTest::newRow("up arrow") << KeyRole::Up << int('!') << "Стрелка вверх";
    QTest::newRow("down arrow") << KeyRole::Down << int('@') << "Стрелка вниз";
    QTest::newRow("left arrow") << KeyRole::Left << int('~') << "Стрелка влево";
    QTest::newRow("right arrow") << KeyRole::Right << int('%') << "Стрелка вправо";
    QTest::newRow("an arrow's code off its line is typed") << KeyRole::Down << int('!') << "!";
    QTest::newRow("the letter the up arrow gives") << KeyRole::Up << int('H') << "H";
    QTest::newRow("Enter's code") << KeyRole::Hit << int('^') << "Enter";
    QTest::newRow("Tab's code") << KeyRole::Stop << int('$') << "Tab";
    QTest::newRow("Enter's code on a movement line") << KeyRole::Up << int('^') << "^";
    QTest::newRow("Return typed, or an empty line") << KeyRole::Mirror << 13 << "Enter";
    QTest::newRow("Tab typed") << KeyRole::SpinLeft << 9 << "Tab";
    QTest::newRow("Escape") << KeyRole::Hit << 27 << "Escape";
    QTest::newRow("Backspace") << KeyRole::Left << 8 << "Backspace";
    QTest::newRow("past the end of the file") << KeyRole::SpinRight << 26 << "Ctrl+Z";
    QTest::newRow("space") << KeyRole::Hit << int(' ') << "Пробел";
    QTest::newRow("Latin lower case") << KeyRole::Up << int('w') << "w";
    QTest::newRow("Latin upper case") << KeyRole::Hit << int('E') << "E";
    QTest::newRow("Cyrillic") << KeyRole::Hit << int(cp1251(QStringLiteral("ф"))) << "ф";
    QTest::newRow("Cyrillic upper case") << KeyRole::Stop << int(cp1251(QStringLiteral("Ж"))) << "Ж";
    QTest::newRow("digit") << KeyRole::Right << int('5') << "5";
    QTest::newRow("full stop") << KeyRole::Hit << int('.') << ". (точка)";
    QTest::newRow("apostrophe") << KeyRole::SpinRight << int('\'') << "' (апостроф)";
}

void TstHelp::keyNames() {
    QFETCH(KeyRole, role);
    QFETCH(int, stored);
    QFETCH(QString, name);
    QCOMPARE(settings::keyName(role, AnsiChar(stored)), name);
}

void TstHelp::storedKeysAreTheMatchsKeys_data() {
    QTest::addColumn<QByteArray>("bytes");
    QByteArray shipped;
    for (const QString &line : defaultSettings()) shipped += platform::toCp1251(line) + "\r\n";
    QTest::newRow("shipped") << shipped;
    QTest::newRow("short, lone CRs and LFs") << QByteArray("a\nb\rc\r\n!\n\n^\r$");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("long lines") << QByteArray("x\ny\nz\n!!!\n@long\n~\n%%\n^^\n$\n\xf4\xf4\n");
}

// The help names the very characters the court compares: the same reading, before the codes are turned.
void TstHelp::storedKeysAreTheMatchsKeys() {
    QFETCH(QByteArray, bytes);
    Game g;
    writeBytes(g.dir.file(QStringLiteral("zintra.ini")), bytes);
    const auto stored = settings::readStoredKeys(QStringLiteral("zintra.ini"));
    QVERIFY(stored);
    const settings::KeyBindings match = settings::readKeyLines(QStringLiteral("zintra.ini"));
    for (int i = 0; i < settings::kKeyLineCount; ++i)
        QCOMPARE(settings::translateKeyCode(settings::roleOfKey(i), (*stored)[std::size_t(i)]),
                 match[std::size_t(i)]);
    QVERIFY(!settings::readStoredKeys(QStringLiteral("no such file")));
}

// Every key as its name, never an arrow's code; names from the file as typed, markup and all.
void TstHelp::helpNamesTheKeysOfTheFile() {
    Game g;
    QStringList lines = defaultSettings();
    lines[0] = QStringLiteral("<b>Аня</b>");
    lines[1] = QStringLiteral("Петя &amp; Ко");
    lines[4] = QStringLiteral("Стрелка вниз");  // saved before the options turned it into its code
    lines[8] = QString();
    g.dir.writeSettings(lines);
    HelpDialog help(nullptr);
    QCOMPARE(help.name1->text(), lines[0]);
    QCOMPARE(help.name2->text(), lines[1]);
    QCOMPARE(help.name1->textFormat(), Qt::PlainText);
    QStringList expected;
    const settings::KeyBindings stored = *settings::readStoredKeys(QStringLiteral("zintra.ini"));
    for (int i = 0; i < settings::kKeyLineCount; ++i)
        expected << settings::keyName(settings::roleOfKey(i), stored[std::size_t(i)]);
    QCOMPARE(shownKeys(help), expected);
    QCOMPARE(expected.mid(0, 4), (QStringList{"Стрелка вверх", "С", "Стрелка влево", "Стрелка вправо"}));
    QCOMPARE(expected[5], QStringLiteral("Enter"));
    QCOMPARE(expected.mid(9, 4), (QStringList{"w", "s", "a", "d"}));
    for (QLabel *l : help.findChildren<QLabel *>()) {
        QCOMPARE(l->textFormat(), Qt::PlainText);
        for (const char *code : {"!", "@", "~", "%"}) QVERIFY2(l->text() != QString::fromLatin1(code), code);
    }
    for (const char *topic : {"Зеркальный удар: мяч летит обратно тем же путём", "кружок с точкой",
                              "стоит у того, кто подаёт", "только когда мяч рядом с фигурой", "F9", "F11"})
        QVERIFY2(help.text->text().contains(QString::fromUtf8(topic)), topic);
    // Sized to what it says.
    help.show();
    QCOMPARE(help.size(), help.sizeHint());
    QVERIFY(g.boxes.boxes.isEmpty());
}

void TstHelp::helpWithoutTheFile() {
    Game g;
    QVERIFY(QFile::remove(g.dir.file(QStringLiteral("zintra.ini"))));
    HelpDialog help(nullptr);
    QCOMPARE(shownKeys(help), QStringList(18, QStringLiteral("?")));
    QVERIFY(help.name1->text().isEmpty());
    QVERIFY(g.boxes.boxes.isEmpty());
}

void TstHelp::controllerButtons_data() {
    QTest::addColumn<int>("row");  // player 1's key line of the row, the pause after the last
    QTest::addColumn<QString>("button");
    QTest::newRow("step up") << 0 << "Крестовина или левый стик вверх";
    QTest::newRow("step down") << 1 << "Крестовина или левый стик вниз";
    QTest::newRow("left") << 2 << "Крестовина или левый стик влево";
    QTest::newRow("right") << 3 << "Крестовина или левый стик вправо";
    QTest::newRow("stop") << 4 << "Крестовина или стик в середину";
    QTest::newRow("normal stroke") << 5 << "A";
    QTest::newRow("mirror stroke") << 6 << "B";
    QTest::newRow("spin left") << 7 << "Левый бампер";
    QTest::newRow("spin right") << 8 << "Правый бампер";
    QTest::newRow("pause") << 9 << "Start";
}

// The first controller's buttons stand in the rows of what they do, beside player 1's keys; the pause row has
// Escape for both players. With or without the settings file.
void TstHelp::controllerButtons() {
    QFETCH(int, row);
    QFETCH(QString, button);
    Game g;
    for (bool withFile : {true, false}) {
        if (!withFile) QVERIFY(QFile::remove(g.dir.file(QStringLiteral("zintra.ini"))));
        HelpDialog help(nullptr);
        help.show();
        const QLabel *pad = help.padLabels[std::size_t(row)];
        QCOMPARE(pad->text(), button);
        QVERIFY(pad->isVisible());
        QList<const QLabel *> sameRow;
        for (const QLabel *l : help.findChildren<QLabel *>())
            if (l != pad && l->isVisible() && l->geometry().top() == pad->geometry().top()) sameRow << l;
        std::sort(sameRow.begin(), sameRow.end(),
                  [](const QLabel *a, const QLabel *b) { return a->x() < b->x(); });
        QCOMPARE(sameRow.size(), 3);
        QVERIFY(sameRow.last()->x() < pad->x());
        if (row < settings::kKeysPerPlayer) {
            QCOMPARE(sameRow[1], help.keyLabels[std::size_t(row)]);
        } else {
            QCOMPARE(sameRow[0]->text(), QStringLiteral("Пауза"));
            QCOMPARE(sameRow[1]->text(), QStringLiteral("Escape"));
            QCOMPARE(sameRow[2]->text(), QStringLiteral("Escape"));
        }
    }
    QVERIFY(g.boxes.boxes.isEmpty());
}

void TstHelp::openedFromEveryPlace_data() {
    QTest::addColumn<QString>("from");
    QTest::newRow("F1 on the title") << "title";
    QTest::newRow("F1 on the court") << "court";
    QTest::newRow("the options' button") << "options";
}

void TstHelp::openedFromEveryPlace() {
    QFETCH(QString, from);
    Game g;
    std::function<void()> open;
    QWidget *over = nullptr;
    if (from == "title") {
        title().show();
        over = &title();
        open = [] {
            sendKey(title().newMatchButton, Qt::Key_F1);
        };  // a button has the focus: F1 goes on to the window
    } else if (from == "court") {
        courtUnderWay(true);
        over = &courtWindow();
        open = [] { sendKey(&courtWindow(), Qt::Key_F1); };
    } else {
        options().show();
        options().pages->setCurrentWidget(options().extrasPage);
        over = &options();
        open = [] { options().helpButton->click(); };
    }
    QWidget *parent = nullptr;
    QVERIFY(withHelp(open, [&](HelpDialog &help) { parent = help.parentWidget(); }));
    QCOMPARE(parent, over);
    QVERIFY(over->isVisible());
    QVERIFY(g.boxes.boxes.isEmpty());
}

// The tick does not run behind the help; once it closes the match goes on from where it stood, without
// «Продолжить».
void TstHelp::matchWaitsWhileHelpIsOpen() {
    Game g;
    courtUnderWay(true);
    played().ball.Top = 400;
    played().ballDY = -1;
    int topInside = 0, topAfterWait = 0;
    bool held = false, polling = true;
    QVERIFY(withHelp([] { sendKey(&courtWindow(), Qt::Key_F1); },
                     [&](HelpDialog &) {
                         held = courtWindow().timer.isHeld();
                         polling = courtWindow().gamepads.polling();
                         topInside = played().ball.Top;
                         QTest::qWait(200);
                         topAfterWait = played().ball.Top;
                     }));
    QVERIFY(held);
    QVERIFY(!polling);
    QCOMPARE(topAfterWait, topInside);
    QVERIFY(!courtWindow().timer.isHeld());
    QCOMPARE(courtWindow().timer.Interval(), 1);
    QVERIFY(courtWindow().isVisible());
    QTRY_VERIFY(played().ball.Top < topAfterWait);
}

// F9 turns the sound off and on; it types no character, so the key handler never sees it (it would reseed),
// and a held F9 does not flicker.
void TstHelp::f9MutesAndTypesNothing() {
    Game g;
    courtUnderWay(false);
    QVERIFY(!platform::soundMuted());
    platform::RandSeed = 0xFFFFFFFFu;
    sendKey(&courtWindow(), Qt::Key_F9);
    QVERIFY(platform::soundMuted());
    sendKey(&courtWindow(), Qt::Key_F9, QString(), Qt::NoModifier, true);
    QVERIFY(platform::soundMuted());
    sendKey(&courtWindow(), Qt::Key_F9);
    QVERIFY(!platform::soundMuted());
    QCOMPARE(platform::RandSeed, 0xFFFFFFFFu);
}

void TstHelp::soundNote_data() {
    QTest::addColumn<double>("scale");
    QTest::newRow("1x") << 1.0;
    QTest::newRow("1.5x") << 1.5;
}

// While F9 has the sound off the court says so in its top right corner, clear of the names and of the Caps
// Lock note, repainting only the note's pixels as it comes and goes; a court shown again while the sound is
// off shows it at once.
void TstHelp::soundNote() {
    QFETCH(double, scale);
    Game g;
    const struct Unmuted {
        ~Unmuted() { platform::setSoundMuted(false); }
    } unmuted;
    courtWindow().keyInput.setCapsLockSource([] { return std::optional<bool>(true); });
    courtUnderWay(false);
    courtWindow().placeAt({scale, QRect(QPoint(), court::View{scale, {}}.courtRect().size())});
    courtWindow().local().setInterval(0);
    QVERIFY(QTest::qWaitForWindowExposed(&courtWindow()));
    QCoreApplication::processEvents();
    QVERIFY(courtWindow().capsNote.Visible);
    QVERIFY(!courtWindow().soundNote.Visible);
    const QImage sounding = courtWindow().grab().toImage();

    PaintSpy spy(courtWindow());
    sendKey(&courtWindow(), Qt::Key_F9);
    QVERIFY(courtWindow().soundNote.Visible);
    QCOMPARE(courtWindow().soundNote.Caption, QStringLiteral("Звук выключен"));
    const QRect note = courtWindow().soundNote.textRect();
    QVERIFY(QRect(0, 0, 529, 622).contains(note));
    QVERIFY(note.left() > 380 && note.bottom() < 50);
    for (const QRect &other : {courtWindow().capsNote.textRect(), courtWindow().player1Name.textRect(),
                               courtWindow().player2Name.textRect()})
        QVERIFY(!note.intersects(other));
    const QRect onWindow = courtWindow().view().toWindow(note);
    QCoreApplication::processEvents();
    QCOMPARE(spy.painted, QRegion(onWindow));
    QVERIFY(courtWindow().grab().toImage().copy(onWindow) != sounding.copy(onWindow));

    spy.painted = {};
    sendKey(&courtWindow(), Qt::Key_F9);
    QVERIFY(!courtWindow().soundNote.Visible);
    QCoreApplication::processEvents();
    QCOMPARE(spy.painted, QRegion(onWindow));
    QCOMPARE(courtWindow().grab().toImage(), sounding);

    sendKey(&courtWindow(), Qt::Key_F9);
    courtWindow().hide();
    QVERIFY(courtWindow().soundNote.Visible);
    courtWindow().show();
    QVERIFY(courtWindow().soundNote.Visible);
    sendKey(&courtWindow(), Qt::Key_F9);
    courtWindow().hide();
    courtWindow().show();
    QVERIFY(!courtWindow().soundNote.Visible);
}

void TstHelp::capsLockNote_data() {
    QTest::addColumn<bool>("againstBot");
    QTest::addColumn<QString>("hit1");  // player 1's normal stroke
    QTest::addColumn<bool>("shown");    // with Caps Lock on
    QTest::newRow("two players, player 2 on letters") << false << "." << true;
    QTest::newRow("against the bot, player 1 on no letter") << true << "." << false;
    QTest::newRow("against the bot, player 1 on a letter") << true << "k" << true;
    QTest::newRow("against the bot, player 1 on a Cyrillic letter") << true << "л" << true;
    QTest::newRow("against the bot, an upper-case letter answers") << true << "K" << false;
}

// Off X the letters typed tell Caps Lock's state: upper case without Shift, or lower case with it.
void TstHelp::capsLockNote() {
    QFETCH(bool, againstBot);
    QFETCH(QString, hit1);
    QFETCH(bool, shown);
    Game g;
    QStringList lines = defaultSettings();
    lines[8] = hit1;
    g.dir.writeSettings(lines);
    courtWindow().keyInput.setCapsLockSource({});
    courtUnderWay(againstBot);
    const QRect names = courtWindow().player1Name.textRect();
    QVERIFY(!courtWindow().capsNote.Visible);
    sendKey(&courtWindow(), Qt::Key_J, QStringLiteral("J"));
    QCOMPARE(courtWindow().capsNote.Visible, shown);
    sendKey(&courtWindow(), Qt::Key_Shift, QString(), Qt::ShiftModifier);
    QCOMPARE(courtWindow().capsNote.Visible, shown);
    sendKey(&courtWindow(), Qt::Key_J, QStringLiteral("j"), Qt::ShiftModifier);
    QCOMPARE(courtWindow().capsNote.Visible, shown);
    sendKey(&courtWindow(), Qt::Key_J, QStringLiteral("j"));
    QVERIFY(!courtWindow().capsNote.Visible);
    sendKey(&courtWindow(), Qt::Key_J, QStringLiteral("J"), Qt::ShiftModifier);
    QVERIFY(!courtWindow().capsNote.Visible);
    if (!shown) return;
    sendKey(&courtWindow(), Qt::Key_J, QStringLiteral("J"));
    // Small, in the bottom right corner inside the court, clear of player 1's name.
    const QRect note = courtWindow().capsNote.textRect();
    QCOMPARE(courtWindow().capsNote.Caption, QStringLiteral("Caps Lock"));
    QVERIFY(QRect(0, 0, 529, 622).contains(note));
    QVERIFY(note.left() > 400 && note.top() > 580);
    QVERIFY(!note.intersects(names));
    QCOMPARE(courtWindow().player1Name.textRect(), names);
}

// On X the server's own state is asked at every key, so Caps Lock itself and focus-in count too.
void TstHelp::capsLockFromTheServer() {
    Game g;
    bool on = false;
    courtWindow().keyInput.setCapsLockSource([&on] { return std::optional<bool>(on); });
    courtUnderWay(false);
    QVERIFY(!courtWindow().capsNote.Visible);
    on = true;
    sendKey(&courtWindow(), Qt::Key_CapsLock);
    QVERIFY(courtWindow().capsNote.Visible);
    // A letter typed in upper case does not overrule the server.
    on = false;
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(&courtWindow(), &in);
    QVERIFY(!courtWindow().capsNote.Visible);
    sendKey(&courtWindow(), Qt::Key_J, QStringLiteral("J"));
    QVERIFY(!courtWindow().capsNote.Visible);
    on = true;
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_CapsLock, Qt::NoModifier);
    QCoreApplication::sendEvent(&courtWindow(), &release);
    QVERIFY(courtWindow().capsNote.Visible);
}

QTEST_MAIN(TstHelp)
#include "tst_help.moc"
