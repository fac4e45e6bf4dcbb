// Any bytes as the settings file, read the court window's way: the first character of each key line, an
// empty line giving 13 and a missing one 26. What it reads must agree with the whole-file line list.

#include "fuzz/support.h"
#include "platform/text/linelist.h"
#include "platform/text/textreader.h"
#include "settings/keylines.h"
#include "settings/layout.h"

namespace {

// The character the text reader must give at the start of line `index`, from the line list's view of it.
platform::AnsiChar firstCharacter(const platform::LineList &lines, int index) {
    if (index >= lines.Count()) return platform::TextReader::kEndOfFile;
    const QString line = lines[index];
    if (line.isEmpty()) return platform::TextReader::kLineEnd;
    const auto c = platform::charToCp1251(line[0]);
    fuzz::check(c.has_value(), "a loaded character is not in the code page");
    return *c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QString path = fuzz::writeInput(settings::kFileName, data, size);
    platform::LineList lines;
    lines.LoadFromFile(path);

    const settings::KeyBindings keys = settings::readKeyLines(path);
    for (int i = 0; i < settings::kKeyLineCount; ++i) {
        const platform::AnsiChar first = firstCharacter(lines, settings::index(settings::kFirstKeyLine) + i);
        fuzz::check(keys[std::size_t(i)] == settings::translateKeyCode(settings::roleOfKey(i), first),
                    "a key line reads otherwise than its line");
    }

    // Every line, and one past the end, read character by character.
    platform::TextReader reader;
    reader.Open(path);
    for (int index = 0; index <= lines.Count(); ++index) {
        const platform::AnsiChar first = firstCharacter(lines, index);
        fuzz::check(reader.Read() == first, "the text reader starts a line otherwise than the line list");
        if (first != platform::TextReader::kLineEnd)
            for (int n = 1; n < lines[index].size(); ++n) (void)reader.Read();
        if (index < lines.Count()) {
            // A last line may end at the end of the file instead of a line break.
            const platform::AnsiChar end = reader.Read();
            fuzz::check(end == platform::TextReader::kLineEnd ||
                            (index == lines.Count() - 1 && end == platform::TextReader::kEndOfFile),
                        "the text reader ends a line otherwise than the line list");
        }
        reader.Readln();
    }
    fuzz::check(reader.Read() == platform::TextReader::kEndOfFile,
                "the text reader reads past the last line");
    reader.Close();
    return 0;
}
