#pragma once
// Entry-field histories: a combo box's drop-down list remembers the last nine entries in a
// QMComboData record, whose texts are in the file notation of numbers.

#include "document/QMComboData.h"
#include "expr/FastString.h"

#include <functional>
#include <vector>

class wxComboBox;

// Saves the list and the current text of the combo box into the record.
void StoreComboHistory(const wxComboBox& combo, QMComboData& record);

// Replaces the combo box's list by the record's entries; its current text is left alone.
void FillComboHistory(wxComboBox& combo, const QMComboData& record);

// The rules behind the two, apart from the combo box. The conversion turns a text in place
// into the file notation (storing) or out of it (filling).
using NotationConversion = std::function<void(ZTPStr&)>;

// items are the list in list order, text the current text, both in the user's notation. Items
// are stored as entries 0 to 8; a text not in the list (exact comparison) and not empty is
// added as the newest entry, dropping the oldest when nine are kept. Count never decreases.
void StoreHistoryEntries(const std::vector<ZTPStr>& items, const ZTPStr& text,
                         const NotationConversion& toFileNotation, QMComboData& record);

// The entries to list, oldest first, in the user's notation; a text already listed in another
// letter case is skipped.
std::vector<ZTPStr> HistoryEntries(const QMComboData& record,
                                   const NotationConversion& fromFileNotation);
