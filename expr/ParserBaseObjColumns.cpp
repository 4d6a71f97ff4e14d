// Runs of points: a program's operations applied to a block of points at a time, each
// operation once over all of them, instead of the whole program once per point. A graph is
// computed over many x values with the same term, so the cost of reading and dispatching the
// operations is shared by the block.
//
// Every point gets exactly the operations, values and checks of ParserBaseObjProgram.cpp's
// RunOps. A point whose check fails is marked; the run ends before the first marked point and
// the caller computes that point one by one, as it would have been computed in the first place.
// What cannot run this way (the floating-point state is needed, built-ins computed by their own
// code, argument values read from an earlier call) is not begun: the run computes nothing.

#include "expr/BuiltinMath.h"
#include "expr/ParserBaseObj.h"
#include "platform/FpGuard.h"

#include <cfloat>
#include <cmath>

namespace {

template <typename T>
constexpr bool IsComplex = !std::is_same<T, double>::value;

// Finite, in a form the compiler can vectorise. NaN compares false.
bool Finite(double value) { return std::fabs(value) <= DBL_MAX; }
bool Finite(const std::complex<double>& value) { return Finite(value.real()) && Finite(value.imag()); }

bool IsSafeDivisor(double value) { return Finite(value); }
bool IsSafeDivisor(const std::complex<double>& value) {
    double norm = value.real() * value.real() + value.imag() * value.imag();
    return norm <= DBL_MAX;
}

bool IsCleanResult(double value) {
    double magnitude = std::fabs(value);
    return magnitude <= DBL_MAX && (magnitude >= DBL_MIN || magnitude == 0.0);
}

double ImagOf(double) { return 0.0; }
double ImagOf(const std::complex<double>& value) { return value.imag(); }

constexpr int MaxRunReferences = 64;

}  // namespace

template <typename T>
T* ParserBaseObj<T>::Column(unsigned n) {
    while (columns_.size() <= n) columns_.push_back(std::make_unique<T[]>(RunBlock));
    return columns_[n].get();
}

// Whether program and every program it reaches can run by columns: nothing that needs the fault
// flags or the built-ins' own code, arguments only from the call being run, and no entry
// reached both with and without arguments (a reference without arguments may read the value
// or the arguments that a call with arguments left earlier at the same point).
template <typename T>
bool ParserBaseObj<T>::RunsByColumns(const TermProgram& program, int index, unsigned argCount,
                                     const ParamsObj* params, int level, int chain, int& references) {
    if (program.NeedsFaultFlags) return false;
    for (const TermOp& op : program.Ops) {
        switch (op.Code) {
            case OpUnary:
            case OpBinary:
            case OpParallelLink:
                return false;
            case OpJ:
                if (!IsComplex<T>) return false;
                break;
            case OpParam: {
                std::size_t i = static_cast<std::size_t>(op.Index);
                if (argCount == 0 || !params || i >= params->Names.size() || i >= argCount) return false;
                break;
            }
            case OpDivConst:
                if (!IsSafeDivisor(T(op.Value))) return false;
                break;
            case OpCheckEntry:
                if (op.Index >= functions_->Count() || op.Index == index) return false;
                break;
            case OpReference: {
                if (++references > MaxRunReferences) return false;
                if (op.Index <= 0 || op.Index >= functions_->Count()) return false;
                signed char& calls = runCalls_[static_cast<std::size_t>(op.Index)];
                signed char kind = op.Extra > 0 ? 2 : 1;
                if (calls != 0 && calls != kind) return false;
                calls = kind;
                CpxObj& callee = EntryAt(op.Index);
                if (op.Extra == 0 && (callee.Flags & CpxComputed) && !(callee.Flags & CpxRunning))
                    break;  // its value is kept from an earlier point
                const ParamsObj* calleeParams = callee.Params.get();
                if (op.Extra > 0 && (!calleeParams || !calleeParams->NamesRead ||
                                     (calleeParams->NamesComplete && calleeParams->Names.size() != op.Extra)))
                    return false;
                const TermProgram* calleeProgram = ProgramFor(callee);
                int calleeLevel = level + op.Level, calleeChain = chain + op.Chain;
                if (!calleeProgram || calleeLevel + calleeProgram->MaxLevel > MaxSumLevels ||
                    calleeChain + calleeProgram->MaxChain > MaxChainDepth)
                    return false;
                if (!RunsByColumns(*calleeProgram, op.Index, op.Extra, calleeParams, calleeLevel, calleeChain,
                                   references))
                    return false;
                break;
            }
            default:
                break;
        }
    }
    return true;
}

