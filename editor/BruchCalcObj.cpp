#include "editor/BruchCalcObj.h"

#include "editor/DisplayString.h"
#include "expr/BuiltinFunctionTable.h"
#include "expr/FractionRec.h"
#include "expr/TermText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>
#include <string>

namespace {

constexpr wchar_t CentredDot = 0x00B7;

// A set of characters below 128, told by one look-up: the scanner and the operand walk ask
// for every character they pass.
class AsciiSet {
public:
    template <typename Member>
    constexpr explicit AsciiSet(Member member) {
        for (int c = 0; c < 128; ++c) table_[c] = member(c);
    }
    bool Holds(wchar_t c) const { return static_cast<std::uint32_t>(c) < 128 && table_[c]; }

private:
    bool table_[128] = {};
};

// Characters that begin or continue a name in a term: letters, '[' of a label, '\'' of a name
// in apostrophes.
constexpr AsciiSet NameCharacters([](int c) { return IsAsciiLetter(c) || c == '[' || c == '\''; });
// What a plain operand is made of: letters, digits and the blank.
constexpr AsciiSet PlainCharacters([](int c) { return IsAsciiLetter(c) || IsDigit(c) || c == ' '; });

bool IsNameCharacter(wchar_t c) { return NameCharacters.Holds(c); }

constexpr unsigned char NoBuiltin = 255;

short ClampShort(int value) {
    return static_cast<short>(std::clamp<int>(value, std::numeric_limits<short>::min(),
                                              std::numeric_limits<short>::max()));
}

// Raises a depth or nesting counter for the lifetime of a call.
class CounterGuard {
public:
    CounterGuard(int& counter, bool active) : counter_(counter), active_(active) {
        if (active_) ++counter_;
    }
    ~CounterGuard() {
        if (active_) --counter_;
    }
    CounterGuard(const CounterGuard&) = delete;
    CounterGuard& operator=(const CounterGuard&) = delete;

private:
    int& counter_;
    bool active_;
};

}  // namespace

int& BruchCalcObj::DepthTable::Deep(int depth) {
    const std::size_t index = depth - small_.size();
    if (index >= large_.size()) large_.resize(index + 1, fill_);
    return large_[index];
}

void BruchCalcObj::SetMark(MarkTable& marks, int depth, int element) {
    if (depth >= 0 && depth < static_cast<int>(marks.size())) marks[depth] = ClampShort(element);
}

void BruchCalcObj::ScanState::NewPass() {
    passStart = pos;
    opPos = -1;
    op = 0;
    opDepth = -1;
    rightEnd = -1;
    leftStart = -1;
    firstToken = true;
    found = false;
    lastWasOperand = false;
    unterminated = -1;
}

int& BruchCalcObj::ScanState::BracketStart(int depth) { return bracketStart[depth]; }

BruchCalcObj::BruchCalcObj(TextMeasurer& editor, BruchType& line, const ZahlFormatObj& format,
                           bool showAllBrackets, bool markLabels, Scratch* scratch)
    : editor_(editor), line_(line), format_(format), showAllBrackets_(showAllBrackets),
      markLabels_(markLabels), listSeparator_(format.ListSeparator.c_str()),
      listSeparatorLength_(format.ListSeparator.Length()), decimalSeparator_(format.DecimalSeparator[0]),
      ownScratch_(scratch ? nullptr : std::make_unique<Scratch>()), scratch_(scratch ? *scratch : *ownScratch_),
      display_(scratch_.display) {
    // Separators that could stand inside a name or a number change how the scanner reads it.
    plainOperands_ = !PlainCharacters.Holds(listSeparator_[0]) && !PlainCharacters.Holds(decimalSeparator_);
    sumsCharacters_ = editor_.SumsCharacters();
    MakeTokenStarts();
}

void BruchCalcObj::PrepareText(unsigned& termStart) {
    text_ = line_.text.c_str();
    textLength_ = line_.text.Length();
    if (termStart > textLength_) termStart = textLength_;
    // Emptied as bytes: assigning the entries one by one costs as much as a short scan.
    if (scratch_.tokenEnds.size() < textLength_ + 1) scratch_.tokenEnds.resize(textLength_ + 1);
    tokenEnds_ = scratch_.tokenEnds.data();
    std::memset(tokenEnds_, 0, (textLength_ + 1) * sizeof(Scratch::TokenEnds));
}

int BruchCalcObj::Layout(unsigned termStart, int x) {
    PrepareText(termStart);
    // A pass of the outermost group scans on to the end of the term, and all it learns behind
    // its operand is learnt again by the passes after it: whether the text there breaks the
    // syntax, and where a label index stands. Only two things are not: which error comes
    // first, and a term that ends with an operator, which makes the next pass start behind
    // an operator. Short scans therefore lay out every term that lays out cleanly and does not
    // end with an operator; any other term is laid out again with whole scans. Those take
    // what a pass does behind its operand from the first pass that scanned there, so that a
    // long line costs one scan more rather than one per pass.
    const std::int32_t errorColumn = line_.errorColumn;
    const std::uint8_t noLayout = line_.noLayout;
    int width = LayoutOnce(termStart, x, ScanPlan::Short);
    if (scanStoppedShort_ && (failed_ || line_.noLayout || termEndsWithOperator_)) {
        ResetColumns(static_cast<std::size_t>(count_) + 2);
        line_.errorColumn = errorColumn;
        line_.noLayout = noLayout;
        width = LayoutOnce(termStart, x, ScanPlan::WholeReusingTails);
    }
    return Finish(width);
}

int BruchCalcObj::LayoutWithWholeScans(unsigned termStart, int x) {
    PrepareText(termStart);
    return Finish(LayoutOnce(termStart, x, ScanPlan::Whole));
}

int BruchCalcObj::Finish(int width) {
    const std::size_t used = static_cast<std::size_t>(count_) + 2;
    if (failed_ || line_.noLayout) {
        // The line is shown plain: its arrays are emptied, as if it never had a layout.
        line_.levels.Clear();
        line_.xPositions.Clear();
        line_.extentAbove.Clear();
        line_.extentBelow.Clear();
        line_.bracketGroup.Clear();
        ResetColumns(used);
        return 0;
    }
    scratch_.levels.MoveTo(line_.levels, used, used);
    scratch_.xPositions.MoveTo(line_.xPositions, used, used);
    scratch_.extentAbove.MoveTo(line_.extentAbove, used, static_cast<std::size_t>(extentsEnd_));
    scratch_.extentBelow.MoveTo(line_.extentBelow, used, static_cast<std::size_t>(extentsEnd_));
    scratch_.bracketGroup.MoveTo(line_.bracketGroup, used, used);
    // Assigned rather than appended: a display string is replaced whole, never extended, so
    // its buffer holds just the string instead of the spare room appending leaves. It holds no
    // NUL: marker index characters are never 0, and the line's text ends at its first NUL.
    line_.displayText.AssignChars(display_.Data(), static_cast<unsigned>(display_.Size()));
    return width;
}

