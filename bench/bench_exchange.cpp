// bench-exchange BOOK [RUNS [PART]]: times the import of a made-up 100,000-line Alipay bill (reading
// and the preview's plan, then the import into a new household) and the export of the book at BOOK
// to one .xlsx, and prints one table row each with the process's peak resident memory. PART times
// one of them alone (preview, import, again, card, export), to see which one the peak belongs to.
#include "timing.h"

#include "exchange/billreader.h"
#include "exchange/bookexport.h"
#include "exchange/importer.h"
#include "exchange/tablesink.h"
#include "exchange/textdecode.h"
#include "store/database.h"
#include "store/startingdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int BillLines = 100000;

// A bill in Alipay's current layout, in GB18030, with lines of every kind the import meets; `series`
// tells bills apart by their order numbers.
QByteArray alipayBill(int lines = BillLines, int series = 2020) {
    static const char* const parties[] = {"示例便利店", "示例面馆", "示例超市", "示例地铁", "示例加油站", "示例书店"};
    QString text =
        QStringLiteral("导出信息：\n共%1笔记录\n------------------------电子客户回单------------------------\n"
                       "交易时间,交易分类,交易对方,对方账号,商品说明,收/支,金额,收/付款方式,交易状态,交易订单号,"
                       "商家订单号,备注,\n")
            .arg(lines);
    const QDate start(2020, 1, 1);
    for (int i = 0; i < lines; ++i) {
        const QString day = start.addDays(i / 60).toString(Qt::ISODate);
        const bool income = i % 17 == 0;
        const bool neutral = i % 23 == 0;
        const bool closed = i % 31 == 0;
        text += QStringLiteral("%1 %2:%3:00,日常,%4,,商品%5,%6,%7.%8,招商银行储蓄卡(0000),%9\t,%11%10\t,\t,,\n")
                    .arg(day)
                    .arg(8 + i % 12, 2, 10, QLatin1Char('0'))
                    .arg(i % 60, 2, 10, QLatin1Char('0'))
                    .arg(QString::fromUtf8(parties[i % 6]))
                    .arg(i)
                    .arg(neutral  ? QStringLiteral("不计收支")
                         : income ? QStringLiteral("收入")
                                  : QStringLiteral("支出"))
                    .arg(1 + i % 300)
                    .arg(i % 100, 2, 10, QLatin1Char('0'))
                    .arg(closed ? QStringLiteral("交易关闭") : QStringLiteral("交易成功"))
                    .arg(i, 12, 10, QLatin1Char('0'))
                    .arg(series);
    }
    text += QStringLiteral("------------------------------------\n导出时间：[2024-04-01 10:00:00]\n");
    return exchange::encodeGb18030(text);
}

