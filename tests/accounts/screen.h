#pragma once

#include "store/day.h"
#include "testdb.h"
#include "ui/appcontext.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

// A page of this subsystem on a real database, shown offscreen at a usual size.
template <typename PageT> struct PageFixture {
    TestDb t;
    ui::AppContext ctx{t.db(), t.settings()};
    QWidget window;
    PageT* page = nullptr;

    void open() {
        window.resize(1000, 640);
        page = new PageT(ctx, &window);
        page->setGeometry(0, 0, 1000, 640);
        window.show();
    }
    QPushButton* button(const char* name) { return page->template findChild<QPushButton*>(QLatin1String(name)); }
};

// Clicks `trigger` (which opens a modal dialog of type D) and runs `drive` on that dialog once it is
// showing. The drive must close the dialog.
template <typename D>
void driveDialog(QWidget* owner, const std::function<void()>& trigger, const std::function<void(D*)>& drive) {
    bool ran = false;
    QTimer::singleShot(0, owner, [&] {
        D* d = owner->findChild<D*>();
        QVERIFY(d);
        QVERIFY(d->isVisible());
        ran = true;
        drive(d);
        if (d->isVisible())
            d->reject(); // a failed drive must not hang the test
    });
    trigger();
    QVERIFY(ran);
}

inline void click(QWidget* parent, const char* name) {
    auto* b = parent->findChild<QPushButton*>(QLatin1String(name));
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}