int BruchCalcObj::LayoutOnce(unsigned termStart, int x, ScanPlan plan) {
    count_ = depth_ = nesting_ = offRowDepth_ = onRowDepth_ = extentsEnd_ = 0;
    failed_ = false;
    shortScans_ = plan == ScanPlan::Short;
    reuseTails_ = plan == ScanPlan::WholeReusingTails;
    tail_.Clear();
    scanStoppedShort_ = termEndsWithOperator_ = false;
    offRowMarks_.fill(0);
    onRowMarks_.fill(0);
    ReserveColumns(64);
    // The display begins with the name part, copied as it is written.
    display_.Assign(text_, termStart);
    bool fa = false;
    bool fb = false;
    return LayoutTerm(termStart, textLength_, x, fa, fb, 1, true);
}

void BruchCalcObj::TailRecord::Clear() {
    phase = Phase::None;
    lastWrites.clear();
    labelIndexAt = labelIndex = unterminated = -1;
}

void BruchCalcObj::TailRecord::Note(int depth, unsigned at, int value) {
    if (static_cast<std::size_t>(depth) >= lastWrites.size())
        lastWrites.resize(static_cast<std::size_t>(depth) + 1, Write{0, 0, 0});
    lastWrites[static_cast<std::size_t>(depth)] = Write{at + 1, depth, value};
}

void BruchCalcObj::TakeTail(unsigned pos, ScanState& s) const {
    // Each depth's last entry is written once: the order they are taken in does not matter.
    for (auto w = tail_.lastWrites.rbegin(); w != tail_.lastWrites.rend() && w->at > pos; ++w)
        s.BracketStart(w->depth) = w->value;
    if (tail_.labelIndexAt >= static_cast<int>(pos)) s.labelIndexPos = tail_.labelIndex;
    if (tail_.unterminated >= static_cast<int>(pos)) s.unterminated = tail_.unterminated;
}

void BruchCalcObj::TailRecord::Finish(int endColumn, int depth, bool lastOperator, bool sign, bool lastOperand) {
    endPos = static_cast<unsigned>(endColumn);
    lastWrites.erase(std::remove_if(lastWrites.begin(), lastWrites.end(), [](const Write& w) { return w.at == 0; }),
                     lastWrites.end());
    std::sort(lastWrites.begin(), lastWrites.end(), [](const Write& a, const Write& b) { return a.at < b.at; });
    endDepth = depth;
    endOperator = lastOperator;
    endSign = sign;
    endOperand = lastOperand;
    phase = Phase::Complete;
}

void BruchCalcObj::ReserveColumns(std::size_t size) {
    // The columns grow together, so the first one tells whether any needs to.
    if (scratch_.levels.Size() < size) scratch_.ForEachColumn([size](auto& column) { column.Reserve(size); });
    levels_ = scratch_.levels.Entries();
    xPositions_ = scratch_.xPositions.Entries();
    extentAbove_ = scratch_.extentAbove.Entries();
    extentBelow_ = scratch_.extentBelow.Entries();
    bracketGroup_ = scratch_.bracketGroup.Entries();
    // The layout reads and writes up to two entries behind the last element.
    roomFor_ = static_cast<int>(std::min<std::size_t>(scratch_.levels.Size() - 3, MaxElements));
}

bool BruchCalcObj::MakeRoomFor(int element) {
    if (element > MaxElements) return false;
    ReserveColumns(static_cast<std::size_t>(element) + 3);
    return true;
}

void BruchCalcObj::ResetColumns(std::size_t used) {
    scratch_.ForEachColumn([used](auto& column) { column.Reset(used); });
}

int BruchCalcObj::Width(const wchar_t* text, unsigned count) const {
    if (count == 0) return 0;
    return sumsCharacters_ ? editor_.MeasureText(text, count).width : editor_.RunExtent(text, count).width;
}

void BruchCalcObj::Fail(unsigned column) {
    if (!failed_) line_.errorColumn = static_cast<std::int32_t>(column);
    failed_ = true;
    line_.noLayout = 1;
}

void BruchCalcObj::SetLevel(int e, int value) {
    if (e >= 0) levels_.Set(e, ClampShort(value));
}

void BruchCalcObj::RaiseAbove(int e, int value) {
    if (e >= 0 && extentAbove_[e] < value) {
        extentAbove_.Set(e, ClampShort(value));
        extentsEnd_ = std::max(extentsEnd_, e + 1);
    }
}

void BruchCalcObj::RaiseBelow(int e, int value) {
    if (e >= 0 && extentBelow_[e] < value) {
        extentBelow_.Set(e, ClampShort(value));
        extentsEnd_ = std::max(extentsEnd_, e + 1);
    }
}

int BruchCalcObj::OwnSideExtent(int e) const {
    if (e < 0) return 0;
    return Level(e) < 1 ? extentAbove_[e] : extentBelow_[e];
}

// Made for every element, a few dozen times per line: written into its callers, so that an
// element costs no call.
[[gnu::always_inline]] inline bool BruchCalcObj::NewElement(int parent, int bracketGroup, int x) {
    const int n = count_ + 1;
    if (n > roomFor_ && !MakeRoomFor(n)) return false;
    count_ = n;
    display_.Push(DisplayString::ElementMark, static_cast<wchar_t>(n % 128 + 1), static_cast<wchar_t>(n / 128 + 1));
    // Groups are elements, so they fit the short entries like the levels copied here.
    bracketGroup_.Set(n, static_cast<std::int16_t>(bracketGroup));
    xPositions_.Set(n, x);
    if (parent < n) levels_.Set(n, Level(parent));
    return true;
}

// --- groups ---

