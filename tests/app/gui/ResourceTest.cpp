/*
 * Checks the interface description held in memory files against what the program expects of it:
 * menus, tool bars, dialogs, panels, their pictures and the zoom box. The fixture loads the
 * description once, and the tests then create real objects from it through MenuFactory or
 * QMXmlResource and compare them with tables, ids or pixels. The loaded description is shared, so
 * a test that unloads it has to load it again. Windows are created below the fixture's Frame() or
 * Page() and destroyed at the end of their test.
 */
#include "app/MenuFactory.h"
#include "app/MyApp.h"
#include "app/QMXmlResource.h"
#include "app/QMZoomBox.h"
#include "app/RunCheck.h"
#include "app/ToolImages.h"
#include "controls/MacroCommandLists.h"

#include <gtest/gtest.h>
#include <tests/gui_support/GuiTest.h>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/filehistory.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/stockitem.h>
#include <wx/toolbar.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// One row per menu entry in order; submenu entries one level deeper.
struct ItemRow {
    // The resource name that XRCID turns into the numeric id; empty for a separator, whose row is
    // compared by kind and depth alone.
    const char* id;
    const char* label;  // with mnemonic and accelerator as the menu shows them
    // May be empty. For a stock id an empty text means that the help is not compared, for other
    // ids that the item must have none.
    const char* help;
    wxItemKind kind;
    // 0 for the menu's own entries, 1 for those of a submenu. It is the depth that Flatten
    // reports.
    int depth;
};

// The name is the one MenuFactory::Load takes. The rows are compared by position, so a new menu
// entry needs its row at the same place here.
struct MenuTable {
    const char* name;
    std::vector<ItemRow> rows;
};

