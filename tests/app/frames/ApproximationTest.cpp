// The approximation command as a user meets it: the dialog filled with real input, the
// generated definition appended to the function editor and selected, points taken from the
// current graph of the active diagram, and messages instead of a function for input that no
// function fits.

#include "FramesFixture.h"
#include "app/TQMNaeherungDlg.h"
#include "diagram/gui/TQMGraphControl.h"
#include "expr/ParserBaseObj.h"

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <functional>

namespace {

// Lets the approximation dialog show and runs the action inside it; message boxes are answered
// with OK and kept. A dialog still open after some seconds is ended, so no test can hang.
class ApproximationDialogs : public wxModalDialogHook {
public:
    // Registering makes the toolkit call Enter and Exit for modal dialogs, so the object has to
    // exist before the command runs and live until it returns.
    explicit ApproximationDialogs(std::function<void(TQMNaeherungDlg&)> action) : action_(std::move(action)) {
        Register();
        guard_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            // The action runs inside the dialog's modal loop, and so does this timer, so it can
            // still end a dialog that the action left open.
            if (open_ && open_->IsModal()) open_->EndModal(-1);
        });
    }
    // Unregistering here lets a later hook in the same test take over with its own action and an
    // empty message list.
    ~ApproximationDialogs() override { Unregister(); }

    std::vector<wxString> messages;
    int dialogs = 0;

