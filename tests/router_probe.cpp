// The game's pieces that talk to a home router, run one at a time for tests/router_namespaces.sh, which puts
// them behind a real router daemon in network namespaces. Each prints its findings as lines the script reads.
//
//   router_probe map PORT natpmp|upnp LEASE WAIT  the Router alone on PORT with a lease of LEASE seconds,
//       renewed every LEASE/2: prints "outcome: ..." when the router has answered, then waits up to WAIT
//       seconds for one datagram on PORT and prints "received: TEXT"; then deletes the Router, which
//       removes the mapping before the program ends, and prints "done".
//   router_probe host WAIT  the window «Сетевая игра» hosting on its port, the router asked as ZINTRA_ROUTER
//       says: prints "code: NNNN", then "router: TEXT" (the host page's line), "public: ADDRESS" and
//       "invitation: TEXT" once the router has answered,
//       then waits up to WAIT seconds for a guest and prints "established: GUEST". With ZINTRA_PROBE_SHOTS
//       set to a folder, it leaves a picture of the host page there.
//   router_probe join ADDRESS PORT CODE  a guest's session: prints "established: HOST" or "failed".

#include "app/netgamewindow.h"
#include "match/wording.h"
#include "net/router.h"
#include "net/session.h"
#include "platform/core/messages.h"
#include "tests/fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUdpSocket>

#include <cstdio>
#include <memory>

namespace {

void say(const QString &line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString describe(const net::RouterOutcome &o) {
    const char *state = o.state == net::PortState::Opened      ? "opened"
                        : o.state == net::PortState::NotOpened ? "not-opened"
                        : o.state == net::PortState::Off       ? "off"
                                                               : "asking";
    const char *way = o.way == net::RouterWay::Upnp     ? "upnp"
                      : o.way == net::RouterWay::NatPmp ? "natpmp"
                                                        : "none";
    return QStringLiteral("%1 way=%2 public=%3:%4%5")
        .arg(QLatin1String(state), QLatin1String(way),
             o.publicAddress ? QHostAddress(*o.publicAddress).toString() : QStringLiteral("none"))
        .arg(o.publicPort)
        .arg(o.addressNotPublic ? QStringLiteral(" not-public") : QString());
}

int map(const QStringList &args) {
    const auto port = std::uint16_t(args.value(2).toUInt());
    net::RouterOptions options;
    options.ways = args.value(3) == QLatin1String("upnp") ? net::RouterWays::Upnp : net::RouterWays::NatPmp;
    options.leaseSeconds = args.value(4).toUInt();
    options.renewSeconds = int(options.leaseSeconds / 2);
    const int waitMs = args.value(5).toInt() * 1000;

    auto router = std::make_unique<net::Router>(port, options);
    QUdpSocket socket;
    if (!socket.bind(QHostAddress::AnyIPv4, port)) {
        say(QStringLiteral("cannot bind %1").arg(port));
        return 1;
    }
    auto finish = [&router] {
        router.reset();  // the mapping goes on the router's thread, joined when the application goes
        QCoreApplication::quit();
    };
    QObject::connect(router.get(), &net::Router::changed, router.get(),
                     [waitMs, finish](const net::RouterOutcome &o) {
                         say(QStringLiteral("outcome: ") + describe(o));
                         if (o.state != net::PortState::Opened) {
                             QTimer::singleShot(0, finish);
                             return;
                         }
                         QTimer::singleShot(waitMs, finish);
                     });
    QObject::connect(&socket, &QUdpSocket::readyRead, &socket, [&socket, finish] {
        while (socket.hasPendingDatagrams()) {
            QByteArray data(int(std::min<qint64>(socket.pendingDatagramSize(), 64)), '\0');
            QHostAddress from;
            socket.readDatagram(data.data(), data.size(), &from);
            say(QStringLiteral("received: %1 from %2")
                    .arg(QString::fromLatin1(data.trimmed()), from.toString()));
        }
        QTimer::singleShot(0, finish);
    });
    const int rc = QCoreApplication::exec();
    say(QStringLiteral("done"));
    return rc;
}

int host(const QStringList &args) {
    const int waitMs = args.value(2).toInt() * 1000;
    BoxRecorder boxes;
    NetGameSetup setup;
    setup.name = "Host";
    NetGameWindow window(setup);
    window.show();
    window.hostButton->click();
    if (!window.router()) {
        say(QStringLiteral("failed: not hosting"));
        return 1;
    }
    say(QStringLiteral("code: %1").arg(window.code(), 4, 10, QLatin1Char('0')));
    auto report = [&window, waitMs](const net::RouterOutcome &o) {
        if (o.state == net::PortState::Asking) return;
        say(QStringLiteral("router: ") + window.routerLabel->text());
        // ZINTRA_PROBE_SHOTS names a folder for a picture of the host page as it says this.
        const QString shots = qEnvironmentVariable("ZINTRA_PROBE_SHOTS");
        if (!shots.isEmpty())
            window.grab().save(shots + (o.state == net::PortState::Opened
                                            ? QStringLiteral("/host-opened.png")
                                            : QStringLiteral("/host-not-opened.png")));
        say(QStringLiteral("public: ") + window.router()->publicAddress());
        say(QStringLiteral("invitation: ") + window.invitation());
        QTimer::singleShot(waitMs, qApp, &QCoreApplication::quit);
    };
    QObject::connect(window.router(), &net::Router::changed, &window, report);
    if (window.router()->outcome().state != net::PortState::Asking) report(window.router()->outcome());
    QObject::connect(&window, &NetGameWindow::established, &window, [&window](const net::Agreement &a) {
        say(QStringLiteral("established: %1").arg(QString::fromLatin1(a.guestName)));
        // The session, and the router with it, end with the match: here after a moment, so that the guest
        // hears the end of the handshake first.
        QTimer::singleShot(1500, &window, [&window] {
            window.takeSession().reset();
            QCoreApplication::quit();
        });
    });
    return QCoreApplication::exec();
}

int join(const QStringList &args) {
    net::OpenError error = net::OpenError::None;
    auto session = net::Session::join(args.value(2), std::uint16_t(args.value(3).toUInt()),
                                      std::uint16_t(args.value(4).toUInt()), "Guest", &error, {8000});
    if (!session) {
        say(QStringLiteral("failed: ") +
            openErrorText(error, args.value(2), std::uint16_t(args.value(3).toUInt())));
        return 1;
    }
    int rc = 1;
    QObject::connect(session.get(), &net::Session::established, session.get(), [&] {
        say(QStringLiteral("established: %1").arg(QString::fromLatin1(session->agreement().hostName)));
        rc = 0;
        // A moment for the host to hear the end of the handshake before this side goes.
        QTimer::singleShot(500, qApp, &QCoreApplication::quit);
    });
    QObject::connect(session.get(), &net::Session::failed, session.get(), [&rc](net::Trouble t) {
        if (rc == 0) return;  // the host may go first once it is done
        say(QStringLiteral("failed: ") + troubleText(t));
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    return rc;
}

}  // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(1);
    if (mode == QLatin1String("map") && args.size() == 6) return map(args);
    if (mode == QLatin1String("host") && args.size() == 3) return host(args);
    if (mode == QLatin1String("join") && args.size() == 5) return join(args);
    std::fprintf(
        stderr, "usage: router_probe map PORT natpmp|upnp LEASE WAIT | host WAIT | join ADDRESS PORT CODE\n");
    return 2;
}
