#include "toolsloader.h"

#include "store/appdir.h"
#include "store/database.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QWidget>

namespace shell {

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

QString openToolsModule(lili::IQueryHost& host, QWidget* pageHost) {
    const QString path = store::AppDir::file(QLatin1String(store::ToolsModuleFileName));
    if (!QFileInfo::exists(path))
        return QStringLiteral("找不到工具模块 other.dll，请重新安装或在线升级后再使用“工具大全”。");
    // Kept loaded for the rest of the run: the widgets it creates use its code.
    static QLibrary library;
    if (library.fileName() != path || !library.isLoaded()) {
        library.setFileName(path);
        if (!library.load())
            return QStringLiteral("工具模块 other.dll 无法载入：%1").arg(library.errorString());
    }
    const auto init = reinterpret_cast<lili::InitDllFunction>(library.resolve(lili::InitDllName));
    if (!init)
        return QStringLiteral("工具模块 other.dll 不完整（缺少入口 InitDll），无法打开“工具大全”。");
    init(qApp, pageHost->screen(), QApplication::style(), &host, pageHost);
    return {};
}

} // namespace shell