int BruchCalcObj::LayoutTerm(unsigned start, unsigned end, int x, bool& fa, bool& fb, int h,
                             bool counting) {
    if (end < start) end = start;
    CounterGuard nesting(nesting_, true);
    const bool closer = std::abs(Level(h)) < std::abs(Level(h - 1));
    const int savedOnRow = onRowDepth_;
    const int savedOffRow = offRowDepth_;
    CounterGuard depth(depth_, counting);
    if (depth_ > MaxDepth || nesting_ > MaxGroupNesting || !NewElement(h, h, x)) {
        Fail(start);
        return 0;
    }
    const bool outermost = h == 1 && counting;
    const OperandForm form = outermost || failed_ ? OperandForm::Scanned : FormOf(start, end);
    if (form == OperandForm::Plain) {
        // What the scan and the run below come to for such an operand: one element and one
        // piece measured as written.
        if (!NewElement(h, count_ + 1, x)) {
            Fail(end);
            return 0;
        }
        const int plainWidth = Width(text_ + start, end - start);
        display_.Append(text_ + start, end - start);
        FinishGroup(closer, savedOnRow, savedOffRow, h);
        return plainWidth;
    }
    GroupStack stack;
    stack.entries[1] = count_ + 1;
    int width = 0;
    if (form == OperandForm::Simple) {
        // What the scan and the runs below come to for such an operand: one run.
        if (!NewElement(h, stack.Top(), x) || !LayoutRun(start, end - start, h, stack, x, width, false)) {
            Fail(end);
            return 0;
        }
        FinishGroup(closer, savedOnRow, savedOffRow, h);
        return width;
    }
    ScanState s;
    s.pos = start;
    s.stopBehindOperand = shortScans_;
    s.reuseTail = outermost && reuseTails_;
    unsigned runStart = start;
    for (;;) {
        s.NewPass();
        if (!(outermost ? ScanOperand<true>(end, s) : ScanOperand<false>(end, s))) return 0;
        if (s.unterminated >= 0) s.pos = static_cast<unsigned>(s.unterminated);
        if (s.found) {
            if (s.labelIndexPos > s.leftStart) s.labelIndexPos = -1;
            AdjustSpacing(h, fa, true, fb, s.op == L'\\');
            if (!NewElement(h, stack.Top(), x + width) ||
                !LayoutRun(runStart, s.leftStart - runStart, h, stack, x, width, false)) {
                Fail(s.pos);
                return 0;
            }
            int raise = 0;
            if (s.op == L'^') {
                SetLevel(count_ + 1, Level(count_));
                fa = true;
                const int c0 = count_;
                width += LayoutTerm(s.leftStart, s.opPos, x + width, fa, fb, h, false);
                const int g = stack.Top();
                RaiseBelow(g, extentBelow_[c0 + 2]);
                RaiseAbove(g, extentAbove_[c0 + 2]);
                raise = extentAbove_[c0 + 2] != 0 ? extentAbove_[c0 + 2] : 1;
                display_.Push(L' ');
            }
            if (s.rightEnd < 0) {
                Fail(s.pos);
                return 0;
            }
            if (!LayoutOperator(s, h, raise, stack, x, width)) {
                Fail(s.pos);
                return 0;
            }
            if (s.op == L'\\') fb = true;
            fa = true;
            s.pos = runStart = static_cast<unsigned>(s.rightEnd + 1);
            s.bracketDepth = s.opDepth;
        }
        if (!failed_ && s.found && s.pos < end) continue;

        // A nested group's text is one operand, but a base or numerator made of operands
        // written side by side ("(a^2)2") ends behind the first of them: the rest is shown
        // with it, so that the display keeps every character of the term.
        if (!outermost && s.unterminated < 0 && !failed_) s.pos = end;

        if (s.labelIndexPos >= 0 && !fb) {
            AdjustSpacing(h, fa, false, fb, true);
            RaiseBelow(h, 1);
            for (int i = 1; i <= stack.top; ++i) RaiseBelow(stack.entries[i], 1);
            fb = true;
        }
        if (!NewElement(h, stack.Top(), x + width) ||
            !LayoutRun(runStart, s.pos - runStart, h, stack, x, width, false) ||
            (Level(h) == 0 && s.unterminated >= 0 &&
             !LayoutRun(s.unterminated, end - s.unterminated, h, stack, x, width, true))) {
            Fail(s.pos);
            return 0;
        }
        FinishGroup(closer, savedOnRow, savedOffRow, h);
        if (outermost) termEndsWithOperator_ = s.lastWasOperator;
        if (s.bracketDepth != 0) {
            line_.noLayout = 1;
            return 0;
        }
        return width;
    }
}

// --- scanning ---

BruchCalcObj::OperandForm BruchCalcObj::FormOf(unsigned start, unsigned end) {
    // Most exponents and many denominators are a single letter or digit.
    if (end == start + 1 && PlainCharacters.Holds(text_[start])) {
        // A letter is a name, which reads cleanly; a digit is a number, which is read.
        if (IsAsciiLetter(text_[start])) return plainOperands_ ? OperandForm::Plain : OperandForm::Simple;
        return IsPlainOperand(start, end) ? OperandForm::Plain : OperandForm::Simple;
    }
    auto special = [](wchar_t c) { return c == L'^' || c == L'\\' || c == L'"' || c == L'_'; };
    bool plain = true;  // only letters, digits and blanks so far
    int depth = 0;
    for (unsigned i = start; i < end; ++i) {
        const wchar_t c = text_[i];
        if (PlainCharacters.Holds(c)) continue;
        plain = false;
        if (special(c)) return OperandForm::Scanned;
        if (c == L'(') {
            ++depth;
        } else if (c == L')') {
            if (--depth < 0) return OperandForm::Scanned;
        } else if (c == L'[' || c == L'\'') {
            // The scanner reads a label or a name in apostrophes whole: brackets in it do not count.
            const wchar_t close = c == L'[' ? L']' : L'\'';
            for (++i; i < end && text_[i] != close; ++i)
                if (special(text_[i])) return OperandForm::Scanned;
            if (i >= end) return OperandForm::Scanned;
        }
    }
    if (depth != 0) return OperandForm::Scanned;
    return plain && IsPlainOperand(start, end) ? OperandForm::Plain : OperandForm::Simple;
}

