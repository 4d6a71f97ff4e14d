/*
 * Adds the shared page keys and macro recording to wxResizeableControl, with an event table of its
 * own.
 */
#pragma once

// The base of the diagram window.

#include "controls/TQMTabControlT.h"
#include "controls/wxResizeableControl.h"

class TQMTabControl : public TQMTabControlT<wxResizeableControl> {
public:
    // Needed by the dynamic class declaration below, through which wxWidgets creates an object
    // from its class information.
    TQMTabControl() = default;
    TQMTabControl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0,
                  const wxString& name = "TQMTabControl")
        : TQMTabControlT<wxResizeableControl>(parent, id, pos, size, style, name)
    {
    }

private:
    wxDECLARE_DYNAMIC_CLASS(TQMTabControl);
    wxDECLARE_EVENT_TABLE();
};
