// Evaluation through the entries' programs. A program performs the interpreter's operations in
// the interpreter's order, so a point it computes without a fault has the interpreter's value
// and flags. Whatever would be an error (a refused argument, a zero divisor, a math-library
// error, a floating-point fault, a nesting limit, a missing argument list) makes it give the
// point back: the interpreter then computes it again from the text and reports the error with
// its position. Values a program cached before giving up are the ones the interpreter computes.

#include "expr/BuiltinMath.h"
#include "expr/BuiltinsFor.h"
#include "expr/ParserBaseObj.h"
#include "expr/TermProgramBuilder.h"
#include "platform/FpGuard.h"

#include <cfloat>
#include <cmath>
#include <cwchar>
#include <memory>
#include <type_traits>

namespace {

template <typename T>
constexpr bool IsComplex = !std::is_same<T, double>::value;


bool IsFinite(double value) { return std::isfinite(value); }
bool IsFinite(const std::complex<double>& value) { return std::isfinite(value.real()) && std::isfinite(value.imag()); }

// A divisor whose division cannot hide a fault: finite, and for complex numbers with a finite
// squared magnitude (an infinite one would turn the quotient into 0).
bool IsSafeDivisor(double value) { return std::isfinite(value); }
bool IsSafeDivisor(const std::complex<double>& value) {
    double norm = value.real() * value.real() + value.imag() * value.imag();
    return norm <= DBL_MAX;
}

// A math-library result that the checked call would hand on unchanged: finite and not below the
// normal range (where the checked call gives 0 for an underflow the library reported). Errors
// show as infinities and NaNs, since the arguments are finite.
bool IsCleanResult(double value) {
    double magnitude = std::fabs(value);
    return magnitude <= DBL_MAX && (magnitude >= DBL_MIN || magnitude == 0.0);
}

}  // namespace

