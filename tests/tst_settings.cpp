// The settings file: the court window's key-line reader with its code translation, the writer and what it
// leaves behind when a write fails, and the two settings files that ship with the game.

#include "platform/core/errors.h"
#include "platform/core/quote.h"
#include "platform/text/cp1251.h"
#include "platform/text/linelist.h"
#include "settings/extras.h"
#include "settings/keylines.h"
#include "settings/layout.h"
#include "settings/writer.h"
#include "tests/fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <set>

using platform::AnsiChar;
using settings::KeyBindings;

namespace {

// Where a code on a key line stands for a special key, and what the match compares for it.
struct Translation {
    // The character as it stands in the file, before any translation.
    AnsiChar code;
    // Line numbers count from 1, as in the settings file; on a line outside this set the code is
    // an ordinary character.
    std::set<int> lines;
    AnsiChar becomes;
};
// The last five of each player's nine key lines: 8 to 12 for the first player, 17 to 21 for the
// second. The four lines before each group, 4 to 7 and 13 to 16, are the movement keys.
const std::set<int> kStopAndStrokeLines{8, 9, 10, 11, 12, 17, 18, 19, 20, 21};
const Translation kTranslations[] = {
    {'^', kStopAndStrokeLines, 13},
    {'$', kStopAndStrokeLines, 9},
    {'!', {4, 13}, 'H'},
    {'@', {5, 14}, 'P'},
    {'~', {6, 15}, 'K'},
    {'%', {7, 16}, 'M'},
};

// The binding a key line holding `first` as its first character gives.
AnsiChar expectedKey(int line, AnsiChar first) {
    for (const auto &t : kTranslations)
        if (t.code == first && t.lines.count(line)) return t.becomes;
    return first;
}

// The bindings the lines give, in line order, each line taken by its first byte in code page 1251.
KeyBindings expectedKeys(const QStringList &lines) {
    // Needs a list with all key lines present. A line that is absent would come out here as 13,
    // like an empty one, whereas the reader gives 26 for it; keyLineCount therefore builds its own
    // expectation.
    KeyBindings keys{};
    for (int i = 0; i < settings::kKeyLineCount; ++i) {
        const int line = settings::kFirstKeyLine + i;
        const QString text = lines.value(settings::index(line));
        // An empty line gives 13 on every role. The result of the conversion is used unchecked, so
        // the first character of a key line in these tests must exist in code page 1251.
        keys[std::size_t(i)] =
            text.isEmpty() ? AnsiChar(13) : expectedKey(line, *platform::charToCp1251(text[0]));
    }
    return keys;
}

QString keyName(int i) {
    static const char *const names[] = {"Up",  "Down",   "Left",     "Right",    "Stop",
                                        "Hit", "Mirror", "SpinLeft", "SpinRight"};
    return QStringLiteral("key%1%2 (line %3)")
        .arg(QLatin1String(names[i % 9]))
        .arg(i / 9 + 1)
        .arg(settings::kFirstKeyLine + i);
}

// Stops at the first difference. QVERIFY2 returns only from this helper: the test is marked as
// failed, but the caller goes on with its next statement. The codes are printed as numbers because
// 13 and 26 have no visible character.
void compareKeys(const KeyBindings &got, const KeyBindings &want) {
    for (int i = 0; i < settings::kKeyLineCount; ++i)
        QVERIFY2(got[std::size_t(i)] == want[std::size_t(i)],
                 qPrintable(QStringLiteral("%1: got %2, expected %3")
                                .arg(keyName(i))
                                .arg(int(got[std::size_t(i)]))
                                .arg(int(want[std::size_t(i)]))));
}

// 24 lines with 18 different key lines, "a" to "r".
QStringList plainSettings() {
    // Three names, 18 keys and three more settings. None of the letters is a translation code, so
    // every key line reads back as itself and a shifted line is noticed at once.
    QStringList lines{QStringLiteral("Андрей"), QStringLiteral("Ольга"), QStringLiteral("Робот")};
    for (int i = 0; i < settings::kKeyLineCount; ++i) lines << QString(QChar(u'a' + i));
    lines << QStringLiteral("2") << QStringLiteral("snd") << QStringLiteral("2");
    return lines;
}

// The file's entries in the directory, to see that a failed save leaves nothing behind.
QStringList entries(const QString &dir) {
    // Hidden and System matter here: without System, a link whose target does not exist would be
    // left out, as zintra.ini is before the first save through it. Sorting by name makes two
    // listings comparable.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

// Lowers the largest file this process may write, so a write fails with EFBIG; restores it when it goes.
class FileSizeLimit {
  public:
    // The limit holds for the whole process, so an object of this class should live only around
    // the write that is meant to fail.
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process when a write crosses the limit. Ignored, it lets the
        // write return EFBIG, which is the error the test wants to see.
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        ok_ = getrlimit(RLIMIT_FSIZE, &previous_) == 0;
        rlimit lowered = previous_;
        // Only the soft limit goes down. The hard limit stays, since an unprivileged process could
        // not raise it again and the destructor could then not restore the old state.
        lowered.rlim_cur = bytes;
        ok_ = ok_ && setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    // The limit goes back first and the signal handling second, so that at no moment is the low
    // limit in force while the signal can end the process.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    // False when the limit could not be read or set; a save would then succeed, and its success
    // would say nothing about the writer.
    bool ok() const { return ok_; }

  private:
    rlimit previous_{};
    void (*previousSignal_)(int) = nullptr;
    bool ok_ = false;
};

// The number of a process that has ended.
qint64 goneProcess() {
    // The number comes from a real child, so it is one the system has handed out, not an invented
    // value that might belong to a running process.
    const pid_t child = ::fork();
    // _exit leaves at once, without the exit handlers and buffered output the child has copied
    // from the test program.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // The wait above has reaped the child. Without it the child would remain as a zombie, and its
    // number would still count as an existing process.
    return child;
}

// Saves the settings file of that name as the options window does.
void save(const QString &path) {
    // The two files have different writers, chosen by the file name without its folder. saveExtras
    // hands back its failure as a value, with nullopt for success, so it has to be compared; a
    // failed comparison returns from this helper only.
    if (QFileInfo(path).fileName() == settings::kExtrasFileName)
        QCOMPARE(settings::saveExtras(settings::Extras{}, path), std::nullopt);
    else
        settings::writeSettings(path, defaultSettings());
}

}  // namespace

// Every test works in a WorkDir of its own, so none depends on files another one left. A slot
// ending in _data fills the table for the slot of the same name, which then runs once for each
// row.
class TestSettings : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // --- the key-line reader
    void keyLineBreaks_data();
    void keyLineBreaks();
    void keyLineCount_data();
    void keyLineCount();
    void keyCodes_data();
    void keyCodes();
    void keyFirstCharacter_data();
    void keyFirstCharacter();
    void keyFileMissing();

