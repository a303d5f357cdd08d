#pragma once

#include <xlsxwriter.h>

namespace exchange {

// libxlsxwriter, loaded on first use with its own symbols bound first. It and QuaZip each bring a
// minizip with the same function names but different arguments; linked into one program the
// writer would call QuaZip's and crash. Loaded this way it keeps the minizip it was built with.
struct XlsxWriterLib {
    decltype(&::workbook_new) workbookNew;
    decltype(&::workbook_new_opt) workbookNewOpt;
    decltype(&::workbook_add_worksheet) addWorksheet;
    decltype(&::workbook_add_format) addFormat;
    decltype(&::workbook_close) close;
    decltype(&::format_set_num_format) setNumFormat;
    decltype(&::format_set_bold) setBold;
    decltype(&::worksheet_set_column) setColumn;
    decltype(&::worksheet_write_string) writeString;
    decltype(&::worksheet_write_number) writeNumber;
    decltype(&::worksheet_write_datetime) writeDatetime;
    decltype(&::lxw_strerror) strerror;
};

// Throws ExportError when the library cannot be loaded.
const XlsxWriterLib& xlsxWriter();

} // namespace exchange
