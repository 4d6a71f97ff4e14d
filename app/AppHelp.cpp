#include "app/AppHelp.h"

#include "app/AppLanguage.h"
#include "platform/gui/FirstShowSize.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/html/helpfrm.h>
#include <wx/intl.h>
#include <wx/log.h>

wxString AppHelp::BookFor(const wxString& dataDir) {
    const wxString german = AppLanguage::GermanDir(dataDir);
    return (wxDirExists(german) ? german : dataDir) + "/" + BookName;
}

namespace {

void LayOutAll(wxWindow& window) {
    window.Layout();
    for (wxWindow* child : window.GetChildren())
        if (child) LayOutAll(*child);
}

}  // namespace

wxHtmlHelpFrame* AppHelp::Viewer::CreateHelpFrame(wxHtmlHelpData* data) {
    wxHtmlHelpFrame* frame = wxHtmlHelpController::CreateHelpFrame(data);
    if (!frame) return frame;
    LayOutAll(*frame);
    GiveFirstShowSize(*frame);
    return frame;
}

// An open help window alone does not keep the program running once the main frame has closed.
AppHelp::AppHelp() { controller_.SetShouldPreventAppExit(false); }

void AppHelp::SetBook(const wxString& bookPath) {
    if (bookPath == book_) return;
    Close();
    book_ = bookPath;
    loaded_ = false;
}

bool AppHelp::Load() {
    if (loaded_) return true;
    if (book_.empty() || !wxFileExists(book_)) {
        wxLogError(_("The help book \"%s\" was not found; help cannot be shown."), book_);
        return false;
    }
    {
        // The toolkit's own complaint names no file; ours below does.
        wxLogNull quiet;
        loaded_ = controller_.AddBook(wxFileName(book_));
    }
    if (!loaded_) wxLogError(_("The help book \"%s\" cannot be read; help cannot be shown."), book_);
    return loaded_;
}

bool AppHelp::ShowContents() { return Load() && controller_.DisplayContents(); }

bool AppHelp::ShowTopic(int topic) {
    if (!Load()) return false;
    // A number the book does not know would open an empty viewer; nothing is shown instead.
    if (controller_.GetHelpData()->FindPageById(topic).empty()) return false;
    return controller_.DisplaySection(topic);
}

void AppHelp::Close() {
    if (controller_.GetHelpWindow()) controller_.Quit();
}
