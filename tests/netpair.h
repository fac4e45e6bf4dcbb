#pragma once

// Two network matches in one process, each with its own real session over ENet, the guest calling the host
// through a relay on the loopback address that can be cut. The caller runs both sides' timers itself.

#include "app/titlewindow.h"
#include "match/courtwindow.h"
#include "match/networkmatch.h"
#include "net/session.h"
#include "tests/fixture.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace netpair {

// Passes datagrams between the guest and the host, until cut; with `loss`, drops that share of them, drawn
// from a fixed seed. Counts what it passed on. With keepGuestAfter(bytes), once a datagram of the host's
// holds those bytes, nothing more of the guest's reaches the host.
class Relay {
  public:
    explicit Relay(std::uint16_t hostPort) : hostPort_(hostPort) {
        socket_.bind(QHostAddress::LocalHost, 0);
        QObject::connect(&socket_, &QUdpSocket::readyRead, [this] {
            while (socket_.hasPendingDatagrams()) {
                const QNetworkDatagram d = socket_.receiveDatagram();
                if (cut || (loss > 0 && std::uniform_real_distribution<double>(0, 1)(rng_) < loss)) continue;
                ++passed_;
                if (d.senderPort() == hostPort_) {
                    if (holding_)
                        held_.push_back(d.data());
                    else if (guestPort_ != 0)
                        socket_.writeDatagram(d.data(), QHostAddress::LocalHost, guestPort_);
                    if (!keepGuestAfter_.isEmpty() && d.data().contains(keepGuestAfter_))
                        keepingGuest_ = true;
                } else {
                    guestPort_ = std::uint16_t(d.senderPort());
                    if (keepingGuest_)
                        ++keptFromGuest_;
                    else
                        socket_.writeDatagram(d.data(), QHostAddress::LocalHost, hostPort_);
                }
            }
        });
    }
    std::uint16_t port() const { return socket_.localPort(); }
    int passed() const { return passed_; }
    // Keeps what the host sends for `ms`, then passes it all on at once: the guest hears of a run of the
    // host's ticks together.
    void holdHost(int ms) {
        holding_ = true;
        QTimer::singleShot(ms, &socket_, [this] {
            holding_ = false;
            for (const QByteArray &d : held_) socket_.writeDatagram(d, QHostAddress::LocalHost, guestPort_);
            held_.clear();
        });
    }
    void keepGuestAfter(QByteArray bytes) { keepGuestAfter_ = std::move(bytes); }
    int keptFromGuest() const { return keptFromGuest_; }
    bool cut = false;
    double loss = 0;

  private:
    QUdpSocket socket_;
    std::uint16_t hostPort_;
    std::uint16_t guestPort_ = 0;
    std::mt19937 rng_{2718};
    int passed_ = 0;
    bool holding_ = false;
    std::vector<QByteArray> held_;
    QByteArray keepGuestAfter_;
    bool keepingGuest_ = false;
    int keptFromGuest_ = 0;
};

// A host and a guest agreed through the relay, each driving its own network match.
struct Pair {
    std::unique_ptr<net::Session> hostSession, guestSession;
    std::unique_ptr<Relay> relay;
    QPointer<netplay::NetworkMatch> host, guest;

    // A match still under way goes with the test, before its windows do.
    ~Pair() {
        delete host.data();
        delete guest.data();
    }

    bool connect() {
        net::OpenError error = net::OpenError::None;
        hostSession = net::Session::host(0, 4271, {"Host", net::Court::Sand, 2, 0}, &error);
        if (!hostSession) return false;
        relay = std::make_unique<Relay>(hostSession->port());
        guestSession = net::Session::join(QStringLiteral("127.0.0.1"), relay->port(), 4271, "Guest", &error);
        if (!guestSession) return false;
        QSignalSpy hostIn(hostSession.get(), &net::Session::established);
        QSignalSpy guestIn(guestSession.get(), &net::Session::established);
        QElapsedTimer clock;
        clock.start();
        while ((hostIn.isEmpty() || guestIn.isEmpty()) && clock.elapsed() < 5000) QTest::qWait(5);
        return !hostIn.isEmpty() && !guestIn.isEmpty();
    }
    // Both matches, each on these terms (its own by default).
    void start(std::optional<net::Agreement> guestTerms = std::nullopt,
               std::optional<net::Agreement> hostTerms = std::nullopt) {
        const net::Agreement h = hostTerms.value_or(hostSession->agreement());
        const net::Agreement g = guestTerms.value_or(guestSession->agreement());
        // Both sides share the one court of this process, as the guest's last.
        const netplay::LocalSide side{settings::readKeyLines(settings::kFileName), true};
        host = new netplay::NetworkMatch(std::move(hostSession), h, side, courtWindow());
        guest = new netplay::NetworkMatch(std::move(guestSession), g, side, courtWindow());
        courtWindow().play(*guest);
        // As the start of a network match leaves the title: «Продолжить» is there for a pause.
        title().resumeButton->setEnabled(true);
    }
    // Both matches offer another when they end, each starting it here on the terms it was given.
    std::vector<net::Agreement> rematchTerms;
    void offerRematch(int limitMs) {
        for (QPointer<netplay::NetworkMatch> *m : {&host, &guest})
            (*m)->offerRematch(
                [this, m](std::unique_ptr<net::Session> session, const net::Agreement &terms) {
                    rematchTerms.push_back(terms);
                    const netplay::LocalSide side{settings::readKeyLines(settings::kFileName), true};
                    *m = new netplay::NetworkMatch(std::move(session), terms, side, courtWindow());
                    if (m == &guest) courtWindow().play(*guest);
                },
                limitMs);
    }
    // One tick of both sides' timers, then what arrives in `waitMs`; the court's own timer stays off, since
    // the test is both sides' timer.
    void tick(int waitMs = platform::kTickPeriodMs) {
        for (netplay::NetworkMatch *m : {host.data(), guest.data()})
            if (m) m->timerTick();
        courtWindow().timer.setInterval(0);
        QTest::qWait(waitMs);
        courtWindow().timer.setInterval(0);
    }
    // Ticks until `done` holds, or gives up after `ms`.
    bool tickUntil(const std::function<bool()> &done, int ms) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms) tick();
        return done();
    }
};

}  // namespace netpair
