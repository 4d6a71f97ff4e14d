// Paste as a user meets it: what another process holds on the clipboard (text with LF line
// ends, PNG, metafiles, a diagram of another instance) pasted with Ctrl+V into the running
// program, the question between a picture and text, the paste's menu state, and the copy
// commands that go to the focused window only.

#include "FramesFixture.h"
#include "app/MyApp.h"
#include "app/PasteChoice.h"
#include "controls/TQMBitmapControl.h"
#include "controls/TQMMetafileControl.h"
#include "diagram/DiagramClipboardRecord.h"
#include "document/DiagDataObj.h"
#include "diagram/gui/TQMGraphControl.h"
#include "platform/gui/ClipboardState.h"
#include "platform/gui/EmfDC.h"
#include "platform/gui/PictureClipboard.h"

#include <wx/choicdlg.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/listbox.h>
#include <wx/process.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Another process holding the clipboard with the given formats and files (of the folder) until
// it is ended.
class ClipboardOwner {
public:
    ClipboardOwner(const TempFolder& files, const std::vector<std::pair<wxString, wxString>>& formats) {
        const wxString ready = folder_ / "ready";
        std::vector<wxString> args{QM_CLIPBOARD_OWNER, ready};
        for (const auto& [format, path] : formats) {
            args.push_back(format);
            args.push_back(files / path);
        }
        std::vector<const wchar_t*> argv;
        for (const wxString& arg : args) argv.push_back(arg.wc_str());
        argv.push_back(nullptr);
        // (Its output is not redirected: an owner whose output is a pipe of ours hands the
        // toolkit of this process no data.)
        pid_ = wxExecute(argv.data(), wxEXEC_ASYNC);
        ready_ = pid_ > 0 && qmtest::PumpUntil([&] { return wxFileExists(ready); }, 20000);
        ClipboardState::Get().Invalidate();
    }
    ~ClipboardOwner() {
        // The clipboard goes back to this process first, so that no question of the clipboard
        // state is still on its way to the ended owner, which would never answer it.
        PictureClipboard::Put(new wxCustomDataObject(wxDataFormat("application/x-qm-nothing")));
        qmtest::Pump(300);
        if (pid_ > 0) wxProcess::Kill(pid_, wxSIGTERM);
        qmtest::PumpUntil([this] { return !wxProcess::Exists(pid_); }, 5000);
        ClipboardState::Get().Invalidate();
    }
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;
    bool Ready() const { return ready_; }

private:
    TempFolder folder_;
    long pid_ = 0;
    bool ready_ = false;
};

// Answers the paste's question with the entry given (none: Cancel) and keeps what it asked.
class ChoiceAnswer : public wxModalDialogHook {
public:
    explicit ChoiceAnswer(wxString entry) : entry_(std::move(entry)) { Register(); }
    ~ChoiceAnswer() override { Unregister(); }
    int asked = 0;
    wxString message, caption;
    std::vector<wxString> entries;
    // Messages the program shows on the way, answered with OK where they are expected.
    std::vector<wxString> messages;
    bool messagesExpected = false;

protected:
    int Enter(wxDialog* dialog) override {
        auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog);
        if (!choice) {
            if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
                messages.push_back(box->GetMessage());
                if (!messagesExpected) ADD_FAILURE() << "unexpected message " << box->GetMessage();
                return wxID_OK;
            }
            ADD_FAILURE() << "unexpected dialog " << dialog->GetTitle();
            return wxID_CANCEL;
        }
        ++asked;
        caption = choice->GetTitle();
        wxListBox* list = nullptr;
        for (wxWindow* child : choice->GetChildren()) {
            if (auto* box = dynamic_cast<wxListBox*>(child)) list = box;
            if (auto* text = dynamic_cast<wxStaticText*>(child)) message += text->GetLabel();
        }
        if (!list) return wxID_CANCEL;
        for (unsigned n = 0; n < list->GetCount(); ++n) entries.push_back(list->GetString(n));
        const int index = list->FindString(entry_, true);
        if (entry_.empty() || index == wxNOT_FOUND) return wxID_CANCEL;
        choice->SetSelection(index);
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

private:
    wxString entry_;
};