// The top of the stack is kept in top, the values below it in stack_ from base on; the first
// push stores the meaningless initial top at base. Calls that take values by reference get
// copies, so that top can stay in registers.
//
// A fault (overflow, invalid operation, division by zero) makes an infinity or a NaN. Such a
// value either reaches the result, which must be finite, or is stopped where it could vanish:
// as a divisor, compared, as a power's operand, as an argument of a built-in or a reference.
// So a program that ends with a finite value had no fault, without reading the fault flags.
// Built-ins computed by their own code need the flags: such programs run under the guard, and
// so does a program once a complex power or function of a complex argument, or a reference to
// a program that needs the flags, made it need them.
template <typename T>
bool ParserBaseObj<T>::RunOps(const TermProgram& program, CpxObj& entry, int index, unsigned base, int level,
                              int chain, T& value) {
    using Builtins = BuiltinsFor<T>;
    // The stack holds every program at base 0 (see MakeProgram); references check their own room.
    T* stack = stack_.data() + base;
    T* below = stack;  // the next free place under the top
    T top{};
    for (const TermOp* next = program.Ops.data();; ++next) {
        const TermOp& op = *next;
        switch (op.Code) {
            case OpEnd:
                if (!IsFinite(top)) return false;
                value = top;  // the caller marks the entry, in one write with its other flags
                return true;
            case OpConst:
                *below++ = top;
                top = T(op.Value);
                break;
            case OpX:
                *below++ = top;
                top = T(x_);
                break;
            case OpW:
                *below++ = top;
                top = T(x_ * 2.0 * BuiltinPi);
                break;
            case OpY:
                *below++ = top;
                top = y_;
                break;
            case OpHelper:
                *below++ = top;
                top = T(helper_);
                break;
            case OpJ:
                if constexpr (IsComplex<T>) {
                    *below++ = top;
                    top = T(0.0, 1.0);
                    break;
                } else {
                    return false;
                }
            case OpParam: {
                const ParamsObj* params = entry.Params.get();
                std::size_t i = static_cast<std::size_t>(op.Index);
                if (!params || i >= params->Names.size() || i >= params->Values.size()) return false;
                *below++ = top;
                top = FromComplex(params->Values[i]);
                break;
            }
            case OpNeg: top = -top; break;
            case OpAdd: top = *--below + top; break;
            case OpSub: top = *--below - top; break;
            case OpAddToZero: top = T{} + top; break;
            case OpSubFromZero: top = T{} - top; break;
            case OpMul: top = Multiply(*--below, top); break;
            case OpDiv:
                if (IsZero(top) || !IsSafeDivisor(top)) return false;
                top = Divide(*--below, T(top));
                break;
            case OpAddConst: top = top + T(op.Value); break;
            case OpSubConst: top = top - T(op.Value); break;
            case OpMulConst: top = Multiply(top, T(op.Value)); break;
            case OpDivConst:
                if (!IsSafeDivisor(T(op.Value))) return false;
                top = Divide(top, T(op.Value));
                break;
            case OpAddX: top = top + T(x_); break;
            case OpSubX: top = top - T(x_); break;
            case OpMulX: top = Multiply(top, T(x_)); break;
            case OpDivX:
                if (x_ == 0.0 || !IsSafeDivisor(T(x_))) return false;
                top = Divide(top, T(x_));
                break;
            case OpCompare:
                if (!IsFinite(top) || !IsFinite(below[-1])) return false;
                top = CompareValues(static_cast<wchar_t>(op.Index), op.Extra != 0, *--below, T(top));
                break;
            case OpPower: {
                T left = *--below;
                if (!IsFinite(left) || !IsFinite(top)) return false;
                if constexpr (IsComplex<T>) {
                    if (left.imag() != 0.0 || top.imag() != 0.0) {  // computed by its own code
                        if (!faultFlagsNeeded_) {
                            guardWanted_ = true;
                            return false;
                        }
                        top = PowerOf(left, T(top));
                        break;
                    }
                }
                double power = std::pow(RealPart(left), RealPart(top));
                if (!IsCleanResult(power)) return false;
                top = T(power);
                break;
            }
            case OpMath: {
                if (!IsFinite(top)) return false;
                if constexpr (IsComplex<T>) {
                    if (top.imag() != 0.0) {  // computed by the built-in's own code
                        if (!faultFlagsNeeded_) {
                            guardWanted_ = true;
                            return false;
                        }
                        auto result = Builtins::Unary(static_cast<BuiltinIndex>(op.Index), T(top), x_);
                        if (result.Refused()) return false;
                        top = result.Value;
                        break;
                    }
                }
                double argument = RealPart(top);
                if constexpr (IsComplex<T>) argument += 0.0;  // as the complex built-ins take it
                double value = op.Function(argument);
                if (!IsCleanResult(value)) return false;
                top = T(value);
                break;
            }
            case OpAbs: top = std::fabs(RealPart(top)); break;
            case OpMax:
            case OpMin: {
                T left = *--below;
                if (!IsFinite(left) || !IsFinite(top)) return false;
                double a = RealPart(left), b = RealPart(top);
                top = T(op.Code == OpMax ? (a > b ? a : b) : (a < b ? a : b));
                break;
            }
            case OpSquare: top = top * top; break;
            case OpParallel: {
                T left = *--below;
                T sum = left + top;
                if (!IsSafeDivisor(sum)) return false;
                top = Divide(Multiply(left, top), sum);
                break;
            }
            case OpUnary: {
                // A fault's infinity or NaN never reaches a built-in in the interpreter.
                if (!IsFinite(top)) return false;
                auto result = Builtins::Unary(static_cast<BuiltinIndex>(op.Index), top, x_);
                if (result.Refused()) return false;
                top = result.Value;
                break;
            }
            case OpBinary: {
                T left = *--below;
                if (!IsFinite(left) || !IsFinite(top)) return false;
                auto result = Builtins::Binary(static_cast<BuiltinIndex>(op.Index), left, top);
                if (result.Refused()) return false;
                top = result.Value;
                break;
            }
            case OpParallelLink: {
                T left = *--below;
                if (!IsFinite(left) || !IsFinite(top)) return false;
                auto result = Builtins::Parallel(left, top);
                if (result.Refused()) return false;
                top = result.Value;
                break;
            }
            case OpCheckEntry:
                if (op.Index >= functions_->Count() || op.Index == index) return false;
                break;
            case OpReference: {
                if (!IsFinite(top)) return false;  // an argument, or the value kept under the result
                for (unsigned i = 1; i < op.Extra; ++i)
                    if (!IsFinite(below[-static_cast<int>(i)])) return false;
                unsigned used = static_cast<unsigned>(below - stack);
                if (op.Extra > 0) {
                    *below = top;  // the last argument joins the others
                    used -= op.Extra - 1u;
                } else {
                    *below = top;  // kept under the result
                    ++used;
                }
                T result{};
                if (!CallEntry(op, entry, base + used, level + op.Level, chain + op.Chain, result))
                    return false;
                stack = stack_.data() + base;  // a callee may have grown the stack
                below = stack + used;
                top = result;
                break;
            }
            default: __builtin_unreachable();  // the builder writes no other code
        }
        if (op.ThenAddToZero) top = T{} + top;
    }
}

