#include "expr/FunctionArrObj.h"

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
