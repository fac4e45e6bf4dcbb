// Twenty strokes through the game's own wave players and sound output, heard back from the sound server.
// Run by bench/sound_servers.sh, with the server and its null sink set up; from the build directory.
//   sound_strokes STROKES RECORDING.raw -- RECORDER [ARGUMENTS...]
// RECORDER (parec or pw-record) writes the null sink's monitor to its standard output as raw 44.1 kHz
// 16-bit stereo; it is started here and read here, by a thread that notes on CLOCK_MONOTONIC when every
// piece of it came.
//
// The time of a frame on the server. The null sink takes its frames at 44100 a second of CLOCK_MONOTONIC
// (its timer runs on that clock on both servers), so frame f was mixed at m0 + f / 44100 for one unknown
// m0. A piece of the recording that ends at frame E and is read at time T cannot have come before its last
// frame was mixed: T - E / 44100 >= m0, and the least of these over the whole recording, `origin`, is the
// piece that came the soonest after its mixing. Frame f is then taken as mixed at origin + f / 44100; the
// error is how late even that soonest piece came, no more than one of the recorder's pieces (their size,
// the spread of the delays and the drift between the first and the last third of the recording are
// printed, so that a wrong mapping shows). The least is taken over the pieces within 1.5 s of the frame,
// so that a slow drift between the sink's timer and the clock read here does not add to it. Each stroke is
// also given a bound that needs no mapping at all: the time the piece holding its first frame was read, which
// no sound can beat.
//
// A stroke is the key's time on the same clock (the game loads the sound at the key, then plays it, and so
// does this), its sound found in the recording by its samples: the first place after the key where every
// frame of the file is there, on both sides, each sample equal to the file's or within 1 of it. That is
// the whole sound, found; its key to first sample is from the key to the first frame's time above.
//
// A sound not found whole is looked for by its first frames, then followed frame by frame: where the
// recording leaves the file, the silence the stream put in (and the frames it lost) is counted until the file
// goes on, so that a stream that ran dry shows as gaps of so many frames. Its key to first sample counts
// with the whole sounds' in the median and the 90th percentile.

#include "platform/core/messages.h"
#include "platform/sdl/sdl.h"
#include "platform/sound/waveplayer.h"
#include "tests/wavdata.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

extern char **environ;

