// The options dialog as the user meets it: opened from the menu once the documents are closed,
// changed with real clicks, confirmed, and its settings found again by the next program run.

#include "FramesFixture.h"
#include "../gui/ProgramRun.h"
#include "app/SettingsFile.h"
#include "app/TQMOptionenDlg.h"
#include "controls/ColourPicker.h"
#include "diagram/gui/TQMGraphControl.h"

#include <wx/checkbox.h>
#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <functional>

namespace {

// Lets the options dialog show and runs a script on it with real input; answers message boxes
// with Yes and colour dialogs with a fixed colour, without showing them.
class OptionsScript : public wxModalDialogHook, public wxTimer {
public:
    // The script may capture the test's locals by reference: it runs while the test is still
    // inside ChooseOptions() or pumping events.
    explicit OptionsScript(std::function<void(TQMOptionenDlg&)> script) : script_(std::move(script)) {
        // From here on, showing a modal dialog asks Enter() first, in the test itself as well as
        // in the program.
        Register();
    }
    // The toolkit's hook list keeps a plain pointer to this object, so it has to leave the list
    // before it is gone.
    ~OptionsScript() override { Unregister(); }

    // The lists grow in the order the dialogs appear, so a test can tell the question about
    // closing the document from a later message by its index.
    std::vector<wxString> messages;
    std::vector<wxString> colourTitles;
    std::vector<wxString> folderTitles;
    // Read only when a folder chooser opens, so a test may set it after building the script but
    // before choosing the menu command.
    wxString folderToType;
    int optionsShown = 0;
    wxWindowID optionsId = 0;
    wxString optionsTitle;

protected:
    // The toolkit calls this before it shows a modal dialog. wxID_NONE lets the dialog show as
    // usual; another value becomes the result of ShowModal() at once, and the dialog never
    // appears. Dialogs that need real input therefore only get a timer started here, which fires
    // later inside their own modal loop.
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(box->GetMessage());
            return wxID_YES;
        }
        if (auto* colour = dynamic_cast<wxColourDialog*>(dialog)) {
            // The toolkit's chooser takes its colour only from its own window: a swatch is
            // picked with the keyboard.
            colourTitles.push_back(colour->GetTitle());
            // Started before the chooser shows, because the code that opens it does not go on
            // until the chooser has closed again.
            picker_.Pick(colour);
            return wxID_NONE;
        }
        if (auto* chooser = dynamic_cast<wxDirDialog*>(dialog)) {
            folderTitles.push_back(chooser->GetMessage());
            typist_.Type(chooser, folderToType);
            return wxID_NONE;
        }
        if (auto* options = dynamic_cast<TQMOptionenDlg*>(dialog)) {
            ++optionsShown;
            optionsId = options->GetId();
            optionsTitle = options->GetTitle();
            dialog_ = options;
            Start(200, wxTIMER_ONE_SHOT);
            return wxID_NONE;
        }
        // An unforeseen dialog fails the test and is cancelled; left to show, it would wait for
        // input that never comes.
        ADD_FAILURE() << "unexpected dialog";
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
    // Runs in the modal loop of the options dialog. A one-shot timer that starts itself again
    // polls every 100 ms until the dialog is on screen, since simulated clicks need a visible
    // window.
    void Notify() override {
        if (!dialog_) return;
        if (!dialog_->IsShown()) {
            Start(100, wxTIMER_ONE_SHOT);
            return;
        }
        TQMOptionenDlg* dialog = dialog_;
        // Cleared before the script runs: the script pumps events and may close the dialog, so no
        // pointer to it may stay behind.
        dialog_ = nullptr;
        script_(*dialog);
    }

private:
    // A timer of its own, because the outer Notify() is still running the script when a click in
    // it opens the colour chooser. The same holds for the folder chooser.
    class SwatchPicker : public wxTimer {
    public:
        void Pick(wxDialog* dialog) {
            dialog_ = dialog;
            Start(300, wxTIMER_ONE_SHOT);
        }
        void Notify() override {
            if (!dialog_ || !dialog_->IsShown()) {
                Start(100, wxTIMER_ONE_SHOT);
                return;
            }
            wxUIActionSimulator sim;
            const wxRect rect = dialog_->GetScreenRect();
            sim.MouseMove(rect.x + rect.width / 2, rect.y + 4);
            // Lets the window take in the simulated input sent so far before the next keys arrive.
            wxYield();
            // Which colour two steps to the right reach depends on the chooser's palette, so the
            // tests compare the result with the colour before and name no value.
            sim.Char(WXK_RIGHT);
            sim.Char(WXK_RIGHT);
            wxYield();
            sim.Char(WXK_RETURN);
            dialog_ = nullptr;
        }

    private:
        wxDialog* dialog_ = nullptr;
    };

