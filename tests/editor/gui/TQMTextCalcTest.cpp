#include "controls/MyMacroRecorder.h"
#include "tests/editor/gui/EditorFixture.h"
#include <wx/dcclient.h>

#include <cmath>
#include <set>
#include <cwchar>
#include <string>
#include <vector>

namespace {

TEST_F(EditorTest, FontsFollowTheFormatCode)
{
    ASSERT_EQ(10, editor->Metrics().pointSize);
    struct Case {
        wchar_t code;
        int size;
        int points;
        wxFontWeight weight;
        wxFontStyle style;
        bool underlined;
    };
    const Case cases[] = {
        {L'q', 20, 20, wxFONTWEIGHT_BOLD, wxFONTSTYLE_NORMAL, false},
        {L'2', 20, 10, wxFONTWEIGHT_NORMAL, wxFONTSTYLE_ITALIC, false},
        {L'P', 0, 10, wxFONTWEIGHT_NORMAL, wxFONTSTYLE_NORMAL, false},
        {L'7', 0, 10, wxFONTWEIGHT_BOLD, wxFONTSTYLE_ITALIC, true},
        {L'p', 0, 10, wxFONTWEIGHT_NORMAL, wxFONTSTYLE_NORMAL, false},
        {L'u', 300, 44, wxFONTWEIGHT_BOLD, wxFONTSTYLE_NORMAL, true},  // low 8 bits
    };
    for (const Case& c : cases) {
        const wxFont font = editor->MakeFont(c.code, c.size);
        SCOPED_TRACE(static_cast<char>(c.code));
        EXPECT_EQ(c.points, font.GetPointSize());
        EXPECT_EQ(c.weight, font.GetWeight());
        EXPECT_EQ(c.style, font.GetStyle());
        EXPECT_EQ(c.underlined, font.GetUnderlined());
    }
    // A tiny zoom never makes a font below one point.
    editor->SetZoom(0.05f);
    EXPECT_EQ(1, editor->MakeFont(L'0', 0).GetPointSize());
    EXPECT_EQ(1, editor->HalfUnit());
}

TEST_F(EditorTest, FontSizeStepsStayWithinSixAndThirtySix)
{
    struct Case {
        int from;
        bool larger;
        int to;
    };
    const Case cases[] = {{10, true, 12}, {12, true, 15}, {35, true, 36}, {36, true, 36},
                          {12, false, 9}, {7, false, 6},  {6, false, 6}};
    for (const Case& c : cases) {
        editor->SetFont(wxFont(wxFontInfo(c.from).FaceName("Times New Roman")));
        const int unit = editor->HalfUnit();
        editor->StepFontSize(c.larger);
        EXPECT_EQ(c.to, editor->Metrics().pointSize) << c.from;
        EXPECT_EQ(c.to, editor->GetFont().GetPointSize()) << c.from;
        // The window font renews the unit.
        if (c.to > c.from) EXPECT_GT(editor->HalfUnit(), unit);
        if (c.to == c.from) EXPECT_EQ(editor->HalfUnit(), unit);
    }
}

TEST_F(EditorTest, MeasuringNestsAndMeasuresRuns)
{
    editor->BeginMeasuring();
    editor->BeginMeasuring();
    const TextExtent ab = editor->MeasureText(L"ab", 2);
    const TextExtent a = editor->MeasureText(L"ab", 1);
    EXPECT_GT(ab.width, a.width);
    EXPECT_GT(ab.height, 0);
    EXPECT_EQ(0, editor->MeasureText(L"ab", 0).width);
    // A label left open measures its '[' as a blank in the label font.
    const TextExtent open = editor->MeasureSegmentedText(L"a[bc", 4, true);
    editor->SelectCachedFont(TextMeasurer::CachedFont::Label);
    const int label = editor->MeasureText(L" bc", 3).width;
    editor->SelectCachedFont(TextMeasurer::CachedFont::Plain);
    EXPECT_EQ(a.width + label, open.width);
    editor->EndMeasuring();
    EXPECT_TRUE(editor->IsMeasuring());
    editor->EndMeasuring();
    EXPECT_FALSE(editor->IsMeasuring());
    EXPECT_EQ(0, editor->MeasureText(L"ab", 2).width);
}

TEST_F(EditorTest, SelectionChangesAreRecordedForMacros)
{
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    recorder.StartRecording();
    const auto commands = [&] {
        int n = 0;
        for (QMXmlNode* c = recorder.Macro().GetRoot()->GetChildren(); c; c = c->GetNext()) ++n;
        return n;
    };
    SelectionRec& selection = editor->Selection();
    selection.Set(TextPos{0, 1}, TextPos{0, 1}, true);  // unchanged
    EXPECT_EQ(0, commands());
    selection.Set(TextPos{1, 1}, TextPos{0, 1}, false);  // not asked to record
    EXPECT_EQ(0, commands());
    selection.Set(TextPos{2, 1}, TextPos{3, 1}, true);
    ASSERT_EQ(1, commands());
    QMXmlNode* command = recorder.Macro().GetRoot()->GetChildren();
    EXPECT_STREQ(L"CMD_SETEDITSELECTION", command->GetName().c_str());
    int sx = 0, sy = 0, ex = 0, ey = 0;
    ASSERT_TRUE(MyMacroRecorder::GetRangeAttributes(command->GetProperties(), sx, sy, ex, ey));
    EXPECT_EQ(2, sx);
    EXPECT_EQ(1, sy);
    EXPECT_EQ(3, ex);
    EXPECT_EQ(1, ey);

    // A dialog's editor records nothing.
    auto* dialogEditor = new TQMEdit(&Page(), 5, wxPoint(0, 0), wxSize(100, 100), 0, "e", nullptr,
                                     EditMode::DialogEditor);
    dialogEditor->Selection().Set(TextPos{1, 1}, TextPos{1, 1}, true);
    EXPECT_EQ(1, commands());
    recorder.FinishMacro(wxString());
}

} // namespace

