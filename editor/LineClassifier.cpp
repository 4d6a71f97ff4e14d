#include "editor/LineClassifier.h"

#include "editor/BruchCalcObj.h"
#include "editor/DisplayString.h"
#include "editor/TextPositions.h"
#include "expr/TermText.h"

#include <algorithm>
#include <cwchar>

namespace {

bool Holds(const wchar_t* text, unsigned length, wchar_t c) { return std::wmemchr(text, c, length) != nullptr; }

// The display string reserves two control characters for its markers.
bool HoldsMarkerCharacter(const wchar_t* text, unsigned length) {
    return Holds(text, length, DisplayString::ElementMark) || Holds(text, length, DisplayString::BarMark);
}

// Whether a label or comment segment may begin in the text.
bool HoldsSegment(const wchar_t* text, unsigned length) {
    return Holds(text, length, L'[') || Holds(text, length, L'"');
}

}  // namespace

bool LineLayoutSettings::operator==(const LineLayoutSettings& other) const {
    return editMode == other.editMode && fractionView == other.fractionView && markLabels == other.markLabels &&
           showAllBrackets == other.showAllBrackets && baseFontSize == other.baseFontSize &&
           format == other.format && generation == other.generation;
}

LineClassifier::LineClassifier(TextMeasurer& measurer, const LineLayoutSettings& settings)
    : measurer_(measurer), settings_(settings), format_(settings.format) {}

unsigned LineClassifier::NamePartLength(const FormatStrObj& text, EditMode mode, bool& unbalanced) {
    unbalanced = false;
    if (mode != EditMode::FunctionEditor || text[0] == L'[') return 0;
    const int equals = FindLastTopLevelEquals(text.c_str(), &unbalanced);
    if (equals < 0) return 0;
    unsigned end = static_cast<unsigned>(equals) + 1;
    while (text[end] == L' ') ++end;
    return end;
}

bool LineClassifier::ClassifyIfChanged(BruchType& line) {
    if (line.IsLayoutCurrent(settings_.generation)) return false;
    Classify(line);
    return true;
}

void LineClassifier::Classify(BruchType& line) {
    ++layouts_;
    measurer_.SelectFormatFont(L'0', 0, false);
    line.displayText.Clear();
    line.errorColumn = 0;
    line.noLayout = 0;
    const wchar_t* text = line.text.c_str();
    const unsigned length = line.text.Length();
    const bool codes = Holds(text, length, FormatStrObj::CodeMark);
    line.textLine = (text[0] == L' ' || codes || length == 0) ? 1 : 0;

    // Label segments are measured in their font while labels are marked and the term may be
    // laid out; this holds for the plain width below as well, even when the layout fails.
    bool segments = settings_.markLabels && settings_.fractionView;
    if (!line.textLine) {
        bool unbalanced = false;
        const unsigned name = NamePartLength(line.text, settings_.editMode, unbalanced);
        // The display string reserves two control characters for its markers; a line that
        // holds one could not be read back from it, so it is shown plain.
        if (unbalanced || HoldsMarkerCharacter(text, length)) line.noLayout = 1;
        segments = segments && !line.noLayout;
        // The layout writes the name part into the display string together with the term.
        const int nameWidth = Measure(text, name, segments);
        if (!line.noLayout) {
            BruchCalcObj layout(measurer_, line, format_, settings_.showAllBrackets, settings_.markLabels,
                                &scratch_);
            line.width = nameWidth + layout.Layout(name, nameWidth);
        }
    }

    const bool plain = line.textLine || line.noLayout;
    int extraLevels = 0;
    if (line.textLine) {
        // A text line is drawn as written: each run in the font of the code before it, labels
        // and comments not set apart. Its width is the drawn one, so that nothing drawn lies
        // past it (a picture of the line holds it whole).
        line.width = codes ? MeasureFormatted(text, length, extraLevels) : Measure(text, length, false);
    } else if (!settings_.fractionView || line.noLayout) {
        line.width = Measure(text, length, segments);
    }
    if (plain) {
        line.displayText.Clear();
        line.levels.Clear();
        line.xPositions.Clear();
        line.bracketGroup.Clear();
        const std::int16_t above[2] = {0, static_cast<std::int16_t>(extraLevels)};
        const std::int16_t below[2] = {0, 0};
        if (line.extentAbove.Size() > 2) line.extentAbove.Clear();
        if (line.extentBelow.Size() > 2) line.extentBelow.Clear();
        line.extentAbove.Assign(above, 2);
        line.extentBelow.Assign(below, 2);
    }
    line.StampLayout(settings_.generation);
}

void LineClassifier::FetchAhead(const BruchType* next, const BruchType* afterNext) {
    auto fetch = [](const void* address) {
        if (address) __builtin_prefetch(address);
    };
    if (next) {
        // Its record was asked for one line earlier, so reading these pointers does not wait.
        fetch(next->text.c_str());
        fetch(next->displayText.c_str());
        fetch(next->extentAbove.Data());
        fetch(next->extentBelow.Data());
        fetch(next->levels.Data());
        fetch(next->xPositions.Data());
        fetch(next->bracketGroup.Data());
    }
    if (afterNext) {
        // The list keeps its links just before each record; they are read to find the line
        // after that one.
        const char* record = reinterpret_cast<const char*>(afterNext) - 2 * sizeof(void*);
        for (std::size_t offset = 0; offset < sizeof(BruchType) + 2 * sizeof(void*); offset += 64)
            fetch(record + offset);
    }
}

int LineClassifier::Measure(const wchar_t* text, unsigned count, bool segments) {
    // A text without '[' or '"' has no segment to measure apart.
    return measurer_.MeasureSegmentedText(text, count, segments && HoldsSegment(text, count)).width;
}

int LineClassifier::MeasureFormatted(const wchar_t* text, unsigned length, int& extraLevels) {
    int width = 0;
    extraLevels = 0;
    for (unsigned i = 0; i < length;) {
        unsigned end = i;
        while (end < length && text[end] != FormatStrObj::CodeMark) ++end;
        if (end > i) width += measurer_.MeasureText(text + i, end - i).width;
        if (end >= length) break;
        const unsigned code = FormatStrObj::CodeLengthAt(text, length, end);
        const wchar_t flag = code >= 2 ? text[end + 1] : 0;
        const wchar_t size = code == 3 ? text[end + 2] : 0;
        if (size) extraLevels = std::max(extraLevels, SizeExtraLevels(size, settings_.baseFontSize));
        if (flag && flag != FormatStrObj::PageBreakFlag) measurer_.SelectFormatFont(flag, size, false);
        i = end + code;
    }
    measurer_.SelectFormatFont(L'0', 0, false);
    return width;
}
