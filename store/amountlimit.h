#pragma once

#include "database.h"
#include "money.h"

namespace store {

// "金额不能超过99999999.99元。": what a dialog says about an amount past the limit.
QString amountLimitText();

// Every total the program shows is a signed sum of stored amounts, so it is exact as long as the
// magnitudes of everything stored, together, fit in 64 bits. Throws DbError with a Chinese text
// when storing one more amount of `amount`'s size could break that.
void checkRoomForAmount(Database& db, Money amount);

// Many entries inserted in one transaction (an import) without the per-row trigger that counts
// their magnitudes: made inside the caller's transaction, it drops the insert triggers of the
// income and expense tables; add() counts each inserted amount, finish() (before the commit) adds
// them all to the count in one step and puts the triggers back. Without finish(), the transaction
// must roll back, which restores the triggers.
class BulkEntryRoom {
public:
    explicit BulkEntryRoom(Database& db);
    BulkEntryRoom(const BulkEntryRoom&) = delete;
    BulkEntryRoom& operator=(const BulkEntryRoom&) = delete;
    void add(Money amount);
    void finish();

private:
    Database& db_;
    qint64 high_ = 0;
    qint64 low_ = 0;
};

// Shown in place of a total that no longer fits: "超出范围".
inline QString overflowText() {
    return QStringLiteral("超出范围");
}

// True when the engine refused a sum because it no longer fits in 64 bits.
bool isOverflow(const DbError& e);

// Runs work that sums stored amounts; false when a sum was refused as too large (what was
// stored before the limit existed), so the caller shows that instead of a figure. Other errors
// pass on.
template <typename F> bool unlessOverflow(F&& work) {
    try {
        work();
        return true;
    } catch (const DbError& e) {
        if (!isOverflow(e))
            throw;
        return false;
    }
}

} // namespace store
