// The settings beyond zintra.ini: their file read whatever it holds, written whole, and the options' page
// «Дополнительно» that edits them beside the 24 lines.

#include "app/optionswindow.h"
#include "app/titlewindow.h"
#include "platform/ui/labels.h"
#include "settings/extras.h"
#include "tests/fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

using settings::BotStrength;
using settings::Extras;
using settings::Language;
using settings::WindowSize;

// Lets Extras travel through the QVariant-based data columns below. The macro specializes a Qt
// template, so it stands at global scope, before the first addColumn<Extras>.
Q_DECLARE_METATYPE(settings::Extras)

namespace {

const QString kExtras = QStringLiteral("zintra-extra.ini");

// Values that differ from the defaults in every field.
const Extras kChanged{BotStrength::Medium, 35, WindowSize::FitScreen, Language::English};

}  // namespace

class TstExtras : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void fileRead_data();
    void fileRead();
    void unreadableFile_data();
    void unreadableFile();
    void roundTrip_data();
    void roundTrip();
    void nextSaveWritesItWhole();
    void pageAfterTheOthers();
    void pageLoadedAtEveryShow();
    void savedBesideTheSettings_data();
    void savedBesideTheSettings();
    void defaultsLeaveThePage();
    void saveThatCannotBeWritten_data();
    void saveThatCannotBeWritten();
    void failedSettingsSaveWritesNeither();
};

void TstExtras::fileRead_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Extras>("read");
    // The rows below spell these out: the Exact bot, volume 100, size One and Russian. A row that
    // leaves out the language gets the default one.
    const Extras defaults;
    QTest::newRow("empty") << QByteArray() << defaults;
    // The size is written as a word of its own, not as the enumerator's number: 1, 1.5, 2 or
    // screen.
    QTest::newRow("every value") << QByteArray("bot=strong\nvolume=0\nsize=2\nlanguage=en\n")
                                 << Extras{BotStrength::Strong, 0, WindowSize::Two, Language::English};
    // Blanks around the name and the value are dropped, and a last line without a line end still
    // counts.
    QTest::newRow("CR LF, spaces, any order, no last line end")
        << QByteArray("  size = 1.5 \r\nvolume= 70\r\nbot =easy")
        << Extras{BotStrength::Easy, 70, WindowSize::OneAndHalf};
    QTest::newRow("the beginner's bot")
        << QByteArray("bot=beginner\n") << Extras{BotStrength::Beginner, 100, WindowSize::One};
    // The mark must be skipped, or it would become part of the first name and "bot" would go
    // unrecognized.
    QTest::newRow("a byte-order mark") << QByteArray(
                                              "\xEF\xBB\xBF"
                                              "bot=medium\n")
                                       << Extras{BotStrength::Medium, 100, WindowSize::One};
    QTest::newRow("the last of repeated names")
        << QByteArray("bot=easy\nbot=strong\n") << Extras{BotStrength::Strong, 100, WindowSize::One};
    // Each line is refused on its own. Volume runs from 0 to 100, so 101 and -1 both leave it at
    // 100, and "english" is not accepted for "en".
    QTest::newRow("unknown words and names, out of range")
        << QByteArray("bot=hard\nvolume=101\nsize=3\ncolour=red\nvolume=-1\nlanguage=english\nlanguage=de\n")
        << defaults;
    QTest::newRow("the language alone, the others their defaults")
        << QByteArray("language = en\r\n")
        << Extras{BotStrength::Exact, 100, WindowSize::One, Language::English};
    // The later line wins even when it brings back the default.
    QTest::newRow("the language named again") << QByteArray("language=en\nlanguage=ru\n") << defaults;
    // A number has to be whole and fill the value: "4 0" is not read as 40, "12.5" not as 12, and
    // "2x" not as size 2. The last line breaks off in the middle of a name.
    QTest::newRow("partial lines") << QByteArray("bot=\nvolume\n=50\nsize=2x\nvolume=4 0\nvolume=12.5\nbo")
                                   << defaults;
    // The zero bytes are added as a QByteArray, because a literal turned into a byte array would
    // end at its first zero. The lines on either side of the junk still count.
    QTest::newRow("good lines among junk")
        << QByteArray("\x01\xff\xfe=\x80\nvolume=60\n") + QByteArray(3, '\0') + "\nsize=screen\n\x90\x91"
        << Extras{BotStrength::Exact, 60, WindowSize::FitScreen};
    // Case matters in the names and in the values: "language=EN" fails by its value, "Language=en"
    // by its name.
    QTest::newRow("another case") << QByteArray("BOT=Easy\nVolume=5\nlanguage=EN\nLanguage=en\n") << defaults;
}

