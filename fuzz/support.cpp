/*
 * Lays each fuzz input on disk in one directory kept for the whole process, and starts Qt on its
 * offscreen platform. The box hook feeds a list that targets clear before an input and inspect
 * after it. Failed checks, those on the file steps here included, end in an abort.
 */
#include "fuzz/support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

namespace {

const QTemporaryDir &workDir() {
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        const QFileInfo shm(QStringLiteral("/dev/shm"));
        // Qt replaces the XXXXXX with a unique ending, so fuzzers running side by side do not
        // share files.
        if (shm.isDir() && shm.isWritable())
            return std::make_unique<QTemporaryDir>(
                QDir(shm.filePath()).filePath(QStringLiteral("zintra-fuzz-XXXXXX")));
        return std::make_unique<QTemporaryDir>();
    }();
    check(dir->isValid(), "no directory for the input file");
    return *dir;
}

}  // namespace

QString writeInput(const QString &name, const std::uint8_t *data, std::size_t size) {
    const QString path = workDir().filePath(name);
    const QString folder = QFileInfo(path).path();
    // A name may carry a folder, as image/p1left1.bmp does, and opening the file does not create
    // it.
    if (!QFileInfo(folder).isDir()) QDir().mkpath(folder);
    QFile f(path);
    check(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "the input file cannot be written");
    check(f.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size),
          "the input file cannot be written whole");
    return path;
}

void startHeadless(int *argc, char ***argv) {
    // The application gets the program's name only: the rest of the command line is libFuzzer's.
    static int appArgc = 1;
    // Static because QGuiApplication keeps using argc and argv after its constructor returns.
    static char *appArgv[] = {(*argv)[0], nullptr};
    // Never destroyed: at exit Qt's own statics may already be gone.
    static QGuiApplication *app = nullptr;
    (void)argc;
    if (app) return;
    // Must precede the constructor below, which picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZINTRA_SOUND_DEVICE", "none");
    app = new QGuiApplication(appArgc, appArgv);
    platform::setBoxHook([](const platform::Box &box) {
        boxes().append(box);
        return true;
    });
}

QList<platform::Box> &boxes() {
    static QList<platform::Box> seen;
    return seen;
}

void broken(const char *what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz
