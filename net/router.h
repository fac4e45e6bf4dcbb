#pragma once

// Asking the home router to forward the game's UDP port to this computer while it hosts, so that a guest on
// the internet can reach it: NAT-PMP first (one datagram to the gateway, which routers that speak PCP answer
// too), then UPnP IGD (a search of the local network that takes seconds). The asking runs on a thread of its
// own, never the window's. The mapping is a lease the router ends by itself, renewed while the Router lives,
// so a game that crashed leaves nothing open for long; deleting the Router removes it on that thread,
// without waiting for it. Of the router's answers only a checked address and port are kept
// (net/routeranswers.h).

#include <QMetaType>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

namespace net {

// The lease asked for, and how often it is renewed: a crashed game's mapping ends within the hour.
inline constexpr std::uint32_t kRouterLeaseSeconds = 3600;
inline constexpr int kRouterRenewSeconds = 25 * 60;
// How long the UPnP search waits for routers to answer, and a NAT-PMP request for its answer.
inline constexpr int kUpnpSearchMs = 2000;
inline constexpr int kNatPmpWaitMs = 1750;

enum class RouterWays : std::uint8_t {
    Off,     // nothing is asked: the tests, and a player who sets ZINTRA_ROUTER=off
    NatPmp,  // only NAT-PMP
    Upnp,    // only UPnP
    Both,
};

struct RouterOptions {
    RouterWays ways = RouterWays::Both;
    std::uint32_t leaseSeconds = kRouterLeaseSeconds;
    int renewSeconds = kRouterRenewSeconds;
    // ZINTRA_ROUTER: "off", "natpmp", "upnp"; anything else or nothing is both.
    static RouterOptions fromEnvironment();
};

enum class PortState : std::uint8_t {
    Off,        // nothing was asked
    Asking,     // the answer is not in yet
    Opened,     // the router forwards the port
    NotOpened,  // no router answered, or it refused
};

enum class RouterWay : std::uint8_t { None, NatPmp, Upnp };

struct RouterOutcome {
    PortState state = PortState::Asking;
    RouterWay way = RouterWay::None;
    std::uint16_t publicPort = 0;                // the router's outside port, when opened
    std::optional<std::uint32_t> publicAddress;  // host order, only an address of the internet itself
    // The router gave an outside address that is not public (a provider's own NAT, as a rule): the port it
    // opened is still not reachable from the internet.
    bool addressNotPublic = false;
    friend bool operator==(const RouterOutcome &, const RouterOutcome &) = default;
};

struct RouterShared;

class Router : public QObject {
    Q_OBJECT
  public:
    // Starts asking at once, unless the options say Off.
    explicit Router(std::uint16_t port, const RouterOptions &options = RouterOptions::fromEnvironment(),
                    QObject *parent = nullptr);
    // Removes the mapping on the asking thread; the caller does not wait for the router.
    ~Router() override;

    std::uint16_t port() const { return port_; }
    const RouterOutcome &outcome() const { return outcome_; }
    // The public address the router reported, as text, or empty while there is none.
    QString publicAddress() const;

  Q_SIGNALS:
    void changed(const net::RouterOutcome &outcome);
    void publicAddressChanged(const QString &address);

  private:
    void take(const RouterOutcome &outcome);

    std::uint16_t port_;
    RouterOutcome outcome_;
    std::shared_ptr<RouterShared> shared_;
    std::thread thread_;
    friend struct RouterShared;
};

}  // namespace net

Q_DECLARE_METATYPE(net::RouterOutcome)
