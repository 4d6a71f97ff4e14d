/*
 * Steps the helper variable through its values and writes the texts that describe it. A walk
 * begins with FirstValue and goes on with NextValue until that returns false. Range modes add Step
 * to the value the caller holds, whereas list mode reads ParList onward from ListPos, which
 * FirstValue resets. Variable and Disabled never step. The two text methods serve different modes
 * and leave the target unchanged for the others.
 */
#include "expr/HiParamRec.h"

#include "expr/ZahlFormatObj.h"

namespace {

bool IsListGap(wchar_t c) { return c == L' ' || c == L','; }

}  // namespace

double HiParamRec::FirstValue() {
    if (Mode != ParameterList) return Start;
    ListPos = 0;
    double value = Start;  // kept when the list holds no readable number
    NextValue(value);
    return value;
}

bool HiParamRec::HasNextValue(double value) const {
    if (Mode == Variable || Mode == Disabled) return false;
    // This only tells that text is left; NextValue still fails if that text is not a number.
    if (Mode == ParameterList) return ListPos >= 0 && ListPos < static_cast<int>(ParList.Length());
    // A step that does not move the value on would repeat it for ever.
    return value + Step <= End && value + Step > value;
}

bool HiParamRec::NextValue(double& value) {
    if (Mode == Variable || Mode == Disabled) return false;
    if (Mode == ParameterList) return NextListValue(value);
    if (!HasNextValue(value)) return false;
    value += Step;
    return true;
}

bool HiParamRec::NextListValue(double& value) {
    const int length = static_cast<int>(ParList.Length());
    if (ListPos < 0 || ListPos >= length) return false;
    const wchar_t* text = ParList;

    ZahlFormatObj builtIn(DefaultNumListFormat);
    int error = 0;
    unsigned pos = static_cast<unsigned>(ListPos);
    double read = builtIn.ReadNumber(text, pos, error);
    if (error != 0 || static_cast<int>(pos) <= ListPos) {
        ListPos = length;  // the list ends at an entry that is not a number
        return false;
    }
    while (static_cast<int>(pos) < length && IsListGap(text[pos])) ++pos;
    // Passing the gaps now makes "1, 2," end at its length, so HasNextValue is false after the 2.
    ListPos = static_cast<int>(pos);
    value = read;
    return true;
}

void HiParamRec::AppendValueText(ZTPStr& target, double value,
                                 const ZahlFormatObj& notation) const {
    if (Mode != Parameter && Mode != Variable && Mode != ParameterList) return;
    target += L" ";
    target += Label[0] ? Label : L"Hi";
    target += L"=";
    ZTPStr number;
    notation.FormatValue(number, value, 2, 0);
    target += number;
    target += Unit;
}

void HiParamRec::AppendRangeText(ZTPStr& target, const ZahlFormatObj& notation) const {
    if (Mode != SumCounter && Mode != FourierCounter) return;
    // A label replaces the whole range text, numbers and unit included.
    if (Label[0]) {
        target += L" ";
        target += Label;
        return;
    }
    target += Mode == SumCounter ? L" S " : L" F Hi=";
    ZTPStr number;
    notation.FormatValue(number, Start, 2, 0);
    target += number;
    target += L"-";
    notation.FormatValue(number, End, 2, 0);
    target += number;
    target += L" d";
    notation.FormatValue(number, Step, 2, 0);
    target += number;
    if (Unit[0]) {
        target += L" ";
        target += Unit;
    }
}
