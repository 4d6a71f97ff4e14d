#pragma once

// What the system clipboard offers, as far as the program knows without asking it now. On GTK
// every question to the clipboard runs a nested event loop until the owner answers, which must
// not happen from idle time or menu updates. So those read this cache instead: the program's
// own writes set it at once, and a stale cache asks the clipboard again in the background
// (at most every RefreshMs), the answer arriving as a clipboard-changed event. Paste
// commands, which do ask the clipboard, keep what they found here as well.

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/event.h>
#include <wx/stopwatch.h>

#include <vector>

class ClipboardState : public wxEvtHandler {
public:
    static constexpr long RefreshMs = 250;
    // A background question unanswered this long counts as lost, so that a new one may start.
    static constexpr long LostAnswerMs = 2000;

    static ClipboardState& Get();

    // Whether the clipboard offers the format, from the cache.
    bool Offers(const wxDataFormat& format);
    // Plain text in either of the toolkit's text formats.
    bool OffersText();

    // The program put this data on the clipboard (or emptied it: null).
    void NoteWritten(const wxDataObject* data);
    // A paste asked the clipboard itself: the formats it found.
    void NoteFound(const std::vector<wxDataFormat>& formats);
    // The next reading asks the clipboard again.
    void Invalidate();
    // A key that pastes may ask the clipboard itself, outside idle time and menu updates. Unless
    // the program holds the clipboard and knows what it put there, another program may have
    // copied since the last answer: the clipboard is asked now, and the answer waited for.
    void AskNowUnlessOwn();
    // Makes a background answer report this format too (text and bitmaps are watched from
    // the start; a paste of the program's own formats adds them).
    void Watch(const wxDataFormat& format);

    // The text of the data the program itself put on the clipboard, while it still holds the
    // clipboard: read from the data object, without the round trip through the display
    // server that a large text costs. False when another program holds the clipboard, the
    // data has no text, or the shortcut is off.
    bool OwnText(wxString& text) const;
    // Tests compare the shortcut with the plain way.
    void UseOwnDataShortcut(bool use) { shortcut_ = use; }

    // Background questions started so far; tests count them.
    long Requests() const { return requests_; }

private:
    ClipboardState();
    void RefreshIfStale();
    bool HoldsOwnData() const;
    void OnChanged(wxClipboardEvent& event);
    void Keep(std::vector<wxDataFormat> formats);

    std::vector<wxDataFormat> formats_;
    std::vector<wxDataFormat> watched_;
    bool known_ = false;
    bool asking_ = false;
    wxStopWatch age_;
    wxStopWatch askedFor_;
    long requests_ = 0;
    bool shortcut_ = true;
};
