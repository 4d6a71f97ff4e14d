// The tool panels as a user meets them: the single-value panel opened at start-up, its keypad,
// its computations in real and complex arithmetic and the insertion of a result; the function
// catalogue with its call templates; the value tip of a line under the resting mouse.

#include "FramesFixture.h"
#include "app/FunctionCatalogue.h"
#include "app/TQMEinzelwertPanel.h"
#include "app/TQMFunktionsPanel.h"
#include "diagram/gui/TQMGraphControl.h"
#include "diagram/gui/TQMWerteDlg.h"
#include "editor/gui/TQMEquationsControl.h"
#include "editor/gui/ToolWindow.h"
#include "expr/BuiltinFunctionTable.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <functional>
#include <string>

namespace {

template <typename T>
T& Control(wxWindow& panel, const char* name) {
    T* control = dynamic_cast<T*>(panel.FindWindow(XRCID(name)));
    if (!control) throw std::runtime_error(std::string("no control ") + name);
    return *control;
}

// Takes the text of the value table dialog instead of showing it.
class TableDialog : public wxModalDialogHook {
public:
    TableDialog() { Register(); }
    ~TableDialog() override { Unregister(); }
    int shown = 0;
    wxString title;
    wxString text;

protected:
    int Enter(wxDialog* dialog) override {
        auto* table = dynamic_cast<TQMWerteDlg*>(dialog);
        if (!table) return wxID_NONE;
        ++shown;
        title = table->GetTitle();
        text = table->Editor()->GetPlainText();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

}  // namespace

class ToolPanels : public AppFrames {
protected:
    void SetUp() override {
        AppFrames::SetUp();
        frameSize_ = Main().GetSize();
        Main().SetSize(wxSize(1000, 760));
        options_ = App().Options;
        qmtest::Settle();
    }
    void TearDown() override {
        App().Options = options_;
        AppFrames::TearDown();
        Main().SetSize(frameSize_);
    }

    void Command(const char* name) {
        wxCommandEvent command(wxEVT_MENU, XRCID(name));
        ChildFrame().GetEventHandler()->ProcessEvent(command);
        qmtest::Settle();
    }
    TQMEinzelwertPanel& SingleValue() {
        Command("ICM_SINGLEVALUE");
        TQMEinzelwertPanel* panel = View()->SingleValuePanel();
        if (!panel) throw std::runtime_error("no single-value panel");
        return *panel;
    }
    TQMFunktionsPanel& Catalogue() {
        Command("ICM_SELECTFUNCTION");
        auto* panel = dynamic_cast<TQMFunktionsPanel*>(ChildFrame().FindWindow(XRCID("pnlFunktionen")));
        if (!panel) throw std::runtime_error("no catalogue");
        return *panel;
    }
    int PanelsNamed(const char* name) {
        int n = 0;
        for (wxWindow* child : ChildFrame().GetChildren())
            if (child->GetId() == XRCID(name)) ++n;
        return n;
    }

    void Click(wxWindow& window) {
        ui.Click(window, wxPoint(window.GetClientSize().x / 2, window.GetClientSize().y / 2));
        qmtest::Settle();
    }
    void ClickKeys(wxWindow& panel, std::initializer_list<const char*> keys) {
        for (const char* key : keys) Click(Control<wxButton>(panel, key));
    }
    // Clicks the list's item: the toolkit tells which item lies under a point, not where an
    // item lies, so the list is searched from the top.
    void ClickItem(wxListBox& list, int item) {
        list.EnsureVisible(item);
        qmtest::Settle();
        for (int y = 1; y < list.GetClientSize().y; y += 2)
            if (list.HitTest(wxPoint(10, y)) == item) {
                ui.Click(list, wxPoint(10, y + 3));
                qmtest::Settle();
                return;
            }
        ADD_FAILURE() << "item " << item << " not shown";
    }
    void Type(const char* text) {
        wxUIActionSimulator().Text(text);
        qmtest::Settle();
    }
    void TypeLines(const std::vector<const char*>& lines) {
        FocusOn(Editor());
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) ui.Key(WXK_RETURN);
            Type(lines[i]);
        }
    }
    // Types into the expression box after emptying it.
    void TypeExpression(TQMEinzelwertPanel& panel, const char* text) {
        Click(Control<wxButton>(panel, "ID_CE"));
        Type(text);
    }
    static wxString Result(wxWindow& panel, const char* field) {
        return Control<wxStaticText>(panel, field).GetLabel();
    }
    static std::wstring Selected() {
        unsigned start = 0, end = 0;
        Editor().GetSelection(start, end);
        std::wstring all;
        for (const std::wstring& line : EditorLines()) all += line + L"\r\n";
        return all.substr(start, end - start);
    }

