#pragma once

#include <QByteArray>
#include <QString>

namespace exchange {

// Text of a bill file: UTF-8 with or without a byte order mark when the bytes are valid UTF-8,
// otherwise GB18030 (what Alipay and Chinese banks write).
QString decodeText(const QByteArray& bytes);

// For writing such files: the text in GB18030.
QByteArray encodeGb18030(const QString& text);

} // namespace exchange
