// The options dialog: loading the settings into its controls, saving them back, typing key bindings,
// turning key names into codes, the defaults, failures, and the road back to the title window.

#include "app/optionswindow.h"
#include "app/titlewindow.h"
#include "platform/text/cp1251.h"
#include "platform/text/replacefile.h"
#include "tests/fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <sys/resource.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Line numbers of a few key lines, counted from 1.
constexpr int kUp1Line = 4;
constexpr int kHit1Line = 9;

QComboBox *keyBox(int line) {
    return options().keyBoxes()[line - 4];
}

QByteArray fileBytes(const QStringList &lines) {
    QByteArray bytes;
    for (const QString &line : lines) bytes += platform::toCp1251(line) + "\r\n";
    return bytes;
}

QStringList savedLines(const Game &g) {
    QStringList lines =
        platform::fromCp1251(g.dir.read(QStringLiteral("zintra.ini"))).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QStringList keyTexts() {
    QStringList out;
    for (QComboBox *box : options().keyBoxes()) out << box->currentText();
    return out;
}

// Settings that differ from the shipped ones and from the defaults file in every line.
QStringList customSettings() {
    QStringList lines = {QStringLiteral("Пётр"), QStringLiteral("Мария"), QStringLiteral("Железный Феликс")};
    for (const char *key :
         {"i", "k", "j", "l", "u", "o", "p", "[", "]", "8", "5", "4", "6", "0", "7", "9", "1", "3"})
        lines << QString::fromLatin1(key);
    lines << QStringLiteral("1") << QStringLiteral("nsnd") << QStringLiteral("7");
    return lines;
}

QStringList defaultsFileLines(const Game &g) {
    return platform::fromCp1251(g.dir.read(QStringLiteral("standart.ini")))
        .split(QStringLiteral("\r\n"))
        .mid(0, 21);
}

}  // namespace

class OptionsTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void atCreation_data();
    void atCreation();
    void ticksWhileHidden_data();
    void ticksWhileHidden();
    void showLoadsEveryControl();
    void saveWritesEveryControl_data();
    void saveWritesEveryControl();
    void delayClamped_data();
    void delayClamped();
    void namesBecomeCodesInTheirOwnRows_data();
    void namesBecomeCodesInTheirOwnRows();
    void chosenEnterSavedAsTypedUntilTheTick();
    void typing_data();
    void typing();
    void keyNameLine_data();
    void keyNameLine();
    void refusedKeys_data();
    void refusedKeys();
    void defaultsThenCancel();
    void missingDefaultsFile();
    void badFileOnShow_data();
    void badFileOnShow();
    void saveThatCannotBeWritten_data();
    void saveThatCannotBeWritten();
    void saveBeyondTheFileSizeLimit();
    void lineBreaksBecomeSpaces_data();
    void lineBreaksBecomeSpaces();
    void longestValuesStayLoadable();
    void closingShowsTheTitleWindow_data();
    void closingShowsTheTitleWindow();
};

// Before the first show the dialog holds its layout's values, which a first show with no settings file (the
// failed load changes no control) leaves in sight. Its timer runs from creation, hidden or not: a second
// later the right-arrow boxes already read the code, and only they.
void OptionsTest::atCreation_data() {
    QTest::addColumn<int>("waitMs");
    QTest::newRow("shown at once") << 0;
    QTest::newRow("shown after a second") << 1100;
}

void OptionsTest::atCreation() {
    QFETCH(int, waitMs);
    Game g;
    QCOMPARE(options().keyNameTimer.Interval(), 1000);
    QVERIFY(options().keyNameTimer.isRunning());
    QVERIFY(QFile::remove(g.dir.file(QStringLiteral("zintra.ini"))));
    if (waitMs > 0) QTest::qWait(waitMs);
    options().show();
    QCOMPARE(g.boxes.texts(), QStringList{QStringLiteral("Cannot open file zintra.ini.")});
    QStringList atRest(18, QStringLiteral("Стрелка вправо"));
    QStringList ticked = atRest;
    ticked[7 - 4] = QStringLiteral("%");
    ticked[16 - 4] = QStringLiteral("%");
    QCOMPARE(keyTexts(), waitMs > 0 ? ticked : atRest);
    for (int line = 4; line <= 21; ++line) {
        const int role = (line - 4) % 9;
        const QStringList expected = role < 4 ? QStringList() : QStringList{QStringLiteral("Enter")};
        QStringList items;
        for (int i = 0; i < keyBox(line)->count(); ++i) items << keyBox(line)->itemText(i);
        QCOMPARE(items, expected);
    }
    QVERIFY(options().grassCourtChoice->isChecked());
    QVERIFY(options().soundCheckBox->isChecked());
    QCOMPARE(options().swingDelaySlider->value(), 2);
    QCOMPARE(options().swingDelayEdit->text(), QStringLiteral("2"));
    QVERIFY(!options().swingDelayEdit->isEnabled());

    options().keyNameTimerTick();
    QCOMPARE(keyTexts(), ticked);
    options().hide();
}

