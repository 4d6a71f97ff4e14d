#pragma once
// The program's help: an HTML help book ("qm5.hhp", the German one in the "de" folder) shown by
// the toolkit's HTML help viewer. Topics are numbered; the contents file gives each number its
// page. The book is read when help is first asked for, so a missing book costs nothing at
// start-up and is reported exactly when the user wants help.

#include <wx/html/helpctrl.h>
#include <wx/string.h>

class AppHelp {
public:
    static constexpr const char* BookName = "qm5.hhp";

    // The book for the data folder: "de/qm5.hhp" when the "de" folder exists, else "qm5.hhp".
    static wxString BookFor(const wxString& dataDir);

    AppHelp();

    // Chooses the book; nothing is read yet. A new book replaces an open one.
    void SetBook(const wxString& bookPath);
    const wxString& Book() const { return book_; }

    // Open the viewer at the contents or at a topic number. False, with an error in the log
    // (shown to the user), when the book is missing or unreadable; false without a message
    // when the book has no such topic.
    bool ShowContents();
    bool ShowTopic(int topic);

    // Closes the viewer window when one is open.
    void Close();

    wxHtmlHelpController& Controller() { return controller_; }

private:
    // The toolkit's viewer, whose windows are laid out before it is first shown: shown
    // unlaid, the toolkit meets list boxes too small for their scroll bars and complains.
    class Viewer : public wxHtmlHelpController {
    protected:
        wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override;
    };

    bool Load();

    Viewer controller_;
    wxString book_;
    bool loaded_ = false;
};
