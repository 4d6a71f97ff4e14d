#include "app/QMMDIChildFrame.h"

#include "app/MyApp.h"
#include "editor/gui/TQMEditPlainView.h"
#include "editor/gui/TQMEditSearch.h"

#include <algorithm>

#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/weakref.h>

#include <algorithm>

namespace {

// Weak: a command may close the document and delete its frame while the frame dispatches it
// (the options command closes every document), and events that follow must not meet it.
wxWeakRef<QMMDIChildFrame> dispatching;

}  // namespace

QMMDIChildFrame* QMMDIChildFrame::Dispatching() { return dispatching; }

// The toolkit hands every event of the frame to the document manager, which gives it to the
// current view; an event of a frame that is not the active one (a notification of its editor)
// must reach the frame's own view instead.
bool QMMDIChildFrame::TryBefore(wxEvent& event) {
    const wxWeakRef<QMMDIChildFrame> previous = dispatching;
    dispatching = this;
    const bool handled = wxDocMDIChildFrame::TryBefore(event);
    dispatching = previous;
    return handled;
}

QMMDIChildFrame::QMMDIChildFrame(wxDocument* document, wxView* view, wxMDIParentFrame* parent)
    : wxDocMDIChildFrame(document, view, parent, wxID_ANY, wxEmptyString, wxDefaultPosition,
                         wxDefaultSize, wxDEFAULT_FRAME_STYLE, "frame") {}

wxVisualAttributes QMMDIChildFrame::GetDefaultAttributes() const {
    if (!defaultAttributes_) defaultAttributes_ = wxDocMDIChildFrame::GetDefaultAttributes();
    return *defaultAttributes_;
}

void QMMDIChildFrame::OnSysColourChanged(wxSysColourChangedEvent& event) {
    defaultAttributes_.reset();
    event.Skip();
}

// The file history keeps a pointer to each File menu it fills.
QMMDIChildFrame::~QMMDIChildFrame() {
    wxMenuBar* bar = GetMenuBar();
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (bar && bar->GetMenuCount() > 0 && manager && manager->GetFileHistory())
        manager->GetFileHistory()->RemoveMenu(bar->GetMenu(0));
}

void QMMDIChildFrame::AttachEditor(TQMEdit* functionEditor) {
    editor = functionEditor;
    strip = new TQMEditPlainView(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxTE_READONLY | wxTE_NOHIDESEL);
    LayoutPanes(nullptr);
}

void QMMDIChildFrame::LayoutPanes(wxPanel* newPanel) {
    if (newPanel) panel = newPanel;
    wxWindow* chosen = nullptr;
    for (wxWindow* child : GetChildren()) {
        if (!dynamic_cast<wxPanel*>(child)) continue;
        if (newPanel) {
            if (child == newPanel) chosen = child;
            else child->Hide();
        } else if (child == panel) {
            chosen = child;
        }
    }
    int w = 0;
    // Hiding the panel takes the keyboard focus from the control inside it that has it.
    wxWindow* focus = wxWindow::FindFocus();
    if (!chosen || !focus || !chosen->IsDescendant(focus)) focus = nullptr;
    if (chosen) {
        w = chosen->GetSize().x;
        chosen->Hide();
    }
    const wxSize client = GetClientSize();
    int h = 0;
    if (strip) {
        // One line high, whatever size the toolkit gave the entry meanwhile.
        const int stripHeight = strip->GetBestSize().y;
        strip->SetSize(0, 0, std::max(client.x, 0), stripHeight);
        h = stripHeight;
    }
    // A frame smaller than that (a new tab before its first layout) shows part of the editor.
    if (editor)
        editor->SetSize(w, h, std::max(client.x - w, MinEditorSide), std::max(client.y - h, MinEditorSide));
    if (chosen) {
        chosen->Move(0, h);
        chosen->Show();
        if (focus) focus->SetFocus();
    }
}

void QMMDIChildFrame::OnSize(wxSizeEvent& event) {
    MyApp& app = wxGetApp();
    app.Options = IsMaximized() ? (app.Options | OptChildMaximized) : (app.Options & ~OptChildMaximized);
    // Until the view attaches its editor the toolkit lays the frame out.
    if (editor) LayoutPanes(nullptr);
    else event.Skip();
}

void QMMDIChildFrame::OnIdle(wxIdleEvent& event) {
    event.Skip();
    const size_t count = GetChildren().GetCount();
    if (count == childCount) return;
    childCount = count;
    LayoutPanes(nullptr);
}

// clang-format off
wxBEGIN_EVENT_TABLE(QMMDIChildFrame, wxDocMDIChildFrame)
    EVT_SIZE(QMMDIChildFrame::OnSize)
    EVT_IDLE(QMMDIChildFrame::OnIdle)
    EVT_SYS_COLOUR_CHANGED(QMMDIChildFrame::OnSysColourChanged)
wxEND_EVENT_TABLE()
// clang-format on
