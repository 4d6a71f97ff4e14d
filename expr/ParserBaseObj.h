#pragma once
// The evaluator in one arithmetic: T is std::complex<double> or double. A recursive-descent
// interpreter working on the term text itself; unless the caller asks for plain mode it
// compiles what it reads in place into two-character tokens (built-in "=" index, constant "#"
// slot, label "%" entry number), so that later evaluations skip name lookups and number
// reading.

#include "expr/ParserObj.h"

#include <complex>
#include <cstddef>
#include <cwchar>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

template <typename T>
class ParserBaseObj : public ParserObj {
public:
    ParserBaseObj();
    ~ParserBaseObj() override = default;

    bool Calculate(std::complex<double>& result, double x, std::complex<double> y, FehlerRec* status,
                   double helper, bool plain, std::vector<bool>* computed) override;
    std::size_t CalculateRun(const double* xs, std::size_t n, std::complex<double>* results,
                             std::complex<double> y, double helper, FehlerRec* status, bool& changed) override;
    bool CalculateAt(double x, std::complex<double> y, std::complex<double>& result) override;
    double EvaluateText(const wchar_t* text, double x) override;

    void MarkComputed(std::vector<bool>& bits);

private:
    // Levels of the grammar; each leaves its value in result_.
    void ScanSum();
    void ScanPower();
    void ScanPowerChain();
    void ScanLabel();
    int FindParameter();
    bool ScanArguments(unsigned& slot);
    void EvalOperand();
    void ReadTextOperand(wchar_t c);

    // The operand level's parts.
    void ReadNumberOperand(unsigned start);
    void ReadConstantToken();
    void ReadGroup();
    void ReadBuiltin(unsigned char index);
    void ReadFirstArgument();
    void RunBuiltin(unsigned char index);
    // Every built-in function without its own case in RunBuiltin.
    void RunFunction(unsigned char index);
    void RunCondition();
    void EvalVal();
    void EvalDerivative();
    void Integrate(bool average);
    void ScanFurtherArgument();
    void SkipArgumentsTo(wchar_t c);

    // Compiles the text from start to the position into a token.
    void Compile(unsigned start, wchar_t lead, wchar_t index);
    void UseEntryText();
    // An error position in the entry's compiled term as a position in the term it was given.
    int SourcePosition(int entry, int position);
    bool IsToken(unsigned pos) const { return marks_ && marks_[pos]; }
    bool AtListSeparator() const {
        const wchar_t* at = text_ + position_;
        if (at[0] != separator_[0] || !at[0]) return false;
        for (unsigned i = 1; separator_[i]; ++i)
            if (at[i] != separator_[i]) return false;
        return true;
    }
    bool IsParameterName(const CpxObj& entry, unsigned start, unsigned end);
    void MarkRunning();
    void SkipBlanks();
    void CheckFaults();
    void EnterLevel();
    static T PowerOf(const T& left, const T& right);
    static T CompareValues(wchar_t op, bool orEqual, const T& left, const T& right);

