#pragma once

#include <QByteArray>

namespace trust {

// The maker's Ed25519 public key, compiled in: the only key whose signatures the program and the
// updater accept for code. No file a user's process can write changes it. A developer build
// compiles in the throwaway key of its build folder instead (see README, security).
QByteArray publisherKey();

} // namespace trust
