#pragma once
// One solver run over a list of equations: the label to solve for, the labels to keep, the
// options, and what the run reports back (result and conditions texts, used marks, error code).
// The owner creates it on the GUI thread; each step then runs on one worker thread while the
// owner leaves the object, its equations, parser and logs alone.

#include "expr/FunctionArrObj.h"
#include "expr/ZTStrListObj.h"
#include "solver/LabelSet.h"
#include "solver/SolverTools.h"

#include <atomic>
#include <string>
#include <vector>

// One equation of the final solve that came out as the searched label alone on the left.
struct SolvedCandidate {
    int index = 0;         // the equation's entry
    ZTPStr left, right;    // the solved texts
    bool single = false;   // the equation gave this one root, no second solution beside it
    bool clean = false;    // free of labels that are neither searched nor kept
    ZTPStr conditions;     // the condition lines written while the equation was solved
    bool adopted = false;  // listed as a result
};

// The option word of a run.
enum SolverOption : unsigned {
    SolverExtractConstants = 1,
    SolverStepProtocol = 2,
    SolverShorting = 4,
    SolverShowRules = 8,
};

// Flag of an equation entry: the run solved it for a label or added it.
constexpr unsigned SolverUsedMark = 1;

class SolverObj : public SolverTools {
public:
    SolverObj(FunctionArrObj* equations, const wchar_t* searchedLabel, const wchar_t* keepText,
              const wchar_t* keepTogetherText, unsigned options, ParserObj* parser,
              ZTPStr* traceLog, ZTPStr* descriptionLog);
    ~SolverObj() override;

    // Prepares a run: clears the error, drops the entries without a left side and collects
    // the labels to keep.
    void Init();
    void AddLabelsFromList(LabelSet& labels, const wchar_t* list);
    void ClearUsedMarks();

    // Term text brought into the shape numerator over denominator, factored out.
    void NormaliseTerm(ZTPStr& term, bool bracket) override;

    // Multiplying out and the basic rules.
    void MultiplyOut(ZTPStr& left, ZTPStr& right);
    void SplitAtBracketGroup(const ZTPStr& summand, ZTPStr& prefix, ZTPStr& group, unsigned& pos);
    void ReadFactorsAfterGroup(const ZTPStr& summand, ZTPStr& factors, unsigned& pos);
    void SumConstants(ZTPStr& term);
    bool ReadConstantSummand(const ZTPStr& summand, FractionRec& fraction);
    void AppendConstant(double numerator, double denominator, ZTPStr& term);
    void MoveFactorSigns(ZTPStr& term);
    bool IsConstantTerm(const ZTPStr& term);
    std::vector<ZTPStr> FindCommonFactors(const ZTPStr& left, const ZTPStr& right);

    // Sorting and merging. A summand list holds an unused element 0, then per summand its sign
    // unit and its factor texts.
    void SortFactors(const ZTPStr& term, std::vector<ZTPStr>& list, bool includeOne);
    void MergeEqualSummands(ZTPStr& term);
    void MergeRepeatedFactors(ZTPStr& term);

    // Combining the factors of each summand.
    void CollectTerms(ZTPStr& term);

    // Multiplication and division.
    void AppendSummand(ZTPStr& term, wchar_t op, const wchar_t* operand);
    void MultiplyBy(ZTPStr& term, wchar_t op, const wchar_t* operand);
    bool EliminateDivisor(ZTPStr& left, ZTPStr& right, const wchar_t* divisor);
    void FindFirstDivisor(const ZTPStr& term, ZTPStr& divisor);
    void CancelCommonFactors(ZTPStr& left, ZTPStr& right);
    bool RemoveFactor(ZTPStr& summand, const ZTPStr& factor);
    bool IsSingleSummand(const wchar_t* text, wchar_t& sign);
    void AsFactor(ZTPStr& term);

    // Factoring out.
    void FactorOut(ZTPStr& term);
    short MatchSummands(const ZTPStr& term, std::vector<ZTPStr>& list, bool exact);
    short MatchBracketFactor(ZTPStr& cofactor, std::vector<ZTPStr>& list, ZTPStr& rest,
                             ZTPStr& other);
    short TakeSummandWithBracket(const ZTPStr& term, std::vector<ZTPStr>& list, ZTPStr& cofactor);

    // Common-factor elimination: divides both terms by a factor that they share (a product of
    // factors or a sum of such products) and adds " Elim: <factor> <> 0" to the conditions.
    // Terms without a common factor, a search too large to start, or a stop request leave
    // both terms and the conditions as they were. Sets no error code.
    void EliminateCommonFactor(ZTPStr& left, ZTPStr& right);

