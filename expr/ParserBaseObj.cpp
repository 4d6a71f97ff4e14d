/*
 * Evaluates a term by recursive descent straight on its text, in real or complex arithmetic.
 * CalculateByText clears the counters and runs ScanSum, which calls ScanPower, which calls
 * EvalOperand, and that comes back to ScanSum for brackets, arguments and referenced entries. The
 * levels hand their values up in result_ and move the shared position_, so a caller copies result_
 * before it reads on. Whoever opens a bracket raises bracketDepth_, and ScanSum lowers it on
 * taking the closing one. Errors travel as thrown FehlerRec records up to CalculateByText, which
 * turns them into a status.
 */
#include "expr/ParserBaseObj.h"

#include "expr/BuiltinFunctionTable.h"
#include "expr/BuiltinMath.h"
#include "expr/TermText.h"
#include "platform/CheckedMath.h"
#include "platform/FpGuard.h"

#include <memory>
#include <type_traits>

namespace {

template <typename T>
constexpr bool IsComplex = !std::is_same<T, double>::value;

}  // namespace

// ---- arithmetic primitives ----

template <typename T>
double ParserBaseObj<T>::Magnitude(const T& value) {
    if constexpr (IsComplex<T>) return CheckedSqrt(value.real() * value.real() + value.imag() * value.imag());
    else return CheckedFabs(value);
}

// ---- construction and the calculation entries ----

template <typename T>
ParserBaseObj<T>::ParserBaseObj() : ParserObj(GetNumListFormat()) {}

// The interpreter: reads the entry's term (compiling it on the way unless plain).
template <typename T>
bool ParserBaseObj<T>::CalculateByText(std::complex<double>& result, FehlerRec* status, std::vector<bool>* computed) {
    // A thrown error skips the matching decrements, so the counters start from zero here instead
    // of relying on the last calculation to have unwound.
    bracketDepth_ = recursionDepth_ = chainDepth_ = 0;
    argumentDepth_ = 0;
    int start = functions_->Index();
    dUsed_ = false;
    UseEntryText();
    position_ = 0;

    FpeHandler previous = InstallFpeHandler();
    try {
        ScanSum();
        FinishFpeGuard(previous);
        SetComputed(functions_->Current());
    } catch (const FehlerRec& error) {
        *status = error;
        status->Position = SourcePosition(error.Function, error.Position);
        RestoreFpeHandler(previous);
        functions_->Select(start);  // the caller's entry, whichever reference failed
        return false;
    } catch (...) {
        status->Code = 101;
        status->Function = functions_->Index();
        status->Position = SourcePosition(status->Function, static_cast<int>(position_));
        result_ = T{};
        result = 0.0;
        RestoreFpeHandler(previous);
        functions_->Select(start);
        return false;
    }

    result = ToComplex(result_);
    // Brackets must balance and the text must be used up: "1)" ends with bracketDepth_ at -1 and
    // gives 107. A code already in the status is kept.
    bool leftOver = bracketDepth_ != 0 || text_[position_] != 0;
    if (leftOver && status->Code == 0) {
        status->Code = 107;
        status->Function = functions_->Index();
        status->Position = SourcePosition(status->Function, static_cast<int>(position_));
    }
    if (!plain_ && !leftOver) status->Position = 0;
    CpxObj& entry = functions_->Current();
    entry.Value = result;
    if (computed) MarkComputed(*computed);
    if (!leftOver && !plain_ && programsEnabled_) PrepareProgram(entry);
    // False also comes back for a good result whose entry lacks CpxChanged; only status->Code
    // tells a failure.
    return !leftOver && (entry.Flags & CpxChanged) != 0;
}

template <typename T>
bool ParserBaseObj<T>::CalculateAt(double x, std::complex<double> y, std::complex<double>& result) {
    FehlerRec status;
    Calculate(result, x, y, &status, 0.0, false, nullptr);
    return status.Code == 0;
}

