#pragma once
// The main frame's status bar. A new text is drawn in the next ordinary paint: the toolkit's
// own bar repaints the whole frame at once, and a document that is still being built (its tab
// added but not yet laid out) would be drawn half made, which GTK reports as a warning.

#include <wx/statusbr.h>

class QMStatusBar : public wxStatusBar {
public:
    QMStatusBar(wxWindow* parent, wxWindowID id, long style, const wxString& name)
        : wxStatusBar(parent, id, style, name) {}

protected:
    void DoUpdateStatusText(int field) override;
};
