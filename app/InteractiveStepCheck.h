#pragma once
// Why a button of the interactive solver cannot act on the lines and the expression it is
// given, as the message the user reads; an empty text when it can act. Kept apart from the
// panel's windows: the lines come collected, the expression as typed.

#include <wx/string.h>

class CpxObj;
class FunctionArrObj;
class ParserObj;

class InteractiveStepCheck {
public:
    // selected: the selected lines as collected (entry 0 the placeholder); windowHoldsEquation:
    // whether any line of their window holds one; functionEditor: they are the function
    // editor's lines.
    InteractiveStepCheck(FunctionArrObj& selected, bool windowHoldsEquation, bool functionEditor);

    // An operation on both sides ('+', '-', '*', '/') or the solve for the expression ('=');
    // Optimize passes no expression. Dividing by an expression that is zero gives the solver's
    // division-by-zero message.
    wxString Operation(wchar_t op, const wxString* expression, ParserObj& parser);
    // "Set" takes the first selected line.
    wxString Set();
    // "Insert" puts the equation taken with "Set" into the selected equations.
    wxString Insert(bool equationTaken);

    // An entry with a right side and a left side the solver takes.
    static bool IsEquation(const CpxObj& entry);
    static bool HoldsEquation(FunctionArrObj& list);

private:
    // Why there is no equation to work on, or empty.
    wxString NoEquation();
    static wxString ExpressionRefusal(wchar_t op, const wxString& expression, ParserObj& parser);

    FunctionArrObj& selected_;
    bool windowHoldsEquation_;
    bool functionEditor_;
};
