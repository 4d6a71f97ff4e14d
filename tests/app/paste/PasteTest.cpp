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
#include <wx/modalhook.h>
#include <wx/mstream.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cmath>
#include <functional>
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
        Write("cut-diagram.bin", std::string(record.begin(), record.begin() + record.size() / 2));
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

// A pasted picture's menu, opened with the right button, offers every item in a new document,
// also once the picture was resized; "Set to original size" then gives it its own pixel size.
TEST_F(Paste, APicturesMenuOffersEveryItemInANewDocument) {
    NewDocument();
    ClipboardOwner owner(folder_, {{"image/png", "red.png"}});
    ASSERT_TRUE(owner.Ready());
    PressPaste(Editor());
    const std::vector<wxPictureControl*> pictures = Pictures();
    ASSERT_EQ(1u, pictures.size());
    wxPictureControl& picture = *pictures.front();
    const wxSize original = picture.GetClientSize();
    picture.SetSize(wxSize(90, 50));
    qmtest::Settle();
    ASSERT_NE(original, picture.GetClientSize());

    // The menu runs its own loop: once it has been open for a moment (its items brought up to
    // date), its items are read there and it is closed.
    std::vector<std::pair<std::string, bool>> items;
    wxMenu* open = nullptr;
    bool dismissed = false;
    picture.Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        if (!open) open = event.GetMenu();
        event.Skip();
    });
    picture.Bind(wxEVT_MENU_CLOSE, [&](wxMenuEvent& event) {
        dismissed = open != nullptr;
        event.Skip();
    });
    wxTimer closer;
    closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!open || dismissed) return;
        if (items.empty())
            for (const wxMenuItem* item : open->GetMenuItems())
                items.emplace_back(item->GetItemLabelText().utf8_string(), item->IsEnabled());
        wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    closer.Start(300);
    ui.MoveTo(picture, wxPoint(20, 20));
    wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
    EXPECT_TRUE(qmtest::PumpUntil([&] { return dismissed; }, 10000)) << "no menu";
    closer.Stop();
    qmtest::Settle();
    const std::vector<std::pair<std::string, bool>> expected{
        {"Copy", true}, {"Cut", true}, {"Set to original size", true}};
    EXPECT_EQ(expected, items);

    wxCommandEvent command(wxEVT_MENU, wxID_REVERT);
    picture.GetEventHandler()->ProcessEvent(command);
    qmtest::Settle();
    EXPECT_EQ(original, picture.GetClientSize());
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

TEST_F(Paste, ADiagramRecordCutShortMakesNoWindowAndSaysSo) {
    ClipboardOwner owner(folder_, {{MyApp::DiagramFormatText, "cut-diagram.bin"}});
    ASSERT_TRUE(owner.Ready());
    const int diagrams = View()->DiagramWindowCount();
    const size_t children = Editor().GetChildren().size();
    const int entries = Document().Diagrams->Count();
    Document().Modify(false);
    ChoiceAnswer answer("Graphics");
    answer.messagesExpected = true;
    PressPaste(Editor());
    EXPECT_EQ(std::vector<wxString>{_("The clipboard data could not be read completely.")}, answer.messages);
    EXPECT_EQ(diagrams, View()->DiagramWindowCount());
    EXPECT_EQ(children, Editor().GetChildren().size());
    EXPECT_EQ(entries, Document().Diagrams->Count());
    EXPECT_FALSE(Document().IsModified());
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

// The user copies in another program and presses Ctrl+V at once, before any idle time could
// have told the menus that the clipboard offers text now.
TEST_F(Paste, CtrlVRightAfterAnotherProgramsCopyPastes) {
    Write("copied.txt", "copied=1");
    FocusOn(Editor());
    // The clipboard was the program's own, without text: Paste is disabled.
    PictureClipboard::Put(new wxCustomDataObject(wxDataFormat("application/x-qm-unknown")));
    qmtest::Settle();
    ASSERT_FALSE(PasteEnabled());

    // xclip takes the clipboard; it says so once it holds it. Waited for without an event of
    // this program's being handled.
    const wxString said = File("xclip.txt");
    const wxString args[] = {"sh", "-c", "exec xclip -verbose -selection clipboard -i \"$0\" > \"$1\" 2>&1",
                             File("copied.txt"), said};
    std::vector<const wchar_t*> argv;
    for (const wxString& arg : args) argv.push_back(arg.wc_str());
    argv.push_back(nullptr);
    const long pid = wxExecute(argv.data(), wxEXEC_ASYNC);
    ASSERT_GT(pid, 0);
    wxString output;
    for (int i = 0; i < 200 && !output.Contains("Waiting for selection requests"); ++i) {
        wxMilliSleep(25);
        if (wxFileExists(said)) wxFFile(said, "r").ReadAll(&output);
    }
    ASSERT_TRUE(output.Contains("Waiting for selection requests")) << output;
    // (The message comes just after the request to own the clipboard went to the server.)
    wxMilliSleep(100);
    ui.Key('V', wxMOD_CONTROL);
    qmtest::Settle();
    const std::vector<std::wstring> lines = EditorLines();
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), L"copied=1"));

    // Taking the clipboard back ends xclip.
    PictureClipboard::Put(new wxCustomDataObject(wxDataFormat("application/x-qm-nothing")));
    if (!qmtest::PumpUntil([pid] { return !wxProcess::Exists(pid); }, 3000)) wxProcess::Kill(pid, wxSIGTERM);
    qmtest::PumpUntil([pid] { return !wxProcess::Exists(pid); }, 3000);
    ClipboardState::Get().Invalidate();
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

