// The clipboard commands and paste of TQMView (the class's other files: see TQMView.h). Copy,
// cut, undo and redo belong to the focused editor or page window; paste is decided here: text
// goes into the focused editor, a diagram becomes a new diagram window, a picture a new picture
// window of the function editor. The clipboard is asked only by the paste itself; menu updates
// read what the clipboard state knows.

#include "app/TQMView.h"

#include "app/MyApp.h"
#include "app/PasteChoice.h"
#include "controls/TQMBitmapControl.h"
#include "controls/TQMMetafileControl.h"
#include "diagram/DiagramClipboardRecord.h"
#include "diagram/gui/TQMGraphControl.h"
#include "document/gui/TQMDocument.h"
#include "editor/gui/TQMEditSearch.h"
#include "platform/gui/ClipboardState.h"
#include "platform/gui/PictureClipboard.h"

#include <wx/choicdlg.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/weakref.h>

#include <algorithm>
#include <vector>

namespace {

constexpr long PictureStyle = wxCLIP_SIBLINGS | wxFULL_REPAINT_ON_RESIZE;
const wxPoint PastedPicturePlace(10, 10);
// The X server takes no window wider or taller than this.
constexpr int MaxPictureSide = 32000;

const wxDataFormat& DiagramFormat() { return wxGetApp().DiagramClipboardFormat; }

// The clipboard state reports these too, not only text and bitmaps.
void WatchPasteFormats() {
    ClipboardState& state = ClipboardState::Get();
    state.Watch(PictureClipboard::EmfFormat());
    state.Watch(DiagramFormat());
    state.Watch(wxGetApp().TextDataClipboardFormat);
}

// What the open clipboard offers; the clipboard state learns it as well.
ClipboardOffer ReadOffer() {
    std::vector<wxDataFormat> found;
    auto offers = [&found](const wxDataFormat& format) {
        const bool supported = wxTheClipboard->IsSupported(format);
        if (supported) found.push_back(format);
        return supported;
    };
    ClipboardOffer offer;
    const bool unicode = offers(wxDataFormat(wxDF_UNICODETEXT));
    offer.text = offers(wxDataFormat(wxDF_TEXT)) || unicode;
    const bool metafile = offers(PictureClipboard::EmfFormat());
    offer.picture = offers(wxDataFormat(wxDF_BITMAP)) || metafile;
    offer.textMarker = offers(wxGetApp().TextDataClipboardFormat);
    offer.diagram = offers(DiagramFormat());
    ClipboardState::Get().NoteFound(found);
    return offer;
}

// Whether a new diagram could take anything from the open clipboard: its settings record is
// whole, or graphs or text come beside it.
bool DiagramPasteUsable() {
    if (wxTheClipboard->IsSupported(wxGetApp().GraphClipboardFormat) ||
        wxTheClipboard->IsSupported(wxDataFormat(wxDF_UNICODETEXT)) ||
        wxTheClipboard->IsSupported(wxDataFormat(wxDF_TEXT)))
        return true;
    wxCustomDataObject record(DiagramFormat());
    return wxTheClipboard->GetData(record) && record.GetSize() >= DiagramClipboardRecord::Size;
}

// A diagram's own handler takes the event; nothing the diagram leaves climbs on to the
// function editor, which would paste text instead.
bool HandToDiagram(wxWindow& diagram, wxEvent& event) {
    wxPropagationDisabler onlyHere(event);
    return diagram.GetEventHandler()->ProcessEvent(event);
}

// A metafile's own size, kept within what a window can be; none when the header names none.
wxSize PictureSize(wxSize natural) {
    if (natural.x <= 0 || natural.y <= 0) return wxSize();
    const double side = MaxPictureSide;
    const double scale = std::min({1.0, side / natural.x, side / natural.y});
    return wxSize(std::max(1, int(natural.x * scale)), std::max(1, int(natural.y * scale)));
}

}  // namespace

wxWindow* TQMView::EditCommandTarget() const {
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus || !functionEditor) return nullptr;
    if (focus == functionEditor || DirectChildOfEditor(focus) || dynamic_cast<TQMEdit*>(focus)) return focus;
    return nullptr;
}

// The view takes the command even when no window may have it, so that routing offers it to no
// other window and a macro records it once.
void TQMView::OnEditCommand(wxCommandEvent& event) {
    if (wxWindow* target = EditCommandTarget()) target->GetEventHandler()->ProcessEvent(event);
    event.Skip(false);
}

void TQMView::OnUpdateEditCommand(wxUpdateUIEvent& event) {
    if (wxWindow* target = EditCommandTarget())
        target->GetEventHandler()->ProcessEvent(event);
    else
        event.Enable(false);
    event.Skip(false);
}

