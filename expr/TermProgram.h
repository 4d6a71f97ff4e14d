#pragma once
// A compiled term read once into a list of stack-machine operations, so that evaluating it at
// the next point does not read its text again. A program reproduces exactly the operations
// the text interpreter performs, in the same order; anything the program cannot do the same
// way (conditions, derivatives, integrals, errors) is left to the interpreter.

#include <cstdint>
#include <vector>

enum TermOpCode : std::uint8_t {
    OpEnd,        // the last operation of every program
    OpConst,      // push Value
    OpX,          // push the running variable and the ones equal to it (X, F, T)
    OpW,          // push x * 2 * pi
    OpY,          // push the solution value Y
    OpHelper,     // push HI
    OpJ,          // push the imaginary unit
    OpParam,      // push the entry's argument number Index
    OpNeg,        // negate the top
    OpAdd,        // sum + product
    OpSub,        // sum - product
    OpAddToZero,  // 0 + top (a sum's first summand)
    OpSubFromZero,
    OpMul,
    OpDiv,        // refuses a zero divisor
    // An operation with a constant or x as its right side, which a push and the operation make
    // in the unfused form.
    OpAddConst,
    OpSubConst,
    OpMulConst,
    OpDivConst,   // Value is never 0
    OpAddX,
    OpSubX,
    OpMulX,
    OpDivX,       // refuses x = 0
    OpCompare,    // Index: '<', '>', '=' or '!'; Extra: 1 for "or equal"
    OpPower,
    OpParallel,   // a*b / (a+b)
    OpUnary,      // built-in Index of one argument
    OpMath,       // built-in Index whose value of a real argument is Function's (a math-library call)
    OpAbs,        // real arithmetic: ABS
    OpSquare,     // real arithmetic: SQR
    OpMax,        // real arithmetic: MAX
    OpMin,        // real arithmetic: MIN
    OpBinary,     // built-in Index of two arguments
    OpParallelLink,  // one link of CPA's chain
    OpCheckEntry,  // refuses a reference to entry Index that does not exist or is the entry itself
    OpReference,  // entry Index, Extra arguments (0: none) taken from the stack
};

struct TermOp {
    TermOpCode Code;
    std::uint8_t Extra = 0;
    bool ThenAddToZero = false;  // a following OpAddToZero merged into this operation
    std::uint16_t Level = 0;  // nesting of sums (and of power chains, in Chain) at a reference
    std::uint16_t Chain = 0;
    int Index = 0;
    union {
        double Value = 0.0;
        double (*Function)(double);
    };
};

struct TermProgram {
    // What the program was read from: it is used only while all of this still holds.
    std::uint64_t CacheId = 0;  // the evaluator's constant cache and notation
    std::uint64_t TermVersion = 0;
    std::uint64_t ParametersVersion = 0;
    bool NamesKnown = false;    // the entry's parameter names had been read

    bool Runnable = false;
    bool ReadsRunning = false;  // marks its entry as depending on x, Y or HI
    // Has operations whose faults may leave no trace in values; also set once a complex
    // argument made a built-in or a power compute by its own code, or a referenced program
    // needed the flags.
    bool NeedsFaultFlags = false;
    int MaxLevel = 0;           // deepest nesting of sums
    int MaxChain = 0;           // deepest nesting of power and parallel chains
    unsigned MaxStack = 0;
    std::vector<TermOp> Ops;
};