// What a line does not say well is the default; nothing is reported.
void TstExtras::fileRead() {
    QFETCH(QByteArray, bytes);
    QFETCH(Extras, read);
    // loadExtras takes no path, so the file has to lie in the directory of the Game made here.
    Game g;
    writeBytes(g.dir.file(kExtras), bytes);
    QCOMPARE(settings::loadExtras(), read);
    QVERIFY(g.boxes.boxes.isEmpty());
}

void TstExtras::unreadableFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("a directory") << "directory";
    // The file gets 2 << 20 = 2097152 filler bytes after one good line, which is well past the
    // limit.
    QTest::newRow("over 1 MB") << "huge";
    QTest::newRow("random bytes") << "random";
}

void TstExtras::unreadableFile() {
    QFETCH(QString, kind);
    Game g;
    const QString path = g.dir.file(kExtras);
    // A directory under the file's name exists but cannot be read as a file.
    if (kind == "directory") QVERIFY(QDir().mkdir(path));
    // Past the size limit the file is not read at all, so its good lines count for nothing.
    if (kind == "huge") writeBytes(path, "bot=easy\n" + QByteArray(2 << 20, 'x'));
    if (kind == "random") {
        QByteArray bytes(4096, '\0');
        quint32 seed = 17;
        // A fixed seed gives the same bytes at every run, so a failure can be repeated. The
        // quint32 product wraps around and its top byte is kept: the first step gives 17 *
        // 134775813 + 1 = 2291188822, whose top byte is 136.
        for (char &b : bytes) b = char((seed = seed * 134775813u + 1) >> 24);
        writeBytes(path, bytes);
    }
    QCOMPARE(settings::loadExtras(), Extras{});
    QVERIFY(g.boxes.boxes.isEmpty());
}

void TstExtras::roundTrip_data() {
    QTest::addColumn<Extras>("extras");
    // Covers all 5 * 4 = 20 pairs of bot and size. The volume, bot * 33 % 101, stays in range: 0,
    // 33, 66, 99, then 132 % 101 = 31. The language alternates with bot + size. The casts rely on
    // the enumerators being numbered from 0 without gaps.
    for (int bot = 0; bot < 5; ++bot)
        for (int size = 0; size < 4; ++size)
            QTest::addRow("bot %d, size %d", bot, size)
                << Extras{BotStrength(bot), bot * 33 % 101, WindowSize(size), Language((bot + size) % 2)};
    QTest::newRow("silent") << Extras{BotStrength::Exact, 0, WindowSize::One};
}

void TstExtras::roundTrip() {
    QFETCH(Extras, extras);
    Game g;
    // saveExtras gives back nothing on success and an error otherwise.
    QCOMPARE(settings::saveExtras(extras), std::nullopt);
    // Comparing the bytes as well as the values catches a writer and a reader that are wrong in
    // the same way.
    QCOMPARE(g.dir.read(kExtras), settings::extrasText(extras));
    QCOMPARE(settings::loadExtras(), extras);
}

// A file with one value of its own and junk is written whole at the next save, junk gone.
void TstExtras::nextSaveWritesItWhole() {
    Game g;
    writeBytes(g.dir.file(kExtras), "junk\xff\nvolume=20\nsize=\n");
    Extras read = settings::loadExtras();
    // Only the volume survives the junk; the empty size falls back to its default.
    QCOMPARE(read, (Extras{BotStrength::Exact, 20, WindowSize::One}));
    read.bot = BotStrength::Easy;
    QCOMPARE(settings::saveExtras(read), std::nullopt);
    // All four lines are written in a fixed order, defaults included: the bot is the one just set,
    // the volume comes from the old file.
    QCOMPARE(g.dir.read(kExtras), QByteArray("bot=easy\nvolume=20\nsize=1\nlanguage=ru\n"));
    // No temporary or backup copy with a name of this beginning may be left beside the file.
    QCOMPARE(QDir(g.dir.path()).entryList({QStringLiteral("zintra-extra*")}), QStringList{kExtras});
}

