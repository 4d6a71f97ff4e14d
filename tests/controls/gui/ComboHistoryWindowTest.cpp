/*
 * Moves expression texts between a QMComboData record and a combo box and checks the translation
 * of separators in both directions. FillComboHistory writes the record into the list in the user's
 * notation, and StoreComboHistory turns the list and the current text back into the file notation.
 * Both depend on the global Settings(), which each test changes for its own duration.
 */
#include "controls/ComboHistory.h"
#include "expr/QMSettings.h"

#include <wx/combobox.h>
#include <wx/frame.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Replaces the global number format while it lives and restores the saved one at the end of the
// scope, so later tests see the old settings.
class UserNotation {
public:
    UserNotation(const wchar_t* listSeparator, const wchar_t* decimalSeparator, int winseparators)
        : savedFormat_(Settings().WinFormat), savedWinseparators_(Settings().Winseparators) {
        Settings().WinFormat = ZahlFormatObj::NumListFormat(listSeparator, decimalSeparator, 1);
        Settings().Winseparators = winseparators;
    }
    ~UserNotation() {
        Settings().WinFormat = savedFormat_;
        Settings().Winseparators = savedWinseparators_;
    }

private:
    ZahlFormatObj::NumListFormat savedFormat_;
    int32_t savedWinseparators_;
};

std::vector<wxString> ListOf(const wxComboBox& combo) {
    wxArrayString strings = combo.GetStrings();
    return std::vector<wxString>(strings.begin(), strings.end());
}

class ComboHistoryWindow : public testing::Test {
protected:
    void SetUp() override {
        frame_ = new wxFrame(nullptr, wxID_ANY, "History");
        combo_ = new wxComboBox(frame_, wxID_ANY);
        frame_->Show();
    }
    void TearDown() override { frame_->Destroy(); }

    wxFrame* frame_ = nullptr;
    wxComboBox* combo_ = nullptr;
};

}  // namespace

TEST_F(ComboHistoryWindow, ListShowsTheUsersNotationAndStoresTheFileNotation) {
    UserNotation notation(L";", L",", 1);
    QMComboData record;
    // The last two texts differ only in case, and only the first of them reaches the list.
    for (const wchar_t* text : {L"1.5", L"f(2.5,3)", L"A", L"a"}) record.Items[record.Count++] = text;
    combo_->SetValue("kept");

    FillComboHistory(*combo_, record);
    EXPECT_EQ((std::vector<wxString>{"1,5", "f(2,5;3)", "A"}), ListOf(*combo_));
    // Filling the list must not disturb what the user has typed.
    EXPECT_EQ("kept", combo_->GetValue());

    combo_->SetValue("2,25");
    QMComboData stored;
    StoreComboHistory(*combo_, stored);
    // Three list entries plus the typed text, which comes last.
    ASSERT_EQ(4, stored.Count);
    EXPECT_STREQ(L"1.5", stored.Items[0].c_str());
    EXPECT_STREQ(L"f(2.5,3)", stored.Items[1].c_str());
    EXPECT_STREQ(L"A", stored.Items[2].c_str());
    EXPECT_STREQ(L"2.25", stored.Items[3].c_str());
}

TEST_F(ComboHistoryWindow, BuiltInNotationLeavesTextsAsStored) {
    // With 0 as the last argument the separators given here have no effect.
    UserNotation notation(L";", L",", 0);
    QMComboData record;
    record.Items[record.Count++] = L"1.5";
    FillComboHistory(*combo_, record);
    EXPECT_EQ(std::vector<wxString>{"1.5"}, ListOf(*combo_));
}
