/*
 * Feeds equations given as text to the solver and turns what it leaves into one report of titled
 * sections. Run picks the mode: rendering alone goes before a single rule, and a rule before a
 * full run. The first two modes build a fresh list for each line, so the equations do not see each
 * other there; the full run puts all lines into one list, which the solver edits in place and
 * which is read back afterwards. One parser serves whichever mode was picked.
 */
#include "solver/SolverDriver.h"

#include "expr/ParserObj.h"
#include "expr/TermText.h"
#include "solver/SolverErrorText.h"
#include "solver/SolverObj.h"

namespace {

// Splits a line as the editor does: the term after the last '=' at depth 0, a parameter list
// split off the left side.
void AddEquation(FunctionArrObj& list, const std::wstring& line) {
    list.AppendNew();
    CpxObj& entry = list.Current();
    // Without a '=' the whole line becomes the left side and the term stays empty. "f(x)=a+b" has
    // its '=' at 4: the left side is "f(x)", the term "a+b", and a bracket found at 1 leaves the
    // label "f" with the parameters "(x)".
    int equals = FindLastTopLevelEquals(line.c_str());
    std::wstring left = equals < 0 ? line : line.substr(0, static_cast<std::size_t>(equals));
    entry.Term = equals < 0 ? L"" : line.c_str() + equals + 1;
    int bracket = ParserObj::FindParameterList(left.c_str());
    // A bracket at 0 is not split off, since nothing would remain as the label. The parameters are
    // read before the resize cuts them away.
    if (bracket > 0) {
        entry.Parameters = left.c_str() + bracket;
        left.resize(static_cast<std::size_t>(bracket));
    }
    entry.Label = left.c_str();
}

// A list holding the line as its equation behind the placeholder entry 0, and the line's sides:
// the label with its parameter list, and the term.
void SplitSides(FunctionArrObj& list, const std::wstring& line, ZTPStr& left, ZTPStr& right) {
    list.AppendNew();
    AddEquation(list, line);
    const CpxObj& entry = list.Current();
    left = entry.Label;
    left.Append(entry.Parameters);
    right = entry.Term;
}

// A line end is added only when the text lacks one, so the next title starts on its own line; an
// empty text leaves just the title line.
std::wstring Section(const wchar_t* name, const wchar_t* text) {
    std::wstring out = L"[";
    out += name;
    out += L"]\n";
    out += text;
    if (!out.empty() && out.back() != L'\n') out += L'\n';
    return out;
}

std::wstring RenderSides(const SolverDriverInput& input, ParserObj& parser) {
    SolverTools tools(&parser);
    std::wstring out;
    for (const std::wstring& line : input.equations) {
        FunctionArrObj list;
        ZTPStr left, right;
        SplitSides(list, line, left, right);
        // The same tools object serves every line, so the code is reset here to keep one line's
        // error from suppressing the rendering of the next.
        tools.errorCode = 0;
        tools.TokeniseEquation(left, right, true);
        // A line that fails to tokenise still gets its row, holding only the tab and the error
        // code.
        if (tools.errorCode == 0) {
            out += tools.RenderTerm(left);
            out += L'=';
            out += tools.RenderTerm(right);
        }
        out += L"\t";
        out += std::to_wstring(tools.errorCode);
        out += L'\n';
    }
    return Section(L"rendered", out.c_str());
}

std::wstring ApplyRule(const SolverDriverInput& input, ParserObj& parser) {
    std::wstring out;
    for (const std::wstring& line : input.equations) {
        FunctionArrObj list;
        ZTPStr left, right;
        SplitSides(list, line, left, right);
        ZTPStr trace;
        ZTPStr description;
        // SolverShowRules is forced on because the constructor drops the description log without
        // it. Both logs are declared before the solver, which keeps pointers to them, and so
        // outlive it.
        SolverObj solver(&list, input.searchedLabel.c_str(), input.keepText.c_str(),
                         input.keepTogetherText.c_str(), input.options | SolverShowRules, &parser,
                         &trace, &description);
        // Init clears the error code, so it has to run before the tokenising, whose error would
        // otherwise be lost from the output.
        solver.Init();
        solver.TokeniseEquation(left, right, true);
        const std::wstring& rule = input.rule;
        // Only multiplyout and eliminate work on both sides; the other rules change the right
        // side, and the left one is rendered as tokenised.
        if (rule == L"multiplyout") solver.MultiplyOut(left, right);
        else if (rule == L"collect") solver.CollectTerms(right);
        else if (rule == L"sumconstants") solver.SumConstants(right);
        else if (rule == L"mergesummands") solver.MergeEqualSummands(right);
        else if (rule == L"mergefactors") solver.MergeRepeatedFactors(right);
        else if (rule == L"factorout") solver.FactorOut(right);
        else if (rule == L"normalise") solver.NormaliseTerm(right, false);
        else if (rule == L"eliminate") solver.EliminateCommonFactor(left, right);
        else return L"unknown rule\n";
        out += solver.RenderTerm(left);
        out += L'=';
        out += solver.RenderTerm(right);
        out += L"\t" + std::to_wstring(solver.errorCode) + L"\n";
        out += solver.conditionsText.c_str();
        out += description.c_str();
        out += trace.c_str();
        out += L"\n";
    }
    return Section(L"rule", out.c_str());
}

// Steps as the solver dialog does: while a step did work and neither succeeded nor failed.
std::wstring RunElimination(SolverObj& solver) {
    std::wstring out;
    int step = 0;
    // The step that sets finished is still reported, because the flag is tested after its text was
    // added; a call that returns false adds no entry.
    while (solver.EliminationStep()) {
        out += L"step " + std::to_wstring(++step) + L"\n";
        out += solver.resultText.c_str();
        if (solver.finished) break;
    }
    // The two flags print as 0 or 1.
    out += L"finished " + std::to_wstring(solver.finished) + L" succeeded " +
           std::to_wstring(solver.succeeded) + L"\n";
    return out;
}

}  // namespace

