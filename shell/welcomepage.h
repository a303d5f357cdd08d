#pragma once

#include "ui/page.h"

class QFrame;
class QLabel;

namespace shell {

class PictureButton;

// "欢迎页": the start page when no other one is chosen; a picture with a click area that opens the
// maker's contact address.
class TF_welcom : public ui::Page {
    Q_OBJECT
public:
    TF_welcom(ui::AppContext& ctx, QWidget* parent);

protected:
    void pageShown() override;
    void relayout() override;

private:
    QFrame* back_;
    QLabel* picture_;
    PictureButton* contactArea_;
};

} // namespace shell