    // --- the writer
    void writeExactBytes();
    void writeLongValue();
    void writeLineBreaksAsSpaces();
    void writeFails_data();
    void writeFails();
    void writeRemovesLeftovers_data();
    void writeRemovesLeftovers();
    void writeMakesReadable_data();
    void writeMakesReadable();

    // --- the shipped files
    void shippedFiles_data();
    void shippedFiles();
};

// ---------------------------------------------------------------------------------------------------------
// The key-line reader

void TestSettings::keyLineBreaks_data() {
    // The list is used in rotation, one break per line, so the last row changes the kind of break
    // from line to line within one file.
    QTest::addColumn<QByteArrayList>("breaks");
    QTest::newRow("CR LF") << QByteArrayList{"\r\n"};
    QTest::newRow("lone CR") << QByteArrayList{"\r"};
    QTest::newRow("lone LF") << QByteArrayList{"\n"};
    QTest::newRow("mixed") << QByteArrayList{"\r\n", "\r", "\n"};
}

// Checks that each kind of break ends exactly one line, and that empty and very long lines are
// neither skipped nor split, as either would move the later keys to wrong places.
void TestSettings::keyLineBreaks() {
    QFETCH(QByteArrayList, breaks);
    WorkDir dir;
    QStringList lines = plainSettings();
    lines[settings::index(settings::kFirstKeyLine + 1)] = QString();  // an empty key line
    lines[settings::index(settings::kFirstKeyLine + 4)] = QString();  // on a stop line too
    lines[0] = QString(300, u'Ж');                                    // a long name is one line
    QByteArray bytes;
    // In the mixed row the empty lines, at list positions 4 and 7, both end in a lone CR and
    // follow a CR LF. So a lone CR never stands directly before a lone LF, which would read as a
    // single CR LF and lose a line.
    for (int i = 0; i < lines.size(); ++i) bytes += platform::toCp1251(lines[i]) + breaks[i % breaks.size()];
    writeBytes(dir.file("zintra.ini"), bytes);

    const KeyBindings keys = settings::readKeyLines(dir.file("zintra.ini"));
    compareKeys(keys, expectedKeys(lines));
    // Fixed values besides the computed ones: the first key, both empty lines and the last key.
    // They would still catch a shift if expectedKeys had the same mistake as the reader.
    QCOMPARE(keys[0], AnsiChar('a'));
    QCOMPARE(keys[1], AnsiChar(13));
    QCOMPARE(keys[4], AnsiChar(13));
    QCOMPARE(keys[17], AnsiChar('r'));
}

