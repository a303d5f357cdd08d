#pragma once

namespace trust {

// Initialises libsodium once per process, before any of its calls; throws when it cannot.
void ensureSodium();

} // namespace trust
