#pragma once

#include "controls/wxResizeableControl.h"
#include "editor/gui/TQMEdit.h"
#include "tests/gui_support/GuiTest.h"

#include <wx/caret.h>
#include <wx/dcmemory.h>
#include <wx/xrc/xmlres.h>

#include <string>
#include <vector>

// A shown editor filling the test page, with the text set line by line (the editing commands
// come later) and the parent counting the editor's modified notifications. The caret does not
// blink unless a test asks for the system's rate: each blink is a small paint of the editor,
// which would upset the tests that count paints.
class EditorTest : public qmtest::GuiTest {
protected:
    void SetUp() override
    {
        systemBlinkTime = wxCaret::GetBlinkTime();
        wxCaret::SetBlinkTime(0);
        qmtest::GuiTest::SetUp();
        Page().Bind(wxEVT_MENU, [this](wxCommandEvent&) { ++modifiedNotes; },
                    XRCID("ICM_SETMODIFIED"));
        editor = new TQMEdit(&Page(), 1000, wxPoint(0, 0), PageSize,
                             wxVSCROLL | wxHSCROLL | wxWANTS_CHARS, "QM_Edit", nullptr,
                             EditMode::FunctionEditor);
        qmtest::Settle();
    }

    void TearDown() override
    {
        qmtest::GuiTest::TearDown();
        wxCaret::SetBlinkTime(systemBlinkTime);
    }
    void BlinkAtTheSystemsRate() { wxCaret::SetBlinkTime(systemBlinkTime); }

    // Replaces the text (of another editor when given); lines may hold format codes (L"\f1..."
    // etc).
    void SetText(const std::vector<std::wstring>& text, TQMEdit* which = nullptr)
    {
        TQMEdit* const target = which ? which : editor;
        BruchArrObj& lines = target->Lines();
        lines.Reset();
        lines.Select(1);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (i > 0) lines.AppendNew();
            lines.Current().text = text[i].c_str();
        }
        target->BeginMeasuring();
        target->LayoutLines(1, target->LineCount(), false);
        target->EndMeasuring();
        target->RefreshAll(true);
        qmtest::Settle();
    }

    // Lines joined by '|'; '~' stands for a code mark.
    void SetJoined(const wchar_t* joined, TQMEdit* which = nullptr)
    {
        TQMEdit* const target = which ? which : editor;
        std::vector<std::wstring> lines(1);
        for (const wchar_t* c = joined; *c; ++c) {
            if (*c == L'|')
                lines.emplace_back();
            else
                lines.back() += *c == L'~' ? FormatStrObj::CodeMark : *c;
        }
        SetText(lines, target);
        target->Undo().Reset();
        target->SetModified(false);
    }
    std::wstring Joined(TQMEdit* which = nullptr)
    {
        TQMEdit& e = which ? *which : *editor;
        std::wstring all;
        for (int l = 1; l <= e.LineCount(); ++l) {
            e.Lines().Select(l);
            std::wstring line(e.Lines().Current().text.c_str());
            for (wchar_t& c : line)
                if (c == FormatStrObj::CodeMark) c = L'~';
            all += (l > 1 ? L"|" : L"") + line;
        }
        return all;
    }
    // The client point inside the character cell in front of (column, line).
    wxPoint PointOf(int column, int line)
    {
        editor->Selection().Set(TextPos{column, line}, TextPos{column, line}, false);
        editor->ScrollCaretIntoView();
        return editor->CaretPixel() + wxPoint(1, editor->HalfUnit());
    }

    BruchType& Line(int n)
    {
        editor->Lines().Select(n);
        return editor->Lines().Current();
    }
    int Units(int n)
    {
        BruchType& line = Line(n);
        return line.extentAbove[1] + line.extentBelow[1] + 2;
    }

    // The editor's lines drawn into a white bitmap of the client size.
    wxImage DrawToImage()
    {
        const wxSize size = editor->GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
            editor->DrawLines(dc, wxRect(size), false);
        }
        return bitmap.ConvertToImage();
    }

    TQMEdit* editor = nullptr;
    int modifiedNotes = 0;
    int systemBlinkTime = 0;
};

// A page window of one flat colour.
class FlatControl : public wxResizeableControl {
public:
    FlatControl(wxWindow* parent, const wxRect& r, const wxColour& colour)
        : wxResizeableControl(parent, wxID_ANY, r.GetPosition(), r.GetSize()), colour_(colour)
    {
        SetBackgroundColour(colour);
    }
    void DrawContent(wxDC& dc, bool, const wxSize& size) override
    {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(colour_));
        dc.DrawRectangle(0, 0, size.x, size.y);
    }

private:
    wxColour colour_;
};
