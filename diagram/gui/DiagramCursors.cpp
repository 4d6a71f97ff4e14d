#include "diagram/gui/DiagramCursors.h"

#include <wx/image.h>

#include "res/cursors/fadenkreuz.xpm"
#include "res/cursors/qmhand.xpm"

namespace {

wxImage FromXpm(const char* const* xpm, int hotX, int hotY) {
    wxImage image(xpm);
    if (!image.IsOk()) return image;
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, hotX);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, hotY);
    return image;
}

// Every diagram window makes both cursors; their pictures are read once per program. Only the
// pictures are kept, not the cursors, which belong to the display.
const wxImage& CursorImage(bool cross) {
    static const wxImage crossImage = FromXpm(fadenkreuz_xpm, 15, 15);
    static const wxImage handImage = FromXpm(qmhand_xpm, 6, 0);
    return cross ? crossImage : handImage;
}

wxCursor ToCursor(const wxImage& image) { return image.IsOk() ? wxCursor(image) : wxCursor(); }

}  // namespace

wxCursor LoadDiagramCursor(const wxString& name) {
    if (name == "IDC_FADENKREUZ") return ToCursor(CursorImage(true));
    if (name == "IDC_QMHAND") return ToCursor(CursorImage(false));
    return wxCursor();
}