// The ticks that fall due while the dialog is hidden have turned the names into codes by the next show,
// before anything of it can be seen; a show before the next tick finds the names as they were.
void OptionsTest::ticksWhileHidden_data() {
    QTest::addColumn<int>("hiddenMs");
    QTest::addColumn<bool>("turned");
    QTest::newRow("hidden past a tick") << 1100 << true;
    QTest::newRow("hidden between ticks") << 0 << false;
}

void OptionsTest::ticksWhileHidden() {
    QFETCH(int, hiddenMs);
    QFETCH(bool, turned);
    Game g;
    options().show();
    // Just after a tick, so that the dialog can be hidden and shown again well before the next.
    keyBox(kHit1Line)->setEditText(QStringLiteral("Enter"));
    QVERIFY(QTest::qWaitFor([&] { return keyBox(kHit1Line)->currentText() == QStringLiteral("^"); }, 3000));
    keyBox(kUp1Line)->setEditText(QStringLiteral("Стрелка вверх"));
    keyBox(kHit1Line)->setEditText(QStringLiteral("Tab"));
    options().hide();
    if (hiddenMs > 0) QTest::qWait(hiddenMs);
    QVERIFY(QFile::remove(g.dir.file(QStringLiteral("zintra.ini"))));
    options().show();
    QCOMPARE(keyBox(kUp1Line)->currentText(), turned ? QStringLiteral("!") : QStringLiteral("Стрелка вверх"));
    QCOMPARE(keyBox(kHit1Line)->currentText(), turned ? QStringLiteral("$") : QStringLiteral("Tab"));
    options().hide();
}

void OptionsTest::showLoadsEveryControl() {
    Game g;
    const QStringList lines = customSettings();
    g.dir.writeSettings(lines);
    options().show();
    QVERIFY(g.boxes.boxes.isEmpty());
    QCOMPARE(options().player1NameEdit->text(), lines[0]);
    QCOMPARE(options().player2NameEdit->text(), lines[1]);
    QCOMPARE(options().botNameEdit->text(), lines[2]);
    QCOMPARE(keyTexts(), lines.mid(3, 18));
    QVERIFY(options().grassCourtChoice->isChecked());
    QVERIFY(!options().soundCheckBox->isChecked());
    QCOMPARE(options().swingDelaySlider->value(), 7);
    QCOMPARE(options().swingDelayEdit->text(), QStringLiteral("7"));
    QCOMPARE(options().workingLines.lines(), lines);
}

void OptionsTest::saveWritesEveryControl_data() {
    QTest::addColumn<bool>("sand");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<int>("delay");
    QTest::newRow("grass, sound, no delay") << false << true << 0;
    QTest::newRow("sand, silent, slowest") << true << false << 10;
}

// "Применить" writes the 24 lines from the controls as they stand and leaves the dialog open.
void OptionsTest::saveWritesEveryControl() {
    QFETCH(bool, sand);
    QFETCH(bool, sound);
    QFETCH(int, delay);
    Game g;
    g.dir.writeSettings(defaultSettings());
    options().show();
    options().player1NameEdit->setText(QStringLiteral("Ёжик Иванов"));
    options().player2NameEdit->setText(QStringLiteral(" Мяч «Два» "));
    options().botNameEdit->setText(QString());
    QStringList keys;
    for (int i = 0; i < 18; ++i) keys << QString(QChar(u'а' + i));
    keys[5] = QStringLiteral("Enter");  // not yet turned into its code
    for (int i = 0; i < 18; ++i) options().keyBoxes()[i]->setEditText(keys[i]);
    (sand ? options().sandCourtChoice : options().grassCourtChoice)->setChecked(true);
    options().soundCheckBox->setChecked(sound);
    options().swingDelaySlider->setValue(delay);

    options().applyClicked();

    QVERIFY(g.boxes.boxes.isEmpty());
    QStringList expected = {QStringLiteral("Ёжик Иванов"), QStringLiteral(" Мяч «Два» "), QString()};
    expected << keys << QString(sand ? QStringLiteral("2") : QStringLiteral("1"))
             << QString(sound ? QStringLiteral("snd") : QStringLiteral("nsnd")) << QString::number(delay);
    QCOMPARE(expected.size(), 24);
    QCOMPARE(g.dir.read(QStringLiteral("zintra.ini")), fileBytes(expected));
    QVERIFY(options().isVisible());
    QVERIFY(!title().isVisible());
}

void OptionsTest::delayClamped_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("shown");
    QTest::newRow("12") << QStringLiteral("12") << 10;
    QTest::newRow("15") << QStringLiteral("15") << 10;
    QTest::newRow("-3") << QStringLiteral("-3") << 0;
    QTest::newRow("+4") << QStringLiteral("+4") << 4;
    QTest::newRow("the position it has") << QStringLiteral("2") << 2;
}