// What another program (xclip) reads of the clipboard in the given format.
std::string ReadAsOtherProgram(const TempFolder& folder, const wxString& format) {
    const wxString out = folder / "read.bin";
    if (wxFileExists(out)) wxRemoveFile(out);
    const wxString command = "xclip -selection clipboard -o -t '" + format + "' > '" + out + "'";
    const wchar_t* argv[] = {L"/bin/sh", L"-c", command.wc_str(), nullptr};
    bool ended = false;
    auto* process = new wxProcess;
    process->Bind(wxEVT_END_PROCESS, [&ended](wxProcessEvent&) { ended = true; });
    if (wxExecute(const_cast<wchar_t**>(argv), wxEXEC_ASYNC, process) <= 0) {
        delete process;
        ADD_FAILURE() << "xclip did not start";
        return {};
    }
    // The clipboard is ours: the program answers while the events run.
    EXPECT_TRUE(qmtest::PumpUntil([&ended] { return ended; }, 20000)) << "xclip did not end";
    delete process;
    std::string bytes;
    if (!wxFileExists(out)) return bytes;
    wxFFile file(out, "rb");
    if (!file.IsOpened()) return bytes;
    bytes.resize(static_cast<size_t>(file.Length()));
    if (!bytes.empty() && file.Read(&bytes[0], bytes.size()) != bytes.size()) bytes.clear();
    return bytes;
}

// The mean difference of two pictures of one size, per channel, over blocks of 8 by 8 pixels
// (lines drawn a pixel apart or a little thicker count little; a missing part counts).
double BlockDifference(const wxImage& a, const wxImage& b) {
    constexpr int Block = 8;
    double total = 0;
    int blocks = 0;
    for (int by = 0; by + Block <= a.GetHeight(); by += Block)
        for (int bx = 0; bx + Block <= a.GetWidth(); bx += Block) {
            double sum[2][3] = {};
            for (int y = by; y < by + Block; ++y)
                for (int x = bx; x < bx + Block; ++x) {
                    sum[0][0] += a.GetRed(x, y), sum[0][1] += a.GetGreen(x, y), sum[0][2] += a.GetBlue(x, y);
                    sum[1][0] += b.GetRed(x, y), sum[1][1] += b.GetGreen(x, y), sum[1][2] += b.GetBlue(x, y);
                }
            for (int c = 0; c < 3; ++c) total += std::abs(sum[0][c] - sum[1][c]) / (Block * Block);
            ++blocks;
        }
    return blocks ? total / (3 * blocks) : 255;
}