    // The toolkit's folder chooser takes a typed location: Ctrl+L opens its location field, the
    // folder is typed and confirmed with Return.
    class FolderTypist : public wxTimer {
    public:
        void Type(wxDialog* dialog, const wxString& folder) {
            dialog_ = dialog;
            // Kept as a copy, since the typing happens at least 300 ms after this call has
            // returned.
            folder_ = folder;
            Start(300, wxTIMER_ONE_SHOT);
        }
        void Notify() override {
            if (!dialog_ || !dialog_->IsShown()) {
                Start(100, wxTIMER_ONE_SHOT);
                return;
            }
            wxUIActionSimulator sim;
            sim.Char('l', wxMOD_CONTROL);
            wxYield();
            sim.Text(folder_.utf8_str());
            wxYield();
            sim.Char(WXK_RETURN);
            dialog_ = nullptr;
        }

    private:
        wxDialog* dialog_ = nullptr;
        wxString folder_;
    };

    SwatchPicker picker_;
    FolderTypist typist_;
    std::function<void(TQMOptionenDlg&)> script_;
    // Not owned. It is set only between the dialog's opening and the start of the script, and null
    // at other times.
    TQMOptionenDlg* dialog_ = nullptr;
};

// The settings, the label colour and the working directory belong to the whole process, so they
// are saved before each test and put back after it. Otherwise one test's choices would be the next
// one's starting point.
class OptionsDialog : public AppFrames {
protected:
    void SetUp() override {
        AppFrames::SetUp();
        saved_ = CurrentOptionsSettings();
        savedColour_ = App().LabelFontColour;
        savedDirectory_ = wxGetCwd();
    }
    void TearDown() override {
        ApplyOptionsSettings(saved_);
        // Put back separately and after the settings, so the colour saved at the start is the one
        // that stays.
        App().LabelFontColour = savedColour_;
        wxSetWorkingDirectory(savedDirectory_);
        AppFrames::TearDown();
    }

    // With a view open, the command is taken from the child frame's menu bar, otherwise from the
    // main frame's. A failing ASSERT in here leaves only this helper, so the callers check for
    // themselves that the dialog was shown.
    void ChooseOptions() {
        wxMenuBar* bar = View() ? ChildFrame().GetMenuBar() : Main().GetMenuBar();
        ASSERT_NE(nullptr, bar);
        wxMenu* menu = nullptr;
        ASSERT_NE(nullptr, bar->FindItem(XRCID("CMD_OPTIONEN"), &menu));
        menu->SendEvent(XRCID("CMD_OPTIONEN"));
        qmtest::Settle();
    }

    // A real click in the middle of the dialog's control (its page is made current first).
    void ClickControl(wxDialog& dialog, const char* name) {
        wxWindow* control = dialog.FindWindow(XRCID(name));
        ASSERT_NE(nullptr, control) << name;
        auto* book = XRCCTRL(dialog, "ID_OPTIONBOOK", wxNotebook);
        // Climbs from the control through its parents until one of them is a page of the notebook,
        // and selects that page, as a control on a hidden page cannot be clicked. For a control
        // outside the notebook, such as the OK button, the climb ends at the top without changing
        // the page.
        for (wxWindow* page = control->GetParent(); book && page; page = page->GetParent()) {
            const int index = book->FindPage(page);
            if (index != wxNOT_FOUND) {
                book->SetSelection(index);
                break;
            }
        }
        qmtest::Settle();
        // At most 8 pixels from the left edge, where a check box has its box: a control of 200 by
        // 24 is clicked at (8, 12), one only 10 wide at x = 5.
        ui.Click(*control, wxPoint(std::min(8, control->GetSize().x / 2), control->GetSize().y / 2));
        qmtest::Settle();
    }

    OptionsSettings saved_;
    uint32_t savedColour_ = 0;
    wxString savedDirectory_;
};

