// The platform layer under the windows: line lists and the text reader over real files, the code page, the
// generator, integer parsing, the timer's interval meanings (on the kernel's timer, and on the event loop's
// where no file descriptor is left), the error guard, the transparent picture and the fonts' Cyrillic.

#include "platform/core/errors.h"
#include "platform/core/integers.h"
#include "platform/core/messages.h"
#include "platform/core/quote.h"
#include "platform/core/random.h"
#include "platform/core/timer.h"
#include "platform/text/cp1251.h"
#include "platform/text/linelist.h"
#include "platform/text/textreader.h"
#include "platform/ui/fonts.h"
#include "platform/ui/picture.h"
#include "platform/ui/shapes.h"
#include "tests/fixture.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStringDecoder>
#include <QTest>
#include <QTime>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <set>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

// Runs the platform code against throwaway files, numbers known in advance and real waiting, and
// compares results, error texts and what stays unchanged after a failure. A slot ending in _data
// fills a table, and the slot of the same name without that ending runs once for each row. Errors
// are caught by failureOf as optional text, or pass through the guard and end as a box that BoxSpy
// records. The box hook and RandSeed are shared by the whole process, so a test sets them itself
// before it relies on them. Timer tests need the event loop, which turns only inside the qWait and
// qWaitFor calls.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// Sees every box; `inside` runs while the box is open, as a handler could run under a real modal box.
struct BoxSpy {
    // Boxes are listed in the order they opened, so one opened from inside another comes after it.
    QList<platform::Box> boxes;
    // Used up by the first box that opens; a test that needs it for a later box has to set it
    // again.
    std::function<void()> inside;
    BoxSpy() {
        // The hook keeps a pointer to this spy, so the spy must stay at one address until its
        // destructor clears the hook.
        platform::setBoxHook([this](const platform::Box &b) {
            // Recorded before the handler below runs, so the outer box is already at index 0 when
            // a nested one is added.
            boxes.append(b);
            if (inside) {
                // The function is taken out before it is called. It may open another box and so
                // enter this hook again; were it still in place, it would run itself without end.
                // A moved-from std::function has an unspecified value, hence the explicit nullptr.
                auto once = std::move(inside);
                inside = nullptr;
                once();
            }
            return true;
        });
    }
    // Without this the hook would go on pointing at a destroyed spy when the next test opens a
    // box.
    ~BoxSpy() { platform::setBoxHook({}); }
};

// An owner of guarded handlers, like a window.
struct Window {
    QString failText = QStringLiteral("Cannot open file zintra.ini");
    bool failing = true;
    // Entered and finished are counted apart: a handler that fails raises only the first, and a
    // call the guard turns away raises neither.
    int entered = 0;
    int finished = 0;
    int otherEntered = 0;

    void shown() {
        platform::guarded(this, __func__, [&] {
            ++entered;
            if (failing) platform::fail(failText);
            ++finished;
        });
    }
    void timerTick() {
        platform::guarded(this, __func__, [&] {
            ++otherEntered;
            platform::fail(QStringLiteral("Other step failed"));
        });
    }
};

// The generator's recurrence and draw, worked out here in 64 bits.
std::uint32_t nextSeed(std::uint32_t s) {
    // The product is formed in 64 bits and then cut to the low 32, so the wrap is explicit. From 0
    // the next seed is 1, and from 1 it is 134775814.
    return std::uint32_t((std::uint64_t(s) * 134775813ull + 1ull) & 0xFFFFFFFFull);
}
int drawBelow(int n, std::uint32_t seed) {
    // The seed is treated as a fraction of 2^32 and scaled by n, so the result runs from 0 to n -
    // 1. For n = 100 and seed 134775814 the product is 13477581400, and its upper half is 3. n
    // must be positive, since a negative one would turn into a huge unsigned factor.
    return int((std::uint64_t(n) * std::uint64_t(seed)) >> 32);
}

}  // namespace

class TestPlatform : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // --- the whole-file line list
    void lineListLoad_data();
    void lineListLoad();
    void lineListLongLine();
    void lineListLoadFails_data();
    void lineListLoadFails();
    void lineListSave();
    void lineListSaveFails();
    void saveThroughLink_data();
    void saveThroughLink();
    void settingsFileSizeLimit_data();
    void settingsFileSizeLimit();

    // --- the text reader
    void readerLineBreaks_data();
    void readerLineBreaks();
    void readerCharacters();
    void readerMissingFile();

    // --- code page 1251
    void cp1251AllBytes();
    void cp1251Letters_data();
    void cp1251Letters();
    void cp1251Missing_data();
    void cp1251Missing();

    // --- the generator
    void randomKnownValues();
    void randomRecurrence_data();
    void randomRecurrence();
    void randomizeFromClock();

    // --- integers
    void parseInt_data();
    void parseInt();
    void strToIntFails_data();
    void strToIntFails();
    void quotedText_data();
    void quotedText();

    // --- the timer
    void timerIntervals_data();
    void timerIntervals();
    void timerStopsAndRunsAgain();
    void timerSameValueKeepsSchedule();
    void timerHeldGoesOnWhereItWas();
    void timerIntervalSetWhileHeld_data();
    void timerIntervalSetWhileHeld();
    void timerWithoutADescriptor();

    // --- the error guard
    void guardReports_data();
    void guardReports();
    void guardNextRunWorks();
    void guardNoRunInsideOwnBox();
    void guardOtherHandlerRunsInsideBox();
    void errorBoxHoldsTheRunningOwnersTimer();

    // --- the transparent picture
    void pictureTransparency();
    void pictureLoadFails_data();
    void pictureLoadFails();
    void pictureLoadedAgain_data();
    void pictureLoadedAgain();

    // --- the ball's circle
    void hatchedCircleCopyIsTheDrawing_data();
    void hatchedCircleCopyIsTheDrawing();

    // --- the windows' fonts
    void fontsWithoutCyrillicAreNamed_data();
    void fontsWithoutCyrillicAreNamed();
};

// ---------------------------------------------------------------------------------------------------------
// The whole-file line list

void TestPlatform::lineListLoad_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << QByteArray("a\r\nbb\r\n") << QStringList{"a", "bb"};
    QTest::newRow("lone CR") << QByteArray("a\rbb\r") << QStringList{"a", "bb"};
    QTest::newRow("lone LF") << QByteArray("a\nbb\n") << QStringList{"a", "bb"};
    QTest::newRow("mixed") << QByteArray("a\r\nb\rc\nd\r\n") << QStringList{"a", "b", "c", "d"};
    // The last line counts even when nothing ends it, while a final break, as in the first row,
    // adds no empty line after it.
    QTest::newRow("no final break") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    // No bytes means no lines at all, not one empty line.
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("empty lines") << QByteArray("\r\n\r\nx\r\n") << QStringList{"", "", "x"};
    // Only CR followed by LF is a single break. Here LF ends "a", and the CR then ends an empty
    // line before "b".
    QTest::newRow("LF then CR is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    // The first CR stands alone and ends "a"; the second joins the LF, and that pair ends the
    // empty line.
    QTest::newRow("CR then CR LF is two breaks") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("blanks kept") << QByteArray(" a \r\n\t\r\n") << QStringList{" a ", "\t"};
    QTest::newRow("code page 1251") << QByteArray("\xC0\xED\xE4\xF0\xE5\xE9\r\n\xB8\r\n")
                                    << QStringList{QStringLiteral("Андрей"), QStringLiteral("ё")};
}

