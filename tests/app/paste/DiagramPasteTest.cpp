// Paste into a focused diagram as a user meets it: the diagram clicked, Ctrl+V, with the
// clipboard held by xclip (one format of another program), by another instance (several
// formats) or by this program's own copy; what the Edit menu and the Paste tool offer per
// clipboard content; damaged payloads; and the picture flavours of a copied diagram, the SVG
// drawing rendered by rsvg-convert against the PNG.

#include "FramesFixture.h"
#include "app/MyApp.h"
#include "diagram/DiagramClipboardRecord.h"
#include "diagram/GraphClipboardPayload.h"
#include "diagram/gui/TQMGraphControl.h"
#include "platform/gui/ClipboardState.h"
#include "platform/gui/DialogFit.h"
#include "platform/gui/PictureClipboard.h"

#include <wx/choicdlg.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/clipbrd.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/process.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <csignal>
#include <dlfcn.h>
#include <cstdlib>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace {

// Runs a program (no shell unless asked) and pumps events until it ends, so that this process
// answers clipboard questions meanwhile; its exit code, or -1.
int RunPumping(const std::vector<wxString>& args, int timeoutMs = 20000) {
    std::vector<const wchar_t*> argv;
    for (const wxString& arg : args) argv.push_back(arg.wc_str());
    argv.push_back(nullptr);
    struct Ended : wxProcess {
        int code = -1;
        bool done = false;
        void OnTerminate(int, int status) override {
            code = status;
            done = true;
        }
    };
    auto* process = new Ended;
    const long pid = wxExecute(argv.data(), wxEXEC_ASYNC, process);
    if (pid <= 0) return -1;
    if (!qmtest::PumpUntil([&] { return process->done; }, timeoutMs)) {
        wxProcess::Kill(pid, wxSIGKILL);
        qmtest::PumpUntil([&] { return process->done; }, 3000);
        return -1;
    }
    const int code = process->code;
    delete process;
    return code;
}

// The targets the clipboard's owner offers, as another program asks for them.
wxString Targets() {
    TempFolder folder;
    const wxString out = folder / "targets";
    RunPumping({"sh", "-c", "xclip -o -selection clipboard -t TARGETS > '" + out + "' 2>/dev/null"});
    wxString text;
    wxFFile(out, "r").ReadAll(&text);
    return text;
}

// xclip holding one format of the clipboard (the file's bytes) until this program takes the
// clipboard back.
class XclipOwner {
public:
    XclipOwner(const wxString& format, const wxString& path) {
        // (In the foreground, so that its process is the one started; its chatter is dropped.)
        const wxString args[] = {"sh", "-c", "exec xclip -quiet -selection clipboard -t \"$0\" -i \"$1\" 2>/dev/null",
                                 format, path};
        std::vector<const wchar_t*> argv;
        for (const wxString& arg : args) argv.push_back(arg.wc_str());
        argv.push_back(nullptr);
        pid_ = wxExecute(argv.data(), wxEXEC_ASYNC);
        ready_ = pid_ > 0 && qmtest::PumpUntil([&] { return Targets().Contains(format); }, 10000);
        ClipboardState::Get().Invalidate();
    }
    ~XclipOwner() {
        if (pid_ <= 0) return;
        ::kill(static_cast<pid_t>(pid_), SIGCONT);
        // Taking the clipboard back ends xclip.
        PictureClipboard::Put(new wxCustomDataObject(wxDataFormat("application/x-qm-nothing")));
        if (!qmtest::PumpUntil([this] { return !wxProcess::Exists(pid_); }, 3000)) wxProcess::Kill(pid_, wxSIGTERM);
        qmtest::PumpUntil([this] { return !wxProcess::Exists(pid_); }, 3000);
        ClipboardState::Get().Invalidate();
    }
    XclipOwner(const XclipOwner&) = delete;
    XclipOwner& operator=(const XclipOwner&) = delete;
    bool Ready() const { return ready_; }
    long Pid() const { return pid_; }

private:
    long pid_ = 0;
    bool ready_ = false;
};

