/*
 * Builds a document's windows right after the toolkit has made the document, and takes the
 * document back when that building is cancelled. A failed or cancelled open ends in
 * ActivateRemainingView, which makes the document still in front current again and starts an
 * idle-time check of its menu bar. File names are converted where they pass to or from the
 * toolkit's dialog and history.
 */
#include "app/QMDocManager.h"

#include "app/MyApp.h"
#include "app/QMMDIChildFrame.h"
#include "app/TQMView.h"
#include "document/gui/TQMDocument.h"
#include "document/gui/ToolkitFileName.h"
#include "platform/gui/NativeShowState.h"

#include <wx/filehistory.h>
#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/weakref.h>

#include <algorithm>

namespace {

// Idle turns at most asked for until the front document's menus show.
constexpr int MenuIdleTurns = 10;

// Compares the pointer alone and never follows it, so a document deleted meanwhile may be asked
// about.
bool IsOpen(wxDocManager& manager, wxDocument* document) {
    const wxDocVector documents = manager.GetDocumentsVector();
    return std::find(documents.begin(), documents.end(), document) != documents.end();
}

}  // namespace

QMDocManager::QMDocManager() : wxDocManager(0, true) {
    Bind(wxEVT_MENU, &QMDocManager::OnHistoryFile, this, wxID_FILE1, wxID_FILE9);
}

// wxDOC_NEW alone asks for the diagram; with wxDOC_SILENT added it does not, unless the file was
// empty. Without diagramsAvailable the answer is no in each case.
bool QMDocManager::WantsDefaultDiagram(long flags, bool emptyFile, bool diagramsAvailable) {
    return ((flags & (wxDOC_NEW | wxDOC_SILENT)) == wxDOC_NEW || emptyFile) && diagramsAvailable;
}

wxDocument* QMDocManager::CreateDocument(const wxString& path, long flags) {
    // Taken before the toolkit's call, which returns the existing document when the path is
    // already open; this list tells the two cases apart.
    const wxDocVector before = GetDocumentsVector();
    wxDocument* made = wxDocManager::CreateDocument(path, flags);
    if (!made) {
        ActivateRemainingView();
        return made;
    }
    if (std::find(before.begin(), before.end(), made) != before.end()) return made;
    auto* view = dynamic_cast<TQMView*>(GetCurrentView());
    auto* document = dynamic_cast<TQMDocument*>(made);
    // The windows are built only while the current view is the new document's own; otherwise
    // another document's view would get them.
    if (view && document && IsOpen(*this, made) && view->GetDocument() == made) {
        const bool diagrams = (wxGetApp().DiagFlags & DiagAvail) != 0;
        if (!view->BuildDocumentWindows(WantsDefaultDiagram(flags, document->EmptyFile, diagrams))) {
            // Cancelled while its windows were built: a document with only some of them must
            // not stay open, where a save would lose the others.
            made->Modify(false);
            // With the modified mark cleared, the close asks no question about saving.
            CloseDocument(made, true);
            ActivateRemainingView();
            return nullptr;
        }
    }
    return made;
}

// A document that failed to open took the current view with it; the document whose tab stays in
// front is current again, as if the user had clicked it.
void QMDocManager::ActivateRemainingView() {
    auto* main = dynamic_cast<wxMDIParentFrame*>(wxGetApp().GetTopWindow());
    if (main) ShowMenusOfFrontDocument(*main);
    if (GetCurrentView()) return;
    auto* child = main ? dynamic_cast<QMMDIChildFrame*>(main->GetActiveChild()) : nullptr;
    if (child && child->GetView() && !child->IsBeingDeleted()) child->GetView()->Activate(true);
}

void QMDocManager::ShowMenusOfFrontDocument(wxMDIParentFrame& main) {
    // A count above zero means the handler is bound already; binding it again would run it twice
    // per idle event. A new request then just restarts the count.
    if (menuTurns_ <= 0) main.Bind(wxEVT_IDLE, &QMDocManager::OnIdleShowMenus, this);
    menuFrame_ = &main;
    menuTurns_ = MenuIdleTurns;
}

void QMDocManager::OnIdleShowMenus(wxIdleEvent& event) {
    event.Skip();
    wxMDIChildFrame* child = menuFrame_ ? menuFrame_->GetActiveChild() : nullptr;
    wxMenuBar* menus = child ? child->GetMenuBar() : menuFrame_ ? menuFrame_->GetMenuBar() : nullptr;
    // From 10, nine turns can ask for another idle event; the tenth brings the count to 0 and goes
    // on with whatever is there.
    if (menuFrame_ && !(menus && menus->IsShown()) && --menuTurns_ > 0) {
        event.RequestMore();
        return;
    }
    // Shown as far as the toolkit knows, the menu bar can still be hidden underneath.
    if (menus && menus->IsShown() && !IsNativelyVisible(*menus)) {
        // Show(true) alone does nothing on a window that counts as shown, so it is hidden first.
        menus->Show(false);
        menus->Show(true);
    }
    menuTurns_ = 0;
    if (menuFrame_) menuFrame_->Unbind(wxEVT_IDLE, &QMDocManager::OnIdleShowMenus, this);
}

bool QMDocManager::TryBefore(wxEvent& event) {
    QMMDIChildFrame* frame = QMMDIChildFrame::Dispatching();
    wxView* view = frame && frame->GetView() ? frame->GetView() : GetAnyUsableView();
    return view && view->ProcessEventLocally(event);
}

wxDocTemplate* QMDocManager::SelectDocumentPath(wxDocTemplate** templates, int count, wxString& path,
                                                long flags, bool save) {
    wxDocTemplate* chosen = wxDocManager::SelectDocumentPath(templates, count, path, flags, save);
    path = ToolkitFileName::FromToolkit(path);
    return chosen;
}

void QMDocManager::AddFileToHistory(const wxString& file) {
    wxDocManager::AddFileToHistory(ToolkitFileName::ToToolkit(file));
}

void QMDocManager::OnHistoryFile(wxCommandEvent& event) {
    // wxID_FILE1 gives entry 0; with three entries in the list, n = 5 is ignored.
    const int n = event.GetId() - wxID_FILE1;
    if (n < 0 || static_cast<size_t>(n) >= GetHistoryFilesCount()) return;
    const wxString entry = GetHistoryFile(static_cast<size_t>(n));
    if (entry.empty()) return;
    // The entry is tested in the toolkit's form, as it is stored; only CreateDocument gets the
    // program's form.
    if (!wxFileExists(entry)) {
        OnMRUFileNotExist(static_cast<unsigned>(n), entry);
        return;
    }
    CreateDocument(ToolkitFileName::FromToolkit(entry), wxDOC_SILENT);
}