// The row that opens a submenu stands directly before the submenu's entries, for instance
// CMD_COMMENTFONT at depth 0 followed by CMD_FONTBOLD at depth 1, because Flatten lists a parent
// before its children. The macro test also loads its menus by the names in this table, so a menu
// added here is searched there too.
const std::vector<MenuTable>& ExpectedMenus() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid for the callers' loops.
    static const std::vector<MenuTable> tables = {
    {"menuFile", {
        {"wxID_NEW", "&New\tCtrl+N", "Creates a new document", wxITEM_NORMAL, 0},
        {"", "", "", wxITEM_SEPARATOR, 0},
        {"wxID_OPEN", "&Open...\tCtrl+O", "Opens a existing document", wxITEM_NORMAL, 0},
        {"wxID_SAVE", "&Save\tCtrl+S", "Saves the document", wxITEM_NORMAL, 0},
        {"wxID_SAVEAS", "Save &as..", "Saves the document under a new name", wxITEM_NORMAL, 0},
        {"wxID_CLOSE", "&Close", "Closes the document", wxITEM_NORMAL, 0},
        {"wxID_CLOSE_ALL", "C&lose all", "Closes all open documents", wxITEM_NORMAL, 0},
        {"", "", "", wxITEM_SEPARATOR, 0},
        {"wxID_PRINT_SETUP", "Page &setup...", "Sets the page and print properties for this document", wxITEM_NORMAL, 0},
        {"wxID_PRINT", "&Print...\tCtrl+P", "Prints the document", wxITEM_NORMAL, 0},
        {"wxID_PREVIEW", "Page &view", "Switches to page view", wxITEM_NORMAL, 0},
        {"", "", "", wxITEM_SEPARATOR, 0},
        {"wxID_DUPLICATE", "&Send to...", "Send this document per eMail", wxITEM_NORMAL, 0},
        {"", "", "", wxITEM_SEPARATOR, 0},
        {"wxID_EXIT", "&Exit\tAlt+F4", "Ends Quarvelmatix", wxITEM_NORMAL, 0},
    }},
    {"menuEdit", {
        {"wxID_UNDO", "&Undo\tCtrl+Z", "Undoes the last operation", wxITEM_NORMAL, 0},
        {"wxID_REDO", "&Redo\tCtrl+Y", "Redoes the last undo operation", wxITEM_NORMAL, 0},
        {"", "", "", wxITEM_SEPARATOR, 0},
        {"wxID_CUT", "&Cut\tCtrl+X", "Cuts the marked region and copies it to the clipboard", wxITEM_NORMAL, 0},
        {"wxID_COPY", "C&opy\tCtrl+C", "Copies the marked region to the clipboard", wxITEM_NORMAL, 0},
        {"CMD_COPYBRACKETS", "Copy with &brackets", "Copies the selected text to the clipboard, add brackets around it", wxITEM_NORMAL, 0},
        {"wxID_PASTE", "&Paste\tCtrl+V", "Pastes the clipboard contents at the current position", wxITEM_NORMAL, 0},
        {"wxID_SELECTALL", "&Select all\tCtrl+A", "Select all text", wxITEM_NORMAL, 0},
        {"CMD_EXTENDSEL", "&Extend current selection", "", wxITEM_NORMAL, 0},
        {"", "", "", wxITEM_SEPARATOR, 0},
        {"CMD_SPREADCOPY", "Copy for sprea&dsheet", "", wxITEM_NORMAL, 0},
        {"", "", "", wxITEM_SEPARATOR, 0},
        {"wxID_FIND", "&Search...\tCtrl+F", "Searches the given text", wxITEM_NORMAL, 0},
        {"CMD_EDITREPLACE", "&Replace...\tCtrl+R", "Replaces the given text by replace text", wxITEM_NORMAL, 0},
        {"", "", "", wxITEM_SEPARATOR, 0},
        {"ICM_LABELENTRY", "Enter &label...", "Open enter label dialog", wxITEM_NORMAL, 0},
    }},
    {"menuView", {
        {"ICM_EDITFONT", "&Function font...", "Modify function editor font", wxITEM_NORMAL, 0},
        {"CMD_COMMENTFONT", "&Comment font", "", wxITEM_NORMAL, 0},
        {"CMD_FONTBOLD", "&Bold", "Selected part of comment line bold", wxITEM_NORMAL, 1},
        {"CMD_FONTITALIC", "&Italic", "Selected part of comment line italic", wxITEM_NORMAL, 1},
        {"CMD_FONTUNDERLINE", "&Underline", "Selected part of comment line underlined", wxITEM_NORMAL, 1},
        {"ICM_FONTHEIGHT", "&Font height", "Font height for selected part of comment line", wxITEM_NORMAL, 1},
        {"", "", "", wxITEM_SEPARATOR, 0},
        {"CMD_FRACTIONVIEW", "&Fraction view", "Display functions as fraction", wxITEM_CHECK, 0},
        {"CMD_SHOWALLBRACKETS", "&Show all brackets", "Show/hide redundant brackets", wxITEM_CHECK, 0},
        {"CMD_MARKLABELS", "Mark &labels", "Show labels without [], italic", wxITEM_CHECK, 0},
        {"", "", "", wxITEM_SEPARATOR, 0},
        {"CMD_HIDEDIAGS", "&Hide diagrams", "Hide/show diagrams", wxITEM_CHECK, 0},
    }},
    {"menuInsert", {
        {"CMD_NEWDIAGRAM", "&New diagram window", "Create new diagram window", wxITEM_NORMAL, 0},
        {"CMD_NEWEQUATIONS", "New e&quations window", "Create new equations window", wxITEM_NORMAL, 0},
        {"", "", "", wxITEM_SEPARATOR, 0},
        {"CMD_PAGEBREAK", "Page &break", "Insert page breaks", wxITEM_NORMAL, 0},
        {"", "", "", wxITEM_SEPARATOR, 0},
        {"ICM_SELECTFUNCTION", "&Function select...", "Open function selection dialog", wxITEM_CHECK, 0},
    }},
    {"menuCalc", {
        {"CMD_NEWGRAPH", "&New graph\tCtrl+G", "Calculate function under cursor into new graph", wxITEM_NORMAL, 0},
        {"CMD_UPDATEGRAPH", "&Update graph\tCtrl+K", "Update graph with identical name", wxITEM_NORMAL, 0},
        {"CMD_UPDATEALLGRAPHS", "Update &all graphs\tCtrl+L", "Update all graphs", wxITEM_NORMAL, 0},
        {"", "", "", wxITEM_SEPARATOR, 0},
        {"ICM_SINGLEVALUE", "Calculate &values...", "Open calculate value dialog", wxITEM_CHECK, 0},
        {"", "", "", wxITEM_SEPARATOR, 0},
        {"ICM_INTERACTIVESOLVER", "Solve &interactively...", "Open interactive equations solver dialog", wxITEM_CHECK, 0},
        {"ICM_SOLVER", "&Solve functions...", "Open function or equations solver dialog", wxITEM_NORMAL, 0},
        {"ICM_APPROXIMATIONFUNCTION", "Approximation &function...", "Open Approximation function dialog", wxITEM_NORMAL, 0},
    }},
    {"menuDiagram", {
        {"ICM_DELDIAG", "Delete &diagram window\tCtrl+Del", "Delete current diagram window", wxITEM_NORMAL, 0},
        {"CMD_GRAPHMENU", "&Graph", "", wxITEM_NORMAL, 0},
        {"ICM_GRAPHOPTIONS", "Graph &properties...", "Modify graph properties", wxITEM_NORMAL, 1},
        {"ICM_GRAPHVALUETABLE", "Value &table..", "Show current graphs value table", wxITEM_NORMAL, 1},
        {"ICM_GRAPHFROMVALUES", "New graph from &values...", "Create graph from value pairs", wxITEM_NORMAL, 1},
        {"CMD_DELETEGRAPH", "&Delete graph", "Delete current graph", wxITEM_NORMAL, 1},
        {"CMD_DELETEALLGRAPHS", "Delete &all graphs", "Delete all graphs in diagram", wxITEM_NORMAL, 1},
        {"CMD_GRAPHCOPY", "&Copy graph", "Copy current graph", wxITEM_NORMAL, 1},
        {"", "", "", wxITEM_SEPARATOR, 1},
        {"ICM_LOADGRAPH", "&Load graphs...", "Load graph from text file", wxITEM_NORMAL, 1},
        {"ICM_SAVEGRAPH", "&Save graphs...", "Save graph to text file", wxITEM_NORMAL, 1},
        {"", "", "", wxITEM_SEPARATOR, 1},
        {"ICM_MOVELEGEND", "&Move legend with cursors", "", wxITEM_CHECK, 1},
        {"CMD_MARKMENU", "&Mark", "", wxITEM_NORMAL, 0},
        {"CMD_MARK", "Helper mar&k", "Helper marker for delta calculation on/off", wxITEM_CHECK, 1},
        {"CMD_MIN", "Mi&n", "Marker to smallest Y value", wxITEM_NORMAL, 1},
        {"CMD_MAX", "Ma&x", "Marker to largest Y value", wxITEM_NORMAL, 1},
        {"CMD_PEAK", "&Peak", "Marker to next local extrema", wxITEM_NORMAL, 1},
        {"CMD_LEFT", "&Left", "Marker to smallest X value", wxITEM_NORMAL, 1},
        {"CMD_RIGHT", "&Right", "Marker to largest X value", wxITEM_NORMAL, 1},
        {"CMD_LABELMENU", "&Label", "", wxITEM_NORMAL, 0},
        {"ICM_ADDLABEL", "&Add label", "Add movable label to diagram", wxITEM_NORMAL, 1},
        {"CMD_SHOWLABELS", "&Show labels", "Move labels into visible area", wxITEM_NORMAL, 1},
        {"CMD_DELALLLABELS", "&Delete all labels", "Delete all labels in this diagram", wxITEM_NORMAL, 1},
        {"ICM_SELECTLABEL", "Select label", "Select one of the available labels", wxITEM_NORMAL, 1},
        {"CMD_DIAGPROPMENU", "Window &properties", "", wxITEM_NORMAL, 0},
        {"CMD_AUTOX", "&X automatic", "Automatic X range calculation on/off", wxITEM_CHECK, 1},
        {"CMD_AUTOY", "&Y automatic", "Automatic Y range calculation on/off", wxITEM_CHECK, 1},
        {"CMD_INCREASE", "&Increase range", "Increase currently shown range", wxITEM_NORMAL, 1},
        {"CMD_DECREASE", "&Decrease range", "Decrease currently shown range", wxITEM_NORMAL, 1},
        {"", "", "", wxITEM_SEPARATOR, 1},
        {"CMD_LEGENDONTOP", "&Legend on top", "Diagram legend on top/right", wxITEM_CHECK, 1},
        {"CMD_SECONDDIAGRAM", "&Second diagram", "Second diagram on/off", wxITEM_CHECK, 1},
        {"", "", "", wxITEM_SEPARATOR, 1},
        {"ICM_FOURDIALOG", "&Fourier mode...", "Select Fourier mode and adjust options", wxITEM_CHECK, 1},
        {"", "", "", wxITEM_SEPARATOR, 1},
        {"CMD_POSTPROC", "&Post processor", "PostProc function for graph modification on/off", wxITEM_CHECK, 1},
        {"", "", "", wxITEM_SEPARATOR, 0},
        {"ICM_DIAGRAMOPTIONS", "&Diagram properties...", "Modify diagram properties", wxITEM_NORMAL, 0},
    }},
    {"menuExtras", {
        {"ICM_PLAYMACRO", "&Play macro...", "Play back a recorded macro", wxITEM_NORMAL, 0},
        {"ICM_RECORDMACRO", "&Record macro", "Record macro", wxITEM_NORMAL, 0},
        {"ICM_ENDMACRO", "&End macro recording...", "End macro recording and save it", wxITEM_NORMAL, 0},
        {"", "", "", wxITEM_SEPARATOR, 0},
        {"CMD_OPTIONEN", "&Options...", "Modify general options", wxITEM_NORMAL, 0},
    }},
    {"menuHelp", {
        {"wxID_HELP_CONTENTS", "&Contents", "Index of online-help", wxITEM_NORMAL, 0},
        {"ICM_FEEDBACK", "&Send eMail for feedback", "Opens mail window for feedback", wxITEM_NORMAL, 0},
        {"ICM_HOMEPAGE", "Open Quarvelmatix &homepage", "Opens the programs Internet homepage", wxITEM_NORMAL, 0},
        {"wxID_ABOUT", "&About...", "About the program Quarvelmatix", wxITEM_NORMAL, 0},
    }},
    {"menuEquations", {
        {"wxID_CUT", "&Cut\tCtrl+X", "", wxITEM_NORMAL, 0},
        {"wxID_COPY", "C&opy\tCtrl+C", "", wxITEM_NORMAL, 0},
        {"CMD_COPYBRACKETS", "Copy with &brackets", "", wxITEM_NORMAL, 0},
        {"wxID_PASTE", "&Paste\tCtrl+V", "", wxITEM_NORMAL, 0},
        {"", "", "", wxITEM_SEPARATOR, 0},
        {"wxID_SELECTALL", "&Select all\tCtrl+A", "", wxITEM_NORMAL, 0},
        {"CMD_EXTENDSEL", "&Extend current selection", "", wxITEM_NORMAL, 0},
    }},
    {"menuLabel", {
        {"ICM_LABELOPTIONS", "Label options", "Modify label options", wxITEM_NORMAL, 0},
        {"CMD_DELLABEL", "Delete label", "Delete this label", wxITEM_NORMAL, 0},
        {"CMD_MOVELABEL", "Move label with cursors", "Move label with cursor keys", wxITEM_CHECK, 0},
    }},
    };
    return tables;
}

