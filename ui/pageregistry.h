#pragma once

#include "listpage.h"

#include "store/entrykind.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>

class QWidget;

namespace ui {

struct AppContext;

// Class names of the pages the main window and the system page create.
namespace pages {
inline constexpr const char* Welcome = "TF_welcom";
inline constexpr const char* Home = "TF_zhuye";
inline constexpr const char* Income = "TF_shouru";
inline constexpr const char* Expense = "TF_zhichu";
inline constexpr const char* Borrowed = "TF_jieru";
inline constexpr const char* Lent = "TF_jiechu";
inline constexpr const char* Transfers = "TF_zhzz";
inline constexpr const char* Accounts = "TF_zhanghu";
inline constexpr const char* Budgets = "TF_ysgl";
inline constexpr const char* Plans = "TF_jh_shou";
inline constexpr const char* Recurring = "TF_zhouqi";
inline constexpr const char* System = "TF_system";
// sub-pages of the system page
inline constexpr const char* Members = "Tf_jtcy";
inline constexpr const char* Categories = "TF_srfl";
inline constexpr const char* SystemSettings = "Tf_sysset";
} // namespace pages

// A screen that serves income and expense alike is told its kind by the screen that opens it.
using EntryKindArg = std::optional<store::EntryKind>;
using PageFactory = std::function<QWidget*(AppContext&, QWidget* parent, EntryKindArg kind)>;
// Something a subsystem adds to every list page, such as the import and export buttons.
using ListPageExtension = std::function<void(QWidget* page, ListPage& list, AppContext&)>;

// The kind a screen of either kind was opened for; throws when the opener named none.
inline store::EntryKind requireKind(EntryKindArg kind, const char* className) {
    if (!kind)
        throw std::invalid_argument(QStringLiteral("未指定收入或支出：%1").arg(QLatin1String(className)).toStdString());
    return *kind;
}

// Each subsystem adds the pages and dialogs it builds; the main window, and any screen that opens
// one of another subsystem, creates them by class name. A name that no subsystem has added yet
// creates nothing.
class PageRegistry {
public:
    // `factory` takes (ctx, parent), or (ctx, parent, kind) for a screen of either kind.
    template <typename F> void add(const QString& className, F factory) {
        if constexpr (std::is_invocable_v<F&, AppContext&, QWidget*>)
            factories_.insert(className, [f = std::move(factory)](AppContext& c, QWidget* p, EntryKindArg) -> QWidget* {
                return f(c, p);
            });
        else
            factories_.insert(className, PageFactory(std::move(factory)));
    }
    bool contains(const QString& className) const { return factories_.contains(className); }
    QWidget* create(const QString& className, AppContext& ctx, QWidget* parent, EntryKindArg kind = {}) const {
        const auto it = factories_.constFind(className);
        return it == factories_.constEnd() ? nullptr : (*it)(ctx, parent, kind);
    }

    // What every list page the main window places gets from other subsystems.
    void addListPageExtension(ListPageExtension extension) { extensions_.append(std::move(extension)); }
    // Gives `page` every extension when it is a list page; a page of any other kind is left alone.
    void extend(QWidget* page, AppContext& ctx) const {
        if (ListPage* list = listPageOf(page))
            for (const ListPageExtension& e : extensions_)
                e(page, *list, ctx);
    }

private:
    QHash<QString, PageFactory> factories_;
    QList<ListPageExtension> extensions_;
};

} // namespace ui
