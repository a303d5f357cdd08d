#pragma once

#include "ui/appcontext.h"
#include "ui/entrykindtext.h"
#include "ui/pageregistry.h"

#include <QStringList>
#include <QWidget>

// Small stand-ins for the pages of other subsystems: they log their creation and destruction so
// that tests can see which pages are alive, and in which order they came and went. The kind a
// page was opened for is its property "kind" ("收入", "支出", or empty).
class FakePage : public QWidget {
public:
    FakePage(const QString& cls, QStringList& log, QWidget* parent) : QWidget(parent), cls_(cls), log_(log) {
        setObjectName(cls);
        log_ << QStringLiteral("new ") + cls_;
    }
    ~FakePage() override { log_ << QStringLiteral("free ") + cls_; }

private:
    QString cls_;
    QStringList& log_;
};

inline void registerFakePages(ui::PageRegistry& registry, QStringList& log, const QStringList& classes) {
    for (const QString& cls : classes)
        registry.add(cls, [cls, &log](ui::AppContext&, QWidget* parent, ui::EntryKindArg kind) -> QWidget* {
            auto* page = new FakePage(cls, log, parent);
            page->setProperty("kind", kind ? QString::fromUtf8(ui::textOf(*kind).caption) : QString());
            return page;
        });
}

inline QStringList allPageClasses() {
    using namespace ui::pages;
    return {QLatin1String(Welcome),  QLatin1String(Home),  QLatin1String(Income),    QLatin1String(Expense),
            QLatin1String(Borrowed), QLatin1String(Lent),  QLatin1String(Transfers), QLatin1String(Accounts),
            QLatin1String(Budgets),  QLatin1String(Plans), QLatin1String(System)};
}