namespace {

// Kept extents are what the device itself measures for the font in use: the same text is
// measured in each font, at another zoom and in another face, and compared with a device
// context of the editor measuring in the same font.
TEST_F(EditorTest, KeptExtentsAreTheDevicesOwn)
{
    editor->SetSegmentStyles(L'3', L'4', 0, 0);
    enum class Pick { Plain, Label, Comment, Large };
    const wchar_t* texts[] = {L"sin(", L"x^2", L"sin(", L"x^2", L"WWW"};
    auto fontOf = [this](Pick pick) {
        switch (pick) {
        case Pick::Label: return editor->MakeFont(L'3', 0);
        case Pick::Comment: return editor->MakeFont(L'4', 0);
        case Pick::Large: return editor->MakeFont(L'q', 20);
        default: return editor->MakeFont(L'0', 0);
        }
    };
    auto measureAll = [&] {
        editor->BeginMeasuring();
        for (Pick pick : {Pick::Plain, Pick::Label, Pick::Comment, Pick::Large}) {
            if (pick == Pick::Large) editor->SelectFormatFont(L'q', 20, false);
            else editor->SelectFormatFont(L'0', 0, false);
            if (pick == Pick::Label) editor->SelectCachedFont(TextMeasurer::CachedFont::Label);
            if (pick == Pick::Comment) editor->SelectCachedFont(TextMeasurer::CachedFont::Comment);
            wxClientDC oracle(editor);
            oracle.SetFont(fontOf(pick));
            for (const wchar_t* text : texts) {
                const unsigned count = static_cast<unsigned>(std::wcslen(text));
                wxCoord w = 0, h = 0;
                oracle.GetTextExtent(wxString(text, count), &w, &h);
                const TextExtent kept = editor->MeasureText(text, count);
                EXPECT_EQ(w, kept.width) << static_cast<int>(pick) << " " << text;
                EXPECT_EQ(h, kept.height) << static_cast<int>(pick) << " " << text;
            }
        }
        editor->SelectFormatFont(L'0', 0, false);
        editor->EndMeasuring();
    };
    const long long start = editor->DeviceMeasurements();
    measureAll();
    // Each distinct run once per font (the bracket measured with every plain font as well).
    const long long first = editor->DeviceMeasurements() - start;
    EXPECT_LE(first, 4 * 3 + 2);
    measureAll();
    EXPECT_EQ(first, editor->DeviceMeasurements() - start);
    EXPECT_GT(editor->ExtentCache().Hits(), 0);

    editor->SetZoom(1.5f);
    measureAll();
    EXPECT_GT(editor->DeviceMeasurements() - start, first);
    editor->SetFont(wxFont(wxFontInfo(14).FaceName("DejaVu Sans Mono")));
    measureAll();
}

// Runs of numbers are measured once per shape (digits as 0): every line of a value table still
// measures exactly what the device measures for it, in each face, size and weight, and lines of
// one shape cost the device one measurement.
TEST_F(EditorTest, NumberRunsMeasureAsTheDeviceDoes)
{
    std::vector<std::wstring> lines;
    for (int i = 0; i < 400; ++i) {
        const double x = (i - 200) * 0.0371, y = std::sin(x * 7) * std::pow(10.0, i % 13 - 6);
        lines.push_back(wxString::Format("%.15g %.15g", x, y).ToStdWstring());
        lines.push_back(wxString::Format("%.4fm  -%.3ek", y, x).ToStdWstring());
    }
    for (const wchar_t* odd : {L"1", L"11111111", L"1.1 7.7", L"-0.5", L"10,25;3", L"\u00b5 9", L"12 (34)"})
        lines.push_back(odd);
    const wxFont fonts[] = {editor->GetFont(), wxFont(wxFontInfo(11).FaceName("Times New Roman")),
                            wxFont(wxFontInfo(14).FaceName("DejaVu Sans Mono")),
                            wxFont(wxFontInfo(9).FaceName("Liberation Sans").Bold()),
                            wxFont(wxFontInfo(23).FaceName("DejaVu Serif").Italic())};
    // Faces whose digits are equally wide and kerned alike.
    const std::set<wxString> measuredByShape = {"DejaVu Sans Mono", "Liberation Sans", "DejaVu Serif",
                                                "Times New Roman"};
    for (const wxFont& font : fonts) {
        SCOPED_TRACE(font.GetFaceName().ToStdString());
        editor->SetFont(font);
        editor->BeginMeasuring();
        editor->SelectFormatFont(L'0', 0, true);
        wxClientDC oracle(editor);
        oracle.SetFont(editor->MakeFont(L'0', 0));
        // The first run of numbers in a font has the device measure the font's digits.
        editor->MeasureText(L"1", 1);
        const long long start = editor->DeviceMeasurements();
        for (const std::wstring& line : lines) {
            wxCoord w = 0, h = 0;
            oracle.GetTextExtent(wxString(line), &w, &h);
            const TextExtent kept = editor->MeasureText(line.c_str(), static_cast<unsigned>(line.size()));
            EXPECT_EQ(w, kept.width) << line;
            EXPECT_EQ(h, kept.height) << line;
        }
        if (measuredByShape.count(font.GetFaceName()))
            EXPECT_LT(editor->DeviceMeasurements() - start, static_cast<long long>(lines.size()) / 3);
        editor->EndMeasuring();
    }
}

// A very long run is measured in pieces, which the toolkit shapes with far less memory than the
// whole: its width stays within a pixel a piece of the device's measure of the whole run.
TEST_F(EditorTest, LongRunsMeasureNearTheWholeRun)
{
    std::wstring run;
    while (run.size() < 30000) run += L"X+SIN(X)*2-";
    std::wstring words;
    while (words.size() < 30000) words += L"abcdefghij";
    editor->BeginMeasuring();
    editor->SelectFormatFont(L'0', 0, true);
    wxClientDC oracle(editor);
    oracle.SetFont(editor->MakeFont(L'0', 0));
    for (const std::wstring& text : {run, words}) {
        wxCoord w = 0, h = 0;
        oracle.GetTextExtent(wxString(text), &w, &h);
        const long long before = editor->DeviceMeasurements();
        const TextExtent measured = editor->MeasureText(text.c_str(), static_cast<unsigned>(text.size()));
        const long long pieces = editor->DeviceMeasurements() - before;
        EXPECT_GE(pieces, 8);
        EXPECT_NEAR(w, measured.width, pieces);
        EXPECT_EQ(h, measured.height);
    }
    editor->EndMeasuring();
}

} // namespace