// The resource object is global to the process, so the work is done once however many suites or
// repeated runs call this.
void LoadResources() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    // The handler list is global as well, and a GIF handler may already be registered. wxImage
    // takes ownership of the new handler, so it is not deleted here.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF)) wxImage::AddHandler(new wxGIFHandler);
    // wxXmlResource creates an object only when a registered handler accepts its class, so the
    // handlers have to be in place before a test asks for classes such as QMToolBar.
    QMXmlResource::InstallHandlers();
    InitXmlResource();
}

// Lists the menu in the order a reader sees it, each item before the contents of its submenu. A
// menu with A, a submenu S holding B, and C gives (A,0), (S,0), (B,1), (C,0). Separators are
// listed too. The pointers belong to the menu, which must outlive the list.
void Flatten(const wxMenu& menu, int depth, std::vector<std::pair<const wxMenuItem*, int>>& out) {
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        out.emplace_back(item, depth);
        if (item->GetSubMenu()) Flatten(*item->GetSubMenu(), depth + 1, out);
    }
}

// GetMenuLabel keeps the mnemonic marks, so the expected titles are written with their ampersands,
// as in "Dia&gram".
std::vector<wxString> Titles(const wxMenuBar& bar) {
    std::vector<wxString> titles;
    for (size_t i = 0; i < bar.GetMenuCount(); ++i) titles.push_back(bar.GetMenuLabel(i));
    return titles;
}

// Adds the loaded description to the GUI fixture.
class Resource : public qmtest::GuiTest {
protected:
    // Runs once before the first test of the suite rather than before each one, so a change that a
    // test makes to the loaded description is seen by the tests after it.
    static void SetUpTestSuite() { LoadResources(); }
};

// Looks at two stages separately: the files can be opened through the virtual file system, and the
// description has been parsed into nodes that can be found by name.
TEST_F(Resource, TheDescriptionAndItsImagesAreMemoryFiles) {
    wxFileSystem files;
    // OpenFile hands over a new object or null, hence the smart pointer here and for each image
    // below.
    std::unique_ptr<wxFSFile> description(files.OpenFile(QMXmlResource::DescriptionPath));
    ASSERT_TRUE(description);
    const wxXmlNode* bar = QMXmlResource::Get()->GetResourceNode("diagToolBar");
    ASSERT_TRUE(bar);
    const char* const images[] = {
        "gif_qm5sm.gif", "gif_wxwin.gif", "gif_new.gif", "gif_open.gif", "gif_save.gif",
        "gif_print.gif", "gif_setup.gif", "gif_preview.gif", "gif_cut.gif", "gif_copy.gif",
        "gif_paste.gif", "gif_undo.gif", "gif_redo.gif", "gif_find.gif", "gif_editfont.gif",
        "gif_fontbold.gif", "gif_italic.gif", "gif_undrline.gif", "gif_fheight.gif",
        "gif_labelentry.gif", "gif_macro.gif", "gif_help.gif", "gif_funktion.gif",
        "gif_einzwert.gif", "gif_solveinteract.gif", "gif_umformen.gif", "gif_naeher.gif",
        "gif_berechn.gif", "gif_aktualis.gif", "gif_aktualal.gif", "gif_darstell.gif",
        "gif_fourier.gif", "gif_diag2.gif", "gif_legoben.gif", "gif_autox.gif", "gif_autoy.gif",
        "gif_increase.gif", "gif_decrease.gif", "gif_zoomin.gif", "gif_postproc.gif",
        "gif_marke.gif", "gif_min.gif", "gif_max.gif", "gif_spitze.gif", "gif_links.gif",
        "gif_rechts.gif", "gif_graphopt.gif", "gif_sm_help_panel.gif", "gif_sm_close_panel.gif",
        "gif_zoomin@2x.gif", "app_qm.gif", "doc_qm.gif"};
    // The names are passed through MemoryPath, which gives the full path of the memory file, so
    // the list holds bare file names.
    for (const char* image : images) {
        std::unique_ptr<wxFSFile> file(files.OpenFile(QMXmlResource::MemoryPath(image)));
        // A missing file ends the test here, because the next line reads from its stream. A
        // picture that fails to decode is only recorded, and the loop goes on to the others.
        ASSERT_TRUE(file) << image;
        EXPECT_TRUE(wxImage(*file->GetStream()).IsOk()) << image;
    }
}

// The fixture has already initialised the resources once, so the call below is the second one.
TEST_F(Resource, InitialisingTwiceLoadsTheDescriptionOnce) {
    InitXmlResource();
    // A second load would leave one copy behind after unloading.
    ASSERT_TRUE(QMXmlResource::Get()->Unload(QMXmlResource::DescriptionPath));
    // Unload returns false when it finds nothing to remove. The first call having succeeded, false
    // here shows that exactly one copy was loaded.
    EXPECT_FALSE(QMXmlResource::Get()->Unload(QMXmlResource::DescriptionPath));
    // Puts the description back for the tests that follow, which rely on it. Loading a menu then
    // shows that the restored copy can be used.
    ASSERT_TRUE(QMXmlResource::Get()->Load(QMXmlResource::DescriptionPath));
    std::unique_ptr<wxMenu> menu(MenuFactory::Load("menuFile"));
    EXPECT_TRUE(menu);
}

// Looks up only the nodes in the description, without creating windows. Whether the dialogs and
// panels can really be built is the concern of the next test.
TEST_F(Resource, EveryObjectTheProgramAsksForExists) {
    for (const char* name : {"menuFile", "menuEdit", "menuView", "menuInsert", "menuCalc",
                             "menuDiagram", "menuExtras", "menuHelp", "menuEquations", "menuLabel",
                             "qmToolBar", "diagToolBar", "app_icon_qm", "doc_icon_qm", "dlgOptionen",
                             "dlgNaeherung", "dlgAbout", "dlgEdit", "pnlEinzelwert", "pnlFunktionen"})
        EXPECT_TRUE(QMXmlResource::Get()->GetResourceNode(name)) << name;
}

