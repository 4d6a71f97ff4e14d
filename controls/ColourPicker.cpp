/*
 * Converts between stored colour numbers and toolkit colours, and lets the user change such a
 * number in a modal dialog.
 */
#include "controls/ColourPicker.h"

#include <wx/cmndata.h>
#include <wx/colordlg.h>

wxColour ColourFromValue(uint32_t value) {
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return wxColour(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

uint32_t ValueFromColour(const wxColour& colour) {
    return colour.Red() + (uint32_t{colour.Green()} << 8) + (uint32_t{colour.Blue()} << 16);
}

void ChooseColour(wxWindow* parent, uint32_t& colour, const wxString& title) {
    wxColourData data;
    data.SetColour(ColourFromValue(colour));
    wxColourDialog dialog(parent, &data);
    dialog.SetTitle(title);
    if (dialog.ShowModal() == wxID_OK) colour = ValueFromColour(dialog.GetColourData().GetColour());
}