void TestSettings::keyLineCount_data() {
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<bool>("finalBreak");
    QTest::addColumn<int>("keysRead");
    // Key lines run from 4 to 21, so n lines hold n - 3 keys, at least 0 and at most 18: 12 lines
    // give 9, and 24 give 18. A last line without a break counts as a full line.
    QTest::newRow("24 lines") << 24 << true << 18;
    QTest::newRow("21 lines") << 21 << true << 18;
    QTest::newRow("21 lines, no final break") << 21 << false << 18;
    QTest::newRow("20 lines") << 20 << true << 17;
    QTest::newRow("12 lines") << 12 << true << 9;
    QTest::newRow("12 lines, no final break") << 12 << false << 9;
    QTest::newRow("4 lines") << 4 << true << 1;
    QTest::newRow("3 lines") << 3 << true << 0;
    QTest::newRow("empty file") << 0 << true << 0;
}

// Separates a missing key line from an empty one: a file that ends too early gives 26 for each key
// it lacks, where an empty line gives 13.
void TestSettings::keyLineCount() {
    QFETCH(int, lineCount);
    QFETCH(bool, finalBreak);
    QFETCH(int, keysRead);
    WorkDir dir;
    const QStringList lines = plainSettings().mid(0, lineCount);
    QByteArray bytes = platform::toCp1251(lines.join(QStringLiteral("\r\n")));
    // An empty file must stay at zero bytes; a break added to it would make one empty line.
    if (finalBreak && lineCount > 0) bytes += "\r\n";
    writeBytes(dir.file("zintra.ini"), bytes);

    const KeyBindings keys = settings::readKeyLines(dir.file("zintra.ini"));
    KeyBindings want{};
    for (int i = 0; i < settings::kKeyLineCount; ++i)
        want[std::size_t(i)] = i < keysRead ? AnsiChar('a' + i) : AnsiChar(26);
    compareKeys(keys, want);
}

void TestSettings::keyCodes_data() {
    // Every key line holds the same character; each line must give what its own role makes of it.
    QTest::addColumn<QString>("text");
    // With '^' on all 18 lines, the ten stop and stroke lines give 13 and the eight movement lines
    // give '^' itself.
    QTest::newRow("^ (Enter)") << "^";
    QTest::newRow("$ (Tab)") << "$";
    QTest::newRow("! (up arrow)") << "!";
    QTest::newRow("@ (down arrow)") << "@";
    QTest::newRow("~ (left arrow)") << "~";
    QTest::newRow("% (right arrow)") << "%";
    QTest::newRow("a plain letter") << "h";
    // A typed "H" has the same binding as '!' on an up line, but it arrives there untranslated, on
    // every line.
    QTest::newRow("what an arrow becomes") << "H";
    QTest::newRow("an unrelated sign") << "#";
    QTest::newRow("Cyrillic") << QStringLiteral("й");
}

void TestSettings::keyCodes() {
    QFETCH(QString, text);
    WorkDir dir;
    QStringList lines = plainSettings();
    for (int line = settings::kFirstKeyLine; line <= settings::kLastKeyLine; ++line)
        lines[settings::index(line)] = text;
    dir.writeSettings(lines);

    const KeyBindings keys = settings::readKeyLines(dir.file("zintra.ini"));
    compareKeys(keys, expectedKeys(lines));

    // The same through the translation alone, for every role.
    const AnsiChar c = *platform::charToCp1251(text[0]);
    // The role comes from the index alone, so this part needs no file: if it passes while the
    // comparison above fails, the fault lies in reading the lines, not in translating them.
    for (int i = 0; i < settings::kKeyLineCount; ++i)
        QCOMPARE(settings::translateKeyCode(settings::roleOfKey(i), c),
                 expectedKey(settings::kFirstKeyLine + i, c));
}