// The slider takes what it can of line 24; its box shows that, and it is what the next save writes.
void OptionsTest::delayClamped() {
    QFETCH(QString, line);
    QFETCH(int, shown);
    Game g;
    QStringList lines = defaultSettings();
    lines[23] = line;
    g.dir.writeSettings(lines);
    options().show();
    QVERIFY(g.boxes.boxes.isEmpty());
    QCOMPARE(options().swingDelaySlider->value(), shown);
    QCOMPARE(options().swingDelayEdit->text(), QString::number(shown));
    options().applyClicked();
    QCOMPARE(savedLines(g).value(23), QString::number(shown));
}

void OptionsTest::namesBecomeCodesInTheirOwnRows_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("afterTick");
    const QString up = QStringLiteral("Стрелка вверх"), down = QStringLiteral("Стрелка вниз"),
                  left = QStringLiteral("Стрелка влево"), right = QStringLiteral("Стрелка вправо"),
                  enter = QStringLiteral("Enter"), tab = QStringLiteral("Tab");
    QTest::newRow("up, line 4") << 4 << up << "!";
    QTest::newRow("down, line 5") << 5 << down << "@";
    QTest::newRow("left, line 6") << 6 << left << "~";
    QTest::newRow("right, line 7") << 7 << right << "%";
    QTest::newRow("up, line 13") << 13 << up << "!";
    QTest::newRow("down, line 14") << 14 << down << "@";
    QTest::newRow("left, line 15") << 15 << left << "~";
    QTest::newRow("right, line 16") << 16 << right << "%";
    for (int line : {8, 9, 10, 11, 12, 17, 18, 19, 20, 21}) {
        QTest::addRow("Enter, line %d", line) << line << enter << "^";
        QTest::addRow("Tab, line %d", line) << line << tab << "$";
    }
    QTest::newRow("up on a stroke line") << 9 << up << up;
    QTest::newRow("up on the down line") << 5 << up << up;
    QTest::newRow("right on the left line") << 15 << right << right;
    QTest::newRow("Enter on a movement line") << 4 << enter << enter;
    QTest::newRow("Tab on a movement line") << 16 << tab << tab;
    QTest::newRow("another case") << 18 << QStringLiteral("enter") << QStringLiteral("enter");
    QTest::newRow("a trailing space")
        << 4 << QStringLiteral("Стрелка вверх ") << QStringLiteral("Стрелка вверх ");
    QTest::newRow("a code stays") << 9 << QStringLiteral("^") << QStringLiteral("^");
}

// A name read from the file shows as it is, becomes its code at the next tick in its own row only, and the
// next save writes what the box then holds.
void OptionsTest::namesBecomeCodesInTheirOwnRows() {
    QFETCH(int, line);
    QFETCH(QString, text);
    QFETCH(QString, afterTick);
    Game g;
    QStringList lines = defaultSettings();
    lines[line - 1] = text;
    // Player 1's key of the row on another, so that player 2's arrows can be saved.
    if (line > 12) lines[line - 10] = QStringLiteral("8");
    g.dir.writeSettings(lines);
    options().show();
    QCOMPARE(keyBox(line)->currentText(), text);
    options().keyNameTimerTick();
    QCOMPARE(keyBox(line)->currentText(), afterTick);
    options().applyClicked();
    lines[line - 1] = afterTick;
    QCOMPARE(savedLines(g), lines);
}

// "Enter" chosen from a stroke box's list is saved as it stands until a tick has turned it into "^".
void OptionsTest::chosenEnterSavedAsTypedUntilTheTick() {
    Game g;
    g.dir.writeSettings(defaultSettings());
    options().show();
    QComboBox *box = keyBox(kHit1Line);
    QCOMPARE(box->currentText(), defaultSettings()[kHit1Line - 1]);
    box->showPopup();
    QTest::keyClick(box->view(), Qt::Key_Return);
    QCOMPARE(box->currentText(), QStringLiteral("Enter"));
    options().applyClicked();
    QCOMPARE(savedLines(g).value(kHit1Line - 1), QStringLiteral("Enter"));
    options().keyNameTimerTick();
    QCOMPARE(box->currentText(), QStringLiteral("^"));
    options().applyClicked();
    QCOMPARE(savedLines(g).value(kHit1Line - 1), QStringLiteral("^"));
}