// Runs a referenced entry's program.
template <typename T>
bool ParserBaseObj<T>::RunProgram(const TermProgram& program, CpxObj& entry, int index, unsigned base, int level,
                                  int chain, T& value) {
    return RunOps(program, entry, index, base, level, chain, value);
}

template <typename T>
bool ParserBaseObj<T>::Calculate(std::complex<double>& result, double x, std::complex<double> y,
                                 FehlerRec* status, double helper, bool plain, std::vector<bool>* computed) {
    if (!status) {
        FehlerRec local;
        return Calculate(result, x, y, &local, helper, plain, computed);
    }
    x_ = x;
    helper_ = helper;
    y_ = FromComplex(y);
    plain_ = plain;
    LastMathError = 0;
    if (!functions_ || functions_->Count() == 0) {
        status->Code = 102;
        status->Position = status->Function = 0;
        return false;
    }
    DropRunningValues();
    separator_ = ListSeparatorText();
    decimalSeparator_ = DecimalSeparatorChar();
    if (!plain_ && programsEnabled_) {
        bool changed = false;
        if (CalculateByProgram(result, status, computed, changed)) return changed;
    }
    return CalculateByText(result, status, computed);
}

template <typename T>
void ParserBaseObj<T>::PrepareProgram(CpxObj& entry) {
    ProgramFor(entry);
}

template <typename T>
[[gnu::noinline]] const TermProgram* ParserBaseObj<T>::MakeProgram(CpxObj& entry) {
    if (!entry.Program) entry.Program = std::make_unique<TermProgram>();
    TermProgram& program = *entry.Program;
    TermProgramBuilder builder(entry, {separator_, decimalSeparator_}, constants_, constantCount_, IsComplex<T>);
    builder.Build(program);
    program.CacheId = cacheId_;
    for (const TermOp& op : program.Ops)
        if (op.Code == OpReference) EntryAt(0);  // brings the entry table up to date now
    // Room for a few nested references, so that the next points allocate nothing.
    if (stack_.size() < program.MaxStack + 64u) stack_.resize(program.MaxStack + 64u);
    return program.Runnable ? &program : nullptr;
}

template <typename T>
bool ParserBaseObj<T>::CalculateByProgram(std::complex<double>& result, FehlerRec* status,
                                          std::vector<bool>* computed, bool& changed) {
    CheckNotation();
    CpxObj& entry = functions_->Current();
    const TermProgram* program = ProgramFor(entry);
    if (!program) return false;
    int index = functions_->Index();
    // Reading the floating-point state costs as much as a short term, so a program that tells
    // its faults from its values runs without the guard (see RunOps).
    faultFlagsNeeded_ = program->NeedsFaultFlags || !FpeGuardMayBeSkipped();
    T value{};
    bool done;
    if (faultFlagsNeeded_) {
        FpeHandler previous = InstallFpeHandler();
        done = RunOps(*program, entry, index, 0, 0, 0, value) && LastMathError == 0;
        done = !RestoreFpeHandlerAfterFault(previous) && done;
    } else {
        guardWanted_ = false;
        done = RunOps(*program, entry, index, 0, 0, 0, value) && LastMathError == 0;
        if (!done) ClearFpeFaults();
        if (guardWanted_) entry.Program->NeedsFaultFlags = true;  // and so from the next point on
    }
    if (!done) {
        LastMathError = 0;
        functions_->Select(index);
        return false;
    }
    result_ = value;
    std::complex<double> complexValue = ToComplex(value);
    result = complexValue;
    SetComputed(entry, program->ReadsRunning ? CpxRunning : 0u);
    entry.Value = complexValue;
    status->Position = 0;
    if (computed) MarkComputed(*computed);
    changed = (entry.Flags & CpxChanged) != 0;
    return true;
}

