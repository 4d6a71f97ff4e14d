#pragma once
// The single-value panel: the calculator at the left of a document window. It computes one
// function at one x value, either the definition on the caret line of its editor (the function
// editor, or the editor that asked for a hover value) or an expression typed into the panel,
// and tabulates every named definition at that x value. It computes with a parser and a
// function list of its own, so that it never disturbs the document's calculations.

#include "app/EinzelwertData.h"
#include "expr/FastString.h"
#include "expr/ParserObj.h"

#include "editor/gui/TQMEdit.h"

#include <wx/panel.h>
#include <wx/weakref.h>

#include <memory>

class wxComboBox;
class wxWindow;

class TQMEinzelwertPanel : public wxPanel {
public:
    explicit TQMEinzelwertPanel(const EinzelwertData* data);
    ~TQMEinzelwertPanel() override;

    // After the layout "pnlEinzelwert" was loaded into the panel.
    void InitControls();
    // Appends text to the expression (ignored when the expression would grow too long) and
    // selects selStart to selEnd behind its old end.
    void InsertText(const wchar_t* text, int selStart, int selEnd);
    // report: errors are told to the user (Calculate) rather than only emptying the result.
    void Calculate(bool report);
    void FormatResult(double re, double im, double x, bool table, const ZTPStr& name, const ZTPStr& term,
                      ZTPStr& realText, ZTPStr& imagText, ZTPStr& line) const;

    void SetEditor(TQMEdit* editor) { editor_ = editor; }
    TQMEdit* Editor() const { return editor_; }
    const ZTPStr& InsertTextValue() const { return insertText_; }
    int InsertionPoint() const { return insertionPoint_; }
    ParserObj& Parser() { return *parser_; }

private:
    void OnIdle(wxIdleEvent& event);
    void OnValueRequest(wxCommandEvent& event);
    void OnKeypad(wxCommandEvent& event);
    void OnCalculate(wxCommandEvent& event);
    void OnInsert(wxCommandEvent& event);
    void OnShowAll(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnExpressionChanged(wxCommandEvent& event);

    // The table of all named definitions in the value table dialog, modally.
    static void ShowTable(const wxString& table);
    // The value of the x field's expression; 0 when it cannot be evaluated.
    double ReadXValue() const;
    void CheckMode(bool currentFunction);
    void SetResultTexts(const wxString& real, const wxString& imag);
    template <typename T>
    T* Control(const char* name) const;

    FunctionArrObj functions_;
    // An equations window that asked for a value may go while the panel stays.
    wxWeakRef<TQMEdit> editor_;
    QMComboData* history_ = nullptr;
    // The panel goes with the document's frame, after the view: held weakly.
    wxWeakRef<TQMView> view_;
    ZahlFormatObj::NumListFormat numberFormat_;
    wxComboBox* expressionBox_ = nullptr;
    ZTPStr insertText_;
    std::unique_ptr<ParserObj> parser_;
    int insertionPoint_ = 0;

    wxDECLARE_EVENT_TABLE();
};
