// Any text as an integer, as the delay line of the settings file and the delay box give it: read exactly
// when it is a decimal number with an optional sign that fits in 32 bits, refused with its error otherwise.

#include "fuzz/support.h"
#include "platform/core/errors.h"
#include "platform/core/integers.h"
#include "platform/text/cp1251.h"

#include <charconv>
#include <optional>
#include <string>

namespace {

// The same rule told through the standard library, which takes no plus sign.
std::optional<int> byTheLibrary(const QString &text) {
    std::string s;
    for (const QChar c : text) {
        if (c.unicode() > 0x7F) return std::nullopt;
        s += char(c.unicode());
    }
    std::size_t from = 0;
    if (!s.empty() && s[0] == '+') {
        from = 1;
        if (s.size() == 1 || s[1] == '-') return std::nullopt;
    }
    int value = 0;
    const char *end = s.data() + s.size();
    const auto [stop, error] = std::from_chars(s.data() + from, end, value);
    if (error != std::errc() || stop != end || from == s.size()) return std::nullopt;
    return value;
}

}  // namespace

// The first byte tells how the rest becomes text: as a settings file line (code page 1251) or as what a box
// may hold (UTF-16).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    QString text;
    if (data[0] % 2 == 0) {
        text = platform::fromCp1251(bytes);
    } else {
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
            text += QChar(char16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8));
    }

    const std::optional<int> read = platform::parseInt(text);
    fuzz::check(read == byTheLibrary(text), "an integer is read otherwise than the library reads it");
    if (read) {
        fuzz::check(platform::parseInt(QString::number(*read)) == read, "a written integer reads otherwise");
        fuzz::check(platform::StrToInt(text) == *read, "the failing reader reads otherwise");
        return 0;
    }
    try {
        (void)platform::StrToInt(text);
        fuzz::broken("a text that is no integer is taken");
    } catch (const platform::Failure &f) {
        fuzz::check(f.text().contains(QStringLiteral("is not a valid integer value")),
                    "the error does not say what is wrong");
    }
    return 0;
}