void TestPlatform::lineListLoad() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    WorkDir dir;
    writeBytes(dir.file("lines.txt"), bytes);
    platform::LineList list;
    // Must be gone after the load: reading a file replaces the contents of the list and does not
    // append to them.
    list.Add(QStringLiteral("left over"));
    list.LoadFromFile(dir.file("lines.txt"));
    QCOMPARE(list.lines(), lines);
    // Count and the index operator are compared as well as lines(), so the three views of the list
    // have to agree.
    QCOMPARE(list.Count(), lines.size());
    for (int i = 0; i < lines.size(); ++i) QCOMPARE(list[i], lines[i]);
    // Past the end there is empty text and no error.
    QCOMPARE(list[int(lines.size())], QString());
    // Far past the end behaves like one past it, so callers may read a setting by its line number
    // even from a file that is too short.
    QCOMPARE(list[int(lines.size()) + 23], QString());
}

void TestPlatform::lineListLongLine() {
    WorkDir dir;
    // A line this long must be neither cut nor split. A split would push "third" and "fourth" to
    // higher indexes, and settings read by line number would come from the wrong line.
    const QByteArray name(200, 'x');
    writeBytes(dir.file("long.ini"), "first\r\n" + name + "\r\nthird\r\nfourth\r\n");
    platform::LineList list;
    list.LoadFromFile(dir.file("long.ini"));
    QCOMPARE(list.Count(), 4);
    QCOMPARE(list[1], QString::fromLatin1(name));
    QCOMPARE(list[2], QStringLiteral("third"));
    QCOMPARE(list[3], QStringLiteral("fourth"));
    QCOMPARE(list[4], QString());
}

void TestPlatform::lineListLoadFails_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << QStringLiteral("missing.ini");
    QTest::newRow("a directory") << QStringLiteral("folder.ini");
    // An absolute path that exists and can be opened, yet is no regular file, so being able to
    // open the name is not enough for a load to succeed.
    QTest::newRow("a device") << QStringLiteral("/dev/null");
}

void TestPlatform::lineListLoadFails() {
    QFETCH(QString, name);
    WorkDir dir;
    // Made for every row, though only the directory row needs it.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.ini")));
    platform::LineList list;
    list.Add(QStringLiteral("kept"));
    list.Add(QStringLiteral("too"));
    const auto failure = failureOf([&] { list.LoadFromFile(name); });
    // The optional is checked before it is read below, because reading an empty one is undefined.
    QVERIFY(failure);
    // The message carries the name just as it was passed in, without turning a relative one into a
    // full path.
    QCOMPARE(*failure, QStringLiteral("Cannot open file ") + name);
    // A failed load changes nothing: the old lines are still there, so the caller can go on with
    // what it had.
    QCOMPARE(list.lines(), (QStringList{"kept", "too"}));
}

void TestPlatform::lineListSave() {
    WorkDir dir;
    // If the save wrote over the start of the old file without shortening it, the rest of the 500
    // bytes would remain after the new text.
    writeBytes(dir.file("out.ini"), QByteArray(500, 'z'));  // longer than what replaces it
    platform::LineList list;
    list.Add(QStringLiteral("Андрей"));
    list.Add(QString());
    list.Add(QStringLiteral("Ёж №1"));
    list.Add(QStringLiteral("a\u00E4b"));  // a letter the code page lacks
    list.SaveToFile(dir.file("out.ini"));
    // Each line gets CR LF, the last one and the empty one too, and the letter without a code
    // becomes '?'. The literal is broken after \xB9 because a hexadecimal escape takes in every
    // hex digit that follows, and the "1" would become part of it.
    QCOMPARE(dir.read("out.ini"), QByteArray("\xC0\xED\xE4\xF0\xE5\xE9\r\n"
                                             "\r\n"
                                             "\xA8\xE6 \xB9"
                                             "1\r\n"
                                             "a?b\r\n"));

    platform::LineList empty;
    // An empty list still creates the file, with zero bytes and no lone line break, which loads
    // again as no lines.
    empty.SaveToFile(dir.file("out.ini"));
    QVERIFY(QFile::exists(dir.file("out.ini")));
    QCOMPARE(dir.read("out.ini"), QByteArray());
}

void TestPlatform::lineListSaveFails() {
    WorkDir dir;
    platform::LineList list;
    list.Add(QStringLiteral("x"));
    // The folders on the way do not exist, and saving is expected to fail instead of creating
    // them.
    const QString path = dir.file("no/such/folder/out.ini");
    const auto failure = failureOf([&] { list.SaveToFile(path); });
    QVERIFY(failure);
    // Only the beginning is fixed, so the message may go on after the path.
    QVERIFY2(failure->startsWith(QStringLiteral("Cannot create file ") + path), qPrintable(*failure));
}

void TestPlatform::saveThroughLink_data() {
    QTest::addColumn<QStringList>(
        "links");  // zintra.ini first, each leading to the next, the last to real.ini
    // False leaves the last link pointing at a name that does not exist, so the save has to create
    // the file there.
    QTest::addColumn<bool>("targetThere");
    QTest::newRow("a link") << QStringList{"zintra.ini"} << true;
    QTest::newRow("a link to a link") << QStringList{"zintra.ini", "middle.ini"} << true;
    QTest::newRow("a link to nothing yet") << QStringList{"zintra.ini"} << false;
}

// A settings file that is a symbolic link is saved through it: the link stays as it was, and the file it
// leads to is replaced whole by a new one (a hard link to the old file still sees the old bytes), not
// rewritten in place.
void TestPlatform::saveThroughLink() {
    QFETCH(QStringList, links);
    QFETCH(bool, targetThere);
    WorkDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
    // QFile::link does not replace an existing name, so the name has to be free first. The result
    // is ignored because there may be nothing to remove.
    QFile::remove(dir.file(QStringLiteral("zintra.ini")));
    const QString target = dir.file(QStringLiteral("real/real.ini"));
    if (targetThere) {
        writeBytes(target, "old\r\n");
        // The hard link gives the old contents a second name. Writing in place would change
        // old.ini as well; putting a new file under the target's name leaves it alone.
        QCOMPARE(::link(QFile::encodeName(target).constData(),
                        QFile::encodeName(dir.file(QStringLiteral("old.ini"))).constData()),
                 0);
    }
    // Relative links, each read from the directory it is in.
    for (int i = 0; i < links.size(); ++i) {
        // With two links, zintra.ini leads to middle.ini and middle.ini to real/real.ini; with
        // one, zintra.ini leads straight to real/real.ini.
        const QString to = i + 1 < links.size() ? links[i + 1] : QStringLiteral("real/real.ini");
        QVERIFY(QFile::link(to, dir.file(links[i])));
    }

    platform::LineList list;
    list.Add(QStringLiteral("new"));
    // Saved under the name of the first link, as the program would do it, so the chain has to be
    // followed by the save itself.
    list.SaveToFile(QStringLiteral("zintra.ini"));

    // symLinkTarget gives the next step of the chain as an absolute path. A save that replaced a
    // link by a plain file, or made it point straight at the end of the chain, would fail here.
    for (int i = 0; i < links.size(); ++i)
        QCOMPARE(QFileInfo(dir.file(links[i])).symLinkTarget(),
                 dir.file(i + 1 < links.size() ? links[i + 1] : QStringLiteral("real/real.ini")));
    // Read both directly and through the links, so the new text is known to be in the real file
    // and reachable by the old name.
    QCOMPARE(dir.read(QStringLiteral("real/real.ini")), QByteArray("new\r\n"));
    QCOMPARE(dir.read(QStringLiteral("zintra.ini")), QByteArray("new\r\n"));
    if (targetThere) QCOMPARE(dir.read(QStringLiteral("old.ini")), QByteArray("old\r\n"));
    // Hidden and system entries are listed too, so a temporary file left beside the target would
    // be noticed, whatever its name.
    QCOMPARE(QDir(dir.file(QStringLiteral("real"))).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("real.ini")});
}

