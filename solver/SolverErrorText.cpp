/*
 * Turns a solver error code into the text to show, either translated or in English. Both text
 * functions run through ErrorText, which looks the code up in SolverErrorMessage, translates the
 * message if asked to and only then puts the label in.
 */
#include "solver/SolverErrorText.h"

#include "solver/SolverTools.h"

#include "expr/Translatable.h"
#include "expr/WideText.h"

#include <wx/intl.h>

#include <string>

namespace {

ZTPStr ErrorText(int code, bool translate, const wchar_t* label) {
    ZTPStr text;
    if (code == 0) return text;
    auto shown = [translate](const wchar_t* message) {
        return translate ? ZTPStr(wxGetTranslation(message).wc_str()) : ZTPStr(message);
    };
    if (const wchar_t* message = SolverErrorMessage(code)) {
        // The message is translated while it still holds "%s", since the catalogue is searched by
        // the unfilled text.
        std::wstring whole(shown(message).c_str());
        const std::size_t at = whole.find(L"%s");
        if (at != std::wstring::npos) {
            const ZTPStr name =
                label && *label ? ZTPStr(label) : shown(QM_TRANSLATABLE(L"the searched label"));
            // The label is pasted in rather than used with a format call, so a '%' inside it stays
            // as it is. Only the first "%s" is replaced.
            whole.replace(at, 2, name.c_str());
        }
        return ZTPStr(whole.c_str());
    }
    // 208, for example, has no message and gives "Unknown error ! Index:208"; the word "Index" is
    // not translated.
    text = shown(QM_TRANSLATABLE(L"Unknown error !"));
    text.Append(L" Index:");
    AppendInt(text, code);
    return text;
}

}  // namespace

// A code added to the solver needs a case here, or the user sees only its number.
const wchar_t* SolverErrorMessage(int code) {
    switch (code) {
    case 200: return QM_TRANSLATABLE(L"Memory overflow !");
    case 201: return QM_TRANSLATABLE(L"Syntax error !");
    case 202: return QM_TRANSLATABLE(L"Parenthesis error !");
    case 203: return QM_TRANSLATABLE(L"Line too long !");
    case 204: return QM_TRANSLATABLE(L"Overflow during elimination of constants !");
    case 205: return QM_TRANSLATABLE(L"No square intermediate result !");
    case 206: return QM_TRANSLATABLE(L"Couldn't solve for searched label !");
    case 207: return QM_TRANSLATABLE(L"Division by zero during elimination of constants !");
    case 209:
        return QM_TRANSLATABLE(
            L"Cannot solve equations in function editor!\nSolve equations in equations window!");
    case 210: return QM_TRANSLATABLE(L"The equations hold for every value of %s");
    case 211: return QM_TRANSLATABLE(L"No value of %s satisfies the equations");
    default: return nullptr;
    }
}

ZTPStr SolverErrorText(int code, const wchar_t* label) { return ErrorText(code, true, label); }

// With translate off, wxGetTranslation is not reached, and that call is what ties SolverErrorText
// to the GUI thread.
ZTPStr SolverErrorTextEnglish(int code, const wchar_t* label) {
    return ErrorText(code, false, label);
}

bool SolverCodeIsOutcome(int code) { return code == SolverEveryValue || code == SolverNoValue; }
