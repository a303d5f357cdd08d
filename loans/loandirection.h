#pragma once

#include <QString>

namespace loans {

// Money lent out of the family or borrowed into it. Each direction has its own tables, page and
// dialogs; everything else is shared.
enum class LoanDirection { Lent, Borrowed };

// The one place that spells out how the two directions differ.
struct LoanTraits {
    const char* loanTable;        // loans
    const char* repaymentTable;   // repayments of those loans
    const char* pageClass;        // class name of the page
    const char* caption;          // the page's name: what its exports are called
    const char* memberTitle;      // grid title of the family member
    const char* counterpartTitle; // grid title of the other party
    bool yellowFooter;            // loan grid footer: the grid's yellow, else the window colour
    const char* dialogClass;      // loan dialog
    const char* dialogCaption;
    const char* listName; // what screen readers call the loans' list
    const char* memberLabel; // loan dialog labels
    const char* counterpartLabel;
    const char* dateLabel;
    const char* accountLabel;
    const char* amountLabel;
    const char* noteLabel;
    const char* repaymentDialogClass;
    const char* repaymentDialogCaption;
};

const LoanTraits& traits(LoanDirection direction);

} // namespace loans
