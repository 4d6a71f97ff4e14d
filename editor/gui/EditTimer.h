#pragma once
// The editor's hover timer: one shot at a time, its expiry asks the editor for the value of
// the line under the mouse, or takes a shown tip away.

#include <wx/timer.h>

class TQMEdit;

class EditTimer : public wxTimer {
public:
    explicit EditTimer(TQMEdit& editor) : editor_(editor) {}
    void Notify() override;

private:
    TQMEdit& editor_;
};