void OptionsTest::typing_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("said");  // the name line once the keys are pressed
    const QList<int> E{'E'};
    QTest::newRow("E into a stroke box") << kHit1Line << QStringLiteral("^") << E << "E"
                                         << "Клавиша: E";
    QTest::newRow("E into a stroke box showing Enter") << kHit1Line << QStringLiteral("Enter") << E << "E"
                                                       << "Клавиша: E";
    QTest::newRow("E into a movement box") << kUp1Line << QStringLiteral("!") << E << "E"
                                           << "Клавиша: E";
    QTest::newRow("j into a box showing !") << kUp1Line << QStringLiteral("!") << QList<int>{'j'} << "j"
                                            << "Клавиша: j";
    QTest::newRow("the last of several") << 17 << QStringLiteral("x") << QList<int>{'n', 't', '-'} << "-"
                                         << "Клавиша: - (минус)";
    QTest::newRow("a space") << 20 << QStringLiteral("z") << QList<int>{' '} << " "
                             << "Клавиша: Пробел";
    QTest::newRow("Backspace") << kHit1Line << QStringLiteral("Enter") << QList<int>{Qt::Key_Backspace}
                               << "\b"
                               << "Клавиша: Backspace";
    QTest::newRow("Return on the stop line") << 8 << QStringLiteral("/") << QList<int>{Qt::Key_Return} << "^"
                                             << "Клавиша: Enter";
    QTest::newRow("Return on a movement line")
        << 14 << QStringLiteral("s") << QList<int>{Qt::Key_Return} << "s"
        << "В этой строке не сохранить: Enter";
    QTest::newRow("up arrow") << kUp1Line << QStringLiteral("w") << QList<int>{Qt::Key_Up} << "!"
                              << "Клавиша: Стрелка вверх";
    QTest::newRow("down arrow") << 5 << QStringLiteral("s") << QList<int>{Qt::Key_Down} << "@"
                                << "Клавиша: Стрелка вниз";
    QTest::newRow("left arrow, player 2") << 15 << QStringLiteral("a") << QList<int>{Qt::Key_Left} << "~"
                                          << "Клавиша: Стрелка влево";
    QTest::newRow("right arrow, player 2") << 16 << QStringLiteral("d") << QList<int>{Qt::Key_Right} << "%"
                                           << "Клавиша: Стрелка вправо";
    QTest::newRow("an arrow off its own line") << 6 << QStringLiteral("~") << QList<int>{Qt::Key_Right} << "~"
                                               << "В этой строке не сохранить: Стрелка вправо";
    QTest::newRow("the longest name") << 12 << QStringLiteral("k") << QList<int>{'\\'} << "\\"
                                      << "Клавиша: \\ (обратная косая черта)";
    QTest::newRow("an arrow in a stroke box, which has a list")
        << kHit1Line << QStringLiteral(".") << QList<int>{Qt::Key_Down} << "."
        << "В этой строке не сохранить: Стрелка вниз";
    QTest::newRow("an arrow's code typed on its own line")
        << kUp1Line << QStringLiteral("i") << QList<int>{'!'} << "i"
        << "В этой строке не сохранить: !";
    QTest::newRow("an arrow's code typed on another line")
        << 5 << QStringLiteral("s") << QList<int>{'!'} << "!"
        << "Клавиша: !";
    QTest::newRow("Enter's code typed on a stroke line")
        << 18 << QStringLiteral("e") << QList<int>{'^'} << "e"
        << "В этой строке не сохранить: ^";
    QTest::newRow("Escape keeps the binding")
        << kHit1Line << QStringLiteral(".") << QList<int>{Qt::Key_Escape} << "."
        << "Клавиша: . (точка)";
    QTest::newRow("function keys and Delete type nothing")
        << kUp1Line << QStringLiteral("Стрелка вверх")
        << QList<int>{Qt::Key_Delete, Qt::Key_F1, Qt::Key_F12, Qt::Key_Home} << "Стрелка вверх"
        << "Клавиша: С";
}

// A pressed key replaces the binding whole, the arrows as their codes on their own lines; what the line
// cannot hold is said and the binding kept. The keys come in through the box itself, as from the keyboard,
// and straight into its line edit.
void OptionsTest::typing() {
    QFETCH(int, line);
    QFETCH(QString, before);
    QFETCH(QList<int>, keys);
    QFETCH(QString, after);
    QFETCH(QString, said);
    Game g;
    QStringList lines = defaultSettings();
    // Player 1's key of the row on another, so that player 2's arrows can be saved.
    if (line > 12) lines[line - 10] = QStringLiteral("8");
    g.dir.writeSettings(lines);
    options().show();
    QComboBox *box = keyBox(line);
    // The box has the focus, as when the user types into it: only then would a completer step in.
    options().pages->setCurrentWidget(options().controlsPage);
    options().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&options()));
    box->setFocus();
    QVERIFY(box->hasFocus());
    for (QWidget *target : {static_cast<QWidget *>(box), static_cast<QWidget *>(box->lineEdit())}) {
        box->setEditText(before);
        for (int key : keys) {
            if (key < 0x80)
                QTest::keyClick(target, char(key));
            else
                QTest::keyClick(target, Qt::Key(key));
        }
        QCOMPARE(box->currentText(), after);
        QCOMPARE(box->count(), (line - 4) % 9 < 4 ? 0 : 1);  // nothing typed went into the list
        QCOMPARE(options().keyNameLine->text(), said);
        const QLabel *named = options().keyNameLine;
        QVERIFY2(named->fontMetrics().horizontalAdvance(said) <= named->contentsRect().width(),
                 qPrintable(said));
    }
    QVERIFY(g.boxes.boxes.isEmpty());
    lines[line - 1] = after;
    QVERIFY(!options().keysRefused());
    options().applyClicked();
    QCOMPARE(savedLines(g), lines);
}

