/*
 * Offers a fixed list of percentages, keeps itself wide enough for the widest value, and turns
 * Enter into one command for the parent. The key handler posts that command and the char handler
 * drops the same key, so the control does not act on it as well. Read turns what the box holds
 * into a zoom and corrects the box when the value was replaced.
 */
#include "app/QMZoomBox.h"

#include <algorithm>

QMZoomBox::QMZoomBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                     const wxString& name)
    // No wxTE_PROCESS_ENTER: the key handler below posts the one command Enter gives.
    : wxComboBox(parent, id, wxEmptyString, pos, size, Choices(), wxCB_DROPDOWN,
                 wxDefaultValidator, name) {
    // Whatever width the layout asks for, the widest value the box can show must fit whole,
    // measured in the font the toolkit gives the box.
    const wxSize fitting = FittingSize();
    if (GetSize().x < fitting.x) {
        // The minimum keeps later layouts from narrowing the box again; -1 leaves the height free.
        SetMinSize(wxSize(fitting.x, -1));
        SetSize(wxSize(fitting.x, GetSize().y));
    }
}

wxSize QMZoomBox::FittingSize() const {
    // A copy, since Choices returns the one list that all boxes share.
    wxArrayString values = Choices();
    values.Add(wxString::Format("%d%%", ZoomValue::Max));
    int widest = 0;
    for (const wxString& value : values) widest = std::max(widest, GetTextExtent(value).x);
    return GetSizeFromTextSize(widest);
}

const wxArrayString& QMZoomBox::Choices() {
    static const wxArrayString choices = [] {
        wxArrayString list;
        for (const char* text : {"200%", "150%", "120%", "100%", "75%", "50%", "25%"})
            list.Add(text);
        return list;
    }();
    return choices;
}

ZoomValue QMZoomBox::Read(wxComboBox& box) {
    const int selection = box.GetSelection();
    const wxString chosen = selection >= 0 ? box.GetString(selection) : wxString();
    // A selection of -1 means typed text, and Parse then gets no chosen entry.
    const ZoomValue zoom = ZoomValue::Parse(box.GetValue(), selection >= 0 ? &chosen : nullptr);
    if (zoom.fellBack) box.SetValue("100%");
    return zoom;
}

void QMZoomBox::OnKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER) {
        event.Skip();
        return;
    }
    if (wxWindow* parent = GetParent()) {
        wxCommandEvent entered(wxEVT_TEXT_ENTER, GetId());
        entered.SetEventObject(this);
        entered.SetString(GetValue());
        // Posted rather than processed at once, so the parent acts after this key handler has
        // returned.
        wxPostEvent(parent, entered);
    }
}

void QMZoomBox::OnChar(wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_RETURN && event.GetKeyCode() != WXK_NUMPAD_ENTER) event.Skip();
}

// clang-format off
wxBEGIN_EVENT_TABLE(QMZoomBox, wxComboBox)
    EVT_KEY_DOWN(QMZoomBox::OnKeyDown)
    EVT_CHAR(QMZoomBox::OnChar)
wxEND_EVENT_TABLE()
// clang-format on