void TestSettings::keyFirstCharacter_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    // Words are not understood as key names. Only the first character counts, so "Enter" binds 'E'
    // and not 13, whatever the line's role.
    QTest::newRow("Enter on a stroke line") << 9 << "Enter" << int('E');
    QTest::newRow("Enter on a stop line") << 17 << "Enter" << int('E');
    QTest::newRow("Enter on a movement line") << 4 << "Enter" << int('E');
    QTest::newRow("Tab on a stroke line") << 21 << "Tab" << int('T');
    QTest::newRow("a code leads") << 13 << "!xyz" << int('H');
    QTest::newRow("Enter code leads") << 8 << "^Enter" << 13;
    // 0xD1 is the Cyrillic capital Es in code page 1251. The test compares it as the int 209, so
    // codes above 127 must not come out negative.
    QTest::newRow("arrow name") << 4 << QStringLiteral("Стрелка вверх") << 0xD1;
    QTest::newRow("empty stroke line") << 10 << "" << 13;
    QTest::newRow("empty movement line") << 15 << "" << 13;
    // Blanks are not trimmed: a space is a key of its own, and in the next row it hides the code
    // behind it.
    QTest::newRow("blank") << 11 << " " << int(' ');
    QTest::newRow("blank before a code") << 12 << " ^" << int(' ');
    QTest::newRow("upper case kept") << 14 << "S" << int('S');
    QTest::newRow("keyUp2 only") << 13 << "!" << int('H');
}

// Changes one line of the default settings and leaves the rest, so that a special line which
// disturbs its neighbours is seen too.
void TestSettings::keyFirstCharacter() {
    QFETCH(int, line);
    QFETCH(QString, text);
    QFETCH(int, key);
    WorkDir dir;
    QStringList lines = defaultSettings();
    // Checked before the assignment below, which needs a list that reaches to that line.
    QCOMPARE(lines.size(), settings::kLineCount);
    lines[settings::index(line)] = text;
    dir.writeSettings(lines);

    const KeyBindings keys = settings::readKeyLines(dir.file("zintra.ini"));
    QCOMPARE(int(keys[std::size_t(line - settings::kFirstKeyLine)]), key);
    // The other lines give what they give on their own.
    compareKeys(keys, expectedKeys(lines));
}

void TestSettings::keyFileMissing() {
    WorkDir dir;
    // WorkDir starts out with a settings file, which has to go first.
    QVERIFY(QFile::remove(dir.file("zintra.ini")));
    // The bare name relies on the WorkDir's folder being the current one; the message repeats the
    // name just as it was passed in.
    const auto failure = failureOf([] { settings::readKeyLines(settings::kFileName); });
    QVERIFY(failure);
    QCOMPARE(*failure, QStringLiteral("Cannot open file zintra.ini"));
}

// ---------------------------------------------------------------------------------------------------------
// The writer

