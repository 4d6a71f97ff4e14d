/*
 * Translates between the stored font record and the toolkit's font, and runs the font dialog on
 * such a record. ChooseFont builds the initial font with FontFromRec and, only after OK, writes
 * the choice back with StoreChosenFont. The colour travels beside the font, because wxFont has
 * none.
 */
#include "controls/FontPicker.h"

#include "controls/ColourPicker.h"

#include <wx/cmndata.h>
#include <wx/fontdlg.h>

#include <cwchar>

namespace {

// Bits of FontRec::Style, which can be combined: 5 is bold and underlined.
constexpr int32_t StyleBold = 1;
constexpr int32_t StyleItalic = 2;
constexpr int32_t StyleUnderline = 4;

#ifdef __WXGTK__
// The GTK font chooser has no underline switch and no colour: the colour simply comes back as
// it was given, the underline bit has to be kept from the record.
constexpr bool FontDialogOffersUnderline = false;
#else
constexpr bool FontDialogOffersUnderline = true;
#endif

// The sign selects the unit: 12 means 12 points, -16 a height of 16 pixels, and 0 leaves the size
// to the toolkit's default.
wxFontInfo SizedFontInfo(int32_t stored) {
    const int32_t size = ClampFontSize(stored);
    if (size > 0) return wxFontInfo(size);
    if (size < 0) return wxFontInfo(wxSize(0, -size));
    return wxFontInfo();
}

}  // namespace

wxFont FontFromRec(const FontRec& font) {
    wxFontInfo info = SizedFontInfo(font.Size);
    info.Family(wxFONTFAMILY_DEFAULT)
        .Style((font.Style & StyleItalic) ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL)
        .Weight((font.Style & StyleBold) ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL)
        .Underlined((font.Style & StyleUnderline) != 0)
        .Encoding(wxFONTENCODING_DEFAULT);
    if (!font.FaceName.IsEmpty()) info.FaceName(wxString(font.FaceName.c_str()));
    return wxFont(info);
}

void StoreChosenFont(FontRec& font, const wxFont& chosen, const wxColour& colour,
                     bool keepUnderline) {
    // Must be read before Style is overwritten below, since the old underline bit may have to
    // survive.
    bool underline = keepUnderline ? (font.Style & StyleUnderline) != 0 : chosen.GetUnderlined();
    // Always stored in points, so a record that held a negative pixel height changes its unit
    // after OK.
    font.Size = chosen.GetPointSize();
    SetFixedText(font.FaceName, chosen.GetFaceName().wc_str());
    // Style is rebuilt from nothing: bits other than these three are lost, and a weight other than
    // exactly bold is stored as not bold.
    font.Style = (chosen.GetWeight() == wxFONTWEIGHT_BOLD ? StyleBold : 0) |
                 (chosen.GetStyle() == wxFONTSTYLE_ITALIC ? StyleItalic : 0) |
                 (underline ? StyleUnderline : 0);
    font.Color = ValueFromColour(colour);
}

void ChooseFont(wxWindow* parent, FontRec& font, const wxString& title) {
    wxFontData data;
    data.SetInitialFont(FontFromRec(font));
    data.SetColour(ColourFromValue(font.Color));
    wxFontDialog dialog(parent, data);
    dialog.SetTitle(title);
    if (dialog.ShowModal() != wxID_OK) return;
    const wxFontData& chosen = dialog.GetFontData();
    StoreChosenFont(font, chosen.GetChosenFont(), chosen.GetColour(), !FontDialogOffersUnderline);
}
