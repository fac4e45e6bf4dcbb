/*
 * Holds one UDP port forwarding at the router from a background thread and reports outcomes to a
 * QObject on its own thread. The constructor starts keepAsking, which opens a Mapping by one of
 * two protocols, sleeps, renews, and opens afresh after a refused renewal; it ends when nothing
 * could be opened or when told to stop. RouterShared links the two sides: outcomes travel one way
 * as queued calls, the stop flag the other way. The destructor cuts that link and hands the thread
 * to a process-wide list, which joins it later.
 */
#include "net/router.h"

#include "net/routeranswers.h"
#include "platform/core/log.h"

#include <QCoreApplication>

#include <arpa/inet.h>
#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>
#include <miniupnpc/upnperrors.h>
#include <natpmp.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace net {

// What the Router and its thread share. The thread reports to the Router while it lives.
struct RouterShared {
    std::mutex mutex;
    std::condition_variable wake;
    // Set under the mutex so that a sleeper cannot miss it, but atomic because answer() and
    // openMapping() read it without the lock.
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    Router *owner = nullptr;  // null once the Router is gone; under the mutex

    // The lock is held through the post, and ~Router clears owner under the same lock, so the
    // Router cannot go away between the null check and invokeMethod.
    void report(const RouterOutcome &outcome) {
        const std::lock_guard lock(mutex);
        if (!owner) return;
        // Posted to the Router's thread; a Router deleted before it arrives takes its posted calls along.
        Router *router = owner;
        QMetaObject::invokeMethod(
            router, [router, outcome] { router->take(outcome); }, Qt::QueuedConnection);
    }

    // True when told to stop before `wait` is over.
    bool sleep(std::chrono::milliseconds wait) {
        // The stop flag is tested before waiting as well, so a stop set while the thread was busy
        // asking ends the sleep at once.
        std::unique_lock lock(mutex);
        return wake.wait_for(lock, wait, [this] { return stop.load(); });
    }
};

namespace {

using Clock = std::chrono::steady_clock;

const char *wayName(RouterWay way) {
    switch (way) {
        case RouterWay::NatPmp:
            return "NAT-PMP";
        case RouterWay::Upnp:
            return "UPnP";
        case RouterWay::None:
            break;
    }
    return "none";
}

// A mapping the router holds for us.
class Mapping {
  public:
    virtual ~Mapping() = default;
    virtual bool renew() = 0;
    virtual void remove() = 0;
    // The lease the router granted, seconds.
    virtual std::uint32_t grantedSeconds() const = 0;
};

// Whatever a router said of its outside address, as the outcome tells it.
void takeAddress(std::optional<std::uint32_t> address, RouterOutcome &outcome) {
    // No readable address leaves both fields untouched: the port may be open although the address
    // is unknown.
    if (!address) return;
    if (isPublicIPv4(*address)) {
        outcome.publicAddress = *address;
    } else {
        outcome.addressNotPublic = true;
    }
}

class NatPmpMapping final : public Mapping {
  public:
    // `shared` is kept by reference and must outlive the mapping; keepAsking holds the shared_ptr
    // for as long as its mapping exists.
    NatPmpMapping(std::uint16_t port, std::uint32_t lease, const RouterShared &shared)
        : port_(port), lease_(lease), shared_(shared) {}
    ~NatPmpMapping() override {
        if (open_) closenatpmp(&natpmp_);
    }

    // Asks for the outside address first, which also shows whether the gateway speaks the
    // protocol, then for the mapping. The outcome is written only on full success, so a failed try
    // leaves the caller's NotOpened in place for the next way.
    bool open(RouterOutcome &outcome) {
        if (initnatpmp(&natpmp_, 0, 0) != 0) return false;  // no default gateway
        // Set as soon as the init succeeds, so the destructor closes the socket on the failing
        // paths below too.
        open_ = true;
        if (sendpublicaddressrequest(&natpmp_) < 0) return false;
        const auto reply = answer();
        if (!reply) return false;
        const auto address = checkNatPmpAddress(*reply);
        if (!address) return false;
        if (!request(port_, lease_)) return false;
        RouterOutcome opened;
        opened.state = PortState::Opened;
        opened.way = RouterWay::NatPmp;
        opened.publicPort = publicPort_;
        takeAddress(address, opened);
        outcome = opened;
        return true;
    }

