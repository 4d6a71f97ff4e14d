// The combination search for a factor common to two terms.

#include "solver/FaktorenVar.h"

#include "solver/TermPieces.h"

#include <cstdint>
#include <iterator>
#include <limits>

// --- one factor ---

void FaktorVar::Setup(const ShortArrObj& countRow, const ZTPStr& factorText,
                      BitArrKettObj& copySets, ZTStrObj& copyTexts, FaktorenVar& state,
                      int summands) {
    // The occurrences of a factor are spread over levels, and each level is backed by one copy
    // numbered across all factors. After Setup and after each successful Advance, summand k is in
    // the copy of a level exactly when that level is in levelSets[k], and the weights of its
    // levels add up to counts[k].
    counts = countRow;
    n = summands;
    maxCount = 0;
    for (int j = 1; j <= n; ++j) {
        levelSets.AppendNew();
        if (counts[j] > maxCount) maxCount = counts[j];
    }
    // At the start every summand uses the lowest levels, one per occurrence, all of weight 1.
    for (int level = 0; level < maxCount; ++level) {
        copySets.AppendNew();
        BitArrObj& copy = copySets.Current();
        copyTexts.AppendNew();
        copyTexts.Current() = factorText;
        // The list's head entry is counted too, so this is the index of the copy just appended.
        const int number = copySets.Count() - 1;
        levelCopy.Set(level, static_cast<std::int16_t>(number));
        state.weights.Set(number, 1);
        // With counts 2 and 3 the copies of levels 0 and 1 hold summands {1,2} and the copy of
        // level 2 holds {2}.
        for (int j = 1; j <= n; ++j) {
            if (counts[j] > level) {
                copy.Add(j);
                levelSets[j].Add(level);
            }
        }
    }
}

bool FaktorVar::Advance(BitArrKettObj& copySets, FaktorenVar& state) {
    // The summands are the digits of a counter, summand 1 turning fastest.
    for (int k = 1; k <= n; ++k) {
        if (state.Stopped()) return false;
        if (StepLevels(k, state)) {
            BitArrObj& levels = levelSets[k];
            // Only summand k has moved, so its bit alone is rewritten in each copy of this factor
            // to match its new levels.
            for (int level = 0; level < maxCount; ++level) {
                BitArrObj& copy = copySets[levelCopy[level]];
                if (levels.Has(level))
                    copy.Add(k);
                else
                    copy.Remove(k);
            }
            return true;
        }
        // A summand that ran out starts over before the next one turns. The last one needs no
        // reset here, because StepWeights resets all summands whether it returns true or false.
        if (k < n) ResetSummand(k, copySets, state);
    }
    if (state.Stopped()) return false;
    return StepWeights(copySets, state);
}

// Counts the level set up as a binary number until the weights of its levels add up to the
// summand's count again. With three levels of weight 1 and a count of 2, {0,1} is followed by
// {0,2}, then {1,2}, then false. After false the set holds no valid choice and must be reset;
// false may also mean a stop, which Advance checks for itself.
bool FaktorVar::StepLevels(unsigned summand, FaktorenVar& state) {
    BitArrObj& levels = levelSets[summand];
    const int wanted = counts[summand];
    for (unsigned steps = 1;; ++steps) {
        levels.Increment();
        if (levels.Mark() >= static_cast<unsigned>(maxCount)) return false;
        int sum = 0;
        for (unsigned level = 0; level <= levels.Mark(); ++level)
            if (levels.Has(level)) sum += state.weights[levelCopy[level]];
        if (sum == wanted) return true;
        // A factor with many levels makes this counter long: look at the stop flag now and
        // then.
        if (steps % 4096 == 0 && state.Stopped()) return false;
    }
}

