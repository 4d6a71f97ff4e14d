#pragma once
// The diagram properties command without its windows: fills the record from a window's
// settings, checks what the dialog returned (clearing the automatic range bits of ranges the
// user changed, storing what the later checks depend on) and writes an accepted record back.
// What the checks store into the window before the record is applied is kept, so that a
// command that ends without applying can put it back and the undo state can hold it.

#include "diagram/DarstellungsData.h"
#include "document/DiagDataBaseObj.h"

#include <vector>

class DiagramPropertiesEdit {
public:
    static constexpr int32_t MaxPoints = 2000000;

    // The checks, in the order their messages appear.
    enum class Check { HiSteps, Points, XRange, LogPositive, InvalidRange };
    // Which scale a failure names: a y axis 0 to 4, the x axis, or none.
    static constexpr int XScale = -1;
    static constexpr int NoScale = -2;
    struct Failure {
        Check check;
        int scale;
        bool operator==(const Failure& o) const { return check == o.check && scale == o.scale; }
    };

    // What an attempt may change in the window before the record is applied.
    struct AttemptState {
        int32_t AutoMode = 0;
        int32_t NumDigits = 0;
        EinstData Einst;
    };

    // selected: the diagram (0 or 1) whose plot the record edits.
    DiagramPropertiesEdit(const DiagDataBaseObj& window, int selected, int page, int axis);

    DarstellungsData& Record() { return record_; }
    const DarstellungsData& Record() const { return record_; }
    int Selected() const { return selected_; }

    // After the dialog ended with OK: orders the ranges, clears the window's automatic x or y
    // bit where a range differs from the one before the dialog, runs every check and stores the
    // number of digits (the axis checks read it from the plot) and, when they passed, the
    // calculation settings into the window. Empty when the record can be applied.
    std::vector<Failure> CheckAttempt(DiagDataBaseObj& window);

    // Fonts, colour, the selected plot and the post processor setting into the window.
    void Apply(DiagDataBaseObj& window) const;

    AttemptState StateOf(const DiagDataBaseObj& window) const;
    void PutState(DiagDataBaseObj& window, const AttemptState& state) const;
    // The window's attempt state as it was before the command.
    const AttemptState& Before() const { return before_; }

private:
    void CheckCalculation(std::vector<Failure>& failures);
    void CheckAxes(const DiagDataBaseObj& window, std::vector<Failure>& failures);

    DarstellungsData record_;
    int selected_;
    AttemptState before_;
    SkalRec xBefore_[AxisRec::ScaleCount];
    SkalRec yBefore_[AxisRec::ScaleCount];
};