namespace {

constexpr int kRate = 44100;
constexpr int kGapMs = 600;        // between strokes, at the least: longer than the longest sound
constexpr int kGapSpreadMs = 47;   // and up to this much more, so the keys fall on every phase of a buffer
constexpr int kLeadInMs = 700;     // of recording before the first stroke, while the streams settle
constexpr int kSearchMs = 250;     // how long after its key a stroke's sound is looked for
constexpr int kEarlyFrames = 441;  // and how early (10 ms): the mapping's own error, were it to be early
// A broken sound's start is found by its first frames, and where it goes on after a gap by the next ones;
// each stretch reaches past the next loud frame of the file, so that a quiet one is not found in silence.
constexpr int kStartFrames = 256;
constexpr int kResumeFrames = 128;
constexpr int kPastLoudFrames = 32;
constexpr int kLoud = 64;
constexpr int kMaxGapFrames = 8192;

qint64 nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Recording {
    std::mutex lock;
    std::vector<std::int16_t> samples;              // left and right in turn
    std::vector<std::pair<qint64, qint64>> pieces;  // for every read: frames up to its end, and when
    std::size_t frames() const { return samples.size() / 2; }
};
Recording recording;

void readFrom(int fd) {
    std::vector<char> buffer(1 << 16);
    std::vector<char> pending;  // bytes of a sample not whole yet
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        const qint64 came = nowNs();
        if (got <= 0) {
            if (got < 0 && errno == EINTR) continue;
            return;
        }
        pending.insert(pending.end(), buffer.begin(), buffer.begin() + got);
        const std::size_t whole = pending.size() / 4 * 4;
        std::lock_guard held(recording.lock);
        const std::size_t at = recording.samples.size();
        recording.samples.resize(at + whole / 2);
        std::memcpy(recording.samples.data() + at, pending.data(), whole);
        pending.erase(pending.begin(), pending.begin() + qsizetype(whole));
        recording.pieces.emplace_back(qint64(recording.frames()), came);
    }
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double maxOf(const std::vector<double> &v) {
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

// The least of read time less the frames' own time, over the pieces from `from` to `to`.
qint64 originOver(const std::vector<std::pair<qint64, qint64>> &pieces, std::size_t from, std::size_t to) {
    qint64 least = std::numeric_limits<qint64>::max();
    for (std::size_t i = from; i < to; ++i)
        least = std::min(least, pieces[i].second - pieces[i].first * 1'000'000'000 / kRate);
    return least;
}

// Whether the whole of `source` is at frame `at` of the stereo recording, on both sides, within 1.
bool wholeAt(const std::vector<std::int16_t> &rec, qint64 at, const std::vector<std::int16_t> &source,
             int *off) {
    if (at < 0 || std::size_t(at) + source.size() > rec.size() / 2) return false;
    int ones = 0;
    for (std::size_t j = 0; j < source.size(); ++j) {
        for (int side = 0; side < 2; ++side) {
            const int d = std::abs(int(rec[2 * (std::size_t(at) + j) + std::size_t(side)]) - int(source[j]));
            if (d > 1) return false;
            ones += d;
        }
    }
    *off = ones;
    return true;
}

bool sameFrame(const std::vector<std::int16_t> &rec, qint64 at, const std::vector<std::int16_t> &source,
               std::size_t j) {
    const std::size_t r = 2 * std::size_t(at);
    return std::abs(int(rec[r]) - int(source[j])) <= 1 && std::abs(int(rec[r + 1]) - int(source[j])) <= 1;
}

// The file's first loud frame from frame `j` on; its end where none is.
std::size_t loudFrom(const std::vector<std::int16_t> &source, std::size_t j) {
    while (j < source.size() && std::abs(int(source[j])) <= kLoud) ++j;
    return j;
}

// Whether `n` frames of the file from frame `j` on, and on past its next loud frame (or all that is left of
// it), are at frame `at`.
bool goesOnAt(const std::vector<std::int16_t> &rec, qint64 at, const std::vector<std::int16_t> &source,
              std::size_t j, std::size_t n) {
    const std::size_t end = std::min(source.size(), std::max(j + n, loudFrom(source, j) + kPastLoudFrames));
    if (at < 0 || std::size_t(at) + (end - j) > rec.size() / 2) return false;
    for (std::size_t k = j; k < end; ++k)
        if (!sameFrame(rec, at + qint64(k - j), source, k)) return false;
    return true;
}

// Where the recording leaves the file: the silence the stream put in there, and the file's frames it never
// played (a stream that ran dry may drop what came late, as PulseAudio does where its read index has passed
// the write index).
struct Gap {
    qint64 silence = 0;
    qint64 lost = 0;
};

struct Breaks {
    std::vector<Gap> gaps;
    bool lost = false;  // the file was left and never taken up again
};

bool silentAt(const std::vector<std::int16_t> &rec, qint64 at) {
    const std::size_t r = 2 * std::size_t(at);
    return std::abs(int(rec[r])) <= 1 && std::abs(int(rec[r + 1])) <= 1;
}

// The file followed through the recording from frame `at`, where its first frames are. Where the recording
// leaves it, the file is looked for again where the silence there ends: the same frame of the file, or a
// later one.
Breaks followBroken(const std::vector<std::int16_t> &rec, qint64 at,
                    const std::vector<std::int16_t> &source) {
    Breaks b;
    const qint64 recFrames = qint64(rec.size() / 2);
    std::size_t j = 0;
    // A quiet end cannot be told from the silence after it.
    while (loudFrom(source, j) < source.size()) {
        if (at >= recFrames) {
            b.lost = true;
            break;
        }
        if (sameFrame(rec, at, source, j)) {
            ++at;
            ++j;
            continue;
        }
        qint64 silence = 0;
        while (at + silence < recFrames && silence <= kMaxGapFrames && silentAt(rec, at + silence)) ++silence;
        bool resumed = false;
        for (std::size_t next = j; next < std::min(source.size(), j + kMaxGapFrames) && !resumed; ++next) {
            if (goesOnAt(rec, at + silence, source, next, kResumeFrames)) {
                b.gaps.push_back({silence, qint64(next - j)});
                at += silence;
                j = next;
                resumed = true;
            }
        }
        if (!resumed) {
            b.lost = true;
            break;
        }
    }
    return b;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double rank = p * double(v.size() - 1);
    const auto lo = std::size_t(std::floor(rank));
    const std::size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (rank - double(lo));
}

struct Stroke {
    qint64 keyNs = 0;
    double loadMs = 0;
    int which = 0;
};

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    int dashes = 1;
    while (dashes < argc && std::strcmp(argv[dashes], "--") != 0) ++dashes;
    if (dashes != 3 || dashes + 1 >= argc) {
        std::fprintf(stderr, "usage: sound_strokes STROKES RECORDING.raw -- RECORDER [ARGUMENTS...]\n");
        return 2;
    }
    const int strokes = std::atoi(argv[1]);
    platform::setBoxHook([](const platform::Box &b) {
        std::fprintf(stderr, "box: %s\n", qPrintable(b.text));
        return true;
    });
    // The game's two players: the misses on one, the hits on the other, each loaded at its stroke.
    const QStringList names{"pl2.wav",   "beat3.wav", "pl3.wav",   "beat5.wav", "pl4.wav",
                            "beat2.wav", "pl5.wav",   "beat4.wav", "beat6.wav"};
    std::vector<std::vector<std::int16_t>> sources;
    for (const QString &name : names)
        sources.push_back(readMono16(QDir::current().filePath(u"sound/" + name)));
    platform::WavPlayer misses, hits;
    platform::openSoundOutput();  // as «Играть» does: SDL loaded, its device open
    if (!platform::soundOutputIsOpen()) return 1;
    const char *driver = platform::sdl().loaded()->GetCurrentAudioDriver();
    std::printf("sdl_audio_driver %s\n", driver ? driver : "?");

    int out[2];
    if (::pipe(out) != 0) return 1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    pid_t recorder = 0;
    if (posix_spawnp(&recorder, argv[dashes + 1], &actions, nullptr, argv + dashes + 1, environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[dashes + 1]);
        return 1;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::thread reader(readFrom, out[0]);
    for (int waited = 0; waited < 5000; waited += 10) {
        {
            std::lock_guard held(recording.lock);
            if (recording.frames() > 0) break;
        }
        QThread::msleep(10);
    }
    QThread::msleep(kLeadInMs);

    std::minstd_rand spread(20240613);
    std::vector<Stroke> played;
    for (int i = 0; i < strokes; ++i) {
        Stroke s;
        s.which = i % int(names.size());
        platform::WavPlayer &player = names[s.which].startsWith(u"beat") ? misses : hits;
        s.keyNs = nowNs();
        player.loadFromFile(QDir::current().filePath(u"sound/" + names[s.which]));
        s.loadMs = double(nowNs() - s.keyNs) / 1e6;
        player.play();
        played.push_back(s);
        QThread::msleep(kGapMs + int(spread() % (kGapSpreadMs + 1)));
    }
    QThread::msleep(400);
    ::kill(recorder, SIGINT);
    ::waitpid(recorder, nullptr, 0);
    reader.join();
    ::close(out[0]);

    std::lock_guard held(recording.lock);
    const std::vector<std::int16_t> &rec = recording.samples;
    const auto &pieces = recording.pieces;
    if (FILE *f = std::fopen(argv[2], "wb")) {
        std::fwrite(rec.data(), 2, rec.size(), f);
        std::fclose(f);
    }
    if (pieces.size() < 30) {
        std::fprintf(stderr, "the recorder gave %zu pieces\n", pieces.size());
        return 1;
    }
    // The pieces of the first few hundred milliseconds are left out: a recorder may hand over its start late.
    std::size_t first = 0;
    while (first < pieces.size() && pieces[first].first < kRate / 5) ++first;
    const qint64 origin = originOver(pieces, first, pieces.size());
    const std::size_t third = (pieces.size() - first) / 3;
    const double driftMs = double(originOver(pieces, pieces.size() - third, pieces.size()) -
                                  originOver(pieces, first, first + third)) /
                           1e6;
    std::vector<double> delays, sizes;
    for (std::size_t i = first; i < pieces.size(); ++i) {
        delays.push_back(double(pieces[i].second - pieces[i].first * 1'000'000'000 / kRate - origin) / 1e6);
        sizes.push_back(double(pieces[i].first - pieces[i - 1].first) * 1000.0 / kRate);
    }
    // Where the two clocks stray apart a little over the recording (the servers' null sinks keep their pace
    // by their own timers), each frame is placed by the pieces within a second and a half of it.
    const auto frameTime = [&](qint64 f) {
        const qint64 window = qint64(kRate) * 3 / 2;
        const auto from = std::lower_bound(pieces.begin() + qsizetype(first), pieces.end(), f - window,
                                           [](const auto &piece, qint64 v) { return piece.first < v; });
        const auto to = std::lower_bound(from, pieces.end(), f + window,
                                         [](const auto &piece, qint64 v) { return piece.first < v; });
        return originOver(pieces, std::size_t(from - pieces.begin()), std::size_t(to - pieces.begin())) +
               f * 1'000'000'000 / kRate;
    };
    const auto readTime = [&](qint64 f) {
        const auto p = std::upper_bound(pieces.begin(), pieces.end(), f,
                                        [](qint64 v, const auto &piece) { return v < piece.first; });
        return p == pieces.end() ? pieces.back().second : p->second;
    };

    int whole = 0, exact = 0, broken = 0, dry = 0, gapCount = 0;
    qint64 gapFrames = 0;
    std::vector<double> latencies, bounds, loads;
    for (int i = 0; i < strokes; ++i) {
        const Stroke &s = played[std::size_t(i)];
        const std::vector<std::int16_t> &src = sources[std::size_t(s.which)];
        const qint64 keyFrame = (s.keyNs - origin) * kRate / 1'000'000'000;
        const qint64 from = std::max<qint64>(0, keyFrame - kEarlyFrames);
        const qint64 to = keyFrame + qint64(kSearchMs) * kRate / 1000;
        qint64 at = -1;
        int ones = 0;
        for (qint64 lag = from; lag < to; ++lag) {
            if (wholeAt(rec, lag, src, &ones)) {
                at = lag;
                break;
            }
        }
        loads.push_back(s.loadMs);
        if (at < 0) {
            ++broken;
            for (qint64 lag = from; lag < to && at < 0; ++lag)
                if (goesOnAt(rec, lag, src, 0, kStartFrames)) at = lag;
            if (at < 0) {
                std::printf("stroke %2d %-9s BROKEN: not even its start within %d ms of its key\n", i + 1,
                            qPrintable(names[s.which]), kSearchMs);
                continue;
            }
            const Breaks b = followBroken(rec, at, src);
            QString sizes;
            for (const Gap &g : b.gaps) {
                sizes += (sizes.isEmpty() ? "" : " ") + QString::number(g.silence);
                if (g.lost) sizes += QStringLiteral("/-%1").arg(g.lost);
                gapFrames += g.silence;
            }
            gapCount += int(b.gaps.size());
            dry += std::any_of(b.gaps.begin(), b.gaps.end(), [](const Gap &g) { return g.silence > 0; });
            const double latency = double(frameTime(at) - s.keyNs) / 1e6;
            latencies.push_back(latency);
            std::printf(
                "stroke %2d %-9s BROKEN: %zu gaps of [%s] frames (silence/-lost)%s, key_to_first_sample_ms "
                "%.1f\n",
                i + 1, qPrintable(names[s.which]), b.gaps.size(), qPrintable(sizes),
                b.lost ? ", then lost" : "", latency);
            continue;
        }
        ++whole;
        exact += ones == 0;
        const double latency = double(frameTime(at) - s.keyNs) / 1e6;
        const double bound = double(readTime(at) - s.keyNs) / 1e6;
        latencies.push_back(latency);
        bounds.push_back(bound);
        std::printf("stroke %2d %-9s whole, %s key_to_first_sample_ms %.1f (read by %.1f; load %.2f)\n",
                    i + 1, qPrintable(names[s.which]), ones ? "samples within 1," : "bit for bit,", latency,
                    bound, s.loadMs);
    }
    std::printf("recorder_piece_ms_median %.1f\n", median(sizes));
    std::printf("recorder_delay_ms_median %.1f max %.1f\n", median(delays), maxOf(delays));
    std::printf("mapping_drift_ms %.2f\n", driftMs);
    std::printf("whole_sounds %d of %d (%d bit for bit)\n", whole, strokes, exact);
    // Frames lost with no silence in their place are more likely the recorder's, late to read the monitor.
    std::printf("strokes_not_whole %d of %d, with_silence_put_in %d, gaps %d, silence_frames %lld\n", broken,
                strokes, dry, gapCount, static_cast<long long>(gapFrames));
    std::printf("key_to_first_sample_ms_median %.1f\n", median(latencies));
    std::printf("key_to_first_sample_ms_p90 %.1f\n", percentile(latencies, 0.9));
    std::printf("key_to_first_sample_ms_max %.1f\n", maxOf(latencies));
    std::printf("key_to_read_ms_median %.1f\n", median(bounds));
    std::printf("load_ms_median %.2f\n", median(loads));
    return whole == strokes ? 0 : 1;
}
