/*
 * Runs sodium_init() on the first call and keeps its outcome for later ones.
 */
#include "sodiuminit.h"

#include <sodium.h>
#include <stdexcept>

namespace trust {

void ensureSodium() {
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace trust
