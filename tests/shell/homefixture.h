#pragma once

#include "testdb.h"

#include "store/day.h"

// A small family on 2026-12-16: two members, three accounts, entries this month, last month,
// earlier this year and last year, and one loan each way.
struct HomeFixture {
    TestDb t;
    qint64 dad = 0, mum = 0, cash = 0, bank = 0, card = 0;
    qint64 salary = 0, bonus = 0, lunch = 0, groceries = 0;

    static QDate today() { return QDate(2026, 12, 16); }

    HomeFixture() {
        store::Clock::setToday(today());
        store::Transaction tx(t.db());
        dad = t.addMember(QStringLiteral("爸爸"));
        mum = t.addMember(QStringLiteral("妈妈"));
        cash = t.addAccount(QStringLiteral("现金"), yuan("1000"));
        bank = t.addAccount(QStringLiteral("工资卡"), yuan("5000.5"));
        card = t.addAccount(QStringLiteral("信用卡"));
        const qint64 work = t.addCategory(true, QStringLiteral("职业收入"));
        salary = t.addCategory(true, QStringLiteral("工资"), work);
        bonus = t.addCategory(true, QStringLiteral("奖金"), work);
        const qint64 food = t.addCategory(false, QStringLiteral("食品酒水"));
        lunch = t.addCategory(false, QStringLiteral("午餐"), food);
        groceries = t.addCategory(false, QStringLiteral("买菜"), food);

        // this month: income 8000.3, expense 155.6
        t.addEntry(true, salary, yuan("8000.1"), QDate(2026, 12, 5), dad, bank);
        t.addEntry(true, bonus, yuan("0.2"), QDate(2026, 12, 15), mum, cash);
        t.addEntry(false, lunch, yuan("120.1"), QDate(2026, 12, 10), dad, cash);
        t.addEntry(false, groceries, yuan("35.5"), QDate(2026, 12, 1), mum, cash);
        // last month, both ends: income 7999.99, expense 300
        t.addEntry(true, salary, yuan("7999.99"), QDate(2026, 11, 30), dad, bank);
        t.addEntry(false, groceries, yuan("300"), QDate(2026, 11, 1), mum, cash);
        // earlier this year and last year
        t.addEntry(false, lunch, yuan("50"), QDate(2026, 1, 1), dad, cash);
        t.addEntry(true, bonus, yuan("100"), QDate(2025, 12, 31), mum, cash);
        t.addEntry(false, groceries, yuan("20"), QDate(2025, 6, 1), mum, card);

        // borrowed this year (1000, 400 left), lent last year (300, all left)
        t.db().execScript(
            QStringLiteral("INSERT INTO s_jie_r (j_date, z_id, j_chuMoney, j_ruMoney, j_yuMoney, j_jiekuanren)"
                           " VALUES ('2026-03-01', 2, 10000000, 6000000, 4000000, 1);"
                           "INSERT INTO s_jie_c (j_date, z_id, j_chuMoney, j_ruMoney, j_yuMoney, j_jiekuanren)"
                           " VALUES ('2025-08-01', 1, 3000000, 0, 3000000, 2);"));
        tx.commit();
    }
    ~HomeFixture() { store::Clock::setToday(QDate()); }
};