// Both readers of the settings file refuse one over 1 MB as if it could not be read, and read nothing more.
void TestPlatform::settingsFileSizeLimit_data() {
    QTest::addColumn<int>("extra");  // bytes beyond 1 MB
    QTest::addColumn<bool>("refused");
    QTest::newRow("1 MB") << 0 << false;
    QTest::newRow("1 MB and a byte") << 1 << true;
}

void TestPlatform::settingsFileSizeLimit() {
    QFETCH(int, extra);
    QFETCH(bool, refused);
    WorkDir dir;
    QByteArray bytes = "Vasya\r\n";
    // The first line takes 7 bytes, so 1048569 of 'x' bring the file to exactly 1048576 bytes when
    // extra is 0, and extra = 1 gives one byte more.
    bytes += QByteArray((1 << 20) + extra - bytes.size(), 'x');
    writeBytes(dir.file("big.ini"), bytes);
    bytes.clear();

    platform::LineList list;
    list.Add(QStringLiteral("kept"));
    // The list and the reader open the same file on their own, so the limit must hold in both and
    // not just in one of them.
    const auto listFailure = failureOf([&] { list.LoadFromFile(QStringLiteral("big.ini")); });
    platform::TextReader reader;
    const auto readerFailure = failureOf([&] { reader.Open(QStringLiteral("big.ini")); });
    if (refused) {
        QCOMPARE(listFailure, std::optional<QString>(QStringLiteral("Cannot open file big.ini")));
        // Both readers must fail with the same text, so the user sees one message whichever of
        // them met the file first.
        QCOMPARE(readerFailure, listFailure);
        QCOMPARE(list.lines(), QStringList{QStringLiteral("kept")});
    } else {
        QCOMPARE(listFailure, std::optional<QString>());
        QCOMPARE(readerFailure, std::optional<QString>());
        // "Vasya" and the long run of 'x', which has no break after it.
        QCOMPARE(list.Count(), 2);
        QCOMPARE(list[0], QStringLiteral("Vasya"));
        QCOMPARE(reader.Read(), platform::AnsiChar('V'));
    }
}

// ---------------------------------------------------------------------------------------------------------
// The text reader

void TestPlatform::readerLineBreaks_data() {
    QTest::addColumn<QByteArray>("br");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("CR") << QByteArray("\r");
    QTest::newRow("LF") << QByteArray("\n");
}

void TestPlatform::readerLineBreaks() {
    // One kind of break is used for the whole file, and all three must give the same sequence of
    // characters below.
    QFETCH(QByteArray, br);
    WorkDir dir;
    // A line, an empty line, a line of one character, and a last line without a break.
    writeBytes(dir.file("t.txt"), "ab" + br + br + "c" + br + "de");
    platform::TextReader r;
    r.Open(dir.file("t.txt"));
    QCOMPARE(r.Read(), platform::AnsiChar('a'));
    // The 'b' has not been read yet; Readln throws away the rest of the line together with its
    // break.
    r.Readln();
    QCOMPARE(r.Read(), platform::AnsiChar(13));  // the empty line
    QCOMPARE(r.Read(), platform::AnsiChar(13));  // the line end stays unread
    r.Readln();
    QCOMPARE(r.Read(), platform::AnsiChar('c'));
    // A line end reads as 13 whatever bytes stand in the file, even for a lone LF.
    QCOMPARE(r.Read(), platform::AnsiChar(13));
    r.Readln();
    QCOMPARE(r.Read(), platform::AnsiChar('d'));
    QCOMPARE(r.Read(), platform::AnsiChar('e'));
    // The last line has no break, so no 13 comes before the 26 that marks the end of the file.
    QCOMPARE(r.Read(), platform::AnsiChar(26));
    // Readln at the end of the file is allowed and moves nothing, so a caller asking for more
    // lines than there are keeps getting 26 and no error.
    r.Readln();
    QCOMPARE(r.Read(), platform::AnsiChar(26));
    r.Readln();
    QCOMPARE(r.Read(), platform::AnsiChar(26));
    r.Close();
}

void TestPlatform::readerCharacters() {
    WorkDir dir;
    // Bytes of the upper half are handed over as they are, with no conversion to Unicode.
    writeBytes(dir.file("t.txt"), "\xE9\xFF\x80~\r\n");
    platform::TextReader r;
    r.Open(dir.file("t.txt"));
    QCOMPARE(r.Read(), platform::AnsiChar(0xE9));
    // 0xFF is a letter in this code page and must not be mistaken for the end of the file, though
    // -1 cut to a byte has the same bits.
    QCOMPARE(r.Read(), platform::AnsiChar(0xFF));
    QCOMPARE(r.Read(), platform::AnsiChar(0x80));
    QCOMPARE(r.Read(), platform::AnsiChar('~'));
    QCOMPARE(r.Read(), platform::AnsiChar(13));
    r.Readln();
    QCOMPARE(r.Read(), platform::AnsiChar(26));

    writeBytes(dir.file("empty.txt"), QByteArray());
    // The same reader is opened again without a Close, and at its old file's end; the new file
    // must start afresh. An empty file gives 26 at once.
    r.Open(dir.file("empty.txt"));
    QCOMPARE(r.Read(), platform::AnsiChar(26));
    r.Readln();
    QCOMPARE(r.Read(), platform::AnsiChar(26));
}

void TestPlatform::readerMissingFile() {
    WorkDir dir;
    platform::TextReader r;
    const auto failure = failureOf([&] { r.Open(QStringLiteral("zintra-missing.ini")); });
    QVERIFY(failure);
    QCOMPARE(*failure, QStringLiteral("Cannot open file zintra-missing.ini"));
}

// ---------------------------------------------------------------------------------------------------------
// Code page 1251

void TestPlatform::cp1251AllBytes() {
    QByteArray all(256, '\0');
    // Every possible byte once, at the index equal to its value, so a position in the text is also
    // the byte it came from.
    for (int i = 0; i < 256; ++i) all[i] = char(i);
    const QString text = platform::fromCp1251(all);
    QCOMPARE(text.size(), 256);
    // Going there and back must return every byte, so a text loaded and saved unchanged keeps its
    // bytes.
    QCOMPARE(platform::toCp1251(text), all);
    std::set<char16_t> distinct;
    for (int i = 0; i < 256; ++i) {
        const QChar c = text[i];
        distinct.insert(c.unicode());
        // The functions for one character have to agree with those for whole strings, in both
        // directions.
        QCOMPARE(platform::charFromCp1251(platform::AnsiChar(i)), c);
        QCOMPARE(platform::charToCp1251(c), std::optional<platform::AnsiChar>(platform::AnsiChar(i)));
    }
    // 256 different characters mean that no two bytes share one; otherwise the way back could not
    // tell them apart.
    QCOMPARE(distinct.size(), std::size_t(256));
    // The lower half is ASCII.
    for (int i = 0; i < 128; ++i) QCOMPARE(text[i].unicode(), char16_t(i));
    // The game carries its own table; it must be the system converter's, character for character.
    QStringDecoder system("windows-1251");
    // A decoder made from a name Qt cannot serve is invalid, and comparing with its output would
    // prove nothing.
    QVERIFY(system.isValid());
    QCOMPARE(text, QString(system.decode(all)));
}

