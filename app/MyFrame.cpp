#include "app/MyFrame.h"

#include "app/MyApp.h"
#include "app/QMZoomBox.h"
#include "app/TQMOptionenDlg.h"

#include "app/QMDocManager.h"
#include "app/ProgramLinks.h"
#include "app/QMStatusBar.h"
#include "app/TQMAboutDlg.h"
#include "document/gui/ToolkitFileName.h"
#include "platform/gui/ClipboardState.h"

#include <wx/accel.h>
#include <wx/combobox.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/toolbar.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// What acts with no document open: the main window's own commands (the program's web pages and
// feedback mail among them) and those of the document manager (new, open, the recent files,
// exit).
bool ActsWithoutDocument(int id) {
    static const int own[] = {wxID_NEW, wxID_OPEN, wxID_EXIT, wxID_ABOUT, wxID_HELP_CONTENTS, wxID_MDI_WINDOW_NEXT};
    return std::find(std::begin(own), std::end(own), id) != std::end(own) || id == XRCID("CMD_OPTIONEN") ||
           id == XRCID("ICM_FEEDBACK") || id == XRCID("ICM_HOMEPAGE") || id == XRCID("ICM_FORUM") ||
           (id >= wxID_FILE1 && id <= wxID_FILE9);
}

// The tool or menu item an update request asks about; a window asking for itself is none.
struct RequestedItem {
    bool found = false;
    bool tool = false;
    bool checkable = false;
};

RequestedItem ItemOf(const wxUpdateUIEvent& event) {
    wxObject* source = event.GetEventObject();
    if (auto* menu = dynamic_cast<wxMenu*>(source)) {
        const wxMenuItem* item = menu->FindItem(event.GetId());
        return {item != nullptr, false, item && item->IsCheckable()};
    }
    if (auto* bar = dynamic_cast<wxToolBar*>(source)) {
        const wxToolBarToolBase* tool = bar->FindById(event.GetId());
        return {tool != nullptr, true, tool && tool->CanBeToggled()};
    }
    return {};
}

bool IsAcceleratorKey(const wxMenuItem& item, const wxKeyEvent& key) {
    const std::unique_ptr<wxAcceleratorEntry> accel(item.GetAccel());
    constexpr int Modifiers = wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT;
    return accel && accel->GetKeyCode() == key.GetKeyCode() &&
           (accel->GetFlags() & Modifiers) == (key.GetModifiers() & Modifiers);
}

}  // namespace

MyFrame::MyFrame(wxDocManager* manager, wxFrame* parent, wxWindowID id, const wxString& title,
                 const wxPoint& pos, const wxSize& size, long style)
    : wxDocMDIParentFrame(manager, parent, id, title, pos, size, style, "frame") {
    SetDropTarget(new QMFileDropTarget);
    SetAutoLayout(true);
}

MyFrame::~MyFrame() { wxGetApp().CloseHelp(); }

wxString MyFrame::HelpFilePath(const wxString& dataDir) { return AppHelp::BookFor(dataDir); }

void MyFrame::OnSize(wxSizeEvent& event) {
    wxToolBar* diagram = wxGetApp().DiagToolBar;
    wxWindow* client = GetClientWindow();
    if (!diagram || !client) {
        event.Skip();
        return;
    }
    // The main tool bar is the frame's own and lies outside the client area.
    const wxSize area = GetClientSize();
    // A tool bar that is not the frame's own keeps the size it was created with; its best
    // height is the height of its tools.
    const int height = diagram->GetBestSize().y;
    diagram->SetSize(0, 0, area.x, height);
    // A frame too small for the tool bar leaves no room for the client, but no negative one.
    client->SetSize(0, height, area.x, std::max(area.y - height, 0));
}

void MyFrame::OnZoom(wxCommandEvent&) {
    MyApp& app = wxGetApp();
    wxComboBox* box = app.ZoomBox;
    if (!box) return;
    const ZoomValue zoom = QMZoomBox::Read(*box);
    if (zoom.fellBack) wxBell();
    app.Zoom = zoom.percent;
    wxCommandEvent command(wxEVT_MENU, XRCID("ICM_ZOOM"));
    wxPostEvent(this, command);
}