    // --- Isolation, solving for a label, elimination and both-sides operation ---
    // Brings the label token's symbol alone to the left side; on failure the token is emptied
    // (or the error is 205) and the sides stay as they were.
    void IsolateLabel(ZTPStr& left, ZTPStr& right, ZTPStr& labelToken, bool extract);
    void DivideByCoefficient(ZTPStr& coefficient, ZTPStr& rest, bool extract);
    // Whether a coefficient that holds auxiliary labels is 0 once they are resolved: the label
    // then cancels as it would have without extracted constants.
    bool CoefficientVanishes(const ZTPStr& coefficient);
    // When sum is a sum that holder, a single summand, has as a bracket factor: removes the
    // factor, makes sum 1 and writes the condition that the factor is not 0.
    bool CancelSharedSum(ZTPStr& holder, ZTPStr& sum);
    // Readable sides in and out; the label (or operand) solved for comes back, or empty.
    void SolveForLabel(ZTPStr& left, ZTPStr& right, ZTPStr& label, bool choose, bool extract,
                       bool nested);
    bool RemoveExponentByInverse(ZTPStr& rest, const ZTPStr& labelToken, ZTPStr& powerPart,
                                 int power);
    void SolveQuadratic(ZTPStr& coefficient, ZTPStr& rest, const ZTPStr& labelToken,
                        ZTPStr& powerPart);
    // One elimination step, or the final solve once no equation is left to examine.
    bool EliminationStep();
    void SolveForSearchedLabel();
    // Marks the candidates to list (adopted) and sets 206 when equations of the system fix the
    // label to different values; entries from firstExtra on were added by the final solve.
    void ChooseResults(std::vector<SolvedCandidate>& candidates, int firstExtra);
    // The first label in readable text that is neither in toKeep nor auxiliary, or empty.
    static ZTPStr FirstLabelToEliminate(const ZTPStr& readable, const LabelSet& toKeep);
    // A label to eliminate that the chosen roots hold although the typed system has equations
    // enough to eliminate it; empty when none does.
    ZTPStr LabelLeftToEliminate(const std::vector<SolvedCandidate*>& chosen, const LabelSet& toKeep);
    // Readable text with each auxiliary label replaced by its bracketed definition.
    ZTPStr ResolveAuxLabels(const ZTPStr& readable);
    // Whether readable text, auxiliary labels resolved, normalises to 0; leaves no trace.
    bool IsZeroText(const ZTPStr& readable);
    // The same for term text of this run's symbol table, such as a divisor about to be cleared
    // (a single label, function or power token is never 0 here). Within another zero test it
    // answers false.
    bool IsZeroTerm(const ZTPStr& term);
    // A division by a term that is 0 is no step: sets 207 and returns true when the divisor
    // (term text, without its '/') is 0.
    bool RefuseZeroDivisor(const ZTPStr& divisor);
    // Whether the equations as typed hold at several values of the searched label that nothing
    // singles out: the label is left free.
    bool LeavesLabelFree();
    // What the equations as typed say whatever value the searched label takes: every equation
    // holds at every test point (SolverEveryValue), or one differs by the same number at every
    // point, its labels cancelled (SolverNoValue); else 0. Settled before the elimination, whose
    // rules could make up a root or a division out of sides that cancel.
    int DegenerateOutcome();
    // "-> label :" (or " !" after an error) and the equations as the run leaves them.
    void AppendFinalResult();
    // Whether an equation as typed, or one as the elimination left it when it divided by
    // no term holding a label, states that two different numbers are equal.
    bool StatesFalseEquality();
    bool SameValue(const ZTPStr& a, const ZTPStr& b);
    // Two readable terms evaluated at a few points of their labels (auxiliary labels by their
    // definitions): 1 when they agree wherever both have a value, -1 when they differ at a
    // point, 0 when no point gives both a value.
    int CompareValues(const ZTPStr& a, const ZTPStr& b);
    // Whether the root makes one of the condition lines on the searched label 0; the lines it
    // breaks are added to broken when given.
    bool ExcludedByCondition(const ZTPStr& root, const ZTPStr& conditions,
                             std::vector<std::wstring>* broken = nullptr);
    // Whether the system as Init found it holds with the searched label replaced by the root
    // (free of labels other than kept ones): checked at a few values of the labels the system
    // leaves free (kept ones and those the other roots hold), with every other label solved for
    // anew. False when it fails or cannot be confirmed.
    bool SatisfiesTypedSystem(const ZTPStr& root);
    bool SubstituteSolved(const ZTPStr& label, const ZTPStr& expression, ZTPStr& otherLeft,
                          ZTPStr& otherRight, bool extract);
    // Replaces each occurrence of the label in the two readable sides by the bracketed
    // expression; false when neither side holds it.
    static bool ReplaceLabel(const ZTPStr& label, const ZTPStr& expression, ZTPStr& otherLeft,
                             ZTPStr& otherRight);
    // '=' solves every equation for the operand; '+', '-', '*', '/' apply it to both sides.
    bool ApplyToBothSides(const wchar_t* operand, wchar_t op);
    // Appends an equation the run made (a second solution, an auxiliary label's definition)
    // with the used mark; nothing once the run halted.
    void AppendExtraEquation(const ZTPStr& left, const ZTPStr& right);
    // The equation e = d solved for an operand that holds the requested label, inverted so
    // that e is what remains around the label; false when the operand cannot be inverted.
    bool InvertOperand(ZTPStr& e, ZTPStr& d, const ZTPStr& requested, bool extract);
    bool InvertPower(ZTPStr& e, ZTPStr& d, const ZTPStr& requested, unsigned caret);

