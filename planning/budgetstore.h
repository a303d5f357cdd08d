#pragma once

#include "store/database.h"
#include "store/money.h"

namespace planning {

// The month's spending per expense top-level category set against its budget, for the categories
// that have both a budget row and spending in that month: dlname, xxmoney (the month's spending),
// y_money (the budget), yu (budget − spending) and xid (the category id), ordered by the id.
// One grouped statement over the month's days, read through the date index.
store::Statement budgetList(store::Database& db, int year, int month);

// Every positive budget with what the month has spent on its category: f_id, f_name, y_money and
// the spending (NULL for none), in this order, ordered by the id. Each sum reads the month's
// entries of the category's sub-categories through the category index, so a check of the budgets
// at login reads little of a large book.
store::Statement budgetSpending(store::Database& db, int year, int month);

// Sets the monthly budget of one expense top-level category; the amount holds for every month.
void setBudget(store::Database& db, qint64 categoryId, store::Money amount);

} // namespace planning