    bool CalculateByText(std::complex<double>& result, FehlerRec* status, std::vector<bool>* computed);
    // Evaluation through the entries' programs; false hands the point to the interpreter.
    [[gnu::always_inline]] inline bool CalculateByProgram(std::complex<double>& result, FehlerRec* status,
                                                          std::vector<bool>* computed, bool& changed);
    [[gnu::always_inline]] inline const TermProgram* ProgramFor(CpxObj& entry);
    const TermProgram* MakeProgram(CpxObj& entry);
    // Makes the program of an entry the interpreter has just read, for the next point.
    void PrepareProgram(CpxObj& entry);
    bool RunProgram(const TermProgram& program, CpxObj& entry, int index, unsigned base, int level, int chain,
                    T& value);
    [[gnu::always_inline]] inline bool RunOps(const TermProgram& program, CpxObj& entry, int index, unsigned base,
                                              int level, int chain, T& value);
    bool CallEntry(const TermOp& op, CpxObj& caller, unsigned base, int level, int chain,
                   T& value);
    bool EvaluateEntry(CpxObj& callee, int index, unsigned base, int level, int chain, T& value);
    // Runs of points: each operation of a program is applied to a block of points at once.
    static constexpr std::size_t RunBlock = 512;
    // A column's doubles: a complex one holds the block's real parts, then its imaginary parts.
    static constexpr std::size_t ColumnLength = std::is_same<T, double>::value ? RunBlock : 2 * RunBlock;
    // A place of a program's stack in a run: a column of the block's values, either the run's
    // own (written in place) or borrowed (x, a caller's argument: only read), or one value that
    // every point has (uniform: no column). Finite: every point not yet given back holds a
    // finite value here.
    struct Slot {
        const double* data = nullptr;
        bool owned = false;
        bool finite = false;
        bool uniform = false;
        T value{};
    };
    bool RunsByColumns(const TermProgram& program, int index, unsigned argCount, const ParamsObj* params,
                       int level, int chain, int& references);
    bool RunColumns(const TermProgram& program, unsigned args, unsigned base, std::size_t count);
    bool RunReference(const TermOp& op, unsigned& top, std::size_t count);
    bool PowerByProducts(unsigned& top, std::size_t count);
    const TermProgram* PrepareRun();
    std::size_t RunBlockOfPoints(const TermProgram& program, const double* xs, std::size_t count,
                                 std::complex<double>* results);
    double* TakeColumn();
    void Release(const Slot& slot);
    Slot& SlotAt(unsigned n);
    const double* XColumn(std::size_t count);

    // Entry n of the list without walking it; n must be valid.
    CpxObj& EntryAt(int n);
    [[gnu::always_inline]] inline void CheckNotation();

    // The arithmetic primitives.
    T MakeValue(double real, double imag) const;
    static double RealPart(const T& value);
    static double ImagPart(const T& value);
    static T FromComplex(const std::complex<double>& value);
    static std::complex<double> ToComplex(const T& value);
    static T Multiply(const T& a, const T& b);
    static T Divide(const T& a, const T& b);
    static bool IsZero(const T& value);
    static double Magnitude(const T& value);

    double x_ = 0.0;
    double helper_ = 0.0;
    int bracketDepth_ = 0;
    T y_{};
    T result_{};
    T previous_{};
    bool plain_ = false;
    bool dUsed_ = false;
    ZTPStr work_;
    int recursionDepth_ = 0;
    double previousX_ = 0.0;
    double startX_ = 0.0;

    const unsigned char* marks_ = nullptr;
    // The notation's separators, taken when a calculation starts.
    const wchar_t* separator_ = L"";
    wchar_t decimalSeparator_ = 0;
    int chainDepth_ = 0;
    // Argument values of the calls being read, one list per nesting level, reused.
    std::vector<std::vector<std::complex<double> > > argumentPool_;
    unsigned argumentDepth_ = 0;
    // The values of the programs being run, one section per nesting, reused.
    std::vector<T> stack_;
    // Whether the point's programs ran code whose faults only the fault flags show.
    bool faultFlagsNeeded_ = false;
    bool guardWanted_ = false;  // a program met work that needs the fault flags
    // The list's entries by number, for the programs' references.
    std::vector<CpxObj*> entryTable_;
    std::uint64_t entryTableVersion_ = 0;
    // The entries computed since the last calculation began that depend on the point: the next
    // one computes them again. Entries of the list the entry table was built for.
    std::vector<CpxObj*> computedRunning_;
    void SetComputed(CpxObj& entry, unsigned running = 0) {
        entry.Flags |= CpxComputed | running;
        if (entry.Flags & CpxRunning) computedRunning_.push_back(&entry);
    }
    void DropRunningValues();
    // The columns of runs of points (RunBlock values each, kept for the next run) and those
    // free in the block being run; the stack places of its programs; the block's x values, as
    // values of T and whether all are finite; which of its points a program could not compute.
    std::vector<std::unique_ptr<double[]> > columns_;
    std::vector<double*> freeColumns_;
    std::vector<Slot> slots_;
    std::unique_ptr<double[]> xColumn_;
    bool xColumnMade_ = false;
    bool xFinite_ = false;
    bool xPlain_ = false;  // finite and none -0
    const double* runX_ = nullptr;
    unsigned char runFailed_[RunBlock] = {};
    unsigned runByPow_[RunBlock] = {};  // the points of a power left to pow
    std::vector<signed char> runCalls_;  // per entry: 0 not reached, 1 called without, 2 with arguments
    // The notation the programs were made for.
    std::wstring programSeparator_;
    wchar_t programDecimalSeparator_ = 0;
};

