#include "rules/replay.h"

#include "platform/core/log.h"
#include "platform/text/bytes.h"
#include "platform/text/cp1251.h"
#include "platform/text/replacefile.h"
#include "rules/fields.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kMagic[] = "ZINTRARP";
constexpr int kMagicSize = 8;
constexpr std::uint8_t kFormat = 1;
constexpr int kMaxVersionBytes = 64;
// The versions that run a match by the very rules of this one, so that their recordings play to the same end.
// A release whose rules differ starts the list again with its own version alone.
constexpr std::array<std::string_view, 2> kSameRules = {"1.0", "1.1"};
constexpr bool playsBySameRules(std::string_view version) {
    return std::find(kSameRules.begin(), kSameRules.end(), version) != kSameRules.end();
}
static_assert(playsBySameRules(ZINTRA_VERSION),
              "a new version must say here whether the recordings of the versions before it still play");

enum Op : std::uint8_t {
    kTicks = 0x01,
    kKey = 0x02,
    kReseed = 0x03,
    kSnapshot = 0x04,
    kFix = 0x05,
    kChecksum = 0x06,
    kEnd = 0x07,
};

using platform::ByteWriter;
using platform::unzigzag;
using platform::zigzag;

void putFields(QByteArray &out, const Match &m) {
    ByteWriter w(out);
    forEachField(m, [&w](const auto &v, std::int64_t, std::int64_t) { w.varint(zigzag(std::int64_t(v))); });
}

QByteArray nameBytes(const QString &name) {
    return platform::toCp1251(name).left(kReplayMaxNameBytes);
}

// Reads what a replay holds, checking every size before it reads and every number against its range.
class Reader : public platform::ByteReader {
  public:
    Reader(const QByteArray &bytes, qsizetype pos) : ByteReader(bytes) { skip(pos); }

    bool value(Match &m) {
        forEachField(m, [this](auto &v, std::int64_t lo, std::int64_t hi) {
            const std::int64_t x = unzigzag(varint());
            if (x < lo || x > hi) fail();
            if (ok()) v = std::remove_reference_t<decltype(v)>(x);
        });
        return ok();
    }
};

struct ReplayItem {
    Op op = kEnd;
    platform::AnsiChar key = 0;
    std::int64_t count = 0;
    std::uint64_t checksum = 0;
    Match value;
};

// The next item; false on anything that is not one. `reseed` is the last seed reseeded, and follows.
bool readItem(Reader &r, ReplayItem &item, std::uint32_t &reseed) {
    const std::uint8_t op = r.u8();
    if (!r.ok()) return false;
    item.op = Op(op);
    switch (op) {
        case kTicks:
            item.count = std::int64_t(r.varint());
            return r.ok() && item.count >= 1 && item.count <= kReplayMaxTicks;
        case kKey:
            item.key = r.u8();
            return r.ok();
        case kReseed: {
            const std::int64_t d = unzigzag(r.varint());
            const std::int64_t seed = std::int64_t(reseed) + d;
            if (!r.ok() || seed < 0 || seed > matchfields::kU32) return false;
            reseed = std::uint32_t(seed);
            return true;
        }
        case kSnapshot:
        case kFix:
            return r.value(item.value);
        case kChecksum:
            item.checksum = r.u64();
            return r.ok();
        case kEnd:
            return true;
        default:
            return false;
    }
}

// The recorder compares the value before every step with the one the last step left, and nearly always
// nothing but the generator's seed (at a key) has changed in between: the value is then still the copy it
// took, byte for byte, and that is told at a fraction of comparing every field. The events are no state and
// are left out; padding may differ without the values differing, and then the fields are compared.
bool sameValue(const Match &a, const Match &b) {
    static_assert(std::is_trivially_copyable_v<Match>);
    const auto *pa = reinterpret_cast<const unsigned char *>(&a);
    const auto *pb = reinterpret_cast<const unsigned char *>(&b);
    const std::size_t events = std::size_t(reinterpret_cast<const unsigned char *>(&a.events) - pa);
    const std::size_t afterEvents = events + sizeof(MatchEvents);
    if (std::memcmp(pa, pb, events) == 0 &&
        std::memcmp(pa + afterEvents, pb + afterEvents, sizeof(Match) - afterEvents) == 0)
        return true;
    return a == b;
}

}  // namespace

QString replayProgramVersion() {
    return QStringLiteral(ZINTRA_VERSION);
}