// Answers the questions a paste asks: message boxes with OK (kept), the name question with the
// next scripted name (none left: Cancel), the copy choice with the scripted entry.
class PasteAnswers : public wxModalDialogHook {
public:
    PasteAnswers() { Register(); }
    ~PasteAnswers() override { Unregister(); }
    std::vector<wxString> messages;
    std::deque<wxString> names;
    std::vector<wxString> asked;  // the names the question offered
    wxString copyChoice;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(box->GetMessage());
            return wxID_OK;
        }
        if (auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog)) {
            asked.push_back(entry->GetValue());
            if (names.empty()) return wxID_CANCEL;
            entry->SetValue(names.front());
            names.pop_front();
            return wxID_OK;
        }
        if (auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog)) {
            for (wxWindow* child : choice->GetChildren())
                if (auto* list = dynamic_cast<wxListBox*>(child)) {
                    const int index = list->FindString(copyChoice, true);
                    if (index == wxNOT_FOUND) return wxID_CANCEL;
                    choice->SetSelection(index);
                    return wxID_OK;
                }
        }
        ADD_FAILURE() << "unexpected dialog " << dialog->GetTitle();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// Dark pixels of one image with no ink at all in the other within the distance: texts or lines
// that stand elsewhere in the other. (A thin line or dotted grid line comes out darker in one
// drawing and fainter in the other, but there is ink at its place in both.)
int DarkWithoutPartner(const wxImage& a, const wxImage& b, int distance) {
    const auto sum = [](const wxImage& image, int x, int y) {
        return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y);
    };
    int lonely = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x) {
            if (sum(a, x, y) >= 3 * 110) continue;
            bool partner = false;
            for (int dy = -distance; dy <= distance && !partner; ++dy)
                for (int dx = -distance; dx <= distance && !partner; ++dx) {
                    const int px = x + dx, py = y + dy;
                    partner = px >= 0 && py >= 0 && px < b.GetWidth() && py < b.GetHeight() &&
                              sum(b, px, py) < 3 * 215;
                }
            lonely += !partner;
        }
    return lonely;
}

// What the clipboard holds in the format, as another program reads it.
bool ReadAsAnotherProgram(const wxString& format, const wxString& path) {
    return RunPumping({"sh", "-c", "xclip -o -selection clipboard -t \"$0\" > \"$1\"", format, path}) == 0 &&
           wxFileName::GetSize(path) > 0;
}