// The about dialog comes with its own stage of the program.
void MyFrame::OnAbout(wxCommandEvent&) {
    auto* dialog = new TQMAboutDlg;
    if (dialog->Create(this, TQMAboutDlg::HelpTopic, _("About"))) dialog->ShowModal();
    dialog->Destroy();
}

// The dialog's window id is also its help topic.
constexpr int OptionsDialogId = 3012;

void MyFrame::OnOptions(wxCommandEvent&) {
    wxDocManager* manager = GetDocumentManager();
    if (manager && !manager->GetDocumentsVector().empty()) {
        const int answer = wxMessageBox(
            _("Options dialog can only be opened when all documents are closed !\nClose Documents now ?"),
            "Quarvelmatix", wxYES_NO | wxICON_INFORMATION, this);
        if (answer != wxYES || !manager->CloseDocuments(false)) return;
    }
    SetFocus();
    TQMOptionenDlg dialog;
    if (!dialog.Create(this, OptionsDialogId, _("Options"))) return;
    dialog.ShowModal();
}

void MyFrame::OnHelpContents(wxCommandEvent&) { wxGetApp().ShowHelpContents(); }

// The tabs wrap: after the last document comes the first.
void MyFrame::OnWindowNext(wxCommandEvent&) {
    wxMDIChildFrame* before = GetActiveChild();
    ActivateNext();
    if (GetActiveChild() != before || !GetClientWindow()) return;
    for (wxWindow* child : GetClientWindow()->GetChildren()) {
        if (auto* first = dynamic_cast<wxMDIChildFrame*>(child)) {
            if (first != before) first->Activate();
            return;
        }
    }
}

bool MyFrame::HasDocument() {
    wxDocManager* manager = GetDocumentManager();
    return manager && !manager->GetDocuments().IsEmpty();
}

bool MyFrame::TryBefore(wxEvent& event) {
    if (event.GetEventType() == wxEVT_UPDATE_UI) GiveBackHeldTool(static_cast<wxUpdateUIEvent&>(event));
    return wxDocMDIParentFrame::TryBefore(event);
}

bool MyFrame::TryAfter(wxEvent& event) {
    if (event.GetEventType() == wxEVT_UPDATE_UI && AnswerUnclaimed(static_cast<wxUpdateUIEvent&>(event)))
        return true;
    return wxDocMDIParentFrame::TryAfter(event);
}

// Enabled as at the start, whatever the document's windows then rule on top (some rule only
// the check mark of their tool).
void MyFrame::GiveBackHeldTool(wxUpdateUIEvent& event) {
    if (toolsHeldBack_.empty() || !ItemOf(event).tool || !HasDocument()) return;
    if (toolsHeldBack_.erase(event.GetId()) > 0) event.Enable(true);
}

bool MyFrame::AnswerUnclaimed(wxUpdateUIEvent& event) {
    const RequestedItem item = ItemOf(event);
    if (!item.found) return false;
    // With a document, only a tool given back is answered: nobody else had a word to say.
    if (HasDocument()) return item.tool && event.GetSetEnabled();
    const int id = event.GetId();
    const bool acts = ActsWithoutDocument(id);
    event.Enable(acts);
    if (item.checkable) event.Check(false);
    if (item.tool && !acts) toolsHeldBack_.insert(id);
    return true;
}

// Another program's copy reaches the menus' idea of the clipboard only at a later idle time,
// and the accelerator of a disabled Paste does nothing: a paste key asks the clipboard first
// and brings the Paste item up to date, before the focused window passes the key on to the
// accelerators.
void MyFrame::OnCharHook(wxKeyEvent& event) {
    event.Skip();
    wxMDIChildFrame* child = GetActiveChild();
    wxMenuBar* bar = child ? child->GetMenuBar() : GetMenuBar();
    wxMenu* menu = nullptr;
    const wxMenuItem* paste = bar ? bar->FindItem(wxID_PASTE, &menu) : nullptr;
    if (!paste || !menu || !IsAcceleratorKey(*paste, event)) return;
    ClipboardState::Get().AskNowUnlessOwn();
    menu->UpdateUI();
}