QByteArray encodeReplay(const Replay &replay) {
    QByteArray out(kMagic, kMagicSize);
    out.append(char(kFormat));
    const QByteArray version = replay.setup.version.toLatin1().left(kMaxVersionBytes);
    out.append(char(version.size()));
    out.append(version);
    out.append(char(replay.setup.kind));
    out.append(char(replay.setup.grass ? 1 : 0));
    for (const QString &name : {replay.setup.name1, replay.setup.name2}) {
        const QByteArray bytes = nameBytes(name);
        ByteWriter(out).u16(std::uint16_t(bytes.size())).bytes(bytes);
    }
    putFields(out, replay.start);
    out.append(replay.items);
    return out;
}

std::variant<Replay, ReplayRefusal> decodeReplay(const QByteArray &bytes) {
    if (bytes.size() > kReplayMaxBytes) return ReplayRefusal::TooLarge;
    if (bytes.size() < kMagicSize + 2 || bytes.left(kMagicSize) != QByteArray(kMagic, kMagicSize))
        return ReplayRefusal::Broken;
    Reader r(bytes, kMagicSize);
    if (r.u8() != kFormat) return ReplayRefusal::OtherVersion;
    const int versionSize = r.u8();
    const QByteArray version = r.bytes(versionSize).toByteArray();
    if (!r.ok()) return ReplayRefusal::Broken;
    if (!playsBySameRules(std::string_view(version.constData(), std::size_t(version.size()))))
        return ReplayRefusal::OtherVersion;

    Replay replay;
    replay.setup.version = QString::fromLatin1(version);
    const std::uint8_t kind = r.u8();
    const std::uint8_t court = r.u8();
    if (!r.ok() || kind > 1 || court > 1) return ReplayRefusal::Broken;
    replay.setup.kind = ReplayKind(kind);
    replay.setup.grass = court == 1;
    QString *names[] = {&replay.setup.name1, &replay.setup.name2};
    for (QString *name : names) {
        const int size = r.u16();
        if (!r.ok() || size > kReplayMaxNameBytes) return ReplayRefusal::Broken;
        *name = platform::fromCp1251(r.bytes(size).toByteArray());
    }
    if (!r.ok() || !r.value(replay.start)) return ReplayRefusal::Broken;

    // The items, all of them, before anything is played.
    const qsizetype itemsFrom = r.pos();
    std::uint32_t reseed = replay.start.randSeed;
    int keys = 0;
    ReplayItem item;
    for (;;) {
        if (!readItem(r, item, reseed)) return ReplayRefusal::Broken;
        if (item.op == kEnd) break;
        if (item.op == kKey && ++keys > kReplayMaxKeysPerTick) return ReplayRefusal::Broken;
        if (item.op == kTicks) {
            keys = 0;
            replay.ticks += item.count;
            if (replay.ticks > kReplayMaxTicks) return ReplayRefusal::TooLarge;
        }
    }
    if (r.pos() != bytes.size()) return ReplayRefusal::Broken;
    replay.items = bytes.mid(itemsFrom);
    return replay;
}

std::variant<Replay, ReplayRefusal> readReplayFile(const QString &path) {
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) return ReplayRefusal::Unreadable;
    if (f.size() > kReplayMaxBytes) return ReplayRefusal::TooLarge;
    // Read one byte past the limit, so that a file that grows meanwhile is still refused.
    const QByteArray bytes = f.read(kReplayMaxBytes + 1);
    return decodeReplay(bytes);
}