void TQMView::OnPaste(wxCommandEvent& event) {
    event.Skip(false);
    if (!functionEditor) return;
    wxWindow* focus = wxWindow::FindFocus();
    if (activeDiagram && focus == activeDiagram) {
        HandToDiagram(*activeDiagram, event);
        event.Skip(false);
        return;
    }
    const wxWeakRef<wxWindow> focusBefore(focus);
    WatchPasteFormats();
    wxTheClipboard->UsePrimarySelection(false);
    ClipboardOffer offer;
    if (wxTheClipboard->Open()) {
        offer = ReadOffer();
        wxTheClipboard->Close();
    }

    wxString chosen;
    if (PasteChoice::Ask(offer)) {
        wxArrayString entries;
        for (const wxString& entry : PasteChoice::Entries(offer)) entries.Add(entry);
        wxSingleChoiceDialog dialog(functionEditor, _("Select clipboard format to insert"), _("Insert data"),
                                    entries, static_cast<void**>(nullptr), wxCHOICEDLG_STYLE);
        if (dialog.ShowModal() == wxID_OK && dialog.GetSelection() >= 0)
            chosen = entries[dialog.GetSelection()];
    }
    if (!functionEditor) return;

    wxUpdateUIEvent editorPaste(wxID_PASTE);
    functionEditor->UpdatePasteUI(editorPaste);
    if (PasteChoice::TakesGraphics(editorPaste.GetEnabled(), chosen)) {
        PasteGraphics(event);
    } else if (auto* editor = dynamic_cast<TQMEdit*>(focusBefore.get())) {
        editor->OnPaste(event);
    }
    event.Skip(false);
}

void TQMView::PasteGraphics(wxCommandEvent& event) {
    if (!wxTheClipboard->Open()) return;
    if (wxTheClipboard->IsSupported(DiagramFormat())) {
        // The new diagram reads the clipboard itself; a record cut short would leave it empty.
        const bool usable = DiagramPasteUsable();
        wxTheClipboard->Close();
        if (!usable) {
            wxMessageBox(_("The clipboard data could not be read completely."), "Quarvelmatix",
                         wxOK | wxICON_EXCLAMATION, wxGetApp().GetTopWindow());
            return;
        }
        AddDefaultDiagram();
        if (activeDiagram) HandToDiagram(*activeDiagram, event);
        if (document) document->Modify(true);
        return;
    }
    if (wxTheClipboard->IsSupported(PictureClipboard::EmfFormat()) ||
        wxTheClipboard->IsSupported(wxDataFormat(wxDF_BITMAP)))
        InsertClipboardPicture();
    wxTheClipboard->Close();
}

void TQMView::InsertClipboardPicture() {
    if (!functionEditor) return;
    // Pictures of other programs that do not decode give no window, not the toolkit's message.
    wxLogNull quiet;
    wxPictureControl* picture = nullptr;
    if (wxTheClipboard->IsSupported(PictureClipboard::EmfFormat())) {
        wxCustomDataObject data(PictureClipboard::EmfFormat());
        if (wxTheClipboard->GetData(data)) {
            EnhMetaFile metafile(static_cast<const uint8_t*>(data.GetData()), data.GetSize());
            const wxSize size = PictureSize(metafile.GetNaturalSize());
            if (metafile.IsOk() && size.x > 0) {
                auto* window = new TQMMetafileControl(functionEditor, 0, std::move(metafile),
                                                      PastedPicturePlace, size, PictureStyle, "panel");
                window->SetSize(size);
                picture = window;
            }
        }
    }
    // A metafile that does not decode leaves the bitmap the same copy offers beside it.
    if (!picture && wxTheClipboard->IsSupported(wxDataFormat(wxDF_BITMAP))) {
        wxBitmapDataObject data;
        if (wxTheClipboard->GetData(data) && data.GetBitmap().IsOk()) {
            const wxBitmap& bitmap = data.GetBitmap();
            picture = new TQMBitmapControl(functionEditor, 0, bitmap, PastedPicturePlace, bitmap.GetSize(),
                                           PictureStyle, "panel");
        }
    }
    if (!picture) return;
    picture->ClearBackground();
    picture->SetFocus();
    AddPictureWindow(*picture);
}

void TQMView::OnUpdatePaste(wxUpdateUIEvent& event) {
    event.Skip(false);
    event.Enable(false);
    if (!functionEditor) return;
    if (activeDiagram && wxWindow::FindFocus() == activeDiagram) {
        // The diagram's table has no update row for paste: it is asked directly.
        if (TQMGraphControl* diagram = ActiveGraphControl()) diagram->UpdatePasteUI(event);
        return;
    }
    functionEditor->UpdatePasteUI(event);
    if (event.GetEnabled()) return;
    WatchPasteFormats();
    ClipboardState& state = ClipboardState::Get();
    if (state.Offers(PictureClipboard::EmfFormat()) || state.Offers(wxDataFormat(wxDF_BITMAP)) ||
        state.Offers(DiagramFormat()))
        event.Enable(true);
}
