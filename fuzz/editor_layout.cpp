// Classifying and laying out arbitrary lines never crashes or reads past a line, in every kind
// of editor and with every option; a line that is laid out keeps one display column for each
// character of its text, and laying it out again gives the same result.

#include "editor/DisplayString.h"
#include "editor/LineClassifier.h"
#include "editor/MonospaceMeasurer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const EditMode Modes[] = {EditMode::FunctionEditor, EditMode::DialogEditor, EditMode::EquationsPane,
                          EditMode::FunctionEditor};

const ZahlFormatObj::NumListFormat Notations[] = {
    {L",", L".", 2}, {L";", L",", 1}, {L"", L"", 0}, {L"; ", L".", 2},
};

// Bytes above 0x7F stand for characters that matter to lines: codes, markers, dots, quotes.
const wchar_t Specials[] = L"\x000C\x0001\x0002\x00B7\x00B5\x00B0()[]\"'\\^_*/+-= ";

ZTPStr Decode(const std::uint8_t* data, std::size_t size) {
    ZTPStr text;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = data[i];
        if (b == 0) continue;
        text.AppendChar(b < 0x80 ? wchar_t(b) : Specials[b % (sizeof Specials / sizeof *Specials - 1)]);
    }
    return text;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t options = data[0];
    LineLayoutSettings settings;
    settings.editMode = Modes[options & 3];
    settings.fractionView = options & 4;
    settings.markLabels = options & 8;
    settings.showAllBrackets = options & 16;
    settings.format = Notations[(options >> 5) & 3];
    MonospaceMeasurer measurer(12, options & 0x80 ? L'2' : L'0');
    measurer.SetSumsCharacters(options & 0x40);

    BruchType line;
    line.text = Decode(data + 1, size - 1).c_str();
    LineClassifier classifier(measurer, settings);
    classifier.Classify(line);

    const unsigned length = line.text.Length();
    Check(line.errorColumn >= 0 && static_cast<unsigned>(line.errorColumn) <= length);
    if (line.textLine || line.noLayout) {
        Check(line.displayText.IsEmpty());
    } else {
        Check(DisplayString::ColumnText(line.displayText).Length() == length);
        for (unsigned i = 0; i < line.displayText.Length(); ++i)
            if (line.displayText[i] == DisplayString::ElementMark) {
                const int element = DisplayString::ElementAt(line.displayText, i);
                Check(element >= 1 && element <= 16383);
                i += 2;
            }
    }
    BruchType again(line);
    again.layoutStamp.settings = 0;
    classifier.ClassifyIfChanged(again);
    Check(again.displayText == line.displayText.c_str() && again.width == line.width &&
          again.noLayout == line.noLayout && again.errorColumn == line.errorColumn);
    return 0;
}