bool BruchCalcObj::IsPlainOperand(unsigned start, unsigned end) {
    // Separators that could stand inside a name or a number change how the scanner reads it.
    if (!plainOperands_) return false;
    unsigned pos = start;
    while (pos < end && text_[pos] == L' ') ++pos;
    if (pos >= end) return false;
    // A name takes the letters and the blanks between them; a number may follow it. The scan
    // stops behind the first operand, and only reading that number can fail.
    if (IsAsciiLetter(text_[pos]))
        while (pos < end && (IsAsciiLetter(text_[pos]) || text_[pos] == L' ')) ++pos;
    return pos >= end || NumberEnd(pos) > pos;
}

BruchCalcObj::TokenStart BruchCalcObj::OrdinaryTokenStart(wchar_t c) {
    if (IsNameCharacter(c)) return TokenStart::Name;
    if (IsDigit(c)) return TokenStart::Number;
    switch (c) {
    case L'(':
        return TokenStart::Open;
    case L')':
        return TokenStart::Close;
    case L'+':
    case L'-':
    case L'*':
    case L'/':
    case L'=':
    case L'<':
    case L'>':
    case L'|':
        return TokenStart::Operator;
    case L'^':
    case L'\\':
        return TokenStart::TwoDimensional;
    default:
        return TokenStart::Other;
    }
}

BruchCalcObj::TokenStart BruchCalcObj::PlainTokenStart(wchar_t c) const {
    if (!IsNameCharacter(c) && decimalSeparator_ && c == decimalSeparator_) return TokenStart::Number;
    return OrdinaryTokenStart(c);
}

void BruchCalcObj::MakeTokenStarts() {
    // The same for every line but the separators: the table without them is made once.
    static const std::array<TokenStart, 128> plain = [] {
        std::array<TokenStart, 128> table{};
        for (unsigned c = 0; c < 128; ++c) table[c] = OrdinaryTokenStart(static_cast<wchar_t>(c));
        table['"'] = TokenStart::Quote;
        return table;
    }();
    tokenStarts_ = plain;
    // Quotes are read before anything else; the list separator comes next, then names, then
    // the decimal separator.
    const auto decimal = static_cast<std::uint32_t>(decimalSeparator_);
    if (decimal && decimal < 128 && decimal != '"' && tokenStarts_[decimal] != TokenStart::Name)
        tokenStarts_[decimal] = TokenStart::Number;
    const auto separator = static_cast<std::uint32_t>(listSeparator_[0]);
    if (separator && separator < 128 && separator != '"') tokenStarts_[separator] = TokenStart::Separator;
}

BruchCalcObj::TokenStart BruchCalcObj::TokenStartOf(wchar_t c) const {
    if (static_cast<std::uint32_t>(c) < 128) return tokenStarts_[c];
    if (c == listSeparator_[0]) return TokenStart::Separator;
    return PlainTokenStart(c);
}

