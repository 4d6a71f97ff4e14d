#pragma once
// The count matrix of the common-factor search: the summands of two terms numbered across
// both (left 1 to L, right L+1 to L+R), the sign of each, and per distinct factor a row with the
// number of times it occurs in each summand.

#include "expr/KettObj.h"
#include "expr/ZahlArrObj.h"
#include "solver/SolverTools.h"

#include <atomic>

// A list of 16-bit arrays whose entry 0 is an empty array.
class ShortArrKettObj : public KettObj<ShortArrObj> {
public:
    ShortArrKettObj() { AppendNew(); }
};

class SumFakMatrixObj : public SolverTools {
public:
    // At most this many summands of both terms are read.
    static constexpr unsigned MaxSummands = 255;

    // The matrix writes to the solver's trace log and ends its walks when stopFlag is set; its
    // own error code and symbol table stay apart from the solver's.
    SumFakMatrixObj(ParserObj* parser, ZTPStr* traceLog, const std::atomic<bool>* stopFlag);

    void Build(const ZTPStr& left, const ZTPStr& right);

    bool StopRequested() const {
        return stopFlag_ && stopFlag_->load(std::memory_order_relaxed);
    }
    bool IsNegative(unsigned summand) const { return signs[summand - 1] == L'-'; }

    ShortArrKettObj countRows;
    ZTStrObj factorTexts;
    unsigned R = 0;
    unsigned L = 0;
    ZTPStr signs;

private:
    // Reads one term's summands; false when reading stopped before its end.
    bool ReadSide(const ZTPStr& side, unsigned& taken);
    void CountFactor(const ZTPStr& factor, unsigned summand);
};
