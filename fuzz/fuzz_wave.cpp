// Any bytes as a sound file: the wave player holds the sound, or it shows the "File Storage" box and holds
// nothing; playing it then starts at once and stops cleanly when the player goes.

#include "fuzz/support.h"
#include "platform/sound/waveplayer.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    fuzz::startHeadless(argc, argv);
    platform::openSoundOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QString path = fuzz::writeInput(QStringLiteral("sound/pl2.wav"), data, size);
    fuzz::boxes().clear();
    platform::WavPlayer player;
    player.loadFromFile(path);
    const QList<platform::Box> &seen = fuzz::boxes();
    if (player.hasSound()) {
        fuzz::check(seen.isEmpty(), "a box for a sound that loaded");
    } else {
        fuzz::check(seen.size() == 1, "a failed load shows no box, or more than one");
        fuzz::check(seen[0].caption == QStringLiteral("File Storage") &&
                        seen[0].text == QStringLiteral("This file can not be uploaded."),
                    "a failed load shows another box");
    }
    player.play();
    return 0;
}
