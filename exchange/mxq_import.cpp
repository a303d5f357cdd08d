// mxq-import: reads a bill into the household database, the same way as the program's "导入".
#include "billreader.h"
#include "cli.h"
#include "importer.h"

#include "store/database.h"
#include "store/lookups.h"

#include <QCommandLineParser>
#include <QCoreApplication>

using namespace exchange;

namespace {

// The id of the entry named by the option, when it is set; false when no entry has that name.
bool pickByName(const QCommandLineParser& p, const QCommandLineOption& option, const QList<store::NamedId>& list,
                const char* what, qint64& id) {
    if (!p.isSet(option))
        return true;
    for (const store::NamedId& e : list)
        if (e.name.compare(p.value(option), Qt::CaseInsensitive) == 0) {
            id = e.id;
            return true;
        }
    cli::err() << "mxq-import: 没有名为“" << p.value(option) << "”的" << what << "\n";
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "把支付宝账单（两种格式）、微信支付账单（.xlsx 或 .csv）、银行等的 CSV 文件或 QIF 文件导入账本。\n"
        "格式由文件内容识别。已导入过的行不会重复导入；整个导入是一个事务，失败时数据库保持原样。\n"
        "Imports an Alipay bill (either layout), a WeChat Pay bill (.xlsx or .csv), a bank CSV or a QIF file.\n"
        "The format is recognised from the content. Lines imported before are skipped; the import is one\n"
        "transaction and leaves the database unchanged when it fails.\n"
        "退出码 / exit status: 0 已提交（--dry-run：可以导入）/ committed (--dry-run: would import), "
        "1 失败 / failed, 2 参数错误 / bad arguments."));
    p.addHelpOption();
    const QCommandLineOption db = cli::databaseOption();
    QCommandLineOption account(QStringLiteral("account"),
                               QStringLiteral("记入的账户名称；缺省时用名称与账单付款方式相符的账户，否则第一个账户 / "
                                              "account to book into; default: the one named like the bill's "
                                              "payment method, else the first"),
                               QStringLiteral("NAME"));
    QCommandLineOption member(
        QStringLiteral("member"),
        QStringLiteral("收款人或付款人（家庭成员）；缺省为第一个成员 / family member; default: the "
                       "first"),
        QStringLiteral("NAME"));
    QCommandLineOption dryRun(QStringLiteral("dry-run"),
                              QStringLiteral("只显示将导入和跳过的行数，不写入 / show what would be imported, write "
                                             "nothing"));
    QCommandLineOption verbose(QStringLiteral("list"),
                               QStringLiteral("逐行列出每行的处理结果 / list what happens to every line"));
    p.addOptions({db, account, member, dryRun, verbose});
    p.addPositionalArgument(QStringLiteral("INPUT"), QStringLiteral("账单文件 / the bill file"));
    p.process(app);
    if (!p.isSet(db) || p.positionalArguments().size() != 1) {
        cli::err() << "mxq-import: 需要 --db FILE 和一个账单文件 / --db FILE and one INPUT are needed\n"
                   << p.helpText();
        return 2;
    }
    try {
        auto database = cli::openDatabase(p.value(db));
        const Bill bill = readBill(p.positionalArguments().first());
        ImportPlan plan = planImport(*database, bill, p.value(member));
        if (!pickByName(p, account, store::accountNames(*database), "账户 / no such account", plan.accountId) ||
            !pickByName(p, member, store::memberNames(*database), "成员 / no such member", plan.memberId))
            return 2;
        cli::out() << sourceTitle(bill.source) << "\n";
        for (const PlanLine& l : plan.lines) {
            if (l.skip == SkipReason::Unreadable)
                cli::err() << l.bill.problem << "\n";
            else if (p.isSet(verbose))
                cli::out() << l.bill.line << "\t" << l.bill.day.toString(Qt::ISODate) << "\t"
                           << (l.skip == SkipReason::None ? plan.categoryName(l.bill.kind, l.categoryId)
                                                          : skipReasonTitle(l.skip))
                           << "\t" << l.bill.amount.toPlain() << "\t" << l.bill.counterparty << "\n";
        }
        cli::err().flush();
        if (p.isSet(dryRun)) {
            cli::out() << "试运行，未写入 / dry run, nothing written: " << summaryText(summarize(plan)) << "\n";
            return 0;
        }
        const ImportSummary done = runImport(*database, plan);
        cli::out() << summaryText(done) << "\n";
        return 0;
    } catch (const std::exception& e) {
        cli::out().flush();
        cli::err() << "mxq-import: " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
}