protected:
    // Called before a dialog shows. Any result other than wxID_NONE becomes the result of
    // ShowModal and the dialog never appears; wxID_NONE lets it open normally.
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(box->GetMessage());
            return wxID_OK;
        }
        auto* approximation = dynamic_cast<TQMNaeherungDlg*>(dialog);
        if (!approximation) {
            // A dialog of any other type fails the test and is cancelled, so it cannot block the
            // run.
            ADD_FAILURE() << "unexpected dialog";
            return wxID_CANCEL;
        }
        ++dialogs;
        open_ = approximation;
        guard_.StartOnce(8000);
        // The dialog is not visible yet at this point, so the action is queued and runs once the
        // modal loop handles events; it then waits until the window is really on screen, since
        // simulated clicks need that.
        approximation->CallAfter([this, approximation] {
            qmtest::PumpUntil([&] { return approximation->IsShownOnScreen(); });
            qmtest::Settle();
            action_(*approximation);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {
        // The dialog may be destroyed after this, so the guard is stopped and the pointer dropped.
        // Message boxes answered in Enter do not come here, so one raised by the open dialog
        // leaves its guard running.
        guard_.Stop();
        open_ = nullptr;
    }

private:
    std::function<void(TQMNaeherungDlg&)> action_;
    wxTimer guard_;
    wxDialog* open_ = nullptr;
};

template <typename T>
T& Control(wxWindow& dialog, const char* name) {
    T* control = XRCCTRL(dialog, name, T);
    EXPECT_NE(nullptr, control) << name;
    return *control;
}

class Approximation : public AppFrames {
protected:
    // Handles the command synchronously: when this returns, the dialog has ended and its result is
    // in the document. An ApproximationDialogs object must be alive before the call.
    void RunCommand() {
        FocusOn(Editor());
        wxCommandEvent command(wxEVT_MENU, XRCID("ICM_APPROXIMATIONFUNCTION"));
        Main().ProcessWindowEvent(command);
        qmtest::Settle();
    }
    void Click(wxWindow& window) {
        ui.Click(window, wxPoint(window.GetClientSize().x / 2, window.GetClientSize().y / 2));
    }
    void ClickInsert(wxDialog& dialog) { Click(*dialog.FindWindow(wxID_OK)); }
    // Simulated text goes to whatever window has the focus, so the field is clicked first. Text
    // already in the field is not cleared.
    void TypeInto(wxWindow& field, const char* text) {
        Click(field);
        wxUIActionSimulator().Text(text);
        qmtest::Settle();
    }
    // The selected text of the function editor.
    static std::wstring Selected() {
        unsigned start = 0, end = 0;
        Editor().GetSelection(start, end);
        std::wstring all;
        // The selection offsets count a line end as two characters, so the lines are joined with
        // \r\n before cutting. With the lines "ab" and "c", the "c" is at offset 4.
        for (const std::wstring& line : EditorLines()) all += line + L"\r\n";
        return all.substr(start, end - start);
    }
    // Evaluates the newest definition at x. An inserted definition ends with a line break, so the
    // last editor line is empty and the definition is the one before it; the editor must have at
    // least two lines. For a line such as "[g] = 2*x+1" the term starts behind "= ", and x = 10
    // gives 21. A line without "= " is evaluated whole.
    static double ValueOfLastDefinition(double x) {
        const std::wstring line = EditorLines()[EditorLines().size() - 2];
        const std::wstring term = line.substr(line.find(L"= ") == std::wstring::npos ? 0 : line.find(L"= ") + 2);
        ParserDoubleObj parser;
        return parser.EvaluateText(term.c_str(), x);
    }
};

// The three points lie on y = 2*x+1, so the fitted function must give 1 at 0 and 21 at 10. Each
// point arrives by a different way: the Return key, the Add button, and text left in the field on
// Insert.
TEST_F(Approximation, TypedPointsGiveTheInsertedSelectedLine) {
    ApproximationDialogs dialogs([this](TQMNaeherungDlg& dialog) {
        TypeInto(Control<wxTextCtrl>(dialog, "ID_ERGEBNIS"), "g");
        wxTextCtrl& point = Control<wxTextCtrl>(dialog, "ID_NEWLINE");
        TypeInto(point, "1,3");
        ui.Key(WXK_RETURN);
        TypeInto(point, "2,5");
        Click(*dialog.FindWindow(wxID_YES));
        TypeInto(point, "4,9");  // typed, not added: counts too
        Click(Control<wxRadioButton>(dialog, "ID_SW12"));
        qmtest::SaveScreenshot(dialog, "dialog");
        // Only two points are listed, yet the record below holds three, since Insert also takes
        // the text in the field.
        EXPECT_EQ(2u, Control<wxListBox>(dialog, "ID_PARAMETER").GetCount());
        ClickInsert(dialog);
    });
    // Cleared first, so that the modified flag checked at the end can only come from this command.
    Document().Modify(false);
    RunCommand();
    ASSERT_EQ(1, dialogs.dialogs);
    EXPECT_TRUE(dialogs.messages.empty());
    const NaeherungDataType& record = Document().Approximation;
    EXPECT_STREQ(L"1,3 2,5 4,9", record.ParamStr.c_str());
    EXPECT_STREQ(L"g", record.ErgStr.c_str());
    EXPECT_EQ(2, record.Mode);
    const std::vector<std::wstring> lines = EditorLines();
    ASSERT_GE(lines.size(), 2u);
    // Position 0 means the line begins with the name typed as the result, in brackets.
    EXPECT_EQ(0u, lines[lines.size() - 2].find(L"[g] = "));
    EXPECT_NEAR(1, ValueOfLastDefinition(0), 1e-6);
    EXPECT_NEAR(21, ValueOfLastDefinition(10), 1e-6);
    // The selection also covers the line break in front of the definition and the one behind it.
    EXPECT_EQ(L"\r\n" + lines[lines.size() - 2] + L"\r\n", Selected());
    EXPECT_TRUE(Document().IsModified());
    qmtest::SaveScreenshot(Editor(), "inserted");
}

// A point typed with a blank between its x and y stays one point: in the list, in the record and
// after reopening; a point selected (which copies it into the field) and deleted stays deleted.
TEST_F(Approximation, PointsTypedWithABlankStayPointsAfterReopening) {
    {
        // The inner block ends this hook before the second one is registered; otherwise both would
        // be active for the second dialog.
        ApproximationDialogs typing([this](TQMNaeherungDlg& dialog) {
            TypeInto(Control<wxTextCtrl>(dialog, "ID_ERGEBNIS"), "p");
            Click(Control<wxRadioButton>(dialog, "ID_SW12"));
            wxTextCtrl& point = Control<wxTextCtrl>(dialog, "ID_NEWLINE");
            for (const char* text : {"0 1", "1 3", "2 5", "4 20"}) {
                TypeInto(point, text);
                ui.Key(WXK_RETURN);
            }
            ClickInsert(dialog);
        });
        RunCommand();
        EXPECT_TRUE(typing.messages.empty());
    }
    // Least squares line through all four points: the means are 1.75 and 7.25, the slope is 42.25
    // / 8.75 = 4.82857, and 7.25 - 4.82857 * 1.75 = -1.2.
    EXPECT_NEAR(-1.2, ValueOfLastDefinition(0), 1e-4);  // 4.82857*x-1.2
    EXPECT_NEAR(47.0857, ValueOfLastDefinition(10), 1e-3);

    std::vector<wxString> reopened;
    ApproximationDialogs deleting([&](TQMNaeherungDlg& dialog) {
        wxListBox& list = Control<wxListBox>(dialog, "ID_PARAMETER");
        for (unsigned n = 0; n < list.GetCount(); ++n) reopened.push_back(list.GetString(n));
        qmtest::SaveScreenshot(dialog, "reopened");
        // A point near the upper left corner of the list, which hits its first entry, "0,1".
        ui.Click(list, wxPoint(20, 8));
        qmtest::Settle();
        EXPECT_EQ(list.GetString(0), Control<wxTextCtrl>(dialog, "ID_NEWLINE").GetValue()) << "selecting copies it";
        // Insert counts text in the field as a point, so deleting must also keep the copied "0,1"
        // from coming back that way; the record checked below shows that it does.
        Click(*dialog.FindWindow(wxID_NO));
        qmtest::SaveScreenshot(dialog, "deleted");
        ClickInsert(dialog);
    });
    RunCommand();
    EXPECT_TRUE(deleting.messages.empty());
    // The blank typed between x and y has become a comma, because a blank separates points in the
    // record.
    EXPECT_EQ((std::vector<wxString>{"0,1", "1,3", "2,5", "4,20"}), reopened);
    EXPECT_STREQ(L"1,3 2,5 4,20", Document().Approximation.ParamStr.c_str());
    // The line through the remaining three points; with "0,1" still counted the value at 0 would
    // be -1.2 again.
    EXPECT_NEAR(-4.5, ValueOfLastDefinition(0), 1e-4);  // 5.92857*x-4.5
    EXPECT_NEAR(54.7857, ValueOfLastDefinition(10), 1e-3);
}

// Add and Insert refuse a text that is not one x and y pair with a message that names it, and
// leave the list and the document as they were; Add waits for something to add.
TEST_F(Approximation, TextsThatAreNotOnePointAreRefusedWithAMessage) {
    NaeherungDataType& record = Document().Approximation;
    // The record is filled before the command runs, because the dialog takes its mode and its list
    // from it.
    record.Mode = 2;
    record.ParamStr = L"0,1 1,3";
    const std::vector<const char*> refused = {"5", "1 2 3", "abc", "x 1"};
    bool addWhileEmpty = true;
    bool openAfterInsert = false;
    unsigned listed = 0;
    ApproximationDialogs dialogs([&](TQMNaeherungDlg& dialog) {
        wxTextCtrl& point = Control<wxTextCtrl>(dialog, "ID_NEWLINE");
        wxWindow& add = *dialog.FindWindow(wxID_YES);
        addWhileEmpty = add.IsEnabled();
        for (const char* text : refused) {
            Click(point);
            // A refused text stays in the field, so it is selected for the next one to replace it.
            ui.Key('A', wxMOD_CONTROL);
            wxUIActionSimulator().Text(text);
            qmtest::Settle();
            Click(add);
        }
        listed = Control<wxListBox>(dialog, "ID_PARAMETER").GetCount();
        ClickInsert(dialog);  // "x 1" is still in the field
        // A refused Insert must leave the dialog open, which is why Cancel is needed to end it.
        openAfterInsert = dialog.IsModal();
        qmtest::SaveScreenshot(dialog, "refused");
        Click(*dialog.FindWindow(wxID_CANCEL));
    });
    // Cleared after the record was set up, so a modified flag at the end would come from the
    // refused input.
    Document().Modify(false);
    const size_t lines = EditorLines().size();
    RunCommand();
    EXPECT_FALSE(addWhileEmpty);
    EXPECT_EQ(2u, listed);
    EXPECT_TRUE(openAfterInsert);
    // One message for each refused Add and one more for Insert. The index is capped because that
    // fifth message names the last text, "x 1", again.
    ASSERT_EQ(refused.size() + 1, dialogs.messages.size());
    for (size_t n = 0; n < dialogs.messages.size(); ++n)
        EXPECT_TRUE(dialogs.messages[n].Contains(wxString("\"") + refused[std::min(n, refused.size() - 1)] + "\""))
            << dialogs.messages[n];
    EXPECT_STREQ(L"0,1 1,3", record.ParamStr.c_str());
    EXPECT_EQ(lines, EditorLines().size());
    EXPECT_FALSE(Document().IsModified());
}

// The graph's five points lie on y = 3*x-2, so the function must give -2 at 0 and 28 at 10.
TEST_F(Approximation, PointsFromTheCurrentGraphAreSpreadOverItAndKept) {
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    GraphDataObj graph;
    graph.ResizeStorage(5);
    graph.SetPointCount(5);
    for (int i = 0; i < 5; ++i) {
        graph.X[i] = i;
        graph.Y[i] = {3.0 * i - 2, 0};
    }
    diagram->DiagData.Graphs.AppendGraph(graph, false);
    // The points come from the selected graph, so the new one has to be made current.
    diagram->DiagData.Graphs.SelectGraph(1);
    NaeherungDataType& record = Document().Approximation;
    record.Mode = 2;
    // More points than the graph has: the record ends up with 5, the number really taken.
    record.NumPts = 20;
    record.CurGraph = true;
    ApproximationDialogs dialogs([this](TQMNaeherungDlg& dialog) {
        // While the current graph supplies the points, typed ones are locked and the number of
        // points can be set.
        EXPECT_FALSE(Control<wxListBox>(dialog, "ID_PARAMETER").IsEnabled());
        EXPECT_TRUE(Control<wxSpinCtrl>(dialog, "ID_NUMPTS").IsEnabled());
        ClickInsert(dialog);
    });
    RunCommand();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(5, record.NumPts);
    // The points taken are written back to the record, each followed by a blank, including the
    // last.
    EXPECT_STREQ(L"0,-2 1,1 2,4 3,7 4,10 ", record.ParamStr.c_str());
    EXPECT_NEAR(-2, ValueOfLastDefinition(0), 1e-6);
    EXPECT_NEAR(28, ValueOfLastDefinition(10), 1e-6);
}

// Each case loads the record directly and only presses Insert. Input that cannot be fitted must
// give one message and leave the editor as it was. The last case shows that the same setup does
// insert when the values fit: 1, 2, 4 at x = 0, 1, 2 double at each step, which gives 8 at x = 3,
// while 1, 2, 3 lie on a line and fit no such exponential.
TEST_F(Approximation, InputNoFunctionFitsGivesAMessageAndNoText) {
    const struct {
        uint16_t mode;
        const wchar_t* points;
        const wchar_t* y3;  // three-point exponential: y1 = 1, y2 = 2 at x = 0, 1
        const char* message;
    } cases[] = {
        {1, L"", L"3", "Function couldn't be generated !"},  // on a line
        {2, L"1,2", L"", "Couldn't read points !"},
        {2, L"a,b c,d", L"", "Couldn't read points !"},
        {0, L"1,2 1,3", L"", "Function couldn't be generated !"},  // equal x values
        {1, L"", L"4", nullptr},                                   // doubling: inserted
    };
    for (const auto& c : cases) {
        NaeherungDataType& record = Document().Approximation;
        record.Mode = c.mode;
        record.ParamStr = c.points;
        record.XStr[0] = L"0";
        record.XStr[1] = L"1";
        record.YStr[0] = L"1";
        record.YStr[1] = L"2";
        record.YStr[2] = c.y3;
        record.ErgStr = L"";
        const size_t before = EditorLines().size();
        // A new hook for each case, so its messages start empty.
        ApproximationDialogs dialogs([this](TQMNaeherungDlg& dialog) { ClickInsert(dialog); });
        RunCommand();
        if (c.message) {
            ASSERT_EQ(1u, dialogs.messages.size()) << c.mode;
            EXPECT_EQ(c.message, dialogs.messages[0]);
            EXPECT_EQ(before, EditorLines().size());
        } else {
            EXPECT_TRUE(dialogs.messages.empty());
            EXPECT_NEAR(8, ValueOfLastDefinition(3), 1e-4);
        }
    }
}

// Shows the dialog without a modal loop on a record of its own, so that the record can be compared
// with the controls after each step while the dialog stays open.
TEST_F(Approximation, TheDialogShowsTheRecordAndKeepsItsRules) {
    NaeherungDataType record;
    record.Mode = 0;
    record.NumPts = 500;
    // Extra blanks before, between and behind the points must not produce empty list entries.
    record.ParamStr = L"  1,2    3,4 ";
    record.XStr[0] = L"1";
    record.XStr[1] = L"3";
    record.XStr[2] = L"77";  // never shown: the third point is equidistant
    TQMNaeherungDlg dialog(&record);
    ASSERT_TRUE(dialog.Create(&Main(), 3014, "Approximation function"));
    dialog.Show();
    qmtest::Settle();
    EXPECT_EQ(2u, Control<wxListBox>(dialog, "ID_PARAMETER").GetCount());
    wxTextCtrl& x3 = Control<wxTextCtrl>(dialog, "ID_X3");
    // The third x lies as far from the second as that lies from the first: 3 + (3 - 1) = 5,
    // whatever the record holds.
    EXPECT_DOUBLE_EQ(5, wxAtof(x3.GetValue().Strip(wxString::both)));
    EXPECT_FALSE(x3.IsEnabled());
    EXPECT_EQ(500, Control<wxSpinCtrl>(dialog, "ID_NUMPTS").GetValue());
    EXPECT_FALSE(Control<wxSpinCtrl>(dialog, "ID_NUMPTS").IsEnabled());

    Click(Control<wxRadioButton>(dialog, "ID_SW12"));
    // Changing the mode replaces the 500 shown before by 20, in the control only.
    EXPECT_EQ(20, Control<wxSpinCtrl>(dialog, "ID_NUMPTS").GetValue());
    EXPECT_EQ(0, record.Mode);  // the record changes only on Insert

    Click(Control<wxCheckBox>(dialog, "ID_CURGRAPH"));
    // Unlike the mode, this choice is written to the record without Insert.
    EXPECT_TRUE(record.CurGraph);  // at once
    EXPECT_TRUE(Control<wxSpinCtrl>(dialog, "ID_NUMPTS").IsEnabled());
    EXPECT_FALSE(Control<wxTextCtrl>(dialog, "ID_NEWLINE").IsEnabled());

    // The x fields are on the second page, which has to be in front before one can be clicked.
    Control<wxNotebook>(dialog, "ID_PARAMBK").SetSelection(1);
    qmtest::Settle();
    // The click leaves the caret behind the "3", so the "0" is appended. The third x follows while
    // typing: 30 + (30 - 1) = 59.
    TypeInto(Control<wxTextCtrl>(dialog, "ID_X2"), "0");  // X2 becomes 30
    EXPECT_DOUBLE_EQ(59, wxAtof(x3.GetValue().Strip(wxString::both)));
    dialog.Destroy();
}

}  // namespace
