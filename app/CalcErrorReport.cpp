/*
 * Turns the error record of a calculation into the report text and into a caret position.
 * CalcErrorText joins the message, the last x value and the question; OffersErrorPosition decides
 * on the question and can be asked separately, so that the caller's buttons can follow the same
 * condition. ErrorCaretPosition serves the step after the report, when the error is to be shown in
 * the editor.
 */
#include "app/CalcErrorReport.h"

#include "app/FunctionCollector.h"

#include <wx/intl.h>

#include <iterator>

namespace {

// The place in the table is the code, so a new message belongs at the end. The strings are only
// marked here and translated at look-up, when the language has been chosen.
const char* const messages[] = {
    wxTRANSLATE("Overflow !"),                       // 101
    wxTRANSLATE("Value invalid !"),                  // 102
    wxTRANSLATE("Division by zero !"),               // 103
    wxTRANSLATE("Unknown function !"),               // 104
    wxTRANSLATE("Invalid character !"),              // 105
    wxTRANSLATE("Unknown label !"),                  // 106
    wxTRANSLATE("Parenthesis error !"),              // 107
    wxTRANSLATE("Parameter out of valid range !"),   // 108
    wxTRANSLATE("Singularity error !"),              // 109
    wxTRANSLATE("Unknown error !"),                  // 110: any other math error
    wxTRANSLATE("Too many recursions !"),            // 111
    wxTRANSLATE("Function not allowed here !"),      // 112
    wxTRANSLATE("Invalid number of arguments !"),    // 113
    wxTRANSLATE("Syntax error occured !"),           // 114
    wxTRANSLATE("Graph specified as function parameter not found in current diagram !"),  // 115
    wxTRANSLATE("No convergence for integration !"),  // 116
    wxTRANSLATE("Result is not defined for real numbers !"),  // 117
};
constexpr int firstCode = 101;

}  // namespace

wxString CalcErrorMessage(int code) {
    // Code 103 gives index 2, "Division by zero !"; 100 and 118 fall just outside the table.
    const int index = code - firstCode;
    if (index < 0 || index >= static_cast<int>(std::size(messages)))
        return wxGetTranslation(wxTRANSLATE("Unknown error !"));
    return wxGetTranslation(messages[index]);
}

bool OffersErrorPosition(const ParserObj::FehlerRec& error, bool offerPosition) {
    return error.Function > 0 && offerPosition;
}

wxString CalcErrorText(const ParserObj::FehlerRec& error, const ZahlFormatObj& notation,
                       int numberFormat, bool offerPosition) {
    wxString text = CalcErrorMessage(error.Code);
    // LastX is used only when the record marks it as valid.
    if (error.LastXValid) {
        ZTPStr value;
        notation.FormatValue(value, error.LastX, numberFormat, 0);
        text += wxString::Format(_("\nLast X value was %s."), wxString(value.c_str()));
    }
    if (OffersErrorPosition(error, offerPosition)) text += _("\n\nShow error position ?");
    return text;
}

unsigned ErrorCaretPosition(unsigned lineStart, const FormatStrObj& line, int position) {
    const unsigned length = line.Length();
    const wchar_t* text = line.c_str();
    const unsigned start = DefinitionTermStart(text);
    // The position counts from the start of the term; zero or a negative one puts the caret on
    // that start.
    const unsigned raw = position > 0 ? start + static_cast<unsigned>(position) : start;
    unsigned visible = 0;
    // Walks the stored characters up to raw but counts only the visible ones. With raw = 9 and one
    // format code of three characters before it, visible ends at 6. The length test holds the
    // caret at the line's end when the position lies beyond it.
    for (unsigned i = 0; i < length && i < raw;) {
        const unsigned code = FormatStrObj::CodeLengthAt(text, length, i);
        if (code > 0) {
            i += code;
        } else {
            ++visible;
            ++i;
        }
    }
    return lineStart + visible;
}
