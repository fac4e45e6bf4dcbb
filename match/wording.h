#pragma once

// The sentences for what the libraries below the windows report by a code: why a network session ended or
// never began, why a replay cannot be played. Those libraries speak no language of their own; the windows
// word their codes here, in the language in use.

#include "net/session.h"
#include "rules/replay.h"

#include <QString>

#include <cstdint>

QString troubleText(net::Trouble trouble);
// Why a session could not be opened: on `port` as a host, or to `address` as a guest.
QString openErrorText(net::OpenError error, const QString &address, std::uint16_t port);
// The box that says why a replay cannot be played.
QString refusalText(ReplayRefusal refusal);