void TestPlatform::cp1251Letters_data() {
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("byte");
    QTest::newRow("А") << QStringLiteral("А") << 0xC0;
    QTest::newRow("Я") << QStringLiteral("Я") << 0xDF;
    QTest::newRow("а") << QStringLiteral("а") << 0xE0;
    QTest::newRow("й") << QStringLiteral("й") << 0xE9;
    QTest::newRow("я") << QStringLiteral("я") << 0xFF;
    QTest::newRow("Ё") << QStringLiteral("Ё") << 0xA8;
    QTest::newRow("ё") << QStringLiteral("ё") << 0xB8;
    QTest::newRow("Ў") << QStringLiteral("Ў") << 0xA1;
    QTest::newRow("№") << QStringLiteral("№") << 0xB9;
    QTest::newRow("€") << QStringLiteral("€") << 0x88;
    QTest::newRow("«") << QStringLiteral("«") << 0xAB;
}

void TestPlatform::cp1251Letters() {
    QFETCH(QString, letter);
    QFETCH(int, byte);
    QCOMPARE(platform::toCp1251(letter), QByteArray(1, char(byte)));
    QCOMPARE(platform::fromCp1251(QByteArray(1, char(byte))), letter);
    // Each letter in the table is a single UTF-16 unit, so the first unit is the whole letter.
    QCOMPARE(platform::charToCp1251(letter[0]), std::optional<platform::AnsiChar>(platform::AnsiChar(byte)));
}

void TestPlatform::cp1251Missing_data() {
    QTest::addColumn<QString>("character");
    QTest::newRow("ä") << QStringLiteral("ä");
    QTest::newRow("Ω") << QStringLiteral("Ω");
    QTest::newRow("漢") << QStringLiteral("漢");
    // The character a decoder puts in for bad input has no byte of its own either, so it is
    // written as '?' like any other.
    QTest::newRow("replacement character") << QStringLiteral("\uFFFD");
    // Outside the Basic Multilingual Plane: two UTF-16 units, one character, one '?'.
    QTest::newRow("emoji") << QStringLiteral("\U0001F3BE");
    QTest::newRow("musical symbol") << QStringLiteral("\U0001D11E");
    // The test puts a letter right behind it. The converter must see that this letter is no second
    // half and must not swallow it along with the lone one.
    QTest::newRow("lone high surrogate") << QString(QChar(0xD83C));
    QTest::newRow("lone low surrogate") << QString(QChar(0xDFBE));
}

void TestPlatform::cp1251Missing() {
    QFETCH(QString, character);
    // An empty result, not '?': the function for one character leaves the choice of a substitute
    // to its caller. For a pair, the first unit alone has no code either.
    QCOMPARE(platform::charToCp1251(character[0]), std::optional<platform::AnsiChar>());
    // The letters on both sides must survive, which shows that a pair of units yields one '?' and
    // that nothing beside it is lost.
    QCOMPARE(platform::toCp1251(QStringLiteral("a") + character + QStringLiteral("я")), QByteArray("a?\xFF"));
}

// ---------------------------------------------------------------------------------------------------------
// The generator

void TestPlatform::randomKnownValues() {
    // The seed is the generator's whole state, so setting it fixes every draw that follows.
    platform::RandSeed = 0;
    // The seed moves on first and the draw uses the new value: 0 becomes 1, and 100 * 1 / 2^32 is
    // 0.
    QCOMPARE(platform::Random(100), 0);
    QCOMPARE(platform::RandSeed, std::uint32_t(1));
    QCOMPARE(platform::Random(100), 3);
    QCOMPARE(platform::RandSeed, std::uint32_t(134775814));
    // The seed is now 3698175007, about 0.861 of 2^32, so 100 gives 86. Read as a signed number it
    // would be negative, and so would the draw.
    QCOMPARE(platform::Random(100), 86);
    QCOMPARE(platform::RandSeed, std::uint32_t(3698175007u));  // past 2^31: the seed is unsigned
    QCOMPARE(platform::Random(6), 1);
    QCOMPARE(platform::RandSeed, std::uint32_t(870078620u));

    // From the top seed the product wraps; a wide n needs the product in 64 bits.
    platform::RandSeed = 0xFFFFFFFFu;
    // The seed steps to 4160191484, about 0.969 of 2^32, and that share of n is 2080095741. The
    // product is near 2^63, far beyond 32 bits.
    QCOMPARE(platform::Random(2147483647), 2080095741);
    QCOMPARE(platform::RandSeed, std::uint32_t(4160191484u));
}

void TestPlatform::randomRecurrence_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("n");
    QTest::newRow("seed 0, n 100") << quint32(0) << 100;
    QTest::newRow("seed 12345, n 100") << quint32(12345) << 100;
    // The last millisecond of a day, which is the largest seed the clock can give.
    QTest::newRow("seed 86399999, n 50") << quint32(86399999) << 50;
    QTest::newRow("seed 2^31, n 1000") << quint32(0x80000000u) << 1000;
    QTest::newRow("top seed, n 7") << quint32(0xFFFFFFFFu) << 7;
    // The seed still has to move on even though the draw has just one possible result.
    QTest::newRow("n 1 is always 0") << quint32(777) << 1;
    QTest::newRow("wide n") << quint32(42) << 2147483647;
}

void TestPlatform::randomRecurrence() {
    QFETCH(quint32, seed);
    QFETCH(int, n);
    platform::RandSeed = seed;
    std::uint32_t s = seed;
    for (int i = 0; i < 20; ++i) {
        // The expected seed is carried along separately and never read back from the generator, so
        // one wrong step would show in all later ones.
        s = nextSeed(s);
        const int r = platform::Random(n);
        QCOMPARE(platform::RandSeed, s);
        QCOMPARE(r, drawBelow(n, s));
        // n itself must never come up, as callers may use the draw as an index.
        QVERIFY(r >= 0 && r < n);
    }
}

void TestPlatform::randomizeFromClock() {
    // The clock is read on both sides of the call, so the seed, in milliseconds since midnight,
    // must lie between the two readings however slow the machine is.
    const int before = QTime::currentTime().msecsSinceStartOfDay();
    platform::Randomize();
    const int after = QTime::currentTime().msecsSinceStartOfDay();
    // Over midnight the count starts again from 0 and the two readings no longer enclose the seed.
    if (after < before) QSKIP("midnight passed during the test");
    QVERIFY(platform::RandSeed >= std::uint32_t(before));
    QVERIFY(platform::RandSeed <= std::uint32_t(after));
}

// ---------------------------------------------------------------------------------------------------------
// Integers

