#pragma once
// The program's document manager: one template for ".mcx" documents, with the toolkit's file
// history of nine entries. (The multiple-document interface comes from the frame classes; the
// manager's old MDI flag means nothing to the toolkit any more.) After a document is made or
// opened, its view builds the document's windows.

#include <wx/docview.h>
#include <wx/mdi.h>
#include <wx/weakref.h>

class QMDocManager : public wxDocManager {
public:
    QMDocManager();

    // An already open document is only brought to the front: its windows exist. A default
    // diagram comes only with a new document or an empty file, so a stored document opens with
    // the same windows whichever way it is opened.
    wxDocument* CreateDocument(const wxString& path, long flags = 0) override;

    // Whether a document made with these flags (and with this empty-file mark) gets the
    // default diagram, given the diagram setting.
    static bool WantsDefaultDiagram(long flags, bool emptyFile, bool diagramsAvailable);

    // Documents carry the program's file names; the file dialog and the recent-files list hold
    // the toolkit's (see ToolkitFileName), converted here on the way in and out.
    wxDocTemplate* SelectDocumentPath(wxDocTemplate** templates, int count, wxString& path, long flags,
                                      bool save = false) override;
    void AddFileToHistory(const wxString& file) override;

protected:
    // An event that a document's child frame hands over goes to that document's view; others
    // go to the current view, as the toolkit does.
    bool TryBefore(wxEvent& event) override;

private:
    void ActivateRemainingView();
    // The toolkit puts the menus of the document in front into the main window at idle time.
    // After an open that ended without its window (cancelled), the remaining document's menu
    // bar stayed hidden underneath while the toolkit took it for shown, until a tab was
    // clicked: at the next idle turns it is shown again.
    void ShowMenusOfFrontDocument(wxMDIParentFrame& main);
    void OnIdleShowMenus(wxIdleEvent& event);
    wxWeakRef<wxMDIParentFrame> menuFrame_;
    int menuTurns_ = 0;
    // A recent-files entry of the File menu.
    void OnHistoryFile(wxCommandEvent& event);
};
