#include "diagram/gui/DiagramCursors.h"

#include <wx/image.h>

#include "res/cursors/fadenkreuz.xpm"
#include "res/cursors/qmhand.xpm"

namespace {

wxCursor FromXpm(const char* const* xpm, int hotX, int hotY) {
    wxImage image(xpm);
    if (!image.IsOk()) return wxCursor();
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, hotX);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, hotY);
    return wxCursor(image);
}

}  // namespace

wxCursor LoadDiagramCursor(const wxString& name) {
    if (name == "IDC_FADENKREUZ") return FromXpm(fadenkreuz_xpm, 15, 15);
    if (name == "IDC_QMHAND") return FromXpm(qmhand_xpm, 6, 0);
    return wxCursor();
}
