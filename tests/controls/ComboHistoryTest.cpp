/*
 * Checks how a combo box's texts are stored in a nine-entry history record and read back. Storing
 * runs each text through a converter to file notation, puts the list first and the new text last;
 * reading converts back and drops duplicates. The two small converters stand for the notations, so
 * a test sees whether conversion happens before or after a comparison.
 */
#include "controls/ComboHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A stand-in notation: the user writes "," as decimal separator, the file ".".
void ToFile(ZTPStr& text) {
    for (unsigned i = 0; i < text.Length(); ++i)
        if (text[i] == L',') text.SetAt(i, L'.');
}
void FromFile(ZTPStr& text) {
    for (unsigned i = 0; i < text.Length(); ++i)
        if (text[i] == L'.') text.SetAt(i, L',');
}
void Unchanged(ZTPStr&) {}

std::vector<ZTPStr> Texts(std::initializer_list<const wchar_t*> texts) {
    return std::vector<ZTPStr>(texts.begin(), texts.end());
}

// Count is the loop limit without a check against the size of Items, so the record must have a
// valid Count before it comes here.
std::vector<std::wstring> Entries(const QMComboData& record) {
    std::vector<std::wstring> entries;
    for (int i = 0; i < record.Count; ++i) entries.emplace_back(record.Items[i].c_str());
    return entries;
}

std::vector<std::wstring> Plain(const std::vector<ZTPStr>& texts) {
    return std::vector<std::wstring>(texts.begin(), texts.end());
}

// Appends without a bounds check, so the texts must fit into Items.
QMComboData Record(std::initializer_list<const wchar_t*> texts) {
    QMComboData record;
    for (const wchar_t* text : texts) record.Items[record.Count++] = text;
    return record;
}

using Strings = std::vector<std::wstring>;

}  // namespace

TEST(StoreHistory, AddsTextBehindTheListInFileNotation) {
    QMComboData record;
    StoreHistoryEntries(Texts({L"1,5", L"2"}), L"3,25", ToFile, record);
    EXPECT_EQ((Strings{L"1.5", L"2", L"3.25"}), Entries(record));
}

TEST(StoreHistory, ListedOrEmptyTextAddsNothingButCaseCounts) {
    struct Case {
        const wchar_t* text;
        Strings expected;
    } cases[] = {
        {L"b", {L"a", L"b"}},
        {L"1,5", {L"a", L"b", L"1.5"}},
        {L"", {L"a", L"b"}},
        {L"B", {L"a", L"b", L"B"}},
    };
    // Each case gets a fresh record, since entries stored earlier could stay behind a shorter
    // list.
    for (const Case& c : cases) {
        QMComboData record;
        StoreHistoryEntries(Texts({L"a", L"b"}), c.text, ToFile, record);
        EXPECT_EQ(c.expected, Entries(record)) << c.text;
    }
    // A list item equal to the text only after conversion counts as listed.
    QMComboData record;
    StoreHistoryEntries(Texts({L"1,5"}), L"1.5", ToFile, record);
    EXPECT_EQ((Strings{L"1.5"}), Entries(record));
}

TEST(StoreHistory, NinthEntryPushesTheOldestOut) {
    auto nine = Texts({L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9"});
    QMComboData record;
    StoreHistoryEntries(nine, L"new", Unchanged, record);
    EXPECT_EQ((Strings{L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"new"}), Entries(record));

    // Items from the tenth on are not stored; the new text still lands last.
    auto eleven = nine;
    eleven.push_back(L"10");
    eleven.push_back(L"11");
    QMComboData capped;
    // "11" is the eleventh item and is not stored itself, yet it counts as listed: the whole list
    // is searched, so nothing is added and "1" stays first.
    StoreHistoryEntries(eleven, L"11", Unchanged, capped);
    EXPECT_EQ(Plain(nine), Entries(capped));
    // "x" is not in the list, so the first nine items move up by one: "1" falls out, and "10" and
    // "11" are still left out.
    StoreHistoryEntries(eleven, L"x", Unchanged, capped);
    EXPECT_EQ((Strings{L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"x"}), Entries(capped));
}

TEST(StoreHistory, CountNeverShrinksAndOldEntriesBeyondTheListStay) {
    QMComboData record = Record({L"a", L"b", L"c", L"d"});
    // The two new texts overwrite places 0 and 1 only; Count stays 4, so "c" and "d" remain
    // visible.
    StoreHistoryEntries(Texts({L"x"}), L"y", Unchanged, record);
    EXPECT_EQ((Strings{L"x", L"y", L"c", L"d"}), Entries(record));
}

TEST(StoreHistory, CorruptCountIsNeverUsedAsAnIndex) {
    QMComboData record;
    record.Count = 1000;
    // The nine items fill the record and "z" pushes "1" out, so it lands at index 8 and Count
    // comes back from 1000 to 9.
    StoreHistoryEntries(Texts({L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9"}), L"z",
                        Unchanged, record);
    EXPECT_STREQ(L"z", record.Items[8].c_str());
    EXPECT_EQ(9, record.Count);
    record.Count = -3;
    // A negative Count reads as an empty history.
    EXPECT_TRUE(HistoryEntries(record, Unchanged).empty());
}

TEST(FillHistory, ConvertsToUserNotationAndSkipsCaseDuplicates) {
    // The first spelling wins: "A" is dropped because "a" came before it.
    EXPECT_EQ((Strings{L"a", L"b"}), Plain(HistoryEntries(Record({L"a", L"A", L"b"}), FromFile)));
    // An empty text is kept once like any other entry; the second one is a duplicate. Separators
    // inside a longer term are converted too.
    EXPECT_EQ((Strings{L"1,5", L"", L"f(2,5)"}),
              Plain(HistoryEntries(Record({L"1.5", L"", L"f(2.5)", L""}), FromFile)));
    QMComboData record = Record({L"a", L"b", L"c"});
    // Items[2] still holds "c", but reading stops at Count.
    record.Count = 2;
    EXPECT_EQ((Strings{L"a", L"b"}), Plain(HistoryEntries(record, FromFile)));
}

TEST(History, StoredThenFilledComesBackInUserNotation) {
    QMComboData record;
    StoreHistoryEntries(Texts({L"0,5"}), L"2,75", ToFile, record);
    EXPECT_EQ((Strings{L"0.5", L"2.75"}), Entries(record));
    EXPECT_EQ((Strings{L"0,5", L"2,75"}), Plain(HistoryEntries(record, FromFile)));
}
