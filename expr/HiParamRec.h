#pragma once
// The helper variable Hi of a diagram: how it steps through a range or a list of values during
// a calculation, and the texts that describe it in graph names.

#include "expr/FastString.h"
#include "expr/FixedText.h"

#include <cstdint>

class ZahlFormatObj;

struct HiParamRec {
    enum {
        SumCounter = 0,
        Parameter = 1,
        Variable = 2,
        FourierCounter = 3,
        Disabled = 4,
        ParameterList = 5,
    };
    int32_t ListPos = 0;  // next character of ParList to read
    FixedText ParList;  // numbers in the built-in notation, "," or blanks between
    double Start = 0;
    double End = 0;
    double Step = 0;
    int32_t Mode = Disabled;
    FixedText Label;
    FixedText Unit;

    double FirstValue();
    bool HasNextValue(double value) const;
    bool NextValue(double& value);
    void AppendValueText(ZTPStr& target, double value, const ZahlFormatObj& notation) const;
    void AppendRangeText(ZTPStr& target, const ZahlFormatObj& notation) const;

private:
    bool IsRangeMode() const { return Mode != Variable && Mode != Disabled && Mode != ParameterList; }
    bool NextListValue(double& value);
};
