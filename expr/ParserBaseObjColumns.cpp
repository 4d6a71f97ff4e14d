// Runs of points: a program's operations applied to a block of points at a time, each
// operation once over all of them, instead of the whole program once per point. A graph is
// computed over many x values with the same term, so the cost of reading and dispatching the
// operations is shared by the block.
//
// Every point gets exactly the operations, values and checks of ParserBaseObjProgram.cpp's
// RunOps. A point whose check fails is marked; the run ends before the first marked point and
// the caller computes that point one by one, as it would have been computed in the first place.
// Faults are told from values, never from the floating-point status flags: every check looks at
// the values the point-by-point path would look at, and operations whose faults only the flags
// would show either are known to raise none at the points they compute (powers, complex
// built-ins at real arguments) or mark the point. What cannot run this way (built-ins computed
// by their own code elsewhere, argument values read from an earlier call) is not begun: the run
// computes nothing.
//
// The values computed once for every point, the operations fused into one loop and the powers
// by products change no value: each point still gets the same operations on the same operands.

#include "expr/BuiltinMath.h"
#include "expr/ParserBaseObj.h"
#include "expr/ProductPower.h"
#include "platform/FpGuard.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

template <typename T>
constexpr bool IsComplex = !std::is_same<T, double>::value;

// Finite, in a form the compiler can vectorise. NaN compares false.
bool Finite(double value) { return std::fabs(value) <= DBL_MAX; }
bool Finite(const std::complex<double>& value) {
    bool realFinite = Finite(value.real()), imagFinite = Finite(value.imag());
    return realFinite & imagFinite;  // no branch: a loop that asks vectorises
}

bool IsSafeDivisor(double value) { return Finite(value); }
bool IsSafeDivisor(const std::complex<double>& value) {
    double norm = value.real() * value.real() + value.imag() * value.imag();
    return norm <= DBL_MAX;
}

bool IsCleanResult(double value) {
    double magnitude = std::fabs(value);
    return magnitude <= DBL_MAX && (magnitude >= DBL_MIN || magnitude == 0.0);
}

double ImagOf(const std::complex<double>& value) { return value.imag(); }

constexpr int MaxRunReferences = 64;

// Complex built-ins computed by their own code whose value at a real argument is known without
// running that code, and which raise no fault there (see RunColumns).
bool RunsOnRealAxis(int builtin) {
    switch (builtin) {
        case BiABS:
        case BiCAB:
        case BiLN:
        case BiSQRT:
        case BiSQT:
            return true;
        default:
            return false;
    }
}

// The distance of a complex column's imaginary parts from its real parts: a block's length.
constexpr std::size_t ColumnHalf = 512;

}  // namespace

template <typename T>
double* ParserBaseObj<T>::TakeColumn() {
    static_assert(ColumnHalf == RunBlock, "a complex column's halves are a block long");
    if (freeColumns_.empty()) {
        columns_.push_back(std::make_unique<double[]>(ColumnLength));
        freeColumns_.reserve(columns_.size());  // so that giving columns back allocates nothing
        return columns_.back().get();
    }
    double* column = freeColumns_.back();
    freeColumns_.pop_back();
    return column;
}

template <typename T>
void ParserBaseObj<T>::Release(const Slot& slot) {
    if (slot.owned) freeColumns_.push_back(const_cast<double*>(slot.data));
}

template <typename T>
typename ParserBaseObj<T>::Slot& ParserBaseObj<T>::SlotAt(unsigned n) {
    if (slots_.size() <= n) slots_.resize(n + 16);
    return slots_[n];
}

// The block's x values as a column of values of T, made once per block.
template <typename T>
const double* ParserBaseObj<T>::XColumn(std::size_t count) {
    if constexpr (IsComplex<T>) {
        if (!xColumnMade_) {
            if (!xColumn_) xColumn_ = std::make_unique<double[]>(ColumnLength);  // zero imaginary parts
            std::copy(runX_, runX_ + count, xColumn_.get());
            xColumnMade_ = true;
        }
        return xColumn_.get();
    } else {
        (void)count;
        return runX_;
    }
}

