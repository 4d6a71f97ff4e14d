/*
 * Ties an expression parser to a list of function entries, finds labels and parameter names in
 * term text, and turns error codes into thrown records and messages. The calculation methods here
 * compute nothing and are there to be overridden. Label lookup, the default parameters and the
 * entry number in an error all read the list attached by SetFunctionList. Attaching a list also
 * empties the constant cache under a new id. Previous-point flags are tracked through pointers to
 * entries, which count as valid only while the list keeps its structure version.
 */
#include "expr/ParserObj.h"

#include "expr/TermText.h"
#include "platform/FpGuard.h"

#include <atomic>
#include <cwchar>

ParserObj::ParserObj(const ZahlFormatObj::NumListFormat& format) : ZahlFormatObj(format) {}

// Leaves result and status unwritten, so false from this base does not mean that status holds an
// error.
bool ParserObj::Calculate(std::complex<double>&, double, std::complex<double>, FehlerRec*, double, bool,
                          std::vector<bool>*) {
    return false;
}

std::size_t ParserObj::CalculateRun(const double*, std::size_t, std::complex<double>*, std::complex<double>, double,
                                    FehlerRec*, bool&) {
    return 0;
}

bool ParserObj::CalculateAt(double, std::complex<double>, std::complex<double>&) { return false; }

double ParserObj::EvaluateText(const wchar_t*, double) { return 0.0; }

const wchar_t* ParserObj::ErrorMessage(int code) {
    switch (code) {
        case 101: return L"Overflow !";
        case 102: return L"Value invalid !";
        case 103: return L"Division by zero !";
        case 104: return L"Unknown function !";
        case 105: return L"Invalid character !";
        case 106: return L"Unknown label !";
        case 107: return L"Parenthesis error !";
        case 108: return L"Parameter out of valid range !";
        case 109: return L"Singularity error !";
        case 111: return L"Too many recursions !";
        case 112: return L"Function not allowed here !";
        case 113: return L"Invalid number of arguments !";
        case 114: return L"Syntax error occured !";
        case 115: return L"Graph specified as function parameter not found in current diagram !";
        case 116: return L"No convergence for integration !";
        case 117: return L"Result is not defined for real numbers !";
        // Code 110, which ThrowMathError uses for a kind it does not list, ends here.
        default: return L"Unknown error !";
    }
}

void ParserObj::Throw(int code, unsigned position) const {
    FehlerRec error;
    error.Code = code;
    error.Position = static_cast<int>(position);
    error.Function = CurrentEntry();
    throw error;
}

void ParserObj::ThrowMathError() {
    int kind = LastMathError;
    // Cleared before the throw, so that the error is not left pending for the next calculation.
    // The cases below need no break, as Throw does not return.
    LastMathError = 0;
    switch (kind) {
        case MathErrorDomain: Throw(108);
        case MathErrorSingularity: Throw(109);
        case MathErrorOverflow: Throw(101);
        case MathErrorTotalLoss: Throw(102);
        default: Throw(110);
    }
}

// Ids start at 1, and the atomic counter gives parsers on different threads different ids.
std::uint64_t ParserObj::NewCacheId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

void ParserObj::SetFunctionList(FunctionArrObj* list) {
    functions_ = list;
    constants_.clear();
    constantCount_ = 1;
    // The cached constants are gone, so programs made with the old cache must no longer match.
    cacheId_ = NewCacheId();
    if (!list) return;
    // A list is handed over when it is ready: its labels may have changed since it was last seen.
    list->LabelsChanged();
    for (CpxObj& entry : *list) {
        entry.Flags &= ~(CpxComputed | CpxPreviousPoint | CpxRunning);
        if (entry.Params) entry.Params->NamesRead = false;
    }
    previousPoints_.clear();
    previousPointsVersion_ = list->StructureVersion();
    previousPointsList_ = list;
}

void ParserObj::MarkPreviousPoint(CpxObj& entry) {
    entry.Flags |= CpxPreviousPoint;
    previousPoints_.push_back(&entry);
}

