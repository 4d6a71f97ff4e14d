#pragma once
// The expression evaluator's base: number notation, the attached function list, the constant
// cache, the text position, the error record, and the text-analysis services that the
// evaluator, the editor, the document readers and the solver share.

#include "expr/FastString.h"
#include "expr/FunctionArrObj.h"
#include "expr/ParamsObj.h"
#include "expr/ZahlFormatObj.h"

#include <complex>
#include <cstddef>
#include <cstdint>
#include <vector>

// A base the evaluator never reads or writes.
class MarkerObj {};

class ParserObj : public ZahlFormatObj, public MarkerObj {
public:
    // The error record; thrown inside calculations and copied into the caller's status.
    struct FehlerRec {
        int Code = 0;           // 0: no error
        int Position = 0;       // character index in the failing entry's term
        int Function = 0;       // entry number of the failing entry
        bool LastXValid = false;
        double LastX = 0.0;
    };

    // Classes of operands found by ClassifyToken and ScanOperand.
    enum TokenClass : unsigned short {
        TokenError = 0,
        TokenNumber = L'#',
        TokenLabel = L'%',
        TokenGroup = L'K',
        TokenBuiltin = L'=',
        TokenParallelChain = L'L',
        TokenDistributedPower = L'P',
        TokenPowerChain = 0xFFA7,
    };

    // Nesting limits (111): sum levels (brackets, arguments, references), '^' and '|' chains.
    static constexpr int MaxSumLevels = 21;
    static constexpr int MaxChainDepth = 200;

    explicit ParserObj(const ZahlFormatObj::NumListFormat& format);
    ParserObj(const ParserObj&) = delete;
    ParserObj& operator=(const ParserObj&) = delete;
    virtual ~ParserObj() = default;

    // Evaluates the current entry of the function list. Returns whether the evaluated entry
    // carries the changed flag; false after an error (status then holds it).
    virtual bool Calculate(std::complex<double>& result, double x, std::complex<double> y,
                           FehlerRec* status, double helper, bool plain,
                           std::vector<bool>* computed);
    // Evaluates the current entry at n values of x as n calls of Calculate with the same y and
    // helper value (plain mode off, no computed bits) do, but faster where the entries'
    // programs can compute a block of points at once. Stops at the first point with an error:
    // returns the number of points computed before it, status holds its error. Afterwards the
    // list is as after the last point evaluated; changed is what Calculate returned for it.
    // This base computes nothing and returns 0.
    virtual std::size_t CalculateRun(const double* xs, std::size_t n, std::complex<double>* results,
                                     std::complex<double> y, double helper, FehlerRec* status,
                                     bool& changed);
    virtual bool CalculateAt(double x, std::complex<double> y, std::complex<double>& result);
    virtual double EvaluateText(const wchar_t* text, double x);

    // The message of an error code; "Unknown error !" for codes without one.
    static const wchar_t* ErrorMessage(int code);

    // Index of the first "(" outside square brackets, 0 when none.
    static int FindParameterList(const wchar_t* text);
    // Reads parameter names from text into params (both default to the current entry's).
    bool SplitParameters(const wchar_t* text = nullptr, ParamsObj* params = nullptr);
    // Entry number of the last entry labelled name ("[name]" or as given), 0 when none.
    int FindLabel(const wchar_t* name);
    // Entry number of the label at pos in the parser's text, pos behind the "]".
    int ScanLabelReference(unsigned& pos);

    // The services below keep no state: the solver calls them from worker threads.
    unsigned short ClassifyToken(const wchar_t* text, unsigned& pos, unsigned char& builtin) const;
    bool SkipToken(const wchar_t* text, unsigned& pos) const;
    unsigned short ScanOperand(ZTPStr& text, unsigned& pos, bool removeBlanks, bool withOperators) const;
    bool ScanOperatorChain(ZTPStr& text, unsigned& pos, bool removeBlanks) const;
    bool RewriteParallel(ZTPStr& text, unsigned start, unsigned op, unsigned& pos) const;
    bool RewritePower(ZTPStr& text, unsigned start, unsigned op, unsigned& pos, bool removeBlanks) const;

    void SetFunctionList(FunctionArrObj* list);
    void ClearComputedFlags();
    // What ClearComputedFlags does where only this parser marked the entries since it was handed
    // the list (a calculation's own list): costs only the entries it marked.
    void ForgetPreviousPoints();
    FunctionArrObj* FunctionList() const { return functions_; }

    // Whether compiled terms are evaluated through their programs (the default) or always by
    // reading their text; both give the same results.
    void SetProgramsEnabled(bool enabled) { programsEnabled_ = enabled; }

    // Throws the pending math-library error as a FehlerRec at the current position.
    [[noreturn]] void ThrowMathError();

protected:
    [[noreturn]] void Throw(int code, unsigned position) const;
    [[noreturn]] void Throw(int code) const { Throw(code, position_); }
    int CurrentEntry() const { return functions_ ? functions_->Index() : 0; }
    bool StartsWithListSeparator(const wchar_t* at) const {
        const wchar_t* separator = ListSeparator.c_str();
        if (!separator[0] || at[0] != separator[0]) return false;
        for (unsigned i = 1; separator[i]; ++i)
            if (at[i] != separator[i]) return false;
        return true;
    }
    const wchar_t* ListSeparatorText() const { return ListSeparator.c_str(); }
    unsigned ListSeparatorLength() const { return ListSeparator.Length(); }
    wchar_t DecimalSeparatorChar() const { return DecimalSeparator[0]; }

    FunctionArrObj* functions_ = nullptr;
    const wchar_t* text_ = L"";
    std::vector<double> constants_;  // slot 0 unused
    unsigned char constantCount_ = 1;
    // Names the constant cache: a program made with another cache is out of date.
    std::uint64_t cacheId_ = NewCacheId();
    bool programsEnabled_ = true;
    static std::uint64_t NewCacheId();
    // Sets the entry's previous-point flag and remembers the entry for ForgetPreviousPoints.
    void MarkPreviousPoint(CpxObj& entry);
    unsigned position_ = 0;

private:
    // The entries given a previous point since the list was attached or last cleared, while the
    // list keeps the structure it had then (previousPointsVersion_).
    std::vector<CpxObj*> previousPoints_;
    std::uint64_t previousPointsVersion_ = 0;
    const FunctionArrObj* previousPointsList_ = nullptr;

    unsigned short ScanOperandAt(ZTPStr& text, unsigned& pos, bool removeBlanks, bool withOperators,
                                 int depth) const;
    bool ScanChainAt(ZTPStr& text, unsigned& pos, bool removeBlanks, int depth) const;
    bool RewritePowerAt(ZTPStr& text, unsigned start, unsigned op, unsigned& pos, bool removeBlanks,
                        int depth) const;
    void BlankStep(ZTPStr& text, unsigned& pos, bool removeBlanks) const;
};
