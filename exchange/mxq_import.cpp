// mxq-import: reads a bill into the household database, the same way as the program's "导入".
#include "billreader.h"
#include "cli.h"
#include "genericcsv.h"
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
    // An option that was not given leaves id as the caller set it, so the caller's default stands:
    // 0 for the account, the planned member for the member.
    if (!p.isSet(option))
        return true;
    // Case is ignored, and the first entry that matches wins when two names differ just in case.
    for (const store::NamedId& e : list)
        if (e.name.compare(p.value(option), Qt::CaseInsensitive) == 0) {
            id = e.id;
            return true;
        }
    cli::err() << "mxq-import: 没有名为“" << p.value(option) << "”的" << what << "\n";
    return false;
}

// The columns of a generic CSV as "--column 日期=交易日期": the field names of the preview.
bool mapColumns(const QStringList& specs, Bill& bill) {
    // Ties a field name the user types to the ColumnMap member it sets, so a new field needs one
    // more row here and a mention in the help and error texts.
    static const std::pair<const char*, int ColumnMap::*> fields[] = {
        {"日期", &ColumnMap::day},     {"金额", &ColumnMap::amount},      {"收入", &ColumnMap::income},
        {"支出", &ColumnMap::expense}, {"收支", &ColumnMap::direction},   {"备注", &ColumnMap::note},
        {"对方", &ColumnMap::counterparty},
    };
    // Starting from the bill's present map keeps the columns of fields that no spec names.
    ColumnMap map = bill.map;
    for (const QString& spec : specs) {
        // The first equals sign splits the spec, so 日期=a=b asks for the title a=b. Without a sign
        // eq is -1, field and title both become the whole text, and the check below rejects it.
        const qsizetype eq = spec.indexOf(QLatin1Char('='));
        const QString field = spec.left(eq).trimmed();
        const QString title = spec.mid(eq + 1).trimmed();
        int ColumnMap::*member = nullptr;
        for (const auto& [name, m] : fields)
            if (field == QString::fromUtf8(name))
                member = m;
        // Titles must equal the header cell exactly, and the first of two equal ones is taken. An
        // empty title, as in 备注=, is let through: with no empty header cell it stores -1, which
        // takes the column away from the field.
        const qsizetype column = bill.header.indexOf(title);
        if (eq < 0 || !member || (column < 0 && !title.isEmpty())) {
            cli::err() << "mxq-import: 无法按“" << spec << "”指定列（字段：日期 金额 收入 支出 收支 备注 对方；列名须与"
                       << "表头相同）/ bad --column\n";
            return false;
        }
        map.*member = int(column);
    }
    // The map is applied once, after the whole list has passed; a bad spec returns earlier and
    // leaves the bill as it was.
    applyColumnMap(bill, map);
    return true;
}

} // namespace