// Creates each dialog or panel for real and searches it for the controls by id, so a control that
// was renamed or dropped in the description fails here by name instead of when the dialog is
// opened.
TEST_F(Resource, DialogsAndPanelsHoldTheControlsTheirCodeLooksFor) {
    struct Layout {
        const char* name;
        // The class name that LoadObject matches together with the resource name; a panel asked
        // for as a dialog would not be found.
        const char* kind;
        std::vector<const char*> controls;
        // Names of the places left open in the description for controls made in code. The default
        // lets rows without such places leave the list out.
        std::vector<const char*> placeholders = {};
    } layouts[] = {
        {"dlgOptionen", "wxDialog",
         {"ID_SW10", "ID_SW21", "ID_SW20", "ID_WARN_SOLVE", "ID_WARN_DELETE", "ID_DIAGAVAIL",
          "ID_EMFFORMAT", "ID_REALRESULTS", "ID_FUNCSELVISIBLE", "ID_ERGEBNIS", "ID_SELPATH",
          "ID_LABELBOLD", "ID_LABELITALIC", "ID_LABELUNDERLINE", "ID_LABELCOLOUR", "ID_COMMENTBOLD",
          "ID_COMMENTITALIC", "ID_COMMENTUNDERLINE", "ID_COMMENTCOLOUR", "ID_SCROLLTRACK",
          "ID_GRAPHSYMBOL", "ID_GRAPHFETT", "ID_SINGLEPTS", "ID_INTERPTS", "ID_INTERPTSM",
          "ID_DIAGFRAME", "ID_DIAGCOLOUR", "ID_DIAGENDVALUES", "ID_DIAGXVALUESVERT",
          "ID_DIAGUNDOCOUNT", "wxID_OK", "wxID_CANCEL", "wxID_HELP"}},
        {"dlgNaeherung", "wxDialog",
         {"ID_ERGEBNIS", "ID_PARAMBK", "ID_LISTPARAMS", "ID_SW10", "ID_SW12", "ID_SW13", "ID_SW14",
          "ID_SW15", "ID_NEWLINE", "ID_PARAMETER", "wxID_YES", "wxID_NO", "IDIGNORE", "ID_CURGRAPH",
          "ID_NUMPTSTEXT", "ID_NUMPTS", "ID_EXPPARAMS", "ID_XCAP", "ID_YCAP", "ID_CAP1", "ID_CAP2",
          "ID_CAP3", "ID_X1", "ID_Y1", "ID_X2", "ID_Y2", "ID_X3", "ID_Y3", "wxID_OK", "wxID_CANCEL",
          "wxID_HELP"}},
        {"dlgAbout", "wxDialog",
         {"ID_VERSION", "wxID_OK"},
         {"ID_LICENCE", "ID_EMAILCONTROL", "ID_HOMEPAGE", "ID_WXCONTROL"}},
        {"dlgEdit", "wxDialog",
         {"wxID_OK", "IDIGNORE", "wxID_NO", "wxID_YES", "wxID_CANCEL", "wxID_HELP"},
         {"ID_EDITWINDOW"}},
        {"pnlEinzelwert", "wxPanel",
         {"wxID_HELP", "wxID_CANCEL", "ID_AKFUNK", "ID_FUDESC", "ID_DIESEFUNK", "ID_DIESEFUNKTXT",
          "ID_X1", "ID_ERGEBNIS", "ID_ERGEBNIS1", "ID_7", "ID_BRUCH", "ID_KOMMENT", "ID_PI", "ID_CE",
          "wxID_YES", "wxID_NO", "wxID_RETRY"}},
        {"pnlFunktionen", "wxPanel",
         {"wxID_HELP", "wxID_CANCEL", "ID_FUKAT", "ID_FUNKTIONEN", "ID_SELECTION", "ID_FUDESC", "wxID_YES"}},
        {"pnlInteractiveSolver", "wxPanel",
         {"wxID_HELP", "wxID_CANCEL", "ID_MULTIPLY", "ID_DIVIDE", "ID_ADD", "ID_SUBTRACT", "ID_OPTIMIZE",
          "ID_SOLVE", "ID_CUREQUATION", "ID_SETCURRENT", "ID_INSERT", "ID_BREAK"},
         {"ID_EXPRESSION"}},
        {"dlgLabelEntry", "wxDialog", {"ID_LABEL", "ID_INSERT", "wxID_CANCEL", "wxID_HELP"}},
        {"dlgUmformen", "wxDialog",
         {"ID_TEMPLATE", "ID_DELTEMPLATE", "ID_ERGEBNIS", "ID_PARAMETER", "ID_ERGEBNIS1", "ID_DEFINITIONS",
          "ID_SW20", "ID_SW21", "ID_GLANH", "ID_GLDEBUG", "ID_SW10", "ID_SW25", "ID_COMMENT", "ID_RULES",
          "wxID_OK", "wxID_CANCEL", "wxID_HELP"}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        // The loaded window becomes a child of the test frame and lives until it is destroyed at
        // the end of the loop body.
        wxObject* object = QMXmlResource::Get()->LoadObject(&Frame(), layout.name, layout.kind);
        // LoadObject returns a plain wxObject, or null on failure. The cast passes null on, so the
        // check below covers both a failed load and an object that is no window.
        auto* window = wxDynamicCast(object, wxWindow);
        ASSERT_TRUE(window);
        for (const char* control : layout.controls)
            EXPECT_TRUE(window->FindWindow(XRCID(control))) << control;
        // Placeholders take the controls that code makes.
        for (const char* placeholder : layout.placeholders) {
            // A static text is enough here, since the check is about the place and not the
            // control. AttachUnknownControl returns false when the window has no place of that
            // name.
            auto* made = new wxStaticText(window, wxID_ANY, placeholder);
            EXPECT_TRUE(QMXmlResource::Get()->AttachUnknownControl(placeholder, made, window)) << placeholder;
        }
        // Pictures are taken only on request through the environment variable. A dialog is a
        // window of its own and is captured directly, while a panel has to be captured as part of
        // the page.
        if (std::getenv("QM_TEST_SCREENSHOTS")) {
            if (window->IsTopLevel()) {
                window->Fit();
                window->Show();
                window->Raise();
                // Showing a window takes effect only once the window system has handled it, so
                // events are processed until it is on screen and then until things are quiet.
                qmtest::PumpUntil([&] { return window->IsShownOnScreen(); });
                qmtest::Settle();
                qmtest::SaveScreenshot(*window, layout.name);
                window->Hide();
            } else {
                // A panel is shown on the test page at its own best size.
                window->SetSize(window->GetBestSize());
                window->Show();
                qmtest::Settle();
                qmtest::SaveScreenshot(Page(), layout.name);
            }
        }
        // The expected label is a single backslash. XRC uses the backslash as its escape character
        // in texts, so wrong escaping in the description would show up as a different label.
        if (std::string(layout.name) == "pnlEinzelwert") {
            auto* fraction = wxDynamicCast(window->FindWindow(XRCID("ID_BRUCH")), wxButton);
            ASSERT_TRUE(fraction);
            EXPECT_EQ("\\", fraction->GetLabel());
        }
        // Destroying a dialog only queues it for deletion. Letting the events run here removes it
        // before the next layout is created under the same parent.
        window->Destroy();
        qmtest::Settle();
    }
}

// Flattens each loaded menu and compares it row by row with its table: depth, kind, id, label,
// accelerator and help text.
TEST_F(Resource, EachMenuHoldsItsItemsInOrder) {
    for (const MenuTable& table : ExpectedMenus()) {
        SCOPED_TRACE(table.name);
        std::unique_ptr<wxMenu> menu(MenuFactory::Load(table.name));
        ASSERT_TRUE(menu);
        std::vector<std::pair<const wxMenuItem*, int>> items;
        Flatten(*menu, 0, items);
        // The loop below uses one index for both lists, so different lengths must stop the test
        // before it starts.
        ASSERT_EQ(table.rows.size(), items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            const ItemRow& row = table.rows[i];
            const wxMenuItem& item = *items[i].first;
            // Adds the row to a failure message, counted from 1. The fourth row of menuFile is
            // reported with "4 &Save" and its accelerator.
            SCOPED_TRACE(std::to_string(i + 1) + " " + row.label);
            EXPECT_EQ(row.depth, items[i].second);
            // A separator has no id, label or help worth comparing, and its row holds empty
            // strings, so the remaining checks are skipped.
            if (row.kind == wxITEM_SEPARATOR) {
                EXPECT_TRUE(item.IsSeparator());
                continue;
            }
            // XRCID maps the names of stock ids such as wxID_NEW to the toolkit's own numbers and
            // gives other names a number of their own, so one comparison serves both kinds of row.
            EXPECT_EQ(XRCID(row.id), item.GetId());
            const wxString label(row.label);
            // The text after the tab is left out and compared below in parsed form. BeforeFirst
            // returns the whole string when there is no tab, so rows without an accelerator need
            // no special case.
            EXPECT_EQ(label.BeforeFirst('\t'), item.GetItemLabel().BeforeFirst('\t'));
            // GetAccel returns a new entry that the caller has to delete, or null when the item
            // has no accelerator.
            std::unique_ptr<wxAcceleratorEntry> accel(item.GetAccel());
            if (label.Contains("\t")) {
                wxAcceleratorEntry expected;
                // Both sides are compared as flags and key code, so the spelling of the shortcut
                // does not matter. "Ctrl+Del" becomes the Ctrl flag and the code of the Delete
                // key.
                ASSERT_TRUE(expected.FromString(label.AfterFirst('\t')));
                ASSERT_TRUE(accel);
                EXPECT_EQ(expected.GetFlags(), accel->GetFlags());
                EXPECT_EQ(expected.GetKeyCode(), accel->GetKeyCode());
            } else {
                // Also catches a shortcut that the description gives to an item whose row has
                // none.
                EXPECT_FALSE(accel);
            }
            // Standard commands without a help text of their own show the toolkit's.
            if (*row.help || !wxIsStockID(item.GetId())) EXPECT_EQ(row.help, item.GetHelp());
            // An item that opens a submenu counts as a normal one, which is why rows such as
            // CMD_GRAPHMENU say wxITEM_NORMAL.
            EXPECT_EQ(row.kind, item.GetKind());
        }
    }
}

// Searches by the toolkit's constants rather than through XRCID. If a stock name in the
// description were given a number of its own, the lookup by constant would find nothing.
TEST_F(Resource, StandardCommandsUseTheToolkitsIds) {
    std::unique_ptr<wxMenu> file(MenuFactory::Load("menuFile"));
    std::unique_ptr<wxMenu> edit(MenuFactory::Load("menuEdit"));
    for (int id : {wxID_NEW, wxID_OPEN, wxID_SAVE, wxID_SAVEAS, wxID_CLOSE, wxID_CLOSE_ALL,
                   wxID_PRINT_SETUP, wxID_PRINT, wxID_PREVIEW, wxID_DUPLICATE, wxID_EXIT})
        EXPECT_TRUE(file->FindItem(id)) << id;
    for (int id : {wxID_UNDO, wxID_REDO, wxID_CUT, wxID_COPY, wxID_PASTE, wxID_SELECTALL, wxID_FIND})
        EXPECT_TRUE(edit->FindItem(id)) << id;
}

// Works in three steps: create the menus and both tool bars, collect the names used in the
// description, then look up the id of each macro entry whose name is among them.
TEST_F(Resource, MacroCommandNamesResolveToTheResourcesIds) {
    // Every command of the description that a macro may name carries the id the macro lists give.
    std::vector<std::unique_ptr<wxMenu>> menus;
    // The menus stay loaded until the end of the test, because a command may be in any one of
    // them.
    for (const MenuTable& table : ExpectedMenus()) menus.emplace_back(MenuFactory::Load(table.name));
    // Parent of both tool bars; destroying it at the end removes them too.
    auto* frame = new wxFrame(&Frame(), wxID_ANY, "bars");
    auto* diagram = wxDynamicCast(QMXmlResource::Get()->LoadObject(frame, "diagToolBar", "QMToolBar"), wxToolBar);
    auto* main = QMXmlResource::Get()->LoadToolBar(frame, "qmToolBar");
    ASSERT_TRUE(diagram && main);
    std::set<wxString> names;
    // Goes through siblings in the loop and through children by calling itself, which is why it is
    // a std::function: a lambda held in an auto variable could not name itself in its own body. It
    // gathers the names of dialogs and controls as well as those of commands, which does no harm
    // as the set only serves as a filter.
    std::function<void(const wxXmlNode*)> collect = [&](const wxXmlNode* node) {
        for (; node; node = node->GetNext()) {
            if (node->GetType() == wxXML_ELEMENT_NODE && node->HasAttribute("name"))
                names.insert(node->GetAttribute("name"));
            collect(node->GetChildren());
        }
    };
    // Parses the same memory file a second time as plain XML, so that its names can be listed
    // whether or not an object is created from them.
    wxXmlDocument description;
    wxFileSystem files;
    std::unique_ptr<wxFSFile> file(files.OpenFile(QMXmlResource::DescriptionPath));
    ASSERT_TRUE(description.Load(*file->GetStream()));
    collect(description.GetRoot());

    int checked = 0;
    for (const MacroCommandList* list : {&ViewMacroCommands(), &DiagramMacroCommands(),
                                         &EditMacroCommands(), &GeneralMacroCommands()}) {
        for (const MacroCommandEntry& entry : *list) {
            const wxString name(entry.Name.c_str());
            // The macro lists also hold names that the description may not contain. Those are
            // passed over, and the counter keeps track of how many were really compared.
            if (!names.count(name)) continue;
            ++checked;
            // The search uses the number from the macro list. If it differed from the number the
            // description's name was given, neither a tool nor a menu item would be found. One
            // place is enough, since not every command is in both.
            bool found = main->FindById(entry.Id) || diagram->FindById(entry.Id);
            for (const auto& menu : menus) found = found || menu->FindItem(entry.Id);
            EXPECT_TRUE(found) << name;
        }
    }
    // Without this floor the test would pass even if no name had been collected, because each
    // entry would then be skipped. At least 41 entries must have been compared.
    EXPECT_GT(checked, 40);
    frame->Destroy();
}

// Compares the titles of both menu bars in order, so a menu that is missing, added or moved fails
// the test.
TEST_F(Resource, MenuBarsWithAndWithoutADocument) {
    // Declared before the menu bars and therefore destroyed after them.
    wxFileHistory history;
    std::unique_ptr<wxMenuBar> empty(MenuFactory::MakeEmptyMenuBar(&history));
    EXPECT_EQ((std::vector<wxString>{"&File", "E&xtras", "&Help"}), Titles(*empty));
    std::unique_ptr<wxMenuBar> document(MenuFactory::MakeDocumentMenuBar(&history));
    EXPECT_EQ((std::vector<wxString>{"&File", "&Edit", "&View", "&Insert", "&Calculate", "Dia&gram",
                                     "E&xtras", "&Window", "&Help"}),
              Titles(*document));
    // Tabs have no cascade, tiling or icons to arrange: the Window menu only steps to the next.
    const wxMenu* window = document->GetMenu(document->FindMenu("&Window"));
    // The checks below use the pointer, so a missing Window menu has to end the test here.
    ASSERT_TRUE(window);
    ASSERT_EQ(1u, window->GetMenuItemCount());
    EXPECT_EQ(wxID_MDI_WINDOW_NEXT, window->FindItemByPosition(0)->GetId());
    // The history keeps plain pointers to the menus it fills and does not own them. The File
    // menus, at index 0 of both bars, are taken out while they still exist.
    history.RemoveMenu(empty->GetMenu(0));
    history.RemoveMenu(document->GetMenu(0));
}

// Follows a File menu through three stages: filled from an existing history, updated while
// attached, and left alone once it is detached.
TEST_F(Resource, TheFileMenuShowsTheHistory) {
    wxFileHistory history;
    history.AddFileToHistory("/docs/first.mcx");
    std::unique_ptr<wxMenu> menu(MenuFactory::LoadFileMenu(&history));
    // Counted with one file already listed, so whatever the first entry brings along, such as a
    // separator, is included and each further file adds exactly one item.
    const size_t before = menu->GetMenuItemCount();
    EXPECT_TRUE(menu->FindItem(wxID_FILE1));
    history.AddFileToHistory("/docs/second.mcx");
    // The newest file takes the first place and moves the older one to wxID_FILE2, so finding that
    // id shows that the menu now lists two files.
    EXPECT_TRUE(menu->FindItem(wxID_FILE2));
    EXPECT_EQ(before + 1, menu->GetMenuItemCount());
    // Detaching leaves the listed items in the menu and only stops further updates, so the count
    // after the third file is still one above the start.
    history.RemoveMenu(menu.get());
    history.AddFileToHistory("/docs/third.mcx");
    EXPECT_EQ(before + 1, menu->GetMenuItemCount());
}

// Covers a frame that is destroyed while the history lives on. The frame owns its menu bar and so
// deletes the File menu, and the history must have let go of it by then.
TEST_F(Resource, AFramesFileMenuLeavesTheHistoryWithTheFrame) {
    wxFileHistory history;
    auto* frame = new wxFrame(&Frame(), wxID_ANY, "history");
    frame->SetMenuBar(MenuFactory::MakeEmptyMenuBar(&history));
    MenuFactory::DetachFileMenuOnDestroy(*frame, &history);
    // Shows that the menu was attached at first; otherwise the empty list checked later would
    // prove nothing.
    EXPECT_EQ(1u, history.GetMenus().GetCount());
    frame->Destroy();
    // Destroy only queues a frame for deletion, so events have to be processed before its menu
    // leaves the history. The check that follows reports the case where the wait runs out.
    qmtest::PumpUntil([&] { return history.GetMenus().IsEmpty(); });
    EXPECT_TRUE(history.GetMenus().IsEmpty());
    // Would write into the destroyed menu if it were still attached.
    history.AddFileToHistory("/docs/after.mcx");
}

// Compares the beginning of each context menu. With the argument true the editing items and a
// separator come first; with false the calculation menu starts directly with its own first
// command.
TEST_F(Resource, ContextMenusStartWithCopiesOfTheEditingItems) {
    // The menu pointer is borrowed from the smart pointers below, which outlive the cases.
    struct Expected {
        wxMenu* menu;
        std::vector<int> ids;  // wxID_SEPARATOR for a separator
    };
    std::unique_ptr<wxMenu> calc(MenuFactory::LoadCalcMenu(true));
    std::unique_ptr<wxMenu> diagram(MenuFactory::LoadDiagramMenu(true));
    // The diagram menu has no Paste and no Select all among its editing items, so its separator
    // comes at position 3 instead of 5.
    const Expected cases[] = {
        {calc.get(), {wxID_CUT, wxID_COPY, XRCID("CMD_COPYBRACKETS"), wxID_PASTE, wxID_SELECTALL,
                      wxID_SEPARATOR, XRCID("CMD_NEWGRAPH")}},
        {diagram.get(), {wxID_CUT, wxID_COPY, XRCID("CMD_COPYBRACKETS"), wxID_SEPARATOR,
                         XRCID("ICM_DELDIAG")}},
    };
    for (const Expected& c : cases) {
        // Only the leading positions are compared. The last id in each list is the menu's own
        // first command, which shows that the editing items end where they should.
        for (size_t i = 0; i < c.ids.size(); ++i) {
            const wxMenuItem* item = c.menu->FindItemByPosition(i);
            if (c.ids[i] == wxID_SEPARATOR) EXPECT_TRUE(item->IsSeparator()) << i;
            else EXPECT_EQ(c.ids[i], item->GetId()) << i;
        }
    }
    // The copies must carry the label with its accelerator and the help text too, not just the id.
    // The expected help is that of Copy in menuEdit; the row of menuEquations has none.
    EXPECT_EQ("&Cut\tCtrl+X", calc->FindItemByPosition(0)->GetItemLabel());
    EXPECT_EQ("Copies the marked region to the clipboard", calc->FindItemByPosition(1)->GetHelp());
    std::unique_ptr<wxMenu> plain(MenuFactory::LoadCalcMenu(false));
    EXPECT_EQ(XRCID("CMD_NEWGRAPH"), plain->FindItemByPosition(0)->GetId());
}

struct ToolRow {
    const char* id;
    bool toggle;
};

// Checks both bars as the program loads them: which one the frame treats as its own, the number,
// kind and pictures of the tools, and the zoom box inside the main bar.
TEST_F(Resource, TheToolBarsHoldTheirToolsToggleAndPictures) {
    auto* frame = new wxFrame(&Frame(), wxID_ANY, "bars", wxDefaultPosition, wxSize(1100, 300));
    wxToolBar* main = QMXmlResource::Get()->LoadToolBar(frame, "qmToolBar");
    ASSERT_TRUE(main);
    // LoadToolBar also installs the bar in the frame, unlike the loading of the diagram bar
    // through LoadObject below.
    EXPECT_EQ(main, frame->GetToolBar());
    auto* diagram = wxDynamicCast(QMXmlResource::Get()->LoadObject(frame, "diagToolBar", "QMToolBar"), wxToolBar);
    ASSERT_TRUE(diagram);
    // The diagram tool bar stays a plain child: the frame's tool bar is still the main one.
    EXPECT_EQ(main, frame->GetToolBar());
    // These counts include separators and controls. The buttons alone are 20 in the main bar and
    // 25 in the diagram bar.
    EXPECT_EQ(27u, main->GetToolsCount());
    EXPECT_EQ(30u, diagram->GetToolsCount());

    // Names of the tools in the diagram bar that stay pressed. The loop checks both directions: a
    // listed tool that does not toggle fails, and so does a toggling tool that is not listed.
    const std::set<wxString> toggles = {"ICM_SELECTFUNCTION", "ICM_SINGLEVALUE", "ICM_INTERACTIVESOLVER",
                                        "ICM_FOURDIALOG", "CMD_SECONDDIAGRAM", "CMD_LEGENDONTOP",
                                        "CMD_AUTOX", "CMD_AUTOY", "CMD_ZOOMIN", "CMD_POSTPROC", "CMD_MARK"};
    int pictures = 0;
    for (wxToolBar* bar : {main, diagram}) {
        for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
            const wxToolBarToolBase* tool = bar->GetToolByPos(i);
            // Separators and the zoom box have no picture to look at.
            if (!tool->IsButton()) continue;
            EXPECT_TRUE(tool->GetNormalBitmap().IsOk()) << tool->GetShortHelp();
            EXPECT_EQ(wxSize(20, 20), tool->GetNormalBitmap().GetSize()) << tool->GetShortHelp();
            ++pictures;
            const bool toggle = bar == diagram && tool->GetKind() == wxITEM_CHECK;
            bool expected = false;
            // A tool knows only its numeric id, so each listed name is turned into its id and
            // compared.
            for (const wxString& name : toggles) expected = expected || XRCID(name) == tool->GetId();
            if (bar == diagram) EXPECT_EQ(expected, toggle) << tool->GetShortHelp();
            else EXPECT_EQ(wxITEM_NORMAL, tool->GetKind());
        }
    }
    // Makes sure the loop really looked at the buttons and did not skip them as something else.
    EXPECT_EQ(45, pictures);
    // The two results, 20 and 25, add up to the 45 pictures counted above.
    EXPECT_EQ(20, ToolImages::AddHighDensity(*main, "qmToolBar"));
    EXPECT_EQ(25, ToolImages::AddHighDensity(*diagram, "diagToolBar"));

    // The box is reached through its tool, so this also shows that it is part of the bar and not
    // just a child window of the frame.
    const wxToolBarToolBase* zoomTool = main->FindById(XRCID("ID_ZOOM"));
    ASSERT_TRUE(zoomTool && zoomTool->IsControl());
    auto* box = wxDynamicCast(zoomTool->GetControl(), QMZoomBox);
    ASSERT_TRUE(box);
    EXPECT_EQ("comboBox", box->GetName());
    const wxArrayString choices = box->GetStrings();
    // The order matters beyond the display: a selection index refers to it, so index 6 is "25%".
    // The box starts without a value, as checked next.
    EXPECT_EQ((std::vector<wxString>{"200%", "150%", "120%", "100%", "75%", "50%", "25%"}),
              std::vector<wxString>(choices.begin(), choices.end()));
    EXPECT_EQ("", box->GetValue());
    EXPECT_EQ("Search", main->FindById(wxID_FIND)->GetShortHelp());
    EXPECT_EQ("Select range of diagram to zoom", diagram->FindById(XRCID("CMD_ZOOMIN"))->GetLongHelp());

    frame->Show();
    // The frame arranges only its own tool bar. This one is a plain child and has to be given the
    // width of the client area and its own best height by hand.
    diagram->SetSize(0, 0, frame->GetClientSize().x, diagram->GetBestSize().y);
    qmtest::Settle();
    qmtest::SaveScreenshot(*frame, "tool-bars");
    // The whole frame, with the main tool bar outside the client area.
    if (const char* folder = std::getenv("QM_TEST_SCREENSHOTS"))
        EXPECT_TRUE(RunCheck::WriteScreenshot(*frame, wxString(folder) + "/Resource.main-frame-tool-bars.png"));
    frame->Destroy();
}