    // Wishes for the outside port granted last, not our own: if 5000 was granted as 5001, the
    // renewal asks for 5001.
    bool renew() override { return request(publicPort_, lease_); }
    // keepAsking calls this only after a stop, so answer() gives up at its first try-again instead
    // of waiting out kNatPmpWaitMs. The false that request() returns for a lifetime of 0 means
    // nothing here.
    void remove() override { request(0, 0); }
    std::uint32_t grantedSeconds() const override { return granted_; }

  private:
    // Asks for the mapping of our port to `publicPort` (a wish the router may not grant) for `lifetime`
    // seconds; a lifetime of 0 removes it.
    bool request(std::uint16_t publicPort, std::uint32_t lifetime) {
        if (sendnewportmappingrequest(&natpmp_, NATPMP_PROTOCOL_UDP, port_, publicPort, lifetime) < 0)
            return false;
        const auto reply = answer();
        // The answer to a removal is read but not checked, since there is no grant to keep.
        if (!reply || lifetime == 0) return false;
        const auto grant = checkNatPmpMapping(*reply, port_, lifetime);
        if (!grant) return false;
        publicPort_ = grant->publicPort;
        granted_ = grant->lifetimeSeconds;
        return true;
    }

    // The answer to the request just sent, within kNatPmpWaitMs: the library's own resends would go on
    // for over a minute where no router answers.
    std::optional<NatPmpReply> answer() {
        // One deadline for the whole exchange on the steady clock, so resends and early wake-ups
        // do not lengthen it.
        const auto end = Clock::now() + std::chrono::milliseconds(kNatPmpWaitMs);
        for (;;) {
            natpmpresp_t response{};
            const int r = readnatpmpresponseorretry(&natpmp_, &response);
            if (r == 0) return reply(response);
            if (r != NATPMP_TRYAGAIN || shared_.stop) return std::nullopt;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
            if (left.count() <= 0) return std::nullopt;
            timeval resend{};
            int waitMs = int(left.count());
            // Sleeps until an answer comes, the library's next resend is due or the deadline
            // passes, whichever is first. With 1750 ms left and a resend due in 250 ms, poll waits
            // 250 and the next turn lets the library send again. The clamp turns an overdue resend
            // into 0, as a negative timeout would make poll wait forever.
            if (getnatpmprequesttimeout(&natpmp_, &resend) == 0)
                waitMs = std::clamp(int(resend.tv_sec * 1000 + resend.tv_usec / 1000), 0, waitMs);
            pollfd fd{natpmp_.s, POLLIN, 0};
            poll(&fd, 1, waitMs);
        }
    }

    static NatPmpReply reply(const natpmpresp_t &r) {
        NatPmpReply out;
        out.type = r.type;
        out.resultCode = r.resultcode;
        if (r.type == NATPMP_RESPTYPE_PUBLICADDRESS) {
            // The library leaves the address in network order but has already turned the ports and
            // the lifetime into host order, so only the address is swapped.
            out.address = ntohl(r.pnu.publicaddress.addr.s_addr);
        } else {
            out.privatePort = r.pnu.newportmapping.privateport;
            out.publicPort = r.pnu.newportmapping.mappedpublicport;
            out.lifetimeSeconds = r.pnu.newportmapping.lifetime;
        }
        return out;
    }

    natpmp_t natpmp_{};
    bool open_ = false;
    std::uint16_t port_;
    std::uint16_t publicPort_ = 0;
    std::uint32_t lease_;
    std::uint32_t granted_ = 0;
    const RouterShared &shared_;
};

class UpnpMapping final : public Mapping {
  public:
    // The library takes ports and leases as decimal text, so both are kept in that form beside the
    // numbers.
    UpnpMapping(std::uint16_t port, std::uint32_t lease)
        : port_(port), portText_(std::to_string(port)), lease_(lease), leaseText_(std::to_string(lease)) {}
    ~UpnpMapping() override {
        if (haveUrls_) FreeUPNPUrls(&urls_);
    }

