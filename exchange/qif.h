#pragma once

#include "bill.h"

namespace exchange {

// True when the text starts like a QIF file (a "!Type:" or "!Account" line).
bool looksLikeQif(const QString& text);

// Reads the transactions of the bank, cash and card sections (D day, T amount, P payee, M memo,
// L category); each split (S, E, $) becomes a line of its own. Other sections are passed over.
Bill readQif(const QString& text);

} // namespace exchange
