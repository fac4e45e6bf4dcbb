// Any bytes as a figure picture or a sound: loading fails cleanly or succeeds, never worse.

#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/picture.h"
#include "platform/waveplayer.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// Both loaders get the same file in turn, and their results go unchecked: only a crash or an
// escaping exception counts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_files";
    static char *argv[] = {name, nullptr};
    // Runs once, before the application below is built, since Qt picks its platform plugin during
    // that construction.
    static const bool ready = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("SDL_AUDIODRIVER", "dummy");
        platform::setBoxHook([](const platform::Box &) { return true; });
        return true;
    }();
    static QGuiApplication app(argc, argv);
    static QTemporaryDir dir;
    (void)ready;
    const QString path = dir.filePath(QStringLiteral("input"));
    {
        // This scope closes the file, flushing its buffered bytes before the loaders open it by
        // name.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    platform::TransparentPicture picture;
    try {
        picture.LoadFromFile(path);
    } catch (const platform::Failure &) {
    }
    // Outside the try: even a platform::Failure from here ends the run.
    platform::WavPlayer player;
    player.loadFromFile(path);
    return 0;
}