class Paste : public AppFrames {
protected:
    void SetUp() override {
        AppFrames::SetUp();
        wxImage image(30, 20);
        image.SetRGB(wxRect(0, 0, 30, 20), 200, 30, 30);
        ASSERT_TRUE(image.SaveFile(folder_ / "red.png", wxBITMAP_TYPE_PNG));
        Write("lines.txt", "a=1\nb=2\n");
        Write("broken.png", std::string("\x89PNG\r\n\x1a\n broken", 16));
        Write("broken.emf", "not a metafile at all, just words");
        EmfDC dc(wxSize(60, 40));
        dc.SetBrush(*wxBLUE_BRUSH);
        dc.DrawRectangle(0, 0, 60, 40);
        const EnhMetaFile picture = dc.Finish();
        Write("blue.emf", std::string(picture.GetBits().begin(), picture.GetBits().end()));
        // A diagram as another running instance copies it.
        DiagDataObj diagram;
        diagram.SetDefaults();
        diagram.Plot[0].Title = L"from the other instance";
        const std::vector<unsigned char> record = DiagramClipboardRecord::Write(diagram);
        Write("diagram.bin", std::string(record.begin(), record.end()));
    }

    void Write(const wxString& name, const std::string& bytes) {
        wxFFile file(folder_ / name, "wb");
        file.Write(bytes.data(), bytes.size());
    }
    wxString File(const wxString& name) const { return folder_ / name; }

    // Ctrl+V with the focus on the window, once the menu knows what the clipboard offers (a
    // disabled menu entry takes no key).
    void PressPaste(wxWindow& window) {
        FocusOn(window);
        RefreshClipboardState();
        qmtest::Settle();
        ui.Key('V', wxMOD_CONTROL);
        qmtest::Settle();
    }
    static std::vector<wxPictureControl*> Pictures() {
        std::vector<wxPictureControl*> pictures;
        for (wxWindow* child : Editor().GetChildren())
            if (auto* picture = dynamic_cast<wxPictureControl*>(child)) pictures.push_back(picture);
        return pictures;
    }
    static bool PasteEnabled() {
        wxUpdateUIEvent update(wxID_PASTE);
        View()->ProcessEvent(update);
        return update.GetEnabled();
    }
    // Waits until the clipboard state has the answer to a question asked after now. (A question
    // to a process that went away is answered only after the toolkit gives up on it; no new
    // one starts before.)
    void RefreshClipboardState() {
        ClipboardState& state = ClipboardState::Get();
        int answers = 0;
        auto count = [&answers](wxClipboardEvent& event) {
            ++answers;
            event.Skip();
        };
        state.Bind(wxEVT_CLIPBOARD_CHANGED, count);
        const long before = state.Requests();
        state.Invalidate();
        EXPECT_TRUE(qmtest::PumpUntil([&] {
            state.OffersText();
            return state.Requests() > before;
        }, 40000));
        const int answered = answers;
        EXPECT_TRUE(qmtest::PumpUntil([&] { return answers > answered; }, 40000));
        state.Unbind(wxEVT_CLIPBOARD_CHANGED, count);
    }
    static void Command(int id) {
        wxCommandEvent command(wxEVT_MENU, id);
        Main().ProcessWindowEvent(command);
        qmtest::Settle();
    }
    static void NewDocument() {
        CloseAll();
        ASSERT_TRUE(Manager().CreateDocument(wxEmptyString, wxDOC_NEW));
        qmtest::Settle();
    }

    TempFolder folder_;
};

TEST_F(Paste, TheProgramsOwnTextCopyPastesAsTextWithoutAQuestion) {
    Editor().InsertText(L"f(x)=x^2", false, false, false);
    FocusOn(Editor());
    ui.Key('A', wxMOD_CONTROL);
    ui.Key('C', wxMOD_CONTROL);
    qmtest::Settle();
    ui.Key(WXK_END, wxMOD_CONTROL);
    ui.Key(WXK_RETURN);
    ChoiceAnswer answer("Graphics");
    PressPaste(Editor());
    EXPECT_EQ(0, answer.asked);
    EXPECT_TRUE(Pictures().empty());
    const std::vector<std::wstring> lines = EditorLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(L"f(x)=x^2", lines[0]);
    EXPECT_EQ(L"f(x)=x^2", lines[1]);
}

