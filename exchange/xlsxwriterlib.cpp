/*
 * Loads libxlsxwriter at run time and hands out its functions as a table of typed pointers. The
 * first call of xlsxWriter() runs load(), which opens the library and looks each function up by
 * name; later calls return the same table. A missing library or function becomes an ExportError.
 */
#include "xlsxwriterlib.h"

#include "tablesink.h"

#include <dlfcn.h>

namespace exchange {

namespace {

template <typename F> void resolve(void* handle, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(handle, name));
    if (!f)
        throw ExportError(QStringLiteral("Excel 写入库不完整（缺少 %1）。").arg(QLatin1String(name)));
}

XlsxWriterLib load() {
    void* handle = nullptr;
    for (const char* name : {"libxlsxwriter.so.4", "libxlsxwriter.so"}) {
        handle = dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
        if (handle)
            break;
    }
    if (!handle)
        throw ExportError(
            QStringLiteral("无法加载 Excel 写入库 libxlsxwriter：%1").arg(QString::fromLocal8Bit(dlerror())));
    XlsxWriterLib lib{};
    resolve(handle, "workbook_new", lib.workbookNew);
    resolve(handle, "workbook_new_opt", lib.workbookNewOpt);
    resolve(handle, "workbook_add_worksheet", lib.addWorksheet);
    resolve(handle, "workbook_add_format", lib.addFormat);
    resolve(handle, "workbook_close", lib.close);
    resolve(handle, "format_set_num_format", lib.setNumFormat);
    resolve(handle, "format_set_bold", lib.setBold);
    resolve(handle, "worksheet_set_column", lib.setColumn);
    resolve(handle, "worksheet_write_string", lib.writeString);
    resolve(handle, "worksheet_write_number", lib.writeNumber);
    resolve(handle, "worksheet_write_datetime", lib.writeDatetime);
    resolve(handle, "lxw_strerror", lib.strerror);
    // The handle is left open on purpose of use: the pointers hold only while the library stays
    // loaded.
    return lib;
}

} // namespace

const XlsxWriterLib& xlsxWriter() {
    // If load() throws, lib stays uninitialised and the next call tries again; C++ lets only one
    // thread at a time run it.
    static const XlsxWriterLib lib = load();
    return lib;
}

} // namespace exchange
