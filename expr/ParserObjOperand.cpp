// Operand scanning and the solver's rewrites of parallel and power chains.

#include "expr/BuiltinFunctionTable.h"
#include "expr/ParserObj.h"
#include "expr/TermText.h"

#include <string>
#include <vector>

namespace {

// Chains nest one call deeper per operator; a bound keeps any text from exhausting the stack.
constexpr int MaxOperandNesting = 200;
// The parallel rewrite repeats its operands; beyond this length a text is left as it is.
constexpr std::size_t MaxRewrittenLength = 1u << 14;

// Clamps to before from, so a range beyond the text yields less or nothing: in a text of length 5,
// 3 to 9 gives the last two characters and 7 to 9 an empty string.
std::wstring Slice(const ZTPStr& text, unsigned from, unsigned to) {
    unsigned length = text.Length();
    if (to > length) to = length;
    if (from > to) from = to;
    return std::wstring(text.c_str() + from, text.c_str() + to);
}

struct PowerFactor {
    std::wstring op;  // "*", "/" or "\" before every factor but the first
    std::wstring operand;
    std::vector<std::wstring> exponents;
};

// Multiplies exponents, since a chain of powers is read from the left: 2^3^4 is (2^3)^4, and "3"
// and "4" join to "3*4".
std::wstring Join(const std::vector<std::wstring>& parts) {
    std::wstring joined;
    for (const std::wstring& part : parts) {
        if (!joined.empty()) joined += L'*';
        joined += part;
    }
    return joined;
}

}  // namespace

// Skips one sign, then decides by the next character and moves pos behind the token. On TokenError
// pos may already have moved, so a caller that wants to go on must restore it, as ScanOperandAt
// does.
unsigned short ParserObj::ClassifyToken(const wchar_t* text, unsigned& pos, unsigned char& builtin) const {
    builtin = BuiltinNone;
    if (text[pos] == L'+' || text[pos] == L'-') ++pos;
    wchar_t c = text[pos];
    // Without the test for a separator, an empty one would match the terminator and send the end
    // of the text to ReadNumber.
    if (IsDigit(c) || (DecimalSeparatorChar() && c == DecimalSeparatorChar())) {
        int error = 0;
        ReadNumber(text, pos, error);
        return error ? TokenError : TokenNumber;
    }
    if (c == L'[' || c == L'\'') {
        wchar_t close = c == L'[' ? L']' : L'\'';
        ++pos;
        while (text[pos] && text[pos] != close) ++pos;
        if (!text[pos]) return TokenError;
        ++pos;
        return TokenLabel;
    }
    if (c == L'(') {
        ++pos;
        // Counts parentheses to find the partner of the first one: "(2*(3+4))" is one group, while
        // "((2)" reaches the end at depth 1 and is an error.
        int depth = 1;
        while (text[pos] && depth > 0) {
            if (text[pos] == L'(') ++depth;
            else if (text[pos] == L')') --depth;
            ++pos;
        }
        return depth == 0 ? TokenGroup : TokenError;
    }
    builtin = LookupBuiltinName(pos, text);
    return builtin == BuiltinNone ? TokenError : TokenBuiltin;
}

bool ParserObj::SkipToken(const wchar_t* text, unsigned& pos) const {
    unsigned char builtin;
    return ClassifyToken(text, pos, builtin) != TokenError;
}

// Cutting blanks out shortens text, so positions behind pos shift while those before it stay
// valid. A pointer from c_str() has to be fetched anew afterwards.
void ParserObj::BlankStep(ZTPStr& text, unsigned& pos, bool removeBlanks) const {
    unsigned start = pos;
    SkipBlanksAndStrings(text.c_str(), pos);
    if (removeBlanks && pos > start) {
        text.Remove(start, pos - start);
        pos = start;
    }
}

unsigned short ParserObj::ScanOperand(ZTPStr& text, unsigned& pos, bool removeBlanks, bool withOperators) const {
    return ScanOperandAt(text, pos, removeBlanks, withOperators, 0);
}

