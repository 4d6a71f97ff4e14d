/*
 * Translates an entry's compiled term into stack operations by recursive descent, without
 * evaluating it. Build starts ScanSum, which descends through ScanPower and EvalOperand to
 * constants, built-ins, groups and references, and bracketed parts lead back to ScanSum. The
 * methods share position_, and Emit, Push and Pop must stay in step so that depth_ matches the
 * stack the program will use. ScanSum consumes the closing bracket, so whoever opens one raises
 * bracketDepth_ first and compares it afterwards. GiveUp unwinds the descent to Build, which
 * leaves the program not runnable.
 */
#include "expr/TermProgramBuilder.h"

#include "expr/BuiltinFunctionTable.h"
#include "expr/BuiltinMath.h"
#include "expr/ParserObj.h"
#include "expr/TermText.h"

#include <algorithm>
#include <cwchar>
#include <math.h>

// Keeps references to entry and constants and a raw pointer to the term's text, so they must stay
// alive and unchanged until Build returns.
TermProgramBuilder::TermProgramBuilder(const CpxObj& entry, Notation notation, const std::vector<double>& constants,
                                       unsigned constantCount, bool complex)
    : entry_(entry),
      notation_(notation),
      constants_(constants),
      constantCount_(constantCount),
      complex_(complex),
      text_(entry.Term.c_str()),
      marks_(entry.TokenMarks()) {}

// One builder serves one Build: position_, depth_ and the nesting counters start at 0 in the class
// and are not reset here. Runnable stays false until the end, so an early return leaves a program
// that must not be run.
void TermProgramBuilder::Build(TermProgram& program) {
    program_ = &program;
    program.TermVersion = entry_.Term.Version();
    program.ParametersVersion = entry_.Parameters.Version();
    program.NamesKnown = entry_.Params && entry_.Params->NamesRead;
    program.Ops.clear();
    program.Runnable = false;
    program.ReadsRunning = false;
    program.NeedsFaultFlags = false;
    program.MaxLevel = program.MaxChain = 0;
    program.MaxStack = 0;
    if (!marks_) return;
    try {
        ScanSum();
        // ScanSum also stops at a list separator or a surplus ')', so both tests are needed: "1)"
        // ends with bracketDepth_ at -1, and "1;2" with separator ";" leaves text unread.
        if (bracketDepth_ != 0 || text_[position_] != 0) return;
    } catch (const GiveUp&) {
        program.Ops.clear();
        return;
    }
    Fuse();
    Emit(OpEnd);
    for (const TermOp& op : program.Ops) {
        bool hidden = op.Code == OpUnary || op.Code == OpBinary || op.Code == OpParallelLink;
        if (hidden) program.NeedsFaultFlags = true;
    }
    program.Runnable = true;
}

// Merges a push of a constant or of x into the operation that takes it at once, and a sum's
// start into the operation before it.
void TermProgramBuilder::Fuse() {
    // Compacts in place; out never passes i, so no unread operation is overwritten. For 2+3 the
    // list OpConst 2, OpAddToZero, OpConst 3, OpAdd becomes OpConst 2 with ThenAddToZero set and
    // OpAddConst 3.
    std::vector<TermOp>& ops = program_->Ops;
    std::size_t out = 0;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        TermOp op = ops[i];
        if (i + 1 < ops.size() && (op.Code == OpConst || op.Code == OpX)) {
            bool constant = op.Code == OpConst;
            TermOpCode next = ops[i + 1].Code;
            TermOpCode fused = op.Code;
            // A constant divisor of 0 stays a separate push and OpDiv, because OpDiv tests for
            // zero while OpDivConst relies on a non-zero Value.
            if (next == OpAdd) fused = constant ? OpAddConst : OpAddX;
            else if (next == OpSub) fused = constant ? OpSubConst : OpSubX;
            else if (next == OpMul) fused = constant ? OpMulConst : OpMulX;
            else if (next == OpDiv && !(constant && op.Value == 0.0)) fused = constant ? OpDivConst : OpDivX;
            if (fused != op.Code) {
                op.Code = fused;
                ++i;
            }
        }
        // An operation can carry one merged start. The three sums of ((2)) therefore leave OpConst
        // with the flag and one OpAddToZero with the flag.
        if (out > 0 && op.Code == OpAddToZero && !ops[out - 1].ThenAddToZero)
            ops[out - 1].ThenAddToZero = true;
        else
            ops[out++] = op;
    }
    ops.resize(out);
}