TEST_F(Paste, AnotherProgramsTextAndPicturesBecomeTextOrAPictureWindow) {
    enum Result { Nothing, Text, Bitmap, Metafile };
    using Formats = std::vector<std::pair<wxString, wxString>>;
    const Formats textAndBitmap{{"text", "lines.txt"}, {"image/png", "red.png"}};
    const struct {
        const char* name;
        Formats formats;
        const char* answer;  // "": Cancel
        bool asked;
        Result result;
    } cases[] = {
        {"text only", {{"text", "lines.txt"}}, "Graphics", false, Text},
        {"bitmap only", {{"image/png", "red.png"}}, "Text", false, Bitmap},
        {"text and bitmap, graphics chosen", textAndBitmap, "Graphics", true, Bitmap},
        {"text and bitmap, text chosen", textAndBitmap, "Text", true, Text},
        {"text and bitmap, cancelled", textAndBitmap, "", true, Text},
        {"metafile and bitmap", {{"image/x-emf", "blue.emf"}, {"image/png", "red.png"}}, "", false,
         Metafile},
        {"broken metafile beside a bitmap", {{"image/x-emf", "broken.emf"}, {"image/png", "red.png"}}, "", false,
         Bitmap},
        {"broken bitmap", {{"image/png", "broken.png"}}, "", false, Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewDocument();
        ClipboardOwner owner(folder_, c.formats);
        ASSERT_TRUE(owner.Ready());
        const int linesBefore = Editor().LineCount();
        ChoiceAnswer answer(c.answer);
        PressPaste(Editor());
        EXPECT_EQ(c.asked ? 1 : 0, answer.asked);
        if (c.asked) {
            EXPECT_EQ((std::vector<wxString>{"Graphics", PasteChoice::TextEntry}), answer.entries);
            EXPECT_EQ("Insert data", answer.caption);
            EXPECT_EQ("Select clipboard format to insert", answer.message);
        }
        const std::vector<wxPictureControl*> pictures = Pictures();
        if (c.result == Bitmap || c.result == Metafile) {
            ASSERT_EQ(1u, pictures.size());
            wxPictureControl* picture = pictures.front();
            EXPECT_EQ(wxPoint(10, 10), picture->GetPosition());
            EXPECT_EQ("panel", picture->GetName());
            EXPECT_EQ(picture, wxWindow::FindFocus());
            EXPECT_TRUE(Document().IsModified());
            if (c.result == Bitmap) {
                EXPECT_NE(nullptr, dynamic_cast<TQMBitmapControl*>(picture));
                EXPECT_EQ(wxSize(30, 20), picture->GetSize());
            } else {
                EXPECT_NE(nullptr, dynamic_cast<TQMMetafileControl*>(picture));
            }
            qmtest::SaveScreenshot(ChildFrame(), c.name);
        } else {
            EXPECT_TRUE(pictures.empty());
        }
        if (c.result == Text) {
            // The LF line ends arrive as the editor's own lines.
            EXPECT_EQ(linesBefore + 2, Editor().LineCount());
            const std::vector<std::wstring> lines = EditorLines();
            EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), L"a=1"));
            EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), L"b=2"));
        } else {
            EXPECT_EQ(linesBefore, Editor().LineCount());
        }
    }
}

TEST_F(Paste, ADiagramOfAnotherInstanceBecomesANewDiagramWindowWhenGraphicsAreChosen) {
    for (const char* choice : {"Graphics", "Text"}) {
        SCOPED_TRACE(choice);
        NewDocument();
        ClipboardOwner owner(folder_, {{MyApp::DiagramFormatText, "diagram.bin"},
                              {"text", "lines.txt"},
                              {"image/x-emf", "blue.emf"}});
        ASSERT_TRUE(owner.Ready());
        const int diagrams = View()->DiagramWindowCount();
        const int entries = Document().Diagrams->Count();
        ChoiceAnswer answer(choice);
        answer.messagesExpected = true;
        PressPaste(Editor());
        EXPECT_EQ(1, answer.asked);
        EXPECT_TRUE(Pictures().empty());
        if (wxString(choice) == "Graphics") {
            EXPECT_EQ(diagrams + 1, View()->DiagramWindowCount());
            EXPECT_EQ(entries + 1, Document().Diagrams->Count());
            EXPECT_TRUE(Document().IsModified());
            EXPECT_EQ(View()->activeDiagram, wxWindow::FindFocus());
            TQMGraphControl* pasted = View()->ActiveGraphControl();
            ASSERT_NE(nullptr, pasted);
            EXPECT_EQ(std::wstring(L"from the other instance"), pasted->DiagData.Plot[0].Title.c_str());
            // Beside a diagram without graphs the diagram reads the text as values, which
            // these lines are not.
            EXPECT_EQ(std::vector<wxString>{_("Invalid entry !")}, answer.messages);
        } else {
            EXPECT_TRUE(answer.messages.empty());
            EXPECT_EQ(diagrams, View()->DiagramWindowCount());
            EXPECT_EQ(L"a=1", EditorLines().front());
        }
    }
}

