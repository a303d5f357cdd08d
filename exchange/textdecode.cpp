#include "textdecode.h"

#include "bill.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace exchange {

QString decodeText(const QByteArray& bytes) {
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    } else if (bytes.isValidUtf8()) { // told without decoding a long GB18030 bill in vain
        text = QString::fromUtf8(bytes);
    } else {
        QStringDecoder gb("GB18030");
        if (!gb.isValid())
            throw ImportError(QStringLiteral("本机的 Qt 不支持 GB18030 编码，无法读取此文件。"));
        text = gb(bytes);
    }
    // The decoders make room for the longest text the bytes could be; a bill's text is kept a while.
    text.squeeze();
    return text;
}

QByteArray encodeGb18030(const QString& text) {
    QStringEncoder gb("GB18030");
    if (!gb.isValid())
        throw ImportError(QStringLiteral("本机的 Qt 不支持 GB18030 编码。"));
    return gb(text);
}

} // namespace exchange
