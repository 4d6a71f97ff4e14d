#pragma once
// The base of the solver objects: the term text that every rewriting rule works on, its symbol
// table, the scanning helpers that walk summands and factors, and the two logs.
//
// Term text is one equation side in which every operand is a two-unit token: a class unit
// ('#' number, '%' label, '=' built-in function, U+FFA7 power) and an index unit into the symbol
// table. Between the tokens stand the signs and operators '+', '-', '*', '/' and round brackets.
// Readers never look at an index unit's value when they step, so it may equal any operator.

#include "expr/FastString.h"
#include "expr/ParserObj.h"
#include "expr/ZTStrListObj.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace TermUnit {
constexpr wchar_t Number = L'#';
constexpr wchar_t Label = L'%';
constexpr wchar_t Function = L'=';
constexpr wchar_t Power = 0xFFA7;
// The symbol "1" always has this index after a reset, so its number token is the constant one.
constexpr wchar_t OneIndex = 1;

inline bool IsTokenClass(wchar_t c) {
    return c == Number || c == Label || c == Function || c == Power;
}
inline bool IsAdditive(wchar_t c) { return c == L'+' || c == L'-'; }
inline bool IsMultiplicative(wchar_t c) { return c == L'*' || c == L'/'; }
}  // namespace TermUnit

// Solver error codes; SolverErrorText gives their messages.
enum SolverError : int {
    SolverNoError = 0,
    SolverMemoryOverflow = 200,
    SolverSyntaxError = 201,
    SolverParenthesisError = 202,
    SolverLineTooLong = 203,
    SolverConstantOverflow = 204,
    SolverNoSquareResult = 205,
    SolverNotSolved = 206,
    SolverDivisionByZero = 207,
    SolverNotInFunctionEditor = 209,
    // Outcomes rather than failures, yet no root to list: the equations hold whatever value
    // the searched label takes, or for none.
    SolverEveryValue = 210,
    SolverNoValue = 211,
};

class SolverTools : public MarkerObj {
public:
    // Whole seconds of calendar time; tests hand in their own.
    using Clock = std::function<std::uint32_t()>;
    // Index units address entries 1 to 255 through their low eight bits.
    static constexpr int MaxSymbols = 256;

    explicit SolverTools(ParserObj* parser);
    SolverTools(const SolverTools&) = delete;
    SolverTools& operator=(const SolverTools&) = delete;

    virtual void Describe(const wchar_t* text);
    virtual void Trace(const wchar_t* code);
    virtual ~SolverTools();

    void SetClock(Clock clock) { clock_ = std::move(clock); }

    // Index of the entry equal to text, appending it when none is; false when the table is full.
    bool FindOrAddSymbol(const wchar_t* text, unsigned& index);
    // Empties the table down to entry 0 "" and entry 1 "1".
    bool ResetSymbols();
    // The text of the symbol an index unit points at (low eight bits); empty past the table.
    const ZTPStr& Symbol(wchar_t indexUnit);
    int SymbolCount() const { return symbols.Count(); }

    void TokeniseTerm(ZTPStr& side, bool reset);
    void TokeniseEquation(ZTPStr& left, ZTPStr& right, bool reset);
    // A power operand from start to end: false when it folded into a number token and no power
    // token is to be made.
    bool NormalisePowerOperand(ZTPStr& side, unsigned& end, unsigned& start, int& depth);

    // The readable text of a term, in this object's buffer until its next RenderTerm.
    const wchar_t* RenderTerm(const ZTPStr& term);

    bool NextSummand(const ZTPStr& term, ZTPStr& summand, unsigned& pos, wchar_t& sign);
    void NextFactor(const ZTPStr& summand, ZTPStr& factor, unsigned& pos);
    void NormaliseSummand(ZTPStr& summand);

    // Brings a term into the shape numerator over denominator; the rewriting rules complete it.
    virtual void NormaliseTerm(ZTPStr& term, bool bracket);
    // Encloses a term of more than one token, or one that begins with '-', in brackets.
    static void BracketTerm(ZTPStr& term);

    // The text of a number the solver makes: the compact engineering text when it reads back
    // to the same value, else a text that holds every digit. False for values that are not
    // finite, which no number token may hold.
    bool NumberText(ZTPStr& target, double value) const;
    // The value of a number text that is read whole and without error.
    bool ReadWholeNumber(const wchar_t* text, double& value) const;

    // Whether a walk must end now: an error is set or the owner asked the run to stop.
    bool Halted() const {
        return errorCode != 0 || (stopFlag_ && stopFlag_->load(std::memory_order_relaxed));
    }
    void SetError(int code) {
        if (errorCode == 0) errorCode = code;
    }

    ZTPStr* traceLog = nullptr;
    ZTPStr* descriptionLog = nullptr;
    std::uint32_t lastTraceTime = 0;
    int errorCode = 0;
    ZTStrObj symbols;
    ParserObj* parser;

protected:
    // The flag that asks a running walk to end; owned by the derived object.
    const std::atomic<bool>* stopFlag_ = nullptr;

private:
    enum class PowerOutcome { MakeToken, Folded, Rescan };
    PowerOutcome FoldPower(ZTPStr& side, unsigned& end, unsigned& start, int& depth);
    bool FoldExponent(const ZTPStr& base, ZTPStr& exponent, double& factor);
    void InsertFactor(ZTPStr& side, unsigned& end, unsigned& start, int& depth, double factor,
                      bool exponentRemains);
    bool TokeniseOperand(ZTPStr& side, unsigned& pos, int& depth);
    bool MakeToken(ZTPStr& side, unsigned start, unsigned& end, wchar_t cls);
    void SyntaxError(const ZTPStr& side);

    Clock clock_;
    ZTPStr renderBuffer_;
    int powerNesting_ = 0;
    bool allowRescan_ = false;
};

// Appends the summands of a factor list (per summand a sign, then its factors, each with its
// operator) to target as term text: a leading '*' is dropped (a sign of the factor's own joins
// the summand's sign), a leading '/' gets the constant one before it.
void JoinFactorLists(ZTPStr& target, const ZTPStr& list);

// The units of text from..to as a text of their own.
ZTPStr SliceText(const ZTPStr& text, unsigned from, unsigned to);