    ScriptedDialogs dialogs;
    wxSize frameSize_;
    std::uint32_t options_ = 0;
};

TEST_F(ToolPanels, StartUpRequestOpensTheSingleValuePanelAndItsKeypadComputes) {
    CloseAll();
    ui.MoveTo(Main(), wxPoint(Main().GetClientSize().x / 2, Main().GetClientSize().y / 2));
    StartRequest request;
    request.singleValue = true;
    MyApp::OpenFirstDocument(Manager(), request);
    ASSERT_TRUE(qmtest::PumpUntil([] { return View() && View()->SingleValuePanel(); }));
    qmtest::Settle();
    TQMEinzelwertPanel& panel = *View()->SingleValuePanel();
    EXPECT_TRUE(panel.IsShown());
    EXPECT_EQ(&panel, ChildFrame().panel);
    EXPECT_GE(Editor().GetPosition().x, panel.GetSize().x) << "the editor stands right of the panel";
    EXPECT_TRUE(Control<wxRadioButton>(panel, "ID_DIESEFUNK").GetValue());
    EXPECT_FALSE(panel.FindWindow(wxID_NO)->IsEnabled());
    auto& box = Control<wxComboBox>(panel, "ID_DIESEFUNKTXT");
    EXPECT_TRUE(box.IsDescendant(wxWindow::FindFocus())) << "the expression box has the focus";

    ClickKeys(panel, {"ID_7", "ID_MAL", "ID_KLAUF", "ID_1", "ID_PLUS", "ID_2", "ID_KLZU"});
    EXPECT_EQ("7*(1+2)", box.GetValue());
    // The caret placed inside the expression: the next keys type there, one after the other.
    box.SetInsertionPoint(2);
    qmtest::Settle();
    ClickKeys(panel, {"ID_2", "ID_MINUS"});
    EXPECT_EQ("7*2-(1+2)", box.GetValue());
    Click(*panel.FindWindow(wxID_YES));
    EXPECT_EQ("11", Result(panel, "ID_ERGEBNIS"));
    EXPECT_EQ("", Result(panel, "ID_ERGEBNIS1"));
    EXPECT_TRUE(panel.FindWindow(wxID_NO)->IsEnabled());
    EXPECT_TRUE(Document().IsModified()) << "the history is part of the document";
    EXPECT_EQ(1, Document().SinglevalueHistory.Count);
    qmtest::SaveScreenshot(ChildFrame(), "computed");

    Click(Control<wxButton>(panel, "ID_CE"));
    EXPECT_EQ("", box.GetValue());
    EXPECT_EQ(0, panel.InsertionPoint());
}

TEST_F(ToolPanels, RealAndComplexArithmeticIsFixedWhenThePanelIsMade) {
    const struct {
        bool real;
        const char* expression;
        const char* realPart;
        const char* imagPart;
    } cases[] = {
        {false, "1+2*J", "Real: 1", "Imag: 2"},
        {false, "3-J*4", "Real: 3", "Imag: -4"},
        {false, "SQRT(9)", "3", ""},
        {true, "SQRT(9)", "3", ""},
    };
    for (const auto& c : cases) {
        App().Options = c.real ? (options_ | OptRealResults) : (options_ & ~OptRealResults);
        TQMEinzelwertPanel& panel = SingleValue();
        TypeExpression(panel, c.expression);
        ui.Key(WXK_RETURN);
        qmtest::Settle();
        EXPECT_EQ(c.realPart, Result(panel, "ID_ERGEBNIS")) << c.expression;
        EXPECT_EQ(c.imagPart, Result(panel, "ID_ERGEBNIS1")) << c.expression;
        if (*c.imagPart) qmtest::SaveScreenshot(panel, "complex");
        // The close button: the panel goes, and the editor takes the whole width again.
        Click(*panel.FindWindow(wxID_CANCEL));
        EXPECT_TRUE(qmtest::PumpUntil([] { return View()->SingleValuePanel() == nullptr; }));
        qmtest::Settle();
        EXPECT_EQ(0, Editor().GetPosition().x);
    }
}

