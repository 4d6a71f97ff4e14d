// Replace all and the text strip, each beside a yardstick in the same run (median of five):
// - replacing all 1,000 matches in a 200 KB text against the same 1,000 replacements made by
//   selecting each match and inserting the new text (target: replace all <= 1.5 x those);
// - the strip's idle check with nothing changed, the caret on line 10,000 of 20,000, against
//   the same check on a one-line document (target: <= 2 x).
// Part of the editor_window program (argument "search" runs only these).

#include "bench/median.h"
#include "editor/gui/TQMEditPlainView.h"
#include "editor/gui/TQMEditSearch.h"

#include <wx/app.h>
#include <wx/docmdi.h>
#include <wx/docview.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void Pump(int milliseconds)
{
    wxStopWatch watch;
    do {
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        while (loop && loop->Pending()) loop->Dispatch();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxMilliSleep(2);
    } while (watch.Time() < milliseconds);
}

template <class F>
double Ms(F f)
{
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

constexpr int Matches = 1000;

// 1,000 lines of 200 characters, each with one match of "alpha".
std::wstring SearchText()
{
    std::wstring text;
    for (int n = 0; n < Matches; ++n) {
        std::wstring line = L"g" + std::to_wstring(n) + L"(x) = alpha*x";
        while (line.size() < 198) line += L" + b_long_name";
        line.resize(198);
        text += line + L"\r\n";
    }
    return text;
}

void Load(TQMEditSearch& editor, const std::wstring& text)
{
    editor.ClearAll();
    editor.InsertText(text.c_str(), false, false, false);
    editor.SetSelection(0, 0, false);
    editor.Undo().Reset();
}

void MeasureReplaceAll(wxWindow& parent)
{
    auto* editor = new TQMEditSearch(&parent, 1000, wxPoint(0, 40), wxSize(800, 500),
                                     wxVSCROLL | wxHSCROLL | wxWANTS_CHARS, "QM_Edit_Search",
                                     nullptr, EditMode::FunctionEditor);
    const std::wstring text = SearchText();
    std::vector<unsigned> matches;
    for (size_t at = text.find(L"alpha"); at != std::wstring::npos; at = text.find(L"alpha", at + 1))
        matches.push_back(static_cast<unsigned>(at));
    std::vector<double> all, one;
    bool complete = true;
    for (int round = 0; round < 5; ++round) {
        Load(*editor, text);
        editor->FindData().SetFindString("alpha");
        editor->FindData().SetReplaceString("omega");
        editor->FindData().SetFlags(wxFR_DOWN | wxFR_MATCHCASE);
        all.push_back(Ms([&] { editor->SearchNext(TQMEditSearch::ReplaceAll); }));
        complete = complete && std::wstring(editor->GetPlainText()).find(L"alpha") == std::wstring::npos;
        Load(*editor, text);
        // The replacement is as long as the match: the positions stay.
        one.push_back(Ms([&] {
            for (unsigned at : matches) {
                editor->SetSelection(at, at + 5, true);
                editor->InsertText(L"omega", true, true, true);
            }
        }));
    }
    const double a = Median(all), o = Median(one);
    std::printf("replace all of %d matches in %zu characters against %d InsertText calls (median of 5)%s\n",
                Matches, text.size(), Matches, complete ? "" : " (NOT ALL REPLACED)");
    std::printf("  replace all %8.1f ms, inserts %8.1f ms, ratio %.2f (target <= 1.5)\n", a, o, a / o);
    editor->Destroy();
}

class BenchView : public wxView {
public:
    void OnDraw(wxDC*) override {}
};

// Idle checks of the strip while editor has the focus, the caret on line (from 0); ms for
// 100,000.
double StripIdle(TQMEditPlainView& strip, TQMEditSearch& editor, int line, long& rewrites)
{
    editor.Show();
    wxUIActionSimulator sim;
    const wxPoint inside = editor.GetScreenPosition() + wxPoint(40, 40);
    sim.MouseMove(inside);
    editor.SetFocus();
    for (int i = 0; i < 100 && wxWindow::FindFocus() != &editor; ++i) Pump(10);
    const unsigned at = editor.GetLineStart(line) + 2;
    editor.SetSelection(at, at, true);
    Pump(50);
    wxIdleEvent idle;
    strip.OnIdle(idle);  // shows the line once
    const long before = strip.Rewrites();
    std::vector<double> times;
    for (int round = 0; round < 5; ++round)
        times.push_back(Ms([&] {
            for (int n = 0; n < 100000; ++n) {
                wxIdleEvent event;
                strip.OnIdle(event);
            }
        }));
    rewrites = strip.Rewrites() - before;
    editor.Hide();
    return Median(times);
}

void MeasureStrip()
{
    // The strip shows a line only in the active child frame of a document parent frame.
    auto* manager = new wxDocManager;
    auto* top = new wxDocMDIParentFrame(manager, nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(900, 700));
    wxTheApp->SetTopWindow(top);
    top->Show();
    auto* document = new wxDocument;
    auto* view = new BenchView;
    view->SetDocument(document);
    auto* child = new wxDocMDIChildFrame(document, view, top, wxID_ANY, "document");
    auto* strip = new TQMEditPlainView(child, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxTE_READONLY | wxTE_NOHIDESEL);
    strip->SetSize(0, 0, 800, strip->GetSize().y);
    const auto makeEditor = [&](int lines) {
        auto* editor = new TQMEditSearch(child, wxID_ANY, wxPoint(0, 40), wxSize(800, 500),
                                         wxVSCROLL | wxHSCROLL | wxWANTS_CHARS, "QM_Edit_Search",
                                         nullptr, EditMode::FunctionEditor);
        BruchArrObj& list = editor->Lines();
        list.Reset();
        list.Select(1);
        for (int i = 0; i < lines; ++i) {
            if (i > 0) list.AppendNew();
            list.Current().text = L"f(x) = x^2 + 3*x + 1\\(x+2)";
        }
        editor->BeginMeasuring();
        editor->LayoutLines(1, editor->LineCount(), false);
        editor->EndMeasuring();
        editor->Hide();
        return editor;
    };
    TQMEditSearch* large = makeEditor(20000);
    TQMEditSearch* small = makeEditor(1);
    child->Show();
    child->Activate();
    Pump(200);
    long largeRewrites = 0, smallRewrites = 0;
    const double l = StripIdle(*strip, *large, 9999, largeRewrites);
    const double s = StripIdle(*strip, *small, 0, smallRewrites);
    std::printf("text strip idle check with nothing changed, 100,000 checks (median of 5)%s\n",
                largeRewrites + smallRewrites == 0 ? "" : " (THE STRIP WAS REWRITTEN)");
    std::printf("  line 10,000 of 20,000 %8.3f ms, one-line document %8.3f ms, ratio %.2f (target <= 2)\n",
                l, s, l / s);
    if (strip->GetValue().empty()) std::printf("  (the strip showed nothing: the editor lacked the focus)\n");
    top->Destroy();
    Pump(100);
}

}  // namespace

void MeasureSearchAndStrip(wxWindow& parent)
{
    MeasureReplaceAll(parent);
    MeasureStrip();
}
