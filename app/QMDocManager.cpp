#include "app/QMDocManager.h"

#include "app/MyApp.h"
#include "app/QMMDIChildFrame.h"
#include "app/TQMView.h"
#include "document/gui/TQMDocument.h"

#include <algorithm>

namespace {

bool IsOpen(wxDocManager& manager, wxDocument* document) {
    const wxDocVector documents = manager.GetDocumentsVector();
    return std::find(documents.begin(), documents.end(), document) != documents.end();
}

}  // namespace

bool QMDocManager::WantsDefaultDiagram(long flags, bool emptyFile, bool diagramsAvailable) {
    return ((flags & (wxDOC_NEW | wxDOC_SILENT)) == wxDOC_NEW || emptyFile) && diagramsAvailable;
}

wxDocument* QMDocManager::CreateDocument(const wxString& path, long flags) {
    const wxDocVector before = GetDocumentsVector();
    wxDocument* made = wxDocManager::CreateDocument(path, flags);
    if (!made || std::find(before.begin(), before.end(), made) != before.end()) return made;
    auto* view = dynamic_cast<TQMView*>(GetCurrentView());
    auto* document = dynamic_cast<TQMDocument*>(made);
    if (view && document && IsOpen(*this, made) && view->GetDocument() == made) {
        const bool diagrams = (wxGetApp().DiagFlags & DiagAvail) != 0;
        view->BuildDocumentWindows(WantsDefaultDiagram(flags, document->EmptyFile, diagrams));
    }
    return made;
}

bool QMDocManager::TryBefore(wxEvent& event) {
    QMMDIChildFrame* frame = QMMDIChildFrame::Dispatching();
    wxView* view = frame && frame->GetView() ? frame->GetView() : GetAnyUsableView();
    return view && view->ProcessEventLocally(event);
}
