/*
 * Starts the application, holds its shared objects and shuts it down. OnInit either carries out a
 * file association request and leaves an exit status for OnRun, or builds everything in a fixed
 * order: resources, language, help, document manager, settings, main frame, tool bars, first
 * document. Later steps read what earlier ones stored in the application's fields, so the order
 * matters. Service objects are installed for the editors and diagrams during start-up, and OnExit
 * withdraws them before it saves the settings and deletes the document manager.
 */
#include "app/MyApp.h"

#include "app/AppLanguage.h"
#include "app/FileAssociation.h"
#include "app/MenuFactory.h"
#include "app/MyFrame.h"
#include "app/QMMDIChildFrame.h"
#include "app/QMDocManager.h"
#include "app/QMXmlResource.h"
#include "app/RunCheck.h"
#include "app/SettingsFile.h"
#include "app/SettingsStore.h"
#include "app/SplashPicture.h"
#include "app/TQMView.h"
#include "app/ToolImages.h"
#include "controls/HelpSectionDisplay.h"
#include "document/gui/TQMDocument.h"
#include "platform/desktop/DesktopAssociationStore.h"
#include "platform/desktop/ExternalProgram.h"
#include "platform/gui/FirstShowSize.h"
#include "platform/gui/DialogFit.h"
#include "platform/gui/NativeShowState.h"
#include "editor/gui/EditServices.h"
#include "editor/gui/TQMEdit.h"

#include <cstdlib>
#include <wx/combobox.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/msgout.h>
#include <wx/splash.h>
#include <wx/statusbr.h>
#include <wx/stdpaths.h>
#include <wx/time.h>
#include <wx/toolbar.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cstdio>

MyApp& wxGetApp() { return *static_cast<MyApp*>(wxApp::GetInstance()); }

namespace {

// The editors' way to the application: its registered marker format and its menus.
class AppEditServices : public EditServices {
public:
    wxDataFormat TextDataFormat() const override { return wxGetApp().TextDataClipboardFormat; }
    wxMenu* LoadMenu(const wxString& name) const override { return MenuFactory::Load(name.utf8_str().data()); }
    wxMenu* LoadCalcMenu(bool withEditItems) const override { return MenuFactory::LoadCalcMenu(withEditItems); }
    const ZahlFormatObj::NumListFormat* UserNumberFormat() const override {
        MyApp& app = wxGetApp();
        // Null tells the caller that the user's separators are switched off; otherwise the pointer
        // leads to the live settings record, so later changes show through it.
        return app.Winseparators ? &app.WinFormat : nullptr;
    }
    void PrepareDialogEditor(TQMEdit& editor) const override {
        MyApp& app = wxGetApp();
        editor.SetOption((app.EditFlags & EditScrollTrack) != 0, ScrollTrack, false);
        editor.SetSegmentStyles(static_cast<wchar_t>(app.LabelFontStyle), static_cast<wchar_t>(app.CommentFontStyle),
                                app.LabelFontColour, app.CommentFontColour);
    }
};

// RegisterClipboardFormats installs the address of this object and OnExit takes it back.
AppEditServices editServices;

}  // namespace

// These members are references into the process-wide settings, so a write through the application
// or through Settings() changes the same value.
MyApp::MyApp()
    : WinFormat(Settings().WinFormat),
      Winseparators(Settings().Winseparators),
      Options(Settings().Options),
      DiagFlags(Settings().DiagFlags),
      UndoCount(Settings().UndoCount) {}

MyApp::~MyApp() {
    // The registered services are a member of this object and would dangle after it. The
    // comparison leaves services that someone else installed in place; OnExit does the same, and
    // this covers an end without it.
    if (&GetDiagramServices() == &diagramServices_) SetDiagramServices(nullptr);
}

wxArrayString MyApp::Arguments() const {
    wxArrayString args;
    for (int i = 0; i < argc; ++i) args.Add(argv[i]);
    return CommandLine::AsFileNames(args);
}

namespace {

// A top-level window shown at start-up comes on the screen only later, and the window manager
// may still move or size it then: waits (a few seconds at most) until it is on the screen and
// has kept its place for a moment.
void WaitUntilSettledOnScreen(wxWindow& window) {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    // Without a running loop no window event could arrive, so waiting would be pointless.
    if (!loop || !window.IsShown()) return;
    const wxMilliClock_t end = wxGetLocalTimeMillis() + 3000;
    wxRect seen = window.GetScreenRect();
    wxMilliClock_t quietSince = wxGetLocalTimeMillis();
    while (wxGetLocalTimeMillis() < end) {
        // Lets window and input events through, while other categories such as timer events wait
        // for the normal loop.
        loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
        if (window.GetScreenRect() != seen) {
            seen = window.GetScreenRect();
            quietSince = wxGetLocalTimeMillis();
        }
        // Both conditions must hold: on the screen, and 100 ms without a change. A window that
        // last moves 40 ms after the start is accepted at about 140 ms at the earliest; one that
        // never settles is given up after 3000 ms.
        if (IsNativelyMapped(window) && wxGetLocalTimeMillis() - quietSince >= 100) return;
        wxMilliSleep(5);
    }
}

}  // namespace

