#pragma once
// Reads a compiled term the way the text interpreter reads it and writes down the operations
// the interpreter would perform. It follows the interpreter's grammar step by step, quirks
// included, and gives up on everything whose course depends on values (conditions, entry
// numbers from values, derivatives, integrals), on text the interpreter has not compiled yet,
// and on every error: the interpreter handles those itself.

#include "expr/BuiltinFunctionTable.h"
#include "expr/CpxObj.h"
#include "expr/TermProgram.h"

#include <vector>

class TermProgramBuilder {
public:
    struct Notation {
        const wchar_t* Separator;
        wchar_t DecimalSeparator;
    };

    TermProgramBuilder(const CpxObj& entry, Notation notation, const std::vector<double>& constants,
                       unsigned constantCount, bool complex);

    // Fills program from the entry's term; Runnable tells whether it can stand in for the text.
    void Build(TermProgram& program);

private:
    struct GiveUp {};

    void ScanSum();
    void ScanPower();
    void ScanPowerChain();
    void EvalOperand();
    void ReadTextOperand(wchar_t c);
    void ReadConstantToken();
    void ReadGroup();
    void ReadBuiltin(unsigned char index);
    void ReadFirstArgument();
    void RunBuiltin(unsigned char index);
    void EmitUnary(BuiltinIndex builtin);
    void ScanFurtherArgument();
    void ScanLabel();
    void ReadParameter();
    unsigned ScanArguments();

    void EnterLevel();
    void SkipBlanks();
    bool IsToken(unsigned pos) const { return marks_ && marks_[pos]; }
    bool AtListSeparator() const;
    unsigned SeparatorLength() const;
    void Emit(TermOpCode code, int index = 0, double value = 0.0, unsigned char extra = 0);
    void Push(unsigned n = 1);
    void Pop(unsigned n = 1) { depth_ -= n; }
    void Fuse();

    const CpxObj& entry_;
    Notation notation_;
    const std::vector<double>& constants_;
    unsigned constantCount_;
    bool complex_;
    const wchar_t* text_;
    const unsigned char* marks_;
    unsigned position_ = 0;
    int bracketDepth_ = 0;
    int level_ = 0;
    int chain_ = 0;
    unsigned depth_ = 0;
    TermProgram* program_ = nullptr;
};