TEST_F(Paste, PasteInTheActiveDiagramStaysWithTheDiagram) {
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    ClipboardOwner owner(folder_, {{"image/png", "red.png"}});
    ASSERT_TRUE(owner.Ready());
    FocusOn(*diagram);
    RefreshClipboardState();
    // The diagram answers for paste itself, and this diagram takes no pictures.
    EXPECT_FALSE(PasteEnabled());
    ChoiceAnswer answer("Graphics");
    PressPaste(*diagram);
    EXPECT_TRUE(Pictures().empty());
    EXPECT_EQ(0, answer.asked);

    FocusOn(Editor());
    EXPECT_TRUE(PasteEnabled());
}

TEST_F(Paste, PasteIsEnabledByWhatTheClipboardOffers) {
    const struct {
        const char* format;
        const char* file;
        bool enabled;
    } cases[] = {
        {"application/x-qm-unknown", "lines.txt", false},
        {"text", "lines.txt", true},
        {"image/png", "red.png", true},
        {"image/x-emf", "blue.emf", true},
        {MyApp::DiagramFormatText, "diagram.bin", true},
    };
    FocusOn(Editor());
    for (const auto& c : cases) {
        ClipboardOwner owner(folder_, {{c.format, c.file}});
        ASSERT_TRUE(owner.Ready());
        RefreshClipboardState();
        EXPECT_EQ(c.enabled, PasteEnabled()) << c.format;
    }
}

TEST_F(Paste, CopyGoesOnlyToAFocusedEditorOrPageWindow) {
    Editor().InsertText(L"g(x)=1", false, false, false);
    FocusOn(Editor());
    ui.Key('A', wxMOD_CONTROL);
    qmtest::Settle();
    PictureClipboard::Put(new wxCustomDataObject(wxDataFormat("application/x-qm-unknown")));

    wxComboBox* zoom = App().ZoomBox;
    ASSERT_NE(nullptr, zoom);
    FocusOn(*zoom);
    for (int id : {int(wxID_COPY), int(wxID_CUT), int(XRCID("CMD_COPYBRACKETS")), int(wxID_UNDO)}) {
        wxUpdateUIEvent update(id);
        View()->ProcessEvent(update);
        EXPECT_FALSE(update.GetEnabled()) << id;
    }
    Command(wxID_COPY);
    EXPECT_FALSE(ClipboardState::Get().OffersText());

    FocusOn(Editor());
    wxUpdateUIEvent update(wxID_COPY);
    View()->ProcessEvent(update);
    EXPECT_TRUE(update.GetEnabled());
    Command(XRCID("CMD_COPYBRACKETS"));
    EXPECT_TRUE(ClipboardState::Get().OffersText());
    wxString text;
    ASSERT_TRUE(ClipboardState::Get().OwnText(text));
    EXPECT_EQ("(g(x)=1)", text);
}

// An editor pane inside the function editor, as an equations window holds one.
TEST_F(Paste, WithTheFocusInAnotherEditorTextGoesThereAndAPictureToTheFunctionEditor) {
    auto* pane = new TQMEdit(&Editor(), wxID_ANY, wxPoint(20, 120), wxSize(200, 80), 0, "pane", nullptr,
                             EditMode::EquationsPane);
    qmtest::Settle();
    {
        ClipboardOwner owner(folder_, {{"text", "lines.txt"}});
        ASSERT_TRUE(owner.Ready());
        PressPaste(*pane);
        EXPECT_EQ(3, pane->LineCount()) << "two lines and the one after them";
        EXPECT_EQ(1, Editor().LineCount());
    }
    {
        ClipboardOwner owner(folder_, {{"image/png", "red.png"}});
        ASSERT_TRUE(owner.Ready());
        ChoiceAnswer answer("Text");
        PressPaste(*pane);
        EXPECT_EQ(0, answer.asked);
        const std::vector<wxPictureControl*> pictures = Pictures();
        ASSERT_EQ(1u, pictures.size());
        EXPECT_EQ(&Editor(), pictures.front()->GetParent());
        EXPECT_EQ(3, pane->LineCount());
    }
    pane->Destroy();
}