// The copy's choice shown as it is, looked at, and answered with real keys: the last entry.
class ChooseLastEntry : public wxModalDialogHook {
public:
    explicit ChooseLastEntry(qmtest::UiDriver& ui) : ui_(ui) {
        Register();
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
    }
    ~ChooseLastEntry() override { Unregister(); }
    int entries = 0;
    int visible = 0;
    wxString last;

protected:
    int Enter(wxDialog* dialog) override {
        dialog_ = dynamic_cast<wxSingleChoiceDialog*>(dialog);
        if (!dialog_) return wxID_CANCEL;
        timer_.Start(100);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { timer_.Stop(); }

private:
    void Look() {
        if (!dialog_ || !dialog_->IsShown()) return;
        timer_.Stop();
        wxListBox* list = nullptr;
        for (wxWindow* child : dialog_->GetChildren())
            if (auto* box = dynamic_cast<wxListBox*>(child)) list = box;
        if (!list) {
            dialog_->EndModal(wxID_CANCEL);
            return;
        }
        entries = static_cast<int>(list->GetCount());
        visible = list->GetCountPerPage();
        last = list->GetString(list->GetCount() - 1);
        qmtest::SaveScreenshot(*dialog_, "copy-choice");
        ui_.MoveTo(*list, wxPoint(10, 10));
        list->SetFocus();
        wxYield();
        ui_.Key(WXK_END);
        // Return goes out without waiting here: this runs inside the dialog's modal loop, which
        // can end only once the hook returns. Waiting would give GTK's delayed click of the
        // default button (which Return activates besides the list's row) the time to end the
        // dialog a second time.
        wxUIActionSimulator().Char(WXK_RETURN);
    }

    qmtest::UiDriver& ui_;
    wxSingleChoiceDialog* dialog_ = nullptr;
    wxTimer timer_;
};

// A message box shown as it is: its width once shown is kept, the screen photographed, and the
// box answered with a real Return.
class ShownMessage : public wxModalDialogHook {
public:
    explicit ShownMessage(qmtest::UiDriver& ui) : ui_(ui) {
        Register();
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
    }
    ~ShownMessage() override { Unregister(); }
    int width = 0;
    int needed = 0;
    wxString message;

protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (!box) return wxID_CANCEL;
        box_ = box;
        message = box->GetMessage();
        needed = DialogFit::CaptionWidth(*box);
        ticks_ = 0;
        timer_.Start(200);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {
        timer_.Stop();
        box_ = nullptr;
    }

private:
    void Look() {
        // (The native box is GTK's own: its width comes from GTK.)
        using Width = int (*)(GtkWidget*);
        static const auto allocated = reinterpret_cast<Width>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_width"));
        if (!box_ || !box_->GetHandle() || !allocated || ++ticks_ < 3) return;
        width = allocated(box_->GetHandle());
        const wxSize screen = wxGetDisplaySize();
        wxBitmap shot(screen, 24);
        {
            wxScreenDC from;
            wxMemoryDC to(shot);
            to.Blit(0, 0, screen.x, screen.y, &from, 0, 0);
        }
        qmtest::SaveImage(shot.ConvertToImage(), "message-box");
        wxWindow* top = wxTheApp->GetTopWindow();
        ui_.MoveTo(*top, wxPoint(top->GetClientSize().x / 2, top->GetClientSize().y / 2));
        ui_.Key(WXK_RETURN);
        if (ticks_ > 30) timer_.Stop();
    }

    qmtest::UiDriver& ui_;
    wxMessageDialog* box_ = nullptr;
    wxTimer timer_;
    int ticks_ = 0;
};

class DiagramPaste : public AppFrames {
protected:
    void SetUp() override {
        AppFrames::SetUp();
        diagram_ = View()->ActiveGraphControl();
        ASSERT_NE(nullptr, diagram_);
    }

    wxString Write(const wxString& name, const std::string& bytes) {
        wxFFile file(folder_ / name, "wb");
        file.Write(bytes.data(), bytes.size());
        return folder_ / name;
    }
    wxString Write(const wxString& name, const std::vector<unsigned char>& bytes) {
        return Write(name, std::string(bytes.begin(), bytes.end()));
    }

    // A graph as another program offers it in the graph format.
    static std::vector<unsigned char> GraphPayload(const wchar_t* name, int points) {
        GraphDataObj graph;
        graph.SetName(name);
        ZTPStr text;
        for (int i = 0; i < points; ++i) text += (std::to_wstring(i) + L" " + std::to_wstring(i * i) + L"\n").c_str();
        GraphManagerObj manager;
        EXPECT_TRUE(manager.ImportText(nullptr, text.c_str(), true, true, false, true));
        graph = std::as_const(manager).Graphs().Current();
        graph.SetName(name);
        return GraphClipboardPayload::Build(graph);
    }

    // Clicks the diagram as a user does to give it the focus (and its handles).
    void ClickDiagram(TQMGraphControl& diagram) {
        ui.Click(diagram, wxPoint(diagram.GetClientSize().x / 2, 8));
        qmtest::Settle();
        EXPECT_TRUE(qmtest::PumpUntil([&] { return wxWindow::FindFocus() == &diagram; }));
    }

