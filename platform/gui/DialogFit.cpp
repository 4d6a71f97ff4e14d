#include "platform/gui/DialogFit.h"

#include <wx/choicdlg.h>
#include <wx/dcscreen.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/time.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdlib>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

namespace {

// A list row holds a line of text and the list's own padding above and below it.
constexpr int RowPadding = 8;
constexpr int ListFrame = 6;

#ifdef __WXGTK__
// The toolkit offers no size for its native message box, which it makes only when the box is
// shown: GTK's own call does it, found in the GTK library the toolkit has loaded.
void RequestWidth(wxDialog& dialog, int width) {
    using SetSizeRequest = void (*)(GtkWidget*, int, int);
    static const auto setSizeRequest =
        reinterpret_cast<SetSizeRequest>(dlsym(RTLD_DEFAULT, "gtk_widget_set_size_request"));
    if (setSizeRequest && dialog.GetHandle()) setSizeRequest(dialog.GetHandle(), width, -1);
}
#endif

}  // namespace

void DialogFit::Install() {
    static DialogFit* hook = [] {
        auto* installed = new DialogFit;
        installed->Register();
        return installed;
    }();
    (void)hook;
}

int DialogFit::CaptionWidth(const wxDialog& dialog) {
    wxScreenDC dc;
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
    return dc.GetTextExtent(dialog.GetTitle()).x + CaptionMargin;
}

void DialogFit::FitList(wxAnyChoiceDialog& dialog) {
    wxListBox* list = nullptr;
    for (wxWindow* child : dialog.GetChildren())
        if (auto* box = dynamic_cast<wxListBox*>(child)) list = box;
    if (!list) return;
    const int rows = std::min(static_cast<int>(list->GetCount()), MaxListRows);
    const int height = rows * (list->GetCharHeight() + RowPadding) + ListFrame;
    if (list->GetMinSize().y >= height) return;
    list->SetMinSize(wxSize(list->GetMinSize().x, height));
    dialog.SetMinSize(wxDefaultSize);
    if (wxSizer* sizer = dialog.GetSizer()) sizer->SetSizeHints(&dialog);
    const int width = std::max(dialog.GetSize().x, CaptionWidth(dialog));
    dialog.SetSize(width, dialog.GetSize().y);
    dialog.Centre();
}

void DialogFit::KeepOverParent(wxDialog& dialog) {
    dialog.CentreOnParent();
    // A window manager may still put a new dialog where its own rule says (a corner of the
    // screen): a move it makes while the dialog opens brings the dialog back over its parent.
    const wxLongLong opened = wxGetLocalTimeMillis();
    const wxWeakRef<wxDialog> weak(&dialog);
    dialog.Bind(wxEVT_MOVE, [weak, opened](wxMoveEvent& event) {
        event.Skip();
        if (!weak || wxGetLocalTimeMillis() - opened > PlacementTimeMs) return;
        wxWindow* parent = weak->GetParent();
        if (!parent) return;
        const wxPoint centre = weak->GetScreenRect().GetPosition() + weak->GetSize() / 2;
        const wxRect over = parent->GetScreenRect();
        const wxPoint wanted = over.GetPosition() + over.GetSize() / 2;
        if (std::abs(centre.x - wanted.x) > PlacementSlack || std::abs(centre.y - wanted.y) > PlacementSlack)
            weak->CallAfter([weak] {
                if (weak) weak->CentreOnParent();
            });
    });
}

int DialogFit::Enter(wxDialog* dialog) {
    if (auto* choice = dynamic_cast<wxAnyChoiceDialog*>(dialog)) {
        FitList(*choice);
        KeepOverParent(*choice);
    } else if (dynamic_cast<wxMessageDialog*>(dialog)) {
#ifdef __WXGTK__
        // The native box exists once it is shown, which is when the next events are handled.
        const wxWeakRef<wxDialog> box(dialog);
        const int width = CaptionWidth(*dialog);
        dialog->CallAfter([box, width] {
            if (box) RequestWidth(*box, width);
        });
#endif
    }
    return wxID_NONE;
}
