// Any bytes as zintra-extra.ini: every value read is one the game knows, and what is written of it reads back
// the same.

#include "fuzz/support.h"
#include "settings/extras.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QString path = fuzz::writeInput(settings::kExtrasFileName, data, size);
    const settings::Extras read = settings::loadExtras(path);
    fuzz::check(int(read.bot) >= 0 && int(read.bot) <= int(settings::BotStrength::Beginner),
                "an unknown bot");
    fuzz::check(int(read.size) >= 0 && int(read.size) <= int(settings::WindowSize::FitScreen),
                "an unknown size");
    fuzz::check(read.language == settings::Language::Russian || read.language == settings::Language::English,
                "an unknown language");
    fuzz::check(read.volume >= 0 && read.volume <= settings::kMaxVolume, "a volume out of range");
    fuzz::check(!settings::saveExtras(read, path), "the file cannot be written");
    fuzz::check(settings::loadExtras(path) == read, "a written file reads otherwise");
    return 0;
}
