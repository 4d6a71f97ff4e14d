#include "EditorFixture.h"
#include "editor/gui/EditServices.h"
#include "platform/gui/ClipboardState.h"
#include "platform/gui/EmfDC.h"
#include "platform/gui/LazyDataObject.h"
#include "platform/gui/PictureClipboard.h"
#include "tests/gui_support/MetafileComparison.h"

#include <wx/clipbrd.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/process.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

wxString ClipboardText()
{
    wxClipboardLocker lock;
    wxTextDataObject data;
    if (!lock || !wxTheClipboard->IsSupported(data.GetFormat()) || !wxTheClipboard->GetData(data))
        return "<none>";
    return data.GetText();
}

bool ClipboardOffers(const wxDataFormat& format)
{
    wxClipboardLocker lock;
    return !!lock && wxTheClipboard->IsSupported(format);
}

std::vector<uint8_t> ClipboardBytes(const wxDataFormat& format)
{
    wxClipboardLocker lock;
    wxCustomDataObject data(format);
    if (!lock || !wxTheClipboard->GetData(data)) return {};
    const auto* p = static_cast<const uint8_t*>(data.GetData());
    return std::vector<uint8_t>(p, p + data.GetSize());
}

// Starts another program and leaves it running; its pid.
long StartOther(const std::vector<const char*>& args)
{
    std::vector<const char*> argv(args);
    argv.push_back(nullptr);
    const long pid = wxExecute(argv.data(), wxEXEC_ASYNC);
    EXPECT_NE(0, pid) << args[0];
    return pid;
}

// Runs another program while this one keeps answering the clipboard; the bytes of its
// standard output.
std::string RunOtherBytes(const std::vector<const char*>& args)
{
    std::vector<const char*> argv(args);
    argv.push_back(nullptr);
    auto* process = new wxProcess(wxPROCESS_REDIRECT);
    bool ended = false;
    process->Bind(wxEVT_END_PROCESS, [&](wxProcessEvent&) { ended = true; });
    const long started = wxExecute(argv.data(), wxEXEC_ASYNC, process);
    EXPECT_NE(0, started) << args[0];
    if (started == 0) {
        delete process;
        return std::string();
    }
    std::string out;
    auto read = [&] {
        char buffer[4096];
        while (process->IsInputAvailable()) {
            process->GetInputStream()->Read(buffer, sizeof buffer);
            const size_t n = process->GetInputStream()->LastRead();
            if (n == 0) break;
            out.append(buffer, n);
        }
    };
    qmtest::PumpUntil([&] {
        read();
        return ended;
    }, 10000);
    read();
    delete process;
    return out;
}

// The same, its output read as UTF-8 text.
wxString RunOther(const std::vector<const char*>& args) { return wxString::FromUTF8(RunOtherBytes(args)); }

// What another program reads of the clipboard in a flavour (xclip's target name).
std::string OtherReads(const char* target)
{
    return RunOtherBytes({"xclip", "-selection", "clipboard", "-o", "-t", target});
}

// The flavour of the data this program put on the clipboard, when it is made on request.
LazyDataObject* OwnLazyFlavour(const wxDataFormat& format)
{
    auto* composite = dynamic_cast<wxDataObjectComposite*>(
        wxTheClipboard->GTKGetDataObject(wxTheClipboard->GTKGetClipboardAtom()));
    return composite ? dynamic_cast<LazyDataObject*>(composite->GetObject(format)) : nullptr;
}

// An SVG drawing without its title, which names the temporary file it was written to.
std::string WithoutTitle(std::string svg)
{
    const size_t start = svg.find("<title>");
    const size_t end = svg.find("</title>");
    if (start != std::string::npos && end != std::string::npos && end > start) svg.erase(start, end - start);
    return svg;
}

// The PNG flavour another program reads, which must hold the pixels of the metafile drawn at
// Copy; its bytes go to *bytes.
void ExpectPngFlavourOf(const EnhMetaFile& drawn, wxSize size, const wxString& screenshot, std::string* bytes)
{
    const std::string pngBytes = OtherReads("image/png");
    if (bytes) *bytes = pngBytes;
    wxMemoryInputStream pngStream(pngBytes.data(), pngBytes.size());
    const wxImage image(pngStream, wxBITMAP_TYPE_PNG);
    const wxImage expected = PictureClipboard::MetafileAsBitmap(drawn, size).ConvertToImage();
    ASSERT_TRUE(image.IsOk());
    ASSERT_EQ(expected.GetSize(), image.GetSize());
    EXPECT_EQ(0, std::memcmp(expected.GetData(), image.GetData(), 3u * image.GetWidth() * image.GetHeight()));
    if (const char* dir = std::getenv("QM_TEST_SCREENSHOTS"))
        image.SaveFile(wxString(dir) + "/ClipboardTest." + screenshot + ".png", wxBITMAP_TYPE_PNG);
}

