// The labels of the current editor as the user meets them: the label entry dialog that inserts
// a picked or typed label in brackets, and the label combo box that offers them with brackets.

#include "FramesFixture.h"
#include "app/TQMLabelComboBox.h"
#include "app/TQMLabelEntryDlg.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/weakref.h>
#include <wx/xrc/xmlres.h>

#include <string>
#include <vector>

namespace {

std::vector<wxString> Items(const wxComboBox& box) {
    std::vector<wxString> items;
    for (unsigned i = 0; i < box.GetCount(); ++i) items.push_back(box.GetString(i));
    return items;
}

}  // namespace

class LabelEntry : public AppFrames {
protected:
    void Command(const char* name) {
        wxCommandEvent command(wxEVT_MENU, XRCID(name));
        ChildFrame().GetEventHandler()->ProcessEvent(command);
        qmtest::Settle();
    }
    TQMLabelEntryDlg& Dialog() {
        Command("ICM_LABELENTRY");
        auto* dialog = dynamic_cast<TQMLabelEntryDlg*>(View()->labelEntryDlg);
        if (!dialog) throw std::runtime_error("no label entry");
        return *dialog;
    }
    static int LabelEntries() {
        int n = 0;
        for (wxWindow* window : wxTopLevelWindows)
            if (dynamic_cast<TQMLabelEntryDlg*>(window)) ++n;
        return n;
    }
    static wxComboBox& LabelBox(wxWindow& dialog) {
        auto* box = XRCCTRL(dialog, "ID_LABEL", wxComboBox);
        if (!box) throw std::runtime_error("no label field");
        return *box;
    }
    void Type(const char* text) {
        wxUIActionSimulator().Text(text);
        qmtest::Settle();
    }
    void TypeLines(const std::vector<const char*>& lines) {
        FocusOn(Editor());
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) ui.Key(WXK_RETURN);
            Type(lines[i]);
        }
    }
    // The pointer leaves for the main frame and comes back: the dialog loses and regains the
    // activation (Xvfb's focus follows the pointer), and the field gets the focus. An insertion
    // gives the editor the focus, which then stays there until it is moved explicitly.
    void ComeBackTo(wxComboBox& box) {
        ui.MoveTo(Editor(), wxPoint(5, 5));
        qmtest::Settle();
        box.GetParent()->Raise();
        ui.MoveTo(box, wxPoint(10, box.GetClientSize().y / 2));
        box.SetFocus();
        ASSERT_TRUE(qmtest::PumpUntil([&] { return box.IsDescendant(wxWindow::FindFocus()) ||
                                                   wxWindow::FindFocus() == &box; }));
        qmtest::Settle();
    }
    // Empties the focused field and types text into it.
    void Retype(const char* text) {
        ui.Key('A', wxMOD_CONTROL);
        ui.Key(WXK_DELETE);
        if (*text) Type(text);
        qmtest::Settle();
    }
    static unsigned Caret() {
        unsigned start = 0, end = 0;
        Editor().GetSelection(start, end);
        EXPECT_EQ(start, end) << "nothing is selected";
        return end;
    }
    static std::wstring Text() {
        std::wstring all;
        for (const std::wstring& line : EditorLines()) all += line + L"\r\n";
        return all;
    }

    ScriptedDialogs dialogs;
};

TEST_F(LabelEntry, OneDialogPerViewInsertsTheBracketedLabelOnceAndRefillsOnActivation) {
    TypeLines({"[q] = 3*[a]", "[h] = [q]+[b]+[] \"[c]\""});
    Command("ICM_LABELENTRY");
    TQMLabelEntryDlg& dialog = Dialog();
    EXPECT_EQ(1, LabelEntries()) << "the second command shows the same dialog";
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ("Enter labels", dialog.GetTitle());
    EXPECT_EQ(3019, dialog.GetId());
    wxComboBox& box = LabelBox(dialog);
    ComeBackTo(box);
    EXPECT_EQ((std::vector<wxString>{"a", "b", "h", "q"}), Items(box)) << "brackets removed, comments skipped";
    qmtest::SaveScreenshot(dialog, "label-entry");

    struct Case {
        const char* typed;
        const wchar_t* inserted;
    };
    for (const Case& c : {Case{"zz", L"[zz]"}, Case{"", L"[]"}, Case{"a b", L"[a b]"}}) {
        ComeBackTo(box);
        Retype(c.typed);
        const std::wstring before = Text();
        const unsigned at = Caret();
        ui.Key(WXK_RETURN);
        EXPECT_TRUE(qmtest::PumpUntil([&] { return Text() != before; })) << c.typed;
        qmtest::Settle();
        std::wstring expected = before;
        expected.insert(at, c.inserted);
        EXPECT_EQ(expected, Text()) << "Enter inserts exactly once: " << c.typed;
        EXPECT_EQ(at + std::wcslen(c.inserted), Caret()) << c.typed;
        EXPECT_TRUE(dialog.IsShown()) << "the dialog stays open";
    }

    // Coming back finds the inserted label and keeps what was typed.
    ComeBackTo(box);
    Retype("typed");
    ComeBackTo(box);
    EXPECT_EQ((std::vector<wxString>{"a", "a b", "b", "h", "q", "zz"}), Items(box));
    EXPECT_EQ("typed", box.GetValue());

    ui.Click(*dialog.FindWindow(wxID_CANCEL), wxPoint(5, 5));
    qmtest::Settle();
    EXPECT_FALSE(dialog.IsShown()) << "Cancel hides";
    EXPECT_EQ(&dialog, &Dialog()) << "the command shows it again";
    EXPECT_TRUE(dialog.IsShown());

    wxWeakRef<wxWindow> gone(&dialog);
    CloseAll();
    EXPECT_TRUE(qmtest::PumpUntil([&] { return !gone; })) << "the dialog goes with its view";
    EXPECT_EQ(0, LabelEntries());
}

