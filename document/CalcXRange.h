#pragma once
// The x range a function calculation steps over when no graph supplies the x values: the
// diagram's own calculation range, or else the first plot's x scale. A locus diagram shows
// real parts on that scale, not x, and its scale follows the real parts whenever the display is
// fitted; computing over it would draw another curve at every update. So every calculation
// keeps the range it stepped over with the diagram's settings, and a locus diagram computes
// over that range again.

class DiagDataObj;
struct DiagDataBaseObj;

struct CalcXRange {
    double Min = 0.0;
    double Max = 0.0;
    bool Logarithmic = false;
};

// The range a calculation over the diagram's settings uses.
CalcXRange ChooseCalcXRange(const DiagDataObj& diagram);
// Keeps the range as the one the diagram's graphs were computed over.
void RememberCalcXRange(DiagDataBaseObj& diagram, const CalcXRange& range);
