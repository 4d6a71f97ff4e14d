#pragma once
// The main window: the document manager's MDI parent frame (tabbed on GTK) with the main tool
// bar, the diagram tool bar below it placed by hand, the zoom box, the about and options
// commands, help, dropped documents and the geometry the settings store.

#include <wx/dnd.h>
#include <wx/docmdi.h>

#include <set>

class MyFrame : public wxDocMDIParentFrame {
public:
    MyFrame(wxDocManager* manager, wxFrame* parent, wxWindowID id, const wxString& title,
            const wxPoint& pos, const wxSize& size, long style);
    ~MyFrame() override;

    // The help project in the program's data folder (beside the program in the build tree):
    // the German one when the German folder exists.
    static wxString HelpFilePath(const wxString& dataDir);

    void OnInternalIdle() override;
    wxStatusBar* OnCreateStatusBar(int number, long style, wxWindowID id, const wxString& name) override;

protected:
    // Tools and menu items that no window claimed: with no document open, what cannot act is
    // disabled and its tool released; the next document gives the tools back.
    bool TryBefore(wxEvent& event) override;
    bool TryAfter(wxEvent& event) override;

private:
    bool HasDocument();
    void GiveBackHeldTool(wxUpdateUIEvent& event);
    bool AnswerUnclaimed(wxUpdateUIEvent& event);
    // The paste key asks the clipboard when what the menus know of it may be out of date.
    void OnCharHook(wxKeyEvent& event);
    void DetachMenuBarAboutToBeAttached();
    void OnSize(wxSizeEvent& event);
    void OnZoom(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnOptions(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnHelpContents(wxCommandEvent& event);
    void OnWindowNext(wxCommandEvent& event);
    void OnFeedback(wxCommandEvent& event);
    void OnHomepage(wxCommandEvent& event);
    void OnForum(wxCommandEvent& event);

    // Tools disabled for want of a document; the next document gives them back.
    std::set<int> toolsHeldBack_;

    wxDECLARE_EVENT_TABLE();
};

// Dropped document files open as from the command line; other files are ignored.
class QMFileDropTarget : public wxFileDropTarget {
public:
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;
};
