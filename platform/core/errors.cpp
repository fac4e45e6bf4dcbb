#include "platform/core/errors.h"

#include "platform/core/messages.h"
#include "platform/core/timer.h"

#include <QPointer>

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
namespace {

using HandlerKey = std::pair<const void *, std::string_view>;

// Handlers whose error box is open at the moment.
std::set<HandlerKey> &reporting() {
    static std::set<HandlerKey> keys;
    return keys;
}

// The owners of the handlers under way, innermost last.
std::vector<const void *> &running() {
    static std::vector<const void *> owners;
    return owners;
}

// The timer each owner holds while its error boxes are open. A timer that is gone is left alone.
struct Held {
    const void *owner;
    QPointer<Timer> timer;
};
std::vector<Held> &holds() {
    static std::vector<Held> h;
    return h;
}

}  // namespace

void fail(const QString &text) {
    throw Failure(text);
}

void reportFailure(const QString &text) {
    QString shown = text.trimmed();
    if (!shown.isEmpty() && !shown.endsWith(u'.')) shown += u'.';
    showErrorBox(kAppTitle, shown);
}

void showErrorBox(const QString &caption, const QString &text) {
    std::vector<QPointer<Timer>> held;
    for (const Held &h : holds()) {
        if (!h.timer || std::find(running().begin(), running().end(), h.owner) == running().end()) continue;
        h.timer->hold();
        held.push_back(h.timer);
    }
    showBox({BoxKind::Error, caption, text});
    for (const QPointer<Timer> &t : held)
        if (t) t->release();
}

void holdWhileReporting(const void *owner, Timer &timer) {
    auto &h = holds();
    // A new window may stand where an old one stood: the newest registration counts.
    std::erase_if(h, [owner](const Held &e) { return e.owner == owner || !e.timer; });
    h.push_back({owner, &timer});
}

namespace detail {

bool isReporting(const void *owner, const char *name) {
    return reporting().contains(HandlerKey{owner, name});
}

void reportCurrent(const void *owner, const char *name) {
    QString text;
    try {
        throw;
    } catch (const Failure &f) {
        text = f.text();
    } catch (const std::exception &e) {
        text = QString::fromLocal8Bit(e.what());
    } catch (...) {
        text = QStringLiteral("Unknown error");
    }
    const HandlerKey key{owner, name};
    reporting().insert(key);
    reportFailure(text);
    reporting().erase(key);
}

Running::Running(const void *owner) {
    running().push_back(owner);
}

Running::~Running() {
    running().pop_back();
}

}  // namespace detail
}  // namespace platform
