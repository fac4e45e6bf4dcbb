/*
 * Turns a handler's exception into an error box: the guard's catch block calls reportCurrent(),
 * and a shared set of owner and name pairs marks the handlers whose box is still open, which the
 * guard then skips.
 */
#include "platform/errors.h"

#include "platform/messages.h"

#include <set>
#include <string_view>
#include <utility>

namespace platform {
namespace {

using HandlerKey = std::pair<const void *, std::string_view>;

// Handlers whose error box is open at the moment.
std::set<HandlerKey> &reporting() {
    static std::set<HandlerKey> keys;
    return keys;
}

}  // namespace

void fail(const QString &text) {
    throw Failure(text);
}

void reportFailure(const QString &text) {
    QString shown = text.trimmed();
    if (!shown.isEmpty() && !shown.endsWith(u'.')) shown += u'.';
    showBox({BoxKind::Error, kAppTitle, shown});
}

namespace detail {

bool isReporting(const void *owner, const char *name) {
    return reporting().contains(HandlerKey{owner, name});
}

void reportCurrent(const void *owner, const char *name) {
    QString text;
    try {
        // Rethrowing recovers the exception's type; with none being handled it would terminate the
        // program.
        throw;
    } catch (const Failure &f) {
        text = f.text();
    } catch (const std::exception &e) {
        text = QString::fromLocal8Bit(e.what());
    } catch (...) {
        text = QStringLiteral("Unknown error");
    }
    // The key only views the name, so its characters must outlive the box.
    const HandlerKey key{owner, name};
    reporting().insert(key);
    reportFailure(text);
    reporting().erase(key);
}

}  // namespace detail
}  // namespace platform