bool FaktorVar::StepWeights(BitArrKettObj& copySets, FaktorenVar& state) {
    // Level l may stand for a power up to maxCount - l; the patterns follow each other like
    // (1,1,1), (2,1,1), (3,1,1), (2,2,1), (3,2,1) for three levels.
    auto weight = [&](int level) -> int {
        // The 0 past the last level lets the carry below give that level 0 + 1 = 1.
        return level < maxCount ? state.weights[levelCopy[level]] : 0;
    };
    auto setWeight = [&](int level, int value) {
        state.weights.Set(levelCopy[level], static_cast<std::int16_t>(value));
    };
    int j = 0;
    while (j < maxCount && weight(j) == maxCount - j) {
        // The next level's weight is read before it is raised, so weights never increase from one
        // level to the next. From (3,1,1), level 0 is full and drops to 1 + 1 = 2, then level 1
        // rises to 2, giving (2,2,1).
        setWeight(j, weight(j + 1) + 1);
        ++j;
    }
    if (j < maxCount && weight(j) < maxCount - j) {
        setWeight(j, weight(j) + 1);
        // The old level sets were chosen for the old weights and no longer add up to the counts.
        ResetAll(copySets, state);
        return true;
    }
    // All patterns are used up: the factor goes back to its starting state, and false tells
    // NextVariant to carry to the next factor.
    for (int level = 0; level < maxCount; ++level) setWeight(level, 1);
    ResetAll(copySets, state);
    return false;
}

void FaktorVar::ResetAll(BitArrKettObj& copySets, FaktorenVar& state) {
    for (int k = 1; k <= n; ++k) ResetSummand(k, copySets, state);
}

// Fills the summand's count greedily from level 0. With count 3 and weights (2,2,1) it takes level
// 0, skips level 1 because only 1 is left, and takes level 2. The sum always comes out exact,
// because a weight is at most the number of levels from its own to the last, so the levels behind
// a skipped one can still supply what is missing.
void FaktorVar::ResetSummand(unsigned summand, BitArrKettObj& copySets, FaktorenVar& state) {
    BitArrObj& levels = levelSets[summand];
    levels.Clear();
    int sum = 0;
    for (int level = 0; level < maxCount; ++level) {
        const int weight = state.weights[levelCopy[level]];
        BitArrObj& copy = copySets[levelCopy[level]];
        if (counts[summand] - sum >= weight) {
            levels.Add(level);
            copy.Add(summand);
            sum += weight;
        } else {
            copy.Remove(summand);
        }
    }
}

// --- the whole search ---

FaktorenVar::FaktorenVar(SumFakMatrixObj* matrix) : matrix(matrix) {
    // This entry takes index 0, so that texts and copies share their numbers, which start at 1.
    copyTexts.AppendNew();
    // Leaving here keeps the factor states empty, so NextVariant returns false at once and the
    // costly search never starts.
    if (static_cast<float>(EstimateCombinations()) >= EstimateLimit) return;
    long copies = 0;
    for (auto row = std::next(matrix->countRows.begin()); row != matrix->countRows.end(); ++row)
        copies += MaxOfRow(*row);
    // Copy numbers are stored as 16-bit values in levelCopy and in the group lists, so a larger
    // number would not survive the cast.
    if (copies > std::numeric_limits<std::int16_t>::max()) return;
    const int summands = static_cast<int>(matrix->L + matrix->R);
    int k = 1;
    for (auto row = std::next(matrix->countRows.begin()); row != matrix->countRows.end();
         ++row, ++k) {
        factorStates.AppendNew();
        factorStates.Current().Setup(*row, matrix->factorTexts[k], copySets, copyTexts, *this,
                                     summands);
    }
}

int FaktorenVar::MaxOfRow(const ShortArrObj& row) {
    int highest = 0;
    for (std::size_t j = 0; j < row.Size(); ++j)
        if (row[j] > highest) highest = row[j];
    return highest;
}

double FaktorenVar::EstimateCombinations() const {
    const int summands = static_cast<int>(matrix->L + matrix->R);
    // A rough measure of the work: four summands and two factors with highest counts 2 and 1 give
    // (4 * 2) * (4 * 1) = 32. A double keeps a long product from overflowing an integer.
    double product = 1;
    for (auto row = std::next(matrix->countRows.begin()); row != matrix->countRows.end(); ++row)
        product *= summands * MaxOfRow(*row);
    return product;
}

bool FaktorenVar::SideCountsFit(int count, unsigned sideCount, int (&values)[2]) {
    const int side = static_cast<int>(sideCount);
    // A copy that misses the side or covers it whole fits without using up one of the two values;
    // this also keeps zero away from the modulo below.
    if (count == 0 || count == side) return true;
    if (side % count != 0) return false;
    // The caller passes the same two slots for all copies, with 0 marking a free one. On a side of
    // 6, counts 2 and 3 fill the slots and a later 1 is refused.
    for (int& value : values) {
        if (value == count) return true;
        if (value == 0) {
            value = count;
            return true;
        }
    }
    return false;
}

