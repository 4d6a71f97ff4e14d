#include "expr/FunctionArrObj.h"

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
        const bool bracketed = labelLength == length + 2 && label[0] == L'[' && label[length + 1] == L']' &&
                               std::wmemcmp(label + 1, name, length) == 0;
        if (number > 0 && (same || bracketed)) found = number;
        ++number;
    }
    return found;
}

int FunctionArrObj::FindLabel(const wchar_t* name, unsigned length) {
    if (index_.version != StructureVersion()) BuildIndex();
    // An entry answers to its label as written and, when that is bracketed, to the inside.
    std::wstring key(name, length);
    int found = 0;
    const auto& numbers = index_.numbers;
    if (auto at = numbers.find(key); at != numbers.end()) found = at->second;
    key.insert(key.begin(), L'[');
    key.push_back(L']');
    if (auto at = numbers.find(key); at != numbers.end() && at->second > found) found = at->second;
    return found;
}

void FunctionArrObj::BuildIndex() {
    index_.numbers.clear();
    index_.numbers.reserve(static_cast<std::size_t>(Count()));
    int number = 0;
    for (const CpxObj& entry : *this) {
        if (number > 0) index_.numbers[std::wstring(entry.Label.c_str(), entry.Label.Length())] = number;
        ++number;
    }
    index_.version = StructureVersion();
}
