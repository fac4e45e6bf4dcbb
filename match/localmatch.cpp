#include "match/localmatch.h"

#include "platform/core/random.h"
#include "settings/keylines.h"
#include "settings/layout.h"
#include "settings/results.h"

#include <utility>

namespace {

platform::PadBindings padOf(const SideKeys &k) {
    return {k.up, k.down, k.left, k.right, k.stop, k.hit, k.mirror, k.spinLeft, k.spinRight};
}

}  // namespace

LocalMatch::LocalMatch(MatchView &view) : view_(view) {}

LocalMatch::~LocalMatch() {
    // A match under way when the program closes is kept as it stands.
    finishRecording();
}

void LocalMatch::start(const MatchSetup &setup, const ReplaySetup &recordAs) {
    finishRecording();
    m_ = startingMatch(setup);
    matchOver_ = false;
    score_ = {};
    scoring_ = true;
    setInterval(m_.interval);
    recorder_ = std::make_unique<MatchRecorder>(m_, recordAs);
}

void LocalMatch::courtShown() {
    const settings::KeyBindings keys = settings::readKeyLines(settings::kFileName);
    m_.sides[0].keys = sideKeys(keys, 0);
    m_.sides[1].keys = sideKeys(keys, 1);
    m_.gameNo = m_.gameShown;
}

void LocalMatch::key(platform::AnsiChar c) {
    // Every key press reseeds the game's generator from the clock.
    platform::Randomize();
    run(Step::Key, c, [this, c] { rules::key(m_, c, *this); });
}

void LocalMatch::tick() {
    run(Step::Tick, 0, [this] { rules::tick(m_, *this); });
}

void LocalMatch::resume() {
    setInterval(1);
    view_.showMatch();
}

void LocalMatch::setInterval(int ms) {
    m_.interval = ms;
    view_.setTimerInterval(ms);
}

bool LocalMatch::binds(platform::AnsiChar c) const {
    for (const Side &side : m_.sides)
        for (platform::AnsiChar k : side.keys.list())
            if (k == c) return true;
    return false;
}

std::optional<platform::PadBindings> LocalMatch::padBindings(int player) const {
    // Against the bot player 2 has no controller.
    if (player == 2 && m_.bot) return std::nullopt;
    return padOf(m_.sides[player == 1 ? 0 : 1].keys);
}

void LocalMatch::takeSeed() {
    m_.randSeed = platform::RandSeed;
}

void LocalMatch::giveSeed() {
    platform::RandSeed = m_.randSeed;
}

void LocalMatch::begin(Step step, platform::AnsiChar key) {
    takeSeed();
    reseededOutside_ = false;
    if (!recorder_) return;
    if (step == Step::Key) recorder_->beforeKey(m_, key);
    if (step == Step::Tick) recorder_->beforeTick(m_);
}

void LocalMatch::end(Step step, bool failed) {
    giveSeed();
    if (!recorder_) return;
    // A step that failed part way, or whose events reseeded the generator (the title reseeds it as it
    // shows), left a value the rules alone would not: the recording takes it as it is.
    recorder_->after(m_, step == Step::Tick, failed || reseededOutside_);
    if (matchOver_ || recorder_->full()) finishRecording();
}

void LocalMatch::happen(Match &, const MatchEvent &e) {
    if (e.kind == MatchEventKind::CourtClosed) matchOver_ = true;
    score_.hear(e);
    // Kept before the end's box, so that it is there however the game is left. Player 1 is this keyboard's
    // against the bot, and the one the table follows for two players.
    if (e.kind == MatchEventKind::MatchOver && std::exchange(scoring_, false))
        settings::recordResult(
            m_.bot ? settings::Opponent::bot(m_.botMind.strength) : settings::Opponent::twoPlayers(),
            score_.outcomeFor(1), score_.points(1), score_.points(2));
    // Whatever the windows do meanwhile draws on the game's generator where the match left it.
    platform::RandSeed = m_.randSeed;
    if (e.kind == MatchEventKind::Interval)
        view_.setTimerInterval(e.value);
    else
        view_.carryOut(e);
    reseededOutside_ = reseededOutside_ || m_.randSeed != platform::RandSeed;
    m_.randSeed = platform::RandSeed;
}

void LocalMatch::finishRecording() {
    if (!recorder_) return;
    const std::unique_ptr<MatchRecorder> recorder = std::move(recorder_);
    matchOver_ = false;
    saveReplay(recorder->finish());
}