// The curve of a tool picture: for each column that the curve's colour touches, its lowest
// row on the screen (rows grow downwards).
std::vector<std::pair<int, int>> CurveColumns(const wxImage& picture) {
    // Ends up ordered by x, since columns are visited from left to right. A column without the
    // curve leaves a gap, so an entry's index is not its x position.
    std::vector<std::pair<int, int>> columns;
    for (int x = 0; x < picture.GetWidth(); ++x) {
        // Marks a column where the curve has not been met; row 0 is a valid result and could not
        // serve for this.
        int lowest = -1;
        for (int y = 0; y < picture.GetHeight(); ++y) {
            // The colour has to match exactly, so smoothed or rescaled pixels do not count. Masked
            // pixels are left out because they may carry any colour without being visible.
            const bool curve = picture.GetRed(x, y) == 30 && picture.GetGreen(x, y) == 80 &&
                               picture.GetBlue(x, y) == 200 &&
                               !(picture.HasMask() && picture.IsTransparent(x, y));
            // Overwritten on the way down, so the last match stays. A curve two pixels thick on
            // rows 4 and 5 yields 5.
            if (curve) lowest = y;
        }
        if (lowest >= 0) columns.emplace_back(x, lowest);
    }
    return columns;
}

// "Marker to minimum" shows a valley: its curve is lowest in the middle and rises to both
// ends; "Marker to maximum" shows a hump. Both sizes of each picture are looked at, as the tool
// bar shows them.
TEST_F(Resource, TheMinimumAndMaximumToolsShowAValleyAndAHump) {
    auto* frame = new wxFrame(&Frame(), wxID_ANY, "bar", wxDefaultPosition, wxSize(1100, 100));
    auto* bar = wxDynamicCast(QMXmlResource::Get()->LoadObject(frame, "diagToolBar", "QMToolBar"), wxToolBar);
    ASSERT_TRUE(bar);
    struct Case {
        const char* tool;
        // File name without its ending; the name of the large picture is formed by adding
        // "@2x.gif".
        const char* image;
        bool valley;
    };
    const Case cases[] = {{"CMD_MIN", "gif_min", true}, {"CMD_MAX", "gif_max", false}};
    wxFileSystem files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        const wxToolBarToolBase* tool = bar->FindById(XRCID(c.tool));
        ASSERT_TRUE(tool);
        std::unique_ptr<wxFSFile> large(files.OpenFile(QMXmlResource::MemoryPath(wxString(c.image) + "@2x.gif")));
        ASSERT_TRUE(large);
        // The small picture is taken from the tool itself, so it is the one the bar shows, and the
        // large one is decoded from its memory file. The limits below are fractions of the
        // picture's size and so fit both.
        for (const wxImage& picture : {tool->GetNormalBitmap().ConvertToImage(), wxImage(*large->GetStream())}) {
            SCOPED_TRACE(picture.GetWidth());
            const std::vector<std::pair<int, int>> curve = CurveColumns(picture);
            // The curve has to cover more than half of the columns, at least 11 of 20. This also
            // rules out an empty list, on which front() and the extreme element below would be
            // undefined.
            ASSERT_GT(curve.size(), static_cast<size_t>(picture.GetWidth() / 2));
            const int middle = picture.GetHeight() / 2;
            const auto byRow = [](const auto& a, const auto& b) { return a.second < b.second; };
            // Rows grow downwards, so the bottom of a valley has the largest row number and the
            // top of a hump the smallest. Where several columns share that row, the leftmost of
            // them is taken.
            const auto extreme = c.valley ? std::max_element(curve.begin(), curve.end(), byRow)
                                          : std::min_element(curve.begin(), curve.end(), byRow);
            // The extreme point stands in the middle third of the curve's width...
            const int span = curve.back().first - curve.front().first;
            // With a curve from column 2 to 17 the span is 15 and a third of it 5, so the extreme
            // point must be in columns 8 to 11.
            EXPECT_GT(extreme->first, curve.front().first + span / 3);
            EXPECT_LT(extreme->first, curve.back().first - span / 3);
            // ...below the picture's middle for a valley, above it for a hump, and both ends of
            // the curve lie on the other side of it.
            if (c.valley) {
                // With a height of 20 the middle is row 10 and the required rise 4 rows. For a
                // valley whose bottom is at row 15, both ends have to be above row 11.
                EXPECT_GT(extreme->second, middle);
                EXPECT_LT(curve.front().second, extreme->second - picture.GetHeight() / 5);
                EXPECT_LT(curve.back().second, extreme->second - picture.GetHeight() / 5);
            } else {
                // The same limits mirrored: in a picture 20 rows high, a top at row 4 needs both
                // ends below row 8.
                EXPECT_LT(extreme->second, middle);
                EXPECT_GT(curve.front().second, extreme->second + picture.GetHeight() / 5);
                EXPECT_GT(curve.back().second, extreme->second + picture.GetHeight() / 5);
            }
            // The width in the name keeps the two sizes apart, as in "gif_min-20" for the picture
            // from the bar.
            qmtest::SaveImage(picture, std::string(c.image) + "-" + std::to_string(picture.GetWidth()));
        }
    }
    frame->Destroy();
}