// Makes the text the sole entry of a temporary list and evaluates that. Failure gives 0.0, which
// the caller cannot tell from a true zero, and an imaginary part is dropped.
template <typename T>
double ParserBaseObj<T>::EvaluateText(const wchar_t* text, double x) {
    // The caller's list and constant cache are put back afterwards, so its compiled terms stay valid.
    FunctionArrObj* callerList = functions_;
    std::vector<double> callerConstants;
    callerConstants.swap(constants_);
    unsigned char callerCount = constantCount_;
    std::uint64_t callerCacheId = cacheId_;

    FunctionArrObj list;
    list.AppendNew();
    list.Current().Term = text ? text : L"";
    SetFunctionList(&list);
    list.Select(0);
    std::complex<double> result;
    FehlerRec status;
    Calculate(result, x, 0.0, &status, 0.0, false, nullptr);

    functions_ = callerList;
    constants_.swap(callerConstants);
    constantCount_ = callerCount;
    cacheId_ = callerCacheId;
    return status.Code != 0 ? 0.0 : result.real();
}

template <typename T>
void ParserBaseObj<T>::MarkComputed(std::vector<bool>& bits) {
    bits.resize(static_cast<std::size_t>(functions_->Count()));
    std::size_t n = 0;
    for (const CpxObj& entry : *functions_) {
        if (entry.Flags & CpxComputed) bits[n] = true;
        ++n;
    }
}

// ---- helpers ----

template <typename T>
int ParserBaseObj<T>::SourcePosition(int entry, int position) {
    if (!functions_ || entry < 0 || entry >= functions_->Count() || position < 0) return position;
    return static_cast<int>((*functions_)[entry].SourcePosition(static_cast<unsigned>(position)));
}

// Arithmetic faults leave sticky status flags. They are tested where a faulty value would be
// kept or handed on (function arguments, cached values) and at the end of the calculation,
// which reports every fault that happened anywhere in it.

template <typename T>
void ParserBaseObj<T>::UseEntryText() {
    const CpxObj& entry = functions_->Current();
    text_ = entry.Term.c_str();
    marks_ = entry.TokenMarks();
}

template <typename T>
void ParserBaseObj<T>::SkipBlanks() {
    wchar_t c = text_[position_];
    if (c == L' ' || c == L'"') SkipBlanksAndStrings(text_, position_);
}

template <typename T>
void ParserBaseObj<T>::CheckFaults() {
    if (FpeFaultPending()) throw FloatingPointFault();
}

template <typename T>
void ParserBaseObj<T>::EnterLevel() {
    if (recursionDepth_++ >= MaxSumLevels) Throw(111);
}

template <typename T>
void ParserBaseObj<T>::MarkRunning() {
    functions_->Current().Flags |= CpxRunning;
}

// Replaces the text from start to position_ with a two-character token and goes on right behind
// it: once the name in "SIN(X)" is compiled, position_ is 2, at the bracket. Text that is not the
// current entry's own term is left alone. The edit can change the buffer and its marks, so both
// pointers are fetched again.
template <typename T>
void ParserBaseObj<T>::Compile(unsigned start, wchar_t lead, wchar_t index) {
    CpxObj& entry = functions_->Current();
    if (text_ != entry.Term.c_str()) return;
    entry.CompileToken(start, position_, lead, index, work_);
    UseEntryText();
    position_ = start + 2;
}

// ---- sums, products and comparisons ----

template <typename T>
void ParserBaseObj<T>::ScanSum() {
    // Reads summands up to the end, a closing bracket or a list separator. A leading sign belongs
    // to the whole product, while a sign after an operator belongs to the operand in EvalOperand:
    // "-2^2" gives -4, but "3*-2^2" gives 12.
    EnterLevel();
    result_ = T{};
    T sum{};
    for (;;) {
        SkipBlanks();
        bool negative = false;
        wchar_t sign = text_[position_];
        if (sign == L'+') {
            ++position_;
        } else if (sign == L'-') {
            ++position_;
            negative = true;
        }
        ScanPower();
        T product = result_;
        for (wchar_t op = text_[position_]; op == L'*' || op == L'/' || op == L'\\'; op = text_[position_]) {
            ++position_;
            T left = product;
            ScanPower();
            if (op == L'*') {
                product = Multiply(left, result_);
            } else {
                if (IsZero(result_)) Throw(103);
                product = Divide(left, result_);
            }
        }
        sum = negative ? sum - product : sum + product;
        wchar_t c = text_[position_];
        if ((c == L'+' || c == L'-') && c != separator_[0]) {
            result_ = T{};
            continue;  // the next summand
        }
        // A compiled built-in starts with '=' as well, so the marks decide whether this is a
        // comparison. The same holds for the second character: "<X" compiles to '<', '=' and an
        // index, which must not read as "<=".
        if (c == L'<' || c == L'>' || (c == L'=' && !IsToken(position_))) {
            bool twoCharacters = !IsToken(position_ + 1) &&
                                 ((c == L'<' && text_[position_ + 1] == L'>') || (c != L'=' && text_[position_ + 1] == L'='));
            wchar_t second = twoCharacters ? text_[position_ + 1] : 0;
            position_ += twoCharacters ? 2 : 1;
            T left = sum;
            // The right side is a single power, and what follows is added to the truth value:
            // "2<3+4" gives 1 for the comparison and then 5.
            ScanPower();
            sum = CompareValues(second == L'>' ? L'!' : c, second == L'=', left, result_);
        } else if (c != 0 && c != L')' && c != L'+' && c != L'-' && !AtListSeparator()) {
            Throw(104);
        }
        result_ = T{};
        c = text_[position_];
        if (c == 0 || c == L')' || AtListSeparator()) break;
    }
    result_ = sum;
    // Whoever raised bracketDepth_ sees from the restored count that its bracket was closed. A
    // count still raised means that the sum stopped at a separator or at the end.
    if (text_[position_] == L')') {
        ++position_;
        --bracketDepth_;
    }
    --recursionDepth_;
}

