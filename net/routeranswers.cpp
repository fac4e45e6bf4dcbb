/*
 * Checks what a router answers before the rest of the program uses it, turning library buffers,
 * address and port texts and NAT-PMP replies into plain numbers or into nothing. The parsers are
 * strict and build on each other: takeNumber reads digits for readIPv4 and readPort, and these
 * serve the URL and mapping checks. Addresses are 32-bit numbers in host order throughout, which
 * the range tables rely on. No function here keeps state, so they can be called in any order and
 * from any thread.
 */
#include "net/routeranswers.h"

#include <array>
#include <cstring>

namespace net {

namespace {

struct Range {
    std::uint32_t base;
    int bits;
};

// Puts the first part in the top byte: ip(10, 0, 0, 0) is 0x0A000000.
constexpr std::uint32_t ip(unsigned a, unsigned b, unsigned c, unsigned d) {
    return std::uint32_t(a) << 24 | std::uint32_t(b) << 16 | std::uint32_t(c) << 8 | std::uint32_t(d);
}

constexpr bool inRange(std::uint32_t address, Range r) {
    const std::uint32_t mask = r.bits == 0 ? 0 : ~std::uint32_t(0) << (32 - r.bits);
    return (address & mask) == (r.base & mask);
}

// What is never the internet's: the special-purpose ranges of IPv4.
constexpr std::array kNotPublic{
    Range{ip(0, 0, 0, 0), 8},        // this network
    Range{ip(10, 0, 0, 0), 8},       // private
    Range{ip(100, 64, 0, 0), 10},    // shared: a provider's own NAT
    Range{ip(127, 0, 0, 0), 8},      // loopback
    Range{ip(169, 254, 0, 0), 16},   // link-local
    Range{ip(172, 16, 0, 0), 12},    // private
    Range{ip(192, 0, 0, 0), 24},     // protocol assignments
    Range{ip(192, 0, 2, 0), 24},     // documentation
    Range{ip(192, 88, 99, 0), 24},   // the old 6to4 relays
    Range{ip(192, 168, 0, 0), 16},   // private
    Range{ip(198, 18, 0, 0), 15},    // benchmarking
    Range{ip(198, 51, 100, 0), 24},  // documentation
    Range{ip(203, 0, 113, 0), 24},   // documentation
    Range{ip(224, 0, 0, 0), 4},      // multicast
    Range{ip(240, 0, 0, 0), 4},      // reserved, and the broadcast address
};

// Narrower than the negation of kNotPublic: loopback and shared provider addresses are neither
// public nor local.
constexpr std::array kLocal{
    Range{ip(10, 0, 0, 0), 8},
    Range{ip(172, 16, 0, 0), 12},
    Range{ip(192, 168, 0, 0), 16},
    Range{ip(169, 254, 0, 0), 16},
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// One to `maxDigits` decimal digits at the start of `text`, taken off it. No leading zero: elsewhere "010"
// is read as octal, and one text must not stand for two numbers.
std::optional<std::uint32_t> takeNumber(std::string_view &text, std::size_t maxDigits) {
    std::size_t n = 0;
    std::uint32_t value = 0;
    while (n < text.size() && isDigit(text[n])) {
        // Refuses the digit past the limit before it is added. The callers allow at most five
        // digits, so the value stays below 100000 and cannot overflow.
        if (++n > maxDigits) return std::nullopt;
        value = value * 10 + std::uint32_t(text[n - 1] - '0');
    }
    // A lone "0" passes, "00" and "01" do not. On failure `text` is left as it was.
    if (n == 0 || (n > 1 && text[0] == '0')) return std::nullopt;
    text.remove_prefix(n);
    return value;
}

}  // namespace

// The view points into `buffer` and lives no longer than it. Text with no terminator within the
// capacity, or longer than kMaxAnswerText, gives nothing rather than a cut-off piece.
std::optional<std::string_view> answerText(const char *buffer, std::size_t capacity) {
    if (!buffer) return std::nullopt;
    // The one extra byte is for the terminator, so a text of exactly kMaxAnswerText characters
    // still passes.
    const std::size_t limit = capacity < kMaxAnswerText + 1 ? capacity : kMaxAnswerText + 1;
    const void *end = std::memchr(buffer, 0, limit);
    if (!end) return std::nullopt;
    return std::string_view(buffer, std::size_t(static_cast<const char *>(end) - buffer));
}

std::optional<std::uint32_t> readIPv4(std::string_view text) {
    std::uint32_t address = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (text.empty() || text.front() != '.') return std::nullopt;
            text.remove_prefix(1);
        }
        const auto number = takeNumber(text, 3);
        if (!number || *number > 255) return std::nullopt;
        // Each part moves the earlier ones up a byte: 10, 0, 0, 5 ends as 0x0A000005.
        address = address << 8 | *number;
    }
    // Anything after the fourth part, even a blank, makes the whole text invalid.
    if (!text.empty()) return std::nullopt;
    return address;
}

