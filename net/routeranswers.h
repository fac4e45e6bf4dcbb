#pragma once

// The checks of what a home router answers when asked to forward the game's port. The answers come from
// any device on the local network that claims to be the router, so nothing of them is taken but an
// address and a port, and those only after these checks: text fields end within the library's buffer and
// are read strictly, an address is only called public when it is one, a port is 1..65535 and the one asked
// for where it must be.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace net {

// The longest text field of an answer read at all; the libraries' buffers are 6 to 64 bytes.
inline constexpr std::size_t kMaxAnswerText = 64;
// The longest control address of a router taken: the UPnP library keeps at most 128 bytes of one.
inline constexpr std::size_t kMaxControlUrl = 128;

// The text a library left in a buffer of `capacity` bytes: up to its first NUL, or nothing when there is no
// NUL within the buffer or within kMaxAnswerText.
std::optional<std::string_view> answerText(const char *buffer, std::size_t capacity);

// A dotted IPv4 address as a router writes one: four decimal numbers 0..255 of one to three digits without
// leading zeros, no signs, spaces or anything else. The address in host order.
std::optional<std::uint32_t> readIPv4(std::string_view text);
// A port as a router writes one: one to five decimal digits without a leading zero, 1..65535.
std::optional<std::uint16_t> readPort(std::string_view text);

// An address of the internet itself: none of the private, shared (a provider's own NAT), loopback,
// link-local, documentation, benchmarking, multicast or reserved ranges. Host order.
bool isPublicIPv4(std::uint32_t address);
// An address of a local network, where a router's control point can be: the private ranges and link-local.
bool isLocalIPv4(std::uint32_t address);

// "a.b.c.d" of a host-order address.
std::string_view formatIPv4(std::uint32_t address, char (&buffer)[16]);

// A router's UPnP control address, taken only as plain HTTP to an IPv4 address of the local network, so that
// a device that claims to be the router cannot send the game's requests anywhere else.
bool isLocalControlUrl(std::string_view url);

// What a UPnP router said of the mapping it holds for the external port: it must forward to this
// computer's address on the router's network and to the game's port.
bool upnpMappingIsOurs(std::string_view internalClient, std::string_view internalPort,
                       std::uint32_t ourAddress, std::uint16_t ourPort);

// A NAT-PMP answer as the library decoded it, in host order.
struct NatPmpReply {
    std::uint16_t type = 0;        // 0: the public address; 1: a UDP mapping
    std::uint16_t resultCode = 0;  // 0: success
    std::uint32_t address = 0;     // the public address, for type 0
    std::uint16_t privatePort = 0;
    std::uint16_t publicPort = 0;
    std::uint32_t lifetimeSeconds = 0;
};

struct NatPmpGrant {
    std::uint16_t publicPort = 0;
    std::uint32_t lifetimeSeconds = 0;  // at most the lease asked for
};

// A UDP mapping granted for our port: success, for the port asked, to a public port, for some time.
std::optional<NatPmpGrant> checkNatPmpMapping(const NatPmpReply &reply, std::uint16_t ourPort,
                                              std::uint32_t askedLifetimeSeconds);
// The router's outside address from a public-address answer; any IPv4 address, public or not.
std::optional<std::uint32_t> checkNatPmpAddress(const NatPmpReply &reply);

}  // namespace net