template <bool outermost>
bool BruchCalcObj::ScanOperand(unsigned end, ScanState& s) {
    // The scanner runs once for every token of every pass, so its state lives in locals while
    // it runs and goes back into the record when it stops; only whether the token is the pass's
    // first stays in the record, since just '^' and '\\' ask it and registers are scarce.
    const wchar_t* const text = text_;
    unsigned pos = s.pos;
    int depth = s.bracketDepth;
    bool lastOperator = s.lastWasOperator;
    bool sign = s.sign;
    bool lastOperand = s.lastWasOperand;
    // Whether this pass writes the tail record (see TakeTail below), and the column of the
    // token being read, by which the record tells what lies behind a given column.
    bool recording = false;
    unsigned tokenAt = pos;
    auto stop = [&](bool result) {
        if (recording && result) tail_.Finish(static_cast<int>(pos), depth, lastOperator, sign, lastOperand);
        s.pos = pos;
        s.bracketDepth = depth;
        s.lastWasOperator = lastOperator;
        s.sign = sign;
        s.lastWasOperand = lastOperand;
        return result;
    };
    auto fail = [&](unsigned column) {
        Fail(column);
        return stop(false);
    };
    auto skipBlanks = [&] {
        while (pos < end && text[pos] == L' ') ++pos;
    };
    // Whether the pass may stop short (see below): only once the found operator's right operand
    // has ended, which is noted here rather than asked of the scan record behind every token.
    bool mayStopShort = false;
    auto endOperand = [&] {
        if (s.opDepth == depth && s.rightEnd == -1) {
            s.rightEnd = static_cast<int>(pos) - 1;
            mayStopShort = (s.stopBehindOperand || s.reuseTail) && s.opDepth < 64;
        }
        lastOperand = true;
    };
    auto startOperand = [&](unsigned at) {
        if (!s.found) {
            s.leftStart = static_cast<int>(at);
            s.operandDepth = depth;
        }
    };
    // The depths below the operator's whose bracket-start entries were written since the
    // operator was found: they hold -1 or a position behind it, so no later operator at those
    // depths can take its place.
    std::uint64_t rewrittenBelow = 0;
    auto setBracketStart = [&](int value) {
        s.BracketStart(depth) = value;
        if (s.found && depth < 64) rewrittenBelow |= std::uint64_t(1) << depth;
        if (recording) tail_.Note(depth, tokenAt, value);
    };
    // Takes (1) or passes over (0) a '^' or '\\' at column at; -1 when no operand stands before
    // it. Everything but the scan record is handed in, so that the scanner's own state stays
    // in registers.
    auto takeTwoDimensional = [&s](wchar_t op, unsigned at, int atDepth, bool first, bool operandBefore) {
        const int left = atDepth < s.operandDepth ? s.BracketStart(atDepth) : s.leftStart;
        // The left operand must lie in this pass before the operator: the bracket-start table
        // keeps what the previous pass saw further on.
        const bool operandInPass =
            left >= 0 && static_cast<unsigned>(left) >= s.passStart && static_cast<unsigned>(left) < at;
        if (!s.found) {
            if (first) return 0;  // passed over: shown as plain text
            if (!operandBefore) return -1;  // nothing stands before it
            if (!operandInPass) return 0;
        } else {
            const int open = s.BracketStart(atDepth);
            if (atDepth >= s.opDepth || open == -1 || open >= s.leftStart || !operandBefore || !operandInPass)
                return 0;
        }
        s.leftStart = left;
        s.opPos = static_cast<int>(at);
        s.op = op;
        s.opDepth = atDepth;
        s.found = true;
        s.rightEnd = -1;
        return 1;
    };

    // Kept in a register: behind every name the scanner asks whether a number follows. Without
    // a decimal separator a digit stands in for it, which starts a number anyway.
    const wchar_t decimal = decimalSeparator_ ? decimalSeparator_ : L'0';
    auto startsNumber = [decimal](wchar_t c) { return IsDigit(c) || c == decimal; };
    // Every token ends with the blanks behind it skipped, so only the first one starts at blanks.
    skipBlanks();
    if (pos >= end) {
        lastOperator = sign = false;
        return stop(true);
    }
    for (;;) {
        // A token begins before the end: that was asked before the first one and is asked
        // behind every one.
        const bool previousOperator = lastOperator;
        const bool previousSign = sign;
        lastOperator = sign = false;
        tokenAt = pos;
        wchar_t c = text[pos];
        TokenStart kind = TokenStartOf(c);
        // Quotes and the list separator are the last kinds, so most tokens pass both with one test.
        if (kind >= TokenStart::Quote) {
            if (kind == TokenStart::Quote) {
                do {
                    const unsigned open = pos++;
                    while (pos < end && text[pos] != L'"') ++pos;
                    if (pos < end) {
                        ++pos;
                    } else {
                        s.unterminated = static_cast<int>(open);
                        if (recording) tail_.unterminated = s.unterminated;
                    }
                    skipBlanks();
                } while (pos < end && text[pos] == L'"');
                if (pos >= end) return stop(true);
                c = text[pos];
                kind = TokenStartOf(c);
            }
            if (kind == TokenStart::Separator) {
                if (std::wcsncmp(text + pos, listSeparator_, listSeparatorLength_) == 0) {
                    if (++pos >= end) return stop(true);
                    c = text[pos];
                }
                kind = PlainTokenStart(c);
            }
        }

        // Whether the token ends an operand; that is settled behind the blanks that follow it.
        bool operandEnds = true;
        switch (kind) {
        case TokenStart::Name: {
            // A name: built-in names, names of the user's, labels and names in apostrophes,
            // blanks between them; a number or an opening bracket may follow.
            const unsigned tokenStart = pos;
            startOperand(pos);
            do {
                if (c == L'[' || c == L'\'') {
                    const wchar_t close = c == L'[' ? L']' : L'\'';
                    unsigned closing = pos + 1;
                    while (closing < end && text[closing] != close) ++closing;
                    if (closing >= end) return fail(pos);
                    if (c == L'[' && markLabels_) {
                        for (unsigned i = pos + 1; i < closing; ++i)
                            if (text[i] == L'_') {
                                s.labelIndexPos = static_cast<int>(i);
                                if (recording) {
                                    tail_.labelIndexAt = static_cast<int>(tokenAt);
                                    tail_.labelIndex = s.labelIndexPos;
                                }
                                break;
                            }
                    }
                    pos = closing + 1;
                } else {
                    // A built-in name is one token, and so is a name of the user's that is none.
                    const unsigned behind = BuiltinEnd(pos);
                    if (behind > pos) {
                        pos = std::min(behind, end);
                    } else {
                        do ++pos;
                        while (pos < end && IsAsciiLetter(text[pos]));
                    }
                }
                skipBlanks();
                c = pos < end ? text[pos] : 0;
            } while (IsNameCharacter(c));
            if (startsNumber(c)) {
                const unsigned behind = NumberEnd(pos);
                if (behind <= pos) return fail(pos);
                pos = std::min(behind, end);
            } else if (c == L'(') {
                setBracketStart(static_cast<int>(tokenStart));
                ++depth;
                ++pos;
                operandEnds = lastOperand = false;
            }
            break;
        }
        case TokenStart::Number: {
            startOperand(pos);
            const unsigned behind = NumberEnd(pos);
            if (behind <= pos) return fail(pos);
            pos = std::min(behind, end);
            break;
        }
        case TokenStart::Open:
            setBracketStart(static_cast<int>(pos));
            ++depth;
            ++pos;
            operandEnds = lastOperand = false;
            break;
        case TokenStart::Close:
            setBracketStart(-1);
            if (depth < 1) return fail(pos);
            --depth;
            ++pos;
            break;
        case TokenStart::Operator: {
            operandEnds = false;
            sign = c == L'+' || c == L'-';
            if (previousOperator && !(sign && !previousSign)) return fail(pos);
            const wchar_t next = pos + 1 < end ? text[pos + 1] : 0;
            const bool pair = (c == L'>' && next == L'=') || (c == L'<' && (next == L'=' || next == L'>')) ||
                              (c == L'|' && next == L'|');
            pos += pair ? 2 : 1;
            lastOperator = true;
            lastOperand = false;
            setBracketStart(-1);
            break;
        }
        case TokenStart::TwoDimensional: {
            operandEnds = false;
            if (previousOperator) return fail(pos);
            unsigned after = pos + 1;
            while (after < end && text[after] == L' ') ++after;
            if (after < end && (text[after] == L'*' || text[after] == L'/' || text[after] == L'\\'))
                return fail(after);
            const bool foundBefore = s.found;
            const int taken = takeTwoDimensional(c, pos, depth, s.firstToken, lastOperand);
            if (taken < 0) return fail(pos);
            if (taken > 0) {
                if (!foundBefore) rewrittenBelow = 0;
                mayStopShort = false;
            }
            ++pos;
            lastOperator = true;
            lastOperand = false;
            break;
        }
        default:
            return fail(pos);
        }
        s.firstToken = false;
        skipBlanks();
        if (operandEnds) endOperand();
        if (pos >= end) return stop(true);
        if (!outermost && depth == 0 && !sign) return stop(true);
        if (mayStopShort) {
            // A nested group's scan stops where it first comes back to depth 0, so no operator
            // there can follow the found one.
            const std::uint64_t below = ((std::uint64_t(1) << s.opDepth) - 1) & (outermost ? ~0ull : ~1ull);
            if ((rewrittenBelow & below) == below) {
                if (s.stopBehindOperand) {
                    // The next pass starts behind the operand, where no operator went before.
                    scanStoppedShort_ = true;
                    lastOperator = sign = false;
                    return stop(true);
                }
                // From here on the pass takes no other operator, and what the scan does on to
                // the end depends only on the column: the depth, the last token and the errors
                // are the same for every pass that gets here. The first pass that does records
                // it; the later ones take it from the record.
                mayStopShort = false;
                if (tail_.phase == TailRecord::Phase::Complete && pos >= tail_.start) {
                    TakeTail(pos, s);
                    pos = tail_.endPos;
                    depth = tail_.endDepth;
                    lastOperator = tail_.endOperator;
                    sign = tail_.endSign;
                    lastOperand = tail_.endOperand;
                    return stop(true);
                }
                if (tail_.phase == TailRecord::Phase::None) {
                    tail_.phase = TailRecord::Phase::Recording;
                    tail_.start = pos;
                    recording = true;
                }
            }
        }
    }
}