void OptionsTest::keyNameLine_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("afterTick");
    QTest::newRow("up arrow") << kUp1Line << "!"
                              << "Клавиша: Стрелка вверх"
                              << "Клавиша: Стрелка вверх";
    QTest::newRow("player 2's right arrow") << 16 << "%"
                                            << "Клавиша: Стрелка вправо"
                                            << "Клавиша: Стрелка вправо";
    QTest::newRow("an arrow's code off its line") << 5 << "%"
                                                  << "Клавиша: %"
                                                  << "Клавиша: %";
    QTest::newRow("Enter's code") << kHit1Line << "^"
                                  << "Клавиша: Enter"
                                  << "Клавиша: Enter";
    QTest::newRow("Tab's code") << 17 << "$"
                                << "Клавиша: Tab"
                                << "Клавиша: Tab";
    QTest::newRow("a mark") << 11 << ";"
                            << "Клавиша: ; (точка с запятой)"
                            << "Клавиша: ; (точка с запятой)";
    QTest::newRow("Cyrillic") << 13 << "ц"
                              << "Клавиша: ц"
                              << "Клавиша: ц";
    QTest::newRow("empty") << 12 << ""
                           << "Клавиша не задана"
                           << "Клавиша не задана";
    // Saved now, the line would answer to its first letter; the tick turns the name into the code.
    QTest::newRow("a name before the tick") << 7 << "Стрелка вправо"
                                            << "Клавиша: С"
                                            << "Клавиша: Стрелка вправо";
    QTest::newRow("Enter before the tick") << 20 << "Enter"
                                           << "Клавиша: E"
                                           << "Клавиша: Enter";
}

// The box holds the file's code; the line under the boxes names the key of the box with the focus, as the
// help does, follows its changes, and goes when the focus leaves the boxes.
void OptionsTest::keyNameLine() {
    QFETCH(int, line);
    QFETCH(QString, text);
    QFETCH(QString, said);
    QFETCH(QString, afterTick);
    Game g;
    QStringList lines = defaultSettings();
    lines[line - 1] = text;
    g.dir.writeSettings(lines);
    options().show();
    options().pages->setCurrentWidget(options().controlsPage);
    options().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&options()));
    QVERIFY(!options().keyNameLine->isVisible());
    keyBox(line == kUp1Line ? 5 : kUp1Line)->setFocus();
    QCOMPARE(options().keyNameLine->text(),
             line == kUp1Line ? "Клавиша: Стрелка вниз" : "Клавиша: Стрелка вверх");
    keyBox(line)->setFocus();
    QVERIFY(options().keyNameLine->isVisible());
    QVERIFY(options().controlsPage->rect().contains(options().keyNameLine->geometry()));
    QCOMPARE(options().keyNameLine->text(), said);
    QCOMPARE(keyBox(line)->currentText(), text);
    options().keyNameTimerTick();
    QCOMPARE(options().keyNameLine->text(), afterTick);
    keyBox(line)->setEditText(QStringLiteral("k"));
    QCOMPARE(options().keyNameLine->text(), QStringLiteral("Клавиша: k"));
    options().applyButton->setFocus();
    QVERIFY(!options().keyNameLine->isVisible());
}

void OptionsTest::refusedKeys_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("focused");  // the line whose box gets the focus
    QTest::addColumn<QString>("said");
    QTest::newRow("empty, ОК") << kHit1Line << "" << true << kHit1Line
                               << "Не задана клавиша: «Обычный удар» игрока 1.";
    QTest::newRow("empty, Применить")
        << 21 << "" << false << 21 << "Не задана клавиша: «Крученый вправо» игрока 2.";
    QTest::newRow("across the players")
        << kUp1Line << "e" << true << 18
        << "Клавиша «e» назначена дважды: «Вверх» игрока 1 и «Обычный удар» игрока 2.";
    QTest::newRow("one player's two strokes")
        << 10 << "." << false << 10
        << "Клавиша «. (точка)» назначена дважды: «Обычный удар» игрока 1 и «Зеркальный удар» игрока 1.";
    QTest::newRow("one arrow for both players")
        << 13 << "!" << true << 13
        << "Клавиша «Стрелка вверх» назначена дважды: «Вверх» игрока 1 и «Вверх» игрока 2.";
    // The up arrow types H in the match: the two cannot be told apart.
    QTest::newRow("the up arrow and H")
        << 20 << "H" << false << 20
        << "Клавиша «Стрелка вверх» назначена дважды: «Вверх» игрока 1 и «Крученый влево» игрока 2.";
}

// Keys that cannot work are refused before anything is written: the file stays as it was, the dialog open on
// the box to mend.
void OptionsTest::refusedKeys() {
    QFETCH(int, line);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, focused);
    QFETCH(QString, said);
    Game g;
    g.dir.writeSettings(defaultSettings());
    const QByteArray before = g.dir.read(QStringLiteral("zintra.ini"));
    options().show();
    options().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&options()));
    options().player1NameEdit->setText(QStringLiteral("Новое имя"));
    keyBox(line)->setEditText(text);
    (ok ? options().okButton : options().applyButton)->click();
    QCOMPARE(g.boxes.texts(), QStringList{said});
    QCOMPARE(g.boxes.boxes[0].kind, platform::BoxKind::Warning);
    QCOMPARE(g.dir.read(QStringLiteral("zintra.ini")), before);
    QVERIFY(options().isVisible());
    QVERIFY(!title().isVisible());
    QCOMPARE(options().pages->currentWidget(), options().controlsPage);
    QVERIFY(keyBox(focused)->hasFocus());
    // Mended, the same button saves.
    g.boxes.clear();
    keyBox(focused)->setEditText(QStringLiteral("k"));
    (ok ? options().okButton : options().applyButton)->click();
    QVERIFY(g.boxes.boxes.isEmpty());
    QCOMPARE(savedLines(g).value(0), QStringLiteral("Новое имя"));
}

