#include "editor/gui/FocusCaret.h"

void FocusCaret::OnSetFocus()
{
    focused_ = true;
    if (deferred_) {
        deferred_ = false;
        wxCaret::DoShow();
    }
    wxCaret::OnSetFocus();
}

void FocusCaret::OnKillFocus()
{
    focused_ = false;
    wxCaret::OnKillFocus();
}

void FocusCaret::DoShow()
{
    if (!focused_) {
        deferred_ = true;
        return;
    }
    wxCaret::DoShow();
}

void FocusCaret::DoHide()
{
    if (deferred_) {
        deferred_ = false;
        return;
    }
    wxCaret::DoHide();
}
