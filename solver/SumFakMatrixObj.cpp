// Counting the factors of two terms summand by summand.

#include "solver/SumFakMatrixObj.h"

#include "solver/TermPieces.h"

#include <cstdint>
#include <limits>

// Entry 0 appended to factorTexts is a placeholder. countRows gets one from its own constructor,
// so a factor has the same row number, counted from 1, in both lists.
SumFakMatrixObj::SumFakMatrixObj(ParserObj* parser, ZTPStr* traceLog,
                                 const std::atomic<bool>* stopFlag)
    : SolverTools(parser) {
    this->traceLog = traceLog;
    stopFlag_ = stopFlag;
    factorTexts.AppendNew();
}

// The summand number runs on from left to right: with 3 and 2 summands, L is 3, taken ends at 5
// and R is 2. A side whose reading stops early leaves its count at 0.
void SumFakMatrixObj::Build(const ZTPStr& left, const ZTPStr& right) {
    L = 0;
    R = 0;
    unsigned taken = 0;
    if (!ReadSide(left, taken)) return;
    L = taken;
    if (!ReadSide(right, taken)) return;
    R = taken - L;
}

bool SumFakMatrixObj::ReadSide(const ZTPStr& side, unsigned& taken) {
    unsigned pos = 0;
    ZTPStr summand;
    ZTPStr factor;
    while (pos < side.Length()) {
        // The limit is tested only while text remains, so a term ending exactly at summand 255 is
        // still read completely.
        if (taken >= MaxSummands || Halted()) return false;
        wchar_t sign = 0;
        NextSummand(side, summand, pos, sign);
        if (Halted()) return false;
        ++taken;
        // One unit per summand, with a missing sign stored as '+', keeps signs[summand - 1] valid
        // for IsNegative.
        signs.AppendChar(sign == L'-' ? L'-' : L'+');
        unsigned at = 0;
        while (at < summand.Length() && !Halted()) {
            NextFactor(summand, factor, at);
            if (factor.IsEmpty()) break;
            CountFactor(factor, taken);
        }
        if (Halted()) return false;
    }
    return true;
}

void SumFakMatrixObj::CountFactor(const ZTPStr& factor, unsigned summand) {
    // Only the constant one itself is no factor; '*-1' or '*(1)' are factors like any other.
    if (factor[0] == L'*' && TermPieces::IsOneToken(TermPieces::Body(factor))) return;
    int row = 1;
    // The whole text with its operator is compared, so '*' and '/' before the same body give two
    // rows.
    for (auto it = std::next(factorTexts.begin()); it != factorTexts.end(); ++it, ++row)
        if (it->Length() == factor.Length() && *it == factor.c_str()) break;
    if (row == factorTexts.Count()) {
        factorTexts.AppendNew();
        factorTexts.Current() = factor;
        countRows.AppendNew();
    }
    ShortArrObj& counts = countRows[row];
    std::int16_t count = counts[summand];
    // Tested before adding, because 32767 + 1 does not fit the 16-bit count.
    if (count == std::numeric_limits<std::int16_t>::max()) {
        SetError(SolverMemoryOverflow);  // the matrix's own code: nothing is eliminated
        return;
    }
    counts.Set(summand, static_cast<std::int16_t>(count + 1));
}