    // The paste command's state as the Paste tool shows it once the clipboard state has an
    // answer from the clipboard's owner.
    bool PasteToolEnabled() {
        ClipboardState& state = ClipboardState::Get();
        const long before = state.Requests();
        state.Invalidate();
        EXPECT_TRUE(qmtest::PumpUntil([&] {
            state.OffersText();
            return state.Requests() > before;
        }, 20000));
        qmtest::Pump(500);
        Main().UpdateWindowUI(wxUPDATE_UI_RECURSE);
        qmtest::Settle();
        wxToolBar* tools = App().MainToolBar;
        EXPECT_NE(nullptr, tools);
        return tools && tools->GetToolEnabled(wxID_PASTE);
    }

    void PressPaste(TQMGraphControl& diagram) {
        ClickDiagram(diagram);
        EXPECT_TRUE(PasteToolEnabled()) << "a disabled paste takes no key";
        ui.Key('V', wxMOD_CONTROL);
        qmtest::Settle();
    }

    static std::vector<std::wstring> Names(TQMGraphControl& w) {
        std::vector<std::wstring> names;
        for (const GraphDataObj& g : std::as_const(w.DiagData.Graphs).Graphs()) names.push_back(g.Name.c_str());
        return names;
    }

    TQMGraphControl* diagram_ = nullptr;
    TempFolder folder_;
};

TEST_F(DiagramPaste, MenuAndToolFollowWhatAnotherProgramOffersWithoutBlocking) {
    DiagDataObj record;
    record.SetDefaults();
    const struct {
        const char* format;
        std::string bytes;
        bool enabled;
    } cases[] = {
        {"UTF8_STRING", "1 2\n3 4\n5 6\n", true},
        {MyApp::GraphFormatText, [] {
             const auto b = GraphPayload(L"g", 3);
             return std::string(b.begin(), b.end());
         }(), true},
        {MyApp::DiagramFormatText, [&] {
             const auto b = DiagramClipboardRecord::Write(record);
             return std::string(b.begin(), b.end());
         }(), true},
        {"image/png", "\x89PNG\r\n\x1a\n", false},
        {"application/x-qm-unknown", "words", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        XclipOwner owner(c.format, Write("offered", c.bytes));
        ASSERT_TRUE(owner.Ready());
        ClickDiagram(*diagram_);
        EXPECT_EQ(c.enabled, PasteToolEnabled());
        wxMenuItem* item = ChildFrame().GetMenuBar() ? ChildFrame().GetMenuBar()->FindItem(wxID_PASTE) : nullptr;
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(c.enabled, item->IsEnabled());
    }

    // An owner that takes its time to answer holds up no menu update: they read what is known.
    XclipOwner owner("UTF8_STRING", Write("offered", std::string("1 2\n")));
    ASSERT_TRUE(owner.Ready());
    ClickDiagram(*diagram_);
    ASSERT_TRUE(PasteToolEnabled());
    ::kill(static_cast<pid_t>(owner.Pid()), SIGSTOP);
    ClipboardState::Get().Invalidate();
    wxStopWatch watch;
    for (int i = 0; i < 20; ++i) {
        Main().UpdateWindowUI(wxUPDATE_UI_RECURSE);
        qmtest::Pump(10);
    }
    EXPECT_LT(watch.Time(), 2000) << "update-UI waited for the clipboard's owner";
    ::kill(static_cast<pid_t>(owner.Pid()), SIGCONT);
}

// A NUL inside another program's table is no end of it: the row it damages is skipped as any
// unreadable row is, and the points behind it are pasted too.
TEST_F(DiagramPaste, ANulInAnotherProgramsTableKeepsThePointsBehindIt) {
    XclipOwner owner("UTF8_STRING", Write("nul", std::string("1 2\n3 4\0\n5 6", 12)));
    ASSERT_TRUE(owner.Ready());
    PressPaste(*diagram_);
    ASSERT_EQ(1u, Names(*diagram_).size());
    const GraphDataObj& graph = std::as_const(diagram_->DiagData.Graphs).Graphs().Current();
    EXPECT_EQ((std::vector<double>{1, 5}), graph.X);
}

TEST_F(DiagramPaste, EachKindPastesIntoTheFocusedDiagram) {
    PasteAnswers answers;
    {
        // Point text of another program becomes a graph.
        XclipOwner owner("UTF8_STRING", Write("points", std::string("1 2\n3 4\n5 6")));
        ASSERT_TRUE(owner.Ready());
        PressPaste(*diagram_);
        ASSERT_EQ(1u, Names(*diagram_).size());
        EXPECT_EQ(3u, std::as_const(diagram_->DiagData.Graphs).Graphs().Current().PointCount);
        EXPECT_TRUE(Document().IsModified());
        qmtest::SaveScreenshot(ChildFrame(), "diagram-paste-points");
    }
    {
        // Text that is no table of values.
        XclipOwner owner("UTF8_STRING", Write("words", std::string("no values here")));
        ASSERT_TRUE(owner.Ready());
        PressPaste(*diagram_);
        EXPECT_EQ(std::vector<wxString>{"Invalid entry !"}, answers.messages);
        EXPECT_EQ(1u, Names(*diagram_).size());
    }
    {
        // The graph format of another program; its name clashes and is asked for again.
        const std::wstring first = Names(*diagram_).front();
        const auto payload = GraphPayload(first.c_str(), 4);
        XclipOwner owner(MyApp::GraphFormatText, Write("graph", payload));
        ASSERT_TRUE(owner.Ready());
        answers.names = {"offered"};
        PressPaste(*diagram_);
        EXPECT_EQ(std::vector<wxString>{wxString(first)}, answers.asked);
        EXPECT_EQ((std::vector<std::wstring>{first, L"offered"}), Names(*diagram_));
    }
    answers.messages.clear();
    answers.asked.clear();

    // This program's own "Diagram with graphs" into a second diagram: its settings and graphs.
    diagram_->DiagData.Plot[0].Title = L"copied title";
    ClickDiagram(*diagram_);
    answers.copyChoice = "Diagram with graphs";
    ui.Key('C', wxMOD_CONTROL);
    qmtest::Settle();
    std::vector<unsigned char> diagramBytes, graphBytes;
    {
        wxClipboardLocker lock;
        ASSERT_TRUE(!!lock);
        const auto read = [](const char* format, std::vector<unsigned char>& bytes) {
            wxCustomDataObject data{wxDataFormat(format)};
            if (!wxTheClipboard->GetData(data)) return false;
            const auto* begin = static_cast<const unsigned char*>(data.GetData());
            bytes.assign(begin, begin + data.GetSize());
            return true;
        };
        ASSERT_TRUE(read(MyApp::DiagramFormatText, diagramBytes));
        ASSERT_TRUE(read(MyApp::GraphFormatText, graphBytes));
    }
    View()->AddDefaultDiagram();
    qmtest::Settle();
    TQMGraphControl* second = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, second);
    ASSERT_NE(diagram_, second);
    // The graph made from point text has no name, which counts as used: it is asked for.
    answers.names = {"points"};
    PressPaste(*second);
    EXPECT_EQ(std::vector<wxString>{""}, answers.asked);
    EXPECT_EQ((std::vector<std::wstring>{L"points", L"offered"}), Names(*second));
    EXPECT_EQ(std::wstring(L"copied title"), second->DiagData.Plot[0].Title.c_str());
    EXPECT_EQ(diagram_->GetPosition() + wxPoint(20, 20), second->GetPosition());
    EXPECT_TRUE(answers.messages.empty());
    qmtest::SaveScreenshot(ChildFrame(), "diagram-paste-own-diagram");

    // The same from another instance, whose graph names clash: each is asked for.
    View()->AddDefaultDiagram();
    qmtest::Settle();
    TQMGraphControl* third = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, third);
    {
        // A graph under the second copied name, so that the names clash.
        const auto own = GraphPayload(L"offered", 2);
        GraphClipboardPayload reader(own.data(), own.size());
        GraphDataObj graph;
        ASSERT_TRUE(reader.Next(graph));
        third->DiagData.Graphs.AppendGraph(graph, true);
    }
    const wxString diagramFile = Write("diagram.bin", diagramBytes), graphFile = Write("graphs.bin", graphBytes);
    {
        // (The owner of these tests' other file offers several formats at once.)
        const wxString ready = folder_ / "ready";
        const wxString args[] = {QM_CLIPBOARD_OWNER, ready, MyApp::DiagramFormatText, diagramFile,
                                 MyApp::GraphFormatText, graphFile};
        std::vector<const wchar_t*> argv;
        for (const wxString& arg : args) argv.push_back(arg.wc_str());
        argv.push_back(nullptr);
        const long pid = wxExecute(argv.data(), wxEXEC_ASYNC);
        ASSERT_TRUE(pid > 0 && qmtest::PumpUntil([&] { return wxFileExists(ready); }, 20000));
        answers.asked.clear();
        answers.names = {"one", "two"};
        PressPaste(*third);
        PictureClipboard::Put(new wxCustomDataObject(wxDataFormat("application/x-qm-nothing")));
        qmtest::Pump(300);
        wxProcess::Kill(pid, wxSIGTERM);
        qmtest::PumpUntil([pid] { return !wxProcess::Exists(pid); }, 5000);
        ClipboardState::Get().Invalidate();
    }
    EXPECT_EQ((std::vector<wxString>{"", "offered"}), answers.asked);
    EXPECT_EQ((std::vector<std::wstring>{L"offered", L"one", L"two"}), Names(*third));
    EXPECT_EQ(std::wstring(L"copied title"), third->DiagData.Plot[0].Title.c_str());
}

