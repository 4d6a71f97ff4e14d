#pragma once
// The search state of the common-factor elimination. Every distinct factor of the count matrix
// is split into factor copies, one per level (the first, second, ... occurrence in a summand);
// a copy carries the set of summands it currently counts in and a weight, the power of the
// factor it stands for. Stepping the copies' summand sets and weights enumerates the ways the
// factor can be shared out; for each state the copies with equal summand sets form groups, and a
// choice of groups that splits the summands evenly gives the terms of the common factor.

#include "expr/KettObj.h"
#include "expr/ZTStrListObj.h"
#include "expr/ZahlArrObj.h"
#include "solver/BitArrObj.h"
#include "solver/SumFakMatrixObj.h"

// A list of bit sets whose entry 0 is an empty set.
class BitArrKettObj : public KettObj<BitArrObj> {
public:
    BitArrKettObj() { AppendNew(); }
};

class FaktorenVar;

// The search state of one distinct factor: which levels each summand uses.
class FaktorVar {
public:
    FaktorVar() { levelSets.AppendNew(); }

    void Setup(const ShortArrObj& countRow, const ZTPStr& factorText, BitArrKettObj& copySets,
               ZTStrObj& copyTexts, FaktorenVar& state, int summands);
    // The next state of this factor; false when it went back to its starting state (or the
    // search is to stop).
    bool Advance(BitArrKettObj& copySets, FaktorenVar& state);
    void ResetSummand(unsigned summand, BitArrKettObj& copySets, FaktorenVar& state);

    int n = 0;
    int maxCount = 0;
    ShortArrObj counts;
    ShortArrObj levelCopy;
    BitArrKettObj levelSets;

private:
    // Steps the summand's level set to the next one whose weights add up to its count; false
    // on overflow.
    bool StepLevels(unsigned summand, FaktorenVar& state);
    bool StepWeights(BitArrKettObj& copySets, FaktorenVar& state);
    void ResetAll(BitArrKettObj& copySets, FaktorenVar& state);
};

class FaktorVarKettObj : public KettObj<FaktorVar> {
public:
    FaktorVarKettObj() { AppendNew(); }
};

class FaktorenVar {
public:
    // The search starts only when the estimate stays below this.
    static constexpr float EstimateLimit = 100000.0f;

    explicit FaktorenVar(SumFakMatrixObj* matrix);

    double EstimateCombinations() const;
    // False when the constructor made no copies: the estimate is too large, or there would be
    // more copies than a copy number can count.
    bool HasCopies() const { return copySets.Count() > 1; }
    bool IsFeasible();
    bool NextVariant();
    bool TryEliminate(ZTPStr& left, ZTPStr& right, ZTPStr& factorText);
    void GroupInstances(BitArrKettObj& groupSets, ShortArrKettObj& groupCopies);
    bool BuildFactor(BitArrObj& choice, BitArrKettObj& groupSets, ShortArrKettObj& groupCopies,
                     ZTPStr& factorText);

    bool Stopped() const { return matrix->StopRequested(); }
    int CopyCount() const { return copySets.Count() - 1; }

    ShortArrObj weights;
    SumFakMatrixObj* matrix;
    FaktorVarKettObj factorStates;
    BitArrKettObj copySets;
    ZTStrObj copyTexts;

private:
    static int MaxOfRow(const ShortArrObj& row);
    bool SideCountsFit(int count, unsigned sideCount, int (&values)[2]);
    // The next choice of groups (bits 0 to groups, the last the rest group) that the counts
    // of both sides allow; false when the choice ran out or a stop was asked for.
    bool NextChoice(BitArrObj& choice, unsigned groups);
    bool CoversAllSummands(BitArrObj& choice, BitArrKettObj& groupSets, unsigned groups);
    bool OthersShareEvenly(BitArrObj& choice, BitArrKettObj& groupSets, unsigned groups);
    // A group's term: its copies' texts, each as often as its weight; the rest group (the
    // number past the last group) stands for the constant one.
    void AppendGroupTerm(ZTPStr& text, ShortArrKettObj& groupCopies, unsigned group);
    void RewriteSides(ZTPStr& left, ZTPStr& right, BitArrObj& choice, BitArrKettObj& groupSets,
                      ShortArrKettObj& groupCopies);
};
