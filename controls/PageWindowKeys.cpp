/*
 * Sorts a key press into one of three outcomes: the focus moves on, a delete request is posted, or
 * the event is skipped for normal handling.
 */
#include "controls/PageWindowKeys.h"

#include "controls/DeleteWindowRequest.h"
#include "controls/TQMTabParentControl.h"

#include <wx/event.h>
#include <wx/window.h>

#include <algorithm>

void PageWindowKeys::OnKeyDown(wxWindow& window, wxKeyEvent& event)
{
    if (event.AltDown()) {
        event.Skip();
        return;
    }
    switch (event.GetKeyCode()) {
    case WXK_TAB:
        if (!window.GetParent()) {
            event.Skip();
            return;
        }
        FocusNextSibling(window);
        return;
    case WXK_DELETE:
        DeleteWindowRequest::Post(window);
        return;
    default:
        event.Skip();
        return;
    }
}

void PageWindowKeys::FocusNextSibling(wxWindow& window)
{
    wxWindow* page = window.GetParent();
    if (!page)
        return;
    const wxWindowList& children = page->GetChildren();
    // The search starts at the window that has the focus, not at `window`; a focus that is not on
    // a direct child of the page leaves everything as it is.
    auto it = std::find(children.begin(), children.end(), wxWindow::FindFocus());
    if (it == children.end())
        return;
    const auto next = std::find_if(++it, children.end(), [](wxWindow* w) { return w->IsShown(); });
    if (next == children.end()) {
        page->SetFocus();
        return;
    }
    // An equations window passes the focus on to its inner window when it has one.
    wxWindow* target = *next;
    // wxDynamicCast would downcast before checking, which the sanitizer rejects.
    if (auto* equations = dynamic_cast<TQMTabParentControl*>(target))
        if (wxWindow* inner = equations->GetInnerWindow())
            target = inner;
    target->SetFocus();
}