void TestSettings::writeExactBytes() {
    WorkDir dir;
    QVERIFY(QFile::remove(dir.file("zintra.ini")));  // a missing file is created
    // One value of each awkward sort: outer spaces, a space inside, codes, a whole word, an empty
    // value and Cyrillic. The writer must neither trim nor translate them, so '!' is written as
    // '!' and not as 'H'.
    const QStringList values{QStringLiteral("Андрей"),
                             QStringLiteral(" Ольга "),
                             QStringLiteral("Робот Вася"),
                             "!",
                             "@",
                             "~",
                             "%",
                             "Enter",
                             ".",
                             ",",
                             ";",
                             "'",
                             "w",
                             "s",
                             "a",
                             "",
                             "x",
                             "e",
                             "q",
                             "z",
                             QStringLiteral("ж"),
                             "1",
                             "nsnd",
                             "10"};
    QCOMPARE(values.size(), settings::kLineCount);
    settings::writeSettings(settings::kFileName, values);
    // The bytes are spelled out instead of being built with toCp1251, so a wrong conversion cannot
    // hide behind itself. The empty sixteenth value shows as the bare CR LF after "a".
    const QByteArray want =
        "\xC0\xED\xE4\xF0\xE5\xE9\r\n"
        " \xCE\xEB\xFC\xE3\xE0 \r\n"
        "\xD0\xEE\xE1\xEE\xF2 \xC2\xE0\xF1\xFF\r\n"
        "!\r\n@\r\n~\r\n%\r\nEnter\r\n.\r\n,\r\n;\r\n'\r\n"
        "w\r\ns\r\na\r\n\r\nx\r\ne\r\nq\r\nz\r\n\xE6\r\n"
        "1\r\nnsnd\r\n10\r\n";
    QCOMPARE(dir.read("zintra.ini"), want);

    // A longer file is replaced whole, not overwritten at its start.
    writeBytes(dir.file("zintra.ini"), QByteArray(4000, 'x'));
    // The 4000 bytes are far longer than the new text; any of them left over would appear as a
    // tail of 'x'.
    settings::writeSettings(settings::kFileName, values);
    QCOMPARE(dir.read("zintra.ini"), want);
}

void TestSettings::writeLongValue() {
    WorkDir dir;
    QStringList values = defaultSettings();
    values[0] = QString(200, u'Я');
    settings::writeSettings(dir.file("zintra.ini"), values);

    const QByteArray bytes = dir.read("zintra.ini");
    // One byte for each character, 0xDF for the capital Ya, and the break only after all 200: a
    // long value is neither cut nor wrapped.
    QVERIFY(bytes.startsWith(QByteArray(QByteArray(200, '\xDF') + "\r\n")));
    QCOMPARE(bytes.count("\r\n"), settings::kLineCount);
    platform::LineList list;
    list.LoadFromFile(dir.file("zintra.ini"));
    QCOMPARE(list.lines(), values);
    compareKeys(settings::readKeyLines(dir.file("zintra.ini")), expectedKeys(values));
}

// Whatever a caller hands over, the file gets one line per value: a CR or LF inside a value is a space.
void TestSettings::writeLineBreaksAsSpaces() {
    WorkDir dir;
    QStringList values = defaultSettings();
    values[0] = QStringLiteral("Анна\nКаренина");
    // CR and LF are replaced one by one, so this pair becomes two spaces, not one.
    values[1] = QStringLiteral("Анна\r\nКаренина");
    values[2] = QStringLiteral("\rБот");
    values[8] = QStringLiteral("\n");
    settings::writeSettings(dir.file("zintra.ini"), values);

    const QByteArray bytes = dir.read("zintra.ini");
    // The three equal counts belong together: as many CR as LF, and as many pairs as either, means
    // no CR or LF stands alone.
    QCOMPARE(bytes.count('\n'), settings::kLineCount);
    QCOMPARE(bytes.count('\r'), settings::kLineCount);
    QCOMPARE(bytes.count("\r\n"), settings::kLineCount);
    platform::LineList list;
    list.LoadFromFile(dir.file("zintra.ini"));
    QStringList expected = defaultSettings();
    expected[0] = QStringLiteral("Анна Каренина");
    expected[1] = QStringLiteral("Анна  Каренина");
    expected[2] = QStringLiteral(" Бот");
    expected[8] = QStringLiteral(" ");
    QCOMPARE(list.lines(), expected);
    // The key lines after them keep their places.
    compareKeys(settings::readKeyLines(dir.file("zintra.ini")), expectedKeys(expected));
}

void TestSettings::writeFails_data() {
    QTest::addColumn<bool>("sizeLimit");
    QTest::addColumn<int>("error");  // the system's reason the box gives
    QTest::newRow("the disk takes no more (EFBIG)") << true << EFBIG;
    // A file cannot be renamed over a folder; the system answers that with EISDIR.
    QTest::newRow("zintra.ini is a directory") << false << EISDIR;
}

