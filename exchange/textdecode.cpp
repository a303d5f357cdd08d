#include "textdecode.h"

#include "bill.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace exchange {

QString decodeText(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    text = QString(); // a long bill is not held twice
    QStringDecoder gb("GB18030");
    if (!gb.isValid())
        throw ImportError(QStringLiteral("本机的 Qt 不支持 GB18030 编码，无法读取此文件。"));
    return gb(bytes);
}

QByteArray encodeGb18030(const QString& text) {
    QStringEncoder gb("GB18030");
    if (!gb.isValid())
        throw ImportError(QStringLiteral("本机的 Qt 不支持 GB18030 编码。"));
    return gb(text);
}

} // namespace exchange