// op is '<', '>', '=' or '!' (for "<>").
template <typename T>
T ParserBaseObj<T>::CompareValues(wchar_t op, bool orEqual, const T& left, const T& right) {
    bool truth;
    if (op == L'=' || op == L'!') {
        bool equal = RealPart(left) == RealPart(right) && ImagPart(left) == ImagPart(right);
        truth = op == L'=' ? equal : !equal;
    } else {
        double a = RealPart(left), b = RealPart(right);
        truth = op == L'<' ? (orEqual ? a <= b : a < b) : (orEqual ? a >= b : a > b);
    }
    return T(truth ? 1.0 : 0.0);
}

// ---- powers and parallel values ----

template <typename T>
inline void ParserBaseObj<T>::ScanPower() {
    EvalOperand();
    wchar_t op = text_[position_];
    if (op == L'^' || op == L'|') ScanPowerChain();
}

// The right operand is read by ScanPower, which takes further operators itself, so chains group
// from the right: "2^3^2" is 2^9 = 512, and "2^3|6" raises 2 to 18/9 = 2, giving 4. chainDepth_
// bounds this recursion.
template <typename T>
[[gnu::noinline]] void ParserBaseObj<T>::ScanPowerChain() {
    for (wchar_t op = text_[position_]; op == L'^' || op == L'|'; op = text_[position_]) {
        while (text_[position_] == op) {
            ++position_;
            if (op == L'^') break;  // "||" is the same operator as "|"
        }
        T left = result_;
        if (++chainDepth_ > MaxChainDepth) Throw(111);
        ScanPower();
        --chainDepth_;
        if (op == L'^') {
            result_ = PowerOf(left, result_);
            if (LastMathError > 0) ThrowMathError();
        } else {
            result_ = Divide(Multiply(left, result_), left + result_);
        }
        SkipBlanks();
    }
}

// Works in polar form only when an operand has an imaginary part; two real ones use the real power
// even in complex arithmetic. For j^2, r is 1 and theta pi/2, so rho is 1 and phi is pi, which
// gives -1. A zero base is settled first, since it has no logarithm.
template <typename T>
T ParserBaseObj<T>::PowerOf(const T& left, const T& right) {
    if constexpr (IsComplex<T>) {
        if (left.imag() != 0.0 || right.imag() != 0.0) {
            if (IsZero(left)) return IsZero(right) ? T(1.0) : T(0.0);
            double r = CheckedSqrt(left.real() * left.real() + left.imag() * left.imag());
            double theta = CheckedAtan2(left.imag(), left.real());
            double rho = CheckedPow(r, right.real()) * CheckedExp(-right.imag() * theta);
            double phi = CheckedLog(r) * right.imag() + right.real() * theta;
            return T(rho * CheckedCos(phi), rho * CheckedSin(phi));
        }
    }
    return T(CheckedPow(RealPart(left), RealPart(right)));
}

// ---- references between definitions ----

