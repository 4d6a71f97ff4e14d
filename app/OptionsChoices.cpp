/*
 * Converts between the packed integers of OptionsSettings and the separate fields of
 * OptionsChoices. FromSettings unpacks flag bits, style characters and the plot mode; ToSettings
 * packs them into a settings object that should already hold the current values, since bits
 * without a control survive only by staying in place. Fields written whole can change even when
 * the user touched nothing.
 */
#include "app/OptionsChoices.h"

#include "app/AppSettings.h"

namespace {

constexpr std::uint32_t ZeroChar = 0x30;
constexpr std::uint32_t ShownOptionBits = OptFunctionsLowerCase | OptWarnSolve | OptWarnDelete |
                                          OptEmfFormat | OptRealResults | OptFuncSelVisible;

// A box is checked when the field holds the bits of '0' and the box's bit.
bool HasStyle(std::uint32_t field, std::uint32_t bit) {
    // Both parts must be present: 0x33 is 0x30 with bits 1 and 2 and reads as bold and italic,
    // while a bare 3 checks nothing.
    return (field & (ZeroChar | bit)) == (ZeroChar | bit);
}

FontStyleChoices StyleFrom(std::uint32_t field) {
    return {HasStyle(field, 1), HasStyle(field, 2), HasStyle(field, 4)};
}

// No box checked gives 0, not '0'.
std::uint32_t StyleField(const FontStyleChoices& style) {
    // Bold with underline gives 0x30 | 1 | 4 = 0x35, the character '5'.
    std::uint32_t field = 0;
    if (style.bold) field |= ZeroChar | 1;
    if (style.italic) field |= ZeroChar | 2;
    if (style.underline) field |= ZeroChar | 4;
    return field;
}

void SetBit(std::uint32_t& field, std::uint32_t bit, bool on) {
    field = on ? (field | bit) : (field & ~bit);
}

// The signed fields need their own overload, as they cannot bind to a std::uint32_t reference.
void SetBit(std::int32_t& field, std::int32_t bit, bool on) {
    field = on ? (field | bit) : (field & ~bit);
}

}  // namespace

OptionsChoices OptionsChoices::FromSettings(const OptionsSettings& s) {
    OptionsChoices c;
    // Any nonzero value checks the box, but ToSettings writes 1: a stored 5 comes back as 1.
    c.exponentialFormat = s.Numberformat != 0;
    c.windowsSeparators = s.Winseparators != 0;
    c.functionsLowerCase = s.Options & OptFunctionsLowerCase;
    c.warnSolve = s.Options & OptWarnSolve;
    c.warnDelete = s.Options & OptWarnDelete;
    c.emfFormat = s.Options & OptEmfFormat;
    c.realResults = s.Options & OptRealResults;
    c.funcSelVisible = s.Options & OptFuncSelVisible;
    c.filePath = s.FilePath;
    c.labelStyle = StyleFrom(s.LabelFontStyle);
    c.commentStyle = StyleFrom(s.CommentFontStyle);
    c.scrollTrack = s.EditFlags & EditScrollTrack;
    // Bit 0 is tested first, so a field of 3 reads as GraphInterpolate and is written back without
    // bit 1.
    c.interpolation = (s.GraphDarst & 0x1)   ? GraphInterpolate
                      : (s.GraphDarst & 0x2) ? GraphInterpolateMark
                                             : GraphSinglePoints;
    // The stored bit means "no symbol", so a field of 0 checks the box; ToSettings inverts it
    // again.
    c.withSymbol = (s.GraphSymb & 0x1) == 0;
    c.boldGraph = s.GraphOpt & 0x1;
    c.diagramAvailable = s.DiagFlags & DiagAvail;
    c.diagramFrame = s.DiagFlags & DiagFrame;
    c.endValues = s.DiagFlags & DiagEndValues;
    c.xValuesVertical = s.DiagFlags & DiagXValuesVert;
    c.undoCount = s.UndoCount;
    return c;
}

void OptionsChoices::ToSettings(OptionsSettings& s) const {
    s.Numberformat = exponentialFormat ? 1 : 0;
    s.Options &= ~ShownOptionBits;
    SetBit(s.Options, OptFunctionsLowerCase, functionsLowerCase);
    SetBit(s.Options, OptWarnSolve, warnSolve);
    SetBit(s.Options, OptWarnDelete, warnDelete);
    SetBit(s.Options, OptEmfFormat, emfFormat);
    SetBit(s.Options, OptRealResults, realResults);
    SetBit(s.Options, OptFuncSelVisible, funcSelVisible);
    s.Winseparators = windowsSeparators ? 1 : 0;
    s.FilePath = filePath;
    s.LabelFontStyle = StyleField(labelStyle);
    s.CommentFontStyle = StyleField(commentStyle);
    // Any interpolation value other than the two tested here is stored as GraphSinglePoints.
    s.GraphDarst = interpolation == GraphInterpolate       ? GraphInterpolate
                   : interpolation == GraphInterpolateMark ? GraphInterpolateMark
                                                           : GraphSinglePoints;
    s.DiagFlags = (diagramAvailable ? DiagAvail : 0u) | (diagramFrame ? DiagFrame : 0u) |
                  (endValues ? DiagEndValues : 0u) | (xValuesVertical ? DiagXValuesVert : 0u);
    SetBit(s.GraphSymb, 0x1, !withSymbol);
    SetBit(s.GraphOpt, 0x1, boldGraph);
    s.EditFlags = scrollTrack ? EditScrollTrack : 0;
    s.UndoCount = undoCount;
}
