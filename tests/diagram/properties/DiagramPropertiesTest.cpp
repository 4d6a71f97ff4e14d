/*
 * Exercises the diagram properties command and its dialog. The command tests go through a window:
 * Run() starts the command, a scripted step answers each opening of the dialog, and the outcome is
 * read from the window's settings, undo history, message boxes, notifications and recorded macro.
 * The dialog tests skip the command and give the dialog a record of their own, which OK fills in.
 * Settings are mostly compared by writing one set as XML against another and listing the values
 * that come out, so an empty list means equal. Settings and services that outlive a test are
 * replaced in SetUp and put back in TearDown.
 */
#include "controls/MyMacroRecorder.h"
#include "diagram/DarstellungsFields.h"
#include "diagram/gui/TQMDarstellungDlg.h"
#include "document/DiagramXml.h"
#include "document/PlotScales.h"
#include "expr/QMSettings.h"
#include "tests/controls/gui/DialogTestSupport.h"
#include "tests/diagram/gui/DiagramWindowFixture.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/fontdlg.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Message boxes with their captions.
class BoxServices : public FakeServices {
public:
    int ShowMessage(const wxString& text, const wxString& caption, long style) override {
        // Text and caption are joined into one string, so a single vector comparison checks
        // wording, caption and order of the boxes. The fake still decides the answer.
        boxes.push_back(text + " | " + caption);
        return FakeServices::ShowMessage(text, caption, style);
    }
    std::vector<wxString> boxes;
};

// The names of the values in which two settings differ, as the macro writer sees them.
void CollectValues(const QMXmlNode& node, const std::wstring& path, std::vector<std::wstring>& out) {
    // Walks the elements depth first and returns paths in document order; a Max inside XAxis0
    // inside Plot0 becomes "Plot0/XAxis0/Max". The tests compare whole vectors, so this order is
    // part of what they expect.
    for (const QMXmlNode* c = node.GetChildren(); c; c = c->GetNext()) {
        if (c->GetType() != QMXmlElementNode) continue;
        // An element with at least one child element is a group: its own name is not listed, only
        // the values below it. Text children do not make a group.
        bool group = false;
        for (const QMXmlNode* g = c->GetChildren(); g; g = g->GetNext())
            group = group || g->GetType() == QMXmlElementNode;
        const std::wstring name = path + c->GetName().c_str();
        if (group)
            CollectValues(*c, name + L"/", out);
        else if (c->GetChildren() || c->GetProperties())
            out.push_back(name);
    }
}

// The name of the element passed in is not part of the paths, so a root called "Diagram" and a
// recorded command element give directly comparable lists.
std::vector<std::wstring> Values(const QMXmlNode& element) {
    std::vector<std::wstring> out;
    CollectValues(element, L"", out);
    return out;
}

// The result names what the writer puts out for now when before is its base. Only the names are
// returned, so a test that cares about the new value has to check it separately.
std::vector<std::wstring> Differences(const DiagDataBaseObj& now, const DiagDataBaseObj& before) {
    QMXmlNode root(QMXmlElementNode, L"Diagram");
    WriteDiagramSettingsXml(now, root, &before);
    return Values(root);
}

template <typename T>
T* Control(wxWindow& dialog, const char* name) {
    // The cast gives null both for an unknown name and for a control of another class. EXPECT does
    // not stop the test and the callers use the pointer at once, so the name must exist in the
    // resource with exactly this type.
    T* control = dynamic_cast<T*>(dialog.FindWindow(XRCID(name)));
    EXPECT_NE(nullptr, control) << name;
    return control;
}

wxTextCtrl* Field(wxWindow& d, const char* name) { return Control<wxTextCtrl>(d, name); }
// The value a number field shows.
double Shown(wxWindow& d, const char* name) {
    // Evaluates the text in the user's current number format, so tests compare numbers and do not
    // depend on how the dialog spells them.
    return DarstellungsFields(GetNumListFormat()).EvaluateNumber(Field(d, name)->GetValue().wc_str());
}
// ChangeValue sends no text event, and setting a check box from code sends none either. Type and
// Tick therefore alter only what the control holds; handlers that enable other fields do not run.
void Type(wxWindow& d, const char* name, const wxString& text) { Field(d, name)->ChangeValue(text); }
void Tick(wxWindow& d, const char* name, bool on) { Control<wxCheckBox>(d, name)->SetValue(on); }

// A command event from a control, as the toolkit sends it when the user acts.
void Send(wxWindow& control, wxEventType type, int selection = 0) {
    wxCommandEvent event(type, control.GetId());
    event.SetEventObject(&control);
    event.SetInt(selection);
    control.ProcessWindowEvent(event);
}

void ChooseAxis(wxWindow& d, int axis) {
    wxChoice* c = Control<wxChoice>(d, "ID_AXISNUMBER");
    // Setting the selection sends no event, and the event alone would not move the selection. Both
    // are needed for the dialog to store the axis it is leaving and load the new one.
    c->SetSelection(axis);
    Send(*c, wxEVT_CHOICE, axis);
}

void Select(wxWindow& d, const char* radio) {
    wxRadioButton* r = Control<wxRadioButton>(d, radio);
    // Setting the button clears the others of its group but tells the dialog nothing, so the event
    // follows by hand.
    r->SetValue(true);
    Send(*r, wxEVT_RADIOBUTTON, 1);
}

void Press(wxWindow& d, int id) { Send(*d.FindWindow(id), wxEVT_BUTTON); }