// Coming back to the dialog, through the command or after working in the editor, finds the last
// label selected: what the user types replaces it instead of joining it.
TEST_F(LabelEntry, TypingReplacesTheRememberedLabel) {
    TypeLines({"[F] = [m]*[g]"});
    TQMLabelEntryDlg& dialog = Dialog();
    wxComboBox& box = LabelBox(dialog);
    const auto reopen = [&](bool cancelFirst) {
        if (cancelFirst) ui.Click(*dialog.FindWindow(wxID_CANCEL), wxPoint(5, 5));
        FocusOn(Editor());
        ui.Key(WXK_END);
        Command("ICM_LABELENTRY");
        ui.MoveTo(dialog, wxPoint(dialog.GetClientSize().x / 2, 4));
        ASSERT_TRUE(qmtest::PumpUntil([&] { return box.IsDescendant(wxWindow::FindFocus()) ||
                                                   wxWindow::FindFocus() == &box; }));
        qmtest::Settle();
    };
    struct Case {
        bool cancelFirst;
        const char* typed;
        const wchar_t* inserted;
    };
    for (const Case& c : {Case{false, "m", L"[m]"}, Case{false, "g", L"[g]"}, Case{true, "v_0", L"[v_0]"},
                          Case{false, "p", L"[p]"}}) {
        reopen(c.cancelFirst);
        if (c.cancelFirst) qmtest::SaveScreenshot(dialog, "label-entry-reopened");
        const std::wstring before = Text();
        const unsigned at = Caret();
        Type(c.typed);
        ui.Key(WXK_RETURN);
        EXPECT_TRUE(qmtest::PumpUntil([&] { return Text() != before; })) << c.typed;
        qmtest::Settle();
        std::wstring expected = before;
        expected.insert(at, c.inserted);
        EXPECT_EQ(expected, Text()) << c.typed;
    }
}

TEST_F(LabelEntry, TheLabelComboBoxOffersBracketedLabelsAndKeepsTheTypedText) {
    TypeLines({"[y] = [m]*X+[n] \"[skip]\"", "[m] = 2", "[n] = [open"});
    auto* box = new TQMLabelComboBox(&ChildFrame(), XRCID("ID_EXPRESSION"), View());
    box->SetSize(wxRect(300, 200, 200, -1));
    box->Show();
    qmtest::Settle();
    EXPECT_EQ("comboBox", box->GetName());
    ui.Click(*box, wxPoint(10, box->GetClientSize().y / 2));
    Type("[m]+");
    qmtest::Settle();
    EXPECT_EQ((std::vector<wxString>{"[m]", "[n]", "[y]"}), Items(*box));
    // A label written meanwhile shows on the next focus; the typed text stays.
    TypeLines({"", "[w] = 1"});
    ui.Click(*box, wxPoint(10, box->GetClientSize().y / 2));
    qmtest::Settle();
    EXPECT_EQ((std::vector<wxString>{"[m]", "[n]", "[w]", "[y]"}), Items(*box));
    EXPECT_EQ("[m]+", box->GetValue());
    // Opening the list refills it too, with the focus still in the box.
    ASSERT_TRUE(box->HasFocus() || box->IsDescendant(wxWindow::FindFocus()));
    Editor().InsertText(L"\r\n[v] = 3", false, false, false);
    ui.Click(*box, wxPoint(box->GetClientSize().x - 8, box->GetClientSize().y / 2));
    EXPECT_EQ((std::vector<wxString>{"[m]", "[n]", "[v]", "[w]", "[y]"}), Items(*box));
    ui.Key(WXK_ESCAPE);
    EXPECT_EQ("[m]+", box->GetValue());
    box->Destroy();
    qmtest::Settle();
}
