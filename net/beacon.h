#pragma once

// Finding hosts on the local network: a host sends a few bytes every second to the broadcast address of
// each of its networks (magic, version, the game's port, the host's name), and the join page listens.
// A beacon rather than DNS-SD: it needs no daemon on either machine and works on any local network,
// with or without avahi, and a game that is not hosting sends nothing and opens no port.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class QTimer;
class QUdpSocket;

namespace net {

inline constexpr std::uint16_t kBeaconPort = 27416;
// A beacon carries the start of the name, enough for the list of hosts.
inline constexpr int kBeaconNameBytes = 48;
// A host beacons this often.
inline constexpr int kBeaconPeriodMs = 1000;
// Hosts kept in the list at once, of them at most a few from one address (several games on one machine),
// and how long one stays after its last beacon.
inline constexpr int kMaxFoundHosts = 16;
inline constexpr int kMaxHostsPerSender = 4;
inline constexpr int kFoundHostLifeMs = 4000;
// A host heard more than once and within this long is still announcing: it keeps its place in the list
// whatever else is heard. One lost beacon is forgiven.
inline constexpr int kAnnouncingMs = 2 * kBeaconPeriodMs + kBeaconPeriodMs / 2;

struct BeaconData {
    std::uint16_t version = 0;
    std::uint16_t port = 0;
    QByteArray name;  // code page 1251, plain text, at most kBeaconNameBytes
    friend bool operator==(const BeaconData &, const BeaconData &) = default;
};

QByteArray encodeBeacon(const BeaconData &beacon);
// Nothing unless the datagram is exactly one beacon of this game, of any version.
std::optional<BeaconData> decodeBeacon(const std::uint8_t *data, std::size_t size);

// Where beacons go: the broadcast address of every network this machine is on, or the addresses the
// environment variable ZINTRA_BEACON_TARGETS lists (separated by commas), for a network whose broadcasts
// are filtered and for the tests, which keep to the loopback address.
QStringList beaconTargets();

class BeaconSender : public QObject {
    Q_OBJECT
  public:
    BeaconSender(std::uint16_t gamePort, const QByteArray &name, const QStringList &targets,
                 std::uint16_t beaconPort = kBeaconPort, QObject *parent = nullptr);
    ~BeaconSender() override;

  private:
    void sendNow();
    QUdpSocket *socket_;
    QTimer *timer_;
    QByteArray datagram_;
    QStringList targets_;
    std::uint16_t beaconPort_;
};

struct FoundHost {
    QString address;  // IPv4, as text
    std::uint16_t port = 0;
    QByteArray name;  // plain text, never markup, with something to read
    std::uint16_t version = 0;
    qint64 seenAtMs = 0;
    int beacons = 1;  // heard so far
};

// The list of hosts the join page shows. Anyone on the network may send beacons, so a host is listed only
// under a name a player can read, each sender has a few places, and a host still announcing is never pushed
// off by newcomers: when the list is full, the one to give way is the host heard longest ago of those that
// are not still announcing, and with none such the newcomer is not listed.
class BeaconListener : public QObject {
    Q_OBJECT
  public:
    explicit BeaconListener(std::uint16_t beaconPort = kBeaconPort, QObject *parent = nullptr);
    ~BeaconListener() override;
    bool isListening() const;
    const QList<FoundHost> &hosts() const { return hosts_; }

  Q_SIGNALS:
    void hostsChanged();

  private:
    void readBeacons();
    qsizetype placeFor(const QString &address, qint64 now) const;
    void forgetOld();
    QUdpSocket *socket_;
    QTimer *timer_;
    QList<FoundHost> hosts_;
};

}  // namespace net