// The decimal key shows and types the decimal separator of the number format in force, so that
// a number made on the keypad calculates in either format.
TEST_F(ToolPanels, TheDecimalKeyTypesTheSeparatorOfTheNumberFormat) {
    struct UserFormat {
        UserFormat() : format(wxGetApp().WinFormat), separators(wxGetApp().Winseparators) {
            wxGetApp().WinFormat = ZahlFormatObj::NumListFormat(L";", L",", 1);
        }
        ~UserFormat() {
            wxGetApp().WinFormat = format;
            wxGetApp().Winseparators = separators;
        }
        ZahlFormatObj::NumListFormat format;
        std::int32_t separators;
    } userFormat;
    const struct {
        int winseparators;
        const char* key;
        const char* expression;
        const char* result;
    } cases[] = {{0, ".", "1.5+1", "2.5"}, {1, ",", "1,5+1", "2,5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        App().Winseparators = c.winseparators;
        TQMEinzelwertPanel& panel = SingleValue();
        EXPECT_EQ(c.key, Control<wxButton>(panel, "ID_SEPARATOR").GetLabelText());
        ClickKeys(panel, {"ID_CE", "ID_1", "ID_SEPARATOR", "ID_5", "ID_PLUS", "ID_1"});
        EXPECT_EQ(c.expression, Control<wxComboBox>(panel, "ID_DIESEFUNKTXT").GetValue());
        dialogs.Answer(wxID_OK);  // taken only by an error message
        Click(*panel.FindWindow(wxID_YES));
        EXPECT_EQ(c.result, Result(panel, "ID_ERGEBNIS"));
        EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.Messages().front().utf8_str().data();
        if (c.winseparators) qmtest::SaveScreenshot(panel, "comma-keypad");
        Click(*panel.FindWindow(wxID_CANCEL));
        ASSERT_TRUE(qmtest::PumpUntil([] { return View()->SingleValuePanel() == nullptr; }));
    }
}

TEST_F(ToolPanels, OwnExpressionAndCurrentFunctionModes) {
    TypeLines({"[q] = 3*X", "[r](a) = a*2", "[h] = [q]+1"});
    TQMEinzelwertPanel& panel = SingleValue();
    auto& x = Control<wxTextCtrl>(panel, "ID_X1");
    Click(x);
    ui.Key('A', wxMOD_CONTROL);
    Type("1+1");

    // Own mode may use the editor's definitions; two computations give the same value, since
    // the typed expression never stays in the panel's list.
    TypeExpression(panel, "[q]+5");
    for (int run = 0; run < 2; ++run) {
        Click(*panel.FindWindow(wxID_YES));
        EXPECT_EQ("11", Result(panel, "ID_ERGEBNIS")) << "run " << run;
    }
    EXPECT_EQ(L"[q]+5(x = 2) = 11", std::wstring(panel.InsertTextValue().c_str()));

    // The current function: the definition on the function editor's caret line (the last).
    Click(Control<wxRadioButton>(panel, "ID_AKFUNK"));
    Click(*panel.FindWindow(wxID_YES));
    EXPECT_EQ("7", Result(panel, "ID_ERGEBNIS"));
    EXPECT_EQ("Current function [h]", Control<wxStaticText>(panel, "ID_FUDESC").GetLabelText());
    qmtest::SaveScreenshot(ChildFrame(), "current-function");

    // Insert puts the result line at the editor's caret.
    Click(*panel.FindWindow(wxID_NO));
    EXPECT_EQ(L"[h] = [q]+1[h](x = 2) = 7", EditorLines().back());
}

TEST_F(ToolPanels, AnErrorInTheTypedExpressionPutsTheCaretThere) {
    TypeLines({"[f] = 2"});
    TQMEinzelwertPanel& panel = SingleValue();
    auto& box = Control<wxComboBox>(panel, "ID_DIESEFUNKTXT");
    const std::string deep(3000, '(');
    const struct {
        std::string expression;
        bool typed;
    } cases[] = {{"1+(2*", true}, {"SIN(", true}, {"[nowhere]+1", true}, {deep, false}, {deep + "1", false}};
    for (const auto& c : cases) {
        TypeExpression(panel, "12");
        Click(*panel.FindWindow(wxID_YES));
        ASSERT_TRUE(panel.FindWindow(wxID_NO)->IsEnabled());

        if (c.typed) {
            TypeExpression(panel, c.expression.c_str());
        } else {
            box.ChangeValue(c.expression);
            qmtest::Settle();
        }
        const size_t before = dialogs.Messages().size();
        dialogs.Answer(wxID_OK);
        Click(*panel.FindWindow(wxID_YES));
        ASSERT_EQ(before + 1, dialogs.Messages().size()) << c.expression.substr(0, 20);
        EXPECT_EQ(wxNOT_FOUND, dialogs.Messages().back().Find("?")) << "no editor position is offered";
        EXPECT_TRUE(qmtest::PumpUntil([&] { return box.IsDescendant(wxWindow::FindFocus()); }));
        long from = -1, to = -1;
        box.GetSelection(&from, &to);
        EXPECT_EQ(from, to);
        EXPECT_GE(from, 0);
        EXPECT_LE(from, static_cast<long>(c.expression.size()));
        EXPECT_EQ(from, panel.InsertionPoint());
        EXPECT_EQ("", Result(panel, "ID_ERGEBNIS"));
        EXPECT_FALSE(panel.FindWindow(wxID_NO)->IsEnabled());
    }
    EXPECT_TRUE(dialogs.AllUsed());

    // A long expression that is right is computed like a short one.
    std::string sum = "1";
    for (int n = 1; n < 1500; ++n) sum += "+1";
    box.ChangeValue(sum);
    Click(*panel.FindWindow(wxID_YES));
    ZTPStr expected;
    panel.Parser().FormatValue(expected, 1500, App().Numberformat ? 1 : 3);
    EXPECT_EQ(wxString(expected.c_str()), Result(panel, "ID_ERGEBNIS"));
}

TEST_F(ToolPanels, TextsHandedToThePanelKeepTheExpressionShort) {
    TQMEinzelwertPanel& panel = SingleValue();
    auto& box = Control<wxComboBox>(panel, "ID_DIESEFUNKTXT");
    box.ChangeValue("2*");
    View()->InsertText(L"MAX(Arg1,Arg2)", 4, 13);
    EXPECT_EQ("2*MAX(Arg1,Arg2)", box.GetValue());
    long from = -1, to = -1;
    box.GetSelection(&from, &to);
    EXPECT_EQ(6, from);
    EXPECT_EQ(15, to);
    for (int n = 0; n < 40; ++n) View()->InsertText(L"+SIN(Arg1)", 6, 10);
    EXPECT_LT(box.GetValue().size(), 255u);
    EXPECT_GT(box.GetValue().size(), 240u);
    const wxString full = box.GetValue();
    View()->InsertText(std::wstring(300, L'1').c_str(), 0, 0);
    EXPECT_EQ(full, box.GetValue());
}

TEST_F(ToolPanels, InsertWithNothingComputedKeepsTheEditorsSelection) {
    TypeLines({"[f] = 12345"});
    Editor().SetSelection(6, 9, false);
    TQMEinzelwertPanel& panel = SingleValue();
    wxCommandEvent insert(wxEVT_BUTTON, wxID_NO);
    panel.GetEventHandler()->ProcessEvent(insert);
    qmtest::Settle();
    EXPECT_EQ(L"[f] = 12345", EditorLines().back());
    EXPECT_EQ(L"123", Selected());
}

TEST_F(ToolPanels, ShowAllTabulatesTheNamedDefinitions) {
    TypeLines({"[f] = X*X", "[g] = 1/(X-2)", "[p](a) = a", "3+4", "[k] = 0.5+2*J"});
    TQMEinzelwertPanel& panel = SingleValue();
    auto& x = Control<wxTextCtrl>(panel, "ID_X1");
    Click(x);
    ui.Key('A', wxMOD_CONTROL);
    Type("2");
    // The table goes into the value table dialog, which shows it modally.
    TableDialog dialog;
    Click(*panel.FindWindow(wxID_RETRY));
    ASSERT_EQ(1, dialog.shown);
    EXPECT_EQ("Condensation table for functions", dialog.title);
    const wxString table = dialog.text;
    // Numbers in the table take the user's number format (here the engineering form).
    const ZahlFormatObj& notation = panel.Parser();
    const auto number = [&](double value) {
        ZTPStr text;
        notation.FormatValue(text, value, App().Numberformat);
        return wxString(text.c_str());
    };
    EXPECT_EQ("[f](x = " + number(2) + ") = " + number(4) + "\r\n[g] = 0 \"Error !\r\n[k](x = " + number(2) +
                  ") = " + number(0.5) + "+" + number(2) + "*j\r\n",
              table);

    // Without named definitions the table is empty.
    FocusOn(Editor());
    ui.Key('A', wxMOD_CONTROL);
    Type("3+4");
    Click(*panel.FindWindow(wxID_RETRY));
    ASSERT_EQ(2, dialog.shown);
    EXPECT_EQ("", dialog.text);
}

TEST_F(ToolPanels, TheCatalogueOpensWithEveryDocumentWhenTheOptionAsksForIt) {
    for (const bool visible : {true, false}) {
        App().Options = visible ? (options_ | OptFuncSelVisible) : (options_ & ~OptFuncSelVisible);
        CloseAll();
        // The keyboard follows the pointer under the test's display.
        ui.MoveTo(Main(), wxPoint(Main().GetClientSize().x / 2, Main().GetClientSize().y / 2));
        ASSERT_TRUE(Manager().CreateDocument(wxEmptyString, wxDOC_NEW));
        qmtest::Settle();
        wxWindow* catalogue = ChildFrame().FindWindow(XRCID("pnlFunktionen"));
        EXPECT_EQ(visible, catalogue != nullptr);
        if (!catalogue) continue;
        EXPECT_TRUE(catalogue->IsShown());
        EXPECT_EQ(catalogue, ChildFrame().panel);
        // What the user types first goes to the function editor, not to the catalogue's lists.
        EXPECT_EQ(&Editor(), wxWindow::FindFocus());
        // No category is chosen yet, while the first category's functions are listed.
        auto& categories = Control<wxListBox>(*catalogue, "ID_FUKAT");
        EXPECT_EQ(wxNOT_FOUND, categories.GetSelection());
        EXPECT_EQ(CategoryAll, categories.HitTest(wxPoint(10, 5)));
        EXPECT_EQ(CatalogueNames(CategoryAll, false, {}).size(),
                  Control<wxListBox>(*catalogue, "ID_FUNKTIONEN").GetCount());
        qmtest::SaveScreenshot(ChildFrame(), "first");
        Type("x+1");
        ASSERT_FALSE(EditorLines().empty());
        EXPECT_EQ(L"x+1", EditorLines()[0]);
    }
    // Asked for by its command, the catalogue takes the keyboard itself.
    EXPECT_EQ(Catalogue().FindWindow(XRCID("ID_FUKAT")), wxWindow::FindFocus());
}

// Closing a panel hands the keyboard back to the editor the user came from: the function
// editor, or the equations pane last typed in.
TEST_F(ToolPanels, ClosingAPanelGivesTheKeyboardBackToItsEditor) {
    wxCommandEvent make(wxEVT_MENU, XRCID("CMD_NEWEQUATIONS"));
    View()->ProcessEvent(make);
    qmtest::Settle();
    TQMEquationsControl* equations = nullptr;
    for (wxWindow* child : Editor().GetChildren())
        if (auto* found = dynamic_cast<TQMEquationsControl*>(child)) equations = found;
    ASSERT_NE(nullptr, equations);
    TQMEdit& pane = *equations->Pane();

    struct Case {
        const char* what;
        TQMEdit* from;
        std::function<wxWindow&()> open;
    } cases[] = {
        {"catalogue from the function editor", &Editor(), [&]() -> wxWindow& { return Catalogue(); }},
        {"catalogue from the equations pane", &pane, [&]() -> wxWindow& { return Catalogue(); }},
        {"single value from the equations pane", &pane, [&]() -> wxWindow& { return SingleValue(); }},
        {"single value from the function editor", &Editor(), [&]() -> wxWindow& { return SingleValue(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FocusOn(*c.from);
        wxWindow& panel = c.open();
        Click(Control<wxButton>(panel, "wxID_CANCEL"));
        EXPECT_EQ(c.from, wxWindow::FindFocus());
        const wxString before = c.from->GetPlainText();
        Type("7");
        EXPECT_EQ(before.length() + 1, wxString(c.from->GetPlainText()).length());
    }
}

TEST_F(ToolPanels, PanelsAreMadeOnceAndTakeTurnsAtTheLeft) {
    TQMEinzelwertPanel& first = SingleValue();
    TQMEinzelwertPanel& second = SingleValue();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(1, PanelsNamed("pnlEinzelwert"));
    TQMFunktionsPanel& catalogue = Catalogue();
    EXPECT_TRUE(catalogue.IsShown());
    EXPECT_FALSE(first.IsShown());
    EXPECT_EQ(&catalogue, &Catalogue());
    EXPECT_EQ(1, PanelsNamed("pnlFunktionen"));
    SingleValue();
    EXPECT_TRUE(first.IsShown());
    EXPECT_FALSE(catalogue.IsShown());
}

TEST_F(ToolPanels, CatalogueInsertsACallTemplateWithItsArgumentsSelected) {
    App().Options = options_ & ~OptFunctionsLowerCase;
    TypeLines({"[f] = 1+"});
    TQMEinzelwertPanel& single = SingleValue();
    TQMFunktionsPanel& panel = Catalogue();
    auto& categories = Control<wxListBox>(panel, "ID_FUKAT");
    auto& functions = Control<wxListBox>(panel, "ID_FUNKTIONEN");
    auto& insert = *panel.FindWindow(wxID_YES);
    EXPECT_EQ(10u, categories.GetCount());
    EXPECT_EQ(79u, functions.GetCount()) << "the 78 built-in entries and the label f";
    EXPECT_EQ(78, functions.FindString("f", true));
    EXPECT_FALSE(insert.IsEnabled());
    // Though the catalogue has the keyboard, no category is chosen until the user picks one;
    // the arrow keys choose the first, then step on from it.
    EXPECT_EQ(wxNOT_FOUND, categories.GetSelection());
    EXPECT_EQ(CategoryAll, categories.HitTest(wxPoint(10, 5)));
    ASSERT_EQ(&categories, wxWindow::FindFocus());
    ui.Key(WXK_DOWN);
    qmtest::Settle();
    EXPECT_EQ(CategoryAll, categories.GetSelection());
    ui.Key(WXK_DOWN);
    qmtest::Settle();
    EXPECT_EQ(CategoryGeneral, categories.GetSelection());
    EXPECT_EQ(CatalogueNames(CategoryGeneral, false, {}).size(), functions.GetCount());

    ClickItem(categories, CategoryAngular);
    const int sin = functions.FindString("SIN", true);
    ASSERT_NE(wxNOT_FOUND, sin);
    ClickItem(functions, sin);
    EXPECT_EQ("SIN(Arg1)", Control<wxTextCtrl>(panel, "ID_SELECTION").GetValue());
    EXPECT_TRUE(insert.IsEnabled());
    EXPECT_NE(wxNOT_FOUND, Control<wxStaticText>(panel, "ID_FUDESC").GetLabel().Find("sine"));
    qmtest::SaveScreenshot(ChildFrame(), "catalogue");
    Click(insert);
    EXPECT_EQ(L"[f] = 1+SIN(Arg1)", EditorLines().back());
    EXPECT_EQ(L"Arg1", Selected());

    // Emptied by hand, the text cannot be inserted; typed again, it can.
    auto& selection = Control<wxTextCtrl>(panel, "ID_SELECTION");
    selection.SetValue("");
    EXPECT_FALSE(insert.IsEnabled());
    selection.SetValue("PI");
    EXPECT_TRUE(insert.IsEnabled());
    // The single-value panel, hidden behind the catalogue, took nothing.
    EXPECT_EQ("", Control<wxComboBox>(single, "ID_DIESEFUNKTXT").GetValue());

    // Without a current editor the text goes into the function editor.
    View()->currentEditor = nullptr;
    View()->InsertText(L"PI", 2, 2);
    EXPECT_EQ(L"[f] = 1+SIN(PI)", EditorLines().back());
    EXPECT_EQ(&Editor(), View()->currentEditor);
}

// An equations window cut away (not deleted through the view) takes its pane out of the
// view's current editor: the catalogue's next insertion goes to the function editor.
TEST_F(ToolPanels, TheCatalogueInsertsIntoTheFunctionEditorOnceTheCurrentPaneWasCut) {
    App().Options = options_ & ~OptFunctionsLowerCase;
    TypeLines({"[f] = 1+"});
    auto* equations = new TQMEquationsControl(&Editor(), 3001, wxPoint(420, 300), wxSize(320, 120), 0,
                                              &DefaultNumListFormat, true);
    qmtest::Settle();
    FocusOn(*equations->Pane());
    ASSERT_EQ(equations->Pane(), View()->currentEditor);
    TQMFunktionsPanel& panel = Catalogue();
    FocusOn(*equations);
    wxCommandEvent cut(wxEVT_MENU, wxID_CUT);
    View()->ProcessEvent(cut);
    qmtest::Settle();
    ASSERT_EQ(nullptr, Editor().FindWindow(3001)) << "the equations window was not cut";
    // The cut pane is forgotten; the function editor, which takes the keyboard, is current.
    EXPECT_EQ(&Editor(), View()->currentEditor.get());

    auto& functions = Control<wxListBox>(panel, "ID_FUNKTIONEN");
    ClickItem(Control<wxListBox>(panel, "ID_FUKAT"), CategoryAngular);
    ClickItem(functions, functions.FindString("SIN", true));
    Click(*panel.FindWindow(wxID_YES));
    EXPECT_EQ(L"[f] = 1+SIN(Arg1)", EditorLines().back());
}

TEST_F(ToolPanels, LowerCaseNamesAreListedAndInserted) {
    App().Options = options_ | OptFunctionsLowerCase;
    TQMFunktionsPanel& panel = Catalogue();
    auto& functions = Control<wxListBox>(panel, "ID_FUNKTIONEN");
    EXPECT_EQ(wxNOT_FOUND, functions.FindString("MAX", true));
    const int max = functions.FindString("max", true);
    ASSERT_NE(wxNOT_FOUND, max);
    ClickItem(functions, max);
    EXPECT_EQ("max(Arg1,Arg2)", Control<wxTextCtrl>(panel, "ID_SELECTION").GetValue());
}

TEST_F(ToolPanels, HoverOverAFunctionLineShowsItsValueAtZero) {
    TypeLines({"[f] = X+2.5", "[g] = 3*J", "[h] = 1/X"});
    TQMEdit& editor = Editor();
    const struct {
        int line;
        const char* tip;
    } cases[] = {
        {1, "Function value (x = 0) : 2.5"},
        {2, "Function value (x = 0) : Real :0, Imag :3"},
    };
    const int lineHeight = Editor().GetCharHeight();
    for (const auto& c : cases) {
        // A tip that the typing left (the pointer rested on a line meanwhile) goes first: while
        // it is shown, the pointer's next rest only takes it away.
        ui.MoveTo(Editor(), wxPoint(300, 500));
        ASSERT_TRUE(qmtest::PumpUntil([&] { return editor.TipWindow() == nullptr; }, 8000));
        ui.MoveTo(Editor(), wxPoint(60, 8 + (c.line - 1) * lineHeight * 3 / 2));
        ASSERT_TRUE(qmtest::PumpUntil([&] { return editor.TipWindow() != nullptr; }, 3000)) << c.line;
        EXPECT_EQ(c.tip, editor.TipWindow()->GetText());
        qmtest::SaveScreenshot(*editor.TipWindow(), "tip");
    }
}

TEST_F(ToolPanels, HoverOverAnEquationsLineComputesThatLine) {
    TypeLines({"[f] = 1"});
    auto* equations = new TQMEquationsControl(&Editor(), 3001, wxPoint(420, 300), wxSize(320, 120), 0,
                                              &DefaultNumListFormat, true);
    qmtest::Settle();
    TQMEdit& pane = *equations->Pane();
    FocusOn(pane);
    Type("[e] = 4*2");
    ui.Key(WXK_RETURN);
    Type("[d] = 2^10");
    const int lineHeight = pane.GetCharHeight();
    // A tip that the typing left goes first (see above).
    ui.MoveTo(pane, wxPoint(200, 100));
    ASSERT_TRUE(qmtest::PumpUntil([&] { return pane.TipWindow() == nullptr; }, 8000));
    ui.MoveTo(pane, wxPoint(40, 8 + lineHeight * 3 / 2));
    ASSERT_TRUE(qmtest::PumpUntil([&] { return pane.TipWindow() != nullptr; }, 3000));
    ZTPStr value;
    Document().Parser->FormatValue(value, 1024, App().Numberformat ? 1 : 3);
    EXPECT_EQ("Function value (x = 0) : " + wxString(value.c_str()), pane.TipWindow()->GetText());
    EXPECT_EQ(&pane, View()->currentEditor);
    qmtest::SaveScreenshot(*pane.TipWindow(), "equations-tip");

    // A value request handed to the shown single-value panel computes the pane's caret line,
    // and like a Calculate stores the history, which marks the document modified.
    TQMEinzelwertPanel& panel = SingleValue();
    Document().Modify(false);
    wxCommandEvent request(wxEVT_MENU, XRCID("ICM_WERTBERECHNEN"));
    request.SetEventObject(&pane);
    request.SetInt(1);
    pane.GetParent()->GetEventHandler()->ProcessEvent(request);
    qmtest::Settle();
    EXPECT_EQ(wxString(value.c_str()), Result(panel, "ID_ERGEBNIS"));
    EXPECT_EQ(&pane, panel.Editor());
    EXPECT_TRUE(Control<wxRadioButton>(panel, "ID_AKFUNK").GetValue());
    EXPECT_TRUE(Document().IsModified());
    // Once the equations window goes, the panel computes the function editor's definitions.
    equations->Destroy();
    qmtest::Settle();
    Click(*panel.FindWindow(wxID_YES));
    EXPECT_EQ("1", Result(panel, "ID_ERGEBNIS"));
}

TEST_F(ToolPanels, HoverOverAChangedDefinitionUpdatesTheDiagramsThatUpdateThemselves) {
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    diagram->DiagData.AutoUpdate = 1;
    TypeLines({"[f] = X/2"});
    ui.Key('G', wxMOD_CONTROL);
    qmtest::Settle();
    const auto point = [&](double divisor) {
        GraphDataObj* graph = diagram->FindGraphByName(L"f");
        return graph ? graph->Y[3].real() * divisor / graph->X[3] : 0.0;
    };
    EXPECT_DOUBLE_EQ(1.0, point(2));

    // The definition changed, and an empty line below it.
    ui.Key(WXK_BACK);
    Type("4");
    ui.Key(WXK_RETURN);
    qmtest::Settle();
    TQMEdit& editor = Editor();
    ASSERT_TRUE(editor.IsModified());
    const int lineHeight = editor.GetCharHeight();

    // Resting below the last definition shows nothing and recomputes nothing (a tip the typing
    // left goes first).
    ui.MoveTo(editor, wxPoint(60, 8 + lineHeight * 3 / 2));
    ASSERT_TRUE(qmtest::PumpUntil([&] { return editor.TipWindow() == nullptr; }, 8000));
    qmtest::Pump(1500);
    EXPECT_EQ(nullptr, editor.TipWindow());
    EXPECT_DOUBLE_EQ(1.0, point(2));

    ui.MoveTo(editor, wxPoint(60, 8));
    ASSERT_TRUE(qmtest::PumpUntil([&] { return editor.TipWindow() != nullptr; }, 5000));
    EXPECT_DOUBLE_EQ(1.0, point(4));
    EXPECT_EQ(&editor, wxWindow::FindFocus()) << "the update leaves the focus in the editor";
}

// Where no diagram would change, the value tip of a changed definition runs no update of the
// diagrams: the editor keeps the keyboard all along (an update makes the remembered diagram
// active again, taking the focus away for a moment), and no graph changes.
TEST_F(ToolPanels, HoverWhereNoDiagramUpdatesKeepsTheFocusInTheEditor) {
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    TQMEdit& editor = Editor();
    const auto point = [&](double divisor) {
        GraphDataObj* graph = diagram->FindGraphByName(L"f");
        return graph ? graph->Y[3].real() * divisor / graph->X[3] : 0.0;
    };
    const struct {
        const char* what;
        bool withGraph;
        int autoUpdate;
    } cases[] = {
        {"a diagram that updates itself but holds no graph", false, 1},
        {"a diagram whose graph waits for an update by hand", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TypeLines({"[f] = X/2"});
        diagram->DiagData.AutoUpdate = c.autoUpdate;
        if (c.withGraph) {
            ui.Key('G', wxMOD_CONTROL);
            qmtest::Settle();
            ASSERT_DOUBLE_EQ(1.0, point(2));
        }
        ASSERT_EQ(c.withGraph, diagram->DiagData.Graphs.HasGraphs());
        FocusOn(editor);
        ui.Key(WXK_BACK);
        Type("4");
        ASSERT_TRUE(editor.IsModified());
        ui.MoveTo(editor, wxPoint(300, 500));
        ASSERT_TRUE(qmtest::PumpUntil([&] { return editor.TipWindow() == nullptr; }, 8000));
        int focusLost = 0;
        const auto lost = [&](wxFocusEvent& event) {
            ++focusLost;
            event.Skip();
        };
        editor.Bind(wxEVT_KILL_FOCUS, lost);
        ui.MoveTo(editor, wxPoint(60, 8));
        const bool shown = qmtest::PumpUntil([&] { return editor.TipWindow() != nullptr; }, 5000);
        editor.Unbind(wxEVT_KILL_FOCUS, lost);
        ASSERT_TRUE(shown);
        EXPECT_EQ("Function value (x = 0) : 0", editor.TipWindow()->GetText());
        EXPECT_EQ(0, focusLost);
        EXPECT_EQ(&editor, wxWindow::FindFocus());
        EXPECT_EQ(c.withGraph, diagram->DiagData.Graphs.HasGraphs());
        if (c.withGraph) EXPECT_DOUBLE_EQ(1.0, point(2));
        // The next case starts from an empty editor and diagram.
        FocusOn(editor);
        ui.Key('A', wxMOD_CONTROL);
        ui.Key(WXK_DELETE);
        qmtest::Settle();
        diagram->DiagData.Graphs.DeleteAll();
    }
}