// A failed save must report the system's reason, leave the old contents whole and leave no new
// file behind; after that the same save must succeed.
void TestSettings::writeFails() {
    QFETCH(bool, sizeLimit);
    QFETCH(int, error);
    WorkDir dir;
    // A folder of its own, so that the listings before and after hold nothing but the settings
    // file and whatever the save adds.
    const QString folder = dir.file("saves");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/zintra.ini");
    QByteArray old;
    if (sizeLimit) {
        old = dir.read("zintra.ini");
        QVERIFY(!old.isEmpty());
        writeBytes(path, old);
    } else {
        QVERIFY(QDir().mkpath(path));
        old = "kept inside";
        // A file inside shows later that the folder was neither emptied nor replaced.
        writeBytes(path + QStringLiteral("/inside.txt"), old);
    }
    const QStringList before = entries(folder);

    QStringList values = defaultSettings();
    values[0] = QString(3000, u'Б');  // far more than the limit lets through
    std::optional<QString> failure;
    // Stays true in the row that sets no limit, so that the check after the branches holds for
    // both rows.
    bool limited = true;
    if (sizeLimit) {
        // Half the old file's size is also too little for the new text. The limit ends with this
        // block, before the checks write files or test output of their own.
        FileSizeLimit limit(rlim_t(old.size() / 2));
        limited = limit.ok();
        if (limited) failure = failureOf([&] { settings::writeSettings(path, values); });
    } else {
        failure = failureOf([&] { settings::writeSettings(path, values); });
    }
    QVERIFY2(limited, "setrlimit(RLIMIT_FSIZE) failed");

    QVERIFY2(failure, "the save did not fail");
    // Both arguments go into one arg call, so a percent sign in the path is not taken for a
    // placeholder.
    QCOMPARE(*failure, QStringLiteral("Cannot create file %1. %2")
                           .arg(platform::quoted(path), QString::fromLocal8Bit(std::strerror(error))));
    QCOMPARE(entries(folder), before);  // no half-written file left behind
    if (sizeLimit) {
        QCOMPARE(dir.read("saves/zintra.ini"), old);
    } else {
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(dir.read("saves/zintra.ini/inside.txt"), old);
    }

    // With the obstacle gone the same save works.
    if (!sizeLimit) QVERIFY(QDir(path).removeRecursively());
    // The same path and values as before, so only the obstacle can have caused the failure. In the
    // folder row the path no longer exists, and the save creates it.
    settings::writeSettings(path, values);
    platform::LineList list;
    list.LoadFromFile(path);
    QCOMPARE(list.lines(), values);
}

// A save killed between writing and renaming leaves its new file beside the settings file. The next save of
// that file removes those whose process has ended (or is this one), and nothing else. In the names, %gone
// stands for a process that has ended, %self for this one; "name/" is a folder, "name>target" a link.
void TestSettings::writeRemovesLeftovers_data() {
    QTest::addColumn<QString>("file");         // what is saved
    QTest::addColumn<QStringList>("removed");  // left by killed saves
    QTest::addColumn<QStringList>("kept");     // a player's files, and a save under way
    // A leftover's name is the file's name, a process number without leading zeros, a counter from
    // 0 to 99 and ".new". The kept names each break one part, such as 100 or 00 for the counter.
    // The last two fit the pattern but are a folder and a link, not plain files.
    QTest::newRow("zintra.ini") << "zintra.ini"
                                << QStringList{"zintra.ini.%gone.0.new", "zintra.ini.%gone.99.new",
                                               "zintra.ini.%self.3.new"}
                                << QStringList{
                                       "notes.new",
                                       "zintra.ini.new",
                                       "zintra.ini.1.0.new",  // process 1 runs: its save may be under way
                                       "zintra.ini.%gone.100.new",
                                       "zintra.ini.0%gone.0.new",
                                       "zintra.ini.%gone.00.new",
                                       "zintra.ini.%gone.x.new",
                                       "zintra.ini.%gone.0.new.bak",
                                       "zintra.ini..0.new",
                                       "xzintra.ini.%gone.0.new",
                                       "zintra-extra.ini.%gone.0.new",
                                       "zintra.ini.%gone.1.new/",
                                       "zintra.ini.%gone.2.new>notes.new"};
    // Each save clears only leftovers of its own file: those of the other settings file stay, in
    // both directions.
    QTest::newRow("zintra-extra.ini") << "zintra-extra.ini" << QStringList{"zintra-extra.ini.%gone.0.new"}
                                      << QStringList{"notes.new", "zintra.ini.%gone.0.new"};
    // The new file is written beside the link's target and named after it, so leftovers of
    // real.ini go, while one named after the link stays.
    QTest::newRow("through a link, beside the file it leads to")
        << "zintra.ini>saves/real.ini" << QStringList{"saves/real.ini.%gone.0.new"}
        << QStringList{"saves/notes.new", "saves/zintra.ini.%gone.0.new"};
}

