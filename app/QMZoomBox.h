#pragma once
// The main tool bar's combo box of zoom percentages. Enter sends one text-entered command to
// the parent; the main frame turns it (or a chosen entry) into the zoom.

#include "app/ZoomValue.h"

#include <wx/arrstr.h>
#include <wx/combobox.h>

class QMZoomBox : public wxComboBox {
public:
    QMZoomBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
              const wxString& name = "comboBox");

    // "200%" down to "25%".
    static const wxArrayString& Choices();

    // The zoom the box stands for: the chosen entry when there is one, else the typed text.
    // A value outside the allowed range is replaced by 100 and the box then shows "100%".
    static ZoomValue Read(wxComboBox& box);

    // The size that shows the widest value the box can hold ("1000%") whole.
    wxSize FittingSize() const;

private:
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);

    wxDECLARE_EVENT_TABLE();
};