std::wstring SolverDriver::Run(const SolverDriverInput& input) {
    ParserObj parser(ZahlFormatObj::NumListFormat(L";", L".", 1));
    if (input.renderOnly) return RenderSides(input, parser);
    if (!input.rule.empty()) return ApplyRule(input, parser);

    FunctionArrObj list;
    list.AppendNew();  // entry 0, the placeholder
    for (const std::wstring& line : input.equations) AddEquation(list, line);
    ZTPStr description;
    SolverObj solver(&list, input.searchedLabel.c_str(), input.keepText.c_str(),
                     input.keepTogetherText.c_str(), input.options, &parser, nullptr, &description);
    std::wstring steps;
    bool applied = true;
    // Applying an operator goes without the call of Init and without the elimination made in the
    // other branch.
    if (input.applyOperator) {
        applied = solver.ApplyToBothSides(input.applyOperand.c_str(), input.applyOperator);
    } else {
        solver.Init();
        if (input.eliminate) steps = RunElimination(solver);
    }

    std::wstring equations;
    // The list is read only now because the run may have dropped entries or added its own; the
    // star shows those that carry the used mark.
    for (int i = 1; i < list.Count(); ++i) {
        CpxObj& entry = list[i];
        equations += (entry.Flags & SolverUsedMark) ? L"* " : L"  ";
        equations += entry.Label.c_str();
        equations += L'=';
        equations += entry.Term.c_str();
        equations += L'\n';
    }
    std::wstring error = std::to_wstring(solver.errorCode);
    // A code of 0 stands alone, any other is followed by its message. After Init the searched
    // label x is held as [x], so 210 ends in "every value of [x]".
    if (solver.errorCode)
        error += L' ' + std::wstring(
                            SolverErrorTextEnglish(solver.errorCode, solver.searchedLabel.c_str()).c_str());
    std::wstring report = Section(L"equations", equations.c_str());
    if (input.eliminate) report += Section(L"steps", steps.c_str());
    if (input.applyOperator) report += Section(L"applied", applied ? L"true" : L"false");
    // The description stays empty unless the caller's options include SolverShowRules.
    return report + Section(L"result", solver.resultText) +
           Section(L"conditions", solver.conditionsText) + Section(L"description", description) +
           Section(L"error", error.c_str());
}