// "По умолчанию" fills names and keys from the defaults file and nothing else; "Отмена" then leaves the file
// as it was, and the next show brings the file's values back.
void OptionsTest::defaultsThenCancel() {
    Game g;
    const QStringList lines = customSettings();
    g.dir.writeSettings(lines);
    const QByteArray before = g.dir.read(QStringLiteral("zintra.ini"));
    options().show();
    options().defaultsClicked();
    QVERIFY(g.boxes.boxes.isEmpty());
    const QStringList defaults = defaultsFileLines(g);
    QCOMPARE(options().player1NameEdit->text(), defaults[0]);
    QCOMPARE(options().player2NameEdit->text(), defaults[1]);
    QCOMPARE(options().botNameEdit->text(), defaults[2]);
    QCOMPARE(keyTexts(), defaults.mid(3, 18));
    QVERIFY(options().grassCourtChoice->isChecked());
    QVERIFY(!options().soundCheckBox->isChecked());
    QCOMPARE(options().swingDelaySlider->value(), 7);
    QCOMPARE(options().swingDelayEdit->text(), QStringLiteral("7"));

    options().cancelClicked();
    QVERIFY(!options().isVisible());
    QCOMPARE(g.dir.read(QStringLiteral("zintra.ini")), before);
    options().show();
    QCOMPARE(options().player1NameEdit->text(), lines[0]);
    QCOMPARE(keyTexts(), lines.mid(3, 18));
}

void OptionsTest::missingDefaultsFile() {
    Game g;
    const QStringList lines = customSettings();
    g.dir.writeSettings(lines);
    QVERIFY(QFile::remove(g.dir.file(QStringLiteral("standart.ini"))));
    options().show();
    options().defaultsClicked();
    QCOMPARE(g.boxes.texts(), QStringList{QStringLiteral("Cannot open file standart.ini.")});
    QCOMPARE(g.boxes.boxes[0].kind, platform::BoxKind::Error);
    QCOMPARE(options().player1NameEdit->text(), lines[0]);
    QCOMPARE(keyTexts(), lines.mid(3, 18));
}

void OptionsTest::badFileOnShow_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("missing");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("namesLoaded");
    QTest::addColumn<bool>("sandAfter");
    QTest::addColumn<bool>("soundAfter");
    QStringList shortFile = defaultSettings().mid(0, 21);
    shortFile[0] = QStringLiteral("Короткий");
    QStringList notANumber = defaultSettings();
    notANumber[0] = QStringLiteral("Длинный");
    notANumber[21] = QStringLiteral("1");
    notANumber[22] = QStringLiteral("snd");
    notANumber[23] = QStringLiteral("5 ");
    QTest::newRow("21 lines") << shortFile << false << QStringLiteral("'' is not a valid integer value.")
                              << true << true << false;
    QTest::newRow("line 24 not an integer")
        << notANumber << false << QStringLiteral("'5 ' is not a valid integer value.") << true << false
        << true;
    QTest::newRow("no file") << QStringList() << true << QStringLiteral("Cannot open file zintra.ini.")
                             << false << true << false;
    // Over 1 MB the file is refused as an unreadable one, whatever it holds.
    QStringList huge = defaultSettings();
    huge[0] = QString(2'000'000, u'Ж');
    QTest::newRow("2 MB") << huge << false << QStringLiteral("Cannot open file zintra.ini.") << false << true
                          << false;
    // Under 1 MB a huge value is quoted cut, so the box opens at once.
    QStringList hugeDelay = notANumber;
    hugeDelay[23] = QStringLiteral("7") + QString(1'000'000, u'x');
    QTest::newRow("line 24 of a million x")
        << hugeDelay << false
        << QStringLiteral("'7") + QString(39, u'x') + QStringLiteral("…") + QString(23, u'x') +
               QStringLiteral("' is not a valid integer value.")
        << true << false << true;
}