bool FaktorenVar::IsFeasible() {
    // The copies' shares of each side may take two values at most, each a divisor of the
    // side's summand count: otherwise no choice of groups can split the sides evenly.
    const unsigned L = matrix->L;
    const unsigned n = L + matrix->R;
    int leftValues[2] = {0, 0};
    int rightValues[2] = {0, 0};
    for (auto set = std::next(copySets.begin()); set != copySets.end(); ++set) {
        const int leftCount = set->CountRange(1, static_cast<int>(L));
        const int rightCount = set->CountRange(L + 1, static_cast<int>(n));
        if (!SideCountsFit(leftCount, L, leftValues) ||
            !SideCountsFit(rightCount, matrix->R, rightValues))
            return false;
    }
    return true;
}

bool FaktorenVar::NextVariant() {
    // An odometer over the factors' states, the first factor turning fastest.
    for (auto state = std::next(factorStates.begin()); state != factorStates.end(); ++state) {
        for (;;) {
            if (Stopped()) return false;
            // Without a stop, false means that this factor has wrapped to its starting state, so
            // the loop moves on to the next factor.
            if (!state->Advance(copySets, *this)) break;
            if (IsFeasible()) return true;
        }
        // Advance also returns false on a stop, which must not be taken for a carry.
        if (Stopped()) return false;
    }
    return false;
}

// Copies held by exactly the same summands form one group, since they always appear together. With
// copy 1 in {1,2}, copy 2 in {3,4} and copy 3 in {1,2}, group 1 gets copies 1 and 3 and group 2
// gets copy 2. Both lists must come in empty, and their indexes run in step from 1.
void FaktorenVar::GroupInstances(BitArrKettObj& groupSets, ShortArrKettObj& groupCopies) {
    int copy = 0;
    for (auto set = std::next(copySets.begin()); set != copySets.end(); ++set) {
        ++copy;
        if (Stopped()) return;
        int group = 1;
        auto found = std::next(groupSets.begin());
        for (; found != groupSets.end(); ++found, ++group)
            if (found->Equals(*set)) break;
        if (found != groupSets.end()) {
            ShortArrObj& copies = groupCopies[group];
            // Copy numbers start at 1, so a zero entry is free and the new number goes behind the
            // last one.
            copies.Set(copies.LastNonZero() + 1, static_cast<std::int16_t>(copy));
        } else if (set->CountRange(0, -1) > 0) {
            // A copy that no summand uses gets no group.
            groupSets.AppendNew();
            groupSets.Current() = *set;
            groupCopies.AppendNew();
            groupCopies.Current().Set(0, static_cast<std::int16_t>(copy));
        }
    }
}

// Bit b of the choice stands for group b + 1, and bit `groups` for the rest group. Each chosen
// group is to become one term of the common factor, so their number must divide both sides: with 4
// and 6 summands, 1 or 2 groups pass and 3 do not.
bool FaktorenVar::NextChoice(BitArrObj& choice, unsigned groups) {
    const unsigned L = matrix->L;
    const unsigned R = matrix->R;
    if (Stopped()) return false;
    for (unsigned steps = 1;; ++steps) {
        choice.Increment();
        if (choice.Mark() > groups) return false;
        // At least 1 after an increment, so the modulo below never divides by zero.
        const unsigned chosen = static_cast<unsigned>(choice.CountRange(0, -1));
        const bool rest = choice.Has(groups);
        // The rest group cannot stand alone, as it is defined by what the others leave. The
        // comparisons with L and R matter for an empty side, where 0 % chosen is 0 for any number.
        if ((!rest || chosen >= 2) && L % chosen == 0 && R % chosen == 0 && chosen <= L &&
            chosen <= R)
            return true;
        if (steps % 256 == 0 && Stopped()) return false;
    }
}

bool FaktorenVar::CoversAllSummands(BitArrObj& choice, BitArrKettObj& groupSets,
                                    unsigned groups) {
    const unsigned n = matrix->L + matrix->R;
    BitArrObj covered;
    for (unsigned bit = 0; bit <= choice.Mark(); ++bit) {
        if (!choice.Has(bit)) continue;
        BitArrObj& set = groupSets[bit + 1];
        // The rest bit is the highest, so `covered` already holds the other chosen groups. The
        // slot is reused from choice to choice and has to be cleared first: with {1,3} covered out
        // of 4 summands it becomes {2,4}.
        if (bit == groups) {  // the rest group takes every summand not covered yet
            set.Clear();
            for (unsigned j = 1; j <= n; ++j)
                if (!covered.Has(j)) set.Add(j);
        } else if (set.FirstCommon(covered, 0) >= 0) {
            // The walk ends at the first chosen group that overlaps the earlier ones; the test
            // below then looks at what was covered up to there.
            break;
        }
        covered.Unite(set, false);
    }
    return covered.CountRange(1, static_cast<int>(n)) == static_cast<int>(n);
}