TEST_F(DiagramPaste, DamagedPayloadsOfAnotherProgramChangeNothing) {
    PasteAnswers answers;
    diagram_->DiagData.Graphs.ImportText(nullptr, L"1 1\n2 4\n", true, true, false, true);
    const auto good = GraphPayload(L"good", 5);
    std::vector<unsigned char> junk(3000);
    for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<unsigned char>((i * 7919 + 13) >> 3);
    std::vector<unsigned char> truncated(good.begin(), good.end() - 10);
    std::vector<unsigned char> oversized = good;
    oversized[4] = oversized[5] = oversized[6] = 0xFF;  // far more points than the block holds
    DiagDataObj record;
    record.SetDefaults();
    record.Plot[0].Title = L"should not arrive";
    const auto recordBytes = DiagramClipboardRecord::Write(record);
    std::vector<unsigned char> longRecord = recordBytes;
    longRecord.resize(longRecord.size() + 100, 0);
    const std::vector<unsigned char> shortRecord(recordBytes.begin(), recordBytes.begin() + 4000);
    std::vector<unsigned char> junkOfRecordSize(recordBytes.size());
    for (std::size_t i = 0; i < junkOfRecordSize.size(); ++i)
        junkOfRecordSize[i] = static_cast<unsigned char>((i * 104729 + 7) >> 5);
    const struct {
        const char* what;
        const char* format;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"junk graphs", MyApp::GraphFormatText, junk},
        {"truncated graphs", MyApp::GraphFormatText, truncated},
        {"oversized point count", MyApp::GraphFormatText, oversized},
        {"short graph payload", MyApp::GraphFormatText, {1, 2, 3}},
        {"junk diagram", MyApp::DiagramFormatText, junkOfRecordSize},
        {"truncated diagram", MyApp::DiagramFormatText, shortRecord},
        {"oversized diagram", MyApp::DiagramFormatText, longRecord},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        XclipOwner owner(c.format, Write("damaged", c.bytes));
        ASSERT_TRUE(owner.Ready());
        const std::vector<std::wstring> namesBefore = Names(*diagram_);
        const wxRect placeBefore = diagram_->GetRect();
        const std::wstring titleBefore = diagram_->DiagData.Plot[0].Title.c_str();
        answers.messages.clear();
        PressPaste(*diagram_);
        EXPECT_EQ(std::vector<wxString>{"The clipboard data is damaged: nothing was pasted."}, answers.messages);
        EXPECT_EQ(namesBefore, Names(*diagram_));
        EXPECT_EQ(placeBefore, diagram_->GetRect());
        EXPECT_EQ(titleBefore, diagram_->DiagData.Plot[0].Title.c_str());
        EXPECT_TRUE(answers.asked.empty());
    }
}