void TestSettings::writeRemovesLeftovers() {
    QFETCH(QString, file);
    QFETCH(QStringList, removed);
    QFETCH(QStringList, kept);
    WorkDir dir;
    QVERIFY(QDir().mkpath(dir.file("saves")));
    // Both numbers are known only at run time, which is why the table holds placeholders.
    const QString gone = QString::number(goneProcess()), self = QString::number(::getpid());
    for (QStringList *names : {&removed, &kept})
        names->replaceInStrings(QStringLiteral("%gone"), gone)
            .replaceInStrings(QStringLiteral("%self"), self);
    if (file.contains(u'>')) {
        // QFile::link does not replace an existing file, so the one from WorkDir has to go first.
        QVERIFY(QFile::remove(dir.file("zintra.ini")));
        // The target is relative, so it is looked up from the link's own folder. It does not exist
        // yet: the save has to create saves/real.ini through the link.
        QVERIFY(QFile::link(file.sliced(file.indexOf(u'>') + 1), dir.file("zintra.ini")));
        file = file.first(file.indexOf(u'>'));
    }
    for (const QString &name : removed) writeBytes(dir.file(name), "half");
    for (const QString &entry : kept) {
        // Is -1 for an entry without a link target, which the test for arrow > 0 below relies on.
        const qsizetype arrow = entry.indexOf(u'>');
        if (entry.endsWith(u'/'))
            QVERIFY(QDir().mkdir(dir.file(entry)));
        else if (arrow > 0)
            QVERIFY(QFile::link(entry.sliced(arrow + 1), dir.file(entry.first(arrow))));
        else
            writeBytes(dir.file(entry), entry.toUtf8());
    }
    // The entries of the game's folder and of saves/ in it.
    const auto listing = [&dir] {
        QStringList all = entries(dir.path());
        for (const QString &name : entries(dir.file("saves"))) all << "saves/" + name;
        // The names from saves/ were added at the end, so the list is sorted again to match the
        // sorted expectation.
        all.sort();
        return all;
    };
    // Taken after all files are laid out and before the save, so the only differences allowed are
    // the removed leftovers and the saved file itself.
    QStringList expected = listing();
    for (const QString &name : removed) expected.removeOne(name);
    const QString savedAt = QFileInfo(dir.file(file)).isSymLink() ? QStringLiteral("saves/real.ini") : file;
    // The saved file may be new, as saves/real.ini is; if it was there already, it must not be
    // listed twice.
    if (!expected.contains(savedAt)) expected << savedAt;
    expected.sort();

    save(dir.file(file));

    QCOMPARE(listing(), expected);
    // Names alone would not reveal a rewritten file. Each plain file holds its own name as its
    // contents, so any change to it shows; links must keep their target, and folders must still be
    // folders.
    for (const QString &entry : kept) {
        const qsizetype arrow = entry.indexOf(u'>');
        if (arrow > 0)
            QCOMPARE(QFileInfo(dir.file(entry.first(arrow))).symLinkTarget(),
                     dir.file(entry.sliced(arrow + 1)));
        else if (entry.endsWith(u'/'))
            QVERIFY(QFileInfo(dir.file(entry)).isDir());
        else
            QCOMPARE(dir.read(entry), entry.toUtf8());
    }
}

// A settings file its owner could not read is saved readable and writable by them, the other permissions
// kept: what was just chosen is read at the next start. Any other keeps its permissions as they were.
void TestSettings::writeMakesReadable_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("saved");
    // When the owner may not read the file, 0600 is added to the mode: 0044 becomes 0644 and 0200
    // becomes 0600. When the owner may read it, nothing is added, so 0444 does not gain the right
    // to write.
    QTest::newRow("zintra.ini of mode 000") << "zintra.ini" << 0000 << 0600;
    QTest::newRow("zintra-extra.ini of mode 000") << "zintra-extra.ini" << 0000 << 0600;
    QTest::newRow("only the group and others read") << "zintra.ini" << 0044 << 0644;
    QTest::newRow("only the owner writes") << "zintra.ini" << 0200 << 0600;
    QTest::newRow("mode 640 as it was") << "zintra.ini" << 0640 << 0640;
    QTest::newRow("read-only as it was") << "zintra.ini" << 0444 << 0444;
}