struct OtherProgramText {
    std::string bytes;
    std::wstring pasted;
};

class ClipboardTest : public EditorTest {
protected:
    // Each text offered by another program (xclip) is pasted with Ctrl+V into a dialog editor.
    void ExpectPastedFromAnotherProgram(const std::vector<OtherProgramText>& cases);
    void SetUp() override
    {
        EditorTest::SetUp();
        other = new TQMEdit(&Page(), 1001, wxPoint(0, 400), wxSize(800, 200),
                            wxVSCROLL | wxHSCROLL | wxWANTS_CHARS, "QM_Edit", nullptr,
                            EditMode::FunctionEditor);
        qmtest::Settle();
    }
    void SelectAll()
    {
        editor->Lines().Select(editor->LineCount());
        editor->Selection().Set(
            TextPos{0, 1},
            TextPos{static_cast<int>(editor->Lines().Current().text.VisibleLength()), editor->LineCount()},
            false);
    }
    TQMEdit* other = nullptr;
};

TEST_F(ClipboardTest, CopyOffersPictureTextAndMarkerAndAnotherEditorPastesTheText)
{
    SetJoined(L"f(x) = x^2| a ~1bold~0 comment");
    SelectAll();
    editor->CopyToClipboard(false);
    EXPECT_EQ("f(x) = x^2\n a bold comment", ClipboardText());
    EXPECT_EQ(std::vector<uint8_t>{0}, ClipboardBytes(EditServices::Current().TextDataFormat()));
    EXPECT_TRUE(ClipboardOffers(PictureClipboard::EmfFormat()));
    EXPECT_TRUE(ClipboardOffers(wxDF_BITMAP));
    wxBitmapDataObject picture;
    {
        wxClipboardLocker lock;
        ASSERT_TRUE(wxTheClipboard->GetData(picture));
    }
    // The picture holds both lines: ink in its upper and its lower half.
    const wxImage image = picture.GetBitmap().ConvertToImage();
    ASSERT_TRUE(image.IsOk());
    auto inkIn = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (image.GetRed(x, y) < 128) return true;
        return false;
    };
    EXPECT_TRUE(inkIn(0, image.GetHeight() / 2));
    EXPECT_TRUE(inkIn(image.GetHeight() / 2, image.GetHeight() - 1));
    if (const char* dir = std::getenv("QM_TEST_SCREENSHOTS"))
        image.SaveFile(wxString(dir) + "/ClipboardTest.copy-picture.png", wxBITMAP_TYPE_PNG);

    // The copy changed nothing; the other editor takes the plain text only.
    EXPECT_EQ(L"f(x) = x^2| a ~1bold~0 comment", Joined());
    EXPECT_TRUE(other->PasteFromClipboard());
    EXPECT_EQ(L"f(x) = x^2| a bold comment", Joined(other));
}

// The rightmost column holding ink between the rows top and bottom, or -1.
int InkRight(const wxImage& image, int top, int bottom)
{
    for (int x = image.GetWidth() - 1; x >= 0; --x)
        for (int y = std::max(top, 0); y < std::min(bottom, image.GetHeight()); ++y)
            if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 384) return x;
    return -1;
}

