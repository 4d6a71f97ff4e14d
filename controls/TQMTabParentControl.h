/*
 * Adds the shared page keys and macro recording to wxResizeableParentControl. PageWindowKeys
 * recognises this type when Tab reaches it and focuses the inner window instead.
 */
#pragma once

// The base of the equations window.

#include "controls/TQMTabControlT.h"
#include "controls/wxResizeableParentControl.h"

class TQMTabParentControl : public TQMTabControlT<wxResizeableParentControl> {
public:
    // Dynamic creation uses this constructor; the window itself then still has to be created.
    TQMTabParentControl() = default;
    TQMTabParentControl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = 0,
                        const wxString& name = "TQMTabParentControl")
        : TQMTabControlT<wxResizeableParentControl>(parent, id, pos, size, style, name)
    {
    }

private:
    wxDECLARE_DYNAMIC_CLASS(TQMTabParentControl);
    wxDECLARE_EVENT_TABLE();
};
