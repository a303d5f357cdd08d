/*
 * Builds the two-tab dialog and writes a new category to the database at each save. Both tabs come
 * from one helper, whose returned widgets the constructor stores or connects. A save runs under
 * ui::guard and goes through the shared name check, the store call, a message and the emptying of
 * its field, which leaves the dialog ready for another name. The list of top-level categories is
 * filled again whenever the sub-category tab comes to the front, and that is how one just added on
 * the other tab becomes selectable.
 */
#include "categoryadddialog.h"
#include "categorystore.h"

#include "ui/appcontext.h"
#include "ui/entrykindtext.h"
#include "ui/guard.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace categories {

namespace {
// Narrow literals with Chinese text, so each use has to go through QString::fromUtf8.
const char* const DuplicateName = "错误：分类名称不能重复！";
const char* const EmptyName = "错误：分类名称不能为空！";
const char* const NoTopLevel = "还没有大类，请先在“添加大类”中创建大类，再添加小类！";

QPushButton* button(QWidget* parent, const QString& caption, const QString& objectName) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAccessibleName(caption);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in the name field
    // would then press one of them.
    b->setAutoDefault(false);
    b->setMinimumSize(80, 28);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// One tab: what comes first (`before`), the prompt and the name field, then "关闭" and "保存" at
// the bottom right.
struct NameTab {
    QWidget* page;
    QLineEdit* name;
    QPushButton* close;
    QPushButton* save;
};
NameTab nameTab(const QString& pageName, const QString& prompt, const QString& editName, const QString& closeName,
                const QString& saveName, const QList<QWidget*>& before = {}) {
    // Has no parent until the caller passes it to addTab, which makes the tab widget its owner.
    // NameTab only carries pointers and owns nothing.
    auto* page = new QWidget;
    page->setObjectName(pageName);
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(16, 12, 16, 10);
    v->setSpacing(6);
    for (QWidget* w : before) {
        // The widgets arrive without a parent; from here on the page deletes them.
        w->setParent(page);
        v->addWidget(w);
    }
    auto* label = new QLabel(prompt, page);
    auto* name = new QLineEdit(page);
    name->setObjectName(editName);
    name->setMaxLength(50);
    name->setAccessibleName(label->text());
    label->setBuddy(name);
    v->addWidget(label);
    v->addWidget(name);
    // Braced initialisers run left to right, so the close button is created before the save button
    // and Tab reaches them in that order.
    NameTab tab{page, name, button(page, QStringLiteral("关闭"), closeName),
                button(page, QStringLiteral("保存"), saveName)};
    tab.save->setProperty("primary", true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(tab.close);
    buttons->addWidget(tab.save);
    v->addStretch(1);
    v->addLayout(buttons);
    return tab;
}
} // namespace

CategoryAddDialog::CategoryAddDialog(ui::AppContext& ctx, store::EntryKind kind, QWidget* parent)
    : QDialog(parent), ctx_(ctx), kind_(kind) {
    setObjectName(QLatin1String(ui::textOf(kind).addCategoryDialog));
    setWindowTitle(QString::fromUtf8(ui::textOf(kind).addCategoryCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(306, 202); // about 314 × 236 with the window frame

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("sPageControl1"));
    tabs_->setAccessibleName(windowTitle());
    tabs_->setStyleSheet(QStringLiteral("QTabBar::tab { height: 30px; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(tabs_);

    // "添加小类"
    auto* parentLabel = new QLabel(QStringLiteral("请选择小类所属的大类："));
    parents_ = new QComboBox;
    parents_->setObjectName(QStringLiteral("sComboBox1"));
    parents_->setEditable(false);
    parents_->setAccessibleName(parentLabel->text());
    parentLabel->setBuddy(parents_);
    const NameTab sub =
        nameTab(QStringLiteral("sTabSheet2"), QStringLiteral("请输入小类名称："), QStringLiteral("sEdit2"),
                QStringLiteral("sSpeedButton3"), QStringLiteral("sSpeedButton2"), {parentLabel, parents_});
    subTab_ = sub.page;
    subName_ = sub.name;
    tabs_->addTab(subTab_, QStringLiteral("添加小类"));

    // "添加大类"
    const NameTab top =
        nameTab(QStringLiteral("sTabSheet1"), QStringLiteral("请输入大类名称："), QStringLiteral("sEdit1"),
                QStringLiteral("sSpeedButton4"), QStringLiteral("sSpeedButton1"));
    topName_ = top.name;
    tabs_->addTab(top.page, QStringLiteral("添加大类"));

    tabs_->setCurrentWidget(subTab_);
    // Called directly because currentChanged is connected only further down. No guard surrounds
    // this call, so an exception leaves the constructor and reaches whoever is creating the
    // dialog.
    fillTopLevels();
    parents_->setFocus(); // opens on its first field

    connect(tabs_, &QTabWidget::currentChanged, this, [this](int) {
        if (tabs_->currentWidget() == subTab_)
            ui::guard(this, [&] { fillTopLevels(); });
    });
    connect(sub.close, &QPushButton::clicked, this, &QDialog::reject);
    connect(top.close, &QPushButton::clicked, this, &QDialog::reject);
    connect(sub.save, &QPushButton::clicked, this, [this] { ui::guard(this, [&] { saveSubCategory(); }); });
    connect(top.save, &QPushButton::clicked, this, [this] { ui::guard(this, [&] { saveTopLevel(); }); });
}

// Loses the previous choice: coming back to the tab selects the first category again. With no
// categories the index stays -1, which saveSubCategory() tests for.
void CategoryAddDialog::fillTopLevels() {
    parents_->clear();
    for (const store::NamedId& c : store::topLevelCategories(ctx_.db, kind_))
        parents_->addItem(c.name, c.id);
    if (parents_->count() > 0)
        parents_->setCurrentIndex(0);
}

// The name is looked up as typed, and only the test for blank text trims it. Three spaces that are
// not a taken name trim to nothing and give EmptyName, while a name with a trailing space is both
// looked up and later passed to the store with that space.
bool CategoryAddDialog::checkName(QLineEdit* edit) {
    const QString name = edit->text();
    const char* fault = nullptr;
    if (nameTaken(ctx_.db, kind_, name))
        fault = DuplicateName;
    else if (name.trimmed().isEmpty())
        fault = EmptyName;
    if (!fault)
        return true;
    ui::msg::info(this, QString::fromUtf8(fault));
    edit->setFocus();
    return false;
}

void CategoryAddDialog::saveTopLevel() {
    if (!checkName(topName_))
        return;
    addTopLevel(ctx_.db, kind_, topName_->text());
    ui::msg::info(this, QStringLiteral("添加分类-大类成功！"));
    // The field is emptied only after the store call has returned; if that throws, the typed name
    // is still there for another try.
    topName_->clear();
}

void CategoryAddDialog::saveSubCategory() {
    if (!checkName(subName_))
        return;
    // The index is -1 only while the list is empty, since fillTopLevels() selects the first item
    // otherwise. Without this test the missing item data would convert to 0 and go to the store as
    // the parent id.
    if (parents_->currentIndex() < 0) {
        ui::msg::info(this, QString::fromUtf8(NoTopLevel));
        parents_->setFocus();
        return;
    }
    addSubCategory(ctx_.db, kind_, parents_->currentData().toLongLong(), subName_->text());
    ui::msg::info(this, QStringLiteral("添加分类-小类成功！"));
    subName_->clear();
}

} // namespace categories