bool FaktorenVar::OthersShareEvenly(BitArrObj& choice, BitArrKettObj& groupSets,
                                    unsigned groups) {
    // Every group left out below the highest chosen one must meet each chosen group in the
    // same number of summands, on the right side too: it is then a factor of the cofactor.
    const unsigned highest = choice.Mark();
    const unsigned L = matrix->L;
    for (unsigned bit = 0; bit < highest && bit < groups; ++bit) {
        if (choice.Has(bit)) continue;
        BitArrObj& other = groupSets[bit + 1];
        bool first = true;
        int shared = 0;
        int sharedRight = 0;
        for (unsigned chosen = 0; chosen <= highest; ++chosen) {
            if (!choice.Has(chosen)) continue;
            BitArrObj& set = groupSets[chosen + 1];
            // Equal totals and equal right-hand shares make the left-hand shares equal as well.
            // Take summands ac, ad, bc, bd with L = 2 and c and d chosen: a meets each of them
            // once, on the left, and b meets each once, on the right.
            const int common = other.CountCommon(set, 0);
            const int commonRight = other.CountCommon(set, L + 1);
            if (first) {
                // Testing the first chosen group for no overlap is enough, since the later ones
                // must match its numbers.
                if (common == 0 && commonRight == 0) return false;
                shared = common;
                sharedRight = commonRight;
                first = false;
            } else if (common != shared || commonRight != sharedRight) {
                return false;
            }
        }
    }
    return true;
}

bool FaktorenVar::TryEliminate(ZTPStr& left, ZTPStr& right, ZTPStr& factorText) {
    BitArrKettObj groupSets;
    ShortArrKettObj groupCopies;
    GroupInstances(groupSets, groupCopies);
    if (Stopped()) return false;
    const unsigned groups = static_cast<unsigned>(groupSets.Count() - 1);
    // This slot is added to groupSets only. BuildFactor and RewriteSides therefore take Count() -
    // 2 as the number of real groups, and AppendGroupTerm knows the rest group by its missing
    // entry in groupCopies.
    groupSets.AppendNew();  // the rest group
    BitArrObj choice;
    do {
        if (!NextChoice(choice, groups)) return false;
    } while (!CoversAllSummands(choice, groupSets, groups) ||
             !OthersShareEvenly(choice, groupSets, groups));
    factorText.Clear();
    // The sides are rewritten only after the whole factor has been checked, so on false `left` and
    // `right` are unchanged, while `factorText` may hold a partial factor.
    if (!BuildFactor(choice, groupSets, groupCopies, factorText)) return false;
    RewriteSides(left, right, choice, groupSets, groupCopies);
    return true;
}

void FaktorenVar::AppendGroupTerm(ZTPStr& text, ShortArrKettObj& groupCopies, unsigned group) {
    // The rest group has no copies of its own and stands for the term 1.
    if (group >= static_cast<unsigned>(groupCopies.Count())) {
        text.AppendChar(L'*');
        text.Append(TermPieces::OneToken());
        return;
    }
    const ShortArrObj& copies = groupCopies[static_cast<int>(group)];
    for (std::size_t i = 0, last = copies.LastNonZero(); i <= last; ++i) {
        const int copy = copies[i];
        if (copy <= 0) continue;
        const ZTPStr& copyText = copyTexts[copy];
        // The weight is the power the copy stands for, so weight 3 writes its text three times.
        for (int power = weights[copy]; power > 0; --power) text.Append(copyText);
    }
}