// A block's checks: most blocks have no point that fails, so each check first asks whether any
// point fails, in a loop the compiler can vectorise, and marks the points only when one does.
template <typename Bad>
void MarkFailed(unsigned char* failed, std::size_t count, Bad bad) {
    bool any = false;
    for (std::size_t i = 0; i < count; ++i) any |= bad(i);
    if (!any) return;
    for (std::size_t i = 0; i < count; ++i) failed[i] |= static_cast<unsigned char>(bad(i));
}

// Runs program over the block: the stack's places are the columns from firstColumn on, the
// arguments of the call the columns from argFirst on. The result goes to out.
template <typename T>
bool ParserBaseObj<T>::RunColumns(const TermProgram& program, unsigned argFirst, unsigned firstColumn,
                                  std::size_t count, T* out) {
    unsigned char* failed = runFailed_;
    const double* xs = runX_;
    unsigned sp = firstColumn;
    T* top = Column(sp);
    std::fill(top, top + count, T{});  // what a program's first push keeps below
    auto push = [&]() {
        top = Column(++sp);
        return top;
    };
    // operation(left, right, point) gives the new top in place of both.
    auto binary = [&](auto operation) {
        T* left = Column(sp - 1);
        const T* right = top;
        for (std::size_t i = 0; i < count; ++i) left[i] = operation(left[i], right[i], i);
        top = left;
        --sp;
    };
    auto unary = [&](auto operation) {
        T* values = top;
        for (std::size_t i = 0; i < count; ++i) values[i] = operation(values[i], i);
    };
    auto check = [&](auto bad) { MarkFailed(failed, count, bad); };
    auto below = [&]() { return static_cast<const T*>(Column(sp - 1)); };
    for (const TermOp* next = program.Ops.data();; ++next) {
        const TermOp& op = *next;
        switch (op.Code) {
            case OpEnd: {
                const T* values = top;
                check([values](std::size_t i) { return !Finite(values[i]); });
                std::copy(values, values + count, out);
                return true;
            }
            case OpConst: std::fill(push(), top + count, T(op.Value)); break;
            case OpX:
                push();
                for (std::size_t i = 0; i < count; ++i) top[i] = T(xs[i]);
                break;
            case OpW:
                push();
                for (std::size_t i = 0; i < count; ++i) top[i] = T(xs[i] * 2.0 * BuiltinPi);
                break;
            case OpY: std::fill(push(), top + count, y_); break;
            case OpHelper: std::fill(push(), top + count, T(helper_)); break;
            case OpJ:
                if constexpr (IsComplex<T>) {
                    std::fill(push(), top + count, T(0.0, 1.0));
                    break;
                } else {
                    return false;
                }
            case OpParam: {
                const T* argument = Column(argFirst + static_cast<unsigned>(op.Index));
                std::copy(argument, argument + count, push());
                break;
            }
            case OpNeg: unary([](T v, std::size_t) { return -v; }); break;
            case OpAdd: binary([](T a, T b, std::size_t) { return a + b; }); break;
            case OpSub: binary([](T a, T b, std::size_t) { return a - b; }); break;
            case OpAddToZero: unary([](T v, std::size_t) { return T{} + v; }); break;
            case OpSubFromZero: unary([](T v, std::size_t) { return T{} - v; }); break;
            case OpMul: binary([](T a, T b, std::size_t) { return Multiply(a, b); }); break;
            case OpDiv: {
                const T* divisors = top;
                check([divisors](std::size_t i) { return IsZero(divisors[i]) || !IsSafeDivisor(divisors[i]); });
                binary([](T a, T b, std::size_t) { return Divide(a, b); });
                break;
            }
            case OpAddConst: unary([&](T v, std::size_t) { return v + T(op.Value); }); break;
            case OpSubConst: unary([&](T v, std::size_t) { return v - T(op.Value); }); break;
            case OpMulConst: unary([&](T v, std::size_t) { return Multiply(v, T(op.Value)); }); break;
            case OpDivConst: unary([&](T v, std::size_t) { return Divide(v, T(op.Value)); }); break;
            case OpAddX: unary([xs](T v, std::size_t i) { return v + T(xs[i]); }); break;
            case OpSubX: unary([xs](T v, std::size_t i) { return v - T(xs[i]); }); break;
            case OpMulX: unary([xs](T v, std::size_t i) { return Multiply(v, T(xs[i])); }); break;
            case OpDivX:
                check([xs](std::size_t i) { return (xs[i] == 0.0) || !IsSafeDivisor(T(xs[i])); });
                unary([xs](T v, std::size_t i) { return Divide(v, T(xs[i])); });
                break;
            case OpCompare: {
                const T *left = below(), *right = top;
                check([left, right](std::size_t i) { return !Finite(left[i]) || !Finite(right[i]); });
                wchar_t relation = static_cast<wchar_t>(op.Index);
                bool orEqual = op.Extra != 0;
                binary([&](T a, T b, std::size_t) { return CompareValues(relation, orEqual, a, b); });
                break;
            }
            case OpPower: {
                // A complex power is computed by its own code, which needs the fault flags.
                const T *left = below(), *right = top;
                check([left, right](std::size_t i) {
                    return !Finite(left[i]) || !Finite(right[i]) || (ImagOf(left[i]) != 0.0) || (ImagOf(right[i]) != 0.0);
                });
                binary([](T a, T b, std::size_t) { return T(std::pow(RealPart(a), RealPart(b))); });
                const T* powers = top;
                check([powers](std::size_t i) { return !IsCleanResult(RealPart(powers[i])); });
                break;
            }
            case OpMath: {
                const T* arguments = top;
                check([arguments](std::size_t i) { return !Finite(arguments[i]) || (ImagOf(arguments[i]) != 0.0); });
                double (*function)(double) = op.Function;
                unary([function](T v, std::size_t) {
                    double argument = RealPart(v);
                    if constexpr (IsComplex<T>) argument += 0.0;  // as the complex built-ins take it
                    return T(function(argument));
                });
                const T* values = top;
                check([values](std::size_t i) { return !IsCleanResult(RealPart(values[i])); });
                break;
            }
            case OpAbs: unary([](T v, std::size_t) { return T(std::fabs(RealPart(v))); }); break;
            case OpMax:
            case OpMin: {
                const T *left = below(), *right = top;
                check([left, right](std::size_t i) { return !Finite(left[i]) || !Finite(right[i]); });
                if (op.Code == OpMax)
                    binary([](T l, T r, std::size_t) {
                        double a = RealPart(l), b = RealPart(r);
                        return T(a > b ? a : b);
                    });
                else
                    binary([](T l, T r, std::size_t) {
                        double a = RealPart(l), b = RealPart(r);
                        return T(a < b ? a : b);
                    });
                break;
            }
            case OpSquare: unary([](T v, std::size_t) { return v * v; }); break;
            case OpParallel: {
                const T *left = below(), *right = top;
                check([left, right](std::size_t i) { return !IsSafeDivisor(left[i] + right[i]); });
                binary([](T l, T r, std::size_t) { return Divide(Multiply(l, r), l + r); });
                break;
            }
            case OpCheckEntry: break;  // checked before the run
            case OpReference:
                if (!RunReference(op, sp, count)) return false;
                top = Column(sp);
                break;
            default:
                return false;
        }
        if (op.ThenAddToZero) unary([](T v, std::size_t) { return T{} + v; });
    }
}