void TestPlatform::parseInt_data() {
    QTest::addColumn<QString>("text");
    // An empty optional stands for text that is refused, so a refusal cannot be confused with a
    // parsed 0.
    QTest::addColumn<std::optional<int>>("value");
    QTest::newRow("0") << "0" << std::optional<int>(0);
    QTest::newRow("10") << "10" << std::optional<int>(10);
    QTest::newRow("minus") << "-3" << std::optional<int>(-3);
    QTest::newRow("plus") << "+15" << std::optional<int>(15);
    QTest::newRow("leading zeros") << "007" << std::optional<int>(7);
    QTest::newRow("largest") << "2147483647" << std::optional<int>(2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the minus sign could not
    // be applied to it as one.
    QTest::newRow("smallest") << "-2147483648" << std::optional<int>(-2147483647 - 1);
    QTest::newRow("just too large") << "2147483648" << std::optional<int>();
    QTest::newRow("just too small") << "-2147483649" << std::optional<int>();
    QTest::newRow("far too large") << "99999999999999999999999" << std::optional<int>();
    // Kept in 32 bits this would come out as 1 and look like a good value.
    QTest::newRow("2^32 + 1 does not wrap") << "4294967297" << std::optional<int>();
    // The same trap one size up: in 64 bits it would wrap to 5, so the range has to be checked
    // while the digits are read or by an equal means.
    QTest::newRow("2^64 + 5 does not wrap") << "18446744073709551621" << std::optional<int>();
    QTest::newRow("empty") << "" << std::optional<int>();
    QTest::newRow("sign alone") << "-" << std::optional<int>();
    QTest::newRow("plus alone") << "+" << std::optional<int>();
    QTest::newRow("two signs") << "--1" << std::optional<int>();
    QTest::newRow("leading blank") << " 5" << std::optional<int>();
    QTest::newRow("trailing blank") << "5 " << std::optional<int>();
    QTest::newRow("blank after sign") << "- 5" << std::optional<int>();
    QTest::newRow("letter after digits") << "12a" << std::optional<int>();
    QTest::newRow("hexadecimal") << "$A" << std::optional<int>();
    QTest::newRow("0x") << "0x10" << std::optional<int>();
    QTest::newRow("decimal point") << "1.5" << std::optional<int>();
    // Unicode counts this and the next one as decimal digits, but only '0' to '9' are accepted.
    QTest::newRow("full-width digit") << QStringLiteral("\uFF15") << std::optional<int>();
    QTest::newRow("Arabic-Indic digit") << QStringLiteral("\u0663") << std::optional<int>();
}

void TestPlatform::parseInt() {
    QFETCH(QString, text);
    QFETCH(std::optional<int>, value);
    QCOMPARE(platform::parseInt(text), value);
    if (value) {
        // StrToInt and parseInt must accept exactly the same texts; they differ only in how they
        // refuse, one with an error and the other with an empty result.
        QCOMPARE(platform::StrToInt(text), *value);
    } else {
        const auto failure = failureOf([&] { platform::StrToInt(text); });
        QVERIFY(failure);
        // The refused text stands whole between the quotes, blanks and signs included; the texts
        // in this table are short enough not to be cut.
        QCOMPARE(*failure, QLatin1Char('\'') + text + QStringLiteral("' is not a valid integer value"));
    }
}

void TestPlatform::strToIntFails_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("x") << "x"
                       << "'x' is not a valid integer value";
    QTest::newRow("empty") << ""
                           << "'' is not a valid integer value";
    QTest::newRow("blanks") << " 1 "
                            << "' 1 ' is not a valid integer value";
    // A huge value is quoted cut, so that its box opens at once.
    QTest::newRow("7 and ten million x")
        << QStringLiteral("7") + QString(10'000'000, u'x')
        << QStringLiteral("'7") + QString(39, u'x') + QStringLiteral("…") + QString(23, u'x') +
               QStringLiteral("' is not a valid integer value");
}

void TestPlatform::strToIntFails() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    // For the long row the message keeps the first 40 characters, the 7 and 39 of x, then the
    // ellipsis and the last 23, so 64 characters stand between the quotes.
    const auto failure = failureOf([&] { platform::StrToInt(text); });
    QVERIFY(failure);
    QCOMPARE(*failure, message);
}

void TestPlatform::quotedText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted");
    const QString letters =
        QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя");
    const QString emoji = QStringLiteral("\U0001F3BE");  // a tennis ball: two UTF-16 units
    QTest::newRow("empty") << QString() << QString();
    // Exactly at the limit, so nothing is cut and no ellipsis appears.
    QTest::newRow("64 characters, whole") << letters << letters;
    // One over the limit: 40 from the head, the ellipsis and 23 from the tail make 64 again. The
    // tail is the last 22 of the letters and the one added.
    QTest::newRow("65 characters, cut in the middle")
        << letters + u'я' << letters.left(40) + u'…' + letters.right(22) + u'я';
    // The slash, folder and file name take 18 of the 23 characters of the tail, which leaves room
    // for five of the d.
    QTest::newRow("a path keeps its file name")
        << QString(100, u'd') + QStringLiteral("/image/p1left1.bmp")
        << QString(40, u'd') + QStringLiteral("…ddddd/image/p1left1.bmp");
    // The head would end after unit 40, between the two halves of the ball. The half is dropped,
    // so the result has 39 + 1 + 23 = 63 units.
    QTest::newRow("no half character at the head")
        << QString(39, u'a') + emoji + QString(50, u'b') << QString(39, u'a') + u'…' + QString(23, u'b');
    // The last 23 units would begin with the second half of the ball; it is dropped and the tail
    // has 22, again 63 units in all.
    QTest::newRow("no half character at the tail")
        << QString(50, u'a') + emoji + QString(22, u'b') << QString(40, u'a') + u'…' + QString(22, u'b');
}

void TestPlatform::quotedText() {
    QFETCH(QString, text);
    QFETCH(QString, quoted);
    QCOMPARE(platform::quoted(text), quoted);
    // Measured in UTF-16 units, and an upper bound only, since a dropped half makes the result one
    // shorter.
    QVERIFY(platform::quoted(text).size() <= platform::kQuoteLength);
}

// ---------------------------------------------------------------------------------------------------------
// The timer

void TestPlatform::timerIntervals_data() {
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("running");
    QTest::newRow("0 stops") << 0 << false;
    QTest::newRow("1 runs") << 1 << true;
    QTest::newRow("the tick period") << platform::kTickPeriodMs << true;
    QTest::newRow("2000 runs") << 2000 << true;
}

void TestPlatform::timerIntervals() {
    QFETCH(int, interval);
    QFETCH(bool, running);
    int fired = 0;
    // The interval given at construction starts the timer at once; no separate start call is
    // needed. The event loop does not turn in this test, so only the state is compared.
    platform::Timer fromStart([&] { ++fired; }, interval);
    QCOMPARE(fromStart.Interval(), interval);
    QCOMPARE(fromStart.isRunning(), running);

    platform::Timer later([&] { ++fired; }, 1000);
    // A running timer given a new interval must end in the same state as one built with it,
    // including 0, which stops it.
    later.setInterval(interval);
    QCOMPARE(later.Interval(), interval);
    QCOMPARE(later.isRunning(), running);
}

void TestPlatform::timerStopsAndRunsAgain() {
    int fired = 0;
    platform::Timer t([&] { ++fired; }, 1);
    // Returns as soon as the third call has come; the ten seconds are only the limit for a slow
    // machine.
    QVERIFY(QTest::qWaitFor([&] { return fired >= 3; }, 10000));

    t.setInterval(0);
    QVERIFY(!t.isRunning());
    const int stoppedAt = fired;
    // At a period of 1 ms, a timer that was still running would fire many times in this wait.
    QTest::qWait(100);
    QCOMPARE(fired, stoppedAt);

    // Stopping a stopped timer changes nothing, and it must still be possible to start it
    // afterwards.
    t.setInterval(0);
    QVERIFY(!t.isRunning());
    t.setInterval(1);
    QVERIFY(t.isRunning());
    QCOMPARE(t.Interval(), 1);
    // Counted from the value at the stop, so the calls from before it cannot satisfy the
    // condition.
    QVERIFY(QTest::qWaitFor([&] { return fired >= stoppedAt + 3; }, 10000));
}

void TestPlatform::timerSameValueKeepsSchedule() {
    // Setting the value the timer already has, again and again well inside its period, must not restart
    // the period: the timer still fires. A restart on every setting would hold it off for ever.
    int fired = 0;
    platform::Timer t([&] { ++fired; }, 400);
    QTimer again;
    QObject::connect(&again, &QTimer::timeout, [&] { t.setInterval(400); });
    // The value is set about ten times within each period of 400 ms.
    again.start(40);
    QVERIFY(QTest::qWaitFor([&] { return fired >= 1; }, 20000));
    QVERIFY(t.isRunning());
    QCOMPARE(t.Interval(), 400);
    again.stop();

    // The same for the running tick.
    int ticks = 0;
    platform::Timer tick([&] { ++ticks; }, 1);
    // The first connection stays, so each timeout now sets both timers, each to the value it
    // already has.
    QObject::connect(&again, &QTimer::timeout, [&] { tick.setInterval(1); });
    again.start(1);
    QVERIFY(QTest::qWaitFor([&] { return ticks >= 3; }, 20000));
}