void TestSettings::writeMakesReadable() {
    QFETCH(QString, file);
    QFETCH(int, mode);
    QFETCH(int, saved);
    WorkDir dir;
    writeBytes(dir.file(file), "old");
    // Set explicitly after the file is written, so the umask has no part in the starting mode.
    QCOMPARE(::chmod(QFile::encodeName(dir.file(file)).constData(), mode_t(mode)), 0);
    save(dir.file(file));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(dir.file(file)).constData(), &st), 0);
    // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
    QCOMPARE(int(st.st_mode & 07777), saved);
    // Without this a save that did nothing would pass the rows whose mode stays the same. It also
    // shows that a read-only file does get new contents.
    QVERIFY(dir.read(file) != "old");
}

// ---------------------------------------------------------------------------------------------------------
// The shipped files

void TestSettings::shippedFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("standart.ini") << settings::kDefaultsFileName;
    QTest::newRow("zintra.ini") << settings::kFileName;
}

void TestSettings::shippedFiles() {
    QFETCH(QString, name);
    WorkDir dir;  // holds the shipped zintra.ini and the build's copy of standart.ini
    const QByteArray bytes = dir.read(name);
    QVERIFY(bytes.endsWith("\r\n"));
    QList<QByteArray> raw = bytes.split('\n');
    // Splitting after a final line break leaves one empty piece at the end; it is taken off before
    // the lines are counted.
    QCOMPARE(raw.takeLast(), QByteArray());
    QCOMPARE(raw.size(), settings::kLineCount);
    QStringList lines;
    for (const QByteArray &l : raw) {
        // The pieces contain no LF, so a CR at the end and none before it means that every break
        // in the file is a CR LF.
        QVERIFY2(l.endsWith('\r') && !l.chopped(1).contains('\r'), l.constData());
        lines << platform::fromCp1251(l.chopped(1));
    }

    for (int line = settings::kPlayer1Name; line <= settings::kBotName; ++line)
        QVERIFY(!lines[settings::index(line)].isEmpty());
    QCOMPARE(lines[settings::index(settings::kCourt)], settings::kSand);
    QCOMPARE(lines[settings::index(settings::kSound)], settings::kSoundOn);
    QCOMPARE(lines[settings::index(settings::kDelay)], QStringLiteral("2"));
    for (int line = settings::kFirstKeyLine; line <= settings::kLastKeyLine; ++line) {
        const QString key = lines[settings::index(line)];
        QCOMPARE(key.size(), 1);
        // Arrow codes turn into the capitals H, P, K and M. Lower-case letters cannot coincide
        // with those.
        if (key[0].isLetter()) QVERIFY2(key[0].isLower(), qPrintable(key));
    }

    // In a match no key may do two things: no binding is shared, between the players or within one.
    const KeyBindings keys = settings::readKeyLines(dir.file(name));
    compareKeys(keys, expectedKeys(lines));
    // Compared after translation, as the match sees them: two different characters in the file may
    // still give the same binding. A set drops duplicates, so fewer than nine entries means that a
    // player has one key twice.
    std::set<AnsiChar> player1, player2;
    for (int i = 0; i < settings::kKeysPerPlayer; ++i) {
        player1.insert(keys[std::size_t(i)]);
        player2.insert(keys[std::size_t(i + settings::kKeysPerPlayer)]);
    }
    QCOMPARE(player1.size(), std::size_t(settings::kKeysPerPlayer));
    QCOMPARE(player2.size(), std::size_t(settings::kKeysPerPlayer));
    for (AnsiChar c : player1)
        QVERIFY2(!player2.count(c), qPrintable(QStringLiteral("shared: %1").arg(int(c))));
    // 13 would come from an empty key line or a '^' on a stop or stroke line, and 26 from a
    // missing line; the shipped files have none of these.
    QVERIFY(!player1.count(13) && !player1.count(26) && !player2.count(13) && !player2.count(26));
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