// Asks the application object itself, so the test creates a second one beside the application that
// runs the tests.
TEST_F(Resource, ZoomInToolStateIsReadFromTheDiagramToolBar) {
    // Creating a wxApp object makes it the global instance, and destroying it clears that pointer.
    // The guard is declared before the app and so destroyed after it, which puts the running
    // application back at the end, also when an assertion leaves early.
    struct AppInstanceGuard {
        wxAppConsole* saved = wxApp::GetInstance();
        ~AppInstanceGuard() { wxApp::SetInstance(saved); }
    } guard;
    MyApp app;
    // The tool bar is created and used below with the running application as the global instance;
    // the new object serves only for the question asked of it.
    wxApp::SetInstance(guard.saved);
    // Before the test has handed over a tool bar the answer has to be false.
    EXPECT_FALSE(app.IsZoomInToolChecked());
    auto* diagram = wxDynamicCast(QMXmlResource::Get()->LoadObject(&Frame(), "diagToolBar", "QMToolBar"), wxToolBar);
    ASSERT_TRUE(diagram);
    app.DiagToolBar = diagram;
    EXPECT_FALSE(app.IsZoomInToolChecked());
    // ToggleTool changes the state without sending a command event, so the answer can come only
    // from the bar and not from a handler that noted a click.
    diagram->ToggleTool(XRCID("CMD_ZOOMIN"), true);
    EXPECT_TRUE(app.IsZoomInToolChecked());
    diagram->Destroy();
}