class DiagramPropertiesTest : public DiagramWindowTest {
protected:
    void SetUp() override {
        DiagramWindowTest::SetUp();
        // The resource object is shared by the whole process, so handlers and resource file are
        // loaded by the first test only. The flag is set after the assertion, so a failed load is
        // tried again by the next test.
        static bool loaded = false;
        if (!loaded) {
            wxXmlResource::Get()->InitAllHandlers();
            ASSERT_TRUE(wxXmlResource::Get()->Load(QM_RESOURCE_FILE));
            loaded = true;
        }
        // From here on message boxes land in this fixture's list. The former services are kept
        // because boxes dies with the fixture and must not stay installed.
        previous_ = SetDiagramServices(&boxes);
        Settings().UndoCount = 20;
        savedSeparators_ = Settings().Winseparators;
        // The tests type numbers with a decimal point, so the user's own separators are switched
        // off; the test of the user's notation sets this to 1 itself.
        Settings().Winseparators = 0;
        // Counts the two notifications separately, so a test can tell that one accepted command
        // sends each exactly once and a cancelled one sends neither.
        Page().Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
            if (e.GetId() == XRCID("ICM_SETMODIFIED")) ++modified;
            else if (e.GetId() == XRCID("ICM_SETDIAGMODIFIED")) ++diagModified;
        });
        AddGraph(MakeCurve(L"sine", 41, 0.0, 0.25, [](double x) { return std::sin(x); }, 0x800000));
        // The automatic range bits are cleared before the window is built. Tests that are about
        // these bits set AutoMode themselves.
        stored.AutoMode = 0;
        Build();
    }
    void TearDown() override {
        // The recorder is shared between tests, and the recording tests leave it running, so it is
        // ended here before the next test starts.
        if (CurrentMacroRecorder().Recording()) CurrentMacroRecorder().FinishMacro(wxString());
        Settings().Winseparators = savedSeparators_;
        SetDiagramServices(previous_);
        DiagramWindowTest::TearDown();
    }

    DiagDataObj& Data() { return window->DiagData; }

    // Runs the command; each opening of the dialog is answered by the next step.
    using Step = std::function<int(TQMDarstellungDlg&)>;
    void Run(std::vector<Step> steps, int page = 0, int axis = 0) {
        size_t opened = 0;
        ModalAnswer answer([&](wxDialog* dialog) {
            auto* d = dynamic_cast<TQMDarstellungDlg*>(dialog);
            EXPECT_NE(nullptr, d);
            // A dialog of another class, or one opening more than the test planned, is answered
            // with Cancel, so that the command ends instead of reopening for ever.
            if (!d || opened >= steps.size()) {
                ADD_FAILURE() << "unexpected dialog " << opened;
                return static_cast<int>(wxID_CANCEL);
            }
            return steps[opened++](*d);
        });
        window->EditDiagramProperties(page, axis);
        // Catches the opposite case, a command that ended before all steps were used, for example
        // because input meant to be rejected was accepted.
        EXPECT_EQ(steps.size(), opened);
    }
    static int Ok(TQMDarstellungDlg& d) {
        // The button's handler has to run, because that is where the dialog stores its fields; the
        // returned id is then the answer to the modal call.
        Press(d, wxID_OK);
        return wxID_OK;
    }
    static int Cancel(TQMDarstellungDlg& d) {
        Press(d, wxID_CANCEL);
        return wxID_CANCEL;
    }

    BoxServices boxes;
    int modified = 0;
    int diagModified = 0;

private:
    DiagramServices* previous_ = nullptr;
    int32_t savedSeparators_ = 0;
};

}  // namespace

