#pragma once
// One function definition of a function list: label, parameter text and term, with the state
// the evaluator keeps for it.

#include "expr/FastString.h"
#include "expr/ParamsObj.h"
#include "expr/TermProgram.h"

#include <complex>
#include <memory>
#include <vector>

// Entry flag bits.
enum CpxFlag : unsigned {
    CpxComputed = 1,       // Value is valid
    CpxPreviousPoint = 2,  // the parser's previous point belongs to this entry's D, S, DIFF or AVG
    CpxRunning = 4,        // depends on x, Y or HI: recomputed at every point
    CpxChanged = 8,        // edited since the last computation (or uses such an entry)
};

class CpxObj {
public:
    CpxObj() = default;
    // A copy has no arguments.
    CpxObj(const CpxObj& other);
    CpxObj& operator=(const CpxObj& other);
    virtual ~CpxObj() = default;

    ZTPStr Term;
    ZTPStr Label;
    ZTPStr Parameters;  // with its round brackets, or empty
    unsigned Flags = 0;
    std::complex<double> Value;
    std::unique_ptr<ParamsObj> Params;
    // The term read into operations by the evaluator; it checks that the program still
    // belongs to the term before running it. Never copied.
    std::unique_ptr<TermProgram> Program;

    // Compiled tokens are recognised only where the evaluator wrote them: a user's "%", "#" or
    // "=" is never one. The marks belong to the term they were made for and are ignored once
    // the term is replaced by other code.
    const unsigned char* TokenMarks() const {
        return marks_.size() == Term.Length() + 1 ? marks_.data() : nullptr;
    }
    // Replaces the characters from start to end by the token lead + index.
    void CompileToken(unsigned start, unsigned end, wchar_t lead, wchar_t index, ZTPStr& work);
    // The index in the term as it was given of the character at `position` of the compiled
    // term (a token stands for the start of what it replaced), so that an error found in the
    // compiled term points into the text the user wrote.
    unsigned SourcePosition(unsigned position) const;

private:
    std::vector<unsigned char> marks_;  // one per character and one for the NUL
    std::vector<unsigned> origins_;     // likewise: where each character stood before compiling
};
