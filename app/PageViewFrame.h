#pragma once
// The page view: the toolkit's preview frame over a printout of one window. The frame is not
// modal, so the user may remove that window while the page view stays open; the printout then
// shows only a note, and the frame draws its page again at once, so that no picture of the
// removed window is left standing.

#include <wx/print.h>
#include <wx/weakref.h>

class PageViewFrame : public wxPreviewFrame {
public:
    PageViewFrame(wxPrintPreview* preview, wxWindow* shown, wxWindow* parent, const wxString& title,
                  const wxPoint& position, const wxSize& size);

private:
    // A weak reference that also tells the frame when its window goes.
    class ShownWindow : public wxWeakRef<wxWindow> {
    public:
        ShownWindow(wxWindow* window, PageViewFrame& frame) : wxWeakRef<wxWindow>(window), frame_(frame) {}
        void OnObjectDestroy() override;

    private:
        PageViewFrame& frame_;
    };

    void RedrawPage();

    ShownWindow shown_;
};
