#pragma once

// Notifications between the resizeable windows of a page and their parent. The four
// notifications a window sends about itself (created, moved, resized, destroyed) are command
// events posted to its parent with the window's id; they never carry a pointer, because the
// window may be gone by the time the parent handles them.

#include <wx/event.h>

wxDECLARE_EVENT(wxEVT_RESIZEABLE_CREATED, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_RESIZEABLE_MOVED, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_RESIZEABLE_DESTROYED, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_RESIZEABLE_RESIZED, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_RESIZEABLE_SIBLING_CREATED, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_RESIZEABLE_SIBLING_MOVED, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_RESIZEABLE_SIBLING_DESTROYED, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_RESIZEABLE_SIBLING_RESIZED, wxCommandEvent);
// Sent (processed at once) by an inner window to its resizeable parent; id 0.
wxDECLARE_EVENT(wxEVT_RESIZEABLE_CHILD_SET_FOCUS, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_RESIZEABLE_CHILD_KILL_FOCUS, wxCommandEvent);