// Reads the box in its two states, with an entry chosen from the list and with free text,
// including text that is no usable percentage.
TEST_F(Resource, TheZoomBoxReadsTheChosenEntryOrTheTypedText) {
    auto* box = new QMZoomBox(&Page(), wxID_ANY, wxPoint(10, 10), wxSize(120, -1));
    // Index 6 is the last entry, "25%", and the reading drops the percent sign.
    box->SetSelection(6);
    EXPECT_EQ(25, QMZoomBox::Read(*box).percent);
    // Accepted numbers leave the text as it was typed, without a percent sign, and 1000 is still
    // accepted. With 1001, 5 or "abc" the reading is 100 and the box shows "100%" afterwards.
    struct Case {
        const char* typed;
        int percent;
        const char* shown;
    } cases[] = {{"250", 250, "250"}, {"1000", 1000, "1000"}, {"1001", 100, "100%"}, {"5", 100, "100%"},
                 {"abc", 100, "100%"}};
    for (const Case& c : cases) {
        box->SetValue(c.typed);  // typing clears the chosen entry
        // Read also writes to the box when it rejects the text, so the shown value is compared
        // after this call.
        const ZoomValue zoom = QMZoomBox::Read(*box);
        EXPECT_EQ(c.percent, zoom.percent) << c.typed;
        EXPECT_EQ(c.shown, box->GetValue()) << c.typed;
    }
    box->Destroy();
}

