/*
 * Announces a hosted game over UDP and collects such announcements into a list of hosts. The
 * sender encodes its datagram once and repeats it to every target on a timer. The listener decodes
 * what arrives, drops what does not parse or cannot be shown, and merges the rest into hosts_ by
 * address and port, while its own timer removes hosts that fell silent. Both work through timers
 * and socket signals, so they need a running event loop. The encoder and the decoder must agree on
 * the byte layout.
 */
#include "net/beacon.h"

#include "net/protocol.h"
#include "platform/text/bytes.h"
#include "platform/text/cp1251.h"

#include <QDateTime>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>

namespace net {

namespace {

// Four characters without a closing zero, which is why the length is passed wherever it is used.
constexpr char kMagic[4] = {'Z', 'N', 'T', 'B'};
// Datagrams read in one go: a flood at the port is left to the socket's buffer.
constexpr int kDatagramsPerRead = 32;

qint64 nowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

// A name a player can pick a host by: something visible, and nothing that cannot be shown (a character the
// code page lacks, an invisible format character).
bool readable(const QByteArray &name) {
    bool visible = false;
    for (const QChar c : platform::fromCp1251(name)) {
        // A space counts as printable here, so spaces are told apart below: an empty name or one
        // of spaces alone is not readable.
        if (!c.isPrint()) return false;
        visible = visible || !c.isSpace();
    }
    return visible;
}

}  // namespace

// The layout is magic, version, port, a length byte and the name, 9 bytes before the name, so a
// name of 4 bytes makes a datagram of 13. The length is taken after plainName, so it counts the
// bytes really written.
QByteArray encodeBeacon(const BeaconData &beacon) {
    const QByteArray name = plainName(beacon.name.left(kBeaconNameBytes));
    QByteArray out;
    platform::ByteWriter(out)
        .bytes(QByteArrayView(kMagic, 4))
        .u16(beacon.version)
        .u16(beacon.port)
        .u8(std::uint8_t(name.size()))
        .bytes(name);
    return out;
}

std::optional<BeaconData> decodeBeacon(const std::uint8_t *data, std::size_t size) {
    if (data == nullptr) return std::nullopt;
    platform::ByteReader r(QByteArrayView(data, qsizetype(size)));
    if (r.bytes(4) != QByteArrayView(kMagic, 4)) return std::nullopt;
    BeaconData b;
    b.version = r.u16();
    b.port = r.u16();
    const std::uint8_t length = r.u8();
    if (length > kBeaconNameBytes) r.fail();
    const QByteArrayView name = r.bytes(length);
    // The size must match exactly: with a length byte of 4, a datagram of 12 or 14 bytes is
    // refused. A failed read or an excessive length is also caught here, in one place.
    if (!r.ok() || r.remaining() != 0 || b.port == 0) return std::nullopt;
    // The cast matters where char is signed: bytes from 0x80 up, letters in the code page, would
    // otherwise be negative and count as control characters.
    for (const char c : name)
        if (std::uint8_t(c) < 0x20 || std::uint8_t(c) == 0x7F) return std::nullopt;
    // The name is still a view into the caller's buffer, so it is copied to outlive it.
    b.name = name.toByteArray();
    return b;
}

QStringList beaconTargets() {
    const QByteArray given = qgetenv("ZINTRA_BEACON_TARGETS");
    // A non-empty variable replaces the search of the interfaces altogether. Entries that do not
    // parse as addresses are skipped, so the result may be empty.
    if (!given.isEmpty()) {
        QStringList out;
        for (const QByteArray &a : given.split(','))
            if (QHostAddress address; address.setAddress(QString::fromLatin1(a.trimmed())))
                out << address.toString();
        return out;
    }
    QStringList out;
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::CanBroadcast) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &e : i.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol && !e.broadcast().isNull())
                out << e.broadcast().toString();
    }
    // Two interfaces on one subnet share a broadcast address, and a duplicate would send each
    // beacon there twice.
    out.removeDuplicates();
    return out;
}

BeaconSender::BeaconSender(std::uint16_t gamePort, const QByteArray &name, const QStringList &targets,
                           std::uint16_t beaconPort, QObject *parent)
    : QObject(parent),
      socket_(new QUdpSocket(this)),
      timer_(new QTimer(this)),
      datagram_(encodeBeacon({kProtocolVersion, gamePort, name})),
      targets_(targets),
      beaconPort_(beaconPort) {
    connect(timer_, &QTimer::timeout, this, &BeaconSender::sendNow);
    timer_->start(kBeaconPeriodMs);
    // The timer first fires after a full period; this lets listeners see the host at once.
    sendNow();
}