// A file that fails part way sets the controls before the failing step, reports it, and keeps the rest; the
// dialog is open and usable all the same.
void OptionsTest::badFileOnShow() {
    QFETCH(QStringList, lines);
    QFETCH(bool, missing);
    QFETCH(QString, box);
    QFETCH(bool, namesLoaded);
    QFETCH(bool, sandAfter);
    QFETCH(bool, soundAfter);
    Game g;
    QStringList first = customSettings();
    first[21] = QStringLiteral("2");
    first[22] = QStringLiteral("nsnd");
    g.dir.writeSettings(first);
    options().show();
    options().hide();
    if (missing)
        QVERIFY(QFile::remove(g.dir.file(QStringLiteral("zintra.ini"))));
    else
        g.dir.writeSettings(lines);

    options().show();

    QCOMPARE(g.boxes.texts(), QStringList{box});
    QCOMPARE(g.boxes.boxes[0].kind, platform::BoxKind::Error);
    QVERIFY(options().isVisible());
    const QStringList shown = namesLoaded ? lines : first;
    QCOMPARE(options().player1NameEdit->text(), shown[0]);
    QCOMPARE(keyTexts(), shown.mid(3, 18));
    QCOMPARE(options().sandCourtChoice->isChecked(), sandAfter);
    QCOMPARE(options().grassCourtChoice->isChecked(), !sandAfter);
    QCOMPARE(options().soundCheckBox->isChecked(), soundAfter);
    QCOMPARE(options().swingDelaySlider->value(), 7);
    QCOMPARE(options().swingDelayEdit->text(), QStringLiteral("7"));
    // still usable: a save writes a whole file from what the controls hold
    g.boxes.clear();
    options().applyClicked();
    QVERIFY(g.boxes.boxes.isEmpty());
    QCOMPARE(savedLines(g).size(), 24);
    QCOMPARE(savedLines(g).value(23), QStringLiteral("7"));
}

void OptionsTest::saveThatCannotBeWritten_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("ОК") << true;
    QTest::newRow("Применить") << false;
}

// A save that cannot replace the file reports it, leaves what was there, and the dialog stays open.
void OptionsTest::saveThatCannotBeWritten() {
    QFETCH(bool, ok);
    Game g;
    g.dir.writeSettings(defaultSettings());
    options().show();
    QVERIFY(QFile::remove(g.dir.file(QStringLiteral("zintra.ini"))));
    QVERIFY(QDir(g.dir.path()).mkdir(QStringLiteral("zintra.ini")));
    QFile kept(g.dir.file(QStringLiteral("zintra.ini/keep")));
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.close();
    const QStringList before = QDir(g.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    if (ok)
        options().okClicked();
    else
        options().applyClicked();

    QCOMPARE(g.boxes.boxes.size(), 1);
    QCOMPARE(g.boxes.boxes[0].kind, platform::BoxKind::Error);
    QVERIFY2(g.boxes.boxes[0].text.startsWith(QStringLiteral("Cannot create file zintra.ini")),
             qPrintable(g.boxes.boxes[0].text));
    QVERIFY(QFileInfo(g.dir.file(QStringLiteral("zintra.ini"))).isDir());
    QVERIFY(QFile::exists(g.dir.file(QStringLiteral("zintra.ini/keep"))));
    QCOMPARE(QDir(g.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QVERIFY(options().isVisible());
    QVERIFY(!title().isVisible());
}

namespace {

// The test program runs itself with this to save under a file-size limit of 0 (ulimit -f 0), as the game
// runs: the write is refused, and the process lives on to tell what the dialog did.
constexpr const char *kSaveAtSizeLimit = "--save-at-size-limit";

int saveAtSizeLimit(int argc, char **argv) {
    platform::reportWritesPastTheSizeLimit();
    QApplication app(argc, argv);
    Game g;
    g.dir.writeSettings(defaultSettings());
    const QByteArray before = g.dir.read(QStringLiteral("zintra.ini"));
    options().show();
    options().player1NameEdit->setText(QStringLiteral("Новое имя"));
    rlimit none{};
    getrlimit(RLIMIT_FSIZE, &none);
    none.rlim_cur = 0;
    if (setrlimit(RLIMIT_FSIZE, &none) != 0) return 2;
    options().okClicked();
    std::printf("%s\nopen=%d kept=%d\n", qPrintable(g.boxes.texts().join(u'|')), int(options().isVisible()),
                int(g.dir.read(QStringLiteral("zintra.ini")) == before));
    return 0;
}

}  // namespace

// «ОК» under a file-size limit: the refused write is told with the system's reason and the game goes on.
void OptionsTest::saveBeyondTheFileSizeLimit() {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {kSaveAtSizeLimit});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    const QString box = QStringLiteral("Cannot create file zintra.ini. %1.")
                            .arg(QString::fromLocal8Bit(std::strerror(EFBIG)));
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), box + QStringLiteral("\nopen=1 kept=1\n"));
}

void OptionsTest::lineBreaksBecomeSpaces_data() {
    QTest::addColumn<int>("line");    // of the box's value, counted from 1
    QTest::addColumn<bool>("paste");  // pasted with Ctrl+V, or set as the box's text
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::newRow("name, pasted LF") << 1 << true << QStringLiteral("Анна\nКаренина")
                                     << QStringLiteral("Анна Каренина");
    QTest::newRow("name, pasted CR LF")
        << 2 << true << QStringLiteral("Анна\r\nКаренина") << QStringLiteral("Анна  Каренина");
    QTest::newRow("bot's name, set CR")
        << 3 << false << QStringLiteral("Бот\rВася") << QStringLiteral("Бот Вася");
    QTest::newRow("key, pasted") << kUp1Line << true << QStringLiteral("i\n") << QStringLiteral("i ");
    QTest::newRow("key, set") << 21 << false << QStringLiteral("\r\n") << QStringLiteral("  ");
    QTest::newRow("name, pasted NUL")
        << 1 << true << QStringLiteral("Анна") + QChar(u'\0') + QStringLiteral("Каренина")
        << QStringLiteral("Анна Каренина");
    QTest::newRow("key, set NUL") << kUp1Line << false << QString(QChar(u'\0')) << QStringLiteral(" ");
}

