#pragma once
// A stand-in view until the document view with its editor exists: it gives each document a
// child frame with the document menu bar and handles the start command of "/t", so start-up,
// the menus and the document manager can be used and tested already.

#include <wx/docview.h>

class PlainView : public wxView {
public:
    bool OnCreate(wxDocument* document, long flags) override;
    void OnDraw(wxDC*) override {}
    bool OnClose(bool deleteWindow) override;

    // How many single-value start commands reached this view.
    int SingleValueRequests() const { return singleValueRequests_; }

private:
    void OnSingleValue(wxCommandEvent& event);

    int singleValueRequests_ = 0;

    wxDECLARE_DYNAMIC_CLASS(PlainView);
};