// A reference over the block: the arguments (or, without arguments, the value kept below the
// result) must be finite; the callee's result replaces the arguments or is pushed.
template <typename T>
bool ParserBaseObj<T>::RunReference(const TermOp& op, unsigned& sp, std::size_t count) {
    unsigned arguments = op.Extra;
    unsigned checked = arguments > 0 ? arguments : 1u;
    for (unsigned k = 0; k < checked; ++k) {
        const T* column = Column(sp - k);
        MarkFailed(runFailed_, count, [column](std::size_t i) { return !Finite(column[i]); });
    }
    CpxObj& callee = EntryAt(op.Index);
    unsigned scratch = sp + 1;
    T* result = Column(scratch);
    if (arguments == 0 && (callee.Flags & CpxComputed) && !(callee.Flags & CpxRunning)) {
        std::fill(result, result + count, FromComplex(callee.Value));
    } else {
        const TermProgram* program = ProgramFor(callee);
        if (!program || !RunColumns(*program, sp + 1 - arguments, scratch + 1, count, result)) return false;
    }
    if (arguments == 0) {
        sp = scratch;
    } else {
        sp = sp + 1 - arguments;
        columns_[sp].swap(columns_[scratch]);
    }
    return true;
}

// The entries' programs over one block of points, as far as the first point they cannot
// compute; the number of points computed.
template <typename T>
std::size_t ParserBaseObj<T>::RunBlockOfPoints(const double* xs, std::size_t count, std::complex<double>* results) {
    if (!FpeGuardMayBeSkipped()) return 0;
    separator_ = ListSeparatorText();
    decimalSeparator_ = DecimalSeparatorChar();
    CheckNotation();
    CpxObj& entry = functions_->Current();
    const TermProgram* program = ProgramFor(entry);
    if (!program || program->NeedsFaultFlags) return 0;
    runCalls_.assign(static_cast<std::size_t>(functions_->Count()), 0);
    int references = 0;
    if (!RunsByColumns(*program, functions_->Index(), 0, nullptr, 0, 0, references)) return 0;
    runX_ = xs;
    std::fill(runFailed_, runFailed_ + count, 0);
    T* values = Column(0);
    if (!RunColumns(*program, 0, 1, count, values)) return 0;
    std::size_t good = 0;
    for (; good < count && !runFailed_[good]; ++good) results[good] = ToComplex(values[good]);
    // A point given back made its faults on values that are dropped.
    if (good < count) ClearFpeFaults();
    return good;
}

