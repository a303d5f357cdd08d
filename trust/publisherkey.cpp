#include "publisherkey.h"
#include "signature.h"

#include LILI_PUBLISHER_KEY_HEADER // defines LILI_PUBLISHER_KEY, base64 text

namespace trust {

QByteArray publisherKey() {
    static const QByteArray key = sig::parsePublicKey(QStringLiteral(LILI_PUBLISHER_KEY)).value_or(QByteArray());
    return key;
}

} // namespace trust
