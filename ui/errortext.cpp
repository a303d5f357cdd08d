/*
 * Turns an error message into the text a user reads. A message with a Chinese character passes
 * through unchanged; otherwise a table of engine fragments is searched for a ready sentence, with
 * a general one as fallback, and the original message is added below it.
 */
#include "errortext.h"

namespace ui {

namespace {

// One character from U+4E00 to U+9FFF is enough; Chinese punctuation alone, such as “：” (U+FF1A),
// does not count.
bool hasChinese(const QString& s) {
    for (const QChar c : s) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

struct Known {
    const char* fragment; // part of the engine's message
    const char* sentence;
};

// The engine's messages that a user can meet, most specific first.
const Known known[] = {
    {"file is encrypted or is not a database", "无法读取数据库：文件已损坏、不是本程序的数据库，或者数据库密码不对。请"
                                               "检查 sys_set.ini 中的数据库密码，或从备份还原数据库。"},
    {"file is not a database", "无法读取数据库：文件已损坏、不是本程序的数据库，或者数据库密码不对。请检查 sys_set.ini "
                               "中的数据库密码，或从备份还原数据库。"},
    {"database is locked", "数据库正被另一个程序使用，暂时无法操作。请关闭其他使用该数据库的程序，稍后再试。"},
    {"database table is locked", "数据库正被另一个程序使用，暂时无法操作。请关闭其他使用该数据库的程序，稍后再试。"},
    {"integer overflow", "金额合计太大，超出了可以准确计算的范围，这一步没有完成。请修改或删除金额过大的记录。"},
    {"because it is a view", "这些数据由多个表组合而成，不能直接修改。请在相应的页面中修改原始记录。"},
    {"attempt to write a readonly database",
     "数据库文件是只读的，无法保存修改。请检查数据库文件和所在文件夹的写入权限。"},
    {"unable to open database file", "无法打开数据库文件。请检查文件是否存在，以及所在文件夹是否允许读写。"},
    {"database or disk is full", "磁盘空间已满，无法保存。请清理磁盘空间后再试。"},
    {"disk I/O error", "读写磁盘时出错，这一步没有完成。请检查磁盘后再试。"},
    {"database disk image is malformed", "数据库文件已损坏。请从备份还原数据库。"},
    {"constraint failed", "填写的内容不符合数据库的要求（例如文字太长），没有保存。请检查填写的内容。"},
    {"Unable to write to", "无法写入设置文件。请检查程序文件夹和 sys_set.ini 是否允许写入。"},
};

} // namespace

QString errorText(const QString& message) {
    if (hasChinese(message))
        return message;
    // Stays in use when no fragment matches, and for an empty message.
    QString sentence = QStringLiteral("数据库操作失败，这一步没有完成。请重试；如果问题仍然存在，请从备份还原数据库。");
    for (const Known& k : known) {
        // The first hit wins, so table order decides when a message holds two fragments. "Database
        // is locked" still finds "database is locked", as case is ignored.
        if (message.contains(QLatin1String(k.fragment), Qt::CaseInsensitive)) {
            sentence = QString::fromUtf8(k.sentence);
            break;
        }
    }
    return message.isEmpty() ? sentence : sentence + QStringLiteral("\n\n详细信息：") + message;
}

} // namespace ui