// With a document open its view takes these first; they need none.
void MyFrame::OnFeedback(wxCommandEvent&) { ProgramLinks::SendFeedback(); }

void MyFrame::OnHomepage(wxCommandEvent&) { ProgramLinks::OpenHomepage(); }

void MyFrame::OnForum(wxCommandEvent&) { ProgramLinks::OpenForum(); }

void MyFrame::OnCloseWindow(wxCloseEvent& event) {
    MyApp& app = wxGetApp();
    const bool maximized = IsMaximized();
    app.Options = maximized ? (app.Options | OptFrameMaximized) : (app.Options & ~OptFrameMaximized);
    if (!maximized) app.FrameRect = wxRect(GetPosition(), GetSize());
    if (wxMDIChildFrame* child = GetActiveChild()) {
        app.Options = child->IsMaximized() ? (app.Options | OptChildMaximized)
                                           : (app.Options & ~OptChildMaximized);
    }
    event.Skip();
}

// clang-format off
wxBEGIN_EVENT_TABLE(MyFrame, wxDocMDIParentFrame)
    EVT_SIZE(MyFrame::OnSize)
    EVT_COMBOBOX(XRCID("ID_ZOOM"), MyFrame::OnZoom)
    EVT_TEXT_ENTER(XRCID("ID_ZOOM"), MyFrame::OnZoom)
    EVT_MENU(wxID_ABOUT, MyFrame::OnAbout)
    EVT_MENU(XRCID("CMD_OPTIONEN"), MyFrame::OnOptions)
    EVT_CLOSE(MyFrame::OnCloseWindow)
    EVT_MENU(wxID_HELP_CONTENTS, MyFrame::OnHelpContents)
    EVT_MENU(wxID_MDI_WINDOW_NEXT, MyFrame::OnWindowNext)
    EVT_MENU(XRCID("ICM_FEEDBACK"), MyFrame::OnFeedback)
    EVT_MENU(XRCID("ICM_HOMEPAGE"), MyFrame::OnHomepage)
    EVT_MENU(XRCID("ICM_FORUM"), MyFrame::OnForum)
    EVT_CHAR_HOOK(MyFrame::OnCharHook)
wxEND_EVENT_TABLE()
// clang-format on

bool QMFileDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) {
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!manager) return true;
    for (const wxString& file : files)
        if (manager->FindTemplateForPath(file))
            manager->CreateDocument(ToolkitFileName::FromToolkit(file), wxDOC_SILENT);
    return true;
}

wxStatusBar* MyFrame::OnCreateStatusBar(int number, long style, wxWindowID id, const wxString& name) {
    auto* bar = new QMStatusBar(this, id, style, name);
    bar->SetFieldsCount(number);
    return bar;
}

void MyFrame::OnInternalIdle() {
#ifdef __WXGTK__
    if (m_justInserted) DetachMenuBarAboutToBeAttached();
#endif
    wxDocMDIParentFrame::OnInternalIdle();
}

// At the first idle time after a document frame was inserted, the tabbed frame shows its last
// tab and attaches that frame's menu bar. When the new frame is gone by then (a document that
// failed to open), the last tab is an older frame whose menu bar is attached already, and a
// second attach is refused with an assert: it is detached first, to be attached again at once.
void MyFrame::DetachMenuBarAboutToBeAttached() {
    wxMDIChildFrame* last = nullptr;
    if (wxWindow* client = GetClientWindow())
        for (wxWindow* child : client->GetChildren())
            if (auto* frame = wxDynamicCast(child, wxMDIChildFrame)) last = frame;
    wxMenuBar* bar = last ? last->GetMenuBar() : nullptr;
    if (bar && bar->IsAttached()) bar->Detach();
}
