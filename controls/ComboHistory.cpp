/*
 * Moves a combo box's entries into a fixed-size record and back, converting the number notation on
 * the way. The combo box functions only gather or append strings and supply the conversion; the
 * rules for slots, duplicates and counts sit in StoreHistoryEntries and HistoryEntries, which need
 * no window. Slot 0 holds the oldest entry.
 */
#include "controls/ComboHistory.h"

#include "expr/WideText.h"
#include "expr/ZahlFormatObj.h"

#include <wx/combobox.h>

#include <algorithm>

namespace {

// Records read from files may carry any count; only the nine slots exist.
int UsedCount(const QMComboData& record) {
    return std::clamp(record.Count, 0, QMComboData::MaxItems);
}

ZTPStr Converted(const ZTPStr& text, const NotationConversion& conversion) {
    ZTPStr result = text;
    conversion(result);
    return result;
}

// Expects the list to be in the record already. With twelve items, slots 0 to 8 hold the first
// nine; item 0 is dropped, the others move down one and the text takes slot 8. With three items
// the text goes to slot 3, and a Count of 5 stays 5, so slot 4 keeps its old text.
void AddNewest(const ZTPStr& text, std::size_t listSize, QMComboData& record) {
    constexpr int last = QMComboData::MaxItems - 1;
    if (listSize >= QMComboData::MaxItems) {
        for (int i = 0; i < last; ++i)
            record.Items[i] = i + 1 < record.Count ? record.Items[i + 1] : ZTPStr();
        record.Items[last] = text;
        record.Count = QMComboData::MaxItems;
    } else {
        int n = static_cast<int>(listSize);
        record.Items[n] = text;
        record.Count = std::max(record.Count, int32_t{n + 1});
    }
}

}  // namespace

void StoreHistoryEntries(const std::vector<ZTPStr>& items, const ZTPStr& text,
                         const NotationConversion& toFileNotation, QMComboData& record) {
    // Clamped before the std::max calls below, which would otherwise carry a count such as 200
    // through.
    record.Count = UsedCount(record);
    ZTPStr newText = Converted(text, toFileNotation);
    bool listed = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        ZTPStr item = Converted(items[i], toFileNotation);
        // Both sides are in file notation here, so the match does not depend on how the user
        // writes numbers.
        if (item == newText.c_str()) listed = true;
        if (i < QMComboData::MaxItems) {
            record.Items[i] = item;
            record.Count = std::max(record.Count, static_cast<int32_t>(i + 1));
        }
    }
    if (!listed && !newText.IsEmpty()) AddNewest(newText, items.size(), record);
}

std::vector<ZTPStr> HistoryEntries(const QMComboData& record,
                                   const NotationConversion& fromFileNotation) {
    std::vector<ZTPStr> entries;
    for (int i = 0; i < UsedCount(record); ++i) {
        ZTPStr entry = Converted(record.Items[i], fromFileNotation);
        // The first spelling wins: after "Sin", a later "sin" is left out, though storing treats
        // the two as different.
        auto sameText = [&](const ZTPStr& listed) { return CompareNoCase(listed, entry) == 0; };
        if (std::none_of(entries.begin(), entries.end(), sameText)) entries.push_back(entry);
    }
    return entries;
}

void StoreComboHistory(const wxComboBox& combo, QMComboData& record) {
    ZahlFormatObj notation(GetNumListFormat());
    std::vector<ZTPStr> items;
    for (const wxString& item : combo.GetStrings()) items.emplace_back(item.wc_str());
    StoreHistoryEntries(items, ZTPStr(combo.GetValue().wc_str()),
                        [&](ZTPStr& text) { notation.ToFileNotation(text); }, record);
}

void FillComboHistory(wxComboBox& combo, const QMComboData& record) {
    ZahlFormatObj notation(GetNumListFormat());
    std::vector<ZTPStr> entries =
        HistoryEntries(record, [&](ZTPStr& text) { notation.FromFileNotation(text); });
    combo.wxItemContainer::Clear();  // the list only: the caller sets the text
    for (const ZTPStr& entry : entries) combo.Append(wxString(entry.c_str()));
}