std::optional<std::uint16_t> readPort(std::string_view text) {
    const auto number = takeNumber(text, 5);
    // Five digits reach 99999, so the range is tested before narrowing; 65536 would otherwise
    // become port 0.
    if (!number || !text.empty() || *number == 0 || *number > 65535) return std::nullopt;
    return std::uint16_t(*number);
}

bool isPublicIPv4(std::uint32_t address) {
    for (const Range &r : kNotPublic)
        if (inRange(address, r)) return false;
    return true;
}

bool isLocalIPv4(std::uint32_t address) {
    for (const Range &r : kLocal)
        if (inRange(address, r)) return true;
    return false;
}

// Fits exactly at worst: four parts of three digits, three dots and the terminator make 16. The
// view shares the caller's buffer.
std::string_view formatIPv4(std::uint32_t address, char (&buffer)[16]) {
    std::size_t n = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const unsigned part = (address >> shift) & 0xffu;
        if (part >= 100) buffer[n++] = char('0' + part / 100);
        // The tens of 205 are 205 / 10 % 10 = 0, so the inner zero is still written; for 7 both
        // tests fail and only the last digit is.
        if (part >= 10) buffer[n++] = char('0' + part / 10 % 10);
        buffer[n++] = char('0' + part % 10);
        if (shift > 0) buffer[n++] = '.';
    }
    buffer[n] = 0;
    return std::string_view(buffer, n);
}

// Takes only http, a numeric local host, an optional port and a path. A host name fails in
// readIPv4, so no name lookup can lead elsewhere.
bool isLocalControlUrl(std::string_view url) {
    constexpr std::string_view scheme = "http://";
    if (url.size() > kMaxControlUrl || url.substr(0, scheme.size()) != scheme) return false;
    url.remove_prefix(scheme.size());
    const std::size_t hostEnd = url.find_first_of(":/");
    // The host must be followed by a port or a path; an address that ends with the host is
    // refused.
    if (hostEnd == std::string_view::npos) return false;
    const auto host = readIPv4(url.substr(0, hostEnd));
    if (!host || !isLocalIPv4(*host)) return false;
    url.remove_prefix(hostEnd);
    if (url.front() == ':') {
        url.remove_prefix(1);
        const std::size_t portEnd = url.find('/');
        if (portEnd == std::string_view::npos || !readPort(url.substr(0, portEnd))) return false;
        url.remove_prefix(portEnd);
    }
    // The path, printable and without spaces, as it goes into the request line.
    for (const char c : url)
        if (c <= ' ' || c > '~') return false;
    return true;
}

bool upnpMappingIsOurs(std::string_view internalClient, std::string_view internalPort,
                       std::uint32_t ourAddress, std::uint16_t ourPort) {
    // Compared as numbers; a text that cannot be read counts as not ours.
    const auto client = readIPv4(internalClient);
    const auto port = readPort(internalPort);
    return client && port && *client == ourAddress && *port == ourPort;
}

std::optional<NatPmpGrant> checkNatPmpMapping(const NatPmpReply &reply, std::uint16_t ourPort,
                                              std::uint32_t askedLifetimeSeconds) {
    // Type 1 is the answer to a UDP mapping request, type 0 the answer to an address request.
    if (reply.type != 1 || reply.resultCode != 0 || ourPort == 0) return std::nullopt;
    if (reply.privatePort != ourPort || reply.publicPort == 0 || reply.lifetimeSeconds == 0)
        return std::nullopt;
    // A router may shorten the lease but not lengthen it: asked for 3600, a reply of 7200 gives
    // 3600 and one of 600 gives 600. The outside port may differ from the one wished for.
    const std::uint32_t lifetime =
        reply.lifetimeSeconds < askedLifetimeSeconds ? reply.lifetimeSeconds : askedLifetimeSeconds;
    return NatPmpGrant{reply.publicPort, lifetime};
}

// Does not test whether the address is public; takeAddress decides that, so a router behind
// another NAT is still asked for the mapping.
std::optional<std::uint32_t> checkNatPmpAddress(const NatPmpReply &reply) {
    if (reply.type != 0 || reply.resultCode != 0) return std::nullopt;
    return reply.address;
}

}  // namespace net