    // Searches, checks what the router said of itself, adds the mapping and then reads it back.
    // The control URL, service type and our own address are checked before add(), because add()
    // sends requests built from them.
    bool open(RouterOutcome &outcome) {
        int error = 0;
        UPNPDev *devices = upnpDiscover(kUpnpSearchMs, nullptr, nullptr, UPNP_LOCAL_PORT_ANY, 0, 2, &error);
        if (!devices) return false;
        char lan[64] = {};
        const int found = UPNP_GetValidIGD(devices, &urls_, &data_, lan, sizeof lan);
        // The device list can go here: urls_ and data_ hold their own copies of what was found.
        freeUPNPDevlist(devices);
        // Any result but 0 may have filled urls_ with allocated strings, so they are to be freed
        // even where the router is turned down below.
        haveUrls_ = found != 0;
        // 1: a router that says it is connected; the others cannot forward anything from the internet.
        if (found != 1) return false;
        // Measuring stops one character past the limit, which is enough for isLocalControlUrl to
        // refuse an overlong address by its size.
        if (!urls_.controlURL || !isLocalControlUrl(std::string_view(
                                     urls_.controlURL, strnlen(urls_.controlURL, kMaxControlUrl + 1)))) {
            qCWarning(platform::logNet, "router: a UPnP router gave a control address off the local network");
            return false;
        }
        const auto service = answerText(data_.first.servicetype, sizeof data_.first.servicetype);
        if (!service || !service->starts_with("urn:schemas-upnp-org:service:")) return false;
        const auto lanText = answerText(lan, sizeof lan);
        const auto lanAddress = lanText ? readIPv4(*lanText) : std::nullopt;
        if (!lanAddress || !isLocalIPv4(*lanAddress)) return false;
        lanAddress_ = *lanAddress;
        // The text sent to the router is written anew from the parsed number, not passed on from
        // the library's buffer.
        char lanBuffer[16];
        lan_ = std::string(formatIPv4(lanAddress_, lanBuffer));

        if (!add()) return false;
        // A router that tells what it forwards must forward to us: else the port is another's.
        char client[64] = {}, internalPort[16] = {}, description[96] = {}, enabled[8] = {},
             leaseLeft[24] = {};
        // A router that cannot answer this query is not refused; the success of add() then stands
        // alone.
        if (UPNP_GetSpecificPortMappingEntry(urls_.controlURL, data_.first.servicetype, portText_.c_str(),
                                             "UDP", nullptr, client, internalPort, description, enabled,
                                             leaseLeft) == UPNPCOMMAND_SUCCESS) {
            const auto c = answerText(client, sizeof client);
            const auto p = answerText(internalPort, sizeof internalPort);
            if (!c || !p || !upnpMappingIsOurs(*c, *p, lanAddress_, port_)) {
                qCWarning(platform::logNet, "router: UPnP port %u forwards elsewhere", unsigned(port_));
                return false;
            }
        }
        RouterOutcome opened;
        opened.state = PortState::Opened;
        opened.way = RouterWay::Upnp;
        // add() asks for the same port outside as inside, so the outside port is our own.
        opened.publicPort = port_;
        char external[64] = {};
        if (UPNP_GetExternalIPAddress(urls_.controlURL, data_.first.servicetype, external) ==
            UPNPCOMMAND_SUCCESS) {
            const auto text = answerText(external, sizeof external);
            takeAddress(text ? readIPv4(*text) : std::nullopt, opened);
        }
        outcome = opened;
        return true;
    }

    // Adding the same mapping again restarts its lease, so a renewal needs no request of its own.
    bool renew() override { return add(); }
    void remove() override {
        UPNP_DeletePortMapping(urls_.controlURL, data_.first.servicetype, portText_.c_str(), "UDP", nullptr);
    }
    // The router names no lease in its answer to an added mapping, so the one asked for is taken.
    // After the permanent fallback in add() it still sets the pace of renewal.
    std::uint32_t grantedSeconds() const override { return lease_; }