// The bill is read, its columns are mapped, the plan is made and adjusted, and runImport then
// writes it. Whatever changes the plan has to come before the listing and the totals, which are
// taken from it.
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
        "1 失败或有无法读取的行 / failed or lines cannot be read, 2 参数错误 / bad arguments."));
    const QCommandLineOption help = p.addHelpOption();
    const QCommandLineOption db = cli::databaseOption();
    const QCommandLineOption password = cli::passwordStdinOption();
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
    QCommandLineOption skipUnreadable(
        QStringLiteral("skip-unreadable"),
        QStringLiteral("有无法读取的行时仍导入其余的行（缺省时不写入任何内容）/ import the other lines when some cannot "
                       "be read (by default nothing is written then)"));
    QCommandLineOption column(QStringLiteral("column"),
                              QStringLiteral("普通 CSV 的列：字段=表头中的列名，字段为 日期 金额 收入 支出 收支 备注 对方，"
                                             "可多次使用 / a generic CSV's column, e.g. 日期=交易日期; repeatable"),
                              QStringLiteral("FIELD=TITLE"));
    QCommandLineOption keepPossible(
        QStringLiteral("keep-possible-duplicates"),
        QStringLiteral("也导入可能与其他来源（支付宝、微信支付、银行）账单中同一笔重复的行（缺省时跳过，--list 列出）/ "
                       "also import lines that may be the same money as another source's imported line (skipped by "
                       "default; --list shows them)"));
    p.addOptions({db, password, account, member, dryRun, verbose, skipUnreadable, column, keepPossible});
    p.addPositionalArgument(QStringLiteral("INPUT"), QStringLiteral("账单文件 / the bill file"));
    if (const auto stop = cli::parseArguments(p, help, "mxq-import"))
        return *stop;
    if (!p.isSet(db) || p.positionalArguments().size() != 1) {
        cli::err() << "mxq-import: 需要 --db FILE 和一个账单文件 / --db FILE and one INPUT are needed\n"
                   << p.helpText();
        return 2;
    }
    try {
        auto database = cli::openDatabase(p.value(db), p.isSet(password));
        Bill bill = readBill(p.positionalArguments().first());
        if (p.isSet(column)) {
            // The source is known after the file has been read, which is why this argument check
            // stands inside the try block and not with the others.
            if (bill.source != Source::GenericCsv) {
                cli::err() << "mxq-import: --column 只用于普通 CSV 文件 / --column is for generic CSV files only\n";
                return 2;
            }
            if (!mapColumns(p.values(column), bill))
                return 2;
        }
        // Stays 0 without --account, which leaves the choice of account to planImport.
        qint64 accountId = 0;
        if (!pickByName(p, account, store::accountNames(*database), "账户 / no such account", accountId))
            return 2;
        // the account is chosen before the plan: what was imported before depends on it
        ImportPlan plan = planImport(*database, bill, p.value(member), {}, accountId);
        // planImport has already had the name; looking it up here as well stops the run on a name
        // no member has, and otherwise sets the id the import will use.
        if (!pickByName(p, member, store::memberNames(*database), "成员 / no such member", plan.memberId))
            return 2;
        // Lines skipped for other reasons, such as those imported before, are left alone by this
        // option.
        if (p.isSet(keepPossible))
            for (int i = 0; i < plan.lines.size(); ++i)
                if (plan.lines[i].skip == SkipReason::PossibleDuplicate)
                    plan.importAnyway(i);
        cli::out() << sourceTitle(bill.source) << "\n";
        for (const PlanLine& l : plan.lines) {
            const BillLine& b = plan.bill(l);
            // The reason goes to the error stream even without --list, so the user can find the
            // line in the bill.
            if (l.skip == SkipReason::Unreadable)
                cli::err() << b.problem << "\n";
            // The third column is the category for a line booked as income or expense, and the
            // action text for a transfer or a skipped line.
            if (p.isSet(verbose))
                cli::out() << b.line << "\t" << b.day.toString(Qt::ISODate) << "\t"
                           << (l.skip == SkipReason::None && !l.isTransfer() ? plan.categoryName(b.kind, l.categoryId)
                                                                             : lineActionText(plan, l))
                           << "\t" << b.amount.toPlain() << "\t" << b.counterparty << "\n";
        }
        cli::err().flush();
        const int unreadable = unreadableLines(plan);
        // Tested before the dry run, so a trial of a bill with 2 bad lines also returns 1, just as
        // the real import would.
        if (unreadable > 0 && !p.isSet(skipUnreadable)) {
            cli::out().flush();
            cli::err() << "mxq-import: 有 " << unreadable
                       << " 行无法读取，未写入任何内容；要导入其余的行请加 --skip-unreadable / lines cannot be read, "
                          "nothing written\n";
            return 1;
        }
        if (p.isSet(dryRun)) {
            cli::out() << "试运行，未写入 / dry run, nothing written: " << summaryText(summarize(plan)) << "\n";
            return 0;
        }
        const ImportSummary done = runImport(*database, plan);
        cli::out() << summaryText(done) << "\n";
        return 0;
    } catch (const std::exception& e) {
        // Lines already listed are pushed out first, so that the error follows them when both
        // streams share a terminal.
        cli::out().flush();
        cli::err() << "mxq-import: " << cli::errorText(e) << "\n";
        return 1;
    }
}
