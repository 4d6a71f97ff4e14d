// Arbitrary function lists through the evaluator and the term analysis. The first byte picks
// the arithmetic, the separators and the modes; every further line is one definition
// "label(parameters) = term", split as the editor splits its lines.

#include "expr/FunctionArrObj.h"
#include "expr/ParserBaseObj.h"
#include "expr/TermText.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

void AddEntry(FunctionArrObj& list, const std::wstring& line) {
    list.AppendNew();
    CpxObj& entry = list.Current();
    int equals = FindLastTopLevelEquals(line.c_str());
    if (equals < 0) {
        entry.Term = line.c_str();
        return;
    }
    std::wstring left = line.substr(0, static_cast<std::size_t>(equals));
    entry.Term = line.c_str() + equals + 1;
    int bracket = ParserObj::FindParameterList(left.c_str());
    if (bracket > 0) {
        entry.Parameters = left.c_str() + bracket;
        left.resize(static_cast<std::size_t>(bracket));
    }
    entry.Label = left.c_str();
}

void Analyse(const ParserObj& parser, const std::wstring& term) {
    ZTPStr text(term.c_str());
    unsigned pos = 0;
    while (pos < text.Length()) {
        unsigned before = pos;
        parser.ScanOperand(text, pos, true, true);
        if (pos <= before) pos = before + 1;
    }
    FunctionArrObj::CheckBrackets(term.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 4096) return 0;
    std::uint8_t mode = data[0];
    std::unique_ptr<ParserObj> parser;
    if (mode & 1) parser = std::make_unique<ParserDoubleObj>();
    else parser = std::make_unique<ParserCpxObj>();
    if (mode & 2) {
        parser->ListSeparator = L";";
        parser->DecimalSeparator = L",";
    }
    FunctionArrObj list;
    list.AppendNew();
    std::wstring line;
    for (std::size_t i = 1; i <= size; ++i) {
        if (i == size || data[i] == '\n') {
            AddEntry(list, line);
            Analyse(*parser, line);
            line.clear();
            if (list.Count() > 12) break;
        } else if (data[i] != 0) {
            line += static_cast<wchar_t>(data[i]);
        }
    }
    ParamsObj params;
    for (const CpxObj& entry : list) parser->SplitParameters(entry.Parameters.c_str(), &params);

    parser->SetFunctionList(&list);
    bool plainFirst = mode & 4;
    const double xs[] = {0.0, 0.5, -1.0, 0.5};
    for (int pass = 0; pass < 2; ++pass) {
        bool plain = (pass == 0) == plainFirst;
        parser->ClearComputedFlags();
        for (double x : xs) {
            for (int n = 1; n < list.Count(); ++n) {
                list.Select(n);
                std::complex<double> result;
                ParserObj::FehlerRec status;
                parser->Calculate(result, x, result, &status, 0.25, plain, nullptr);
                if (list.Index() != n) __builtin_trap();  // the caller's entry stays current
            }
        }
    }
    parser->EvaluateText(line.c_str(), 1.0);
    return 0;
}
