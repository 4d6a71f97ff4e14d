#pragma once
// The two-dimensional layout of a formula's term: fractions written a\b stand over a bar,
// exponents written a^b are raised, '*' becomes a centred dot, label indexes ([v_max]) are
// lowered. The layout writes the display string and the per-element levels, positions,
// extents and bracket groups of the line record, and returns the term's width. It never
// refuses a text: a term it cannot lay out leaves the line plain (noLayout), with the column
// of the error when it found one.

#include "editor/BruchType.h"
#include "editor/TextMeasurer.h"
#include "expr/ZahlArrObj.h"
#include "expr/ZahlFormatObj.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

class BruchCalcObj {
public:
    static constexpr int MaxElements = 16383;  // what the two index characters of a marker hold
    static constexpr int MaxDepth = 50;        // nesting of counted groups
    // Nesting of all group layouts, bases of powers included, so that a pathological term
    // fails cleanly instead of exhausting the stack.
    static constexpr int MaxGroupNesting = 4 * MaxDepth;

    // One layout array of the line being laid out. It reads 0 where nothing was written and
    // is handed to the line record at the end, so that the record gets one buffer of the size
    // used; only that part is emptied for the next line. Its size is kept ahead of the
    // elements (see NewElement), so reading and writing its entries needs no size check: a
    // layout touches no entry more than two behind its last element.
    template <typename T>
    class Column {
    public:
        std::size_t Size() const { return values_.size(); }
        // The entries, as a layout reads and writes them; valid until the column grows.
        class View {
        public:
            View() = default;
            View(T* values, std::size_t size) : values_(values), size_(size) {}
            T operator[](int i) const {
                assert(static_cast<std::size_t>(i) < size_);
                return values_[i];
            }
            void Set(int i, T value) {
                assert(static_cast<std::size_t>(i) < size_);
                values_[i] = value;
            }

        private:
            T* values_ = nullptr;
            std::size_t size_ = 0;
        };
        View Entries() { return View(values_.data(), values_.size()); }
        void Reserve(std::size_t size) {
            if (size > values_.size()) values_.resize(std::max<std::size_t>(size, 2 * values_.size()), T(0));
        }
        // The array takes the first kept of the used entries; the caller knows that those
        // behind them are 0, which an array reads where it holds nothing.
        template <typename Array>
        void MoveTo(Array& array, std::size_t used, std::size_t kept) {
            used = std::min(used, values_.size());
            array.Assign(values_.data(), std::min(kept, used));
            std::fill_n(values_.begin(), used, T(0));
        }
        void Reset(std::size_t used) { std::fill_n(values_.begin(), std::min(used, values_.size()), T(0)); }

    private:
        std::vector<T> values_;
    };

    // The display string being built: markers are appended for every element, so appending is
    // kept to a size check and a copy.
    class DisplayBuffer {
    public:
        std::size_t Size() const { return size_; }
        wchar_t* Data() { return chars_.data(); }
        void Assign(const wchar_t* text, std::size_t count) {
            size_ = 0;
            Append(text, count);
        }
        void Append(const wchar_t* text, std::size_t count) {
            Reserve(count);
            wchar_t* const to = chars_.data() + size_;
            // Most pieces are a few characters long: two copies of a fixed size that overlap
            // cost less than a call to the library's copy.
            if (count >= 4 && count <= 8) {
                std::memcpy(to, text, 4 * sizeof(wchar_t));
                std::memcpy(to + count - 4, text + count - 4, 4 * sizeof(wchar_t));
            } else if (count >= 2 && count < 4) {
                std::memcpy(to, text, 2 * sizeof(wchar_t));
                std::memcpy(to + count - 2, text + count - 2, 2 * sizeof(wchar_t));
            } else if (count == 1) {
                *to = *text;
            } else {
                std::copy(text, text + count, to);
            }
            size_ += count;
        }
        // Turns the parts A M C that begin at start (A first long, M middle long, C up to the
        // end) into C M A.
        void SwapOuterParts(std::size_t start, std::size_t first, std::size_t middle) {
            wchar_t* const a = chars_.data() + start;
            const std::size_t last = size_ - start - first - middle;
            spare_.assign(a, a + first + middle);
            std::copy(a + first + middle, a + first + middle + last, a);
            std::copy(spare_.begin() + static_cast<std::ptrdiff_t>(first), spare_.end(), a + last);
            std::copy(spare_.begin(), spare_.begin() + static_cast<std::ptrdiff_t>(first), a + last + middle);
        }
        void Push(wchar_t c) {
            Reserve(1);
            chars_[size_++] = c;
        }
        void Push(wchar_t a, wchar_t b, wchar_t c) {
            Reserve(3);
            wchar_t* at = chars_.data() + size_;
            at[0] = a;
            at[1] = b;
            at[2] = c;
            size_ += 3;
        }