namespace {

// Old replays removed at most at one save: a folder of thousands drains over a few matches instead of
// holding the window at one match's end.
constexpr int kReplaysPrunedPerSave = 100;
constexpr std::size_t kReplayNameSize = 26;

bool digitsAt(std::string_view s, std::size_t from, std::size_t count, int lo, int hi) {
    int v = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    return v >= lo && v <= hi;
}

// The names saveReplay gives, yyyyMMdd-HHmmss-zzz-NN.zrp, and nothing else: a player's own files never are
// the game's to remove.
bool isReplayName(std::string_view name) {
    return name.size() == kReplayNameSize && digitsAt(name, 0, 4, 0, 9999) && digitsAt(name, 4, 2, 1, 12) &&
           digitsAt(name, 6, 2, 1, 31) && name[8] == '-' && digitsAt(name, 9, 2, 0, 23) &&
           digitsAt(name, 11, 2, 0, 59) && digitsAt(name, 13, 2, 0, 59) && name[15] == '-' &&
           digitsAt(name, 16, 3, 0, 999) && name[19] == '-' && digitsAt(name, 20, 2, 0, 99) &&
           name.substr(22) == ".zrp";
}

// Removes the oldest of the game's replays in replays/ beyond the last kReplaysKept, never `written`, and
// what killed saves of replays left there (platform::leftoverBase). Only regular files of the game's names
// count, and the folder is not gone into through a link: one that leads elsewhere is a folder the player
// chose, where files that look like ours may be kept on purpose.
void pruneReplays(const QString &written) {
    const int dirFd = ::open("replays", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0) {
        static bool told = false;
        struct stat st {};
        if (::lstat("replays", &st) == 0 && S_ISLNK(st.st_mode) && !std::exchange(told, true))
            qCWarning(platform::logFiles,
                      "replays/ is a link: the replays are written there, and none pruned");
        return;
    }
    DIR *dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    const QByteArray keep = QFile::encodeName(written);
    std::vector<std::string> names;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        const bool replay = isReplayName(name) && name != keep.constData();
        // What a save killed before it took its name left: no later save has that name to clear it.
        const bool leftover = !replay && name.size() > kReplayNameSize && name[kReplayNameSize] == '.' &&
                              isReplayName(name.substr(0, kReplayNameSize)) &&
                              platform::leftoverBase(name) == name.substr(0, kReplayNameSize);
        if (!replay && !leftover) continue;
        // The type from the folder itself where the file system gives it, so that no file is looked at.
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            regular = ::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
        }
        if (regular && leftover) ::unlinkat(dirFd, entry->d_name, 0);
        if (regular && replay) names.emplace_back(name);
    }
    // The written one is kept besides these, even where the clock went back and its name sorts first.
    const std::ptrdiff_t excess = std::ptrdiff_t(names.size()) - (kReplaysKept - 1);
    const std::ptrdiff_t prune = std::min<std::ptrdiff_t>(excess, kReplaysPrunedPerSave);
    if (prune > 0) {
        // The names sort by time: the oldest first.
        std::partial_sort(names.begin(), names.begin() + prune, names.end());
        // unlinkat removes the entry itself: a link put there meanwhile goes, never what it leads to.
        for (std::ptrdiff_t i = 0; i < prune; ++i) ::unlinkat(dirFd, names[std::size_t(i)].c_str(), 0);
    }
    ::closedir(dir);
}

}  // namespace

bool isPrunedReplayName(const QString &fileName) {
    const QByteArray name = QFile::encodeName(fileName);
    return isReplayName(std::string_view(name.constData(), std::size_t(name.size())));
}

std::optional<QString> saveReplay(const Replay &replay) {
    QDir dir(QDir::current().filePath(QStringLiteral("replays")));
    if (!dir.mkpath(QStringLiteral("."))) {
        qCWarning(platform::logFiles, "replays/ cannot be made: the match is not kept");
        return std::nullopt;
    }
    // Names sort by the time the match ended; matches ended within one millisecond take the next number.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString name;
    for (int n = 0; n < 100 && name.isEmpty(); ++n) {
        const QString candidate = QStringLiteral("%1-%2.zrp").arg(stamp).arg(n, 2, 10, QLatin1Char('0'));
        if (!dir.exists(candidate)) name = candidate;
    }
    if (name.isEmpty()) return std::nullopt;
    const QString path = dir.filePath(name);
    if (const auto error = platform::replaceFile(path, encodeReplay(replay), platform::Leftovers::Leave)) {
        qCWarning(platform::logFiles, "%s cannot be written: %s", qUtf8Printable(path),
                  qUtf8Printable(*error));
        return std::nullopt;
    }
    pruneReplays(name);
    return path;
}

MatchRecorder::MatchRecorder(const Match &start, const ReplaySetup &setup)
    : last_(start), lastReseed_(start.randSeed) {
    replay_.setup = setup;
    replay_.start = start;
    replay_.start.events.clear();
}

void MatchRecorder::put(std::uint8_t byte) {
    replay_.items.append(char(byte));
}

void MatchRecorder::putValue(std::uint8_t op, const Match &m) {
    flushRun();
    put(op);
    putFields(replay_.items, m);
    last_ = m;
}

void MatchRecorder::flushRun() {
    if (pendingRun_ == 0) return;
    put(kTicks);
    ByteWriter(replay_.items).varint(std::uint64_t(pendingRun_));
    pendingRun_ = 0;
}

void MatchRecorder::checkFull() {
    // Room for the end, a value and a checksum is always kept.
    if (replay_.items.size() > kReplayMaxBytes - 4096 || ticks_ >= kReplayMaxTicks ||
        keysThisTick_ >= kReplayMaxKeysPerTick)
        full_ = true;
}