    ZTPStr searchedLabel;
    ZTPStr keepText;
    ZTPStr keepTogetherText;
    LabelSet keptLabels;
    LabelSet keepTogetherLabels;
    int auxLabelCount = 0;
    FunctionArrObj* equations;
    int currentEquation = 0;
    bool extractConstants;
    bool stepProtocol;
    bool succeeded = false;
    bool finished = false;
    bool stepDone = true;
    bool shortingOption;
    // Set by the owner to end a running step early; the step then sets no error, and the
    // owner discards what it left.
    std::atomic<bool> stopRequested{false};
    ZTPStr resultText;
    ZTPStr conditionsText;

private:
    // A number as term text: its sign unit when negative, then its number token. False (with
    // the error set) for a value that is not finite or a full symbol table.
    bool AppendNumberToken(ZTPStr& target, double value);
    bool CollectPair(std::vector<ZTPStr>& factors, std::size_t i, std::size_t& j, bool& negate,
                     bool& zero);
    bool CombineNumbers(std::vector<ZTPStr>& factors, std::size_t i, std::size_t& j, bool& negate,
                        bool& zero);
    bool CombinePowers(std::vector<ZTPStr>& factors, std::size_t i, std::size_t j);
    void DivideInMultiplyOut(ZTPStr& copy, bool isLeft, ZTPStr& left, ZTPStr& right,
                             const ZTPStr& divisorText, ZTPStr& remembered);
    void RemovePairElement(std::vector<ZTPStr>& factors, std::size_t index);

    // Adds the condition lines written since before to those met by the equation at index.
    void NoteConditions(int index, unsigned before);

    // Whether a root that breaks the conditions of its way is listed all the same (the typed
    // system holds there); describes the decision and adds the broken lines to lifted if so.
    bool KeepDespiteConditions(const SolvedCandidate& c, const std::vector<std::wstring>& broken,
                               std::vector<std::wstring>& lifted);
    // Finds the roots that a division by a term holding a label to solve for may have lost:
    // those where a condition's divisor is 0. Lists the ones that solve the system as typed and
    // are not listed yet; true when it added one.
    bool AddRootsWhereDivisorsVanish(std::vector<ZTPStr> listed);
    // The roots for the label of a solve of its own over differences that must be 0, with
    // this run's kept labels.
    std::vector<ZTPStr> SolveOnItsOwn(const std::vector<std::wstring>& differences,
                                      const ZTPStr& label);
    // Removes the condition lines that a listed root breaks.
    void LiftConditions(const std::vector<std::wstring>& lifted);
    // The differences in their normal form, without those that are 0.
    std::vector<std::wstring> NonZeroDifferences(const std::vector<std::wstring>& differences);
    // Whether every equation, each a difference that must be 0, holds for some values of its
    // labels; the labels are solved for one after the other.
    bool DifferencesVanish(const std::vector<std::wstring>& differences, int depth);
    // The system to check a root against, and how deep such checks are nested.
    std::vector<std::wstring> typedSystem_;
    int checkDepth_ = 0;
    bool degenerateChecked_ = false;
    // The labels to eliminate that the final solve's roots still hold: the system leaves them
    // free, so a root must hold at any of their values.
    std::vector<std::wstring> freeLabels_;

    int ruleNesting_ = 0;
    int zeroTestDepth_ = 0;
    // Per equation entry, the condition lines written while it was solved or substituted into.
    std::vector<ZTPStr> entryConditions_;
};

// Sorts the lines of a text code unit by code unit and drops duplicates; each line keeps its
// line end.
void SortUniqueLines(ZTPStr& text);