TEST_F(DiagramPaste, CopiedDiagramWithGraphsDrawsItsTextsAlikeInTheSvgAndThePng) {
    diagram_->DiagData.Graphs.ImportText(nullptr, L"0 0\n2.5 -4\n5 3\n10 1", true, true, false, true);
    diagram_->AutoAdjustRanges();
    diagram_->Refresh();
    qmtest::Settle();
    ClickDiagram(*diagram_);
    {
        ChooseLastEntry choice(ui);
        ui.Key('C', wxMOD_CONTROL);
        qmtest::Settle();
        EXPECT_EQ(4, choice.entries);
        EXPECT_EQ("Diagram with graphs", choice.last);
        EXPECT_GE(choice.visible, 4) << "the list must show every entry without scrolling";
    }
    const wxString svg = folder_ / "copy.svg", png = folder_ / "copy.png", rendered = folder_ / "rendered.png";
    ASSERT_TRUE(ReadAsAnotherProgram("image/svg+xml", svg));
    ASSERT_TRUE(ReadAsAnotherProgram("image/png", png));
    ASSERT_EQ(0, RunPumping({"rsvg-convert", "-b", "white", "-o", rendered, svg}));
    wxImage fromSvg(rendered, wxBITMAP_TYPE_PNG), fromPng(png, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(fromSvg.IsOk());
    ASSERT_TRUE(fromPng.IsOk());
    ASSERT_EQ(fromPng.GetSize(), fromSvg.GetSize());
    qmtest::SaveImage(fromSvg, "svg-flavour");
    qmtest::SaveImage(fromPng, "png-flavour");
    if (const char* dir = std::getenv("QM_TEST_SCREENSHOTS")) wxCopyFile(svg, wxString(dir) + "/svg-flavour.svg");
    // Every text (and line) of either stands within 2 pixels of the same in the other.
    EXPECT_LE(DarkWithoutPartner(fromSvg, fromPng, 2), 4);
    EXPECT_LE(DarkWithoutPartner(fromPng, fromSvg, 2), 4);
}

// Pixels in colour (a graph's line or symbol), not black, grey or white.
int ColouredPixels(const wxImage& image) {
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            count += std::max({r, g, b}) - std::min({r, g, b}) > 100;
        }
    return count;
}

