// mxq-export: writes parts of the household book to CSV or .xlsx, the same way as the program's "导出".
#include "bookexport.h"
#include "cli.h"
#include "exportfiles.h"
#include "tablesink.h"

#include "store/database.h"
#include "store/day.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

using namespace exchange;

// Arguments are checked before the database or the output is touched, and a bad one returns 2.
// From there on an exception from opening, reading or writing ends in the catch block and returns
// 1; 0 means the sink was finished.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "把账本导出为 .xlsx（每类记录一个工作表；金额为两位小数的数字，日期为日期）或 CSV（UTF-8，带 BOM；"
        "多张表时另写“文件名-表名.csv”）。\n"
        "Exports the book to .xlsx (a sheet per kind of record; amounts as numbers with two decimals, days as "
        "dates) or CSV (UTF-8 with BOM; further tables go to \"NAME-SHEET.csv\")."));
    const QCommandLineOption help = p.addHelpOption();
    const QCommandLineOption db = cli::databaseOption();
    const QCommandLineOption password = cli::passwordStdinOption();
    QCommandLineOption what(
        QStringLiteral("what"),
        QStringLiteral("导出内容 / what to export: entries 收入和支出, transfers 转账, loans 借出、借入"
                       "及还款, accounts 账户, budgets 预算, plans 收支计划, all 全部"),
        QStringLiteral("KIND"), QStringLiteral("all"));
    QCommandLineOption from(QStringLiteral("from"), QStringLiteral("起始日期（含），yyyy-MM-dd / first day, included"),
                            QStringLiteral("DAY"));
    QCommandLineOption to(QStringLiteral("to"), QStringLiteral("结束日期（含），yyyy-MM-dd / last day, included"),
                          QStringLiteral("DAY"));
    p.addOptions({db, password, what, from, to});
    p.addPositionalArgument(QStringLiteral("OUTPUT"),
                            QStringLiteral("输出文件 .csv 或 .xlsx / OUTPUT.csv or OUTPUT.xlsx"));
    if (const auto stop = cli::parseArguments(p, help, "mxq-export"))
        return *stop;
    // Empty when the name is not a known part; the check below then answers with the usage text,
    // as it does for a missing --db or a wrong number of outputs.
    const auto part = bookPartFromName(p.value(what));
    if (!p.isSet(db) || p.positionalArguments().size() != 1 || !part) {
        cli::err() << "mxq-export: 需要 --db FILE、--what " << bookPartNames().join(QLatin1Char('|'))
                   << " 和一个输出文件 / --db FILE, a valid --what and one OUTPUT are needed\n"
                   << p.helpText();
        return 2;
    }
    // QFileInfo gives the text after the last dot, and lowering it lets BOOK.XLSX pass as xlsx.
    const QString suffix = QFileInfo(p.positionalArguments().first()).suffix().toLower();
    if (suffix != QLatin1String("csv") && suffix != QLatin1String("xlsx")) {
        cli::err() << "mxq-export: 输出文件须以 .csv 或 .xlsx 结尾 / OUTPUT must end in .csv or .xlsx\n";
        return 2;
    }
    DayRange range;
    // One loop serves both ends: option points at the command-line option and day at the matching
    // end of range. An end whose option is absent keeps what DayRange starts with.
    for (auto [option, day] : {std::pair{&from, &range.from}, std::pair{&to, &range.to}}) {
        if (!p.isSet(*option))
            continue;
        *day = store::dayFromText(p.value(*option));
        if (!day->isValid()) {
            cli::err() << "mxq-export: 日期应为 yyyy-MM-dd / days are yyyy-MM-dd: " << p.value(*option) << "\n";
            return 2;
        }
    }
    // Called before the sink is opened, so it is already in force while the output is being
    // written.
    removeUnfinishedExportsOnStop();
    try {
        auto database = cli::openDatabase(p.value(db), p.isSet(password));
        const QString output = p.positionalArguments().first();
        // The database is opened first, so a book that cannot be opened ends the run before any
        // output is begun.
        auto sink = openSink(output);
        const qint64 rows = exportBook(*database, *part, range, *sink);
        // The count is reported after finish returns; if it throws, the user sees the error and
        // not a success message.
        sink->finish();
        cli::out() << "已导出 " << rows << " 行到 / rows written to " << output << "\n";
        return 0;
    } catch (const std::exception& e) {
        cli::err() << "mxq-export: " << cli::errorText(e) << "\n";
        return 1;
    }
}