bool MyApp::OnInit() {
    // Comes before the command line is acted on, so that registration runs are covered as well.
    RunCheck::LogToStderrIfAsked();
    RunCheck::RefuseDialogsIfAsked();
    // The command line is the program's own; the toolkit's option parser is not used.
    const StartRequest request = CommandLine::Decide(Arguments());
    if (request.IsRegistration()) {
        // Returns true although no window exists: after false the toolkit would not call OnRun,
        // which passes exitStatus_ on.
        exitStatus_ = RunRegistration(request);
        return true;
    }
    ShowSplash();
    DialogFit::Install();
    RegisterClipboardFormats();
    AddHandlers();
    ProgramDir = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    // Needed before the language and the help book are chosen, as both are looked up in DataDir.
    DataDir = AppLanguage::DataDir(ProgramDir);
    InitXmlResource();
    ChooseLanguage();
    InitHelp();
    ReadLocaleSeparators();
    // Follows ChooseLanguage because the template's description is translated when it is created,
    // and precedes ReadSettings because the recent files are read into the manager's history.
    CreateDocManager();
    ReadSettings();
    // Needs the settings, since size and position come from FrameRect, and the document manager,
    // whose history it uses without a null check.
    wxFrame* frame = BuildMainFrame();
    Zoom = 100;
    BuildToolBars(*frame);
    SetDiagramServices(&diagramServices_);
    if (Options & OptFrameMaximized) frame->Maximize();
    GiveFirstShowSize(*frame);
    frame->Show();
    // Must come before the first document opens: MakeChildFrame takes the top window as the parent
    // of the document's frame.
    SetTopWindow(frame);
    OpenFirstDocument(*DocManager, request);
    DeleteSplash();
    RunCheck::ArmIfAsked(*frame);
    return true;
}

void MyApp::OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                            const wxChar* msg) {
    // The converted strings are temporaries that live until the whole call ends, so the pointers
    // stay valid while fprintf reads them.
    std::fprintf(stderr, "toolkit assert: %s:%d %s: %s %s\n", static_cast<const char*>(wxString(file).utf8_str()),
                 line, static_cast<const char*>(wxString(func).utf8_str()),
                 static_cast<const char*>(wxString(cond).utf8_str()), static_cast<const char*>(wxString(msg).utf8_str()));
}

int MyApp::OnRun() {
    // The main loop runs when BuildToolBars has found a main tool bar. A registration run never
    // gets that far, so its stored status is returned at once.
    const int status = MainToolBar ? wxApp::OnRun() : exitStatus_;
    // A failed check outweighs whatever status the loop returned.
    return RunCheck::Failed() ? EXIT_FAILURE : status;
}

int MyApp::OnExit() {
    RunCheck::Finish();
    EditServices::Install(nullptr);
    SetHelpSectionDisplay({});
    if (&GetDiagramServices() == &diagramServices_) SetDiagramServices(nullptr);
    CloseHelp();
    // Null after a registration run, which therefore leaves the stored settings untouched.
    // Otherwise the settings are written first, because the recent files are taken from the
    // manager's history.
    if (DocManager) {
        WriteSettings();
        delete DocManager;
        DocManager = nullptr;
    }
    return wxApp::OnExit();
}

int MyApp::RunRegistration(const StartRequest& request) {
    // The icons come from the compiled-in resources.
    AddHandlers();
    InitXmlResource();
    DesktopAssociationStore store(DesktopAssociationStore::UserDataHome(), "Quarvelmatix",
                                  FileAssociation::IconPng, ExternalProgram::Run);
    // Not translated: no language has been chosen.
    const AssociationReport report = [](const wxString& text, const wxString& caption) {
        // A checked run gets the message on the error stream instead of a box that someone would
        // have to close.
        if (RunCheck::IsAsked())
            wxMessageOutputStderr().Printf("%s: %s\n", caption, text);
        else
            wxMessageBox(text, caption, wxOK | wxICON_EXCLAMATION, nullptr);
    };
    // The first argument may be a bare name; the association needs the program's real path.
    const wxString program = wxStandardPaths::Get().GetExecutablePath();
    // Any kind other than Register is treated as removal, so this may be called only when
    // IsRegistration() holds, as OnInit ensures.
    const bool done = request.kind == StartRequest::Kind::Register ? RegisterFileType(store, program, report)
                                                                    : UnregisterFileType(store, report);
    return done ? 0 : 1;
}