template <typename T>
[[gnu::noinline]] void ParserBaseObj<T>::ScanLabel() {
    int caller = functions_->Index();
    unsigned start = position_;
    int n;
    if (text_[position_] == L'%') {
        n = static_cast<int>(text_[position_ + 1]);
        if (n <= 0 || n >= functions_->Count()) Throw(106);
        position_ += 2;
    } else {
        int parameter = FindParameter();
        if (parameter >= 0) {
            result_ = FromComplex(functions_->Current().Params->Values[static_cast<std::size_t>(parameter)]);
            return;
        }
        position_ = start;
        n = ScanLabelReference(position_);
        if (n == 0) Throw(106);
        if (!plain_ && n < 256 && !IsParameterName(functions_->Current(), start, position_))
            Compile(start, L'%', static_cast<wchar_t>(n));
    }
    // Only direct self-reference is caught here. In a longer cycle, A calling B calling A,
    // recursionDepth_ keeps rising because it is not reset for a callee, until EnterLevel throws
    // the same code.
    if (n == caller) Throw(111, 0);

    unsigned slot = 0;
    // The arguments are expressions in the caller's text, so they are read before the callee is
    // selected.
    bool withArguments = ScanArguments(slot);
    functions_->Select(n);
    CpxObj& callee = functions_->Current();
    if (withArguments) {
        // A cached value belongs to earlier arguments, so it is dropped. The new values are copied
        // before argumentDepth_ falls, since the next call at this nesting level reuses the slot.
        callee.Flags &= ~CpxComputed;
        if (!callee.Params) callee.Params = std::make_unique<ParamsObj>();
        callee.Params->Values = argumentPool_[slot];
        --argumentDepth_;
        bool complete = callee.Params->NamesComplete;
        if (!callee.Params->NamesRead) {
            complete = SplitParameters();
            if (callee.Params) {
                callee.Params->NamesRead = true;
                callee.Params->NamesComplete = complete;
            }
        }
        if (complete && callee.Params && callee.Params->Names.size() != callee.Params->Values.size()) {
            functions_->Select(caller);
            Throw(113);
        }
    }
    // Once dUsed_ is set, cached values are passed over, because Integrate evaluates at x values
    // of its own between the points.
    if (!dUsed_ && (callee.Flags & CpxComputed)) {
        result_ = FromComplex(callee.Value);
    } else {
        unsigned savedPosition = position_;
        int savedDepth = bracketDepth_;
        position_ = 0;
        bracketDepth_ = 0;
        UseEntryText();
        ScanSum();
        if (bracketDepth_ != 0 || text_[position_] != 0) Throw(107);
        CheckFaults();  // never cache a value that a fault produced
        position_ = savedPosition;
        bracketDepth_ = savedDepth;
        SetComputed(callee);
        callee.Value = ToComplex(result_);
        if (!plain_ && programsEnabled_) PrepareProgram(callee);
    }
    // A caller depends on the point when its callee does: with A = "[B]*2" and B = "X", CpxRunning
    // passes from B to A, whether B was computed now or taken from its cached value.
    unsigned inherited = callee.Flags & (CpxRunning | CpxChanged);
    functions_->Select(caller);
    functions_->Current().Flags |= inherited;
    UseEntryText();
}

// A name that is one of the entry's parameters stays text, so that every call reads its argument.
template <typename T>
bool ParserBaseObj<T>::IsParameterName(const CpxObj& entry, unsigned start, unsigned end) {
    if (entry.Parameters.IsEmpty()) return false;
    ParamsObj names;
    SplitParameters(entry.Parameters.c_str(), &names);
    std::wstring candidate(text_ + start, text_ + end);
    for (const ZTPStr& name : names.Names)
        if (candidate == name.c_str()) return true;
    return false;
}

