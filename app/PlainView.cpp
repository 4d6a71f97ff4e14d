/*
 * A document view in an MDI child frame with its own menu bar, which counts the single-value
 * commands it receives. OnCreate builds the frame and OnClose takes it down.
 */
#include "app/PlainView.h"

#include "app/MenuFactory.h"

#include <wx/app.h>
#include <wx/docmdi.h>
#include <wx/xrc/xmlres.h>

wxIMPLEMENT_DYNAMIC_CLASS(PlainView, wxView);

bool PlainView::OnCreate(wxDocument* document, long) {
    auto* parent = wxDynamicCast(wxTheApp->GetTopWindow(), wxDocMDIParentFrame);
    // Without an MDI parent as top window, creation fails before anything is allocated.
    if (!parent) return false;
    auto* frame = new wxDocMDIChildFrame(document, this, parent, wxID_ANY, wxEmptyString);
    wxFileHistory* history = document->GetDocumentManager()->GetFileHistory();
    frame->SetMenuBar(MenuFactory::MakeDocumentMenuBar(history));
    MenuFactory::DetachFileMenuOnDestroy(*frame, history);
    SetFrame(frame);
    Bind(wxEVT_MENU, &PlainView::OnSingleValue, this, XRCID("ICM_SINGLEVALUE"));
    frame->Show();
    return true;
}

bool PlainView::OnClose(bool deleteWindow) {
    // The base class may refuse the close; view and frame then stay untouched.
    if (!wxView::OnClose(deleteWindow)) return false;
    Activate(false);
    if (deleteWindow && GetFrame()) {
        GetFrame()->Destroy();
        // Clears the pointer so that the view no longer refers to the destroyed frame.
        SetFrame(nullptr);
    }
    return true;
}

void PlainView::OnSingleValue(wxCommandEvent&) { ++singleValueRequests_; }
