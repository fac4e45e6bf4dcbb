// Any bytes as the home router's answers meet our checks of them (the UPnP and NAT-PMP libraries parse the
// wire; we check what they hand over). The same bytes go to each check: as a text buffer, as an address, a
// port, a control address, a mapping's client and port split at the first NUL, and as the fields of a
// NAT-PMP answer. What a check takes must be what it promises: a text ends inside its buffer, an address or
// port taken writes back to the very same text, a public address is in no local range, a control address is
// plain HTTP to the local network, a grant is for our port and at most the lease asked.

#include "fuzz/support.h"
#include "net/routeranswers.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::uint16_t kOurPort = 27415;
constexpr std::uint32_t kOurAddress = 0xc0a84d02;  // 192.168.77.2
constexpr std::uint32_t kLease = 3600;

template <typename T>
T field(const std::uint8_t *data, std::size_t size, std::size_t at) {
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T) && at + i < size; ++i) value |= T(T(data[at + i]) << (8 * i));
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const char *chars = reinterpret_cast<const char *>(data);
    const std::string_view all(chars, size);

    if (const auto text = net::answerText(chars, size)) {
        fuzz::check(text->size() < size && text->size() <= net::kMaxAnswerText && chars[text->size()] == 0 &&
                        text->find('\0') == std::string_view::npos,
                    "an answer's text runs past its NUL or its bounds");
    }
    if (const auto address = net::readIPv4(all)) {
        char again[16];
        fuzz::check(net::formatIPv4(*address, again) == all,
                    "an address taken does not write back to its text");
        if (net::isPublicIPv4(*address))
            fuzz::check(!net::isLocalIPv4(*address) && (*address >> 24) != 127 && (*address >> 24) != 0,
                        "a local address called public");
    }
    if (const auto port = net::readPort(all))
        fuzz::check(*port != 0 && std::to_string(*port) == all,
                    "a port taken does not write back to its text");
    if (net::isLocalControlUrl(all)) {
        fuzz::check(all.size() <= net::kMaxControlUrl && all.starts_with("http://"),
                    "a control address taken "
                    "is not plain HTTP");
        const std::string_view rest = all.substr(7);
        const auto host = net::readIPv4(rest.substr(0, rest.find_first_of(":/")));
        fuzz::check(host && net::isLocalIPv4(*host), "a control address taken is off the local network");
        for (const char c : all)
            fuzz::check(c > ' ' && c <= '~',
                        "a control address taken has a blank or a byte "
                        "past ASCII");
    }
    const std::size_t nul = all.find('\0');
    if (nul != std::string_view::npos &&
        net::upnpMappingIsOurs(all.substr(0, nul), all.substr(nul + 1), kOurAddress, kOurPort))
        fuzz::check(all == std::string_view("192.168.77.2\0"
                                            "27415",
                                            18),
                    "a mapping taken is not ours");

    net::NatPmpReply reply;
    reply.type = field<std::uint16_t>(data, size, 0);
    reply.resultCode = field<std::uint16_t>(data, size, 2);
    reply.privatePort = field<std::uint16_t>(data, size, 4);
    reply.publicPort = field<std::uint16_t>(data, size, 6);
    reply.lifetimeSeconds = field<std::uint32_t>(data, size, 8);
    reply.address = field<std::uint32_t>(data, size, 12);
    if (const auto grant = net::checkNatPmpMapping(reply, kOurPort, kLease))
        fuzz::check(reply.type == 1 && reply.resultCode == 0 && reply.privatePort == kOurPort &&
                        grant->publicPort != 0 && grant->lifetimeSeconds > 0 &&
                        grant->lifetimeSeconds <= kLease,
                    "a NAT-PMP grant taken is not for our port or outlasts the lease");
    if (net::checkNatPmpAddress(reply))
        fuzz::check(reply.type == 0 && reply.resultCode == 0, "an address taken from another answer");
    return 0;
}
