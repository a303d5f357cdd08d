#pragma once

#include <QDialog>

class QFormLayout;
class QFrame;
class QPushButton;

namespace store {
class Database;
}

namespace ui {

// The frame of every record dialog: a fixed-size window (client 498 × 248 unless told otherwise)
// on white, the fields in a form on the panel sPanel1, and three buttons along the bottom, left to
// right: "关闭" (sSpeedButton5), "保存并继续添加" (sSpeedButton2) and "保存" (sSpeedButton4).
//
// A save runs validate() (which refuses with refuse(): names the missing input, puts the focus there),
// then write() (the statements; an error is shown and leaves every field as it was), then shows
// "保存成功！" and runs afterSaved(). "保存" closes the dialog only after a successful save.
// Before validate(), every amount and date field is checked again (their key filters can be
// bypassed); with checkTotalsIn(), the stored totals must also have room for the amounts.
class RecordDialog : public QDialog {
    Q_OBJECT
public:
    RecordDialog(QWidget* parent, const QString& caption, QSize clientSize = QSize(498, 248));

    QFrame* panel() const { return panel_; }
    QFormLayout* form() const { return form_; }
    // Adds a labelled row to the form; the label's text becomes the field's accessible name.
    void addRow(const QString& label, QWidget* field);

    QPushButton* closeButton() const { return closeButton_; }
    QPushButton* saveAndContinueButton() const { return continueButton_; }
    QPushButton* saveButton() const { return saveButton_; }

    // The database the amounts go to, for the check that every total stays exact.
    void checkTotalsIn(store::Database& db) { totalsDb_ = &db; }

    // One save attempt; true when the record was written.
    bool saveRecord();
    bool lastSaveSucceeded() const { return saved_; }

protected:
    // Opens with the focus on the first field, never on a button.
    void showEvent(QShowEvent* e) override;
    virtual bool validate() = 0;
    virtual void write() = 0;
    virtual void afterSaved() {}
    // The message after a successful save, "保存成功！" unless a dialog says otherwise.
    void setSavedMessage(const QString& text) { savedMessage_ = text; }
    // For validate(): names what is missing or wrong, puts the focus on the field and returns false.
    bool refuse(QWidget* field, const QString& text);

private:
    QFrame* panel_;
    QFormLayout* form_;
    QPushButton* closeButton_;
    QPushButton* continueButton_;
    QPushButton* saveButton_;
    bool fieldsValid();
    bool saved_ = false;
    store::Database* totalsDb_ = nullptr;
    QString savedMessage_;
};

} // namespace ui