// Compares the label at position_, brackets included, with the names that have a value; "[a]" is
// matched over 3 characters. position_ moves only on a match, and -1 lets ScanLabel look for an
// entry instead.
template <typename T>
int ParserBaseObj<T>::FindParameter() {
    const CpxObj& entry = functions_->Current();
    if (!entry.Params || entry.Params->Names.empty() || text_[position_] != L'[') return -1;
    unsigned close = position_;
    while (text_[close] && text_[close] != L']') ++close;
    if (!text_[close]) return -1;
    std::size_t length = close + 1 - position_;
    const std::vector<ZTPStr>& names = entry.Params->Names;
    for (std::size_t i = 0; i < names.size() && i < entry.Params->Values.size(); ++i) {
        if (names[i].Length() == length && std::wmemcmp(names[i].c_str(), text_ + position_, length) == 0) {
            position_ = close + 1;
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Each nesting level has its own list: in "[F]([G](1);2)" the values of F gather in slot 0 while G
// uses slot 1. The slot is an index and not a reference, because a nested call may grow the pool
// and move its lists. On true, argumentDepth_ stays raised until ScanLabel has copied the values;
// without a closing bracket the slot is given back here.
template <typename T>
bool ParserBaseObj<T>::ScanArguments(unsigned& slot) {
    SkipBlanks();
    if (text_[position_] != L'(') return false;
    slot = argumentDepth_++;
    if (argumentPool_.size() <= slot) argumentPool_.emplace_back();
    argumentPool_[slot].clear();
    int depth = bracketDepth_++;
    bool first = true;
    for (;;) {
        position_ += first ? 1 : ListSeparatorLength();
        first = false;
        ScanSum();
        argumentPool_[slot].push_back(ToComplex(result_));
        SkipBlanks();
        if (!text_[position_] || bracketDepth_ == depth) break;
        if (!AtListSeparator()) break;
    }
    if (bracketDepth_ == depth) return true;
    --argumentDepth_;
    return false;
}

// ---- the operand level ----

template <typename T>
[[gnu::always_inline]] inline void ParserBaseObj<T>::EvalOperand() {
    SkipBlanks();
    bool negative = false;
    wchar_t c = text_[position_];
    if (c == L'-' || c == L'+') {
        negative = c == L'-';
        ++position_;
        SkipBlanks();
        c = text_[position_];
    }
    // Most operands of a compiled term are tokens. A token's lead is '=', '#' or '%', never a
    // letter or a digit; only a decimal separator equal to '#' or '%' takes precedence.
    if (IsToken(position_) && c != decimalSeparator_) {
        if (c == L'#') {
            ReadConstantToken();
        } else if (c == L'=') {
            unsigned char index = static_cast<unsigned char>(text_[position_ + 1]);
            position_ += 2;
            if (index == BiX) {  // the running variable, by far the most frequent name
                result_ = MakeValue(x_, 0.0);
                MarkRunning();
            } else {
                ReadBuiltin(index);
            }
        } else if (c == L'%') {
            ScanLabel();
        } else {
            ReadTextOperand(c);
        }
    } else {
        ReadTextOperand(c);
    }
    if (negative) result_ = -result_;
    SkipBlanks();
    if (LastMathError > 0) ThrowMathError();
}

// An operand that is not a compiled token, or a built-in token when '=' is the decimal separator.
template <typename T>
[[gnu::noinline]] void ParserBaseObj<T>::ReadTextOperand(wchar_t c) {
    unsigned start = position_;
    if (c == L'=' && IsToken(position_)) {
        unsigned char index = static_cast<unsigned char>(text_[position_ + 1]);
        position_ += 2;
        ReadBuiltin(index);
    } else if (IsAsciiLetter(c)) {
        unsigned char index = LookupBuiltinName(position_, text_);
        // Compiled before the function runs, because the token changes the length of the text and
        // the arguments must be read from behind it.
        if (index != BuiltinNone && !plain_) Compile(start, L'=', index);
        ReadBuiltin(index);
    } else if (IsDigit(c) || c == L'-' || (c != 0 && c == decimalSeparator_)) {
        ReadNumberOperand(start);
    } else if (c == L'#' && IsToken(position_)) {
        ReadConstantToken();
    } else if (c == L'[' || (c == L'%' && IsToken(position_))) {
        ScanLabel();
    } else if (c == L'(') {
        ReadGroup();
    } else {
        Throw(102);
    }
}

// Keeps the value in the next slot of constants_ and puts a token in the text; plain mode does
// neither. The last slot handed out is 254, which brings constantCount_ to 255. Later numbers stay
// text and are read again each time.
template <typename T>
void ParserBaseObj<T>::ReadNumberOperand(unsigned start) {
    int error = 0;
    double value = ReadNumber(text_, position_, error);
    if (error) Throw(error == 101 ? 101 : 102);
    result_ = MakeValue(value, 0.0);
    if (plain_ || constantCount_ == 255) return;
    constants_.resize(constantCount_ + 1u);
    constants_[constantCount_] = value;
    Compile(start, L'#', static_cast<wchar_t>(constantCount_));
    ++constantCount_;
}

template <typename T>
void ParserBaseObj<T>::ReadConstantToken() {
    wchar_t slot = text_[position_ + 1];
    if (slot <= 0 || slot >= constantCount_) Throw(102);
    result_ = MakeValue(constants_[static_cast<std::size_t>(slot)], 0.0);
    position_ += 2;
}

template <typename T>
void ParserBaseObj<T>::ReadGroup() {
    ++position_;
    int depth = bracketDepth_++;
    ScanSum();
    if (bracketDepth_ == depth) return;
    // "F (a; b)": the group ends at the separator and its bracket stays open for the function.
    if (!AtListSeparator()) Throw(107);
}

template <typename T>
[[gnu::noinline]] void ParserBaseObj<T>::ReadBuiltin(unsigned char index) {
    if (index == 0 || index > BuiltinLastName) Throw(104);
    if (BuiltinFunctionTable[index].ArgCount > 0) {
        ReadFirstArgument();
        CheckFaults();  // a fault in the argument is reported as such, not as the function's error
    }
    RunBuiltin(index);
}

// In brackets the argument is a whole sum, which may stop at a separator with the bracket still
// open for further arguments. Without brackets it is one operand, so "SIN X^2" squares the sine of
// X.
template <typename T>
void ParserBaseObj<T>::ReadFirstArgument() {
    if (text_[position_] == L'(') {
        ++position_;
        ++bracketDepth_;
        ScanSum();
        return;
    }
    // An argument without brackets ("SIN SIN X") nests like a sum level and counts toward its limit.
    EnterLevel();
    EvalOperand();
    --recursionDepth_;
}

// Names that depend on the point call MarkRunning, so that their entry is computed again for the
// next one; constants leave the flag alone. W is 2 pi x: x = 50 gives about 314.16.
template <typename T>
void ParserBaseObj<T>::RunBuiltin(unsigned char index) {
    switch (index) {
        case BiX:
        case BiF:
        case BiT:
            result_ = MakeValue(x_, 0.0);
            MarkRunning();
            break;
        case BiW:
            result_ = MakeValue(x_ * 2.0 * BuiltinPi, 0.0);
            MarkRunning();
            break;
        case BiJ: result_ = MakeValue(0.0, 1.0); break;
        case BiY:
            result_ = y_;
            MarkRunning();
            break;
        case BiE: result_ = MakeValue(BuiltinE, 0.0); break;
        case BiPI: result_ = MakeValue(BuiltinPi, 0.0); break;
        case BiHI:
            result_ = MakeValue(helper_, 0.0);
            MarkRunning();
            break;
        case BiVAL: EvalVal(); break;
        case BiD: EvalDerivative(); break;
        case BiS:
        case BiDIFF: Integrate(false); break;
        case BiAVG: Integrate(true); break;
        default: RunFunction(index); break;
    }
}

template <typename T>
void ParserBaseObj<T>::ScanFurtherArgument() {
    if (AtListSeparator()) position_ += ListSeparatorLength();
    ScanSum();
}

template <typename T>
void ParserBaseObj<T>::SkipArgumentsTo(wchar_t c) {
    SkipToTopLevelChar(text_, position_, c, marks_);
}

// VAL(n): the value of entry n + 1 (entry numbers wrap at 256).
template <typename T>
void ParserBaseObj<T>::EvalVal() {
    // The range test must precede the conversion, which is undefined for values that an int cannot
    // hold; those and NaN select entry 0. An argument of 300 becomes 301 and, masked to 8 bits,
    // entry 45.
    double shifted = CheckedTrunc(RealPart(result_) + 1.0);
    int n = shifted > -2147483648.0 && shifted < 2147483648.0 ? static_cast<int>(shifted) & 0xFF : 0;
    int caller = functions_->Index();
    if (n < functions_->Count()) functions_->Select(n);
    // When n is the caller itself or lies beyond the list, no other entry is selected and result_
    // keeps the argument's value.
    if (functions_->Index() != caller) {
        CpxObj& entry = functions_->Current();
        if (!dUsed_ && (entry.Flags & CpxComputed)) {
            result_ = FromComplex(entry.Value);
        } else {
            unsigned savedPosition = position_;
            position_ = 0;
            UseEntryText();
            ScanSum();
            CheckFaults();
            position_ = savedPosition;
            SetComputed(entry);
            entry.Value = ToComplex(result_);
        }
        unsigned inherited = entry.Flags & (CpxRunning | CpxChanged);
        functions_->Select(caller);
        functions_->Current().Flags |= inherited;
    }
    UseEntryText();
}

// Difference quotient between this point and the previous one: an argument going from 2 to 3 while
// x goes from 1 to 1.5 gives 1/0.5 = 2. The first point has no predecessor, so it gives 0 and is
// only recorded. previous_ and previousX_ hold a single history, shared with Integrate, hence
// error 112 for a second use in one calculation.
template <typename T>
void ParserBaseObj<T>::EvalDerivative() {
    if (dUsed_) Throw(112);
    dUsed_ = true;
    CpxObj& entry = functions_->Current();
    if (!(entry.Flags & CpxPreviousPoint)) {
        previous_ = result_;
        previousX_ = x_;
        MarkPreviousPoint(entry);
        result_ = T{};
        return;
    }
    T argument = result_;
    double dx = x_ - previousX_;
    result_ = (argument - previous_) / dx;
    previous_ = argument;
    previousX_ = x_;
}

// S, DIFF and AVG: Y' = f(x, Y) from the previous x to x by Euler steps, halving the step until
// the last two integrand values agree.
template <typename T>
void ParserBaseObj<T>::Integrate(bool average) {
    MarkRunning();
    if (dUsed_) Throw(112);
    SkipBlanks();
    if (!AtListSeparator()) Throw(112);
    position_ += ListSeparatorLength();
    SkipBlanks();
    dUsed_ = true;
    CpxObj& entry = functions_->Current();
    if (!(entry.Flags & CpxPreviousPoint)) {
        // At the first point the first argument is both start value and result. The integrand is
        // skipped without being evaluated, so its bracket has to be closed by hand.
        previous_ = y_ = result_;
        previousX_ = startX_ = x_;
        MarkPreviousPoint(entry);
        SkipArgumentsTo(L')');
        if (text_[position_] == L')') {
            ++position_;
            --bracketDepth_;
        }
        return;
    }
    // Every step reads the integrand again from here. Compiling it on the first pass changes only
    // text from this position on, so the position stays valid. The bracket count drops once for
    // good, and each step raises it again for the ')' that ScanSum takes.
    unsigned integrand = position_;
    --bracketDepth_;
    T f{}, g{};
    const double tolerance = Magnitude(previous_) > 1e-9 ? Magnitude(previous_) * 0.001 : 1e-12;
    // Integrating X from 0 to 1 with start value 0, n = 2 adds 0.5*0.5 and 0.5*1 for 0.75, and n =
    // 4 gives 0.625. The loop ends at n = 1024, where the last two integrand values are within 0.1
    // percent, with about 0.5005.
    for (unsigned n = 2;; n *= 2) {
        double h = (x_ - previousX_) / n;
        double endX = x_;
        x_ = previousX_;
        y_ = previous_;
        for (unsigned i = 0; i < n; ++i) {
            ++bracketDepth_;
            x_ += h;
            position_ = integrand;
            // Holds the integrand of the step before, so that f and g end up as the last two
            // values.
            g = result_;
            ScanSum();
            f = result_;
            y_ = y_ + h * f;
        }
        x_ = endX;
        // 32768 steps are computed but refused, so 16384 are the most that can give a result.
        if (n * 2 >= 65536) {
            FehlerRec error;
            error.Code = 116;
            error.Position = static_cast<int>(position_);
            error.Function = CurrentEntry();
            error.LastXValid = true;
            error.LastX = x_;
            throw error;
        }
        if (tolerance >= Magnitude(f) * h) break;
        double fm = Magnitude(f), gm = Magnitude(g);
        if (!(fm * 1.001 < gm || gm * 1.001 < fm)) break;
    }
    result_ = y_;
    // previous_ keeps the undivided integral, from which the next point goes on; only the result
    // of AVG is divided by the distance from startX_. At startX_ itself that distance is zero, so
    // the division is left out.
    previous_ = y_;
    previousX_ = x_;
    if (average && x_ != startX_) result_ = y_ / (x_ - startX_);
}

// The header declares both instantiations extern, so users of the header rely on these two lines
// for the members defined above.
template class ParserBaseObj<double>;
template class ParserBaseObj<std::complex<double> >;