void TermProgramBuilder::Emit(TermOpCode code, int index, double value, unsigned char extra) {
    TermOp op;
    op.Code = code;
    op.Index = index;
    op.Value = value;
    op.Extra = extra;
    op.Level = static_cast<std::uint16_t>(level_);
    op.Chain = static_cast<std::uint16_t>(chain_);
    program_->Ops.push_back(op);
}

// Counted before Fuse, so a fused constant still has its place. For 1+2*3 three operands are on
// the stack at once, which gives MaxStack 4.
void TermProgramBuilder::Push(unsigned n) {
    depth_ += n;
    program_->MaxStack = std::max(program_->MaxStack, depth_ + 1);  // and the place the top is moved to
}

void TermProgramBuilder::EnterLevel() {
    if (++level_ > ParserObj::MaxSumLevels) throw GiveUp();
    program_->MaxLevel = std::max(program_->MaxLevel, level_);
}

void TermProgramBuilder::SkipBlanks() {
    wchar_t c = text_[position_];
    if (c == L' ' || c == L'"') SkipBlanksAndStrings(text_, position_);
}

// False at the end of the text, even for an empty separator. If the text ends inside a longer
// separator, its NUL mismatches and nothing behind it is read.
bool TermProgramBuilder::AtListSeparator() const {
    const wchar_t* at = text_ + position_;
    const wchar_t* separator = notation_.Separator;
    if (at[0] != separator[0] || !at[0]) return false;
    for (unsigned i = 1; separator[i]; ++i)
        if (at[i] != separator[i]) return false;
    return true;
}

unsigned TermProgramBuilder::SeparatorLength() const {
    return static_cast<unsigned>(std::wcslen(notation_.Separator));
}

// ---- sums, products and comparisons ----

void TermProgramBuilder::ScanSum() {
    EnterLevel();
    bool first = true;
    for (;;) {
        SkipBlanks();
        bool negative = false;
        // A sign here covers the whole product that follows, while one read by EvalOperand covers
        // just its operand: -2^2 gives -4, but 2*-2^2 gives 8.
        wchar_t sign = text_[position_];
        if (sign == L'+') {
            ++position_;
        } else if (sign == L'-') {
            ++position_;
            negative = true;
        }
        ScanPower();
        for (wchar_t op = text_[position_]; op == L'*' || op == L'/' || op == L'\\'; op = text_[position_]) {
            ++position_;
            ScanPower();
            Emit(op == L'*' ? OpMul : OpDiv);
            Pop();
        }
        if (first) {
            Emit(negative ? OpSubFromZero : OpAddToZero);
            first = false;
        } else {
            Emit(negative ? OpSub : OpAdd);
            Pop();
        }
        wchar_t c = text_[position_];
        if ((c == L'+' || c == L'-') && c != notation_.Separator[0]) continue;
        // A marked '=' starts a built-in's two-character token, so it is neither a comparison nor
        // the second half of one: in 3<SIN(X) the compiled text has such an '=' right behind the
        // '<'.
        if (c == L'<' || c == L'>' || (c == L'=' && !IsToken(position_))) {
            bool twoCharacters = !IsToken(position_ + 1) &&
                                 ((c == L'<' && text_[position_ + 1] == L'>') || (c != L'=' && text_[position_ + 1] == L'='));
            wchar_t second = twoCharacters ? text_[position_ + 1] : 0;
            position_ += twoCharacters ? 2 : 1;
            // The right side is a single power, the left side the whole sum so far: 1+2<3+4 is
            // read as ((1+2)<3)+4.
            ScanPower();
            Emit(OpCompare, second == L'>' ? L'!' : c, 0.0, second == L'=' ? 1 : 0);
            Pop();
        } else if (c != 0 && c != L')' && c != L'+' && c != L'-' && !AtListSeparator()) {
            throw GiveUp();
        }
        c = text_[position_];
        if (c == 0 || c == L')' || AtListSeparator()) break;
    }
    // At a separator or the end of the text the counter stays as it is, which tells the opener
    // that its bracket is still open.
    if (text_[position_] == L')') {
        ++position_;
        --bracketDepth_;
    }
    --level_;
}

