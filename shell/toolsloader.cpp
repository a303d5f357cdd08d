#include "toolsloader.h"

#include "store/appdir.h"
#include "store/database.h"
#include "trust/signature.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace shell {

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

lili::QueryRows QueryHost::OpenQuery(const QString& sql) {
    auto s = db_.prepare(sql);
    lili::QueryRows out;
    for (int c = 0; c < s.columnCount(); ++c)
        out.columns << s.columnName(c);
    while (s.next()) {
        QVariantList row;
        for (int c = 0; c < s.columnCount(); ++c)
            row << s.value(c);
        out.rows << row;
    }
    return out;
}

ToolsLoader::ToolsLoader(ProgramFiles code) : code_(std::move(code)) {}

QString ToolsLoader::load() {
    const QString path = code_.toolsModule();
    if (!QFileInfo::exists(path))
        return QStringLiteral("找不到工具模块 other.dll，请重新安装或在线升级后再使用“工具大全”。");
    const auto manifest =
        trust::sig::verifyDetached(readAll(path), readAll(path + QStringLiteral(".sig")), code_.publisherKey);
    if (!manifest || manifest->name != QLatin1String(store::ToolsModuleFileName))
        return QStringLiteral("工具模块 other.dll 没有本软件发布者的有效签名（可能被改动过或来历不明），"
                              "为了安全没有载入。请重新安装或在线升级后再使用“工具大全”。");
    library_.setFileName(path);
    if (!library_.load())
        return QStringLiteral("工具模块 other.dll 无法载入：%1").arg(library_.errorString());
    return {};
}

QString ToolsLoader::open(lili::IQueryHost& host, QWidget* pageHost) {
    if (!library_.isLoaded()) {
        const QString problem = load();
        if (!problem.isEmpty())
            return problem;
    }
    const auto init = reinterpret_cast<lili::InitDllFunction>(library_.resolve(lili::InitDllName));
    if (!init)
        return QStringLiteral("工具模块 other.dll 不完整（缺少入口 InitDll），无法打开“工具大全”。");
    init(qApp, pageHost->screen(), QApplication::style(), &host, pageHost);
    return {};
}

} // namespace shell