// A large text pasted at the end of a short document and undone: the view comes back to the
// caret with the text drawn, the text strip and the status bar tell its line; redo goes to the
// end of the pasted text the same way.
TEST_F(Paste, UndoAndRedoOfALargePasteEndWithTheCaretInView) {
    constexpr int Pasted = 30000;
    std::string big;
    for (int n = 0; n < Pasted; ++n) big += wxString::Format("p%05d = %026d\n", n, n).ToStdString();
    ASSERT_GT(big.size(), 1000000u);
    Write("big.txt", big);
    std::wstring shortText;
    for (int n = 1; n <= 13; ++n) shortText += wxString::Format("a%d = %d%s", n, n, n < 13 ? "\r\n" : "").ToStdWstring();
    Editor().InsertText(shortText.c_str(), false, false, false);
    Editor().Undo().Reset();
    const std::vector<std::wstring> before = EditorLines();
    ASSERT_EQ(13u, before.size());
    auto* strip = dynamic_cast<wxTextCtrl*>(ChildFrame().strip);
    ASSERT_NE(nullptr, strip);
    wxStatusBar* status = Main().GetStatusBar();
    ASSERT_NE(nullptr, status);
    const wchar_t* separator = Editor().NumberFormat().ListSeparator.c_str();
    const auto statusShows = [&](int line, int column) {
        return status->GetStatusText(1) == TQMEditSearch::CaretPositionText(line - 1, column, separator);
    };
    // The caret in the window with text drawn around it; the strip and the status bar on the
    // line where the selection starts (redo selects the text it puts back).
    const auto expectCaretInView = [&](TextPos start, TextPos caret, const char* step) {
        SCOPED_TRACE(step);
        TQMEdit& editor = Editor();
        EXPECT_EQ(start, editor.Selection().start);
        EXPECT_EQ(caret, editor.Selection().end);
        EXPECT_LE(editor.TopLine(), caret.line);
        EXPECT_GE(editor.GetLastVisibleLine(editor.TopLine()), caret.line);
        const wxSize client = editor.GetClientSize();
        EXPECT_TRUE(wxRect(client).Contains(editor.CaretPixel())) << editor.CaretPixel().y;
        const wxImage shown = qmtest::CaptureClient(editor);
        int ink = 0;
        for (int y = 0; y < shown.GetHeight(); ++y)
            for (int x = 0; x < shown.GetWidth(); ++x)
                if (shown.GetRed(x, y) + shown.GetGreen(x, y) + shown.GetBlue(x, y) < 3 * 160) ++ink;
        EXPECT_GT(ink, 1000) << "the window shows text";
        editor.Lines().Select(start.line);
        const wxString line(editor.Lines().Current().text.c_str());
        EXPECT_TRUE(qmtest::PumpUntil([&] { return strip->GetValue() == line; })) << strip->GetValue();
        EXPECT_TRUE(statusShows(start.line, start.column)) << status->GetStatusText(1);
        qmtest::SaveScreenshot(ChildFrame(), step);
    };

    ClipboardOwner owner(folder_, {{"text", "big.txt"}});
    ASSERT_TRUE(owner.Ready());
    FocusOn(Editor());
    ui.Key(WXK_END, wxMOD_CONTROL);
    ui.Key(WXK_RETURN);
    qmtest::Settle();
    ASSERT_TRUE(statusShows(14, 0));
    PressPaste(Editor());
    ASSERT_TRUE(qmtest::PumpUntil([&] { return Editor().LineCount() == 14 + Pasted; }, 60000))
        << Editor().LineCount();
    qmtest::Settle();
    expectCaretInView({0, 14 + Pasted}, {0, 14 + Pasted}, "pasted");

    ui.Key('Z', wxMOD_CONTROL);
    ASSERT_TRUE(qmtest::PumpUntil([&] { return Editor().LineCount() == 14; }, 60000));
    qmtest::Settle();
    EXPECT_EQ(L"a13 = 13", EditorLines()[12]);
    expectCaretInView({0, 14}, {0, 14}, "undone");

    ui.Key('Y', wxMOD_CONTROL);
    ASSERT_TRUE(qmtest::PumpUntil([&] { return Editor().LineCount() == 14 + Pasted; }, 60000));
    qmtest::Settle();
    expectCaretInView({0, 14}, {0, 14 + Pasted}, "redone");
    EXPECT_EQ(L"p29999 = 00000000000000000000029999", EditorLines()[13 + Pasted - 1]);
}

}  // namespace
