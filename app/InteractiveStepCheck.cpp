/*
 * Decides whether a button of the interactive solver can act and otherwise words the reason. The
 * checks run from the general to the particular: first whether the window holds an equation, then
 * whether the selection does, then whether the expression fits the operator. The first obstacle
 * gives the message, so the user is told one thing at a time. Nothing is changed here; an empty
 * string means go ahead.
 */
#include "app/InteractiveStepCheck.h"

#include "expr/FunctionArrObj.h"
#include "solver/SolverErrorText.h"
#include "solver/SolverTools.h"
#include "solver/TermIsZero.h"

#include <wx/intl.h>

// Only a reference to selected is kept, so the list must outlive this object.
InteractiveStepCheck::InteractiveStepCheck(FunctionArrObj& selected, bool windowHoldsEquation, bool functionEditor)
    : selected_(selected), windowHoldsEquation_(windowHoldsEquation), functionEditor_(functionEditor) {}

// Both sides are needed: "[U]" with the term "[R]*[I]" passes, while a term without a left side
// does not. The length is tested before the first character is read.
bool InteractiveStepCheck::IsEquation(const CpxObj& entry) {
    // A left side that begins with a blank or a control character is text, which the solver
    // passes over.
    return entry.Label.Length() > 0 && static_cast<unsigned>(entry.Label[0]) > 32 && entry.Term.Length() > 0;
}

bool InteractiveStepCheck::HoldsEquation(FunctionArrObj& list) {
    // Starts at 1 to pass over the placeholder; a list holding nothing else gives false.
    for (int i = 1; i < list.Count(); ++i)
        if (IsEquation(list[i])) return true;
    return false;
}

wxString InteractiveStepCheck::NoEquation() {
    if (!windowHoldsEquation_)
        return functionEditor_ ? _("The function editor holds no equation.\nType one into it, such as "
                                   "[U] = [R]*[I], and try again.")
                               : _("The equations window holds no equation.\nType one into it, such as "
                                   "[U] = [R]*[I], and try again.");
    // Reached only if the window does hold an equation, so advice to select other lines can be
    // followed.
    if (!HoldsEquation(selected_))
        return _("The selected lines hold no equation.\nSelect the equations to work on and try again.");
    return wxString();
}

wxString InteractiveStepCheck::Operation(wchar_t op, const wxString* expression, ParserObj& parser) {
    const wxString missing = NoEquation();
    // The expression is looked at only once there is an equation to apply it to.
    if (!missing.empty() || !expression) return missing;
    return ExpressionRefusal(op, *expression, parser);
}

wxString InteractiveStepCheck::ExpressionRefusal(wchar_t op, const wxString& expression, ParserObj& parser) {
    wxString text(expression);
    // Trims the copy on both sides, so an expression of blanks alone counts as empty. The zero
    // test below gets the trimmed text.
    if (text.Trim(true).Trim(false).empty()) {
        switch (op) {
        case L'+': return _("Type the expression to add into the expression field first.");
        case L'-': return _("Type the expression to subtract into the expression field first.");
        case L'*': return _("Type the expression to multiply by into the expression field first.");
        case L'/': return _("Type the expression to divide by into the expression field first.");
        default: return _("Type the label or expression to solve for into the expression field first.");
        }
    }
    // Zero matters only for these two operators; adding or subtracting it, or solving for it, is
    // not refused here.
    if ((op == L'/' || op == L'*') && TermIsZero(text.wc_str(), parser))
        return op == L'/' ? wxString(SolverErrorText(SolverDivisionByZero).c_str())
                          : _("Multiplying both sides by zero would lose every selected equation (each would "
                              "become 0 = 0); the equations were left unchanged.");
    return wxString();
}

wxString InteractiveStepCheck::Set() {
    if (!windowHoldsEquation_) return NoEquation();
    // Entry 0 is the placeholder, so a count below 2 means no line was selected, and entry 1 may
    // be read only after that test. Equations in later lines don't help, since only the first line
    // is taken.
    if (selected_.Count() < 2 || !IsEquation(selected_[1]))
        return _("The first selected line holds no equation.\nPut the caret on the equation to take and press "
                 "Set again.");
    return wxString();
}

wxString InteractiveStepCheck::Insert(bool equationTaken) {
    if (!windowHoldsEquation_) return NoEquation();
    if (!equationTaken)
        return _("No equation has been taken with Set yet.\nPut the caret on the equation to insert and press "
                 "Set first.");
    // The window was checked above, so what can still come back is the message about the selected
    // lines, or an empty text.
    return NoEquation();
}