// Every copy a user makes (the function editor, an equations pane, the value table, a whole
// diagram) offers text where there is text, PNG, the metafile and SVG; another program reads
// a PNG that decodes, and the diagram's is the picture the screen shows.
TEST_F(Paste, CopiesOfferPicturesThatAnotherProgramDecodes) {
    NewDocument();
    Editor().InsertText(L"p = x^2/10\r\n", false, false, false);
    FocusOn(Editor());
    Command(XRCID("CMD_NEWGRAPH"));
    auto* diagram = dynamic_cast<TQMGraphControl*>(View()->activeDiagram);
    ASSERT_NE(nullptr, diagram);
    ASSERT_TRUE(diagram->DiagData.Graphs.HasGraphs());
    wxCommandEvent make(wxEVT_MENU, XRCID("CMD_NEWEQUATIONS"));
    View()->ProcessEvent(make);
    qmtest::Settle();
    TQMEdit* pane = dynamic_cast<TQMEdit*>(wxWindow::FindFocus());
    ASSERT_NE(nullptr, pane);
    pane->InsertText(L"y = 2", false, false, false);
    // The diagram as the screen shows it, before it is selected (and draws its handles).
    FocusOn(Editor());
    qmtest::Settle();
    const wxImage screen = qmtest::CaptureClient(*diagram);

    struct Case {
        const char* what;
        std::function<void()> copy;
        const char* text;  // null: no text flavour
        bool likeScreen;
    } cases[] = {
        {"function editor", [&] {
             FocusOn(Editor());
             ui.Key('A', wxMOD_CONTROL);
             ui.Key('C', wxMOD_CONTROL);
         }, "p = x^2/10", false},
        {"equations pane", [&] {
             FocusOn(*pane);
             ui.Key('A', wxMOD_CONTROL);
             ui.Key('C', wxMOD_CONTROL);
         }, "y = 2", false},
        {"value table", [&] {
             // The table's own Copy button, pressed while the dialog is up.
             FocusOn(*diagram);
             class CopyInTable : public wxModalDialogHook {
             public:
                 CopyInTable() { Register(); }
                 ~CopyInTable() override { Unregister(); }
                 int Enter(wxDialog* dialog) override {
                     dialog->CallAfter([dialog] {
                         wxCommandEvent press(wxEVT_BUTTON, wxID_NO);
                         press.SetEventObject(dialog->FindWindow(wxID_NO));
                         dialog->GetEventHandler()->ProcessEvent(press);
                         dialog->EndModal(wxID_CANCEL);
                     });
                     return wxID_NONE;
                 }
                 void Exit(wxDialog*) override {}
             } hook;
             wxCommandEvent table(wxEVT_MENU, XRCID("ICM_GRAPHVALUETABLE"));
             diagram->GetEventHandler()->ProcessEvent(table);
         }, "", false},
        {"diagram with graphs", [&] {
             FocusOn(*diagram);
             ChoiceAnswer answer("Diagram with graphs");
             ui.Key('C', wxMOD_CONTROL);
             qmtest::Settle();
             EXPECT_EQ(1, answer.asked);
         }, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureClipboard::Put(new wxCustomDataObject(wxDataFormat("application/x-qm-nothing")));
        c.copy();
        qmtest::Settle();
        const wxString targets = wxString::FromUTF8(ReadAsOtherProgram(folder_, "TARGETS"));
        for (const char* format : {"image/png", "image/x-emf", "image/svg+xml"})
            EXPECT_NE(wxNOT_FOUND, targets.Find(format)) << format << " in " << targets;
        if (c.text) {
            wxString text = wxString::FromUTF8(ReadAsOtherProgram(folder_, "UTF8_STRING"));
            if (*c.text) EXPECT_EQ(c.text, text.Trim());
            else EXPECT_FALSE(text.empty());
        }
        EXPECT_NE(std::string::npos, ReadAsOtherProgram(folder_, "image/svg+xml").find("<svg"));
        const std::string png = ReadAsOtherProgram(folder_, "image/png");
        wxMemoryInputStream in(png.data(), png.size());
        wxImage picture;
        ASSERT_TRUE(picture.LoadFile(in, wxBITMAP_TYPE_PNG)) << png.size() << " bytes";
        std::string label = std::string("copy-") + c.what;
        std::replace(label.begin(), label.end(), ' ', '-');
        qmtest::SaveImage(picture, label);
        if (!c.likeScreen) {
            EXPECT_GT(picture.GetWidth() * picture.GetHeight(), 100);
            continue;
        }
        ASSERT_EQ(screen.GetSize(), picture.GetSize());
        EXPECT_LT(BlockDifference(screen, picture), 12.0);
    }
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
