#pragma once

#include "store/database.h"
#include "store/money.h"
#include "store/settings.h"

#include <QDate>
#include <QTemporaryDir>
#include <memory>

// A real SQLCipher database in a temporary folder, built from schema.sql with the program's key.
// Without starting data unless asked; helpers insert the rows a test needs.
class TestDb {
public:
    static constexpr const char* Key = "wobtan";

    enum class Content { Empty, Starting };
    explicit TestDb(Content content = Content::Empty);

    store::Database& db() { return *db_; }
    QString dir() const { return dir_.path(); }
    QString path() const;
    store::Settings& settings() { return *settings_; }

    // Small inserts returning the new id.
    qint64 addMember(const QString& name, const QString& storedPassword = QString());
    qint64 addAccount(const QString& name, store::Money opening = {});
    qint64 addCategory(bool income, const QString& name, qint64 parentId = 0);
    qint64 addEntry(bool income, qint64 categoryId, store::Money amount, const QDate& day, qint64 memberId = 1,
                    qint64 accountId = 1, const QString& note = QString());

    qint64 count(const QString& table);

    // The magnitudes of every amount the book stores, as the save's range check counts them: what
    // the triggers keep in x_amount_room (keptMagnitudes()) and a scan of every money column.
    qint64 keptMagnitudes();
    qint64 scannedMagnitudes();

private:
    QTemporaryDir dir_;
    std::unique_ptr<store::Database> db_;
    std::unique_ptr<store::Settings> settings_;
};

inline store::Money yuan(const char* text) { return *store::Money::parse(QString::fromUtf8(text)); }