// Held in the middle of a two-second pause, the timer fires only after the release, with what was left of
// the pause, not a whole new one.
void TestPlatform::timerHeldGoesOnWhereItWas() {
    int fired = 0;
    platform::Timer t([&] { ++fired; }, 2000);
    // About 1500 of the 2000 ms pass here, which leaves about 500 for after the release.
    QTest::qWait(1500);
    t.hold();
    t.hold();  // holds nest
    // The original moment of firing passes during the hold, so a hold that did nothing would
    // already show in the count.
    QTest::qWait(1000);
    // Takes back one of the two holds; the timer must keep waiting until as many releases as holds
    // have been made.
    t.release();
    QTest::qWait(100);
    QCOMPARE(fired, 0);
    // A held timer still counts as running, because being held and being stopped are separate
    // states.
    QVERIFY(t.isRunning());
    t.release();
    QCOMPARE(fired, 0);
    QVERIFY(t.isRunning());
    QElapsedTimer sinceRelease;
    sinceRelease.start();
    QVERIFY(QTest::qWaitFor([&] { return fired == 1; }, 5000));
    // About 500 ms are expected. The bound of 1500 leaves room for delays and yet is below the
    // 2000 that a restarted period would take.
    QVERIFY2(sinceRelease.elapsed() < 1500, qPrintable(QString::number(sinceRelease.elapsed())));
    // Then the interval as always.
    QVERIFY(QTest::qWaitFor([&] { return fired == 2; }, 5000));
    // The shortened wait is used once and does not replace the interval that was set.
    QCOMPARE(t.Interval(), 2000);
}

void TestPlatform::timerIntervalSetWhileHeld_data() {
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("runsAfter");
    QTest::newRow("stopped while held") << 0 << false;
    QTest::newRow("running pace while held") << 1 << true;
}

void TestPlatform::timerIntervalSetWhileHeld() {
    QFETCH(int, interval);
    QFETCH(bool, runsAfter);
    int fired = 0;
    platform::Timer t([&] { ++fired; }, 2000);
    t.hold();
    // The new interval is accepted during the hold but must not start the timer; it counts from
    // the release on.
    t.setInterval(interval);
    // Long enough for an interval of 1 ms to fire many times if setting it had broken the hold.
    QTest::qWait(100);
    QCOMPARE(fired, 0);
    t.release();
    QCOMPARE(t.isRunning(), runsAfter);
    if (runsAfter)
        QVERIFY(QTest::qWaitFor([&] { return fired >= 3; }, 5000));
    else
        QTest::qWait(100);
    // Checks both rows: the stopped timer must not fire after the release, and the other must.
    QCOMPARE(fired > 0, runsAfter);
}

namespace {

// The test program runs itself with this first to run the timer's tests with no descriptor for the kernel's
// timer: the system refuses timerfd_create as it does with no descriptor left (EMFILE), and everything else
// as always, so that the sanitizers, which need descriptors of their own, go on working.
constexpr const char *kWithoutTimerfd = "--without-timerfd";
constexpr int kNoFilter = 77;  // the child's exit code where the filter cannot be set

#if defined(__x86_64__)
constexpr std::uint32_t kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kAuditArch = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t kAuditArch = 0;
#endif

bool refuseTimerfd() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_timerfd_create, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EMFILE & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{std::size(filter), filter};
    return kAuditArch != 0 && ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

}  // namespace

// With no descriptor left for the kernel's timer, the game's timer keeps its meanings on the event loop's
// timers: the same tests pass, and the game says so once on standard error.
void TestPlatform::timerWithoutADescriptor() {
    if (kAuditArch == 0) QSKIP("no system call filter written for this processor");
    QProcess child;
    child.start(
        QCoreApplication::applicationFilePath(),
        {kWithoutTimerfd, "timerIntervals", "timerStopsAndRunsAgain", "timerSameValueKeepsSchedule",
         "timerHeldGoesOnWhereItWas", "timerIntervalSetWhileHeld", "errorBoxHoldsTheRunningOwnersTimer"});
    QVERIFY(child.waitForFinished(100000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput() + child.readAllStandardError());
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == kNoFilter)
        QSKIP("this system takes no system call filter");
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(out));
    QVERIFY2(out.count(
                 QStringLiteral("zintra.files: timerfd_create: Too many open files: the game's clock runs on "
                                "the event loop's timers")) == 1,
             qPrintable(out));
}

// ---------------------------------------------------------------------------------------------------------
// The error guard

void TestPlatform::guardReports_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // The error text has no full stop of its own and the box adds one, but only where the text
    // does not already end with one.
    QTest::newRow("file") << "Cannot open file zintra.ini"
                          << "Cannot open file zintra.ini.";
    QTest::newRow("integer") << "'' is not a valid integer value"
                             << "'' is not a valid integer value.";
    QTest::newRow("already a full stop") << "The step failed."
                                         << "The step failed.";
    QTest::newRow("Cyrillic") << QStringLiteral("Нет файла") << QStringLiteral("Нет файла.");
}

void TestPlatform::guardReports() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    BoxSpy spy;
    Window w;
    w.failText = text;
    w.shown();  // returns: nothing leaves the guard
    QCOMPARE(w.entered, 1);
    QCOMPARE(w.finished, 0);  // the rest of the handler is skipped
    QCOMPARE(spy.boxes.size(), 1);
    QCOMPARE(spy.boxes[0].kind, platform::BoxKind::Error);
    QCOMPARE(spy.boxes[0].caption, QStringLiteral("Zintra"));
    QCOMPARE(spy.boxes[0].text, shown);
}

void TestPlatform::guardNextRunWorks() {
    BoxSpy spy;
    Window w;
    w.shown();
    QCOMPARE(spy.boxes.size(), 1);
    w.failing = false;
    w.shown();
    QCOMPARE(w.entered, 2);
    QCOMPARE(w.finished, 1);
    QCOMPARE(spy.boxes.size(), 1);
    w.failing = true;
    w.shown();  // and a later failure is reported again
    QCOMPARE(spy.boxes.size(), 2);
}

void TestPlatform::guardNoRunInsideOwnBox() {
    BoxSpy spy;
    Window w;
    // While the first box is open, the same handler is called again, as a timer would call it.
    spy.inside = [&] {
        w.shown();
        w.shown();
    };
    w.shown();
    QCOMPARE(w.entered, 1);
    QCOMPARE(spy.boxes.size(), 1);
    // Once the box is closed the handler runs again.
    w.shown();
    QCOMPARE(w.entered, 2);
    QCOMPARE(spy.boxes.size(), 2);
}

void TestPlatform::guardOtherHandlerRunsInsideBox() {
    BoxSpy spy;
    Window w;
    spy.inside = [&] { w.timerTick(); };
    w.shown();
    QCOMPARE(w.entered, 1);
    QCOMPARE(w.otherEntered, 1);
    QCOMPARE(spy.boxes.size(), 2);
    QCOMPARE(spy.boxes[1].text, QStringLiteral("Other step failed."));
}