// ---- powers and parallel values ----

void TermProgramBuilder::ScanPower() {
    EvalOperand();
    wchar_t op = text_[position_];
    if (op == L'^' || op == L'|') ScanPowerChain();
}

// ScanPower re-enters this function for an operator behind the right operand, so chains group from
// the right: 2^3^2 computes 3^2 = 9 first, then 2^9 = 512.
void TermProgramBuilder::ScanPowerChain() {
    for (wchar_t op = text_[position_]; op == L'^' || op == L'|'; op = text_[position_]) {
        // A run of '|' counts as one operator, while '^' takes a single character; a second '^'
        // reaches EvalOperand and gives up.
        while (text_[position_] == op) {
            ++position_;
            if (op == L'^') break;
        }
        if (++chain_ > ParserObj::MaxChainDepth) throw GiveUp();
        program_->MaxChain = std::max(program_->MaxChain, chain_);
        ScanPower();
        --chain_;
        Emit(op == L'^' ? OpPower : OpParallel);
        Pop();
        SkipBlanks();
    }
}

// ---- the operand level ----

void TermProgramBuilder::EvalOperand() {
    SkipBlanks();
    bool negative = false;
    wchar_t c = text_[position_];
    if (c == L'-' || c == L'+') {
        negative = c == L'-';
        ++position_;
        SkipBlanks();
        c = text_[position_];
    }
    if (IsToken(position_) && c != notation_.DecimalSeparator) {
        if (c == L'#') {
            ReadConstantToken();
        } else if (c == L'=') {
            unsigned char index = static_cast<unsigned char>(text_[position_ + 1]);
            position_ += 2;
            ReadBuiltin(index);
        } else if (c == L'%') {
            ScanLabel();
        } else {
            ReadTextOperand(c);
        }
    } else {
        ReadTextOperand(c);
    }
    if (negative) Emit(OpNeg);
    SkipBlanks();
}

// Names and numbers still in text are compiled by the interpreter's next reading.
void TermProgramBuilder::ReadTextOperand(wchar_t c) {
    if (c == L'=' && IsToken(position_)) {
        unsigned char index = static_cast<unsigned char>(text_[position_ + 1]);
        position_ += 2;
        ReadBuiltin(index);
    } else if (IsAsciiLetter(c) || IsDigit(c) || c == L'-' || (c != 0 && c == notation_.DecimalSeparator)) {
        throw GiveUp();
    } else if (c == L'#' && IsToken(position_)) {
        ReadConstantToken();
    } else if (c == L'[' || (c == L'%' && IsToken(position_))) {
        ScanLabel();
    } else if (c == L'(') {
        ReadGroup();
    } else {
        throw GiveUp();
    }
}

void TermProgramBuilder::ReadConstantToken() {
    unsigned slot = static_cast<unsigned>(text_[position_ + 1]);
    // Slot 0 is not a valid constant. The value is copied into the operation, so the program does
    // not follow a later change of the slot.
    if (slot == 0 || slot >= constantCount_ || slot >= constants_.size()) throw GiveUp();
    Emit(OpConst, 0, constants_[slot]);
    Push();
    position_ += 2;
}