// Pixels in runs of at least 16 grey pixels across or down: a grey line drawn solid, longer
// than the smoothed stem of a letter. (The dotted grid has runs of two.)
int SolidGreyPixels(const wxImage& image) {
    const auto grey = [&image](int x, int y) {
        const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
        return r == g && g == b && r >= 60 && r <= 200;
    };
    const auto inRun = [&](int x, int y, int dx, int dy) {
        int run = 1;
        for (int k = 1; run < 16; ++k, ++run) {
            const int px = x - k * dx, py = y - k * dy;
            if (px < 0 || py < 0 || !grey(px, py)) break;
        }
        for (int k = 1; run < 16; ++k, ++run) {
            const int px = x + k * dx, py = y + k * dy;
            if (px >= image.GetWidth() || py >= image.GetHeight() || !grey(px, py)) break;
        }
        return run >= 16;
    };
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            count += grey(x, y) && (inRun(x, y, 1, 0) || inRun(x, y, 0, 1));
    return count;
}

// A copy of a window is laid out, lettered and drawn as the window shows it: texts of the
// window's size at its places, bold graph pens, symbols, grid and frame. Also for two diagrams
// in a client area of other proportions than their reference page (a window of one diagram
// switched to two).
TEST_F(DiagramPaste, ACopiedDiagramLooksLikeTheWindow) {
    diagram_->DiagData.Graphs.ImportText(nullptr, L"0 0\n2.5 -4\n5 3\n10 1", true, true, false, true);
    for (PlotRec& plot : diagram_->DiagData.Plot) plot.Mode |= 0x2;  // with its frame
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "two diagrams" : "one diagram");
        if (second) {
            // As the second diagram's properties leave it when switched on: real parts.
            diagram_->DiagData.Plot[1].Conversion = 0;
            diagram_->InvalidateLayout();
            ASSERT_TRUE(diagram_->SecondDiagramOn());
        }
        diagram_->AutoAdjustRanges();
        diagram_->Refresh();
        qmtest::Settle();
        ClickDiagram(*diagram_);
        {
            ChooseLastEntry choice(ui);
            ui.Key('C', wxMOD_CONTROL);
            qmtest::Settle();
            ASSERT_EQ("Diagram with graphs", choice.last);
        }
        // The window as its paint shows it, without the selection marks, which no picture has.
        diagram_->ShowHandles(false);
        diagram_->InvalidateContent();
        wxBitmap painted(diagram_->GetClientSize(), 24);
        {
            wxMemoryDC dc(painted);
            diagram_->RenderAreas(dc, {wxRect(diagram_->GetClientSize())});
        }
        const wxImage window = painted.ConvertToImage();
        const wxString svg = folder_ / "copy.svg", rendered = folder_ / "rendered.png";
        ASSERT_TRUE(ReadAsAnotherProgram("image/svg+xml", svg));
        ASSERT_EQ(0, RunPumping({"rsvg-convert", "-b", "white", "-o", rendered, svg}));
        const wxImage copy(rendered, wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(copy.IsOk());
        const std::string label = second ? "two-diagrams" : "one-diagram";
        qmtest::SaveImage(window, label + "-window");
        qmtest::SaveImage(copy, label + "-copy");
        if (const char* dir = std::getenv("QM_TEST_SCREENSHOTS")) wxCopyFile(svg, wxString(dir) + "/" + label + "-copy.svg");
        ASSERT_EQ(window.GetSize(), copy.GetSize());
        // Texts, ticks, grid and frame stand where the window has them, and none is missing.
        // (Texts measured for the picture come out a hair narrower than the screen's hinted
        // ones, which moves some lines by up to 3 pixels.)
        EXPECT_LE(DarkWithoutPartner(copy, window, 3), 40);
        EXPECT_LE(DarkWithoutPartner(window, copy, 3), 40);
        // The grid is dotted as in the window, not drawn as grey lines (the picture's edge, which
        // the SVG's renderer smooths, left out).
        const wxRect within = wxRect(window.GetSize()).Deflate(2);
        EXPECT_LE(SolidGreyPixels(copy.GetSubImage(within)), SolidGreyPixels(window.GetSubImage(within)) + 50);
        // The graphs are drawn with the window's pen widths and symbols (the window's frame,
        // red while it is active, left out).
        const wxRect inside = wxRect(window.GetSize()).Deflate(2);
        const int shown = ColouredPixels(window.GetSubImage(inside)), copied = ColouredPixels(copy.GetSubImage(inside));
        EXPECT_GT(shown, 200);
        EXPECT_GE(copied, shown * 8 / 10);
        EXPECT_LE(copied, shown * 12 / 10);
    }
}

TEST_F(DiagramPaste, AMessageBoxIsWideEnoughForItsWholeCaption) {
    XclipOwner owner("UTF8_STRING", Write("words", std::string("no values here")));
    ASSERT_TRUE(owner.Ready());
    ClickDiagram(*diagram_);
    ASSERT_TRUE(PasteToolEnabled());
    ShownMessage box(ui);
    ui.Key('V', wxMOD_CONTROL);
    qmtest::Settle();
    EXPECT_EQ("Invalid entry !", box.message);
    EXPECT_GE(box.width, box.needed);
    EXPECT_GT(box.needed, DialogFit::CaptionMargin);
}

}  // namespace
