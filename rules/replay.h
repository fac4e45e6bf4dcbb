#pragma once

// Replays: a match written down as the value it started from and what came to it tick by tick, so that it
// can be run again through the rules and end in the very same states.
//
// The file, little-endian throughout:
//   "ZINTRARP", format (u8, 1), the program's version (u8 length, ASCII),
//   kind (u8: 0 a local match, 1 a network match), court (u8: 0 sand, 1 grass),
//   the two names (u16 length each, code page 1251), the starting value (every field of matchfields.h, in
//   its order, as a zigzag varint), then the items up to the end item:
//     0x01 n        n ticks run now (n >= 1, a varint): the keys given since the last tick belong to the
//     first 0x02 c        a key character, for the tick that follows it 0x03 d        the game's generator
//     reseeded (a key of a local match reseeds it from the clock): the
//                   seed is the last one reseeded (at first, the starting value's) plus d (zigzag varint)
//     0x04 value    the value as it stood before the next step: something outside the rules changed it
//     0x05 value    the value as the last step left it, where that step failed part way
//     0x06 sum      matchChecksum (u64) of the value after the ticks so far, every 128 ticks and at the end
//     0x07          the end
// A reader takes nothing from the file as a path, a command or markup; the names are plain text.

#include "rules/match.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

inline constexpr qint64 kReplayMaxBytes = 8 * 1024 * 1024;
inline constexpr std::int64_t kReplayMaxTicks = 10'000'000;  // 41 hours of play
inline constexpr int kReplayMaxKeysPerTick = 4096;
inline constexpr int kReplayMaxNameBytes = 4096;
inline constexpr int kReplayChecksumEvery = 128;
inline constexpr int kReplaysKept = 20;

enum class ReplayKind : std::uint8_t { Local, Network };

struct ReplaySetup {
    ReplayKind kind = ReplayKind::Local;
    QString version;  // the program's that recorded it
    QString name1, name2;
    bool grass = false;
};

struct Replay {
    ReplaySetup setup;
    Match start;
    QByteArray items;  // from the first item to the end item, as the file holds them
    std::int64_t ticks = 0;
};

// Why a replay cannot be played; the windows word it (match/wording.h).
enum class ReplayRefusal : std::uint8_t { OtherVersion, Broken, TooLarge, Unreadable };

// This program's version, as its replays name it.
QString replayProgramVersion();

QByteArray encodeReplay(const Replay &replay);
// Every size is checked before it is read, and the whole file before anything is played. A recording of
// another version plays where that version's rules are this one's; any other is refused as OtherVersion.
std::variant<Replay, ReplayRefusal> decodeReplay(const QByteArray &bytes);
std::variant<Replay, ReplayRefusal> readReplayFile(const QString &path);
// Writes the replay into replays/ of the working directory under a name that sorts by time, and keeps the
// last kReplaysKept of the game's own there: regular files of the names it gives, never a player's file of
// any other name, and none at all where replays/ is a link. The file's path, or nothing when it could not be
// written.
std::optional<QString> saveReplay(const Replay &replay);
// Whether a file name in replays/ is one saveReplay gives, and so one that pruning may remove.
bool isPrunedReplayName(const QString &fileName);

// Writes a match down as it is played.
class MatchRecorder {
  public:
    MatchRecorder(const Match &start, const ReplaySetup &setup);

    // A local match: the value before each key and each tick as the window runs them (what changed it in
    // between is written first), and after each, with whether it failed part way.
    void beforeKey(const Match &now, platform::AnsiChar key);
    void beforeTick(const Match &now);
    void after(const Match &now, bool tick, bool failed);
    // A network match: one tick on both players' known keys, and the value after it.
    void tick(const net::TickInput &input, const Match &after);

    // As long as a reader would take: past that nothing more is written.
    bool full() const { return full_; }
    std::int64_t ticks() const { return ticks_; }
    // The replay so far, ended.
    Replay finish();

  private:
    void catchUp(const Match &now);
    void put(std::uint8_t byte);
    void putValue(std::uint8_t op, const Match &m);
    void flushRun();
    void checkFull();

    Replay replay_;
    Match last_;
    std::uint32_t lastReseed_;
    std::int64_t ticks_ = 0;
    std::int64_t pendingRun_ = 0;
    int keysThisTick_ = 0;
    bool full_ = false;
};

// Runs a replay tick by tick.
class ReplayPlayer {
  public:
    explicit ReplayPlayer(const Replay &replay);
    enum class Result { Ticked, Ended, Mismatch };
    // Runs up to the end of the next tick: its keys, the tick, and what the file says came after it. The
    // events of the keys and the tick are in value().events.
    Result next();
    const Match &value() const { return m_; }
    const Replay &replay() const { return replay_; }
    std::int64_t ticksRun() const { return ticksRun_; }

  private:
    Result afterTick();
    Replay replay_;
    Match m_;
    qsizetype pos_ = 0;
    std::uint32_t lastReseed_;
    std::int64_t runLeft_ = 0;
    std::int64_t ticksRun_ = 0;
};