// ---- the arithmetic primitives, inline for the evaluation loops ----

template <typename T>
inline T ParserBaseObj<T>::MakeValue(double real, double imag) const {
    if constexpr (!std::is_same<T, double>::value) {
        return T(real, imag);
    } else {
        if (imag != 0.0) Throw(117);
        return real;
    }
}

template <typename T>
inline double ParserBaseObj<T>::RealPart(const T& value) {
    if constexpr (!std::is_same<T, double>::value) return value.real();
    else return value;
}

template <typename T>
inline double ParserBaseObj<T>::ImagPart(const T& value) {
    if constexpr (!std::is_same<T, double>::value) return value.imag();
    else return (void)value, 0.0;
}

template <typename T>
inline T ParserBaseObj<T>::FromComplex(const std::complex<double>& value) {
    if constexpr (!std::is_same<T, double>::value) return value;
    else return value.real();
}

template <typename T>
inline std::complex<double> ParserBaseObj<T>::ToComplex(const T& value) {
    return std::complex<double>(value);
}

// Written out so that faults show in the status flags and no library helper runs.
template <typename T>
inline T ParserBaseObj<T>::Multiply(const T& a, const T& b) {
    if constexpr (!std::is_same<T, double>::value)
        return T(a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real());
    else return a * b;
}

template <typename T>
inline T ParserBaseObj<T>::Divide(const T& a, const T& b) {
    if constexpr (!std::is_same<T, double>::value) {
        double c = b.real(), d = b.imag();
        double norm = c * c + d * d;
        return T((a.real() * c + a.imag() * d) / norm, (a.imag() * c - a.real() * d) / norm);
    } else {
        return a / b;
    }
}

template <typename T>
inline bool ParserBaseObj<T>::IsZero(const T& value) {
    return RealPart(value) == 0.0 && ImagPart(value) == 0.0;
}

// ---- the programs' bookkeeping, inline for every point ----

// Programs are made for one notation; a changed separator makes them all out of date.
template <typename T>
inline void ParserBaseObj<T>::CheckNotation() {
    const wchar_t* known = programSeparator_.c_str();
    if (decimalSeparator_ == programDecimalSeparator_ && separator_[0] == known[0] &&
        (separator_[0] == 0 || (separator_[1] == known[1] && (separator_[1] == 0 || std::wcscmp(separator_, known) == 0))))
        return;
    programSeparator_ = separator_;
    programDecimalSeparator_ = decimalSeparator_;
    cacheId_ = NewCacheId();
}

// The entry's program when it is up to date and runnable; an out-of-date one is made again.
template <typename T>
inline const TermProgram* ParserBaseObj<T>::ProgramFor(CpxObj& entry) {
    const TermProgram* program = entry.Program.get();
    if (program && program->CacheId == cacheId_ && program->TermVersion == entry.Term.Version() &&
        program->ParametersVersion == entry.Parameters.Version() &&
        program->NamesKnown == (entry.Params && entry.Params->NamesRead))
        return program->Runnable ? program : nullptr;
    return MakeProgram(entry);
}

using ParserCpxObj = ParserBaseObj<std::complex<double> >;
using ParserDoubleObj = ParserBaseObj<double>;

extern template class ParserBaseObj<double>;
extern template class ParserBaseObj<std::complex<double> >;
