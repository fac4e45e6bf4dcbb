#pragma once

// What the fuzz targets share: the input laid down as the file a loader reads, a headless application for
// the loaders that need one, the boxes seen instead of shown, and a loud stop when a check fails.

#include "platform/core/messages.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Writes the input to `name` in the target's own directory (in memory where /dev/shm exists) and returns the
// path. The same name is rewritten for every input, as the game rereads the same files.
QString writeInput(const QString &name, const std::uint8_t *data, std::size_t size);

// Starts a headless application (offscreen windows, the silent sound output) once; call it from
// LLVMFuzzerInitialize, so nothing it makes is taken for a leak of the first input.
void startHeadless(int *argc, char ***argv);

// Every box shown since the last clear, answered with OK.
QList<platform::Box> &boxes();

// Stops the run with the message, so libFuzzer keeps the input that broke the check.
[[noreturn]] void broken(const char *what);
inline void check(bool ok, const char *what) {
    if (!ok) broken(what);
}

}  // namespace fuzz