void TermProgramBuilder::ReadGroup() {
    ++position_;
    int depth = bracketDepth_++;
    ScanSum();
    // Equal depth means ScanSum consumed the ')'. Otherwise the group may stop at a list separator
    // with its bracket open, but not at the end of the text.
    if (bracketDepth_ == depth) return;
    if (!AtListSeparator()) throw GiveUp();
}

void TermProgramBuilder::ReadBuiltin(unsigned char index) {
    if (index == 0 || index > BuiltinLastName) throw GiveUp();
    if (BuiltinFunctionTable[index].ArgCount > 0) ReadFirstArgument();
    RunBuiltin(index);
}

// Without a bracket the argument is a single operand, so a power behind it applies to the
// function's result: SIN X^2 is (SIN X)^2. With one, ScanSum may stop at a separator, and
// RunBuiltin reads on from there.
void TermProgramBuilder::ReadFirstArgument() {
    if (text_[position_] == L'(') {
        ++position_;
        ++bracketDepth_;
        ScanSum();
        return;
    }
    EnterLevel();
    EvalOperand();
    --level_;
}

void TermProgramBuilder::ScanFurtherArgument() {
    if (AtListSeparator()) position_ += SeparatorLength();
    ScanSum();
}

void TermProgramBuilder::RunBuiltin(unsigned char index) {
    BuiltinIndex builtin = static_cast<BuiltinIndex>(index);
    switch (builtin) {
        case BiX:
        case BiF:
        case BiT:
            Emit(OpX);
            Push();
            program_->ReadsRunning = true;
            return;
        case BiW:
            Emit(OpW);
            Push();
            program_->ReadsRunning = true;
            return;
        case BiJ:
            if (!complex_) throw GiveUp();
            Emit(OpJ);
            Push();
            return;
        case BiY:
            Emit(OpY);
            Push();
            program_->ReadsRunning = true;
            return;
        case BiE:
            Emit(OpConst, 0, BuiltinE);
            Push();
            return;
        case BiPI:
            Emit(OpConst, 0, BuiltinPi);
            Push();
            return;
        case BiHI:
            Emit(OpHelper);
            Push();
            program_->ReadsRunning = true;
            return;
        case BiVAL:
        case BiD:
        case BiS:
        case BiDIFF:
        case BiAVG:
        case BiIF:
            throw GiveUp();  // their course depends on values or on earlier points
        // Links each further argument as soon as it is read: CPA(6,3,2) computes 6*3/9 = 2, then
        // 2*2/4 = 1. Equal depth means the bracket is still open.
        case BiCPA: {
            int depth = bracketDepth_;
            do {
                ScanFurtherArgument();
                Emit(OpParallelLink);
                Pop();
            } while (bracketDepth_ == depth && AtListSeparator());
            return;
        }
        case BiXCF:
        case BiXLF:
            if (!AtListSeparator()) throw GiveUp();
            [[fallthrough]];
        case BiCPX:
        case BiMAX:
        case BiMIN:
        case BiCDV:
            ScanFurtherArgument();
            if (!complex_ && builtin == BiMAX) Emit(OpMax);
            else if (!complex_ && builtin == BiMIN) Emit(OpMin);
            else Emit(OpBinary, builtin);
            Pop();
            break;
        default: EmitUnary(builtin); break;
    }
    // A function such as XC takes x besides its argument, so an entry can depend on x with no X in
    // its text.
    if (BuiltinReadsX(builtin)) program_->ReadsRunning = true;
}

