// Any datagram as network play's decoders meet it: a packet is refused or taken whole, a taken one writes
// back to the very same bytes (so nothing was read past its end or guessed), and names stay plain text in
// their limits. The same bytes go to the beacon's decoder too.

#include "fuzz/support.h"
#include "net/beacon.h"
#include "net/protocol.h"

#include <cstring>
#include <variant>

namespace {

bool sameBytes(const QByteArray &a, const std::uint8_t *data, std::size_t size) {
    return std::size_t(a.size()) == size && std::memcmp(a.constData(), data, size) == 0;
}

bool plain(const QByteArray &name, int limit) {
    if (name.size() > limit) return false;
    for (const char c : name)
        if (std::uint8_t(c) < 0x20 || std::uint8_t(c) == 0x7F) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (const auto message = net::decode(data, size)) {
        const QByteArray again = net::encode(*message);
        const auto *hello = std::get_if<net::Hello>(&*message);
        if (hello == nullptr || hello->version == net::kProtocolVersion) {
            fuzz::check(sameBytes(again, data, size), "a packet taken does not write back to its bytes");
        }
        if (hello)
            fuzz::check(plain(hello->name, net::kMaxNameBytes), "a name from the network is not plain");
        if (const auto *w = std::get_if<net::Welcome>(&*message))
            fuzz::check(plain(w->hostName, net::kMaxNameBytes) && plain(w->guestName, net::kMaxNameBytes),
                        "a name from the network is not plain");
        if (const auto *in = std::get_if<net::Inputs>(&*message))
            fuzz::check(in->keys.size() <= std::size_t(net::kMaxInputsPerPacket), "too many inputs taken");
    }
    if (const auto beacon = net::decodeBeacon(data, size)) {
        fuzz::check(plain(beacon->name, net::kBeaconNameBytes), "a beacon's name is not plain");
        const QByteArray again = net::encodeBeacon(*beacon);
        fuzz::check(sameBytes(again, data, size), "a beacon taken does not write back to its bytes");
    }
    return 0;
}