// The statement of the card that paid the bill above: every payment and income of the bill again,
// as the bank writes it ("支付宝-示例超市"), so that each of the bill's lines finds its twin.
QByteArray cardStatement(int lines = BillLines) {
    static const char* const parties[] = {"示例便利店", "示例面馆", "示例超市", "示例地铁", "示例加油站", "示例书店"};
    QString text = QStringLiteral("交易日期,摘要,对方户名,收入,支出\n");
    const QDate start(2020, 1, 1);
    for (int i = 0; i < lines; ++i) {
        if (i % 23 == 0 || i % 31 == 0) // neutral or closed in the bill: not on the card
            continue;
        const QString amount = QStringLiteral("%1.%2").arg(1 + i % 300).arg(i % 100, 2, 10, QLatin1Char('0'));
        const bool income = i % 17 == 0;
        text += QStringLiteral("%1,快捷支付,支付宝-%2,%3,%4\n")
                    .arg(start.addDays(i / 60).toString(Qt::ISODate), QString::fromUtf8(parties[i % 6]),
                         income ? amount : QString(), income ? QString() : amount);
    }
    return exchange::encodeGb18030(text);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QStringList parts = {"preview", "import", "again", "card", "export"};
    if (args.size() < 2 || (args.size() > 3 && !parts.contains(args[3]))) {
        std::fprintf(stderr, "usage: bench-exchange BOOK [RUNS [%s]]\n", qPrintable(parts.join(QLatin1Char('|'))));
        return 2;
    }
    const QString book = args[1];
    const int runs = args.size() > 2 ? args[2].toInt() : 3;
    const auto wanted = [&](const char* part) { return args.size() < 4 || args[3] == QLatin1String(part); };
    const QString key = QStringLiteral("wobtan");
    try {
        QTemporaryDir dir;
        const QString billPath = dir.filePath(QStringLiteral("alipay.csv"));
        const QString smallBillPath = dir.filePath(QStringLiteral("small.csv"));
        const QString cardPath = dir.filePath(QStringLiteral("card.csv"));
        for (const auto& [path, bytes] : {std::pair{billPath, alipayBill()}, std::pair{smallBillPath, alipayBill(13, 2019)},
                                          std::pair{cardPath, cardStatement()}}) {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) < 0)
                throw std::runtime_error("cannot write the bill");
        }
        auto importFile = [&](store::Database& db, const QString& path) {
            return exchange::runImport(db, exchange::planImport(db, exchange::readBill(path))).imported;
        };
        QList<bench::Timing> rows;
        int households = 0;
        auto freshHousehold = [&] {
            const QString path = dir.filePath(QStringLiteral("h%1.dll").arg(households++));
            store::createStartingDatabase(path, key);
            return store::Database::open(path, key);
        };
        if (wanted("preview")) {
            auto db = freshHousehold();
            rows << bench::measure(QStringLiteral("preview of a 100,000-line Alipay bill (read, recognise, plan)"),
                                   runs, [&] { exchange::planImport(*db, exchange::readBill(billPath)); });
        }
        int imported = 0;
        if (wanted("import")) {
            // The households are made before the clock starts: creating one is not part of an import.
            std::vector<std::unique_ptr<store::Database>> targets;
            for (int i = 0; i < runs; ++i)
                targets.push_back(freshHousehold());
            auto next = targets.begin();
            rows << bench::measure(
                QStringLiteral("import of a 100,000-line Alipay bill into a new household (read, plan, write, commit)"),
                runs,
                [&] {
                    store::Database& db = **next++;
                    imported = importFile(db, billPath);
                },
                false);
        }
        if (wanted("again")) {
            // A household that imports every month: the stress book, copied, after a first small import.
            // The copies and the first imports are made before the clock starts.
            const int stressRuns = std::min(runs, 2);
            std::vector<std::unique_ptr<store::Database>> targets;
            for (int i = 0; i < stressRuns; ++i) {
                const QString copy = dir.filePath(QStringLiteral("stress%1.dll").arg(i));
                if (!QFile::copy(book, copy))
                    throw std::runtime_error("cannot copy the book");
                targets.push_back(store::Database::open(copy, key));
                importFile(*targets.back(), smallBillPath);
            }
            auto next = targets.begin();
            rows << bench::measure(
                QStringLiteral("import of a 100,000-line Alipay bill into the stress book after a first import"),
                stressRuns, [&] { importFile(**next++, billPath); }, false);
        }
        if (wanted("card")) {
            // The card's statement first (before the clock starts), then the bill it paid: every
            // payment of the bill is looked up among the statement's entries and found.
            const QString copy = dir.filePath(QStringLiteral("stress-card.dll"));
            if (!QFile::copy(book, copy))
                throw std::runtime_error("cannot copy the book");
            auto db = store::Database::open(copy, key);
            importFile(*db, cardPath);
            rows << bench::measure(
                QStringLiteral("preview of a 100,000-line Alipay bill in the stress book after the card's statement "
                               "of the same payments"),
                runs, [&] { exchange::planImport(*db, exchange::readBill(billPath)); });
        }
        qint64 exported = 0;
        if (wanted("export")) {
            auto db = store::Database::open(book, key);
            const QString out = dir.filePath(QStringLiteral("book.xlsx"));
            rows << bench::measure(
                QStringLiteral("export of the whole book to one .xlsx"), 1,
                [&] {
                    auto sink = exchange::openSink(out);
                    exported = exchange::exportBook(*db, exchange::BookPart::All, {}, *sink);
                    sink->finish();
                    QFile::remove(out);
                },
                false);
        }
        std::printf(
            "\nexchange (%d bill lines, %d imported; book %s, %lld rows exported), peak resident memory %.0f MiB\n\n",
            BillLines, imported, qPrintable(book), static_cast<long long>(exported), bench::peakResidentMiB());
        std::printf("| operation | median ms | min ms | max ms | CPU ms |\n|---|---:|---:|---:|---:|\n");
        for (const bench::Timing& t : rows)
            std::printf("| %s | %.0f | %.0f | %.0f | %.0f |\n", qPrintable(t.name), t.median, t.min, t.max,
                        t.cpuMedian);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench-exchange: %s\n", e.what());
        return 1;
    }
    return 0;
}
