#pragma once
// An equations window on the document page: a movable, resizable frame holding one small
// editor (the pane) in which the user writes the equations the solver works on.

#include "controls/TQMTabParentControl.h"
#include "editor/gui/TQMEditSearch.h"

class TQMEdit;

// The pane of an equations window: it tells its window when it gains and loses the focus and
// has a context menu of its own.
class TQMChildEdit : public TQMEditSearch {
public:
    TQMChildEdit() = default;
    TQMChildEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                 long style, const wxString& name, const ZahlFormatObj::NumListFormat* format,
                 EditMode mode)
        : TQMEditSearch(parent, id, pos, size, style, name, format, mode)
    {
    }

    void OnSetFocusChild(wxFocusEvent& event);
    void OnKillFocusChild(wxFocusEvent& event);
    void OnContextMenuChild(wxMouseEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS(TQMChildEdit);
    wxDECLARE_EVENT_TABLE();
};

class TQMEquationsControl : public TQMTabParentControl {
public:
    // Where the pane starts inside the window, on every side.
    static constexpr int Inset = 10;

    TQMEquationsControl() = default;
    TQMEquationsControl(TQMEdit* parent, int id, const wxPoint& pos, const wxSize& size,
                        long style, const ZahlFormatObj::NumListFormat* format,
                        bool scrollTrack);

    // All lines of the pane with their format codes, joined by "\r\n".
    void GetText(FastString<wchar_t>& out);
    TQMChildEdit* Pane() const;

    void DrawContent(wxDC& dc, bool scaled, const wxSize& size) override;
    double GetAspectRatio() override;

    void OnKeyDownEquations(wxKeyEvent& event);
    void OnPaint(wxPaintEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS(TQMEquationsControl);
    wxDECLARE_EVENT_TABLE();
};
