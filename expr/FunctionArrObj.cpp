/*
 * Checks the brackets of a term and finds list entries by label. FindLabel uses a hash index that
 * BuildIndex makes anew when the list's structure version differs from the one indexed, and it
 * falls back to FindLabelByWalk when a hash belongs to a different label. Both searches give the
 * highest matching number, or 0 for none.
 */
#include "expr/FunctionArrObj.h"

#include <algorithm>
#include <cwchar>

bool FunctionArrObj::CheckBrackets() const {
    if (Count() == 0) return true;
    return CheckBrackets(Current().Term.c_str());
}

bool FunctionArrObj::CheckBrackets(const wchar_t* term) {
    int round = 0;
    int square = 0;
    for (const wchar_t* p = term; *p; ++p) {
        switch (*p) {
            // Looks one character ahead, so that an unclosed comment ends on the last character
            // and the loop still meets the terminating NUL.
            case L'"':
                while (p[1] && p[1] != L'"') ++p;
                if (p[1]) ++p;
                break;
            case L'(': ++round; break;
            case L')':
                if (--round < 0) return false;
                break;
            case L'[': ++square; break;
            case L']': --square; break;
            default: break;
        }
        // Leaves the for loop with square at 2 or -1, which the return then reports as unbalanced.
        if (square > 1 || square < 0) break;
    }
    return round == 0 && square == 0;
}

int FunctionArrObj::FindLabelByWalk(const wchar_t* name, unsigned length) const {
    int found = 0;
    int number = 0;
    for (const CpxObj& entry : *this) {
        const wchar_t* label = entry.Label.c_str();
        const unsigned labelLength = entry.Label.Length();
        const bool same = labelLength == length && std::wmemcmp(label, name, length) == 0;
        // For the name a, both the label a and the label [a] match.
        const bool bracketed = labelLength == length + 2 && label[0] == L'[' && label[length + 1] == L']' &&
                               std::wmemcmp(label + 1, name, length) == 0;
        if (number > 0 && (same || bracketed)) found = number;
        ++number;
    }
    return found;
}

namespace {

// FNV-1a over the characters of a label, or of the name in square brackets, so that both forms
// a name answers to are hashed without a string made for them.
std::uint64_t LabelHash(const wchar_t* name, unsigned length, bool bracketed) {
    // With bracketed set, the name a must hash exactly like a label written [a], which BuildIndex
    // hashes with bracketed false.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const auto mix = [&hash](wchar_t c) {
        hash ^= static_cast<std::uint32_t>(c);
        hash *= 0x100000001b3ull;
    };
    if (bracketed) mix(L'[');
    for (unsigned i = 0; i < length; ++i) mix(name[i]);
    if (bracketed) mix(L']');
    return hash;
}

bool LabelIs(const ZTPStr& label, const wchar_t* name, unsigned length, bool bracketed) {
    const wchar_t* text = label.c_str();
    if (!bracketed) return label.Length() == length && std::wmemcmp(text, name, length) == 0;
    return label.Length() == length + 2 && text[0] == L'[' && text[length + 1] == L']' &&
           std::wmemcmp(text + 1, name, length) == 0;
}

}  // namespace

int FunctionArrObj::FindLabel(const wchar_t* name, unsigned length) {
    if (index_.version != StructureVersion()) BuildIndex();
    // An entry answers to its label as written and, when that is bracketed, to the inside.
    int found = 0;
    for (const bool bracketed : {false, true}) {
        const auto at = index_.numbers.find(LabelHash(name, length, bracketed));
        if (at == index_.numbers.end()) continue;
        // Another label of the same hash: rare enough that the walk may answer.
        if (!LabelIs(index_.entries[static_cast<std::size_t>(at->second)]->Label, name, length, bracketed))
            return FindLabelByWalk(name, length);
        // With a as entry 2 and [a] as entry 5 the result is 5.
        found = std::max(found, at->second);
    }
    return found;
}

void FunctionArrObj::BuildIndex() {
    index_.numbers.clear();
    index_.numbers.reserve(static_cast<std::size_t>(Count()));
    index_.entries.clear();
    index_.entries.reserve(static_cast<std::size_t>(Count()));
    int number = 0;
    for (const CpxObj& entry : *this) {
        // A later entry overwrites an earlier one of the same hash, so the last number stays.
        // Entry 0 gets no hash but is still pushed below, which keeps vector positions equal to
        // entry numbers.
        if (number > 0) index_.numbers[LabelHash(entry.Label.c_str(), entry.Label.Length(), false)] = number;
        index_.entries.push_back(&entry);
        ++number;
    }
    index_.version = StructureVersion();
}
