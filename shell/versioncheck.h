#pragma once

#include <QByteArray>
#include <QUrl>

// The help menu's version check: one HTTP GET whose reply body is a version text.
namespace shell {

inline constexpr const char* ProgramVersion = "8";
inline constexpr int DefaultVersionCheckTimeoutMs = 5000;

enum class VersionCheck { Newer, Latest, Unreachable };

// True when our version text sorts before the reply, compared as byte strings ("9" and "80" are
// newer than "8"; "8" and "10" are not). Surrounding white space of the reply is ignored.
bool replyIsNewer(const QByteArray& reply);

// Fetches `url` with the request headers of our HTTP client and compares the body. Waits in a local
// event loop, so the window keeps painting; gives up after timeoutMs. Any error (no connection,
// an HTTP error status, a redirect, the time running out) is Unreachable.
VersionCheck checkVersion(const QUrl& url, int timeoutMs);

} // namespace shell
