#include "platform/gui/PrinterPageOrigin.h"

#include <wx/dc.h>
#include <wx/dcprint.h>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

namespace {

// The program is built without cairo's headers: the two calls are found in the cairo library
// that the toolkit has loaded. The transformation is cairo_matrix_t: xx, yx, xy, yy, x0, y0.
using Matrix = std::array<double, 6>;
using GetMatrix = void (*)(void* context, Matrix* matrix);
using SetMatrix = void (*)(void* context, const Matrix* matrix);

GetMatrix FindGetMatrix() {
#ifdef __WXGTK__
    static const auto call = reinterpret_cast<GetMatrix>(dlsym(RTLD_DEFAULT, "cairo_get_matrix"));
    return call;
#else
    return nullptr;
#endif
}

SetMatrix FindSetMatrix() {
#ifdef __WXGTK__
    static const auto call = reinterpret_cast<SetMatrix>(dlsym(RTLD_DEFAULT, "cairo_set_matrix"));
    return call;
#else
    return nullptr;
#endif
}

}  // namespace

PrinterPageOrigin::PrinterPageOrigin(wxDC& dc) {
    const GetMatrix get = FindGetMatrix();
    const SetMatrix set = FindSetMatrix();
    // The toolkit's printer DC hands out its cairo context as its handle.
    void* context = dc.IsKindOf(wxCLASSINFO(wxPrinterDC)) ? dc.GetHandle() : nullptr;
    if (!get || !set || !context) return;
    Matrix matrix{};
    get(context, &matrix);
    // A page that GTK turns for the printer keeps GTK's placing.
    if (matrix[1] != 0 || matrix[2] != 0 || (matrix[4] == 0 && matrix[5] == 0)) return;
    saved_ = matrix;
    context_ = context;
    matrix[4] = 0;
    matrix[5] = 0;
    set(context, &matrix);
}

PrinterPageOrigin::~PrinterPageOrigin() {
    if (const SetMatrix set = FindSetMatrix(); context_ && set) set(context_, &saved_);
}
