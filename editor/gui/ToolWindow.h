#pragma once
// A small tip: one line of text on the system's tip colour inside a thin black frame. It is a
// popup, so that it may reach beyond its parent and the tabbed document notebook does not hide
// it; it is placed in screen coordinates.

#include "expr/FastString.h"

#include <wx/popupwin.h>
#include <wx/weakref.h>

class wxStaticText;

class ToolWindow : public wxPopupWindow {
public:
    explicit ToolWindow(wxWindow* parent);

    // Shows the text, growing the window to it where it is smaller (it never shrinks), raised
    // above the others.
    void SetText(const FastString<wchar_t>& text);
    wxString GetText() const;
    // Mouse buttons pressed on the tip go to the window below it: the tip hides and the
    // button events reach the target at the same screen point.
    void PassClicksTo(wxWindow& target);

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouseButton(wxMouseEvent& event);

    wxStaticText* label_ = nullptr;
    wxWeakRef<wxWindow> clickTarget_;

    wxDECLARE_EVENT_TABLE();
};