// A line break can never reach a value: a pasted or set CR, LF or NUL becomes a space in the box, and the
// file keeps its 24 lines and holds no 0x00 byte.
void OptionsTest::lineBreaksBecomeSpaces() {
    QFETCH(int, line);
    QFETCH(bool, paste);
    QFETCH(QString, text);
    QFETCH(QString, value);
    Game g;
    g.dir.writeSettings(defaultSettings());
    options().show();
    QLineEdit *edit = line == 1   ? options().player1NameEdit
                      : line == 2 ? options().player2NameEdit
                      : line == 3 ? options().botNameEdit
                                  : keyBox(line)->lineEdit();
    if (paste) {
        edit->clear();
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        edit->setText(text);
    }
    QCOMPARE(edit->text(), value);

    options().applyClicked();
    const QByteArray saved = g.dir.read(QStringLiteral("zintra.ini"));
    QCOMPARE(saved.count('\n'), 24);
    QCOMPARE(saved.count('\r'), 24);
    QCOMPARE(saved.count("\r\n"), 24);
    QVERIFY(!saved.contains('\0'));
    QStringList expected = defaultSettings();
    expected[line - 1] = value;
    QCOMPARE(savedLines(g), expected);
}

// The boxes hold at most 32,767 characters, the one limit the dialog has: a file saved with every name and
// key box full is still one the game reads (under 1 MB), with all 24 lines in their places.
void OptionsTest::longestValuesStayLoadable() {
    Game g;
    g.dir.writeSettings(defaultSettings());
    options().show();
    QList<QLineEdit *> boxes = {options().player1NameEdit, options().player2NameEdit, options().botNameEdit};
    for (QComboBox *box : options().keyBoxes()) boxes << box->lineEdit();
    // Each key box on a letter of its own: one key bound twice would not be saved.
    for (int i = 0; i < int(boxes.size()); ++i) {
        QCOMPARE(boxes[i]->maxLength(), 32767);
        boxes[i]->setText(QString(40000, i < 3 ? QChar(u'Ж') : QChar(u'А' + i)));
        QCOMPARE(boxes[i]->text().size(), 32767);
    }
    options().applyClicked();
    QVERIFY(g.boxes.boxes.isEmpty());
    const qint64 size = QFileInfo(g.dir.file(QStringLiteral("zintra.ini"))).size();
    QVERIFY2(size < 800'000, qPrintable(QString::number(size)));

    options().hide();
    options().player1NameEdit->clear();
    options().show();
    QVERIFY(g.boxes.boxes.isEmpty());
    QCOMPARE(options().player1NameEdit->text(), QString(32767, u'Ж'));
    QCOMPARE(savedLines(g).size(), 24);
}

void OptionsTest::closingShowsTheTitleWindow_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("saved");
    QTest::newRow("ОК") << QStringLiteral("ok") << true;
    QTest::newRow("Отмена") << QStringLiteral("cancel") << false;
    QTest::newRow("close box") << QStringLiteral("close") << false;
}

// Every way out hides the dialog and shows the title window, which reloads its copy of the file.
void OptionsTest::closingShowsTheTitleWindow() {
    QFETCH(QString, how);
    QFETCH(bool, saved);
    Game g;
    const QStringList lines = defaultSettings();
    g.dir.writeSettings(lines);
    options().show();
    options().player1NameEdit->setText(QStringLiteral("Новое имя"));
    keyBox(kHit1Line)->setEditText(QStringLiteral("ж"));
    options().grassCourtChoice->setChecked(true);
    if (how == u"ok")
        QTest::mouseClick(options().okButton, Qt::LeftButton);
    else if (how == u"cancel")
        QTest::mouseClick(options().cancelButton, Qt::LeftButton);
    else
        options().close();

    QVERIFY(g.boxes.boxes.isEmpty());
    QVERIFY(!options().isVisible());
    QVERIFY(title().isVisible());
    QStringList expected = lines;
    if (saved) {
        expected[0] = QStringLiteral("Новое имя");
        expected[kHit1Line - 1] = QStringLiteral("ж");
        expected[21] = QStringLiteral("1");
    }
    QCOMPARE(savedLines(g), expected);
    QCOMPARE(title().settings.list().lines(), expected);
}

int main(int argc, char **argv) {
    if (argc == 2 && std::strcmp(argv[1], kSaveAtSizeLimit) == 0) return saveAtSizeLimit(argc, argv);
    QApplication app(argc, argv);
    OptionsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_options.moc"
