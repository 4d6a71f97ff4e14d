#pragma once
// The user's text for a failed calculation and where the caret goes to show the error. The view
// shows the text in a message box and, when the user asks, places the caret.

#include "editor/FormatStrObj.h"
#include "expr/ParserObj.h"

#include <wx/string.h>

// The translated message of an error code; "Unknown error !" outside the table.
wxString CalcErrorMessage(int code);

// Whether the report offers to show the error position: only for an entry of the list, and
// only when the caller has an editor line to show.
bool OffersErrorPosition(const ParserObj::FehlerRec& error, bool offerPosition);

// The whole report: the message, the last x value (written in numberFormat's notation) when the
// record carries one, and the question about the error position when it is offered.
wxString CalcErrorText(const ParserObj::FehlerRec& error, const ZahlFormatObj& notation,
                       int numberFormat, bool offerPosition);

// The caret position of an error at position in the term of the definition in line (with its
// format codes), whose first character stands at lineStart: the term's own start in that line
// plus the position, in the visible characters the editor counts. Never past the line's end.
unsigned ErrorCaretPosition(unsigned lineStart, const FormatStrObj& line, int position);