  private:
    bool add() {
        int r = UPNP_AddPortMapping(urls_.controlURL, data_.first.servicetype, portText_.c_str(),
                                    portText_.c_str(), lan_.c_str(), "Zintra", "UDP", nullptr,
                                    leaseText_.c_str());
        if (r == 725) {
            // OnlyPermanentLeasesSupported: the mapping stays until hosting ends or the router restarts.
            r = UPNP_AddPortMapping(urls_.controlURL, data_.first.servicetype, portText_.c_str(),
                                    portText_.c_str(), lan_.c_str(), "Zintra", "UDP", nullptr, "0");
        }
        if (r != UPNPCOMMAND_SUCCESS) qCInfo(platform::logNet, "router: UPnP refused the mapping (%d)", r);
        return r == UPNPCOMMAND_SUCCESS;
    }

    UPNPUrls urls_{};
    IGDdatas data_{};
    bool haveUrls_ = false;
    std::uint16_t port_;
    std::string portText_;
    std::uint32_t lease_;
    std::string leaseText_;
    std::uint32_t lanAddress_ = 0;
    std::string lan_;
};

// `mapping` must come in empty: it is filled only on success, and UPnP is tried only while it is
// still empty. A failed NatPmpMapping is destroyed, and its socket closed, before the UPnP search
// starts.
RouterOutcome openMapping(std::uint16_t port, const RouterOptions &options, const RouterShared &shared,
                          std::unique_ptr<Mapping> &mapping) {
    RouterOutcome outcome;
    outcome.state = PortState::NotOpened;
    if (options.ways == RouterWays::NatPmp || options.ways == RouterWays::Both) {
        auto m = std::make_unique<NatPmpMapping>(port, options.leaseSeconds, shared);
        if (m->open(outcome)) mapping = std::move(m);
    }
    // The stop is looked at again here because the search below takes seconds and does not watch
    // the flag.
    if (!mapping && !shared.stop && (options.ways == RouterWays::Upnp || options.ways == RouterWays::Both)) {
        auto m = std::make_unique<UpnpMapping>(port, options.leaseSeconds);
        if (m->open(outcome)) mapping = std::move(m);
    }
    if (mapping) {
        char address[16] = "none";
        if (outcome.publicAddress) formatIPv4(*outcome.publicAddress, address);
        qCInfo(platform::logNet, "router: port %u opened by %s as %u, public address %s%s", unsigned(port),
               wayName(outcome.way), unsigned(outcome.publicPort), address,
               outcome.addressNotPublic ? " (the router's own is not public)" : "");
    } else {
        qCInfo(platform::logNet, "router: port %u not opened", unsigned(port));
    }
    return outcome;
}

// The thread's whole life. It takes its arguments by value, since the Router may be deleted while
// it runs.
void keepAsking(std::shared_ptr<RouterShared> shared, std::uint16_t port, RouterOptions options) {
    std::unique_ptr<Mapping> mapping;
    shared->report(openMapping(port, options, *shared, mapping));
    while (mapping) {
        // Renews at half the granted lease or at renewSeconds, whichever is sooner. With the
        // defaults, a grant of 3600 gives min(1500, 1800) = 1500 seconds; a grant of 600 gives
        // 300. A grant of 1 halves to 0 and is raised to 1, so the loop does not spin. The cap of
        // 1u << 30 keeps the conversion to int in range.
        const int seconds =
            std::max(1, std::min(options.renewSeconds,
                                 int(std::min<std::uint32_t>(mapping->grantedSeconds(), 1u << 30) / 2)));
        if (shared->sleep(std::chrono::seconds(seconds))) break;
        if (mapping->renew()) continue;
        qCInfo(platform::logNet, "router: the renewal of port %u was refused; asking again", unsigned(port));
        // The old mapping goes first, as openMapping skips UPnP when it is handed a full one. If
        // nothing opens this time, the loop ends and the thread asks no more.
        mapping.reset();
        shared->report(openMapping(port, options, *shared, mapping));
    }
    if (mapping) {
        mapping->remove();
        qCInfo(platform::logNet, "router: port %u closed", unsigned(port));
    }
    // Set last, so whoever sees it true and joins waits only for the function to return.
    shared->finished = true;
}

// The threads of Routers already deleted, still removing their mappings. They are joined when the
// application object goes, so that the program does not end in the middle of a request.
struct Leftovers {
    // Guards the list and joinAtExit.
    std::mutex mutex;
    std::vector<std::pair<std::thread, std::shared_ptr<RouterShared>>> threads;
    bool joinAtExit = false;
};

Leftovers &leftovers() {
    static auto *kept = new Leftovers;  // never destroyed: a thread may still run when statics go
    return *kept;
}

// The list is swapped out under the lock and joined outside it, so a slow router does not block
// keepUntilDone. Clearing joinAtExit lets a later application object register the routine again.
void joinLeftovers() {
    std::vector<std::pair<std::thread, std::shared_ptr<RouterShared>>> threads;
    {
        const std::lock_guard lock(leftovers().mutex);
        threads.swap(leftovers().threads);
        leftovers().joinAtExit = false;
    }
    for (auto &kept : threads) kept.first.join();
}

void keepUntilDone(std::thread thread, std::shared_ptr<RouterShared> shared) {
    Leftovers &l = leftovers();
    const std::lock_guard lock(l.mutex);
    // Joins the threads that have finished, so the list does not grow with each Router. The join
    // must come before the erase: destroying a joinable std::thread ends the program.
    std::erase_if(l.threads, [](auto &kept) {
        if (!kept.second->finished) return false;
        kept.first.join();
        return true;
    });
    l.threads.emplace_back(std::move(thread), std::move(shared));
    if (!l.joinAtExit && QCoreApplication::instance()) {
        qAddPostRoutine(joinLeftovers);
        l.joinAtExit = true;
    }
}

}  // namespace

