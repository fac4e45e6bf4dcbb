/*
 * Gives tests a private copy of the game's files, a recorder for message boxes and short access to
 * the windows. A Game ties these together: its members first switch the working directory and hook
 * the boxes, and only then are the windows created; teardown runs the other way. The window
 * accessors dereference what windows() holds, so they need a live set of windows.
 */
#include "tests/fixture.h"

#include "app/creditswindow.h"
#include "app/newmatchdialog.h"
#include "app/optionswindow.h"
#include "app/titlewindow.h"
#include "app/windows.h"
#include "match/courtwindow.h"
#include "match/scorepanel.h"
#include "platform/core/errors.h"
#include "platform/text/cp1251.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

namespace {

// The build's working directory, where the tests are started.
QString buildDir() {
    // Fixed at the first call, which WorkDir makes before it changes the directory. Later objects
    // therefore still copy from the build and return to it, whatever the current directory is by
    // then.
    static const QString dir = QDir::currentPath();
    return dir;
}

// A plain copy: QFile::copy syncs every file to disk, which the tests pay for a hundred times over.
void copyFile(const QString &from, const QString &to) {
    QFile src(from), dst(to);
    // A file that cannot be opened is skipped without a word; the test meets its absence later.
    if (src.open(QIODevice::ReadOnly) && dst.open(QIODevice::WriteOnly | QIODevice::Truncate))
        dst.write(src.readAll());
}

void copyTree(const QString &from, const QString &to) {
    QDir().mkpath(to);
    const QDir src(from);
    for (const QString &name : src.entryList(QDir::Files))
        copyFile(src.filePath(name), QDir(to).filePath(name));
}

}  // namespace

WorkDir::WorkDir() : previous_(buildDir()) {
    const QDir build(previous_);
    copyTree(build.filePath(QStringLiteral("image")), dir_.filePath(QStringLiteral("image")));
    copyTree(build.filePath(QStringLiteral("sound")), dir_.filePath(QStringLiteral("sound")));
    QFile::copy(build.filePath(QStringLiteral("standart.ini")),
                dir_.filePath(QStringLiteral("standart.ini")));
    QFile::copy(QDir(QStringLiteral(ZINTRA_SOURCE_DIR)).filePath(QStringLiteral("data/zintra.ini")),
                dir_.filePath(QStringLiteral("zintra.ini")));
    // Switched last, once the files that relative names will find are in place.
    QDir::setCurrent(dir_.path());
}

WorkDir::~WorkDir() {
    // Must happen before dir_ is destroyed, which follows this body: some systems refuse to remove
    // a directory that is still current.
    QDir::setCurrent(previous_);
}

void WorkDir::writeSettings(const QStringList &lines, const QString &name) const {
    QFile f(file(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    // Unlike settings::writeSettings, nothing here turns a line break inside a value into a space,
    // so a test can write such a file.
    for (const QString &line : lines) f.write(platform::toCp1251(line) + "\r\n");
}

QByteArray WorkDir::read(const QString &name) const {
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

BoxRecorder::BoxRecorder() {
    // The hook keeps a pointer to this object, so the recorder must stay where it is until its
    // destructor removes the hook. `answer` is read at each box, so a test may change it between
    // questions.
    platform::setBoxHook([this](const platform::Box &box) {
        boxes.append(box);
        return answer;
    });
}

BoxRecorder::~BoxRecorder() {
    platform::setBoxHook({});
}

QStringList BoxRecorder::texts() const {
    QStringList out;
    for (const auto &b : boxes) out << b.text;
    return out;
}

void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    // These macros return from this helper alone, so the calling test runs on after a failure.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

std::optional<QString> failureOf(const std::function<void()> &step) {
    try {
        // Only platform::Failure is turned into text; another exception passes through to the
        // test.
        step();
    } catch (const platform::Failure &f) {
        return f.text();
    }
    return std::nullopt;
}

QStringList defaultSettings() {
    QFile f(QDir(QStringLiteral(ZINTRA_SOURCE_DIR)).filePath(QStringLiteral("data/zintra.ini")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = platform::fromCp1251(f.readAll()).split(QStringLiteral("\r\n"));
    // The final CR LF leaves an empty piece after the split: "a", CR LF, "b", CR LF gives three.
    // Only that one is removed, so an empty last value survives.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

TitleWindow &title() {
    return *windows().title;
}

CourtWindow &courtWindow() {
    return *windows().court;
}

ScorePanel &panel() {
    return *windows().panel;
}

NewMatchDialog &newMatch() {
    return *windows().newMatch;
}

OptionsWindow &options() {
    return *windows().options;
}

CreditsWindow &credits() {
    return *windows().credits;
}

Match &played() {
    return windows().court->local().value();
}

bool courtOnScreenIsWhole() {
    // Lets pending repaints reach the screen before it is captured.
    QCoreApplication::processEvents();
    CourtWindow &court = courtWindow();
    const QImage shown =
        court.screen()->grabWindow(court.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    // grab() paints the window anew, while grabWindow reads what is on display. Both become RGB32
    // so that a difference in pixel format does not count as a difference in the picture.
    const QImage whole = court.grab().toImage().convertToFormat(QImage::Format_RGB32);
    return shown == whole;
}

Game::Game() {
    // The members are already built here, so the windows start in the private directory and any
    // box they raise is recorded.
    createWindows();
}

Game::~Game() {
    // Runs before the members go, so closing windows still have their directory and the box hook.
    destroyWindows();
}