// The fourth tab, after «Мультимедиа»; the first page is still the one that opens first.
void TstExtras::pageAfterTheOthers() {
    Game g;
    options().show();
    QCOMPARE(options().pages->count(), 4);
    QCOMPARE(options().pages->tabText(2), QStringLiteral("Мультимедиа"));
    QCOMPARE(options().pages->tabText(3), QStringLiteral("Дополнительно"));
    QCOMPARE(options().pages->indexOf(options().extrasPage), 3);
    QCOMPARE(options().pages->currentWidget(), options().generalPage);
    QStringList bots, sizes;
    // The order of the entries matters, not just their wording: the page's lists are set by the
    // enumerator's number, so entry i must describe value i.
    for (int i = 0; i < options().botStrengthBox->count(); ++i) bots << options().botStrengthBox->itemText(i);
    for (int i = 0; i < options().windowSizeBox->count(); ++i) sizes << options().windowSizeBox->itemText(i);
    QCOMPARE(bots, (QStringList{"Точный", "Сильный", "Средний", "Лёгкий", "Новичок"}));
    QCOMPARE(sizes, (QStringList{"1×", "1,5×", "2×", "По размеру экрана"}));
    QStringList languages;
    for (int i = 0; i < options().languageBox->count(); ++i) languages << options().languageBox->itemText(i);
    QCOMPARE(languages, (QStringList{"Русский", "English"}));
    QCOMPARE(options().languageLabel->caption(), QStringLiteral("Язык:"));
    QCOMPARE(options().volumeSlider->minimum(), 0);
    QCOMPARE(options().volumeSlider->maximum(), 100);
    // No extras file has been written here, so the page shows the defaults.
    QCOMPARE(options().extras(), Extras{});
    QCOMPARE(options().volumeEdit->text(), QStringLiteral("100 %"));
    QVERIFY(g.boxes.boxes.isEmpty());
}

// Every show reads the file again: edits neither saved with «ОК» nor with «Применить» are gone, and a file
// gone since is the defaults; the slider's value shows beside it.
void TstExtras::pageLoadedAtEveryShow() {
    Game g;
    QCOMPARE(settings::saveExtras(kChanged), std::nullopt);
    options().show();
    QCOMPARE(options().extras(), kChanged);
    QCOMPARE(options().volumeEdit->text(), QStringLiteral("35 %"));
    // Changes only what the page shows; the file still holds kChanged, which the next show has to
    // bring back.
    options().showExtras(Extras{BotStrength::Strong, 90, WindowSize::Two});
    options().cancelClicked();
    options().show();
    QCOMPARE(options().extras(), kChanged);
    // Hidden first because show() on a window already visible does nothing, and the page would not
    // be loaded again.
    options().hide();
    QVERIFY(QFile::remove(g.dir.file(kExtras)));
    options().show();
    QCOMPARE(options().extras(), Extras{});
    QVERIFY(g.boxes.boxes.isEmpty());
}

void TstExtras::savedBesideTheSettings_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("ОК") << true;
    QTest::newRow("Применить") << false;
}

