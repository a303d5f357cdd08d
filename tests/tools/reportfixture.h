#pragma once

#include "testdb.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QList>

// A small family book over three years: the entries each test sums on its own.
struct ReportFixture {
    struct Row {
        bool income;
        qint64 category;
        const char* amount;
        QDate day;
        qint64 member, account;
    };
    TestDb t;
    QList<Row> rows;
    qint64 salary = 0, bonus = 0, breakfast = 0, lunch = 0, bus = 0; // ids count per table: check the kind too

    ReportFixture() {
        t.addMember(QStringLiteral("爸爸"));
        t.addMember(QStringLiteral("妈妈"));
        t.addAccount(QStringLiteral("现金"));
        t.addAccount(QStringLiteral("银行卡"));
        const qint64 work = t.addCategory(true, QStringLiteral("职业收入"));
        salary = t.addCategory(true, QStringLiteral("工资"), work);
        bonus = t.addCategory(true, QStringLiteral("奖金"), work);
        const qint64 food = t.addCategory(false, QStringLiteral("餐饮"));
        breakfast = t.addCategory(false, QStringLiteral("早餐"), food);
        lunch = t.addCategory(false, QStringLiteral("午餐"), food);
        const qint64 travel = t.addCategory(false, QStringLiteral("交通"));
        bus = t.addCategory(false, QStringLiteral("公交"), travel);
        rows = {
            {true, salary, "8000.00", QDate(2025, 1, 5), 1, 2},    {true, salary, "8000.50", QDate(2025, 3, 5), 1, 2},
            {true, bonus, "1234.56", QDate(2025, 3, 31), 2, 1},    {true, salary, "7000", QDate(2024, 3, 5), 1, 2},
            {true, salary, "9999", QDate(2023, 12, 31), 1, 2}, // outside both periods
            {false, breakfast, "12.30", QDate(2025, 3, 1), 1, 1},  {false, lunch, "45.55", QDate(2025, 3, 15), 2, 1},
            {false, lunch, "38.00", QDate(2025, 12, 31), 2, 2},    {false, bus, "2.00", QDate(2025, 1, 1), 1, 1},
            {false, breakfast, "10.00", QDate(2024, 3, 31), 1, 1}, {false, bus, "4.00", QDate(2024, 2, 29), 2, 1},
            {false, 999, "100.00", QDate(2025, 3, 2), 1, 7},  // category and account since deleted
            {false, lunch, "77.77", QDate(2026, 1, 1), 1, 1}, // outside
        };
        for (const Row& r : rows)
            t.addEntry(r.income, r.category, *store::Money::parse(QString::fromLatin1(r.amount)), r.day, r.member,
                       r.account);
    }

    // The sum of the fixture rows that match, counted here without SQL.
    template <typename Pred> store::Money sum(Pred pred) const {
        store::Money s;
        for (const Row& r : rows)
            if (pred(r))
                s += *store::Money::parse(QString::fromLatin1(r.amount));
        return s;
    }
};

// Copies the built module and whatever the build wrote beside it (its signature) into `dir`, the
// program's folder of a test.
inline bool installModule(const QString& built, const QString& dir) {
    const QFileInfo module(built);
    for (const QString& name : module.dir().entryList({module.fileName() + QLatin1Char('*')}, QDir::Files))
        if (!QFile::copy(module.dir().filePath(name), QDir(dir).filePath(name)))
            return false;
    return true;
}