unsigned BruchCalcObj::ReadNumberEnd(unsigned pos) {
    unsigned& known = tokenEnds_[pos].number;
    // Most numbers are a few digits before an operator or a bracket, and reading them whole
    // would end behind the digits: nothing after them could continue the number.
    unsigned digitsEnd = pos;
    while (IsDigit(text_[digitsEnd])) ++digitsEnd;
    const wchar_t next = text_[digitsEnd];
    if (digitsEnd > pos && digitsEnd - pos < 10 && next < 0x80 && !IsAsciiLetter(next) && next != L' ' &&
        next != L'%' && next != decimalSeparator_) {
        known = digitsEnd + 1;
        return digitsEnd;
    }
    unsigned behind = pos;
    int error = 0;
    FractionRec fraction;
    // A number that is no mixed fraction was read as a decimal already: reading it again
    // from the same place would end at the same character.
    if (!format_.ReadFraction(text_, behind, error, fraction) || error) {
        behind = pos;
        format_.ReadDecimal(text_, behind, error);
    }
    known = (error ? pos : behind) + 1;
    return known - 1;
}

unsigned BruchCalcObj::ReadBuiltinEnd(unsigned pos) {
    std::uint32_t letters = 0;
    for (unsigned i = 0; i < BuiltinMaxNameLength && IsAsciiLetter(text_[pos + i]); ++i)
        letters |= static_cast<std::uint32_t>((text_[pos + i] & 0x1F)) << (5 * i);
    Scratch::BuiltinLength& kept = scratch_.builtinLengths[(letters ^ (letters >> 9) ^ (letters >> 19)) & 0xFF];
    if (kept.letters != letters) {
        unsigned behind = pos;
        if (LookupBuiltinName(behind, text_) == NoBuiltin) behind = pos;
        kept = {letters, behind - pos};
    }
    tokenEnds_[pos].builtin = pos + kept.length + 1;
    return pos + kept.length;
}

// --- runs ---

namespace {

// Per character below 128: the piece mark it gives (BruchCalcObj::PieceMarks) and whether it
// may end a piece of a run ('"', '(' and ')'), so that a run's ordinary characters cost one
// look-up each.
constexpr unsigned RunBoundary = 16;
struct RunCharacters {
    unsigned char table[128] = {};
    constexpr RunCharacters(unsigned product, unsigned labelOpen, unsigned labelClose, unsigned quote) {
        table[static_cast<int>('*')] = static_cast<unsigned char>(product);
        table[static_cast<int>('[')] = static_cast<unsigned char>(labelOpen);
        table[static_cast<int>(']')] = static_cast<unsigned char>(labelClose);
        table[static_cast<int>('"')] = static_cast<unsigned char>(quote | RunBoundary);
        table[static_cast<int>('(')] = RunBoundary;
        table[static_cast<int>(')')] = RunBoundary;
    }
};

}  // namespace

bool BruchCalcObj::LayoutRun(unsigned start, unsigned length, int h, GroupStack& stack, int x,
                             int& width, bool openFirst) {
    static constexpr RunCharacters kinds(PieceProduct, PieceLabelOpen, PieceLabelClose, PieceQuote);
    if (openFirst && !NewElement(h, stack.Top(), x + width)) return false;
    const unsigned end = start + length;
    unsigned piece = start;
    unsigned marks = 0;  // what the piece's characters so far hold
    bool quoted = false;
    const wchar_t* const text = text_;  // kept in a register while the characters are passed
    for (unsigned i = start; i < end; ++i) {
        const wchar_t c = text[i];
        const unsigned kind = static_cast<std::uint32_t>(c) < 128 ? kinds.table[c] : 0;
        if (kind == 0) continue;
        if (kind & RunBoundary) {
            if (c == L'"') {
                if (!quoted) {
                    if (!LayoutPiece(piece, i - piece, marks, h, stack, x, width)) return false;
                    piece = i;
                    marks = 0;
                }
                quoted = !quoted;
            } else if (quoted) {
            } else if (c == L'(') {
                if (!LayoutPiece(piece, i - piece, marks, h, stack, x, width) ||
                    !NewElement(h, count_ + 1, x + width))
                    return false;
                stack.Push(count_);
                piece = i;
                marks = 0;
            } else {
                if (!LayoutPiece(piece, i + 1 - piece, marks, h, stack, x, width)) return false;
                piece = i + 1;
                marks = 0;
                if (stack.top > 1) {
                    const int inner = stack.Top();
                    const int outer = stack.entries[stack.top - 1];
                    RaiseBelow(outer, extentBelow_[inner]);
                    RaiseAbove(outer, extentAbove_[inner]);
                    stack.Pop();
                    if (i + 1 < end && !NewElement(h, stack.Top(), x + width)) return false;
                }
            }
        }
        marks |= kind & ~RunBoundary;
    }
    return LayoutPiece(piece, end - piece, marks, h, stack, x, width);
}

bool BruchCalcObj::LayoutPiece(unsigned start, unsigned length, unsigned marks, int h, GroupStack& stack,
                               int x, int& width) {
    if (length == 0) return true;
    const wchar_t* piece = text_ + start;
    // Most pieces hold no product, label or comment: they are measured and shown as written.
    if (marks == 0) {
        width += Width(piece, length);
        display_.Append(piece, length);
        return true;
    }
    // A piece with a '*' is shown with centred dots, marked in a copy; short pieces, the usual
    // ones, are copied into a buffer on the stack.
    wchar_t local[64];
    if (marks & PieceProduct) {
        wchar_t* copy = local;
        if (length > sizeof local / sizeof *local) {
            scratch_.piece.resize(length);
            copy = scratch_.piece.data();
        }
        MarkProducts(piece, length, copy);
        piece = copy;
    }
    if (markLabels_) {
        int pieceWidth = 0;
        if (!LayoutLabels(piece, length, marks, h, stack, x + width, pieceWidth)) return false;
        width += pieceWidth;
        return true;
    }
    width += Width(piece, length);
    display_.Append(piece, length);
    return true;
}