// A title line in large bold type, selected with a click into the margin and copied: the
// picture another program reads, as PNG and as SVG, holds the whole line as the screen shows
// it, with room to spare at its right.
TEST_F(ClipboardTest, ThePictureOfAFormattedLineHoldsTheWholeLineAsDrawn)
{
    SetJoined(L"~q\x14" L"Exercise sheet 3: kinematics|~0 Newton's second law|[F] = [m]*[g]");
    const int height = Units(1) * editor->HalfUnit();
    // A click into an editor without the focus only gives it the focus.
    ui.MoveTo(*editor, wxPoint(200, 200));
    editor->SetFocus();
    ASSERT_TRUE(qmtest::PumpUntil([&] { return wxWindow::FindFocus() == editor; }));
    ui.Click(*editor, wxPoint(3, height / 2));
    qmtest::Settle();
    unsigned start = 0, end = 0;
    editor->GetSelection(start, end);
    ASSERT_EQ(28u, end - start) << "the margin click selects the title line";
    const int screenRight = InkRight(qmtest::CaptureClient(*editor), 0, height);
    ASSERT_GT(screenRight, 300) << "the title is drawn large";
    wxCommandEvent copy(wxEVT_MENU, wxID_COPY);
    editor->GetEventHandler()->ProcessEvent(copy);

    const std::string png = OtherReads("image/png");
    wxMemoryInputStream stream(png.data(), png.size());
    const wxImage image(stream, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(image.IsOk());
    if (const char* dir = std::getenv("QM_TEST_SCREENSHOTS"))
        image.SaveFile(wxString(dir) + "/ClipboardTest.title-picture.png", wxBITMAP_TYPE_PNG);
    EXPECT_EQ(height, image.GetHeight());
    // The picture draws the text from its left edge, the screen behind the margin.
    const int pictureRight = InkRight(image, 0, image.GetHeight());
    EXPECT_NEAR(screenRight - TQMEdit::LeftMargin, pictureRight, 3);
    EXPECT_GT(image.GetWidth() - 1, pictureRight + 4) << "blank room right of the line";
    const std::string svg = OtherReads("image/svg+xml");
    EXPECT_NE(std::string::npos, svg.find("width=\"" + std::to_string(image.GetWidth()))) << svg.substr(0, 400);
}

TEST_F(ClipboardTest, BracketsAndEmptySelections)
{
    struct Case {
        TextPos anchor, caret;
        bool brackets;
        const char* text;  // "<none>": no text offered
    };
    const Case cases[] = {
        {{7, 1}, {10, 1}, false, "x^2"},
        {{10, 1}, {7, 1}, true, "(x^2)"},
        {{3, 1}, {3, 1}, false, "<none>"},
        {{3, 1}, {3, 1}, true, "<none>"},
    };
    for (const Case& c : cases) {
        SetJoined(L"f(x) = x^2|g(x) = 1");
        PictureClipboard::Put(new wxTextDataObject("old"));
        editor->Selection().Set(c.anchor, c.caret, false);
        editor->CopyToClipboard(c.brackets);
        EXPECT_EQ(c.text, ClipboardText()) << c.text;
        // An empty selection still leaves the caret line's picture.
        EXPECT_TRUE(ClipboardOffers(PictureClipboard::EmfFormat()));
    }
}

TEST_F(ClipboardTest, CutTakesTheTextAndUndoBringsItBack)
{
    SetJoined(L"f(x) = x^2|g(x) = 1|h = 2");
    editor->Selection().Set(TextPos{4, 1}, TextPos{3, 2}, false);
    editor->CutToClipboard();
    EXPECT_EQ(" = x^2\ng(x", ClipboardText());
    EXPECT_EQ(L"f(x)) = 1|h = 2", Joined());
    EXPECT_TRUE(editor->IsModified());
    editor->UndoRedo(false);
    EXPECT_EQ(L"f(x) = x^2|g(x) = 1|h = 2", Joined());
    // A cut with nothing selected takes nothing.
    editor->Selection().Set(TextPos{1, 1}, TextPos{1, 1}, false);
    editor->CutToClipboard();
    EXPECT_EQ(L"f(x) = x^2|g(x) = 1|h = 2", Joined());
}

TEST_F(ClipboardTest, PastedLineEndsOfEveryKindBecomeLines)
{
    for (const char* text : {"a\nb\nc", "a\r\nb\r\nc", "a\rb\rc"}) {
        SetJoined(L"");
        PictureClipboard::Put(new wxTextDataObject(text));
        EXPECT_TRUE(editor->PasteFromClipboard());
        EXPECT_EQ(L"a|b|c", Joined());
        editor->UndoRedo(false);
        EXPECT_EQ(L"", Joined());
    }
}

TEST_F(ClipboardTest, AnotherProgramSeesLfTextAndAPictureAndItsTextPastesAsLines)
{
    SetJoined(L"f(x) = x^2|g(x) = 1");
    editor->Selection().Set(TextPos{0, 1}, TextPos{8, 2}, false);
    editor->CopyToClipboard(false);
    EXPECT_EQ("f(x) = x^2\ng(x) = 1",
              RunOther({"xclip", "-selection", "clipboard", "-o", "-t", "UTF8_STRING"}));
    const wxString targets = RunOther({"xclip", "-selection", "clipboard", "-o", "-t", "TARGETS"});
    EXPECT_NE(wxNOT_FOUND, targets.Find("image/png")) << targets;
    EXPECT_NE(wxNOT_FOUND, targets.Find("image/x-emf")) << targets;
    EXPECT_NE(wxNOT_FOUND, targets.Find(TextDataFormatName)) << targets;

    // The other program takes the clipboard over with LF text.
    const wxString path = wxFileName::CreateTempFileName("qm-xclip");
    {
        wxFFile file(path, "wb");
        file.Write(wxString("one\ntwo\nthree"));
    }
    const long pid =
        StartOther({"xclip", "-quiet", "-selection", "clipboard", "-i", path.utf8_str().data()});
    // Menu updates in idle time read the cache; it follows the change in the background,
    // asking at most every quarter second.
    ClipboardState& state = ClipboardState::Get();
    const long before = state.Requests();
    wxUpdateUIEvent paste(wxID_PASTE);
    bool enabledLater = false;
    wxStopWatch watch;
    while (watch.Time() < 1000) {
        qmtest::Pump(20);
        wxUpdateUIEvent update(wxID_PASTE);
        other->UpdatePasteUI(update);
        enabledLater = update.GetEnabled();
    }
    EXPECT_LE(state.Requests() - before, 1000 / ClipboardState::RefreshMs + 1);
    EXPECT_GE(state.Requests() - before, 1);
    EXPECT_TRUE(enabledLater);
    EXPECT_TRUE(other->PasteFromClipboard());
    EXPECT_EQ(L"one|two|three", Joined(other));
    wxKill(pid, wxSIGTERM);
    wxRemoveFile(path);
}

TEST_F(ClipboardTest, DialogEditorCopiesPastesAndCutsOnCtrlKeys)
{
    auto* dialog = new TQMEdit(&Page(), 1002, wxPoint(0, 300), wxSize(400, 80), wxWANTS_CHARS,
                               "QM_Edit", nullptr, EditMode::DialogEditor);
    qmtest::Settle();
    dialog->InsertText(L"alpha beta", true, true, false);
    ui.MoveTo(*dialog, wxPoint(20, 20));
    dialog->SetFocus();
    ASSERT_TRUE(qmtest::PumpUntil([&] { return wxWindow::FindFocus() == dialog; }));
    dialog->Selection().Set(TextPos{0, 1}, TextPos{5, 1}, false);
    ui.Key('C', wxMOD_CONTROL);
    EXPECT_EQ("alpha", ClipboardText());
    ui.Key('X', wxMOD_CONTROL);
    EXPECT_EQ(L" beta", Joined(dialog));
    dialog->Selection().Set(TextPos{5, 1}, TextPos{5, 1}, false);
    ui.Key('V', wxMOD_CONTROL);
    EXPECT_EQ(L" betaalpha", Joined(dialog));
    // Other Ctrl keys type nothing.
    ui.Key('Q', wxMOD_CONTROL);
    EXPECT_EQ(L" betaalpha", Joined(dialog));
    dialog->Destroy();
}

void ClipboardTest::ExpectPastedFromAnotherProgram(const std::vector<OtherProgramText>& cases)
{
    auto* dialog = new TQMEdit(&Page(), 1002, wxPoint(0, 300), wxSize(400, 80), wxWANTS_CHARS,
                               "QM_Edit", nullptr, EditMode::DialogEditor);
    qmtest::Settle();
    ui.MoveTo(*dialog, wxPoint(20, 20));
    dialog->SetFocus();
    ASSERT_TRUE(qmtest::PumpUntil([&] { return wxWindow::FindFocus() == dialog; }));
    const wxString path = wxFileName::CreateTempFileName("qm-xclip");
    for (const OtherProgramText& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        {
            wxFFile file(path, "wb");
            file.Write(c.bytes.data(), c.bytes.size());
        }
        const long pid = StartOther(
            {"xclip", "-quiet", "-selection", "clipboard", "-t", "UTF8_STRING", "-i", path.utf8_str().data()});
        // Pasted as soon as the other program holds the clipboard.
        std::wstring pasted;
        qmtest::PumpUntil([&] {
            dialog->ClearAll();
            ui.Key('V', wxMOD_CONTROL);
            pasted = Joined(dialog);
            return pasted == c.pasted;
        }, 5000);
        EXPECT_EQ(c.pasted, pasted);
        wxKill(pid, wxSIGTERM);
    }
    wxRemoveFile(path);
    dialog->Destroy();
}

TEST_F(ClipboardTest, DamagedUtf8OfAnotherProgramPastesWithReplacementsKeepingTheGoodText)
{
    ExpectPastedFromAnotherProgram({
        {"f(x)=x^2 \xFF+1", L"f(x)=x^2 \uFFFD+1"},                    // a byte no sequence starts with
        {"a=1\n\xC3\nb=2", L"a=1|\uFFFD|b=2"},                          // a sequence cut by the line end
        {"g=\xE2\x82", L"g=\uFFFD"},                                     // cut off at the end
        {"\xC0\xAFok", L"\uFFFD\uFFFDok"},                               // an overlong form
        {"s\xED\xA0\x80t", L"s\uFFFD\uFFFD\uFFFDt"},                     // a surrogate
        {"\xF4\x90\x80\x80z", L"\uFFFD\uFFFD\uFFFD\uFFFDz"},            // beyond U+10FFFF
        {"\xC3\xA9=\xE2\x82\xAC \xF0\x9D\x9B\xBC", L"\u00E9=\u20AC \U0001D6FC"}, // whole, all lengths
    });
}

TEST_F(ClipboardTest, ANulInAnotherProgramsTextKeepsTheTextBehindIt)
{
    using namespace std::string_literals;
    ExpectPastedFromAnotherProgram({
        {"A6abc\0defZ"s, L"A6abc\uFFFDdefZ"},            // inside a line
        {"\0x=1"s, L"\uFFFDx=1"},                         // first
        {"a\0\0b"s, L"a\uFFFD\uFFFDb"},                   // two in a row
        {"a=1\n\0\nb=2"s, L"a=1|\uFFFD|b=2"},              // a line of its own
        {"p\0\xC3q"s, L"p\uFFFD\uFFFDq"},                  // beside a damaged sequence
        {"end\0"s, L"end"},                               // a C string's terminator
    });
}

TEST_F(ClipboardTest, SpreadsheetCopyPutsLfRows)
{
    SetJoined(L"a = 2|b = a*3");
    editor->Selection().Set(TextPos{0, 1}, TextPos{1, 2}, false);
    wxCommandEvent spread(wxEVT_MENU, XRCID("CMD_SPREADCOPY"));
    editor->GetEventHandler()->ProcessEvent(spread);
    const wxString text = ClipboardText();
    EXPECT_EQ(wxNOT_FOUND, text.Find('\r')) << text;
    EXPECT_EQ(2, text.Freq('\n')) << text;
    EXPECT_TRUE(text.StartsWith("[a]\t[b]\n")) << text;
}

} // namespace

