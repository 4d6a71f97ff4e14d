#pragma once
// A plain view without editor or routing: it gives each document a child frame with the
// document menu bar and counts the start command of "/t", so start-up can be tested with a
// document manager of its own, apart from the program's application object (which the
// program's view, TQMView, needs).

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
