#pragma once
// The frame of one open document inside the main window: from top to bottom and left to
// right the one-line text strip, at most one tool panel and the function editor, placed by
// the frame itself. The toolkit's document child frame already offers every event to the
// document's view first (see TQMView.h for how routing runs once per event).

#include <wx/docmdi.h>
#include <wx/weakref.h>

#include <optional>

class TQMEdit;
class wxPanel;

class QMMDIChildFrame : public wxDocMDIChildFrame {
public:
    // The smallest side the function editor is given: the toolkit cannot lay its scroll bars
    // out in less, and complains.
    static constexpr int MinEditorSide = 100;

    QMMDIChildFrame(wxDocument* document, wxView* view, wxMDIParentFrame* parent);
    ~QMMDIChildFrame() override;

    // Keeps the function editor, makes the text strip and lays the panes out.
    void AttachEditor(TQMEdit* functionEditor);
    // panel: the tool panel to show at the left below the strip (others are hidden); none
    // keeps the panel named last.
    void LayoutPanes(wxPanel* newPanel);

    // The child frame whose event the toolkit is handing to the document manager right now
    // (innermost), so that the manager offers it to this frame's own view; null otherwise.
    static QMMDIChildFrame* Dispatching();

    wxWindow* strip = nullptr;
    TQMEdit* editor = nullptr;
    // The tool panel named last; panels close themselves, so it is held weakly.
    wxWeakRef<wxWindow> panel;
    size_t childCount = 0;

    // The toolkit erases the frame's background at every paint of the editor, even one of the
    // caret's few pixels, and asks for the frame's font and colours each time; asking the
    // theme is dear, so they are kept until the system colours change.
    wxVisualAttributes GetDefaultAttributes() const override;

protected:
    bool TryBefore(wxEvent& event) override;

private:
    void OnSize(wxSizeEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnSysColourChanged(wxSysColourChangedEvent& event);

    mutable std::optional<wxVisualAttributes> defaultAttributes_;

    wxDECLARE_EVENT_TABLE();
};
