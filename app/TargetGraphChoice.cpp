/*
 * Sorts a parameter part into no target, a refused text or a named graph, testing the form before
 * the lookup so that graphExists only sees a name cut from between the quotes.
 */
#include "app/TargetGraphChoice.h"

#include <string>

ParserObj::FehlerRec TargetGraphChoice::Error(int entry) const {
    ParserObj::FehlerRec error;
    error.Code = code;
    error.Function = entry;
    return error;
}

TargetGraphChoice CheckParameterPart(const wchar_t* parameters,
                                     const std::function<bool(const wchar_t*)>& graphExists) {
    TargetGraphChoice choice;
    const std::wstring text(parameters);
    if (text.empty()) return choice;
    const size_t n = text.size();
    // The shortest text that passes is ('a'): n is 5 and substr(2, n - 4) yields a. The length is
    // tested first, which keeps both indexes inside the text and refuses the empty name ('').
    if (n < 5 || text[1] != L'\'' || text[n - 2] != L'\'') {
        choice.code = TargetGraphChoice::Malformed;
        return choice;
    }
    choice.graphName = text.substr(2, n - 4).c_str();
    if (!graphExists(choice.graphName.c_str())) {
        choice.code = TargetGraphChoice::NoSuchGraph;
        return choice;
    }
    choice.hasTarget = true;
    return choice;
}