BeaconSender::~BeaconSender() = default;

void BeaconSender::sendNow() {
    for (const QString &t : targets_) socket_->writeDatagram(datagram_, QHostAddress(t), beaconPort_);
}

BeaconListener::BeaconListener(std::uint16_t beaconPort, QObject *parent)
    : QObject(parent), socket_(new QUdpSocket(this)), timer_(new QTimer(this)) {
    // Shared, so that two games on one machine may both look for hosts.
    socket_->bind(QHostAddress::AnyIPv4, beaconPort, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
    connect(socket_, &QUdpSocket::readyRead, this, &BeaconListener::readBeacons);
    connect(timer_, &QTimer::timeout, this, &BeaconListener::forgetOld);
    timer_->start(kBeaconPeriodMs);
}

BeaconListener::~BeaconListener() = default;

// The constructor does not report a failed bind; it shows here, as the socket is then not in the
// bound state.
bool BeaconListener::isListening() const {
    return socket_->state() == QAbstractSocket::BoundState;
}

void BeaconListener::readBeacons() {
    bool changed = false;
    for (int i = 0; i < kDatagramsPerRead && socket_->hasPendingDatagrams(); ++i) {
        // A longer datagram is cut to this size, which still exceeds the longest valid beacon, 9 +
        // kBeaconNameBytes, so the decoder refuses it for its leftover bytes.
        const QNetworkDatagram d = socket_->receiveDatagram(64 + kBeaconNameBytes);
        const QByteArray bytes = d.data();
        const auto beacon = decodeBeacon(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                         std::size_t(bytes.size()));
        if (!beacon || !readable(beacon->name)) continue;
        bool ok = false;
        // Hosts are compared by address text, so every sender is brought to plain IPv4 form first;
        // one that has none is skipped.
        const QHostAddress from(d.senderAddress().toIPv4Address(&ok));
        if (!ok) continue;
        const qint64 now = nowMs();
        FoundHost found{from.toString(), beacon->port, beacon->name, beacon->version, now};
        auto same = std::find_if(hosts_.begin(), hosts_.end(), [&found](const FoundHost &h) {
            return h.address == found.address && h.port == found.port;
        });
        if (same != hosts_.end()) {
            // A repeated beacon with the same name and version only refreshes the time and the
            // count, without a signal.
            changed = changed || same->name != found.name || same->version != found.version;
            // The count is carried over before the whole entry is overwritten.
            found.beacons = same->beacons + 1;
            *same = found;
        } else if (const qsizetype at = placeFor(found.address, now); at == hosts_.size()) {
            hosts_.append(found);
            changed = true;
        } else if (at >= 0) {
            hosts_[at] = found;
            changed = true;
        }
    }
    if (changed) Q_EMIT hostsChanged();
}

// Where a host not yet listed goes: the end of the list, the place of one that gives way, or nowhere (-1).
qsizetype BeaconListener::placeFor(const QString &address, qint64 now) const {
    const auto fromSender = std::count_if(hosts_.begin(), hosts_.end(),
                                          [&address](const FoundHost &h) { return h.address == address; });
    // At its own limit a sender may replace only its own entries, even while the list has room;
    // otherwise a full list lets any sender's entry give way.
    const bool senderFull = fromSender >= kMaxHostsPerSender;
    if (!senderFull && hosts_.size() < kMaxFoundHosts) return hosts_.size();
    qsizetype oldest = -1;
    for (qsizetype i = 0; i < hosts_.size(); ++i) {
        const FoundHost &h = hosts_[i];
        if (senderFull && h.address != address) continue;
        // A host heard more than once and still recent keeps its place; one heard a single time
        // can be replaced however recent it is.
        if (h.beacons > 1 && now - h.seenAtMs <= kAnnouncingMs) continue;
        // Among equally old entries the first wins: times 500, 300, 300 give index 1.
        if (oldest < 0 || h.seenAtMs < hosts_[oldest].seenAtMs) oldest = i;
    }
    return oldest;
}

void BeaconListener::forgetOld() {
    const qint64 now = nowMs();
    // A host exactly kFoundHostLifeMs old still stays. As this runs once per period, a silent host
    // can remain listed for up to about one period longer.
    const auto gone =
        hosts_.removeIf([now](const FoundHost &h) { return now - h.seenAtMs > kFoundHostLifeMs; });
    if (gone > 0) Q_EMIT hostsChanged();
}

}  // namespace net
