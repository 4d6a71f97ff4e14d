#include "editor/LineClassifier.h"

#include "editor/BruchCalcObj.h"
#include "editor/DisplayString.h"
#include "editor/TextPositions.h"
#include "expr/TermText.h"

#include <algorithm>

namespace {

bool HoldsMarkerCharacter(const FormatStrObj& text) {
    const wchar_t* raw = text.c_str();
    const wchar_t* end = raw + text.Length();
    return std::find_if(raw, end, [](wchar_t c) {
               return c == DisplayString::ElementMark || c == DisplayString::BarMark;
           }) != end;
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
    const unsigned visible = line.text.VisibleLength();
    line.textLine = (line.text[0] == L' ' || visible != line.text.Length() || visible == 0) ? 1 : 0;

    // Label segments are measured in their font while labels are marked and the term may be
    // laid out; this holds for the plain width below as well.
    bool segments = settings_.markLabels && settings_.fractionView;
    if (!line.textLine) {
        bool unbalanced = false;
        const unsigned name = NamePartLength(line.text, settings_.editMode, unbalanced);
        // The display string reserves two control characters for its markers; a line that
        // holds one could not be read back from it, so it is shown plain.
        if (unbalanced || HoldsMarkerCharacter(line.text)) line.noLayout = 1;
        segments = segments && !line.noLayout;
        // The layout writes the name part into the display string together with the term.
        const int nameWidth = measurer_.MeasureSegmentedText(line.text.c_str(), name, segments).width;
        if (!line.noLayout) {
            BruchCalcObj layout(measurer_, line, format_, settings_.showAllBrackets, settings_.markLabels,
                                &scratch_);
            line.width = nameWidth + layout.Layout(name, nameWidth);
        }
    }

    const bool plain = line.textLine || line.noLayout;
    if (!settings_.fractionView || plain) {
        if (visible == line.text.Length()) {
            line.width = measurer_.MeasureSegmentedText(line.text.c_str(), visible, segments).width;
        } else {
            line.text.StripCodes(visibleText_);
            line.width = measurer_.MeasureSegmentedText(visibleText_.c_str(), visibleText_.Length(), segments).width;
        }
    }
    if (plain) {
        line.displayText.Clear();
        line.levels.Clear();
        line.xPositions.Clear();
        line.bracketGroup.Clear();
        if (line.extentAbove.Size() > 2) line.extentAbove.Clear();
        if (line.extentBelow.Size() > 2) line.extentBelow.Clear();
        line.extentAbove.Set(1, static_cast<short>(line.textLine ? TextLineExtraLevels(line.text, settings_.baseFontSize) : 0));
        line.extentBelow.Set(1, 0);
    }
    line.StampLayout(settings_.generation);
}