// A reference from the caller's program: the arguments are on the stack at base.
template <typename T>
bool ParserBaseObj<T>::CallEntry(const TermOp& op, CpxObj& caller, unsigned base, int level,
                                 int chain, T& value) {
    CpxObj& callee = EntryAt(op.Index);
    bool done = true;
    if (op.Extra > 0) {
        ParamsObj* params = callee.Params.get();
        done = params && params->NamesRead;
        if (done) {
            callee.Flags &= ~CpxComputed;
            params->Values.resize(op.Extra);
            for (unsigned i = 0; i < op.Extra; ++i) params->Values[i] = ToComplex(stack_[base + i]);
            done = !params->NamesComplete || params->Names.size() == params->Values.size();
        }
    }
    if (done) done = EvaluateEntry(callee, op.Index, base, level, chain, value);
    if (done) caller.Flags |= callee.Flags & (CpxRunning | CpxChanged);
    return done;
}

// Values that depend on the point are computed again. Only the entries computed since the last
// calculation can hold one, while the list keeps its entries; otherwise every entry is visited.
template <typename T>
void ParserBaseObj<T>::DropRunningValues() {
    const std::uint64_t built = entryTableVersion_;
    EntryAt(0);
    if (entryTableVersion_ != built) {
        // Through the entry table: its loads do not wait for each other as a walk of the list does.
        for (CpxObj* entry : entryTable_)
            if (entry->Flags & CpxRunning) entry->Flags &= ~CpxComputed;
    } else {
        for (CpxObj* entry : computedRunning_)
            if (entry->Flags & CpxRunning) entry->Flags &= ~CpxComputed;
    }
    computedRunning_.clear();
}

template <typename T>
CpxObj& ParserBaseObj<T>::EntryAt(int n) {
    if (functions_->StructureVersion() != entryTableVersion_) {
        entryTable_.clear();
        for (CpxObj& entry : *functions_) entryTable_.push_back(&entry);
        entryTableVersion_ = functions_->StructureVersion();
    }
    return *entryTable_[static_cast<std::size_t>(n)];
}

template <typename T>
bool ParserBaseObj<T>::EvaluateEntry(CpxObj& callee, int index, unsigned base, int level, int chain, T& value) {
    if (callee.Flags & CpxComputed) {
        value = FromComplex(callee.Value);
        return true;
    }
    const TermProgram* program = ProgramFor(callee);
    if (!program || level + program->MaxLevel > MaxSumLevels || chain + program->MaxChain > MaxChainDepth)
        return false;
    if (program->NeedsFaultFlags && !faultFlagsNeeded_) {
        guardWanted_ = true;
        return false;
    }
    if (stack_.size() < base + program->MaxStack) stack_.resize(base + program->MaxStack);
    if (!RunProgram(*program, callee, index, base, level, chain, value)) return false;
    // Never cache a faulty value.
    if (LastMathError != 0 || (faultFlagsNeeded_ && FpeFaultPending())) return false;
    SetComputed(callee, program->ReadsRunning ? CpxRunning : 0u);
    callee.Value = ToComplex(value);
    return true;
}

#define QM_INSTANTIATE_PROGRAM_MEMBERS(T)                                                                  \
    template bool ParserBaseObj<T>::Calculate(std::complex<double>&, double, std::complex<double>, FehlerRec*,  \
                                              double, bool, std::vector<bool>*);                           \
    template const TermProgram* ParserBaseObj<T>::MakeProgram(CpxObj&);                                    \
    template void ParserBaseObj<T>::PrepareProgram(CpxObj&);                                               \
    template bool ParserBaseObj<T>::RunProgram(const TermProgram&, CpxObj&, int, unsigned, int, int, T&);  \
    template bool ParserBaseObj<T>::CallEntry(const TermOp&, CpxObj&, unsigned, int, int, T&);        \
    template bool ParserBaseObj<T>::EvaluateEntry(CpxObj&, int, unsigned, int, int, T&);                  \
    template CpxObj& ParserBaseObj<T>::EntryAt(int);                                                       \
    template void ParserBaseObj<T>::DropRunningValues();

QM_INSTANTIATE_PROGRAM_MEMBERS(double)
QM_INSTANTIATE_PROGRAM_MEMBERS(std::complex<double>)