namespace {

TEST_F(ClipboardTest, PastingOurOwnTextDirectlyEqualsTheWayThroughTheDisplayServer)
{
    SetJoined(L"f(x) = x^2| a ~1bold~0 comment|\xe4\x3b1\x20ac \x1F600|");
    SelectAll();
    editor->CopyToClipboard(false);
    wxString own;
    ASSERT_TRUE(ClipboardState::Get().OwnText(own));
    std::wstring viaShortcut, viaServer;
    for (bool shortcut : {true, false}) {
        ClipboardState::Get().UseOwnDataShortcut(shortcut);
        other->ClearAll();
        other->Lines().Select(1);
        EXPECT_TRUE(other->PasteFromClipboard());
        (shortcut ? viaShortcut : viaServer) = Joined(other);
    }
    ClipboardState::Get().UseOwnDataShortcut(true);
    EXPECT_EQ(viaServer, viaShortcut);
    EXPECT_EQ(L"f(x) = x^2| a bold comment|\xe4\x3b1\x20ac \x1F600|", viaShortcut);
    EXPECT_EQ(ClipboardText(), own);
}

} // namespace

// The picture a copy puts on the clipboard holds a text record per run of characters; played on
// a bitmap and written as SVG it must be the picture of a record per character, for every kind
// of line the editor draws.
TEST_F(ClipboardTest, CopiedPictureOfMergedRunsEqualsTheCharacterByCharacterOne)
{
    SetJoined(L"f(x)=x^2+3*x-1|"
              L" a comment with ~1bold~0, ~2italic~0 and ~4underlined~0 words|"
              L" \fq\x18" L"Big bold\f0 then \fA\x0e" L"small\f0 text|"
              L"g(x) = (x^2+1)\\(x^3-2*x+1) + sqrt(x)\\2|"
              L"h(x)=1\\(1+1\\(1+x^2))|"
              L"|"
              L"t(x)=x\tafter a tab\t\tand two|"
              L"y=max(x;0)^(1\\3)-[k_1]*x\\([k_2]+x)|"
              L"p(x)=(a+b)*(c+d)\\e+x^2\\3-1 1\\2 & <tags> \"q\"");
    SelectAll();
    wxSize size;
    std::unique_ptr<EmfDC> merged, separate;
    for (auto* dc : {&merged, &separate}) {
        wxBitmap probe(1, 1, 24);
        wxMemoryDC measure(probe);
        size = editor->DrawSelectedLines(measure);
        *dc = std::make_unique<EmfDC>(size);
        if (dc == &separate) (*dc)->SetMergeTextRuns(false);
        editor->DrawSelectedLines(**dc);
    }
    const auto elements = qmtest::ExpectSamePictures(merged->Finish(), separate->Finish(), size,
                                                     "ClipboardTest.merged-runs");
    EXPECT_LT(elements.first * 4, elements.second);
}