unsigned short ParserObj::ScanOperandAt(ZTPStr& text, unsigned& pos, bool removeBlanks, bool withOperators,
                                        int depth) const {
    if (depth > MaxOperandNesting || pos > text.Length()) return TokenError;
    unsigned start = pos;
    unsigned char builtin;
    unsigned short kind = ClassifyToken(text.c_str(), pos, builtin);
    if (kind == TokenError) return TokenError;
    BlankStep(text, pos, removeBlanks);
    // A function name pulls in its argument, which may itself be a function, so "sin cos 1" is one
    // operand if both names take arguments. A label takes the "(" groups that follow it. kind
    // keeps the class of the first token.
    while ((builtin != BuiltinNone && builtin <= BuiltinLastName && BuiltinFunctionTable[builtin].ArgCount > 0) ||
           (kind == TokenLabel && text[pos] == L'(')) {
        unsigned before = pos;
        if (ClassifyToken(text.c_str(), pos, builtin) == TokenError) {
            pos = before;  // a missing argument ends the operand
            break;
        }
        BlankStep(text, pos, removeBlanks);
    }
    unsigned end = pos;
    if (!withOperators) return kind;
    unsigned chainStart = pos;
    if (!ScanChainAt(text, pos, removeBlanks, depth)) {
        // A chain whose operand is missing ("a|", "a^ b") is no operand that can be rewritten.
        return pos == chainStart ? kind : static_cast<unsigned short>(TokenError);
    }
    // Scanning the chain changes text only behind end, so the operator that was found still stands
    // there.
    if (text[end] == L'|') {
        // A chain too long to rewrite stays as it is, and so do the chains around it.
        return static_cast<unsigned short>(RewriteParallel(text, start, end, pos) ? TokenParallelChain : TokenError);
    }
    return RewritePowerAt(text, start, end, pos, removeBlanks, depth) ? TokenDistributedPower : TokenPowerChain;
}

bool ParserObj::ScanOperatorChain(ZTPStr& text, unsigned& pos, bool removeBlanks) const {
    return ScanChainAt(text, pos, removeBlanks, 0);
}

// Returns false both for no operator and for a bad operand; only in the second case has pos moved,
// which is how ScanOperandAt tells them apart. Operands are scanned with their own operators, so
// the right end of "2|3|4" is rewritten first.
bool ParserObj::ScanChainAt(ZTPStr& text, unsigned& pos, bool removeBlanks, int depth) const {
    bool found = false;
    while (pos < text.Length() && (text[pos] == L'^' || text[pos] == L'|')) {
        if (text[pos] == L'|')
            while (text[pos + 1] == L'|') ++pos;
        ++pos;
        found = true;
        if (ScanOperandAt(text, pos, removeBlanks, true, depth + 1) == TokenError) return false;
    }
    return found;
}

bool ParserObj::RewriteParallel(ZTPStr& text, unsigned start, unsigned op, unsigned& pos) const {
    if (start > op || op >= pos || pos > text.Length()) return false;
    unsigned extra = 0;
    while (op + 1 + extra < pos && text[op + 1 + extra] == L'|') ++extra;
    // Each operand is written twice, so the text grows by a little more than their joint length:
    // 2|3 with 3 characters becomes (2*3)\(2+3) with 11. This estimate avoids building a huge
    // string; the check on the real size below decides.
    std::size_t operands = (op - start) + (pos - op - 1 - extra);
    if (text.Length() + operands + 5 > MaxRewrittenLength) return false;
    std::wstring a = Slice(text, start, op);
    std::wstring b = Slice(text, op + 1 + extra, pos);
    std::wstring rewritten = Slice(text, 0, start);
    rewritten += L"(" + a + L"*" + b + L")\\(" + a + L"+" + b + L")";
    unsigned end = static_cast<unsigned>(rewritten.size());
    rewritten += text.c_str() + pos;
    if (rewritten.size() > MaxRewrittenLength) return false;
    text = rewritten.c_str();
    pos = end;  // behind the rewritten chain, so that an enclosing chain reads it whole
    return true;
}

bool ParserObj::RewritePower(ZTPStr& text, unsigned start, unsigned op, unsigned& pos, bool removeBlanks) const {
    return RewritePowerAt(text, start, op, pos, removeBlanks, 0);
}

