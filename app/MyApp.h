#pragma once
// The application object: start-up in a fixed order, the settings (its own fields, see
// AppSettings.h; options, diagram flags, separators and the undo depth are the process-wide
// record of expr/QMSettings.h shown here by reference), the language, the document manager,
// the clipboard formats and the windows many commands need.

#include "app/AppDiagramServices.h"
#include "app/AppHelp.h"
#include "app/AppSettings.h"
#include "app/CommandLine.h"
#include "expr/QMSettings.h"

#include <wx/app.h>
#include <wx/dataobj.h>
#include <wx/html/helpctrl.h>

class QMDocManager;
class QMMDIChildFrame;
class wxDocument;
class wxView;
class wxDocManager;
class wxBitmap;
class wxComboBox;
class wxFrame;
class wxMenu;
class wxMenuBar;
class wxSplashScreen;
class wxStatusBar;
class wxToolBar;

class MyApp : public wxApp, public AppSettings {
public:
    MyApp();
    ~MyApp() override;

    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;
    // A toolkit assert is a fault of ours, never the user's business: it is written to the
    // standard error stream and the program goes on. A box here could end the program with
    // unsaved documents. Test programs install a handler of their own that fails the test.
    void OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                         const wxChar* msg) override;

    void ReadLocaleSeparators();
    void ReadSettings();
    void WriteSettings();

    wxMenu* LoadFileMenu();
    wxMenu* LoadHelpMenu();
    wxMenu* LoadCalcMenu(bool withEditItems);
    wxMenu* LoadDiagramMenu(bool withEditItems);
    void PrependEditItems(wxMenu& target, bool longForm);
    wxMenuBar* MakeDocumentMenuBar();
    // The frame of a new document's view, shown (maximised when the last one was).
    QMMDIChildFrame* MakeChildFrame(wxDocument* document, wxView* view);
    wxMenuBar* MakeEmptyMenuBar();
    bool IsZoomInToolChecked() const;

    // Help. InitHelp chooses the book for the language (the main frame calls it when it is
    // built; calling it again changes nothing) and lets the dialogs' Help buttons reach it.
    // ShowHelpContents serves the Help menu's Contents; ShowHelpTopic a dialog's topic number.
    // Both report a missing book in the log and return false; an unknown topic shows nothing.
    void InitHelp();
    bool ShowHelpContents();
    bool ShowHelpTopic(int topic);
    void CloseHelp();
    // The licence page the about dialog links to.
    wxString LicencePage() const { return DataDir + "/" + LicencePageName; }

    // The document a start opens: the named one when a template accepts it (silently), else
    // nothing; without a name a new one, which "/t" asks to show the single-value panel.
    static void OpenFirstDocument(wxDocManager& manager, const StartRequest& request);

    wxSplashScreen* Splash = nullptr;
    wxBitmap* SplashBitmap = nullptr;
    ZahlFormatObj::NumListFormat& WinFormat;
    wxDataFormat GraphClipboardFormat;
    wxDataFormat DiagramClipboardFormat;
    wxDataFormat TextDataClipboardFormat;
    QMDocManager* DocManager = nullptr;
    std::int32_t& Winseparators;
    std::uint32_t& Options;
    std::uint32_t& DiagFlags;
    std::int32_t& UndoCount;
    wxStatusBar* StatusBar = nullptr;
    wxToolBar* MainToolBar = nullptr;
    wxToolBar* DiagToolBar = nullptr;
    wxComboBox* ZoomBox = nullptr;
    std::int32_t Zoom = 100;
    wxString ProgramDir;
    // Where resources, catalogues and help live: ProgramDir in the build tree,
    // <prefix>/share/quarvelmatix for an installed program.
    wxString DataDir;
    bool German = false;
    AppHelp HelpController;

    // The names under which the private clipboard formats are registered.
    static constexpr const char* DiagramFormatText = "Quarvelmatix Diagramm 1.2";
    static constexpr const char* GraphFormatText = "Quarvelmatix Graph 1.1";
    static constexpr const char* TextDataFormatText = "Quarvelmatix Text Data 1.0";
    static constexpr const char* LicencePageName = "gpl.html";

private:
    wxArrayString Arguments() const;
    void ShowSplash();
    void RegisterClipboardFormats();
    void AddHandlers();
    void ChooseLanguage();
    void CreateDocManager();
    wxFrame* BuildMainFrame();
    void BuildToolBars(wxFrame& frame);
    void DeleteSplash();
    // "/reg" and "/unreg": the file association for this user; 0 when it all succeeded.
    int RunRegistration(const StartRequest& request);

    int exitStatus_ = 0;
    AppDiagramServices diagramServices_{*this};
};

wxDECLARE_APP(MyApp);
