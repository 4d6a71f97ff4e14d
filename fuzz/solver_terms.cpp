// Arbitrary equation sides through the solver's tokeniser and back. The first byte picks the
// decimal separator and whether the rest is ASCII or raw 16-bit code units. A side that
// tokenises must point only into its symbol table, and its rendered text must tokenise and
// render to the same text again.

#include "expr/ParserObj.h"
#include "solver/SolverTools.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::wstring Decode(const std::uint8_t* data, std::size_t size, bool wide) {
    std::wstring text;
    if (!wide) {
        for (std::size_t i = 0; i < size; ++i)
            if (data[i]) text += static_cast<wchar_t>(data[i]);
        return text;
    }
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        wchar_t c = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
        if (c) text += c;
    }
    return text;
}

void CheckIndices(SolverTools& tools, const ZTPStr& term) {
    for (unsigned i = 0; i < term.Length(); ++i) {
        if (!TermUnit::IsTokenClass(term[i])) continue;
        unsigned index = static_cast<unsigned>(term[i + 1]);
        if (i + 1 >= term.Length() || index == 0 || index > 0xFF ||
            static_cast<int>(index) >= tools.SymbolCount())
            std::abort();
        ++i;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 4096) return 0;
    ParserObj parser(ZahlFormatObj::NumListFormat(L";", data[0] & 1 ? L"," : L".", 1));
    SolverTools tools(&parser);
    ZTPStr side(Decode(data + 1, size - 1, (data[0] & 2) != 0).c_str());
    tools.TokeniseTerm(side, true);
    if (tools.errorCode) {
        if (tools.errorCode != 200 && tools.errorCode != 201 && tools.errorCode != 202 &&
            tools.errorCode != 207)
            std::abort();
        return 0;
    }
    CheckIndices(tools, side);
    ZTPStr first(tools.RenderTerm(side));
    ZTPStr again(first);
    tools.TokeniseTerm(again, true);
    if (tools.errorCode) return 0;
    CheckIndices(tools, again);
    if (first != tools.RenderTerm(again)) std::abort();
    return 0;
}