namespace {

// Another program reads the picture of the copied lines in every flavour, each the same as the
// picture drawn from the selection at once would give; a flavour is made only when asked for.
TEST_F(ClipboardTest, EveryPictureFlavourIsMadeWhenAnotherProgramAsksAndShowsTheSelection)
{
    SetJoined(L"f(x) = x^2| a ~1bold~0 comment|g(x) = (x^2+1)\\(x^3-2*x+1)");
    SelectAll();
    wxSize size;
    EnhMetaFile drawn;
    {
        wxBitmap probe(1, 1, 24);
        wxMemoryDC measure(probe);
        size = editor->DrawSelectedLines(measure);
        EmfDC dc(size);
        editor->DrawSelectedLines(dc);
        drawn = dc.Finish();
    }
    ASSERT_TRUE(drawn.IsOk());
    editor->CopyToClipboard(false);
    const wxDataFormat png(wxDF_BITMAP);
    const wxDataFormat* const flavours[] = {&png, &PictureClipboard::EmfFormat(), &PictureClipboard::SvgFormat()};
    for (const wxDataFormat* format : flavours) {
        ASSERT_TRUE(OwnLazyFlavour(*format)) << format->GetId();
        EXPECT_FALSE(OwnLazyFlavour(*format)->Made()) << format->GetId() << " was made before anyone asked";
    }
    const wxString targets = RunOther({"xclip", "-selection", "clipboard", "-o", "-t", "TARGETS"});
    for (const char* target : {"UTF8_STRING", "image/png", "image/x-emf", "image/svg+xml"})
        EXPECT_NE(wxNOT_FOUND, targets.Find(target)) << targets;
    EXPECT_FALSE(OwnLazyFlavour(png)->Made()) << "listing the flavours made a picture";

    const std::string emf = OtherReads("image/x-emf");
    EXPECT_EQ(std::string(drawn.GetBits().begin(), drawn.GetBits().end()), emf);
    EXPECT_FALSE(OwnLazyFlavour(png)->Made());
    EXPECT_FALSE(OwnLazyFlavour(PictureClipboard::SvgFormat())->Made());

    std::string pngBytes;
    ExpectPngFlavourOf(drawn, size, "requested-picture", &pngBytes);
    // Asked again, the flavour gives the bytes it made the first time.
    EXPECT_EQ(pngBytes, OtherReads("image/png"));

    const std::string svg = OtherReads("image/svg+xml");
    EXPECT_NE(std::string::npos, svg.find("<svg")) << svg.substr(0, 200);
    EXPECT_EQ(WithoutTitle(PictureClipboard::SvgBytes(drawn, size)), WithoutTitle(svg));
}

// Lines too many for a bitmap to hold their picture are copied as text alone, at once.
TEST_F(ClipboardTest, ASelectionTallerThanTheLargestBitmapOffersItsTextOnly)
{
    // Each line is two half-line units of at least two pixels high.
    const int lines = PictureClipboard::LargestBitmapSide / 4 + 1;
    std::wstring joined, expected;
    for (int k = 1; k <= lines; ++k) {
        const std::wstring line = L"f" + std::to_wstring(k) + L"(x) = x*" + std::to_wstring(k);
        joined += (k > 1 ? L"|" : L"") + line;
        expected += (k > 1 ? L"\n" : L"") + line;
    }
    SetJoined(joined.c_str());
    SelectAll();
    const long long laidOut = editor->LinesLaidOut();
    editor->CopyToClipboard(false);
    EXPECT_LT(editor->LinesLaidOut() - laidOut, 10) << "the lines were laid out for a picture";
    const wxString targets = RunOther({"xclip", "-selection", "clipboard", "-o", "-t", "TARGETS"});
    EXPECT_NE(wxNOT_FOUND, targets.Find("UTF8_STRING")) << targets;
    EXPECT_NE(wxNOT_FOUND, targets.Find(TextDataFormatName)) << targets;
    for (const char* target : {"image/png", "image/x-emf", "image/svg+xml"})
        EXPECT_EQ(wxNOT_FOUND, targets.Find(target)) << targets;
    EXPECT_TRUE(RunOther({"xclip", "-selection", "clipboard", "-o", "-t", "UTF8_STRING"}) == wxString(expected));
}

} // namespace