// Uses simulated input, so the keys take the same way through the native control as a user's. A
// command sent twice would be noticed as well as one that is lost.
TEST_F(Resource, EnterInTheZoomBoxGivesExactlyOneCommand) {
    auto* box = new QMZoomBox(&Page(), wxID_ANY, wxPoint(10, 10), wxSize(120, -1));
    int entered = 0;
    wxString text;
    // The enter event is a command event and travels from the box up to its parent, so the page
    // sees it and can count it.
    Page().Bind(wxEVT_TEXT_ENTER, [&](wxCommandEvent& event) {
        ++entered;
        text = event.GetString();
    });
    qmtest::Settle();
    // Aims at the text part near the left edge, at half height, away from the arrow that opens the
    // list.
    ui.Click(*box, wxPoint(20, box->GetSize().y / 2));
    qmtest::Settle();
    box->SetFocus();
    qmtest::Settle();
    for (int key : {'2', '5', '0'}) ui.Key(key);
    qmtest::Settle();
    EXPECT_EQ("250", box->GetValue());
    // Typing alone must not give a command; otherwise the count after Enter would say nothing
    // about the Enter key.
    EXPECT_EQ(0, entered);
    ui.Key(WXK_RETURN);
    qmtest::PumpUntil([&] { return entered > 0; }, 2000);
    // The wait above ends with the first event. Processing what is still queued gives a second one
    // the chance to arrive before the count is checked.
    qmtest::Settle();
    EXPECT_EQ(1, entered);
    EXPECT_EQ("250", text);
    box->Destroy();
}

// Measures on a capture of the box how wide its text appears and compares that with the width the
// font needs for it. A box that is too narrow cuts the text and gives a smaller figure.
TEST_F(Resource, TheZoomBoxShowsItsWidestValueWhole) {
    auto* frame = new wxFrame(&Frame(), wxID_ANY, "bar", wxPoint(0, 0), wxSize(1100, 200));
    wxToolBar* main = QMXmlResource::Get()->LoadToolBar(frame, "qmToolBar");
    ASSERT_TRUE(main);
    auto* box = wxDynamicCast(main->FindControl(XRCID("ID_ZOOM")), QMZoomBox);
    ASSERT_TRUE(box);
    frame->Show();
    // 1000 is the largest percentage the box accepts, so with its sign this is the longest value
    // it has to show.
    box->SetValue("1000%");
    box->SetInsertionPointEnd();  // a value that does not fit scrolls its start out of sight
    qmtest::Settle();
    qmtest::SaveScreenshot(*main, "zoom-box");
    const wxImage image = qmtest::CaptureClient(*box);
    ASSERT_TRUE(image.IsOk());
    // The columns holding dark (text or arrow) pixels, in runs; the last run is the arrow.
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < image.GetWidth(); ++x) {
        bool dark = false;
        // Leaves out two rows at the top and bottom so that the border does not count as text. A
        // pixel is dark when its channels add up to less than 330, an average below 110.
        for (int y = 2; y < image.GetHeight() - 2 && !dark; ++y)
            dark = image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 110;
        if (!dark) continue;
        // Gaps of up to three light columns are bridged, so the spaces between digits do not split
        // the text. With a run ending at column 10, a dark column 14 extends it and 15 begins a
        // new one.
        if (!runs.empty() && x - runs.back().second <= 4) runs.back().second = x;
        else runs.push_back({x, x});
    }
    // At least one run of text and the arrow are needed; with fewer, the index of the last run but
    // one would wrap around.
    ASSERT_GE(runs.size(), 2u);
    // From the start of the first run to the end of the last one before the arrow, both included.
    // Runs 6 to 40 and 95 to 103 give 40 - 6 + 1 = 35.
    const int shown = runs[runs.size() - 2].second - runs.front().first + 1;
    wxClientDC dc(box);
    dc.SetFont(box->GetFont());
    // The measured extent includes a little blank space beside the outer characters, which has no
    // dark pixels, so four pixels are allowed for it.
    EXPECT_GE(shown, dc.GetTextExtent("1000%").x - 4);
    frame->Destroy();
}

}  // namespace