    private:
        void Reserve(std::size_t more) {
            if (size_ + more > capacity_) Grow(more);
        }
        [[gnu::noinline]] void Grow(std::size_t more) {
            chars_.resize(std::max(size_ + more, 2 * capacity_ + 64));
            capacity_ = chars_.size();
        }

        std::vector<wchar_t> chars_;
        std::size_t size_ = 0;
        std::size_t capacity_ = 0;  // of chars_, kept apart: every append checks it
        std::vector<wchar_t> spare_;  // for SwapOuterParts
    };

    // Working buffers of a layout, which the caller may keep from line to line.
    struct Scratch {
        Column<std::int16_t> levels;
        Column<std::int32_t> xPositions;
        Column<std::int16_t> extentAbove;
        Column<std::int16_t> extentBelow;
        Column<std::int16_t> bracketGroup;
        DisplayBuffer display;
        template <typename Action>
        void ForEachColumn(Action action) {
            action(levels);
            action(xPositions);
            action(extentAbove);
            action(extentBelow);
            action(bracketGroup);
        }
        // Per column of the text: where the number or the built-in name read there ends,
        // plus one; 0 while not read. The scanner passes over the same text again for every
        // operator a pass finds and for every nested operand, and reading numbers and looking
        // up names costs far more than the rest of a scan.
        struct TokenEnds {
            unsigned number;
            unsigned builtin;
        };
        std::vector<TokenEnds> tokenEnds;
        // How many letters of a letter run the built-in name at its start takes, by the run's
        // first letters in upper case (the most a lookup reads): the same names come back
        // from line to line, and a lookup compares against the whole table.
        struct BuiltinLength {
            std::uint32_t letters;  // 5 bits per letter, 0 for an empty entry
            unsigned length;
        };
        std::array<BuiltinLength, 256> builtinLengths{};
        std::wstring piece;  // a long piece of a run, marked for display
    };

    BruchCalcObj(TextMeasurer& editor, BruchType& line, const ZahlFormatObj& format,
                 bool showAllBrackets, bool markLabels, Scratch* scratch = nullptr);

    // Lays out the term that begins at column termStart of the line's text from x; everything
    // before it is the name part, which begins the display string as it is written. Returns the
    // term's width; 0 with noLayout set when it cannot be laid out.
    int Layout(unsigned termStart, int x);
    // The same layout with every pass of the outermost group scanning on to the end of the
    // term: slow on long lines, but it is what the quicker layouts must give.
    int LayoutWithWholeScans(unsigned termStart, int x);

private:
    // A table indexed by depth that lives on the stack while it is small, since every group
    // layout makes two of them.
    class DepthTable {
    public:
        explicit DepthTable(int fill) : fill_(fill) { small_.fill(fill); }
        // Depths count brackets opened and not yet closed, so they are never negative.
        int& operator[](int depth) {
            assert(depth >= 0);
            return depth < static_cast<int>(small_.size()) ? small_[depth] : Deep(depth);
        }

    private:
        [[gnu::noinline]] int& Deep(int depth);
        std::array<int, 16> small_;
        std::vector<int> large_;
        int fill_;
    };

    // Per parenthesis depth inside a group, the element whose extents size those parentheses.
    struct GroupStack {
        DepthTable entries{0};
        int top = 1;
        int Top() { return entries[top]; }
        void Push(int element) { entries[++top] = element; }
        void Pop() { --top; }
    };

    // What the scanner knows; some of it is fresh for every pass of a group's loop.
    struct ScanState {
        unsigned pos = 0;
        unsigned passStart = 0;
        int opPos = -1;
        wchar_t op = 0;
        DepthTable bracketStart{-1};
        int bracketDepth = 0;
        int leftStart = -1;
        int rightEnd = -1;
        int opDepth = -1;
        bool firstToken = true;
        int operandDepth = 0;
        bool found = false;
        bool sign = false;
        bool lastWasOperator = false;
        bool lastWasOperand = false;
        int labelIndexPos = -1;
        int unterminated = -1;
        // Whether a pass may end once its operator's right operand is complete (see Layout).
        bool stopBehindOperand = false;
        // Whether a pass that scans on to the end may take the rest from the tail record.
        bool reuseTail = false;
        void NewPass();
        int& BracketStart(int depth);
    };

