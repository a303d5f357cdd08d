/*
 * Tests the database layer from the file on disk up to the views: day conversion, creating and
 * opening an encrypted book, file modes, schema, text storage and transactions. Tests about files
 * build their own book in a temporary folder and open it with Database::open, so that they can
 * plant, damage or inspect what lies beside it. Tests about contents use TestDb and its helpers
 * for adding rows. Failures are expected as DbError, often with part of the message checked, since
 * the text has to tell the user what went wrong.
 */
#include "testdb.h"
#include "testfiles.h"

#include "store/database.h"
#include "store/day.h"
#include "store/startingdb.h"

#include <QDir>
#include <QElapsedTimer>
#include <functional>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using store::Database;
using store::DbError;

class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    // QDate's own parser and formatter serve as the reference, so the expected values are not
    // written out. Where the parser rejects a text, such as "2023-02-29" or "2024-3-5", both sides
    // must be the invalid date. Just the first ten characters count, so "2024-03-05T08:00" still
    // gives 5 March.
    void storedDaysReadAsTheGeneralParserReadsThem() {
        // Days are read by hand on the common path; every text must give what the parser gives.
        for (const char* text : {"2024-03-05", "2024-03-05 12:30:00", "2024-02-29", "2023-02-29", "2024-13-01",
                                 "2024-00-10", "0000-01-01", "2024-3-5", "2024/03/05", "2024-03-0x", "20240305", "",
                                 "2024-03-05T08:00"}) {
            const QString t = QString::fromLatin1(text);
            QCOMPARE(store::dayFromText(t), QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd")));
        }
        // and written by hand: every day gives what the formatter gives
        for (const QDate d : {QDate(2024, 3, 5), QDate(2024, 12, 31), QDate(1, 1, 1), QDate(9999, 12, 31),
                              QDate(987, 6, 5), QDate(-44, 3, 15), QDate(10000, 1, 1), QDate()})
            QCOMPARE(store::dayText(d), d.toString(QStringLiteral("yyyy-MM-dd")));
    }

    void newFileIsEncryptedAndOpensWithItsKey() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mxq.dll"));
        store::createStartingDatabase(path, QStringLiteral("wobtan"));
        // An unencrypted SQLite file begins with this text, so its absence shows that even the
        // first page was encrypted.
        QVERIFY(!readFile(path).startsWith("SQLite format 3"));
        auto db = Database::open(path, QStringLiteral("wobtan"));
        QCOMPARE(db->scalarInt(QStringLiteral("SELECT isji FROM sys_sys WHERE id=1")), qint64(0));
        QCOMPARE(db->scalarInt(QStringLiteral("SELECT count(*) FROM s_user")), qint64(1));
        QCOMPARE(db->scalarInt(QStringLiteral("SELECT count(*) FROM s_zhanghu")), qint64(2));
        // every expense top-level category has its budget row
        QCOMPARE(db->scalarInt(QStringLiteral("SELECT count(*) FROM s_fl_z WHERE f_id=0 AND id NOT IN "
                                              "(SELECT f_id FROM s_yushuan)")),
                 qint64(0));
        QVERIFY(db->scalarInt(QStringLiteral("SELECT count(*) FROM s_fl_s WHERE f_id<>0")) > 0);
        // In "delete" mode the rollback journal is removed when a transaction ends, so a book at
        // rest is a single file.
        auto s = db->prepare(QStringLiteral("PRAGMA journal_mode"));
        QVERIFY(s.next());
        QCOMPARE(s.text(0), QStringLiteral("delete"));
    }

    void startingDatabaseRefusesToOverwrite() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mxq.dll"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("precious");
        // Closing flushes the text to disk, so that the later read compares against the complete
        // file.
        f.close();
        QVERIFY_THROWS_EXCEPTION(DbError, store::createStartingDatabase(path, QStringLiteral("wobtan")));
        QCOMPARE(readFile(path), QByteArray("precious"));
    }

    // A wrong key, foreign bytes and an unencrypted database share one message, because decrypting
    // any of them yields no valid first page. An empty file gets a different one: SQLite accepts
    // zero bytes as a database without tables, so it has to be turned down for lacking this
    // program's contents.
    void openFailures_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("wrong key") << "wrongkey" << "file is encrypted or is not a database";
        QTest::newRow("foreign file") << "foreign" << "file is encrypted or is not a database";
        QTest::newRow("plain sqlite") << "plain" << "file is encrypted or is not a database";
        QTest::newRow("empty file") << "empty" << "不是本软件的数据库文件";
        QTest::newRow("missing file") << "missing" << "找不到数据库文件";
    }
    void openFailures() {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mxq.dll"));
        QString key = QStringLiteral("wobtan");
        if (kind == QLatin1String("wrongkey")) {
            store::createStartingDatabase(path, QStringLiteral("wobtan"));
            key = QStringLiteral("other");
        } else if (kind == QLatin1String("foreign")) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray(5000, 'x'));
        } else if (kind == QLatin1String("plain")) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            // The 15 characters of the header, its closing zero byte and 4080 more zeros make 4096
            // bytes, so the file looks like the start of an ordinary SQLite database.
            f.write(QByteArray("SQLite format 3") + QByteArray(1, '\0') + QByteArray(4080, '\0'));
        } else if (kind == QLatin1String("empty")) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
        }
        // The state is taken just before opening, because a failed open must leave no trace: an
        // existing file keeps its bytes, and a missing one is not created, as SQLite would do by
        // default.
        const QByteArray before = readFile(path);
        const bool existed = QFileInfo::exists(path);
        try {
            Database::open(path, key);
            QFAIL("open should have failed");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
        }
        QCOMPARE(QFileInfo::exists(path), existed);
        QCOMPARE(readFile(path), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), existed ? 1 : 0); // no journal left
    }

    // Anything but a regular file at the book's name is refused at once, saying what it is.
    void onlyARegularBookIsOpened() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mxq.dll"));
        const QString real = dir.filePath(QStringLiteral("real.dll"));
        store::createStartingDatabase(real, QStringLiteral("wobtan"));
        // Each case pairs an action that occupies the book's name with a word the error must
        // contain. The link leads to a valid book with the right key, so the link itself is the
        // sole reason to refuse it.
        const QList<std::pair<std::function<void()>, QString>> cases = {
            {[&] { QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0); }, QStringLiteral("命名管道")},
            {[&] { QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("mxq.dll"))); }, QStringLiteral("文件夹")},
            {[&] { QVERIFY(QFile::link(real, path)); }, QStringLiteral("链接")},
        };
        for (const auto& [plant, expected] : cases) {
            plant();
            // Opening a named pipe for reading normally blocks until a writer appears. The time
            // limit shows that the kind of file is found out without such a wait.
            QElapsedTimer clock;
            clock.start();
            try {
                Database::open(path, QStringLiteral("wobtan"));
                QFAIL("open should have failed");
            } catch (const DbError& e) {
                QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
            }
            QVERIFY(clock.elapsed() < 1000);
            // Frees the name for the next case. The first call removes the pipe or the link, not
            // the link's target, and the second removes the folder; whichever does not apply
            // simply fails.
            QFile::remove(path);
            QDir(dir.path()).rmdir(QStringLiteral("mxq.dll"));
        }
    }

    // Engine side files planted as links (or other users' or special files) are never written
    // through: the book is not opened and what they point to stays byte for byte.
    void plantedEngineFilesAreRefused() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mxq.dll"));
        store::createStartingDatabase(path, QStringLiteral("wobtan"));
        const QString victim = dir.filePath(QStringLiteral("elsewhere.txt"));
        // 25 bytes repeated 70 times give 1750 bytes, enough that a partial overwrite would show.
        const QByteArray text = QByteArray("a file of the user's own\n").repeated(70);
        for (const char* linked : {"-shm", "-wal", "-journal"}) {
            QFile v(victim);
            // Opening for writing truncates the file, so each round starts from the same contents.
            QVERIFY(v.open(QIODevice::WriteOnly));
            v.write(text);
            v.close();
            // the leftover non-empty log beside a link, as found in the field
            if (QLatin1String(linked) != QLatin1String("-wal")) {
                QFile wal(path + QStringLiteral("-wal"));
                QVERIFY(wal.open(QIODevice::WriteOnly));
                wal.write(QByteArray(4096, 'w'));
            }
            QVERIFY(QFile::link(victim, path + QLatin1String(linked)));
            try {
                Database::open(path, QStringLiteral("wobtan"));
                QFAIL("open should have failed");
            } catch (const DbError& e) {
                // The message must name the side file, not just the book, so that the user knows
                // which one to look at.
                QVERIFY2(e.message().contains(QStringLiteral("mxq.dll") + QLatin1String(linked)), qPrintable(e.message()));
                QVERIFY2(e.message().contains(QStringLiteral("链接")), qPrintable(e.message()));
            }
            QCOMPARE(readFile(victim), text);
            QVERIFY(QFileInfo(path + QLatin1String(linked)).isSymLink()); // refused, not deleted
            QFile::remove(path + QLatin1String(linked));
            // Clears the log left beside the "-shm" and "-journal" links. In the "-wal" round the
            // name is already free and the call does nothing.
            QFile::remove(path + QStringLiteral("-wal"));
        }
        QVERIFY(::mkfifo(QFile::encodeName(path + QStringLiteral("-journal")).constData(), 0600) == 0);
        QVERIFY_THROWS_EXCEPTION(DbError, Database::open(path, QStringLiteral("wobtan")));
        QFile::remove(path + QStringLiteral("-journal"));
        // The returned database is dropped at once; an exception here would fail the test. This
        // shows that the refusals came from the planted files and that the book itself was not
        // harmed.
        Database::open(path, QStringLiteral("wobtan")); // nothing planted: opens as always
    }

    // Under the usual umask the book and its journal are still the owner's only.
    void bookAndJournalAreOwnerOnly() {
        // A umask of 022 would turn the usual 0666 into 0644, readable by everyone. The mask
        // belongs to the whole process, so the old value is kept and put back at the end.
        const mode_t old = ::umask(022);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mxq.dll"));
        store::createStartingDatabase(path, QStringLiteral("wobtan"));
        auto mode = [](const QString& p) {
            struct stat st {};
            // A missing file gives -1, which matches no mode, so a journal that was never created
            // fails the comparison too.
            return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
        };
        QCOMPARE(mode(path), 0600);
        auto db = Database::open(path, QStringLiteral("wobtan"));
        // The journal exists just while a writing transaction is open, so its mode has to be read
        // before the transaction ends. The update sets a column to itself, which makes the engine
        // write without changing data, and the missing commit rolls it back.
        store::Transaction tx(*db);
        db->execScript(QStringLiteral("UPDATE sys_sys SET isji=isji"));
        QCOMPARE(mode(path + QStringLiteral("-journal")), 0600);
        ::umask(old);
    }

    void schemaHasEveryTableAndColumn() {
        TestDb t;
        // Columns are compared as ordered lists, so a moved column fails just as a missing or
        // additional one does. Names are lowered first, which is why j_ruMoney is listed as
        // j_rumoney.
        const QHash<QString, QStringList> expected{
            {"s_user", {"id", "s_name", "s_pwd", "s_other"}},
            {"sys_sys", {"id", "isuser", "ispwd", "isji"}},
            {"s_fl_s", {"id", "f_id", "f_name", "f_pinyin", "f_other"}},
            {"s_fl_z", {"id", "f_id", "f_name", "f_pinyin", "f_other"}},
            {"s_shouru", {"id", "f_fenleiid", "s_jine", "s_userid", "s_other", "s_zhanghuid", "s_date"}},
            {"s_zhichu", {"id", "f_fenleiid", "s_jine", "s_userid", "s_other", "s_zhanghuid", "s_date"}},
            {"v_shouru", {"id", "f_fenleiid", "s_jine", "s_userid", "s_other", "s_zhanghuid", "s_date", "f_name",
                          "dlid", "dlname", "s_name", "z_name"}},
            {"v_zhichu", {"id", "f_fenleiid", "s_jine", "s_userid", "s_other", "s_zhanghuid", "s_date", "f_name",
                          "dlid", "dlname", "s_name", "z_name"}},
            {"s_zhanghu", {"id", "z_name", "z_zero", "z_shouru", "z_zhichu", "z_jiechu", "z_jieru", "z_zhuanc", "z_yue",
                           "z_zhuanr", "z_zhuangzhang", "z_jie", "z_huanc", "z_huanr", "z_huan", "z_other"}},
            {"s_zhanghuzz", {"id", "other", "zxmoney", "zdate", "zh1", "zh2"}},
            {"s_jie_c", {"id", "j_date", "z_id", "j_chumoney", "j_rumoney", "j_yumoney", "j_shoudate", "j_jiege",
                         "j_jiekuanren", "j_other", "j_class"}},
            {"s_jie_r", {"id", "j_date", "z_id", "j_chumoney", "j_rumoney", "j_yumoney", "j_shoudate", "j_jiege",
                         "j_jiekuanren", "j_other", "j_class"}},
            {"s_jie_c_h", {"id", "h_jid", "h_date", "h_jine", "h_name", "h_other", "h_zid"}},
            {"s_jie_r_h", {"id", "h_jid", "h_date", "h_jine", "h_name", "h_other", "h_zid"}},
            {"s_yushuan", {"f_id", "y_money"}},
            {"s_jihua_s", {"id", "j_name", "j_sdate", "j_edate", "j_jine", "j_other", "j_xx"}},
            {"s_jihua_z", {"id", "j_name", "j_sdate", "j_edate", "j_jine", "j_other", "j_xx"}},
            {"s_renls", {"sdate", "s_s", "s_z", "sname"}},
        };
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            // LIMIT 0 yields the column names without reading rows, so this works for empty tables
            // and for views. A table name cannot be a bound parameter, hence the text
            // substitution.
            auto s = t.db().prepare(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(it.key()));
            QStringList cols;
            for (int i = 0; i < s.columnCount(); ++i)
                cols << s.columnName(i).toLower();
            QCOMPARE(cols, it.value());
        }
    }

    void derivedColumnsStartAtZeroAndWidthsAreChecked() {
        TestDb t;
        const qint64 a = t.addAccount(QStringLiteral("现金"), yuan("12.5"));
        auto s = t.db().prepare(QStringLiteral("SELECT * FROM s_zhanghu WHERE id=:id"));
        s.bind(":id", a);
        QVERIFY(s.next());
        // The account opens with 12.5, yet each of these columns must still read zero: the opening
        // amount is not carried into them, not even into z_yue.
        for (const char* c : {"z_shouru", "z_zhichu", "z_jiechu", "z_jieru", "z_zhuanc", "z_yue", "z_zhuanr",
                              "z_zhuangzhang", "z_jie", "z_huanc", "z_huanr", "z_huan"})
            QCOMPARE(s.money(QString::fromLatin1(c)), store::Money());
        t.db().execScript(QStringLiteral("INSERT INTO s_jie_c (j_chuMoney) VALUES (10000)"));
        QCOMPARE(t.db().scalarInt(QStringLiteral("SELECT j_ruMoney FROM s_jie_c")), qint64(0));
        // text(50) holds 50 characters of any kind, not 51
        const QString fifty(50, QChar(0x6C34));
        t.addMember(fifty);
        QVERIFY_THROWS_EXCEPTION(DbError, t.addMember(fifty + QLatin1Char('x')));
    }

    void textIsStoredExactlyAsTyped() {
        TestDb t;
        // Mixes quotes, LIKE wildcards, a backslash, a character outside the 16-bit range and a
        // piece of SQL. Pasted unescaped into a statement, the first apostrophe would already end
        // the literal.
        const QString tricky = QStringLiteral("O'Brien \"引号\" 100% a_b \\ 😀 ; DROP TABLE s_user; --");
        const qint64 id = t.addMember(tricky);
        auto s = t.db().prepare(QStringLiteral("SELECT s_name FROM s_user WHERE id=:id"));
        s.bind(":id", id);
        QVERIFY(s.next());
        QCOMPARE(s.text(0), tricky);
    }

    // Covers the three ways out of a transaction: leaving the block without a commit, an exception
    // thrown before the commit is reached, and a commit. The account count stays 0, stays 0 and
    // then becomes 1.
    void transactionRollsBackUnlessCommitted() {
        TestDb t;
        {
            store::Transaction tx(t.db());
            t.addAccount(QStringLiteral("A"));
        }
        QCOMPARE(t.count(QStringLiteral("s_zhanghu")), qint64(0));
        try {
            store::Transaction tx(t.db());
            t.addAccount(QStringLiteral("B"));
            // The failing statement throws, so commit is skipped and unwinding destroys the
            // transaction, which must take account "B" back with it.
            t.db().execScript(QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
            tx.commit();
        } catch (const DbError& e) {
            QVERIFY(e.message().contains(QStringLiteral("no_such_table")));
        }
        QCOMPARE(t.count(QStringLiteral("s_zhanghu")), qint64(0));
        {
            store::Transaction tx(t.db());
            t.addAccount(QStringLiteral("C"));
            tx.commit();
        }
        QCOMPARE(t.count(QStringLiteral("s_zhanghu")), qint64(1));
    }

    void viewsKeepEntriesOfDeletedAccounts() {
        TestDb t;
        const qint64 u = t.addMember(QStringLiteral("爸爸"));
        const qint64 a = t.addAccount(QStringLiteral("现金"));
        const qint64 top = t.addCategory(false, QStringLiteral("餐饮"));
        // The entry is filed under the subcategory, so the view has to give "午餐" as f_name and
        // find the parent for dlid and dlname.
        const qint64 sub = t.addCategory(false, QStringLiteral("午餐"), top);
        t.addEntry(false, sub, yuan("20"), QDate(2024, 5, 1), u, a, QString());
        t.db().execScript(QStringLiteral("DELETE FROM s_zhanghu"));
        auto s = t.db().prepare(QStringLiteral("SELECT f_name, dlid, dlname, s_name, z_name FROM v_zhichu"));
        // A view that demanded a matching account would return no row here. The entry must remain,
        // with just z_name null.
        QVERIFY(s.next());
        QCOMPARE(s.text(0), QStringLiteral("午餐"));
        QCOMPARE(s.integer(1), top);
        QCOMPARE(s.text(2), QStringLiteral("餐饮"));
        QCOMPARE(s.text(3), QStringLiteral("爸爸"));
        QVERIFY(s.isNull(4));
    }

    // SQLite treats an unbound parameter as NULL, so a mistyped name that went unnoticed would
    // make the query quietly match nothing. The error therefore has to come from bind itself.
    void unknownParameterIsAnError() {
        TestDb t;
        auto s = t.db().prepare(QStringLiteral("SELECT * FROM s_user WHERE id=:id"));
        QVERIFY_THROWS_EXCEPTION(DbError, s.bind(":nope", 1));
    }
};

// No test here needs a window, so the main function without a GUI is enough and the tests run
// without a display.
QTEST_GUILESS_MAIN(TestDatabase)
#include "test_database.moc"