// While an error box is open inside a handler, that handler's owner's timer waits; other owners' timers, and
// boxes outside any handler, hold nothing.
void TestPlatform::errorBoxHoldsTheRunningOwnersTimer() {
    BoxSpy spy;
    Window w, other;
    platform::Timer timer([] {}, 1000), otherTimer([] {}, 1000);
    platform::holdWhileReporting(&w, timer);
    platform::holdWhileReporting(&other, otherTimer);
    QList<bool> held;
    const auto look = [&] { held = {timer.isHeld(), otherTimer.isHeld()}; };

    spy.inside = look;
    w.shown();  // a failure's box
    QCOMPARE(held, (QList<bool>{true, false}));
    QVERIFY(!timer.isHeld());

    spy.inside = look;
    platform::guarded(&other, "okClicked", [] { platform::showErrorBox("File Storage", "x"); });
    QCOMPARE(held, (QList<bool>{false, true}));
    QVERIFY(!otherTimer.isHeld());

    spy.inside = look;
    platform::showErrorBox("File Storage", "x");
    QCOMPARE(held, (QList<bool>{false, false}));
    QVERIFY(timer.isRunning() && otherTimer.isRunning());
}

// ---------------------------------------------------------------------------------------------------------
// The transparent picture

void TestPlatform::pictureTransparency() {
    WorkDir dir;
    // 4 x 3: the bottom-left pixel is magenta, and so are two others; the top-left one is blue.
    QImage img(4, 3, QImage::Format_RGB32);
    // The top-left pixel stays blue, so taking the transparent colour from that corner would make
    // the wrong pixels vanish.
    img.fill(qRgb(0, 0, 255));
    const QRgb key = qRgb(255, 0, 255);
    // Rows count from the top, so in a picture three rows high the bottom-left pixel is at y = 2.
    img.setPixel(0, 2, key);
    img.setPixel(3, 0, key);
    img.setPixel(2, 1, key);
    // One step off in blue. It must stay opaque, as the colour is matched exactly and not within a
    // range.
    img.setPixel(1, 2, qRgb(255, 0, 254));  // close to the key, but not it
    QVERIFY(img.save(dir.file("fig.bmp"), "BMP"));

    platform::TransparentPicture pic;
    pic.LoadFromFile(dir.file("fig.bmp"));
    // A new picture has generation 0 and each successful load adds one, so whoever keeps something
    // made from it can tell that it is out of date.
    QCOMPARE(pic.generation(), 1);
    const QImage &out = pic.image();
    QCOMPARE(out.size(), QSize(4, 3));
    QVERIFY(out.hasAlphaChannel());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // The source picture decides what is expected, so the result is not measured against
            // itself.
            const bool transparent = img.pixel(x, y) == key;
            QCOMPARE(qAlpha(out.pixel(x, y)), transparent ? 0 : 255);
            // The source has no alpha and reports 255 for it, so comparing the whole value also
            // requires the colour to be unchanged.
            if (!transparent) QCOMPARE(out.pixel(x, y), img.pixel(x, y));
        }
    QCOMPARE(pic.pixmap().size(), QSize(4, 3));
    QVERIFY(pic.pixmap().hasAlphaChannel());
}

void TestPlatform::pictureLoadFails_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("start");
    QTest::newRow("missing") << "missing.bmp" << QByteArray() << "Cannot open file ";
    QTest::newRow("broken") << "broken.bmp" << QByteArray("BM this is no bitmap at all") << "";
    QTest::newRow("empty") << "empty.bmp" << QByteArray("") << "";
    // 114 bytes that claim 65 x 327680 pixels: the rows that are not there would be made up, 85 MB of them.
    QByteArray huge = QByteArray::fromHex(
        "424d360000000000000036000000280000004100000000000500010018000000000000000000130b0000130b000000000000"
        "00000000");
    for (int i = 0; i < 20; ++i) huge += QByteArray::fromHex("1e8f55");
    QTest::newRow("claims a huge picture") << "huge.bmp" << huge << "Bitmap image is not valid";
    // A real picture, but no figure: 257 x 256 pixels.
    QImage big(257, 256, QImage::Format_RGB32);
    big.fill(qRgb(10, 20, 30));
    QByteArray bigBytes;
    // The picture is encoded in memory, so that the row can carry plain bytes like the others and
    // the test writes them to its own folder.
    QBuffer buffer(&bigBytes);
    buffer.open(QIODevice::WriteOnly);
    big.save(&buffer, "BMP");
    QTest::newRow("larger than any figure") << "big.bmp" << bigBytes << "Bitmap image is not valid";
}

void TestPlatform::pictureLoadFails() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, start);
    WorkDir dir;
    QImage good(2, 2, QImage::Format_RGB32);
    good.fill(qRgb(10, 20, 30));
    good.setPixel(1, 1, qRgb(1, 2, 3));
    QVERIFY(good.save(dir.file("good.bmp"), "BMP"));
    // The missing file is the one that must not be created.
    if (name != QStringLiteral("missing.bmp")) writeBytes(dir.file(name), bytes);

    platform::TransparentPicture pic;
    // A good picture is loaded first, so that there is something a failed load could damage.
    pic.LoadFromFile(dir.file("good.bmp"));
    // Keeps the picture as it was; the copy stays the same even if the object later takes another
    // image.
    const QImage before = pic.image();
    const auto failure = failureOf([&] { pic.LoadFromFile(dir.file(name)); });
    QVERIFY(failure);
    QVERIFY2(failure->startsWith(start), qPrintable(*failure));
    // Whatever the reason, the message must name the file, or the user could not tell which
    // picture is bad.
    QVERIFY2(failure->contains(dir.file(name)), qPrintable(*failure));
    QCOMPARE(pic.image(), before);
    // A failed load does not count, so nothing made from the old picture is thrown away
    // needlessly.
    QCOMPARE(pic.generation(), 1);
    QCOMPARE(pic.pixmap().size(), QSize(2, 2));

    // The picture can be loaded again afterwards.
    pic.LoadFromFile(dir.file("good.bmp"));
    // The same file again still counts as a new load.
    QCOMPARE(pic.generation(), 2);
}

namespace {

// What a figure's file holds at a load: "0", "1", ... distinct pictures of one size, "0+junk" picture 0 with
// a megabyte after it (more than is kept), "missing" or "broken".
QByteArray figureBytes(const QString &what) {
    if (what == QStringLiteral("broken")) return "BM this is no bitmap at all";
    const int n = what.section(u'+', 0, 0).toInt();
    QImage img(6, 5, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 255));
    img.setPixel(0, 4, qRgb(255, 0, 255));
    img.setPixel(1 + n % 5, n / 5 % 4, qRgb(20 * n, 200, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "BMP");
    if (what.endsWith(QStringLiteral("+junk"))) bytes += QByteArray(1 << 20, '\0');
    return bytes;
}

}  // namespace

void TestPlatform::pictureLoadedAgain_data() {
    QTest::addColumn<QStringList>("files");
    // For each load, the load whose decoding the picture is after it: its own when the bytes were decoded
    // afresh, an earlier one's when they were seen lately or the load failed and the picture stayed.
    QTest::addColumn<QList<int>>("decodedAt");
    QTest::newRow("the same bytes") << QStringList{"0", "0", "0"} << QList<int>{0, 0, 0};
    QTest::newRow("one pixel changed, and back") << QStringList{"0", "1", "0"} << QList<int>{0, 1, 0};
    QTest::newRow("a swing's files in turn")
        << QStringList{"0", "1", "2", "0", "1", "2"} << QList<int>{0, 1, 2, 0, 1, 2};
    QStringList pastTheKept{"0"};
    QList<int> decodedPastTheKept{0};
    for (int i = 1; i <= platform::TransparentPicture::kKept + 1; ++i) {
        pastTheKept << QString::number(i % (platform::TransparentPicture::kKept + 1));
        decodedPastTheKept << i;
    }
    QTest::newRow("more files than are kept") << pastTheKept << decodedPastTheKept;
    QTest::newRow("removed, and back") << QStringList{"0", "missing", "0"} << QList<int>{0, 0, 0};
    QTest::newRow("broken, then another") << QStringList{"0", "broken", "1"} << QList<int>{0, 0, 2};
    QTest::newRow("changed, broken, and back")
        << QStringList{"0", "1", "broken", "0"} << QList<int>{0, 1, 1, 0};
    QTest::newRow("larger than is kept")
        << QStringList{"0", "0+junk", "0+junk", "0"} << QList<int>{0, 1, 2, 0};
}