    // What the scan of an outermost pass does from where its operator is settled on to the end
    // of the term (see Layout): every later pass would do just the same from where it gets there.
    struct TailRecord {
        enum class Phase { None, Recording, Complete };
        Phase phase = Phase::None;
        unsigned start = 0;
        // Per bracket depth, the last bracket-start entry written: the column of the token that
        // wrote it (plus one; 0 for none) and the value.
        struct Write {
            unsigned at;
            int depth;
            int value;
        };
        std::vector<Write> lastWrites;  // indexed by depth while recording, then by column
        int labelIndexAt = -1;  // column of the label that set the label index, and the index
        int labelIndex = -1;
        int unterminated = -1;
        unsigned endPos = 0;
        int endDepth = 0;
        bool endOperator = false;
        bool endSign = false;
        bool endOperand = false;
        void Clear();
        void Note(int depth, unsigned at, int value);
        // Sorts the last writes by column, once the scan reaches the end.
        void Finish(int endColumn, int depth, bool lastOperator, bool sign, bool lastOperand);
    };
    enum class ScanPlan { Short, WholeReusingTails, Whole };
    // Puts into the scan record what the recorded tail did from column pos on.
    void TakeTail(unsigned pos, ScanState& s) const;

    int LayoutTerm(unsigned start, unsigned end, int x, bool& fa, bool& fb, int h, bool counting);
    // One layout of the term; with short scans the outermost group's passes end behind the
    // operand they lay out instead of scanning on to the end of the term.
    int LayoutOnce(unsigned termStart, int x, ScanPlan plan);
    void PrepareText(unsigned& termStart);
    // Hands the layout to the line record, or empties it when the line stays plain.
    int Finish(int width);
    bool NewElement(int parent, int bracketGroup, int x);
    // Scans one pass of a group from s.pos: up to the operator the pass lays out and on behind
    // it, since what follows still decides errors, label indexes and the state the next pass
    // starts from; a nested group stops behind its first operand.
    template <bool outermost>
    bool ScanOperand(unsigned end, ScanState& s);
    // How a nested group's text is laid out, found in one walk over it:
    // - Plain: one name or number, with blanks and at most a number behind a name, that reads
    //   cleanly; laid out as one piece without a scan.
    // - Simple: no power, fraction, comment or label index, and brackets that balance. The
    //   enclosing scan has read the same tokens without an error, so the group's own scan
    //   would find no operator, no error and no label index: laid out as one run without a
    //   scan.
    // - Scanned: anything else.
    enum class OperandForm { Plain, Simple, Scanned };
    OperandForm FormOf(unsigned start, unsigned end);
    // Whether text that holds only letters, digits and blanks, not only blanks, is a plain
    // operand.
    bool IsPlainOperand(unsigned start, unsigned end);
    // How the scanner takes a token by its first character: quotes and the list separator
    // first, then names, numbers, brackets and operators. Quote and Separator stay the last
    // two, so that the scanner tells both apart from the rest with one comparison.
    enum class TokenStart : std::uint8_t {
        Other, Name, Number, Open, Close, Operator, TwoDimensional, Quote, Separator
    };
    TokenStart TokenStartOf(wchar_t c) const;
    // The same for a character that is neither taken as a quote nor as the list separator.
    [[gnu::noinline]] TokenStart PlainTokenStart(wchar_t c) const;
    // The same without any separator.
    static TokenStart OrdinaryTokenStart(wchar_t c);
    void MakeTokenStarts();
    // Where the number at column pos ends; pos itself when it holds none that reads cleanly.
    unsigned NumberEnd(unsigned pos) {
        const unsigned known = tokenEnds_[pos].number;
        return known ? known - 1 : ReadNumberEnd(pos);
    }
    unsigned ReadNumberEnd(unsigned pos);  // reads it and keeps it
    // Where the built-in name at column pos ends; pos itself when none begins there.
    unsigned BuiltinEnd(unsigned pos) {
        const unsigned known = tokenEnds_[pos].builtin;
        return known ? known - 1 : ReadBuiltinEnd(pos);
    }
    unsigned ReadBuiltinEnd(unsigned pos);  // looks it up and keeps it
    bool LayoutRun(unsigned start, unsigned length, int h, GroupStack& stack, int x, int& width,
                   bool openFirst);
    // What a piece of a run holds that keeps it from being shown as written ('*', '[', ']'
    // and '"' among its characters, or'ed).
    enum PieceMarks : unsigned { PieceProduct = 1, PieceLabelOpen = 2, PieceLabelClose = 4, PieceQuote = 8 };
    bool LayoutPiece(unsigned start, unsigned length, unsigned marks, int h, GroupStack& stack, int x, int& width);
    bool LayoutLabels(const wchar_t* run, unsigned length, unsigned marks, int h, GroupStack& stack, int x,
                      int& width);
    // Copies the piece with every '*' outside a label as a centred dot.
    static void MarkProducts(const wchar_t* piece, unsigned length, wchar_t* marked);
    bool LayoutOperator(const ScanState& s, int h, int raise, GroupStack& stack, int x, int& width);
    // Lays out one operand of a power or fraction as a counted group at a level relative to
    // the last element; returns its width and the first and last of its elements.
    int LayoutOperand(unsigned start, unsigned end, int levelStep, int x, int& first, int& last);
    // Hides the brackets around an operand laid out from displayStart, its text start to end.
    void HideOperandBrackets(unsigned displayStart, unsigned start, unsigned end);
    // Makes room around an operator or label index of a group off the main row; groups on it
    // need none, which is told without a call.
    void AdjustSpacing(int h, bool fa, bool forOperator, bool fb, bool d) {
        if ((forOperator || d) && Level(h) != 0) SpaceGroup(h, fa, forOperator, fb, d);
    }
    void SpaceGroup(int h, bool fa, bool forOperator, bool fb, bool d);
    void ShiftLevels(bool away, int s, int last);
    int SameSideGap(int s, int last) const;
    int OtherSideGap(int s, int last) const;
    // Fits a group that reaches above or below its row to the rows around it when it stands
    // nearer the main row than the element before it; most groups reach nowhere, so that test
    // comes without a call.
    void FinishGroup(bool closer, int savedOnRow, int savedOffRow, int h) {
        if ((extentAbove_[h] != 0 || extentBelow_[h] != 0) && closer) MoveGroup(savedOnRow, savedOffRow, h);
    }
    void MoveGroup(int savedOnRow, int savedOffRow, int h);
    int OwnSideExtent(int e) const;

