#pragma once

#include <QHash>
#include <QString>
#include <functional>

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
inline constexpr const char* System = "TF_system";
// sub-pages of the system page
inline constexpr const char* Members = "Tf_jtcy";
inline constexpr const char* Categories = "TF_srfl";
inline constexpr const char* SystemSettings = "Tf_sysset";
} // namespace pages

using PageFactory = std::function<QWidget*(AppContext&, QWidget* parent)>;

// Each subsystem adds the pages it builds; the main window creates them by class name and shows
// nothing for a name that no subsystem has added yet.
class PageRegistry {
public:
    void add(const QString& className, PageFactory factory) { factories_.insert(className, std::move(factory)); }
    bool contains(const QString& className) const { return factories_.contains(className); }
    QWidget* create(const QString& className, AppContext& ctx, QWidget* parent) const {
        const auto it = factories_.constFind(className);
        return it == factories_.constEnd() ? nullptr : (*it)(ctx, parent);
    }

private:
    QHash<QString, PageFactory> factories_;
};

} // namespace ui