// Each case makes one OK fail and then cancels. The dialog must come back on the page and axis the
// command was opened with, page 3 in the first case, and still hold the rejected input.
TEST_F(DiagramPropertiesTest, RejectedInputShowsItsBoxesInOrderAndReopensOnTheFirstPage) {
    struct Case {
        const char* name;
        int page, axis;
        // fill acts on the first opening and reopened on the second. reopened may be empty when
        // the boxes are all there is to check.
        std::function<void(TQMDarstellungDlg&)> fill;
        std::vector<wxString> expected;
        std::function<void(TQMDarstellungDlg&)> reopened;
    };
    const Case cases[] = {
        {"hi steps and points", 3, 0,
         [](TQMDarstellungDlg& d) {
             Select(d, "ID_HIMODE20");
             // Going from 0 to 10 in steps of 0 never arrives, which counts as too many steps, and
             // 1 point is below the minimum of 2. Both boxes come from a single OK, so the first
             // failure does not end the checking.
             Type(d, "ID_HISTARTWERT", "0");
             Type(d, "ID_HIENDWERT", "10");
             Type(d, "ID_HISCHRITTWEITE", "0");
             Type(d, "ID_PUNKTE", "1");
         },
         {"Too many steps for 'Hi' ! | Quarvelmatix",
          "Number of points must be between 2 and 2000000 ! | Quarvelmatix"},
         [](TQMDarstellungDlg& d) {
             EXPECT_EQ("1", Field(d, "ID_PUNKTE")->GetValue());
             EXPECT_TRUE(Control<wxRadioButton>(d, "ID_HIMODE20")->GetValue());
         }},
        {"points not a number, reversed hi range put in order", 2, 0,
         [](TQMDarstellungDlg& d) {
             Select(d, "ID_HIMODE21");
             // The range 5 to 1 is no error: it is turned into 1 to 5, and the reopened dialog
             // shows it that way although the same OK was rejected for the points.
             Type(d, "ID_HISTARTWERT", "5");
             Type(d, "ID_HIENDWERT", "1");
             Type(d, "ID_HISCHRITTWEITE", "1");
             Type(d, "ID_PUNKTE", "many");
         },
         {"Number of points must be between 2 and 2000000 ! | Quarvelmatix"},
         [](TQMDarstellungDlg& d) {
             EXPECT_EQ(1, Shown(d, "ID_HISTARTWERT"));
             EXPECT_EQ(5, Shown(d, "ID_HIENDWERT"));
         }},
        {"empty calculation range", 1, 0,
         [](TQMDarstellungDlg& d) {
             // Number fields take formulas: 4/2 evaluates to 2, which equals the lower end and
             // leaves an empty range.
             Type(d, "ID_CALCX1", "2");
             Type(d, "ID_CALCX2", "4/2");
         },
         {"Invalid X range ! | Quarvelmatix"},
         [](TQMDarstellungDlg& d) { EXPECT_EQ(2, Shown(d, "ID_CALCX2")); }},
        {"y axes 0 and 2, then the x axis", 0, 2,
         [](TQMDarstellungDlg& d) {
             // The command opens on axis 2, yet the faults are entered on axis 0 first. The boxes
             // are expected in the order of the axes, 0 before 2, with the x axis last.
             ChooseAxis(d, 0);
             Tick(d, "ID_YLOG", true);
             Type(d, "ID_Y1", "-1");
             ChooseAxis(d, 2);
             Type(d, "ID_Y1", "5");
             Type(d, "ID_Y2", "5");
             Type(d, "ID_X1", "3");
             Type(d, "ID_X2", "3");
         },
         {"In logarithmic mode only positive values ! | Y axis 0", "Value range invalid ! | Y axis 2",
          "Value range invalid ! | X axis"},
         [](TQMDarstellungDlg& d) {
             // The record keeps the edits of all axes between openings: axis 2 comes back with its
             // 5, and the rejected -1 is found again after switching to axis 0.
             EXPECT_EQ(5, Shown(d, "ID_Y1")) << "axis 2 shown first";
             ChooseAxis(d, 0);
             EXPECT_EQ(-1, Shown(d, "ID_Y1"));
         }},
        {"logarithmic x axis below 0", 0, 1,
         [](TQMDarstellungDlg& d) {
             Tick(d, "ID_XLOG", true);
             Type(d, "ID_X1", "-2");
         },
         {"In logarithmic mode only positive values ! | X axis"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.boxes.clear();
        // A copy of the settings taken for each case, so that a change let through by one case is
        // not blamed on a later one.
        const DiagDataBaseObj before = Data();
        Run({[&](TQMDarstellungDlg& d) {
                 EXPECT_EQ(c.page, Control<wxNotebook>(d, "ID_NOTEBOOK")->GetSelection());
                 EXPECT_EQ(c.axis, Control<wxChoice>(d, "ID_AXISNUMBER")->GetSelection());
                 c.fill(d);
                 return Ok(d);
             },
             [&](TQMDarstellungDlg& d) {
                 // The boxes must already have been shown when the dialog opens again, not after
                 // it.
                 EXPECT_EQ(c.expected, boxes.boxes);
                 EXPECT_EQ(c.page, Control<wxNotebook>(d, "ID_NOTEBOOK")->GetSelection());
                 EXPECT_EQ(c.axis, Control<wxChoice>(d, "ID_AXISNUMBER")->GetSelection());
                 if (c.reopened) c.reopened(d);
                 return Cancel(d);
             }},
            c.page, c.axis);
        EXPECT_EQ(c.expected, boxes.boxes) << "Cancel shows nothing";
        EXPECT_EQ(std::vector<std::wstring>{}, Differences(Data(), before));
    }
    // Checked once for all cases together: no rejected and cancelled attempt may leave an undo
    // step or a notification behind.
    EXPECT_FALSE(window->Undo.CanUndo());
    EXPECT_EQ(0, modified);
    EXPECT_EQ(0, diagModified);
}

TEST_F(DiagramPropertiesTest, CancelAfterARejectedOkLeavesTheWindowAsItWas) {
    Data().AutoMode = AutoFitX | AutoFitY;
    Data().Labels.AppendNew();
    Data().Labels.Current().Text = L"kept";
    ASSERT_TRUE(window->SelectLabel(1));
    // The pointer itself is compared at the end, so cancelling must neither drop the selection nor
    // replace the label object it points to.
    const LabelObj* selected = window->SelectedLabel;
    const DiagDataBaseObj before = Data();
    CurrentMacroRecorder().StartRecording();
    Run({[](TQMDarstellungDlg& d) {
             // Valid calculation settings and digits, so that a rejected attempt stores them;
             // both typed ranges clear the automatic bits.
             Type(d, "ID_PUNKTE", "321");
             Control<wxSpinCtrl>(d, "ID_NUMDIGITS")->SetValue(7);
             Type(d, "ID_X1", "2");
             // A y range from 9 to 9 is empty. This is the one fault that makes the OK fail, after
             // the other fields have been accepted.
             Type(d, "ID_Y1", "9");
             Type(d, "ID_Y2", "9");
             return Ok(d);
         },
         Cancel});
    EXPECT_EQ(std::vector<wxString>{"Value range invalid ! | Y axis 0"}, boxes.boxes);
    EXPECT_EQ(std::vector<std::wstring>{}, Differences(Data(), before));
    EXPECT_EQ(AutoFitX | AutoFitY, Data().AutoMode);
    EXPECT_FALSE(window->Undo.CanUndo());
    EXPECT_EQ(0, modified + diagModified);
    // The macro root without children means that the rejected attempt was not recorded.
    EXPECT_EQ(nullptr, CurrentMacroRecorder().Macro().GetRoot()->GetChildren());
    ASSERT_EQ(selected, window->SelectedLabel);
    EXPECT_EQ(std::wstring(L"kept"), window->SelectedLabel->Text.c_str());
}

TEST_F(DiagramPropertiesTest, CancelEndsTheCommandEvenOverStoredSettingsThatFailACheck) {
    // On OK each of these would have an effect: 2 to 2 is an empty calculation range, 1 point is
    // too few, and 5 to 1 would be swapped. Cancel must run none of these checks.
    Data().CXMin = Data().CXMax = 2;
    Data().Points = 1;
    Data().Hi.Mode = HiParamRec::Parameter;
    Data().Hi.Start = 5;
    Data().Hi.End = 1;
    Data().Hi.Step = 1;
    const DiagDataBaseObj before = Data();
    Run({Cancel});
    EXPECT_EQ(std::vector<wxString>{}, boxes.boxes);
    EXPECT_EQ(std::vector<std::wstring>{}, Differences(Data(), before)) << "nothing swapped either";
    EXPECT_FALSE(window->Undo.CanUndo());
}

// Whatever range the checks accept, the window lays it out and draws it in bounded time.
TEST_F(DiagramPropertiesTest, ExtremeAcceptedRangesAreDrawn) {
    // The first case is extremely wide, the second spans about 100 decades on a logarithmic x axis
    // over a y range only 1e-300 wide, and the third is a tiny x range next to a narrow y range
    // far from zero.
    const struct {
        const char* x1;
        const char* x2;
        bool xlog;
        const char* y1;
        const char* y2;
    } cases[] = {
        {"-9e49", "9e49", false, "-9e49", "9e49"},
        {"1.1e-50", "9e49", true, "1e-300", "2e-300"},
        {"0", "1e-290", false, "1", "1.0001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x1);
        Run({[&](TQMDarstellungDlg& d) {
            Type(d, "ID_X1", c.x1);
            Type(d, "ID_X2", c.x2);
            // Set in both directions because the cases share one window: the second leaves the x
            // axis logarithmic and the third needs it linear again.
            Tick(d, "ID_XLOG", c.xlog);
            Type(d, "ID_Y1", c.y1);
            Type(d, "ID_Y2", c.y2);
            Control<wxSpinCtrl>(d, "ID_NUMDIGITS")->SetValue(10);
            return Ok(d);
        }});
        EXPECT_EQ(std::vector<wxString>{}, boxes.boxes);
        // The picture itself is not examined; what counts is that drawing comes to an end.
        Shot();
    }
}

TEST_F(DiagramPropertiesTest, UndoRestoresEverySettingAndRedoReappliesIt) {
    Data().AutoMode = AutoFitX;
    const DiagDataBaseObj before = Data();
    Run({[](TQMDarstellungDlg& d) {
             // Rejected: the typed x range clears the automatic x bit, points and digits are
             // stored, then the y range fails.
             Type(d, "ID_X2", "20");
             Type(d, "ID_PUNKTE", "555");
             Control<wxSpinCtrl>(d, "ID_NUMDIGITS")->SetValue(6);
             Type(d, "ID_Y2", "-2");
             return Ok(d);
         },
         [](TQMDarstellungDlg& d) {
             // Only the faulty y value is corrected. The x maximum, the points and the digits from
             // the rejected attempt must survive in the reopened dialog and be applied now.
             Type(d, "ID_Y2", "5");
             Tick(d, "ID_DIAGTITEL", true);
             Type(d, "ID_DIAGTEXT", "Response");
             Tick(d, "ID_POSTPROC", true);
             Type(d, "ID_POSTTERM", "y*2");
             Select(d, "ID_VALUERANGE1");
             Tick(d, "ID_CALCXLOG", true);
             Tick(d, "ID_FEHLERPOS", false);
             Select(d, "ID_HIMODE22");
             Type(d, "ID_HIBEZEICHNER", "k");
             return Ok(d);
         }});
    EXPECT_EQ(1u, boxes.boxes.size());
    const DiagDataBaseObj after = Data();
    // One name for each edit of both attempts, plus AutoMode for the x bit cleared by typing a
    // range. The order is that of the XML writer, not that of the edits.
    const std::vector<std::wstring> changed = {
        L"Points", L"Debug", L"PostProc", L"PostProcTerm", L"AutoMode", L"Plot0/Mode", L"Plot0/Title",
        L"Plot0/NumDigits", L"Plot0/XAxis0/Max", L"Plot0/YAxis0/Max", L"Hi/Label", L"Hi/Mode",
        L"XMode", L"XLog"};
    EXPECT_EQ(changed, Differences(after, before));
    // This mode lies outside the compared settings, so it is checked on its own after OK, undo and
    // redo; it has to follow the PostProc setting each time.
    EXPECT_EQ(1u, window->DiagData.Graphs.PostProcMode);
    EXPECT_EQ(1, modified);
    EXPECT_EQ(1, diagModified);
    // False undoes and true redoes. A single undo must take back both attempts, and the next check
    // shows that no further step remains.
    window->UndoRedo(false);
    EXPECT_EQ(std::vector<std::wstring>{}, Differences(Data(), before));
    EXPECT_EQ(0u, window->DiagData.Graphs.PostProcMode);
    EXPECT_FALSE(window->Undo.CanUndo());
    window->UndoRedo(true);
    EXPECT_EQ(std::vector<std::wstring>{}, Differences(Data(), after));
    EXPECT_EQ(1u, window->DiagData.Graphs.PostProcMode);
    EXPECT_EQ(std::wstring(L"y*2"), Data().PostProcTerm.c_str());
    ASSERT_TRUE(window->Functions.Select(0));
    EXPECT_FALSE(window->Functions.Current().Term.IsEmpty()) << "the window's post processor";
}

TEST_F(DiagramPropertiesTest, RecordingHoldsOnlyTheDifferencesAndReadsBackToTheSameSettings) {
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    recorder.StartRecording();
    Run({Ok});
    // The pointer leads into the recorder's own tree and is used again further down to reach the
    // second command.
    QMXmlNode* first = recorder.Macro().GetRoot()->GetChildren();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(std::wstring(L"CMD_MODIFYDIAGRAM"), first->GetName().c_str());
    // An OK without changes still records the command, as an element that holds no values.
    EXPECT_EQ(std::vector<std::wstring>{}, Values(*first));
    EXPECT_TRUE(window->Undo.CanUndo()) << "OK without changes is still one step";

    DiagDataObj before;
    // Only the settings part is copied. Reading the recorded element then overwrites just the
    // three values it names, so everything else has to come from this copy.
    static_cast<DiagDataBaseObj&>(before) = Data();
    Run({[](TQMDarstellungDlg& d) {
        Type(d, "ID_Y3", "Volt");
        Control<wxChoice>(d, "ID_CONVERSION")->SetSelection(3);
        Type(d, "ID_PUNKTE", "400");
        return Ok(d);
    }});
    QMXmlNode* second = first->GetNext();
    ASSERT_NE(nullptr, second);
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
    EXPECT_EQ((std::vector<std::wstring>{L"Points", L"Plot0/Conversion", L"Plot0/YAxis0/Unit"}),
              Values(*second));
    ReadDiagramXml(before, *second);
    EXPECT_EQ(std::vector<std::wstring>{}, Differences(before, Data()));

    // Played on the window as it was before, the element gives the same settings again.
    const DiagDataBaseObj after = Data();
    window->UndoRedo(false);
    // Makes sure that the undo really changed something; otherwise the comparison after playing
    // would hold even if playing did nothing.
    ASSERT_NE(std::vector<std::wstring>{}, Differences(after, Data()));
    // Playing needs no dialog: the menu event carries the command's id, and the recorded element
    // travels with it as client data.
    wxCommandEvent play(wxEVT_MENU, XRCID("CMD_MODIFYDIAGRAM"));
    play.SetEventObject(window);
    play.SetClientData(second);
    window->GetEventHandler()->ProcessEvent(play);
    EXPECT_EQ(std::vector<std::wstring>{}, Differences(after, Data()));
}

TEST_F(DiagramPropertiesTest, TitleNamesTheDiagramOnlyWhileTwoAreShown) {
    wxString title;
    auto look = [&](TQMDarstellungDlg& d) {
        // The title is copied out because the dialog is gone by the time the test compares it.
        title = d.GetTitle();
        EXPECT_EQ(3003, d.GetId());
        return Cancel(d);
    };
    Run({look});
    EXPECT_EQ("Diagram properties", title);
    // The switched-off second diagram is offered as "Real part"; OK switches it on.
    window->SetSelectedDiagram(1, false);
    Run({[&](TQMDarstellungDlg& d) {
        title = d.GetTitle();
        EXPECT_EQ(0, Control<wxChoice>(d, "ID_CONVERSION")->GetSelection());
        Control<wxChoice>(d, "ID_CONVERSION")->SetSelection(5);
        return Ok(d);
    }});
    // Taken before OK was pressed, while the second diagram was still off, so it has no number
    // yet.
    EXPECT_EQ("Diagram properties", title);
    // Choice entry 5 is stored as 6. Stored value 3 has no entry of its own and shows as entry 2,
    // so entries 3, 5 and 6 are stored as 4, 6 and 7.
    EXPECT_EQ(6, Data().Plot[1].Conversion);
    ASSERT_TRUE(window->SecondDiagramOn());
    Run({look});
    EXPECT_EQ("Diagram properties #2", title);
    window->SetSelectedDiagram(0, false);
    Run({look});
    EXPECT_EQ("Diagram properties #1", title);
}

TEST_F(DiagramPropertiesTest, AFontChosenThenCancelledIsNotApplied) {
    const FontRec before = Data().FontAxis;
    int fontDialogs = 0;
    size_t step = 0;
    // Run() knows only the properties dialog. Here a font dialog opens while a step is still
    // working on that dialog, so the same answer is entered a second time and has to tell the two
    // apart.
    ModalAnswer answer([&](wxDialog* dialog) {
        if (auto* font = dynamic_cast<wxFontDialog*>(dialog)) {
            ++fontDialogs;
            font->GetFontData().SetChosenFont(wxFont(wxFontInfo(31).FaceName("Liberation Serif")));
            return static_cast<int>(wxID_OK);
        }
        auto* d = dynamic_cast<TQMDarstellungDlg*>(dialog);
        EXPECT_NE(nullptr, d);
        // Counts only properties dialogs, since the font branch has already returned. Opening 1 is
        // cancelled and opening 2 confirmed, each after choosing the same font.
        ++step;
        if (step == 1) {
            Press(*d, wxID_YES);
            return Cancel(*d);
        }
        Press(*d, wxID_YES);
        return Ok(*d);
    });
    window->EditDiagramProperties(0, 0);
    // Proves that the font dialog really opened in the cancelled run, so that the unchanged size
    // means something.
    EXPECT_EQ(1, fontDialogs);
    EXPECT_EQ(before.Size, Data().FontAxis.Size);
    EXPECT_FALSE(window->Undo.CanUndo());
    window->EditDiagramProperties(0, 0);
    EXPECT_EQ(31, Data().FontAxis.Size);
    EXPECT_EQ(std::wstring(L"Liberation Serif"), Data().FontAxis.FaceName.c_str());
}

// ---- the dialog over a record of its own ----

class DarstellungDlgTest : public DiagramPropertiesTest {
protected:
    DarstellungsData Record() {
        DarstellungsData r;
        for (int i = 0; i < AxisRec::ScaleCount; ++i) {
            // Axis i runs from i to 10 + i, so each axis has its own numbers and a mix-up shows at
            // once: axis 1 must show 1.
            r.YAxis[i].Min = i;
            r.YAxis[i].Max = 10 + i;
            r.XAxis[i].Min = 0;
            r.XAxis[i].Max = 1;
        }
        r.YAxis[3].Options = SkalRec::Shown | SkalRec::RightSide;
        r.Einst.Points = 200;
        r.Einst.CXMin = 1;
        r.Einst.CXMax = 2;
        r.NumDigits = 3;
        return r;
    }
};

TEST_F(DarstellungDlgTest, AxisSwitchingKeepsEditsAndEnablesPerAxis) {
    DarstellungsData r = Record();
    // The dialog works on the caller's record through this pointer, and OK writes into it, so the
    // record has to outlive the dialog.
    TQMDarstellungDlg d(&r);
    ASSERT_TRUE(d.Create(&Frame(), 3003, "t"));
    struct State {
        bool visible, visibleEnabled, right, rightEnabled, conversionEnabled;
    };
    auto state = [&] {
        return State{Control<wxCheckBox>(d, "ID_VISIBLEAXIS")->GetValue(),
                     Control<wxCheckBox>(d, "ID_VISIBLEAXIS")->IsEnabled(),
                     Control<wxCheckBox>(d, "ID_RIGHT")->GetValue(),
                     Control<wxCheckBox>(d, "ID_RIGHT")->IsEnabled(),
                     Control<wxChoice>(d, "ID_CONVERSION")->IsEnabled()};
    };
    State s = state();
    // Axis 0 can be neither hidden nor moved to the right, so both boxes are disabled; it is also
    // the axis for which the conversion can be chosen.
    EXPECT_TRUE(s.visible && !s.visibleEnabled && !s.rightEnabled && s.conversionEnabled);
    ChooseAxis(d, 3);
    s = state();
    EXPECT_TRUE(s.visible && s.visibleEnabled && s.right && s.rightEnabled && !s.conversionEnabled);
    ChooseAxis(d, 1);
    s = state();
    EXPECT_TRUE(!s.visible && s.visibleEnabled && !s.right && s.rightEnabled);
    EXPECT_EQ(1, Shown(d, "ID_Y1"));
    // The formula is evaluated when the axis is left, so 6 is shown after coming back.
    Type(d, "ID_Y1", "2*3");
    Type(d, "ID_Y3", "Amps");
    Tick(d, "ID_VISIBLEAXIS", true);
    ChooseAxis(d, 3);
    Type(d, "ID_Y2", "99");
    ChooseAxis(d, 1);
    EXPECT_EQ(6, Shown(d, "ID_Y1"));
    EXPECT_EQ("Amps", Field(d, "ID_Y3")->GetValue());
    ChooseAxis(d, 3);
    EXPECT_EQ(99, Shown(d, "ID_Y2"));
    // Typed without another axis switch, so only OK itself can bring this value into the record.
    Type(d, "ID_Y2", "98");
    Press(d, wxID_OK);
    EXPECT_EQ(6, r.YAxis[1].Min);
    EXPECT_EQ(SkalRec::Shown, r.YAxis[1].Options & SkalRec::Shown);
    EXPECT_EQ(98, r.YAxis[3].Max) << "OK stores the axis on screen";
    EXPECT_EQ(3u, r.YIndex);
    // Storing axis 0 marks it visible, whatever the record said.
    r.YAxis[0].Options = 0;
    TQMDarstellungDlg again(&r);
    r.AxisNumber = 0;
    ASSERT_TRUE(again.Create(&Frame(), 3003, "t"));
    again.StoreAxisPage(0);
    EXPECT_EQ(SkalRec::Shown, r.YAxis[0].Options & SkalRec::Shown);
}

TEST_F(DarstellungDlgTest, OkReadsEveryFieldThroughItsConversion) {
    struct Case {
        const char* name;
        // record changes the starting record and may be empty, typed works on the open dialog, and
        // stored looks at the record after OK.
        std::function<void(DarstellungsData&)> record;
        std::function<void(TQMDarstellungDlg&)> typed;
        std::function<void(const DarstellungsData&)> stored;
    };
    const Case cases[] = {
        {"stored conversion 3 shows as Absolute and is stored as 2",
         [](DarstellungsData& r) { r.Conversion = 3; },
         [](TQMDarstellungDlg& d) { EXPECT_EQ(2, Control<wxChoice>(d, "ID_CONVERSION")->GetSelection()); },
         [](const DarstellungsData& r) { EXPECT_EQ(2, r.Conversion); }},
        {"Absolute, dB", {}, [](TQMDarstellungDlg& d) { Control<wxChoice>(d, "ID_CONVERSION")->SetSelection(3); },
         [](const DarstellungsData& r) { EXPECT_EQ(4, r.Conversion); }},
        {"Ortskurve", {}, [](TQMDarstellungDlg& d) { Control<wxChoice>(d, "ID_CONVERSION")->SetSelection(6); },
         [](const DarstellungsData& r) { EXPECT_EQ(7, r.Conversion); }},
        {"formulas and text that is no number",
         {},
         [](TQMDarstellungDlg& d) {
             // Text that is no number and a division by zero are both stored as 0, while pi is
             // known as a constant.
             Type(d, "ID_X1", "abc");
             Type(d, "ID_X2", "pi");
             Type(d, "ID_HISCHRITTWEITE", "1/0");
         },
         [](const DarstellungsData& r) {
             EXPECT_EQ(0, r.XAxis[0].Min);
             EXPECT_NEAR(3.14159265, r.XAxis[0].Max, 1e-8);
             EXPECT_EQ(0, r.Einst.Hi.Step);
         }},
        {"a number field left as shown keeps its exact value, a typed one is read",
         [](DarstellungsData& r) {
             // These values have more digits than the field displays. A field whose text was not
             // touched must give back the original number and not the rounded one.
             r.XAxis[0].Max = 1234567.891;
             r.YAxis[0].Max = 0.123456789;
         },
         [](TQMDarstellungDlg& d) {
             EXPECT_NE(1234567.891, Shown(d, "ID_X2")) << "the display mode rounds";
             // The added space leaves the number the same but makes the text differ from what was
             // shown, so the field is read again and yields the rounded value.
             Type(d, "ID_Y2", Field(d, "ID_Y2")->GetValue() + " ");
         },
         [](const DarstellungsData& r) {
             EXPECT_EQ(1234567.891, r.XAxis[0].Max);
             EXPECT_NE(0.123456789, r.YAxis[0].Max);
             EXPECT_NEAR(0.123456789, r.YAxis[0].Max, 1e-6);
         }},
        {"points clamped", {}, [](TQMDarstellungDlg& d) { Type(d, "ID_PUNKTE", "1e7"); },
         [](const DarstellungsData& r) { EXPECT_EQ(2000001, r.Einst.Points); }},
        {"disabled fields are read and mode bits without a box cleared",
         [](DarstellungsData& r) { r.Mode = 0x40 | 0x2; r.Title = L"old"; },
         [](TQMDarstellungDlg& d) {
             EXPECT_FALSE(Field(d, "ID_DIAGTEXT")->IsEnabled());
             EXPECT_FALSE(Field(d, "ID_CALCX1")->IsEnabled());
             Type(d, "ID_DIAGTEXT", "new");
             Type(d, "ID_CALCX1", "7");
             Tick(d, "ID_SW23", true);
         },
         [](const DarstellungsData& r) {
             EXPECT_EQ(std::wstring(L"new"), r.Title.c_str());
             EXPECT_EQ(7, r.Einst.CXMin);
             EXPECT_EQ(0x2 | 0x20, r.Mode);
         }},
        {"texts are cut to 99 characters", {},
         [](TQMDarstellungDlg& d) {
             // An accented letter takes two bytes in UTF-8, so this tells a limit of 99 characters
             // from one of 99 bytes.
             for (const char* name : {"ID_DIAGTEXT", "ID_POSTTERM", "ID_X3", "ID_Y3", "ID_HIBEZEICHNER"})
                 Type(d, name, wxString(L'\x00e9', 120));
         },
         [](const DarstellungsData& r) {
             for (const FixedText* t : {&r.Title, &r.PostProcTerm, &r.XAxis[0].Unit, &r.YAxis[0].Unit, &r.Einst.Hi.Label})
                 EXPECT_EQ(std::wstring(99, L'\x00e9'), t->c_str());
         }},
        {"an unknown hi mode shows as disabled, digits out of range as the nearest",
         [](DarstellungsData& r) { r.Einst.Hi.Mode = 9; r.Einst.XMode = 7; r.NumDigits = 40; },
         [](TQMDarstellungDlg& d) {
             EXPECT_TRUE(Control<wxRadioButton>(d, "ID_HIMODE24")->GetValue());
             EXPECT_TRUE(Control<wxRadioButton>(d, "ID_VALUERANGE0")->GetValue());
             EXPECT_EQ(10, Control<wxSpinCtrl>(d, "ID_NUMDIGITS")->GetValue());
         },
         [](const DarstellungsData& r) {
             EXPECT_EQ(HiParamRec::Disabled, r.Einst.Hi.Mode);
             EXPECT_EQ(0, r.Einst.XMode);
             EXPECT_EQ(10, r.NumDigits);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DarstellungsData r = Record();
        // Calling an empty std::function throws, so cases without a change to the record are
        // skipped here.
        if (c.record) c.record(r);
        TQMDarstellungDlg d(&r);
        ASSERT_TRUE(d.Create(&Frame(), 3003, "t"));
        c.typed(d);
        Press(d, wxID_OK);
        c.stored(r);
    }
}

TEST_F(DarstellungDlgTest, HiValueListRoundTripsThroughTheUsersNotation) {
    Settings().Winseparators = 1;
    // TearDown puts back the separator switch but not this format, so the test saves and restores
    // it itself.
    const ZahlFormatObj::NumListFormat saved = Settings().WinFormat;
    Settings().WinFormat = ZahlFormatObj::NumListFormat(L";", L",", 0);
    DarstellungsData r = Record();
    r.Einst.Hi.Mode = HiParamRec::ParameterList;
    // The record holds the list in a fixed notation, with commas between the values and decimal
    // points, whatever notation the user has chosen.
    r.Einst.Hi.ParList = L"1.5,2,0.25";
    r.Einst.Hi.Start = 0.5;
    {
        TQMDarstellungDlg d(&r);
        ASSERT_TRUE(d.Create(&Frame(), 3003, "t"));
        // This notation drops the 0 before the decimal separator.
        EXPECT_EQ("1,5;2;,25", Field(d, "ID_PARAMETER")->GetValue());
        Type(d, "ID_PARAMETER", "0,5;3,75");
        // The decimal comma also works inside formulas: 2,5*2 is 5.
        Type(d, "ID_HIENDWERT", "2,5*2");
        Press(d, wxID_OK);
    }
    EXPECT_EQ(std::wstring(L"0.5,3.75"), r.Einst.Hi.ParList.c_str());
    EXPECT_EQ(5, r.Einst.Hi.End);
    EXPECT_EQ(0.5, r.Einst.Hi.Start) << "the number shown reads back in the same notation";
    {
        TQMDarstellungDlg d(&r);
        ASSERT_TRUE(d.Create(&Frame(), 3003, "t"));
        // The stored 0.5,3.75 is translated back into the user's notation for a new dialog.
        EXPECT_EQ(",5;3,75", Field(d, "ID_PARAMETER")->GetValue());
    }
    Settings().WinFormat = saved;
}

// Real clicks in the shown dialog: enabling follows the boxes and buttons, each page is
// photographed, and OK is pressed with the mouse. Two openings, so that each stays well within
// the guard's time under the sanitizers.
TEST_F(DarstellungDlgTest, ClicksEnableTheirFieldsAndOkStoresThem) {
    DarstellungsData r = Record();
    r.Page = 1;
    r.Title = L"Voltage";
    {
        TQMDarstellungDlg d(&r);
        ASSERT_TRUE(d.Create(&Frame(), 3003, "Diagram properties"));
        wxNotebook* book = Control<wxNotebook>(d, "ID_NOTEBOOK");
        // The steps run while the dialog is modal. Simulated clicks arrive through the event loop,
        // so each effect is awaited with PumpUntil and not read straight away.
        const int result = ShowModalWhile(d, [&] {
            EXPECT_EQ(1, book->GetSelection());
            EXPECT_FALSE(Field(d, "ID_DIAGTEXT")->IsEnabled());
            ClickOn(*Control<wxCheckBox>(d, "ID_DIAGTITEL"));
            EXPECT_TRUE(qmtest::PumpUntil([&] { return Field(d, "ID_DIAGTEXT")->IsEnabled(); }));
            qmtest::SaveScreenshot(d, "styles");
            // The controls clicked next are on this page, which must be showing before the mouse
            // can hit them.
            book->SetSelection(2);
            qmtest::Settle();
            ClickOn(*Control<wxRadioButton>(d, "ID_VALUERANGE1"));
            EXPECT_TRUE(qmtest::PumpUntil([&] { return Field(d, "ID_CALCX1")->IsEnabled(); }));
            ClickOn(*Control<wxCheckBox>(d, "ID_POSTPROC"));
            EXPECT_TRUE(qmtest::PumpUntil([&] { return Field(d, "ID_POSTTERM")->IsEnabled(); }));
            qmtest::SaveScreenshot(d, "calculation");
            ClickOn(*d.FindWindow(wxID_OK));
        });
        EXPECT_EQ(wxID_OK, result);
    }
    EXPECT_EQ(DarstellungsData::ModeCustomTitle, r.Mode & DarstellungsData::ModeCustomTitle);
    EXPECT_EQ(1, r.Einst.XMode);
    EXPECT_TRUE(r.PostProc);

    r.Page = 3;
    TQMDarstellungDlg d(&r);
    ASSERT_TRUE(d.Create(&Frame(), 3003, "Diagram properties"));
    wxNotebook* book = Control<wxNotebook>(d, "ID_NOTEBOOK");
    const int result = ShowModalWhile(d, [&] {
        // This button selects the value list: the list and label fields become available and the
        // start value is closed. ID_HIMODE21 below reverses that for the start value and the list.
        ClickOn(*Control<wxRadioButton>(d, "ID_HIMODE25"));
        EXPECT_TRUE(qmtest::PumpUntil([&] { return Field(d, "ID_PARAMETER")->IsEnabled(); }));
        EXPECT_FALSE(Field(d, "ID_HISTARTWERT")->IsEnabled());
        EXPECT_TRUE(Field(d, "ID_HIBEZEICHNER")->IsEnabled());
        ClickOn(*Control<wxRadioButton>(d, "ID_HIMODE21"));
        EXPECT_TRUE(qmtest::PumpUntil([&] { return Field(d, "ID_HISTARTWERT")->IsEnabled(); }));
        EXPECT_FALSE(Field(d, "ID_PARAMETER")->IsEnabled());
        qmtest::SaveScreenshot(d, "hi");
        book->SetSelection(0);
        qmtest::Settle();
        qmtest::SaveScreenshot(d, "ranges");
        ClickOn(*d.FindWindow(wxID_OK));
    });
    EXPECT_EQ(wxID_OK, result);
    EXPECT_EQ(HiParamRec::Parameter, r.Einst.Hi.Mode);
}

TEST_F(DiagramPropertiesTest, DoubleClickOpensTheDialogOnThePageOfThePlaceClicked) {
    std::vector<int> pages;
    // Notes the page that was opened and cancels, so the second double click meets an unchanged
    // window.
    ModalAnswer answer([&](wxDialog* dialog) {
        auto* d = dynamic_cast<TQMDarstellungDlg*>(dialog);
        EXPECT_NE(nullptr, d);
        if (d) pages.push_back(Control<wxNotebook>(*d, "ID_NOTEBOOK")->GetSelection());
        return static_cast<int>(wxID_CANCEL);
    });
    const QMDiagObj& diagram = window->Diagram1;
    // The middle of the first diagram should lead to page 0 and a spot just inside its title box
    // to page 1.
    const wxPoint clicks[] = {wxPoint((diagram.Left + diagram.Right) / 2, (diagram.Top + diagram.Bottom) / 2),
                              window->TitleBox(0).GetPosition() + wxPoint(2, 2)};
    for (const wxPoint& at : clicks) {
        ui.MoveTo(*window, at);
        qmtest::Pump(600);
        wxUIActionSimulator().MouseDblClick();
        qmtest::Settle();
    }
    EXPECT_EQ((std::vector<int>{0, 1}), pages);
}

TEST_F(DiagramPropertiesTest, AnAppliedChangeShowsInTheDiagram) {
    const wxImage before = Shot();
    Run({[](TQMDarstellungDlg& d) {
        Tick(d, "ID_DIAGTITEL", true);
        Type(d, "ID_DIAGTEXT", "Applied");
        Type(d, "ID_Y1", "-1");
        Type(d, "ID_Y2", "1");
        Tick(d, "ID_DIARAHMEN", true);
        return Ok(d);
    }});
    const wxImage after = Shot();
    qmtest::SaveImage(after, "applied");
    EXPECT_EQ(-1, Data().Plot[0].YAxis.Skal[0].Min);
    // Must hold before the bytes are compared: the length is computed from the first image, at
    // three bytes per pixel, and both buffers are read to that length.
    ASSERT_EQ(before.GetSize(), after.GetSize());
    EXPECT_NE(0, memcmp(before.GetData(), after.GetData(), before.GetWidth() * before.GetHeight() * 3));
}
