#pragma once

#include <QDate>
#include <QString>

namespace bench {

struct HouseholdSize {
    QString name;
    int years = 10;
    int entries = 50000; // income and expense together
    int transfers = 2000;
    int loans = 200;
    int repayments = 2000;
    int plans = 50;
};

HouseholdSize familySize();
HouseholdSize stressSize();

// Writes a new encrypted database of the given size at path (refuses to overwrite), with entries
// spread over `years` years up to `today`. Deterministic for a given size and day.
void generateHousehold(const QString& path, const QString& key, const HouseholdSize& size, const QDate& today);

} // namespace bench