void MyApp::ShowSplash() {
    SplashBitmap = new wxBitmap(SplashPicture::Make());
    // With wxSPLASH_NO_TIMEOUT the time of 0 has no effect; the picture stays until DeleteSplash.
    Splash = new wxSplashScreen(*SplashBitmap, wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_NO_TIMEOUT, 0,
                                nullptr, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxSIMPLE_BORDER | wxSTAY_ON_TOP);
}

void MyApp::DeleteSplash() {
    // A window is ended with Destroy rather than delete, so events still pending for it can be
    // dealt with. Both pointers are cleared, which makes a second call do nothing.
    if (Splash) Splash->Destroy();
    Splash = nullptr;
    delete SplashBitmap;
    SplashBitmap = nullptr;
}

void MyApp::RegisterClipboardFormats() {
    // Programs find each other's clipboard data by these names, so changing a text ends the
    // exchange with a program that still uses the old one.
    DiagramClipboardFormat.SetId(DiagramFormatText);
    GraphClipboardFormat.SetId(GraphFormatText);
    TextDataClipboardFormat.SetId(TextDataFormatText);
    // Installed after the formats are set, because the editors read TextDataClipboardFormat
    // through this object.
    EditServices::Install(&editServices);
}

// Every image kind the program reads or writes: PNG for the clipboard's picture flavour, the
// screenshots and the icons; GIF and XPM for the resources.
void MyApp::AddHandlers() {
    // The image class takes ownership of the handler; looking first avoids adding a second one of
    // the same type.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF)) wxImage::AddHandler(new wxGIFHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_XPM)) wxImage::AddHandler(new wxXPMHandler);
    QMXmlResource::InstallHandlers();
}

void MyApp::ChooseLanguage() { German = AppLanguage::Choose(DataDir); }

void MyApp::InitHelp() {
    HelpController.SetBook(AppHelp::BookFor(DataDir));
    // The dialogs' Help buttons reach the application through this function; OnExit replaces it
    // with an empty one before the help is closed.
    SetHelpSectionDisplay([](int topic) { wxGetApp().ShowHelpTopic(topic); });
}

bool MyApp::ShowHelpContents() { return HelpController.ShowContents(); }

bool MyApp::ShowHelpTopic(int topic) { return HelpController.ShowTopic(topic); }

void MyApp::CloseHelp() { HelpController.Close(); }

void MyApp::ReadLocaleSeparators() { Settings().ReadLocaleSeparators(); }

void MyApp::CreateDocManager() {
    DocManager = new QMDocManager;
    // The template registers itself with the manager, which also deletes it, so no pointer is
    // kept. The two class infos let the manager create the document and its view.
    new wxDocTemplate(DocManager, _("Quarvelmatix File"), "*.mcx", "", "mcx", "", "",
                      CLASSINFO(TQMDocument), CLASSINFO(TQMView), wxTEMPLATE_VISIBLE);
}

void MyApp::ReadSettings() {
    std::unique_ptr<wxFileConfig> config = SettingsFile::Open();
    // Fills both the application's own fields and the shared record; without a document manager
    // there is no history to fill.
    SettingsStore::Read(*config, *this, Settings(), DocManager ? DocManager->GetFileHistory() : nullptr);
}

void MyApp::WriteSettings() {
    std::unique_ptr<wxFileConfig> config = SettingsFile::Open();
    SettingsStore::Write(*config, *this, Settings(), DocManager ? DocManager->GetFileHistory() : nullptr);
    SettingsFile::Save(*config);
}

wxFrame* MyApp::BuildMainFrame() {
    // Stored edges are used as they are, except sizes no screen can show: the window system
    // refuses them, negative ones with a complaint (the setting itself keeps its value).
    constexpr int Largest = 32000;
    constexpr int Smallest = 100;
    // A stored width of -5 becomes 100 and one of 40000 becomes 32000, while FrameRect keeps what
    // was read. The position is passed on unchanged.
    const wxSize size(std::clamp(FrameRect.width, Smallest, Largest),
                      std::clamp(FrameRect.height, Smallest, Largest));
    auto* frame = new MyFrame(DocManager, nullptr, wxID_ANY, "Quarvelmatix", FrameRect.GetPosition(),
                              size, wxDEFAULT_FRAME_STYLE | wxHSCROLL | wxVSCROLL);
    frame->SetMenuBar(MakeEmptyMenuBar());
    MenuFactory::DetachFileMenuOnDestroy(*frame, DocManager->GetFileHistory());
    // The frame's OnCreateStatusBar supplies the program's own status bar class with these three
    // fields.
    StatusBar = frame->CreateStatusBar(3, wxSTB_SIZEGRIP | wxFULL_REPAINT_ON_RESIZE, 0, "status_line");
    const wxIcon icon = QMXmlResource::Get()->LoadIcon("app_icon_qm");
    if (icon.IsOk()) frame->SetIcon(icon);
    return frame;
}