TEST_F(OptionsDialog, ClicksChangeTheSettingsOnOkAndTheNextRunKeepsThem) {
    TempFolder folder;
    // Starts at 0 so that the check box is clear and a single click must turn the setting into 1.
    App().Numberformat = 0;
    // An existing folder, because OK refuses a path that names none.
    App().FilePath = folder.Path();
    OptionsScript script([&](TQMOptionenDlg& dialog) {
        auto* undo = XRCCTRL(dialog, "ID_DIAGUNDOCOUNT", wxSpinCtrl);
        ASSERT_NE(nullptr, undo);
        EXPECT_EQ(MinUndoCount, undo->GetMin());
        EXPECT_EQ(MaxUndoCount, undo->GetMax());
        EXPECT_FALSE(XRCCTRL(dialog, "ID_SW10", wxCheckBox)->GetValue());
        qmtest::SaveScreenshot(dialog, "shown");
        ClickControl(dialog, "ID_SW10");
        ClickControl(dialog, "ID_LABELCOLOUR");
        // A spin control left at the toolkit's default range ends at 100 and would cut 250 down,
        // so this value also proves the range set for the dialog.
        undo->SetValue(250);
        ClickControl(dialog, "wxID_OK");
    });
    ChooseOptions();
    EXPECT_TRUE(qmtest::PumpUntil([&] { return script.optionsShown == 1; }));
    ASSERT_EQ(1u, script.messages.size()) << "the open document is closed first";
    EXPECT_EQ(0, OpenDocuments());
    EXPECT_EQ(3012, script.optionsId);
    EXPECT_EQ(_("Options"), script.optionsTitle);
    EXPECT_EQ(std::vector<wxString>{_("Label color")}, script.colourTitles);
    EXPECT_EQ(1, App().Numberformat);
    // Known only now; the settings file is searched for this same number below.
    const uint32_t chosen = App().LabelFontColour;
    EXPECT_NE(savedColour_, chosen) << "a colour was picked";
    EXPECT_EQ(250, App().UndoCount) << "beyond the toolkit's default range";
    EXPECT_EQ(folder.Path(), wxGetCwd()) << "the default path becomes the working directory";

    // The next run reads them at its start and writes them again at its end.
    App().WriteSettings();
    // The second run works on a copy of the settings file in a folder of its own. The text read
    // back afterwards is that copy as the run left it, so a setting lost in reading or writing
    // would show.
    TempFolder config;
    ASSERT_TRUE(wxCopyFile(SettingsFile::UserFilePath(), config / wxFileName(SettingsFile::UserFilePath()).GetFullName()));
    const ProgramRun run = RunProgram({}, folder.Path(), config.Path(), 60);
    EXPECT_EQ(0, run.exitCode) << run.errors;
    wxFFile file(config / wxFileName(SettingsFile::UserFilePath()).GetFullName(), "rb");
    wxString text;
    ASSERT_TRUE(file.IsOpened() && file.ReadAll(&text));
    EXPECT_NE(wxNOT_FOUND, text.Find("Numberformat=1")) << text;
    EXPECT_NE(wxNOT_FOUND, text.Find(wxString::Format("LabelFontColour=%u", chosen))) << text;
    EXPECT_NE(wxNOT_FOUND, text.Find("UndoCount=250")) << text;
}

// The whole path is kept; a path that names no folder is reported and nothing is stored until
// it is mended. A colour chosen before Cancel stays.
TEST_F(OptionsDialog, AMissingFolderIsReportedAndCancelKeepsOnlyTheColour) {
    TempFolder folder;
    // A name of 200 characters, so that a path cut to a fixed length anywhere on the way would no
    // longer match.
    const wxString longPath = folder / wxString('d', 200);
    ASSERT_TRUE(wxMkdir(longPath));
    App().FilePath = wxEmptyString;
    App().Numberformat = 0;
    // Tells how far the script came: 0 not run, 1 after the refused OK, 2 after the accepted one.
    // A failed ASSERT inside the script ends only the script, and the stage then stays below 2.
    int stage = 0;
    {
    // The block ends this script before the next one is built. Two registered hooks would both see
    // the options dialog, and both scripts would run on it.
    OptionsScript script([&](TQMOptionenDlg& dialog) {
        auto* path = XRCCTRL(dialog, "ID_ERGEBNIS", wxTextCtrl);
        ASSERT_NE(nullptr, path);
        path->ChangeValue(folder / "no such folder");
        ClickControl(dialog, "ID_SW10");
        // The report about the missing folder is answered by Enter() without showing, so the
        // script goes on with the dialog still open.
        ClickControl(dialog, "wxID_OK");
        stage = 1;
        EXPECT_TRUE(dialog.IsShown()) << "the dialog stays for the path to be mended";
        EXPECT_EQ(0, App().Numberformat) << "nothing stored";
        EXPECT_EQ(wxString(), App().FilePath);
        path->ChangeValue(longPath);
        ClickControl(dialog, "wxID_OK");
        stage = 2;
    });
    ChooseOptions();
    ASSERT_EQ(2, stage);
    // The first message belongs to closing the document, the second to the missing folder.
    ASSERT_EQ(2u, script.messages.size());
    EXPECT_NE(wxNOT_FOUND, script.messages[1].Find("no such folder"));
    EXPECT_EQ(longPath, App().FilePath) << "kept whole";
    EXPECT_EQ(longPath, wxGetCwd());
    }

    // The accepted OK above left Numberformat at 1, so this click clears the box. Had Cancel
    // stored it, the value would be 0.
    OptionsScript cancelled([&](TQMOptionenDlg& dialog) {
        ClickControl(dialog, "ID_SW10");
        ClickControl(dialog, "ID_LABELCOLOUR");
        ClickControl(dialog, "wxID_CANCEL");
    });
    // A known starting colour, set before the dialog opens, so that any other value afterwards
    // comes from the chooser.
    App().LabelFontColour = 0x010203;
    ChooseOptions();
    EXPECT_EQ(1, cancelled.optionsShown);
    EXPECT_EQ(1, App().Numberformat) << "Cancel writes nothing";
    EXPECT_NE(0x010203u, App().LabelFontColour) << "the colour changed at once";
}