void BruchCalcObj::MarkProducts(const wchar_t* piece, unsigned length, wchar_t* marked) {
    int labels = 0;
    for (unsigned i = 0; i < length; ++i) {
        wchar_t c = piece[i];
        if (c == L'[') {
            ++labels;
        } else if (c == L']') {
            if (labels > 0) --labels;
        } else if (c == L'*' && labels == 0) {
            c = CentredDot;
        }
        marked[i] = c;
    }
}

bool BruchCalcObj::LayoutLabels(const wchar_t* run, unsigned length, unsigned marks, int h, GroupStack& stack,
                                int x, int& width) {
    auto measure = [this](const wchar_t* text, unsigned n) {
        return editor_.MeasureSegmentedText(text, n, true).width;
    };
    auto appendPlain = [&](unsigned from, unsigned to) {
        width += measure(run + from, to - from);
        display_.Append(run + from, to - from);
    };
    // Most pieces hold no label at all: they are measured and shown as they are, without a
    // look for segments when they open none.
    if (!(marks & PieceLabelClose)) {
        width += marks & (PieceLabelOpen | PieceQuote) ? measure(run, length)
                                                        : Width(run, length);
        display_.Append(run, length);
        return true;
    }
    unsigned piece = 0;
    bool quoted = false;
    // Since the piece began: the last '[' and the first '[' or '"', quoted or not; since that
    // '[': the first '_' and whether a (quoted) ']' came.
    int open = -1;
    int firstSegment = -1;
    int index = -1;
    bool closedInside = false;
    for (unsigned i = 0; i < length; ++i) {
        const wchar_t c = run[i];
        if (c == L'[' || c == L'"') {
            if (firstSegment < 0) firstSegment = static_cast<int>(i);
            if (c == L'[') {
                open = static_cast<int>(i);
                index = -1;
                closedInside = false;
                continue;
            }
            quoted = !quoted;
        }
        if (c == L'_') {
            if (index < 0 && open >= 0) index = static_cast<int>(i);
            continue;
        }
        if (c != L']') continue;
        if (quoted) {
            closedInside = true;
            continue;
        }
        if (index < 0) {
            appendPlain(piece, i + 1);
        } else {
            const unsigned u = static_cast<unsigned>(index);
            const unsigned o = static_cast<unsigned>(open);
            // The usual label stands alone: nothing before it opens a segment, and no quoted ']'
            // inside it. Its three measurements are then a plain run and single segments.
            const bool alone = firstSegment == open && !closedInside;
            TextMeasurer::LabelWidths label;
            if (alone) {
                label = editor_.MeasureLabel(run + o, u - o, i + 1 - o);
                if (o > piece) width += Width(run + piece, o - piece);
                width += label.beforeIndex;
                display_.Append(run + piece, u - piece);
            } else {
                appendPlain(piece, u);
            }
            if ((editor_.LabelStyle() & 0x32) == 0x32) width += Width(L" ", 1);
            display_.Push(L' ');
            if (!NewElement(h, stack.Top(), x + width)) return false;
            SetLevel(count_, Level(count_) + 1);
            display_.Append(run + u + 1, i - u);
            if (alone)
                width += label.whole - label.throughIndex;
            else
                width += measure(run + open, i + 1 - open) - measure(run + open, u + 1 - open);
            if (!NewElement(h, stack.Top(), x + width)) return false;
            RaiseBelow(h, 1);
            RaiseBelow(stack.Top(), 1);
        }
        piece = i + 1;
        open = firstSegment = index = -1;
    }
    if (piece >= length) return true;
    if (firstSegment < 0) {
        // Nothing behind the last label opens a segment: measured as a plain run.
        width += Width(run + piece, length - piece);
        display_.Append(run + piece, length - piece);
    } else {
        appendPlain(piece, length);
    }
    return true;
}

// --- powers and fractions ---

int BruchCalcObj::LayoutOperand(unsigned start, unsigned end, int levelStep, int x, int& first, int& last) {
    SetLevel(count_ + 1, Level(count_) + levelStep);
    first = count_ + 1;
    bool fa = false;
    bool fb = false;
    const int width = LayoutTerm(start, end, x, fa, fb, count_ + 1, true);
    last = count_;
    return width;
}

void BruchCalcObj::HideOperandBrackets(unsigned displayStart, unsigned start, unsigned end) {
    if (showAllBrackets_) return;
    // The operand is shown in the order it is written, so only one whose text begins with a
    // bracket can show one first.
    while (start < end && text_[start] == L' ') ++start;
    if (start >= end || text_[start] != L'(') return;
    const unsigned length = static_cast<unsigned>(display_.Size());
    DisplayString::SkipMarkersAndBlanks(display_.Data(), length, displayStart);
    DisplayString::HideBracketPair(display_.Data(), length, displayStart);
}