namespace {

// Every kind of line the editor draws: definitions, a comment with format codes, sized text,
// fractions, nested fractions, an empty line, tabs, indexed labels, a labelled definition with
// a comment, a term that cannot be laid out, a page break.
const wchar_t* const EveryKindOfLine = L"f(x)=x^2+3*x-1|"
                                       L" a comment with ~1bold~0 and ~2italic~0 words|"
                                       L" \fq\x18" L"Big bold\f0 then \fA\x0e" L"small\f0 text|"
                                       L"g(x) = (x^2+1)\\(x^3-2*x+1) + sqrt(x)\\2|"
                                       L"h(x)=1\\(1+1\\(1+x^2))|"
                                       L"|"
                                       L"t(x)=x\tafter a tab|"
                                       L"y=max(x;0)^(1\\3)-[k_1]*x\\([k_2]+x)|"
                                       L"[f3] = SIN(X)*3 \"the third\"|"
                                       L"u(x)=(x+*|"
                                       L"~P|"
                                       L"p(x)=(a+b)*(c+d)\\e+x^2\\3-1 1\\2";

std::string BytesOf(const EnhMetaFile& metafile)
{
    return std::string(metafile.GetBits().begin(), metafile.GetBits().end());
}

// A copy takes what the picture needs and draws nothing; the picture another program asks for
// later is the one the selection drawn at once gives, byte for byte, whatever the editor's kind,
// zoom, options, font and segment styles, and whatever is selected.
TEST_F(ClipboardTest, APictureDrawnWhenAProgramAsksEqualsTheOneDrawnAtCopy)
{
    struct Case {
        const char* name;
        EditMode mode;
        float zoom;
        int optionsOff;
        bool otherLook;  // another font, segment styles and colours, colour paper
        TextPos anchor, caret;  // column -1: the line's end
    };
    const Case cases[] = {
        {"all", EditMode::FunctionEditor, 1.0f, 0, false, {0, 1}, {-1, 12}},
        {"zoomed", EditMode::FunctionEditor, 1.5f, 0, false, {0, 1}, {-1, 12}},
        {"no labels marked", EditMode::FunctionEditor, 1.0f, MarkLabels, true, {0, 1}, {-1, 12}},
        {"no fractions", EditMode::FunctionEditor, 0.75f, FractionView, false, {0, 1}, {-1, 12}},
        {"part, backwards", EditMode::FunctionEditor, 1.0f, 0, true, {4, 9}, {3, 3}},
        {"caret line", EditMode::FunctionEditor, 2.0f, 0, false, {2, 4}, {2, 4}},
        {"editor dialog", EditMode::DialogEditor, 1.0f, 0, false, {0, 1}, {-1, 12}},
        {"equations pane", EditMode::EquationsPane, 1.25f, 0, true, {0, 2}, {-1, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* source = new TQMEdit(&Page(), 1003, wxPoint(0, 0), PageSize, wxVSCROLL | wxHSCROLL | wxWANTS_CHARS,
                                   "QM_Edit", nullptr, c.mode);
        qmtest::Settle();
        if (c.otherLook) {
            source->SetFont(wxFont(wxFontInfo(13).Family(wxFONTFAMILY_SWISS).Italic()));
            source->SetSegmentStyles(L'5', L'2', 0x0000FF, 0x00A000);
            source->SetPageSettings(210, 297, 20, 20, 20, 20, false, true);
        }
        SetJoined(EveryKindOfLine, source);
        source->SetZoom(c.zoom);
        for (int option : {MarkLabels, FractionView})
            if (c.optionsOff & option) source->SetOption(false, option, false);
        const auto at = [&](TextPos p) {
            source->Lines().Select(p.line);
            if (p.column < 0) p.column = static_cast<int>(source->Lines().Current().text.VisibleLength());
            return p;
        };
        source->Selection().Set(at(c.anchor), at(c.caret), false);
        qmtest::Settle();

        wxSize size;
        const EnhMetaFile drawn = source->SelectionMetafile(size);
        ASSERT_TRUE(drawn.IsOk());
        const long long laidOut = source->LinesLaidOut();
        const long long linesDrawn = source->LinesDrawn();
        source->CopyToClipboard(false);
        EXPECT_EQ(laidOut, source->LinesLaidOut()) << "the copy laid lines out for a picture";
        EXPECT_EQ(linesDrawn, source->LinesDrawn()) << "the copy drew a picture";
        ASSERT_TRUE(OwnLazyFlavour(PictureClipboard::EmfFormat()));
        EXPECT_FALSE(OwnLazyFlavour(PictureClipboard::EmfFormat())->Made());

        EXPECT_TRUE(BytesOf(drawn) == OtherReads("image/x-emf"));
        source->Destroy();
        qmtest::Settle();
    }
}

// Changed or closed between the copy and the request, the editor leaves the picture as it was
// at the copy, in every flavour; the editor that draws it is gone afterwards.
TEST_F(ClipboardTest, ThePictureIsTheCopiedOneWhenTheEditorChangesOrClosesBeforeAProgramAsks)
{
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "closed" : "changed");
        auto* source = new TQMEdit(&Page(), 1003, wxPoint(0, 0), PageSize, wxVSCROLL | wxHSCROLL | wxWANTS_CHARS,
                                   "QM_Edit", nullptr, EditMode::FunctionEditor);
        qmtest::Settle();
        SetJoined(EveryKindOfLine, source);
        source->Lines().Select(source->LineCount());
        source->Selection().Set(
            TextPos{0, 1},
            TextPos{static_cast<int>(source->Lines().Current().text.VisibleLength()), source->LineCount()}, false);
        wxSize size;
        const EnhMetaFile drawn = source->SelectionMetafile(size);
        ASSERT_TRUE(drawn.IsOk());
        source->CopyToClipboard(false);
        if (close) {
            source->Destroy();
        } else {
            SetJoined(L"a = 1|b = 2\\3", source);
            source->SetFont(wxFont(wxFontInfo(16).Family(wxFONTFAMILY_MODERN).Bold()));
            source->SetSegmentStyles(L'1', L'1', 0xFF0000, 0xFF0000);
            source->SetZoom(2.0f);
            source->SetOption(false, FractionView, false);
            source->SetPageSettings(210, 297, 20, 20, 20, 20, false, true);
        }
        qmtest::Settle();
        const size_t windows = wxTopLevelWindows.size();

        EXPECT_TRUE(BytesOf(drawn) == OtherReads("image/x-emf"));
        ExpectPngFlavourOf(drawn, size, wxString("picture-after-") + (close ? "close" : "change"), nullptr);
        EXPECT_EQ(WithoutTitle(PictureClipboard::SvgBytes(drawn, size)), WithoutTitle(OtherReads("image/svg+xml")));
        EXPECT_EQ(windows, wxTopLevelWindows.size()) << "the editor that drew the picture stayed";
        if (!close) source->Destroy();
        qmtest::Settle();
    }
}

} // namespace
