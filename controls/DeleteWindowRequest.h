#pragma once

// The request to delete a page window (its Delete key): the menu command "ICM_DELWINDOW" posted
// to the page. It names the window by id, never by pointer: two requests for one window may be
// queued, and the second must find the window gone instead of touching a deleted object.

class wxCommandEvent;
class wxWindow;

struct DeleteWindowRequest {
    static int CommandId();
    // Posts the request to the window's parent; a window without parent posts nothing.
    static void Post(wxWindow& window);
    // The child of `page` that the request names; null when it no longer exists.
    static wxWindow* FindTarget(wxWindow& page, const wxCommandEvent& request);
};
