#include "categoryadddialog.h"
#include "categorystore.h"

#include "ui/appcontext.h"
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
const char* const DuplicateName = "错误：分类名称不能重复！";
const char* const EmptyName = "错误：分类名称不能为空！";
const char* const NoTopLevel = "还没有大类，请先在“添加大类”中创建大类，再添加小类！";

QPushButton* button(QWidget* parent, const QString& caption, const QString& objectName) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAccessibleName(caption);
    b->setAutoDefault(false);
    b->setMinimumSize(80, 28);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QLineEdit* nameEdit(QWidget* parent, const QString& objectName, QLabel* label) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setMaxLength(50);
    e->setAccessibleName(label->text());
    label->setBuddy(e);
    return e;
}

// One tab: its fields from the top, then "关闭" and "保存" at the bottom right.
QVBoxLayout* tabLayout(QWidget* tab, QPushButton* close, QPushButton* save) {
    auto* v = new QVBoxLayout(tab);
    v->setContentsMargins(16, 12, 16, 10);
    v->setSpacing(6);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(save);
    v->addStretch(1);
    v->addLayout(buttons);
    return v;
}
} // namespace

CategoryAddDialog::CategoryAddDialog(ui::AppContext& ctx, store::EntryKind kind, QWidget* parent)
    : QDialog(parent), ctx_(ctx), kind_(kind) {
    setObjectName(QLatin1String(store::infoOf(kind).addCategoryDialog));
    setWindowTitle(QString::fromUtf8(store::infoOf(kind).addCategoryCaption));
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
    subTab_ = new QWidget;
    subTab_->setObjectName(QStringLiteral("sTabSheet2"));
    auto* parentLabel = new QLabel(QStringLiteral("请选择小类所属的大类："), subTab_);
    parents_ = new QComboBox(subTab_);
    parents_->setObjectName(QStringLiteral("sComboBox1"));
    parents_->setEditable(false);
    parents_->setAccessibleName(parentLabel->text());
    parentLabel->setBuddy(parents_);
    auto* subLabel = new QLabel(QStringLiteral("请输入小类名称："), subTab_);
    subName_ = nameEdit(subTab_, QStringLiteral("sEdit2"), subLabel);
    auto* subClose = button(subTab_, QStringLiteral("关闭"), QStringLiteral("sSpeedButton3"));
    auto* subSave = button(subTab_, QStringLiteral("保存"), QStringLiteral("sSpeedButton2"));
    subSave->setProperty("primary", true);
    QVBoxLayout* sv = tabLayout(subTab_, subClose, subSave);
    sv->insertWidget(0, parentLabel);
    sv->insertWidget(1, parents_);
    sv->insertWidget(2, subLabel);
    sv->insertWidget(3, subName_);
    tabs_->addTab(subTab_, QStringLiteral("添加小类"));

    // "添加大类"
    auto* topTab = new QWidget;
    topTab->setObjectName(QStringLiteral("sTabSheet1"));
    auto* topLabel = new QLabel(QStringLiteral("请输入大类名称："), topTab);
    topName_ = nameEdit(topTab, QStringLiteral("sEdit1"), topLabel);
    auto* topClose = button(topTab, QStringLiteral("关闭"), QStringLiteral("sSpeedButton4"));
    auto* topSave = button(topTab, QStringLiteral("保存"), QStringLiteral("sSpeedButton1"));
    topSave->setProperty("primary", true);
    QVBoxLayout* tv = tabLayout(topTab, topClose, topSave);
    tv->insertWidget(0, topLabel);
    tv->insertWidget(1, topName_);
    tabs_->addTab(topTab, QStringLiteral("添加大类"));

    tabs_->setCurrentWidget(subTab_);
    fillTopLevels();

    connect(tabs_, &QTabWidget::currentChanged, this, [this](int) {
        if (tabs_->currentWidget() == subTab_)
            ui::guard(this, [&] { fillTopLevels(); });
    });
    connect(subClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(topClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(subSave, &QPushButton::clicked, this, [this] { ui::guard(this, [&] { saveSubCategory(); }); });
    connect(topSave, &QPushButton::clicked, this, [this] { ui::guard(this, [&] { saveTopLevel(); }); });
}

void CategoryAddDialog::fillTopLevels() {
    parents_->clear();
    for (const store::NamedId& c : topLevelCategories(ctx_.db, kind_))
        parents_->addItem(c.name, c.id);
    if (parents_->count() > 0)
        parents_->setCurrentIndex(0);
}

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
    topName_->clear();
}

void CategoryAddDialog::saveSubCategory() {
    if (!checkName(subName_))
        return;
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