RouterOptions RouterOptions::fromEnvironment() {
    RouterOptions options;
    // Case and surrounding blanks do not matter: " UPnP " counts as "upnp".
    const QByteArray given = qgetenv("ZINTRA_ROUTER").trimmed().toLower();
    if (given == "off") {
        options.ways = RouterWays::Off;
    } else if (given == "natpmp") {
        options.ways = RouterWays::NatPmp;
    } else if (given == "upnp") {
        options.ways = RouterWays::Upnp;
    }
    return options;
}

Router::Router(std::uint16_t port, const RouterOptions &options, QObject *parent)
    : QObject(parent), port_(port) {
    // Without a thread shared_ stays null, which is how the destructor knows there is nothing to
    // stop.
    if (options.ways == RouterWays::Off || port == 0) {
        outcome_.state = PortState::Off;
        return;
    }
    shared_ = std::make_shared<RouterShared>();
    // Set before the thread starts, so its first report finds an owner and no lock is needed yet.
    shared_->owner = this;
    thread_ = std::thread(keepAsking, shared_, port, options);
}

Router::~Router() {
    if (!shared_) return;
    {
        // Both change under one lock: after it no new report can be posted, and a thread about to
        // sleep sees the stop.
        const std::lock_guard lock(shared_->mutex);
        shared_->owner = nullptr;
        shared_->stop = true;
    }
    shared_->wake.notify_all();
    keepUntilDone(std::move(thread_), std::move(shared_));
}

QString Router::publicAddress() const {
    if (outcome_.state != PortState::Opened || !outcome_.publicAddress) return QString();
    char text[16];
    return QString::fromLatin1(formatIPv4(*outcome_.publicAddress, text));
}

// Runs on the Router's thread through the queued call. An equal outcome is dropped, so a mapping
// lost and reopened just as before raises no signal. The new outcome is stored before the signals,
// so slots that call outcome() or publicAddress() read the new state.
void Router::take(const RouterOutcome &outcome) {
    if (outcome == outcome_) return;
    const QString before = publicAddress();
    outcome_ = outcome;
    Q_EMIT changed(outcome_);
    const QString now = publicAddress();
    if (now != before) Q_EMIT publicAddressChanged(now);
}

}  // namespace net