// Both files are written; zintra.ini keeps its 24 lines, exactly as without the page.
void TstExtras::savedBesideTheSettings() {
    QFETCH(bool, ok);
    Game g;
    // Gives zintra.ini known contents before the dialog loads it. No other page is touched, so
    // saving must reproduce the file byte for byte.
    g.dir.writeSettings(defaultSettings());
    const QByteArray settingsBefore = g.dir.read(QStringLiteral("zintra.ini"));
    options().show();
    options().pages->setCurrentWidget(options().extrasPage);
    // The widgets are set directly, as a user would, rather than through showExtras, so the way
    // from each control to the file is tested.
    options().botStrengthBox->setCurrentIndex(int(kChanged.bot));
    options().volumeSlider->setValue(kChanged.volume);
    options().windowSizeBox->setCurrentIndex(int(kChanged.size));
    options().languageBox->setCurrentIndex(int(kChanged.language));
    if (ok)
        options().okClicked();
    else
        options().applyClicked();
    QVERIFY(g.boxes.boxes.isEmpty());
    QCOMPARE(g.dir.read(kExtras), settings::extrasText(kChanged));
    QCOMPARE(g.dir.read(QStringLiteral("zintra.ini")), settingsBefore);
    // «ОК» closes the dialog and brings back the title; «Применить» saves the same but leaves the
    // dialog open and the title hidden.
    QCOMPARE(options().isVisible(), !ok);
    QCOMPARE(title().isVisible(), ok);
}

// «По умолчанию» fills names and keys only: this page keeps what it shows, and nothing is written.
void TstExtras::defaultsLeaveThePage() {
    Game g;
    options().show();
    options().showExtras(kChanged);
    options().defaultsClicked();
    QCOMPARE(options().extras(), kChanged);
    // The file was never there in this test, so its mere existence would mean that the button
    // saved something.
    QVERIFY(!QFileInfo::exists(g.dir.file(kExtras)));
}

void TstExtras::saveThatCannotBeWritten_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("ОК") << true;
    QTest::newRow("Применить") << false;
}

// Reported as a failed save of zintra.ini is; that one is written, and after «ОК» the dialog stays open.
void TstExtras::saveThatCannotBeWritten() {
    QFETCH(bool, ok);
    Game g;
    options().show();
    // A directory in the file's place makes the write fail. It is made after the show, so the page
    // was loaded while the file was merely missing.
    QVERIFY(QDir().mkdir(g.dir.file(kExtras)));
    // A changed name lets the check below tell a freshly written zintra.ini from an older one.
    options().player1NameEdit->setText(QStringLiteral("Новое имя"));
    if (ok)
        options().okClicked();
    else
        options().applyClicked();
    QCOMPARE(g.boxes.boxes.size(), 1);
    QCOMPARE(g.boxes.boxes[0].kind, platform::BoxKind::Error);
    // Only the beginning is fixed; on a mismatch the whole message is printed.
    QVERIFY2(g.boxes.boxes[0].text.startsWith(QStringLiteral("Cannot create file zintra-extra.ini. ")),
             qPrintable(g.boxes.boxes[0].text));
    // The failed save must not have removed or replaced what stood in its way.
    QVERIFY(QFileInfo(g.dir.file(kExtras)).isDir());
    // Player 1's name opens zintra.ini, encoded in code page 1251, so the start of the file is
    // enough to show that it was saved.
    QVERIFY(
        g.dir.read(QStringLiteral("zintra.ini")).startsWith(platform::toCp1251(QStringLiteral("Новое имя"))));
    QVERIFY(options().isVisible());
}

// zintra.ini first: when it cannot be written, the save stops there and the second file stays as it was.
void TstExtras::failedSettingsSaveWritesNeither() {
    Game g;
    // Puts known contents in the second file, to be found untouched at the end.
    QCOMPARE(settings::saveExtras(kChanged), std::nullopt);
    options().show();
    // kChanged differs from the defaults in every field, so writing the page by mistake would show
    // in the file.
    options().showExtras(Extras{});
    // The file has to go first, since mkdir cannot create a directory over an existing name.
    QVERIFY(QFile::remove(g.dir.file(QStringLiteral("zintra.ini"))));
    QVERIFY(QDir().mkdir(g.dir.file(QStringLiteral("zintra.ini"))));
    options().applyClicked();
    // A single box: the save stops at the first failure and does not go on to report a second.
    QCOMPARE(g.boxes.boxes.size(), 1);
    QVERIFY(g.boxes.boxes[0].text.startsWith(QStringLiteral("Cannot create file zintra.ini. ")));
    QCOMPARE(g.dir.read(kExtras), settings::extrasText(kChanged));
}

QTEST_MAIN(TstExtras)
#include "tst_extras.moc"