// A figure's file read at every load, as a match reads it at every phase of a swing: what it holds then
// shows, a failed load keeps the picture it had, and bytes decoded lately are not decoded again.
void TestPlatform::pictureLoadedAgain() {
    QFETCH(QStringList, files);
    QFETCH(QList<int>, decodedAt);
    WorkDir dir;
    const QString path = dir.file("fig.bmp");
    platform::TransparentPicture pic;
    QList<qint64> images, pixmaps;
    int loads = 0;
    for (int i = 0; i < files.size(); ++i) {
        const QString &what = files[i];
        if (what == QStringLiteral("missing"))
            QVERIFY(QFile::remove(path));
        else
            writeBytes(path, figureBytes(what));
        const auto failure = failureOf([&] { pic.LoadFromFile(path); });
        if (what == QStringLiteral("missing") || what == QStringLiteral("broken")) {
            QVERIFY(failure);
            QVERIFY2(failure->startsWith(what == QStringLiteral("missing") ? "Cannot open file "
                                                                           : "Bitmap image is not valid: "),
                     qPrintable(*failure));
        } else {
            QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
            ++loads;
        }
        QCOMPARE(pic.generation(), loads);
        images << pic.image().cacheKey();
        pixmaps << pic.pixmap().cacheKey();
        const int at = decodedAt[i];
        if (at == i) {
            QVERIFY2(!images.mid(0, i).contains(images[i]), "bytes that changed were not decoded");
            QVERIFY(!pixmaps.mid(0, i).contains(pixmaps[i]));
        } else {
            QVERIFY2(images[i] == images[at], "the same bytes were decoded again");
            QCOMPARE(pixmaps[i], pixmaps[at]);
        }
        // The pixels are those of the file the picture was decoded from, as a picture of its own reads it.
        platform::TransparentPicture fresh;
        writeBytes(dir.file("fresh.bmp"), figureBytes(files[at]));
        fresh.LoadFromFile(dir.file("fresh.bmp"));
        QCOMPARE(pic.image(), fresh.image());
        QCOMPARE(pic.pixmap().size(), fresh.image().size());
    }
}

// ---------------------------------------------------------------------------------------------------------
// The ball's circle

void TestPlatform::hatchedCircleCopyIsTheDrawing_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QPoint>("at");
    // With a height of 11 the circle covers rows 21 to 31 and so crosses the edge between the two
    // ground colours at row 30.
    QTest::newRow("1x") << 1.0 << QPoint(37, 21);
    QTest::newRow("1x at the corner") << 1.0 << QPoint(0, 0);
    QTest::newRow("2x, drawn in place") << 2.0 << QPoint(37, 21);
    QTest::newRow("1.5x, drawn in place") << 1.5 << QPoint(37, 21);
}

// The ball is copied from one drawing, again and again and in many places: every copy must be the circle
// drawn there, over a ground that shows through.
void TestPlatform::hatchedCircleCopyIsTheDrawing() {
    QFETCH(qreal, ratio);
    QFETCH(QPoint, at);
    const QColor outline(255, 255, 128), hatch(255, 255, 0);
    const auto ground = [&] {
        // The size is in device pixels: a ratio of 1.5 gives 120 x 90. With the ratio set on the
        // image, painting still uses coordinates of 80 x 60.
        QImage image(QSize(80, 60) * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        QPainter p(&image);
        p.fillRect(QRect(0, 0, 80, 60), QColor(30, 90, 40));
        p.fillRect(QRect(0, 0, 80, 30), QColor(200, 120, 60));  // the circle stands on two colours
        return image;
    };
    // Made once, outside the loop, so the second place is painted by an object that has already
    // been used.
    const platform::HatchedCircle circle(QSize(11, 11), outline, hatch);
    // The second place is shifted by odd amounts, which would show a hatch that followed the
    // image's origin in one of the two ways of drawing but not in the other.
    for (const QPoint place : {at, at + QPoint(13, 7)}) {
        QImage drawn = ground(), copied = ground();
        {
            // The painter lives in its own block because it has to finish before the image is
            // compared.
            QPainter p(&drawn);
            platform::paintHatchedCircle(p, QRect(place, QSize(11, 11)), outline, hatch);
        }
        {
            QPainter p(&copied);
            circle.paint(p, place);
        }
        // Whole images are compared, so stray pixels outside the circle would count as well.
        QCOMPARE(copied, drawn);
        // Two untouched grounds would also be equal, so this makes sure that something was drawn.
        QVERIFY(copied != ground());
    }
}

// ---------------------------------------------------------------------------------------------------------
// The windows' fonts

namespace {

// The test program runs itself with this to make the windows' fonts as the game does, again and again,
// under the font configuration its environment names.
constexpr const char *kMakeFonts = "--make-fonts";

int makeFonts(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    for (int i = 0; i < 3; ++i) {
        platform::windowsFont(QStringLiteral("Arial"), 12);
        platform::windowsFont(QStringLiteral("Comic Sans MS"), 13, platform::Bold);
    }
    return 0;
}

}  // namespace

void TestPlatform::fontsWithoutCyrillicAreNamed_data() {
    QTest::addColumn<QStringList>("folders");  // the only fonts the system has
    QTest::addColumn<bool>("said");
    QTest::newRow("Comic Neue alone, which has no Cyrillic")
        << QStringList{"/usr/share/fonts/opentype/comic-neue"} << true;
    QTest::newRow("Liberation beside it")
        << QStringList{"/usr/share/fonts/opentype/comic-neue", "/usr/share/fonts/truetype/liberation"}
        << false;
}

// With no font that has Cyrillic, every label is a row of empty boxes: the game says so once, on standard
// error, with the packages that bring the fonts.
void TestPlatform::fontsWithoutCyrillicAreNamed() {
    QFETCH(QStringList, folders);
    QFETCH(bool, said);
    for (const QString &folder : folders)
        if (!QFileInfo(folder).isDir()) QSKIP(qPrintable(folder + QStringLiteral(" is not installed")));
    const WorkDir dir;
    QByteArray config = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
    for (const QString &folder : folders) config += "<dir>" + QFile::encodeName(folder) + "</dir>\n";
    config += "<cachedir>" + QFile::encodeName(dir.file("fontcache")) + "</cachedir>\n</fontconfig>\n";
    writeBytes(dir.file("fonts.conf"), config);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), dir.file("fonts.conf"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {kMakeFonts});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    const QString errors = QString::fromUtf8(child.readAllStandardError());
    const QString note = QStringLiteral(
        "zintra.display: no font at hand has Cyrillic letters for MS Sans Serif, Arial, Times New Roman, "
        "Courier New, Comic Sans MS: the labels show empty boxes in their place. Install Debian's "
        "fonts-liberation, which has them, and fonts-comic-neue: the fonts the windows are laid out for\n");
    QVERIFY2(errors.count(note) == (said ? 1 : 0), qPrintable(errors));
    QVERIFY2(said || !errors.contains(u"zintra.display"), qPrintable(errors));
}

int main(int argc, char **argv) {
    if (argc == 2 && std::strcmp(argv[1], kMakeFonts) == 0) return makeFonts(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], kWithoutTimerfd) == 0) {
        if (!refuseTimerfd()) {
            std::perror("seccomp");
            return kNoFilter;
        }
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    QApplication app(argc, argv);
    TestPlatform test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_platform.moc"
