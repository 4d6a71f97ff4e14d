#pragma once
// The one-line strip across the top of a document's frame: the focused editor's current line
// as plain text, without format codes or two-dimensional layout, with the selection (or the
// character after the caret) marked. It follows the editor in idle time and ignores the mouse.

#include "editor/FormatStrObj.h"

#include <wx/textctrl.h>

class TQMEditPlainView : public wxTextCtrl {
public:
    TQMEditPlainView() = default;
    TQMEditPlainView(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                     long style);

    // The frame lays the strip out again at the height the new font needs.
    bool SetFont(const wxFont& font) override;

    void OnIdle(wxIdleEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);

    // How often the strip's value was rewritten; tests count them.
    long Rewrites() const { return rewrites_; }

protected:
    // One line of the strip's font with the entry's frame, in every document.
    wxSize DoGetBestSize() const override;

private:
    FormatStrObj lastText_;
    int lastStart_ = 0;
    int lastEnd_ = 0;
    long rewrites_ = 0;

    wxDECLARE_DYNAMIC_CLASS(TQMEditPlainView);
    wxDECLARE_EVENT_TABLE();
};