// Whether program and every program it reaches can run by columns: nothing that needs the fault
// flags or the built-ins' own code, arguments only from the call being run, and no entry
// reached both with and without arguments (a reference without arguments may read the value
// or the arguments that a call with arguments left earlier at the same point).
template <typename T>
bool ParserBaseObj<T>::RunsByColumns(const TermProgram& program, int index, unsigned argCount,
                                     const ParamsObj* params, int level, int chain, int& references) {
    // Faults are told from values here, operation by operation, so whether the program needs the
    // fault flags when run point by point does not matter; only what cannot be told that way.
    for (const TermOp& op : program.Ops) {
        switch (op.Code) {
            case OpUnary:
                if (!IsComplex<T> || !RunsOnRealAxis(op.Index)) return false;
                break;
            case OpBinary:
                if (!IsComplex<T> || (op.Index != BiMAX && op.Index != BiMIN)) return false;
                break;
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

namespace {

// Whether an operation checks the values on top of the stack for being finite.
bool ChecksFinite(TermOpCode code) {
    switch (code) {
        case OpEnd:
        case OpCompare:
        case OpPower:
        case OpMath:
        case OpMax:
        case OpMin:
        case OpUnary:
        case OpBinary:
        case OpReference:
            return true;
        default:
            return false;
    }
}

// A slot's values read point by point: from its column, or its one value. A column of complex
// values holds the real parts, then the imaginary parts: complex arithmetic then vectorises
// like real arithmetic.
template <typename T>
struct ColumnView {
    const double* data;
    T operator[](std::size_t i) const {
        if constexpr (IsComplex<T>) return T(data[i], data[i + ColumnHalf]);
        else return data[i];
    }
};

template <typename T>
void Put(double* column, std::size_t i, const T& value) {
    if constexpr (IsComplex<T>) {
        column[i] = value.real();
        column[i + ColumnHalf] = value.imag();
    } else {
        column[i] = value;
    }
}

template <typename T>
struct UniformView {
    T value;
    T operator[](std::size_t) const { return value; }
};

}  // namespace

// Runs program over the block with its stack from slot base on; the arguments of the call are
// the slots from args on. The result is left in slot base + 1.
//
// An operation followed by a first summand's 0 + ... folds it into its own loop when no check
// stands between them, as it does an operation with a constant that follows; an operation on x
// reads the x column as its right side.
template <typename T>
bool ParserBaseObj<T>::RunColumns(const TermProgram& program, unsigned args, unsigned base, std::size_t count) {
    unsigned char* failed = runFailed_;
    const double* xs = runX_;
    unsigned top = base;
    auto uniformSlot = [](T value) {
        Slot slot;
        slot.uniform = true;
        slot.value = value;
        slot.finite = Finite(value);
        return slot;
    };
    SlotAt(top) = uniformSlot(T{});  // what a program's first push keeps below
    auto push = [&](const Slot& slot) { SlotAt(++top) = slot; };
    auto xSlot = [&]() { return Slot{XColumn(count), false, xFinite_}; };
    // Calls f with a view of the slot's values.
    auto view = [](const Slot& slot, auto f) {
        if (slot.uniform) f(UniformView<T>{slot.value});
        else f(ColumnView<T>{slot.data});
    };
    // Marks the points where bad(value) holds.
    auto check = [&](const Slot& slot, auto bad) {
        if (slot.uniform) {
            if (bad(slot.value)) std::memset(failed, 1, count);
            return;
        }
        ColumnView<T> values{slot.data};
        MarkFailed(failed, count, [values, bad](std::size_t i) { return bad(values[i]); });
    };
    auto checkPair = [&](const Slot& left, const Slot& right, auto bad) {
        view(left, [&](auto l) {
            view(right, [&](auto r) {
                MarkFailed(failed, count, [l, r, bad](std::size_t i) { return bad(l[i], r[i]); });
            });
        });
    };
    auto checkFinite = [&](unsigned n) {
        Slot& slot = SlotAt(n);
        if (slot.finite) return;
        check(slot, [](T v) { return !Finite(v); });
        slot.finite = true;
    };
    // Whether the next operation checks the top for finite values: the operation before it
    // then finds out in its own loop, sparing the check a pass over the block.
    bool finiteWanted = false;
    // Writes produce(i), or 0 + produce(i) with zero set, to target; with measure set, whether
    // every value written is finite (else false). Everything the loops read is copied in first,
    // and the loops are inlined where the column read is known: the compiler must see that
    // writing the column changes neither the bound nor the operands still to be read, or it
    // leaves the loop unvectorised.
    auto store = [count](double* target, bool zero, bool measure, auto produce) __attribute__((always_inline)) {
        auto write = [count, target, measure](auto value) __attribute__((always_inline)) {
            if (!measure) {
                for (std::size_t i = 0; i < count; ++i) Put(target, i, value(i));
                return false;
            }
            bool bad = false;
            for (std::size_t i = 0; i < count; ++i) {
                T v = value(i);
                Put(target, i, v);
                bad |= !Finite(v);
            }
            return !bad;
        };
        if (zero) return write([produce](std::size_t i) { return T{} + produce(i); });
        return write(produce);
    };
    // operation(value) replaces the top; with zero set, 0 + operation(value).
    auto unary = [&](auto operation, bool keepsFinite, bool zero) {
        Slot slot = SlotAt(top);
        if (slot.uniform) {
            T value = operation(slot.value);
            SlotAt(top) = uniformSlot(zero ? T{} + value : value);
            return;
        }
        bool known = slot.finite && keepsFinite;
        bool measure = finiteWanted && !known;
        double* target;
        bool measured;
        // In place through one pointer: the compiler vectorises only loops it knows free of overlap.
        if (slot.owned) {
            target = const_cast<double*>(slot.data);
            ColumnView<T> values{target};
            measured = store(target, zero, measure, [operation, values](std::size_t i) { return operation(values[i]); });
        } else {
            target = TakeColumn();
            ColumnView<T> values{slot.data};
            measured = store(target, zero, measure, [operation, values](std::size_t i) { return operation(values[i]); });
        }
        SlotAt(top) = Slot{target, true, known || measured};
    };
    // operation(left, right) gives the new top in place of both.
    auto binary = [&](auto operation, bool finiteResult, bool zero) {
        Slot left = SlotAt(top - 1), right = SlotAt(top);
        --top;
        if (left.uniform && right.uniform) {
            T value = operation(left.value, right.value);
            SlotAt(top) = uniformSlot(zero ? T{} + value : value);
            return;
        }
        // A column of its own: written over an operand, the loop could not be told free of
        // overlap with the other one and ran unvectorised.
        double* target = TakeColumn();
        Release(left);
        Release(right);
        bool measured = false;
        view(left, [&](auto l) __attribute__((always_inline)) {
            view(right, [&](auto r) __attribute__((always_inline)) {
                measured = store(target, zero, finiteWanted && !finiteResult,
                                 [operation, l, r](std::size_t i) { return operation(l[i], r[i]); });
            });
        });
        SlotAt(top) = Slot{target, true, finiteResult || measured};
    };
    const TermOp* next = program.Ops.data();
    // The operation of op with its constant, as a function of the value it takes.
    auto withConstant = [](const TermOp& op, auto f) {
        T value = T(op.Value);
        switch (op.Code) {
            case OpAddConst: f([value](T v) { return v + value; }); break;
            case OpSubConst: f([value](T v) { return v - value; }); break;
            case OpMulConst: f([value](T v) { return Multiply(v, value); }); break;
            default: f([value](T v) { return Divide(v, value); }); break;
        }
    };
    auto isWithConstant = [](TermOpCode code) {
        return code == OpAddConst || code == OpSubConst || code == OpMulConst || code == OpDivConst;
    };
    // An operation and a following one with a constant (a*b+1, (x+1)*2) in one loop: the same
    // operations on each point, one pass over the block instead of two. Nothing is checked
    // between them.
    auto binaryThen = [&](auto operation) {
        const TermOp& op = next[0];
        bool zero = op.ThenAddToZero;
        if (!isWithConstant(next[1].Code)) {
            binary(operation, false, zero);
            return;
        }
        const TermOp& then = *++next;
        finiteWanted = ChecksFinite(next[1].Code);
        auto first = [operation, zero](T a, T b) {
            T v = operation(a, b);
            return zero ? T{} + v : v;
        };
        withConstant(then, [&](auto second) {
            binary([first, second](T a, T b) { return second(first(a, b)); }, false, then.ThenAddToZero);
        });
    };
    auto unaryThen = [&](auto operation) {
        const TermOp& op = next[0];
        bool zero = op.ThenAddToZero;
        if (!isWithConstant(next[1].Code)) {
            unary(operation, false, zero);
            return;
        }
        const TermOp& then = *++next;
        finiteWanted = ChecksFinite(next[1].Code);
        auto first = [operation, zero](T a) {
            T v = operation(a);
            return zero ? T{} + v : v;
        };
        withConstant(then, [&](auto second) {
            unary([first, second](T a) { return second(first(a)); }, false, then.ThenAddToZero);
        });
    };
    for (;; ++next) {
        const TermOp& op = *next;
        bool zero = op.ThenAddToZero;  // cleared once an operation has done it
        if (op.Code != OpEnd) finiteWanted = ChecksFinite(next[1].Code);
        switch (op.Code) {
            case OpEnd:
                checkFinite(top);
                if (top != base + 1) {  // leaves nothing else behind
                    SlotAt(base + 1) = SlotAt(top);
                }
                return true;
            case OpConst: push(uniformSlot(T(op.Value))); break;
            case OpX:
                push(xSlot());
                if (xPlain_) zero = false;  // 0 + x is x where no x is -0
                break;
            case OpW: {
                double* column = TakeColumn();
                for (std::size_t i = 0; i < count; ++i) Put(column, i, T(xs[i] * 2.0 * BuiltinPi));
                push(Slot{column, true, false});
                break;
            }
            case OpY: push(uniformSlot(y_)); break;
            case OpHelper: push(uniformSlot(T(helper_))); break;
            case OpJ:
                if constexpr (IsComplex<T>) {
                    push(uniformSlot(T(0.0, 1.0)));
                    break;
                } else {
                    return false;
                }
            case OpParam: {
                // The call's arguments were found finite before the call.
                Slot argument = SlotAt(args + static_cast<unsigned>(op.Index));
                argument.owned = false;
                argument.finite = true;
                push(argument);
                break;
            }
            case OpNeg: unary([](T v) { return -v; }, true, zero); zero = false; break;
            case OpAdd: binaryThen([](T a, T b) { return a + b; }); zero = false; break;
            case OpSub: binaryThen([](T a, T b) { return a - b; }); zero = false; break;
            case OpAddToZero: unary([](T v) { return T{} + v; }, true, zero); zero = false; break;
            case OpSubFromZero: unary([](T v) { return T{} - v; }, true, zero); zero = false; break;
            case OpMul: binaryThen([](T a, T b) { return Multiply(a, b); }); zero = false; break;
            case OpDiv:
                check(SlotAt(top), [](T v) { return IsZero(v) || !IsSafeDivisor(v); });
                binary([](T a, T b) { return Divide(a, b); }, false, zero);
                zero = false;
                break;
            case OpAddConst:
            case OpSubConst:
            case OpMulConst:
            case OpDivConst:
                withConstant(op, [&](auto operation) { unaryThen(operation); });
                zero = false;
                break;
            case OpAddX:
                push(xSlot());
                binary([](T a, T b) { return a + b; }, false, zero);
                zero = false;
                break;
            case OpSubX:
                push(xSlot());
                binary([](T a, T b) { return a - b; }, false, zero);
                zero = false;
                break;
            case OpMulX:
                push(xSlot());
                binary([](T a, T b) { return Multiply(a, b); }, false, zero);
                zero = false;
                break;
            case OpDivX:
                check(xSlot(), [](T v) { return IsZero(v) || !IsSafeDivisor(v); });
                push(xSlot());
                binary([](T a, T b) { return Divide(a, b); }, false, zero);
                zero = false;
                break;
            case OpCompare: {
                checkFinite(top - 1);
                checkFinite(top);
                wchar_t relation = static_cast<wchar_t>(op.Index);
                bool orEqual = op.Extra != 0;
                binary([relation, orEqual](T a, T b) { return CompareValues(relation, orEqual, a, b); }, true, zero);
                zero = false;
                break;
            }
            case OpPower: {
                // A complex power is computed by its own code, which needs the fault flags.
                checkFinite(top - 1);
                checkFinite(top);
                if constexpr (IsComplex<T>)
                    checkPair(SlotAt(top - 1), SlotAt(top),
                              [](T l, T r) { return ImagOf(l) != 0.0 || ImagOf(r) != 0.0; });
                if (!PowerByProducts(top, count))
                    binary([](T a, T b) { return T(std::pow(RealPart(a), RealPart(b))); }, false, false);
                check(SlotAt(top), [](T v) { return !IsCleanResult(RealPart(v)); });
                SlotAt(top).finite = true;
                break;
            }
            case OpMath: {
                checkFinite(top);
                if constexpr (IsComplex<T>) check(SlotAt(top), [](T v) { return ImagOf(v) != 0.0; });
                double (*function)(double) = op.Function;
                unary([function](T v) {
                    double argument = RealPart(v);
                    if constexpr (IsComplex<T>) argument += 0.0;  // as the complex built-ins take it
                    return T(function(argument));
                }, false, false);
                check(SlotAt(top), [](T v) { return !IsCleanResult(RealPart(v)); });
                SlotAt(top).finite = true;
                break;
            }
            case OpAbs: unary([](T v) { return T(std::fabs(RealPart(v))); }, true, zero); zero = false; break;
            case OpUnary:
                if constexpr (IsComplex<T>) {
                    // The built-in's own code at a real argument a (a zero imaginary part) with a
                    // normal |a|, or 0 where the built-in takes it: the library calls it makes
                    // there report no error and raise no fault, and give what is written here
                    // (hypot(a, 0) is |a|, atan2(0, a) is 0 or pi). Other points go their own way.
                    int builtin = op.Index;
                    checkFinite(top);  // no infinity or NaN reaches a built-in
                    bool zeroTaken = builtin != BiLN;
                    check(SlotAt(top), [zeroTaken](T v) {
                        double a = std::fabs(v.real());
                        return v.imag() != 0.0 || !(a >= DBL_MIN || (zeroTaken && a == 0.0));
                    });
                    if (builtin == BiABS || builtin == BiCAB) {
                        unary([](T v) { return T(std::fabs(v.real())); }, true, zero);
                    } else if (builtin == BiLN) {
                        const double pi = std::atan2(0.0, -1.0);
                        unary([pi](T v) {
                            double a = v.real();
                            return T(std::log(std::fabs(a)), a > 0.0 ? 0.0 : pi);
                        }, true, zero);
                    } else if (builtin == BiSQRT || builtin == BiSQT) {
                        // t = sqrt(|a|/2 + |a|/2), the real part for a >= 0, the imaginary part
                        // below; the other part is 0 / 2t.
                        unary([](T v) {
                            double a = v.real() + 0.0;
                            if (a == 0.0) return T(0.0, 0.0);
                            double half = 0.5 * std::fabs(a);
                            double t = std::sqrt(half + half);
                            double other = 0.0 / (2.0 * t);
                            return a >= 0.0 ? T(t, other) : T(other, t);
                        }, true, zero);
                    } else {
                        return false;
                    }
                    zero = false;
                    break;
                } else {
                    return false;
                }
            case OpBinary:
                if constexpr (IsComplex<T>) {
                    // Each part the larger (smaller) of the two: no fault, no library call.
                    checkFinite(top - 1);
                    checkFinite(top);
                    if (op.Index == BiMAX)
                        binary([](T p, T q) {
                            return T(p.real() > q.real() ? p.real() : q.real(), p.imag() > q.imag() ? p.imag() : q.imag());
                        }, true, zero);
                    else if (op.Index == BiMIN)
                        binary([](T p, T q) {
                            return T(p.real() < q.real() ? p.real() : q.real(), p.imag() < q.imag() ? p.imag() : q.imag());
                        }, true, zero);
                    else
                        return false;
                    zero = false;
                    break;
                } else {
                    return false;
                }
            case OpMax:
            case OpMin:
                checkFinite(top - 1);
                checkFinite(top);
                if (op.Code == OpMax)
                    binary([](T l, T r) {
                        double a = RealPart(l), b = RealPart(r);
                        return T(a > b ? a : b);
                    }, true, zero);
                else
                    binary([](T l, T r) {
                        double a = RealPart(l), b = RealPart(r);
                        return T(a < b ? a : b);
                    }, true, zero);
                zero = false;
                break;
            case OpSquare: unary([](T v) { return v * v; }, false, zero); zero = false; break;
            case OpParallel:
                checkPair(SlotAt(top - 1), SlotAt(top), [](T l, T r) { return !IsSafeDivisor(l + r); });
                binary([](T l, T r) { return Divide(Multiply(l, r), l + r); }, false, zero);
                zero = false;
                break;
            case OpCheckEntry: break;  // checked before the run
            case OpReference:
                if (!RunReference(op, top, count)) return false;
                break;
            default:
                return false;
        }
        if (zero) unary([](T v) { return T{} + v; }, true, false);
    }
}

// A power with the exponent 2 or 3 at every point: by products where they give pow's value,
// by pow elsewhere. False: not such a power, nothing done.
template <typename T>
bool ParserBaseObj<T>::PowerByProducts(unsigned& top, std::size_t count) {
    Slot base = SlotAt(top - 1), exponent = SlotAt(top);
    if (base.uniform || !exponent.uniform || ImagOf(T(exponent.value)) != 0.0) return false;
    double power = RealPart(exponent.value);
    if (power != 2.0 && power != 3.0) return false;
    double* target = TakeColumn();
    const double* values = base.data;  // the real parts
    unsigned* byPow = runByPow_;
    std::size_t left = product_power::PowersByProducts(static_cast<int>(power), values, 1, count, target, byPow);
    for (std::size_t k = 0; k < left; ++k) {
        std::size_t i = byPow[k];
        target[i] = std::pow(values[i], power);
    }
    if constexpr (IsComplex<T>) std::fill(target + ColumnHalf, target + ColumnHalf + count, 0.0);
    Release(base);
    --top;
    SlotAt(top) = Slot{target, true, false};
    return true;
}

// A reference over the block: the arguments (or, without arguments, the value kept below the
// result) must be finite; the callee's result replaces the arguments or is pushed.
template <typename T>
bool ParserBaseObj<T>::RunReference(const TermOp& op, unsigned& top, std::size_t count) {
    unsigned arguments = op.Extra;
    unsigned checked = arguments > 0 ? arguments : 1u;
    for (unsigned k = 0; k < checked; ++k) {
        Slot& slot = SlotAt(top - k);
        if (slot.finite) continue;
        if (slot.uniform) {
            if (!Finite(slot.value)) std::memset(runFailed_, 1, count);
        } else {
            ColumnView<T> values{slot.data};
            MarkFailed(runFailed_, count, [values](std::size_t i) { return !Finite(values[i]); });
        }
        slot.finite = true;
    }
    CpxObj& callee = EntryAt(op.Index);
    unsigned first = top + 1 - arguments;  // the first argument, or the pushed result
    Slot result;
    if (arguments == 0 && (callee.Flags & CpxComputed) && !(callee.Flags & CpxRunning)) {
        result.uniform = true;
        result.value = FromComplex(callee.Value);
        result.finite = Finite(result.value);
    } else {
        const TermProgram* program = ProgramFor(callee);
        unsigned frame = top + 1;
        if (!program || !RunColumns(*program, first, frame, count)) return false;
        result = SlotAt(frame + 1);
    }
    // The arguments go; one that the callee handed back as its result stays, as the result.
    for (unsigned k = first; k < first + arguments; ++k) {
        const Slot& argument = SlotAt(k);
        if (!result.uniform && argument.data == result.data) result.owned = argument.owned;
        else Release(argument);
    }
    top = first;
    SlotAt(top) = result;
    return true;
}

// The current entry's program when it and every program it reaches can run by columns now,
// else null. What it checks holds for the run until a point is computed by the ordinary path.
template <typename T>
const TermProgram* ParserBaseObj<T>::PrepareRun() {
    if (!FpeGuardMayBeSkipped()) return nullptr;
    separator_ = ListSeparatorText();
    decimalSeparator_ = DecimalSeparatorChar();
    CheckNotation();
    const TermProgram* program = ProgramFor(functions_->Current());
    if (!program) return nullptr;
    runCalls_.assign(static_cast<std::size_t>(functions_->Count()), 0);
    int references = 0;
    if (!RunsByColumns(*program, functions_->Index(), 0, nullptr, 0, 0, references)) return nullptr;
    return program;
}

// The prepared program over one block of points, as far as the first point it cannot compute;
// the number of points computed.
template <typename T>
std::size_t ParserBaseObj<T>::RunBlockOfPoints(const TermProgram& program, const double* xs, std::size_t count,
                                               std::complex<double>* results) {
    freeColumns_.clear();
    for (auto& column : columns_) freeColumns_.push_back(column.get());
    runX_ = xs;
    xColumnMade_ = false;
    bool infinite = false, negativeZero = false;  // no branch: the loop vectorises
    for (std::size_t i = 0; i < count; ++i) {
        infinite |= !Finite(xs[i]);
        negativeZero |= product_power::Bits(xs[i]) == 0x8000000000000000ULL;
    }
    xFinite_ = !infinite;
    xPlain_ = !infinite && !negativeZero;
    std::memset(runFailed_, 0, count);
    if (!RunColumns(program, 0, 0, count)) return 0;
    const Slot& result = SlotAt(1);
    const void* failed = std::memchr(runFailed_, 1, count);
    std::size_t good = failed ? static_cast<std::size_t>(static_cast<const unsigned char*>(failed) - runFailed_) : count;
    if (result.uniform) {
        std::fill(results, results + good, ToComplex(result.value));
    } else {
        // As pairs of doubles, which a complex array is, so that the loop vectorises.
        double* pairs = reinterpret_cast<double*>(results);
        const double* values = result.data;
        for (std::size_t i = 0; i < good; ++i) {
            pairs[2 * i] = values[i];
            pairs[2 * i + 1] = IsComplex<T> ? values[i + ColumnHalf] : 0.0;
        }
    }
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
    bool prepared = false;
    const TermProgram* program = nullptr;
    while (done < n) {
        std::size_t count = std::min(RunBlock, n - done);
        if (!prepared && programsEnabled_) program = PrepareRun();
        prepared = true;
        std::size_t good = program ? RunBlockOfPoints(*program, xs + done, count, results + done) : 0;
        done += good;
        replay = replay || good > 0;
        if (good == count) continue;
        // The point the block stopped at, and where no block runs the rest of it, one by one.
        std::size_t singly = good == 0 ? count : 1;
        prepared = false;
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
    template bool ParserBaseObj<T>::RunsByColumns(const TermProgram&, int, unsigned, const ParamsObj*, int, \
                                                  int, int&);                                               \
    template bool ParserBaseObj<T>::RunColumns(const TermProgram&, unsigned, unsigned, std::size_t);         \
    template bool ParserBaseObj<T>::RunReference(const TermOp&, unsigned&, std::size_t);                  \
    template bool ParserBaseObj<T>::PowerByProducts(unsigned&, std::size_t);                              \
    template const TermProgram* ParserBaseObj<T>::PrepareRun();                                            \
    template std::size_t ParserBaseObj<T>::RunBlockOfPoints(const TermProgram&, const double*, std::size_t,  \
                                                            std::complex<double>*);                          \
    template double* ParserBaseObj<T>::TakeColumn();                                                             \
    template void ParserBaseObj<T>::Release(const Slot&);                                                   \
    template typename ParserBaseObj<T>::Slot& ParserBaseObj<T>::SlotAt(unsigned);                          \
    template const double* ParserBaseObj<T>::XColumn(std::size_t);

QM_INSTANTIATE_COLUMN_MEMBERS(double)
QM_INSTANTIATE_COLUMN_MEMBERS(std::complex<double>)