void MyApp::BuildToolBars(wxFrame& frame) {
    QMXmlResource* resource = QMXmlResource::Get();
    resource->LoadToolBar(&frame, "qmToolBar");
    MainToolBar = frame.GetToolBar();
    if (MainToolBar) {
        // Stays null when the tool bar has no such combo box; MyFrame::OnZoom then does nothing.
        ZoomBox = wxDynamicCast(MainToolBar->FindWindow(XRCID("ID_ZOOM")), wxComboBox);
        ToolImages::AddHighDensity(*MainToolBar, "qmToolBar");
    }
    // This bar is a plain child of the frame, not its official tool bar, so MyFrame::OnSize has to
    // place it above the client area.
    DiagToolBar = wxDynamicCast(resource->LoadObject(&frame, "diagToolBar", "QMToolBar"), wxToolBar);
    if (DiagToolBar) ToolImages::AddHighDensity(*DiagToolBar, "diagToolBar");
    // Earlier size events found DiagToolBar null and skipped that layout; this one runs it now
    // that the bar exists.
    frame.SendSizeEvent();
}

void MyApp::OpenFirstDocument(wxDocManager& manager, const StartRequest& request) {
    if (!request.documentPath.empty()) {
        if (manager.FindTemplateForPath(request.documentPath))
            manager.CreateDocument(request.documentPath, wxDOC_SILENT);
        else if (wxTheApp)
            // Once the main window stands where it stays, without the splash over it, the
            // message is centred over it.
            wxTheApp->CallAfter([path = request.documentPath] {
                // Runs from the main loop, as the wait would return at once without one. The path
                // was copied because the request, a local of OnInit, may be gone by then.
                if (wxWindow* main = wxTheApp->GetTopWindow()) WaitUntilSettledOnScreen(*main);
                TQMDocument::ShowNotOpened(path);
            });
        return;
    }
    manager.CreateDocument(wxEmptyString, wxDOC_NEW);
    if (!request.singleValue) return;
    // The view opens the single-value panel once the main loop runs.
    if (wxView* view = manager.GetCurrentView()) {
        wxCommandEvent command(wxEVT_MENU, XRCID("ICM_SINGLEVALUE"));
        wxPostEvent(view, command);
    }
}

QMMDIChildFrame* MyApp::MakeChildFrame(wxDocument* document, wxView* view) {
    // The cast gives null when the top window is not an MDI parent frame.
    auto* frame = new QMMDIChildFrame(document, view, dynamic_cast<wxMDIParentFrame*>(GetTopWindow()));
    const wxIcon icon = QMXmlResource::Get()->LoadIcon("doc_icon_qm");
    if (icon.IsOk()) frame->SetIcon(icon);
    frame->SetMenuBar(MakeDocumentMenuBar());
    // MyFrame::OnCloseWindow stores this bit from the document frame that is active when the main
    // window closes.
    if (Options & OptChildMaximized) frame->Maximize();
    frame->Show();
    return frame;
}

// Without a document manager the menu is still loaded, but has no recent files.
wxMenu* MyApp::LoadFileMenu() { return MenuFactory::LoadFileMenu(DocManager ? DocManager->GetFileHistory() : nullptr); }
wxMenu* MyApp::LoadHelpMenu() { return MenuFactory::LoadHelpMenu(); }
wxMenu* MyApp::LoadCalcMenu(bool withEditItems) { return MenuFactory::LoadCalcMenu(withEditItems); }
wxMenu* MyApp::LoadDiagramMenu(bool withEditItems) { return MenuFactory::LoadDiagramMenu(withEditItems); }
void MyApp::PrependEditItems(wxMenu& target, bool longForm) { MenuFactory::PrependEditItems(target, longForm); }

wxMenuBar* MyApp::MakeDocumentMenuBar() {
    return MenuFactory::MakeDocumentMenuBar(DocManager ? DocManager->GetFileHistory() : nullptr);
}

wxMenuBar* MyApp::MakeEmptyMenuBar() {
    return MenuFactory::MakeEmptyMenuBar(DocManager ? DocManager->GetFileHistory() : nullptr);
}

bool MyApp::IsZoomInToolChecked() const {
    // Also false while the diagram tool bar has not been loaded.
    return DiagToolBar && DiagToolBar->GetToolState(XRCID("CMD_ZOOMIN"));
}
