/*
 * Adds export and import buttons to the list pages, chosen by looking up the page's class name in
 * a fixed table. The import button is also handed the member name kept here, so that name has to
 * be set before the pages are built.
 */
#include "listactions.h"

#include "exchange/exportbutton.h"
#include "exchange/importbutton.h"
#include "ui/appcontext.h"
#include "ui/entrykindtext.h"
#include "ui/pageregistry.h"

namespace shell {

namespace {
QString& importMember() {
    static QString name;
    return name;
}
} // namespace

void setImportMember(const QString& name) {
    importMember() = name;
}

void addExchangeActions(const QString& className, QWidget* page, ui::AppContext& ctx, ui::EntryKindArg kind) {
    struct ListPage {
        const char* className;
        const char* name;
        bool imports;
    };
    // A null name means that the caption depends on the entry kind; without a kind, expense is
    // assumed. A class that is not listed gets no buttons.
    static const ListPage lists[] = {
        {ui::pages::Income, "收入", true},       {ui::pages::Expense, "支出", true},
        {ui::pages::Transfers, "转账", false},   {ui::pages::Lent, "借出", false},
        {ui::pages::Borrowed, "借入", false},    {ui::pages::Accounts, "账户信息", false},
        {ui::pages::Budgets, "预算管理", false}, {ui::pages::Plans, nullptr, false},
    };
    for (const ListPage& l : lists) {
        if (className != QLatin1String(l.className))
            continue;
        // One page class serves both kinds of plan; the kind it was opened for names it.
        const QString name =
            l.name ? QString::fromUtf8(l.name)
                   : QString::fromUtf8(ui::textOf(kind.value_or(store::EntryKind::Expense)).plansCaption);
        if (l.imports)
            exchange::addImportButton(page, ctx, importMember());
        exchange::addExportButton(page, ctx, name);
    }
}

} // namespace shell