bool FaktorenVar::BuildFactor(BitArrObj& choice, BitArrKettObj& groupSets,
                              ShortArrKettObj& groupCopies, ZTPStr& factorText) {
    // Each pass takes one summand per chosen group; the summands of one pass share their
    // remaining factors, and their signs must agree with the first pass's signs.
    const unsigned L = matrix->L;
    const unsigned n = L + matrix->R;
    const unsigned groups = static_cast<unsigned>(groupSets.Count() - 2);
    BitArrObj negative;
    BitArrObj used;
    bool firstPass = true;
    for (unsigned i = 1;;) {
        if (Stopped()) return false;
        unsigned J = 0;
        // J is the chosen group that holds summand i, numbered from 1 as in groupSets.
        for (unsigned bit = 0; bit <= choice.Mark() && J == 0; ++bit)
            if (choice.Has(bit) && groupSets[bit + 1].Has(i)) J = bit + 1;
        if (J == 0) return false;
        BitArrObj& setJ = groupSets[J];
        // K is a group left out of the choice that meets J in summand i alone, so it picks out the
        // other summands of this pass. For ac, ad, bc, bd with c and d chosen, i = 1 gives J = c
        // and K = a, and a meets d in summand 2; the next pass starts at 3 with K = b and finds 4.
        unsigned K = 0;
        for (unsigned g = 1; g <= groups && K == 0; ++g) {
            BitArrObj& set = groupSets[g];
            if (!choice.Has(g - 1) && set.Has(i) && set.CountCommon(setJ, 0) == 1) K = g;
        }
        bool passNegative = false;
        if (firstPass) {
            // `negative` records, by group number, which terms of the factor are negative in the
            // first pass. Summands count from 1 but `signs` from 0.
            if (matrix->IsNegative(i)) negative.Add(J);
            factorText.AppendChar(matrix->signs[i - 1]);
            AppendGroupTerm(factorText, groupCopies, J);
        } else {
            // True when this pass has the opposite sign to the first one; then all its other
            // summands must be flipped too. After c - d, the pass -bc + bd fits, with -b taken
            // out, but -bc - bd does not.
            passNegative = negative.Has(J) != matrix->IsNegative(i);
        }
        for (unsigned bit = 0; bit <= choice.Mark(); ++bit) {
            const unsigned M = bit + 1;
            if (!choice.Has(bit) || M == J) continue;
            BitArrObj& setM = groupSets[M];
            // Without a K the partner is the first member of M, searched from L + 1 when i is on
            // the right side.
            int s = K != 0 ? groupSets[K].FirstCommon(setM, 0)
                           : setM.FirstCommon(setM, i > L ? L + 1 : 0);
            if (s < 0) return false;
            const unsigned summand = static_cast<unsigned>(s);
            if (firstPass) {
                if (matrix->IsNegative(summand)) negative.Add(M);
                factorText.AppendChar(matrix->signs[summand - 1]);
                AppendGroupTerm(factorText, groupCopies, M);
            } else if ((negative.Has(M) != matrix->IsNegative(summand)) != passNegative) {
                return false;
            }
            // Each summand may serve in one pass only, or its product would be counted twice.
            if (used.Has(summand)) return false;
            used.Add(summand);
        }
        if (used.Has(i)) return false;
        used.Add(i);
        firstPass = false;
        // The lowest summand not used so far leads the next pass.
        unsigned next = i + 1;
        while (used.Has(next)) ++next;
        if (next >= n) return true;
        i = next;
    }
}

void FaktorenVar::RewriteSides(ZTPStr& left, ZTPStr& right, BitArrObj& choice,
                               BitArrKettObj& groupSets, ShortArrKettObj& groupCopies) {
    // Each side becomes the sum of what is left of the summands that carry the first chosen
    // term of the common factor.
    const unsigned L = matrix->L;
    const unsigned groups = static_cast<unsigned>(groupSets.Count() - 2);
    unsigned first = 0;
    while (!choice.Has(first)) ++first;
    BitArrObj& carriers = groupSets[first + 1];
    left.Clear();
    right.Clear();
    for (unsigned j = 1; j <= carriers.Mark(); ++j) {
        if (!carriers.Has(j)) continue;
        ZTPStr summand;
        summand.AppendChar(matrix->signs[j - 1]);
        // Chosen groups are left out, which divides the common factor away. With c and d chosen
        // from ac, ad, bc, bd and L = 2, the carriers of c are summands 1 and 3, so the left side
        // becomes a and the right side b.
        for (unsigned g = 1; g <= groups; ++g)
            if (!choice.Has(g - 1) && groupSets[g].Has(j)) AppendGroupTerm(summand, groupCopies, g);
        // Only the sign was written: the summand was nothing but the factor's term, and 1 remains
        // of it.
        if (summand.Length() == 1) {
            summand.AppendChar(L'*');
            summand.Append(TermPieces::OneToken());
        }
        JoinFactorLists(j > L ? right : left, summand);
    }
}