bool BruchCalcObj::LayoutOperator(const ScanState& s, int h, int raise, GroupStack& stack, int x, int& width) {
    const int level = Level(h);
    const int d = depth_;
    const int k = stack.Top();
    const bool fraction = s.op == L'\\';
    const unsigned opPos = static_cast<unsigned>(s.opPos);
    const unsigned leftStart = static_cast<unsigned>(s.leftStart);
    const unsigned rightEnd = static_cast<unsigned>(s.rightEnd + 1);
    int numerator = 0, denominator = 0;
    int numFirst = 0, numLast = -1, denFirst = 0, denLast = -1;
    unsigned denStart = 0, denEnd = 0;
    bool exponentDone = false, numeratorDone = false, denominatorDone = false;
    auto spanOf = [this](int first) {
        return extentAbove_[first] + extentBelow_[first];
    };
    auto layoutExponent = [&] {
        const unsigned at = static_cast<unsigned>(display_.Size());
        int first, last;
        width += LayoutOperand(opPos + 1, rightEnd, -raise, x + width, first, last);
        const int t = spanOf(first) + raise;
        RaiseAbove(h, t);
        RaiseAbove(k, t);
        HideOperandBrackets(at, opPos + 1, rightEnd);
        exponentDone = true;
    };
    auto layoutNumerator = [&] {
        const unsigned at = static_cast<unsigned>(display_.Size());
        numerator = LayoutOperand(leftStart, opPos, -1, x + width, numFirst, numLast);
        const int t = spanOf(numFirst) + 1;
        RaiseAbove(h, t);
        RaiseAbove(k, t);
        HideOperandBrackets(at, leftStart, opPos);
        numeratorDone = true;
    };
    auto layoutDenominator = [&] {
        denStart = static_cast<unsigned>(display_.Size());
        denominator = LayoutOperand(opPos + 1, rightEnd, 1, x + width, denFirst, denLast);
        const int t = spanOf(denFirst) + 1;
        RaiseBelow(h, t);
        RaiseBelow(k, t);
        HideOperandBrackets(denStart, opPos + 1, rightEnd);
        denEnd = static_cast<unsigned>(display_.Size());
        denominatorDone = true;
    };

    const int savedOnRow = onRowDepth_;
    onRowDepth_ = d;
    SetMark(offRowMarks_, d, -1);
    SetMark(onRowMarks_, d, count_);
    if (level < 1 && !fraction)
        layoutExponent();
    else if (level < 1)
        layoutNumerator();
    else if (fraction)
        layoutDenominator();
    onRowDepth_ = savedOnRow;
    SetMark(onRowMarks_, d, -1);

    int barEnd = 0;
    if (fraction) {
        if (!NewElement(h, k, x + width)) return false;
        display_.Push(DisplayString::BarMark);
        if (!NewElement(h, k, x + width)) return false;
        barEnd = count_;
    }
    const unsigned barDisplayEnd = static_cast<unsigned>(display_.Size());

    const bool offRow = Level(h) != 0;
    int& referenceDepth = offRow ? offRowDepth_ : onRowDepth_;
    const int savedReference = referenceDepth;
    referenceDepth = d;
    SetMark(offRow ? offRowMarks_ : onRowMarks_, d, count_);

    // The operand the first part left is laid out now; with the group's level unchanged in
    // between, that is the one its level asks for.
    if (!fraction) {
        if (!exponentDone) layoutExponent();
    } else if (!numeratorDone) {
        layoutNumerator();
        // The denominator was laid out first; the display shows the numerator, the bar and the
        // denominator in the order of the term.
        display_.SwapOuterParts(denStart, denEnd - denStart, barDisplayEnd - denEnd);
    } else if (!denominatorDone) {
        layoutDenominator();
    }
    referenceDepth = savedReference;

    if (fraction) {
        const bool numeratorWider = denominator < numerator;
        const int shift = std::abs(denominator - numerator) / 2;
        width += numeratorWider ? numerator : denominator;
        const int first = numeratorWider ? denFirst : numFirst;
        const int last = numeratorWider ? denLast : numLast;
        for (int e = first; e <= last; ++e) xPositions_.Set(e, xPositions_[e] + shift);
        xPositions_.Set(barEnd, x + width);
    }
    return true;
}

// --- spacing ---

void BruchCalcObj::SpaceGroup(int h, bool fa, bool forOperator, bool fb, bool d) {
    const int last = count_;  // the last element opened takes part
    const int level = Level(h);
    const int previous = Level(h - 1);
    const bool nearer = std::abs(level) < std::abs(previous);
    const bool o = (level >= 1 && !fa && forOperator) || (level < 1 && !fb && d);
    const bool v = (level < 1 && !fa && forOperator) || (level >= 1 && !fb && d);
    // The gap to the rows around decides only some of the cases below; it is measured before
    // the group's extents grow.
    const bool gapDecides = (nearer && v) || (o && std::abs(previous) > std::abs(level));
    const int gap = !gapDecides ? 0 : nearer ? OtherSideGap(h, last) : SameSideGap(h, last);
    int u = 0;
    if (o) {
        if (level < 1)
            RaiseBelow(h, extentBelow_[h] + 1);
        else
            RaiseAbove(h, extentAbove_[h] + 1);
        u = 1;
    }
    if (v) {
        if (level < 1)
            RaiseAbove(h, extentAbove_[h] + 1);
        else
            RaiseBelow(h, extentBelow_[h] + 1);
        ++u;
    }
    const int diff = u + 1 - gap;
    if (nearer && v) {
        if (diff == 2)
            ShiftLevels(true, h, last);
        else if (diff < 1)
            ShiftLevels(false, h, last);
        return;
    }
    if (o && (std::abs(previous) <= std::abs(level) || diff > 0)) ShiftLevels(true, h, last);
}

void BruchCalcObj::ShiftLevels(bool away, int s, int last) {
    const bool above = Level(s) <= 0;
    const int step = above == away ? -1 : 1;
    for (int e = std::max(s, 1); e <= last; ++e) SetLevel(e, Level(e) + step);
}

int BruchCalcObj::SameSideGap(int s, int last) const {
    const int reference = Level(Mark(offRowMarks_, offRowDepth_));
    int gap = -1;
    for (int e = std::max(s, 1); e <= last; ++e) {
        const int g = std::abs(reference - Level(e)) - OwnSideExtent(e);
        if (gap == -1 || g < gap) gap = g;
    }
    return gap;
}

int BruchCalcObj::OtherSideGap(int s, int last) const {
    const int reference = Level(Mark(onRowMarks_, onRowDepth_));
    int gap = -1;
    for (int e = std::max(s, 1); e <= last; ++e) {
        const int other = Level(e) <= 0 ? extentBelow_[e] : extentAbove_[e];
        const int g = std::abs(reference - Level(e)) - other;
        if (gap == -1 || g < gap) gap = g;
    }
    return gap;
}

void BruchCalcObj::MoveGroup(int savedOnRow, int savedOffRow, int h) {
    const int offMark = Mark(offRowMarks_, savedOffRow);
    if (savedOnRow > 0 && savedOffRow > 0) {
        const int onMark = Mark(onRowMarks_, savedOnRow);
        const int push = std::max(0, extentBelow_[h] + extentAbove_[h] + 2 -
                                         std::abs(Level(offMark)) + std::abs(Level(onMark)));
        for (int e = std::max(onMark + 1, 1); e <= std::min(offMark, count_); ++e)
            SetLevel(e, Level(e) + (Level(e) < 1 ? -push : push));
    }
    const int pull = OwnSideExtent(h) + 1 - std::abs(Level(offMark) - Level(h));
    if (pull > 0)
        for (int e = std::max(h, 1); e <= count_; ++e) SetLevel(e, Level(e) + (Level(e) <= 0 ? pull : -pull));
}