template <typename T>
std::size_t ParserBaseObj<T>::CalculateRun(const double* xs, std::size_t n, std::complex<double>* results,
                                           std::complex<double> y, double helper, FehlerRec* status,
                                           bool& changed) {
    if (n == 0 || !status || status->Code != 0 || !functions_ || functions_->Count() == 0) return 0;
    helper_ = helper;
    y_ = FromComplex(y);
    plain_ = false;
    std::size_t done = 0;
    bool replay = false;  // the entries are not yet as after point done - 1
    while (done < n) {
        std::size_t count = std::min(RunBlock, n - done);
        std::size_t good = programsEnabled_ ? RunBlockOfPoints(xs + done, count, results + done) : 0;
        done += good;
        replay = replay || good > 0;
        if (good == count) continue;
        // The point the block stopped at, and where no block runs the rest of it, one by one.
        std::size_t singly = good == 0 ? count : 1;
        for (std::size_t k = 0; k < singly; ++k, ++done) {
            if (replay) {
                std::complex<double> again;
                Calculate(again, xs[done - 1], y, status, helper, false, nullptr);
                replay = false;
            }
            changed = Calculate(results[done], xs[done], y, status, helper, false, nullptr);
            if (status->Code != 0) return done;
        }
    }
    // The last point once more by itself: it leaves the entries as the points one by one do.
    if (replay) {
        std::complex<double> again;
        changed = Calculate(again, xs[done - 1], y, status, helper, false, nullptr);
    }
    return done;
}

#define QM_INSTANTIATE_COLUMN_MEMBERS(T)                                                                   \
    template std::size_t ParserBaseObj<T>::CalculateRun(const double*, std::size_t, std::complex<double>*,   \
                                                        std::complex<double>, double, FehlerRec*, bool&);   \
    template T* ParserBaseObj<T>::Column(unsigned);                                                         \
    template bool ParserBaseObj<T>::RunsByColumns(const TermProgram&, int, unsigned, const ParamsObj*, int, \
                                                  int, int&);                                               \
    template bool ParserBaseObj<T>::RunColumns(const TermProgram&, unsigned, unsigned, std::size_t, T*);    \
    template bool ParserBaseObj<T>::RunReference(const TermOp&, unsigned&, std::size_t);                  \
    template std::size_t ParserBaseObj<T>::RunBlockOfPoints(const double*, std::size_t, std::complex<double>*);

QM_INSTANTIATE_COLUMN_MEMBERS(double)
QM_INSTANTIATE_COLUMN_MEMBERS(std::complex<double>)
