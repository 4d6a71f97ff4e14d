#pragma once

// The keys that every document window on a page shares: Tab hands the focus to the next shown
// window of the page (there is no backward step; after the last window the page itself gets
// it), Delete asks the page to delete the window, and Alt passes every key on.

class wxKeyEvent;
class wxWindow;

struct PageWindowKeys {
    // Handles the key for `window` or skips the event to pass it on.
    static void OnKeyDown(wxWindow& window, wxKeyEvent& event);
    // Moves the focus from the focused child of `window`'s parent to the next shown one.
    static void FocusNextSibling(wxWindow& window);
};