// Clears only CpxPreviousPoint, in every entry, and leaves CpxComputed alone. Noting the version
// and the list lets ForgetPreviousPoints take its short way next time.
void ParserObj::ClearComputedFlags() {
    if (!functions_) return;
    for (CpxObj& entry : *functions_) entry.Flags &= ~CpxPreviousPoint;
    previousPoints_.clear();
    previousPointsVersion_ = functions_->StructureVersion();
    previousPointsList_ = functions_;
}

void ParserObj::ForgetPreviousPoints() {
    // Entries came or went, or the list is another: any entry may hold a previous point.
    if (!functions_ || functions_ != previousPointsList_ || functions_->StructureVersion() != previousPointsVersion_) {
        ClearComputedFlags();
        return;
    }
    // The pointers may be followed only because list and version matched above. An entry marked
    // twice is just cleared twice.
    for (CpxObj* entry : previousPoints_) entry->Flags &= ~CpxPreviousPoint;
    previousPoints_.clear();
}

// "f(x)" gives 1 and "[a(b)](x)" gives 6, since the "(" inside the label is met at depth 1. A "("
// at index 0 gives 0 as well, the same as none.
int ParserObj::FindParameterList(const wchar_t* text) {
    int depth = 0;
    for (int i = 0; text[i]; ++i) {
        if (text[i] == L'[') ++depth;
        else if (text[i] == L']') --depth;
        else if (text[i] == L'(' && depth == 0) return i;
    }
    return 0;
}

bool ParserObj::SplitParameters(const wchar_t* text, ParamsObj* params) {
    CpxObj* own = functions_ && functions_->Count() > 0 ? &functions_->Current() : nullptr;
    if (!text) text = own ? own->Parameters.c_str() : L"";
    if (!params) params = own ? own->Params.get() : nullptr;
    if (!params) return false;
    params->Names.clear();
    unsigned pos = 0;
    for (;;) {
        // The first pass steps over the opening "(", later ones over a separator. With ";" as
        // separator, "(a;[b])" yields the names "[a]" and "[b]".
        if (StartsWithListSeparator(text + pos)) pos += ListSeparatorLength();
        else if (text[pos]) ++pos;
        SkipBlanksAndStrings(text, pos);
        unsigned start = pos;
        if (text[pos] == L'[' || text[pos] == L'\'') {
            wchar_t close = text[pos] == L'[' ? L']' : L'\'';
            unsigned char builtin;
            if (ClassifyToken(text, pos, builtin) != TokenLabel || text[pos - 1] != close) {
                params->Names.clear();
                // params points into own->Params and dangles after this reset, so nothing may use
                // it from here on.
                if (own && params == own->Params.get()) own->Params.reset();
                return false;
            }
            params->Names.emplace_back();
            params->Names.back().Append(text + start, pos - start);
            SkipBlanksAndStrings(text, pos);
        } else {
            SkipToTopLevelChar(text, pos, ListSeparatorText()[0]);
            // The skip can run to the end of the text; stepping back keeps the closing ")" out of
            // the name and lets the return below see it.
            if (!text[pos] && pos > 0 && text[pos - 1] == L')') --pos;
            params->Names.emplace_back(L"[");
            params->Names.back().Append(text + start, pos - start);
            params->Names.back().AppendChar(L']');
        }
        if (!text[pos] || text[pos] == L')' || !StartsWithListSeparator(text + pos)) return text[pos] == L')';
    }
}

int ParserObj::ScanLabelReference(unsigned& pos) {
    const wchar_t* text = text_;
    if (text[pos]) ++pos;  // the "["
    unsigned start = pos;
    while (text[pos] && text[pos] != L']') ++pos;
    unsigned length = pos - start;
    const wchar_t* name = text + start;
    if (text[pos]) ++pos;
    return functions_ ? functions_->FindLabel(name, length) : 0;
}

int ParserObj::FindLabel(const wchar_t* name) {
    ZTPStr label;
    if (name[0] != L'[') label += L"[";
    label += name;
    if (name[0] != L'[') label += L"]";
    const wchar_t* saved = text_;
    // ScanLabelReference reads from text_, so text_ points at the local label for the call and is
    // put back before that string dies.
    text_ = label.c_str();
    unsigned pos = 0;
    int found = ScanLabelReference(pos);
    text_ = saved;
    return found;
}