// Browse opens the toolkit's folder chooser on the path field's folder; the folder chosen there
// lands in the field and, with OK, becomes the default path.
TEST_F(OptionsDialog, TheFolderChosenWithBrowseBecomesTheDefaultPath) {
    TempFolder start;
    TempFolder chosen;
    App().FilePath = start.Path();
    wxString shownPath;
    OptionsScript script([&](TQMOptionenDlg& dialog) {
        ClickControl(dialog, "ID_SELPATH");
        // Read before OK is clicked, while the dialog and its controls are sure to exist.
        shownPath = XRCCTRL(dialog, "ID_ERGEBNIS", wxTextCtrl)->GetValue();
        ClickControl(dialog, "wxID_OK");
    });
    script.folderToType = chosen.Path();
    ChooseOptions();
    EXPECT_TRUE(qmtest::PumpUntil([&] { return script.optionsShown == 1 && !shownPath.empty(); }));
    EXPECT_EQ(std::vector<wxString>{_("Choose the default document path")}, script.folderTitles);
    EXPECT_EQ(chosen.Path(), shownPath);
    EXPECT_EQ(chosen.Path(), App().FilePath);
    EXPECT_EQ(chosen.Path(), wxGetCwd());
}

// An undo count of 0 typed into the dialog reaches the diagrams: deleting a graph asks first,
// and nothing brings it back.
TEST_F(OptionsDialog, AnUndoCountOfZeroMakesDeletingAGraphAskAndKeepsNoUndo) {
    // Switches the warning on, so that the question expected below does not depend on the options
    // left by the user's settings.
    App().Options |= OptWarnDelete;
    OptionsScript script([&](TQMOptionenDlg& dialog) {
        // The count goes down to 0 with clicks on the control's minus button.
        ClickControl(dialog, "ID_DIAGUNDOCOUNT");
        auto* count = XRCCTRL(dialog, "ID_DIAGUNDOCOUNT", wxSpinCtrl);
        const wxSize size = count->GetSize();
        // Bounded, so that clicks missing the button end in a failed check and not in an endless
        // loop. With one step per click, a count of 20 needs 20 rounds.
        for (int i = 0; i < 25 && count->GetValue() > 0; ++i) {
            // Just right of the middle: on a control 160 pixels wide the click lands at x = 90.
            ui.Click(*count, wxPoint(size.x * 9 / 16, size.y / 2));
            qmtest::Pump(30);
        }
        qmtest::SaveScreenshot(dialog, "undo-count");
        ClickControl(dialog, "wxID_OK");
    });
    ChooseOptions();
    ASSERT_EQ(1, script.optionsShown);
    ASSERT_EQ(0, App().UndoCount);
    // Drops the question about closing the first document, so that only the one about deleting the
    // graph is counted. The script object stays alive to answer it with Yes.
    script.messages.clear();

    // Choosing the options closed the fixture's document, so the zero count is tried on a new one.
    ASSERT_TRUE(Manager().CreateDocument(wxEmptyString, wxDOC_NEW));
    qmtest::Settle();
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    FocusOn(Editor());
    wxUIActionSimulator().Text("[f] = SIN(X)");
    ui.Key('G', wxMOD_CONTROL);
    qmtest::Settle();
    ASSERT_TRUE(diagram->DiagData.Graphs.HasGraphs());
    EXPECT_EQ(0, diagram->UndoList.Count()) << "the calculation kept no state";

    // Delete goes to the focused window; in the function editor it would edit the text.
    FocusOn(*diagram);
    ui.Key(WXK_DELETE);
    qmtest::Settle();
    ASSERT_EQ(1u, script.messages.size());
    EXPECT_EQ(_("Delete current graph ? \n\nThis command cannot be undone !"), script.messages[0]);
    EXPECT_FALSE(diagram->DiagData.Graphs.HasGraphs()) << "answered Yes";
    ui.Key('Z', wxMOD_CONTROL);
    qmtest::Settle();
    EXPECT_FALSE(diagram->DiagData.Graphs.HasGraphs()) << "nothing to undo";
    EXPECT_EQ(0, diagram->UndoList.Count());
    qmtest::SaveScreenshot(ChildFrame(), "deleted");
}

}  // namespace