void MatchRecorder::catchUp(const Match &now) {
    if (sameValue(now, last_)) return;
    Match reseeded = last_;
    reseeded.randSeed = now.randSeed;
    if (sameValue(reseeded, now)) {
        flushRun();
        put(kReseed);
        ByteWriter(replay_.items).varint(zigzag(std::int64_t(now.randSeed) - std::int64_t(lastReseed_)));
        lastReseed_ = now.randSeed;
        last_.randSeed = now.randSeed;
        return;
    }
    putValue(kSnapshot, now);
}

void MatchRecorder::beforeKey(const Match &now, platform::AnsiChar key) {
    if (full_) return;
    catchUp(now);
    flushRun();
    put(kKey);
    put(key);
    ++keysThisTick_;
    checkFull();
}

void MatchRecorder::beforeTick(const Match &now) {
    if (full_) return;
    catchUp(now);
    if (keysThisTick_ > 0) flushRun();
    ++pendingRun_;
    keysThisTick_ = 0;
}

void MatchRecorder::after(const Match &now, bool tick, bool failed) {
    if (full_) return;
    if (failed) putValue(kFix, now);
    last_ = now;
    if (!tick) return;
    ++ticks_;
    if (ticks_ % kReplayChecksumEvery == 0) {
        flushRun();
        put(kChecksum);
        ByteWriter(replay_.items).u64(matchChecksum(now));
    }
    checkFull();
}

void MatchRecorder::tick(const net::TickInput &input, const Match &after) {
    if (full_) return;
    for (const net::PlayerKeys &keys : input.players) {
        for (const platform::AnsiChar c : keys) {
            flushRun();
            put(kKey);
            put(c);
            ++keysThisTick_;
        }
    }
    if (keysThisTick_ > 0) flushRun();
    keysThisTick_ = 0;
    ++pendingRun_;
    ++ticks_;
    last_ = after;
    if (ticks_ % kReplayChecksumEvery == 0) {
        flushRun();
        put(kChecksum);
        ByteWriter(replay_.items).u64(matchChecksum(after));
    }
    checkFull();
}

Replay MatchRecorder::finish() {
    Replay out = replay_;
    if (pendingRun_ > 0) {
        out.items.append(char(kTicks));
        ByteWriter(out.items).varint(std::uint64_t(pendingRun_));
    }
    out.items.append(char(kChecksum));
    ByteWriter(out.items).u64(matchChecksum(last_));
    out.items.append(char(kEnd));
    out.ticks = ticks_;
    return out;
}

ReplayPlayer::ReplayPlayer(const Replay &replay)
    : replay_(replay), m_(replay.start), lastReseed_(replay.start.randSeed) {}

ReplayPlayer::Result ReplayPlayer::next() {
    m_.events.clear();
    MatchOutside &out = rules::keepInValue();
    ReplayItem item;
    for (;;) {
        if (runLeft_ > 0) {
            --runLeft_;
            rules::tick(m_, out);
            ++ticksRun_;
            return afterTick();
        }
        Reader r(replay_.items, pos_);
        if (!readItem(r, item, lastReseed_)) return Result::Ended;
        pos_ = r.pos();
        switch (item.op) {
            case kTicks:
                runLeft_ = item.count;
                break;
            case kKey:
                rules::key(m_, item.key, out);
                break;
            case kReseed:
                m_.randSeed = lastReseed_;
                break;
            case kSnapshot:
            case kFix: {
                const MatchEvents events = m_.events;
                m_ = item.value;
                m_.events = events;
                break;
            }
            case kChecksum:
                if (matchChecksum(m_) != item.checksum) return Result::Mismatch;
                break;
            case kEnd:
                return Result::Ended;
        }
    }
}

ReplayPlayer::Result ReplayPlayer::afterTick() {
    if (runLeft_ > 0) return Result::Ticked;
    // What the file says of the tick just run: the value where it failed part way, and its checksum.
    ReplayItem item;
    for (;;) {
        std::uint32_t reseed = lastReseed_;
        Reader r(replay_.items, pos_);
        if (!readItem(r, item, reseed) || (item.op != kFix && item.op != kChecksum)) return Result::Ticked;
        pos_ = r.pos();
        if (item.op == kChecksum && matchChecksum(m_) != item.checksum) return Result::Mismatch;
        if (item.op == kFix) {
            const MatchEvents events = m_.events;
            m_ = item.value;
            m_.events = events;
        }
    }
}
