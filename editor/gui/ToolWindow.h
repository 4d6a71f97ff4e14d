#pragma once
// A small tip: one line of text on the system's tip colour inside a thin black frame. It is a
// popup, so that it may reach beyond its parent and the tabbed document notebook does not hide
// it; it is placed in screen coordinates.

#include "expr/FastString.h"

#include <wx/popupwin.h>

class wxStaticText;

class ToolWindow : public wxPopupWindow {
public:
    explicit ToolWindow(wxWindow* parent);

    // Shows the text, growing the window to it where it is smaller (it never shrinks), raised
    // above the others.
    void SetText(const FastString<wchar_t>& text);
    wxString GetText() const;

private:
    void OnPaint(wxPaintEvent& event);

    wxStaticText* label_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};