// Multiplies exponents and spreads them over a bracketed product: "(2*5^3)^4" becomes
// "(2^4*5^(3*4))" and returns true. "2^3^4" becomes "2^(3*4)" but returns false, as it has one
// factor; text and pos are updated all the same.
bool ParserObj::RewritePowerAt(ZTPStr& text, unsigned start, unsigned op, unsigned& pos, bool removeBlanks,
                               int depth) const {
    if (start >= op || op >= text.Length() || text[op] != L'^' || depth > MaxOperandNesting) return false;
    // The factors of a bracketed product; the inner scan may rewrite the inside.
    std::vector<PowerFactor> factors;
    if (text[start] == L'(' && op > start + 1 && text[op - 1] == L')') {
        // The part from '^' to the end keeps its length while inner scans rewrite the base, so op
        // and the closing parenthesis can be found again from the end. In "(2*5^3)^4" op is 7 and
        // tail is 2.
        unsigned tail = text.Length() - op;
        std::vector<std::pair<unsigned, unsigned> > ranges;
        unsigned p = start + 1;
        bool whole = false;
        for (;;) {
            unsigned from = p;
            if (!ranges.empty()) ++p;
            if (ScanOperandAt(text, p, removeBlanks, true, depth + 1) == TokenError) break;
            // Removing an unclosed comment can take the base's end and the '^' with it.
            if (text.Length() < tail + 2 || text[text.Length() - tail] != L'^') return false;
            unsigned closing = text.Length() - tail - 1;
            // Later scans change text only behind this range, so the stored ones stay valid. Every
            // range after the first begins with its operator.
            ranges.emplace_back(from, p);
            if (p == closing) {
                whole = true;
                break;
            }
            // Anything but a product sign, such as the + in "(2+3)^4", ends the search with whole
            // unset, and the base is kept in one piece.
            if (p > closing || (text[p] != L'*' && text[p] != L'/' && text[p] != L'\\')) break;
        }
        op = text.Length() - tail;
        for (std::size_t i = 0; whole && i < ranges.size(); ++i) {
            PowerFactor factor;
            unsigned q = ranges[i].first;
            unsigned to = ranges[i].second;
            if (i > 0) factor.op = Slice(text, q, q + 1), ++q;
            unsigned operandStart = q;
            // Removing no blanks here keeps the stored ranges in step with text.
            ScanOperandAt(text, q, false, false, depth + 1);
            unsigned operandEnd = q;
            while (q < to && text[q] == L'^') {
                unsigned from = ++q;
                if (ScanOperandAt(text, q, false, false, depth + 1) == TokenError) break;
                factor.exponents.push_back(Slice(text, from, q));
            }
            // A factor that is more than one operand (a rewritten '|' chain) keeps brackets
            // around it, or the power would apply to its last part only.
            bool compound = q != to;
            if (compound) {
                factor.exponents.clear();
                operandEnd = to;
            }
            factor.operand = Slice(text, operandStart, operandEnd);
            if (compound) factor.operand = L"(" + factor.operand + L")";
            factors.push_back(factor);
        }
    }
    if (factors.empty()) factors.push_back(PowerFactor{L"", Slice(text, start, op), {}});

    std::vector<std::wstring> exponents;
    unsigned q = op;
    while (text[q] == L'^') {
        unsigned from = ++q;
        // Scanned without operators, so that each '^' gives an exponent of its own.
        if (ScanOperandAt(text, q, removeBlanks, false, depth + 1) == TokenError) return false;
        exponents.push_back(Slice(text, from, q));
    }
    std::wstring exponentText = Join(exponents);
    bool several = factors.size() >= 2;
    std::wstring rewritten = Slice(text, 0, start);
    if (several) rewritten += L'(';
    for (const PowerFactor& factor : factors) {
        // Brackets are needed once two exponents meet: 5^3 raised to 4 gives 5^(3*4), while 2
        // raised to 4 stays 2^4.
        bool bracket = exponents.size() + factor.exponents.size() > 1;
        rewritten += factor.op + factor.operand + L"^";
        if (bracket) rewritten += L'(';
        if (!factor.exponents.empty()) rewritten += Join(factor.exponents) + L"*";
        rewritten += exponentText;
        if (bracket) rewritten += L')';
    }
    if (several) rewritten += L')';
    unsigned end = static_cast<unsigned>(rewritten.size());
    rewritten += text.c_str() + q;
    if (rewritten.size() > MaxRewrittenLength) return false;
    text = rewritten.c_str();
    pos = end;
    return several;
}
