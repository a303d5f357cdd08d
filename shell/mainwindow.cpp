#include "mainwindow.h"

#include "ui/appcontext.h"
#include "ui/pageregistry.h"

namespace shell {

TForm1::TForm1(ui::AppContext& ctx, const ui::PageRegistry& registry, QWidget* parent)
    : QWidget(parent), ctx_(ctx), registry_(registry) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("栎栎家庭理财软件"));
    setFixedSize(900, 617);
    ctx_.mainWindow = this;
}

} // namespace shell