    int Level(int e) const { return e < 0 ? 0 : levels_[e]; }
    void SetLevel(int e, int value);
    void RaiseAbove(int e, int value);
    void RaiseBelow(int e, int value);
    using MarkTable = std::array<short, MaxDepth + 2>;  // one entry per counted depth
    static int Mark(const MarkTable& marks, int depth) {
        return depth < 0 || depth >= static_cast<int>(marks.size()) ? -1 : marks[depth];
    }
    static void SetMark(MarkTable& marks, int depth, int element);
    // Width of count characters in the selected font, as TextMeasurer::MeasureText gives it.
    int Width(const wchar_t* text, unsigned count) const;
    [[gnu::cold]] void Fail(unsigned column);
    // Empties the working layout arrays up to the entry behind the last element.
    void ResetColumns(std::size_t used);
    // Makes every working layout array hold at least size entries.
    void ReserveColumns(std::size_t size);
    // Grows the working layout arrays for one more element; false past the element limit.
    [[gnu::noinline]] bool MakeRoomFor(int element);

    TextMeasurer& editor_;
    BruchType& line_;
    const ZahlFormatObj& format_;
    bool showAllBrackets_;
    bool markLabels_;
    const wchar_t* listSeparator_;
    unsigned listSeparatorLength_;
    wchar_t decimalSeparator_;
    int offRowDepth_ = 0;
    int onRowDepth_ = 0;
    int count_ = 0;
    MarkTable offRowMarks_;  // filled when a layout begins
    MarkTable onRowMarks_;
    int depth_ = 0;
    int nesting_ = 0;
    bool failed_ = false;
    bool plainOperands_ = false;
    bool sumsCharacters_ = false;  // the measurer's, which holds for the whole layout
    std::array<TokenStart, 128> tokenStarts_;  // TokenStartOf the first 128 characters
    bool shortScans_ = false;
    bool reuseTails_ = false;
    TailRecord tail_;
    bool scanStoppedShort_ = false;
    bool termEndsWithOperator_ = false;
    std::unique_ptr<Scratch> ownScratch_;  // only when the caller keeps none
    Scratch& scratch_;
    // The scratch's layout columns as the layout reads and writes them (see ReserveColumns).
    Column<std::int16_t>::View levels_;
    Column<std::int32_t>::View xPositions_;
    Column<std::int16_t>::View extentAbove_;
    Column<std::int16_t>::View extentBelow_;
    Column<std::int16_t>::View bracketGroup_;
    int roomFor_ = 0;  // the last element the working layout arrays have room for
    // One past the last element whose extents were raised: most groups reach nowhere, so the
    // extents a line keeps end early and usually fit the buffers a new line record has.
    int extentsEnd_ = 0;
    DisplayBuffer& display_;  // the term's part of the display string
    const wchar_t* text_ = nullptr;
    unsigned textLength_ = 0;
    Scratch::TokenEnds* tokenEnds_ = nullptr;  // the scratch's, one per column of the text
};