namespace {

using MathFunction = double (*)(double);

// The math-library function that gives a built-in's value of a real argument, or none. The
// complex LN, LOG and SQRT of a negative argument are complex, so they have none there.
MathFunction MathFunctionOf(BuiltinIndex builtin, bool complex) {
    switch (builtin) {
        case BiEXP:
        case BiCEX: return ::exp;
        case BiSIN: return ::sin;
        case BiCOS: return ::cos;
        case BiTAN: return ::tan;
        case BiSINH: return ::sinh;
        case BiCOSH: return ::cosh;
        case BiTANH: return ::tanh;
        case BiASIN: return ::asin;
        case BiACOS: return ::acos;
        case BiATAN: return ::atan;
        case BiARSINH: return ::asinh;
        // ARCOSH and ARTANH are absent because RealBuiltins checks their range itself before
        // calling the library; they end up as OpUnary.
        default: break;
    }
    if (complex) return nullptr;
    switch (builtin) {
        case BiLN: return ::log;
        case BiLOG: return ::log10;
        case BiSQT:
        case BiSQRT: return ::sqrt;
        default: return nullptr;
    }
}

}  // namespace

// Functions that only hand their argument to the math library are called directly.
void TermProgramBuilder::EmitUnary(BuiltinIndex builtin) {
    if (!complex_ && (builtin == BiABS || builtin == BiCAB)) {
        Emit(OpAbs);
        return;
    }
    if (!complex_ && builtin == BiSQR) {
        Emit(OpSquare);
        return;
    }
    MathFunction function = MathFunctionOf(builtin, complex_);
    if (!function) {
        Emit(OpUnary, builtin);
        return;
    }
    // Emit writes Value, which shares a union with Function, so the pointer has to be stored
    // afterwards. Index still names the built-in for an argument that is not real.
    Emit(OpMath, builtin);
    program_->Ops.back().Function = function;
}

// ---- references between definitions ----

void TermProgramBuilder::ScanLabel() {
    int n;
    if (text_[position_] == L'%') {
        n = static_cast<int>(text_[position_ + 1]);
        if (n <= 0) throw GiveUp();
        position_ += 2;
    } else {
        ReadParameter();
        return;
    }
    // Emitted ahead of the arguments so that a bad entry number is refused before they are
    // computed. The reference then replaces its arguments by one value, so depth_ rises by 1
    // overall, whatever their count.
    Emit(OpCheckEntry, n);
    unsigned arguments = ScanArguments();
    Emit(OpReference, n, 0.0, static_cast<unsigned char>(arguments));
    Pop(arguments);
    Push();
}

// A label still in text is one of the entry's parameters; any other is compiled by the
// interpreter's next reading.
void TermProgramBuilder::ReadParameter() {
    const ParamsObj* params = entry_.Params.get();
    if (!params || !params->NamesRead || params->Names.empty()) throw GiveUp();
    unsigned close = position_;
    while (text_[close] && text_[close] != L']') ++close;
    if (!text_[close]) throw GiveUp();
    // Both brackets are part of the length, since names are compared from the '[' on, with case
    // significant. Among equal names the first wins.
    std::size_t length = close + 1 - position_;
    for (std::size_t i = 0; i < params->Names.size(); ++i) {
        const ZTPStr& name = params->Names[i];
        if (name.Length() == length && std::wmemcmp(name.c_str(), text_ + position_, length) == 0) {
            position_ = close + 1;
            Emit(OpParam, static_cast<int>(i));
            Push();
            return;
        }
    }
    throw GiveUp();
}

// The number of arguments in brackets behind a reference, 0 when there are none.
unsigned TermProgramBuilder::ScanArguments() {
    SkipBlanks();
    if (text_[position_] != L'(') return 0;
    int depth = bracketDepth_++;
    unsigned count = 0;
    for (;;) {
        position_ += count == 0 ? 1 : SeparatorLength();
        ScanSum();
        // The count travels in TermOp::Extra, a single byte, which holds at most 255.
        if (++count > 255) throw GiveUp();
        SkipBlanks();
        if (!text_[position_] || bracketDepth_ == depth) break;
        if (!AtListSeparator()) break;
    }
    if (bracketDepth_ != depth) throw GiveUp();  // arguments read but not taken
    return count;
}
