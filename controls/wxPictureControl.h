#pragma once

// The base of pictures on a page: a resizeable window that shows its content stretched to the
// client size, offers a context menu (Copy, Cut, Set to original size), and tells the document
// its kind and stored bytes. Copy and Cut come back as menu commands; the subclasses put the
// picture on the clipboard, and Cut removes the window only when that succeeded.

#include "controls/wxResizeableControl.h"

#include <wx/menu.h>

#include <memory>

class wxPictureControl : public wxResizeableControl {
public:
    wxPictureControl() = default;
    wxPictureControl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = 0,
                     const wxString& name = "wxPictureControl");

    // The picture kind stored in documents.
    virtual wxString GetTypeName() const { return "NOTYPE"; }
    // Bytes of the stored form.
    virtual int GetDataSize() const { return 0; }
    // Writes the stored form into the buffer and returns the byte count; 0 when the buffer is
    // smaller than GetDataSize.
    virtual int GetData(uint8_t* buffer, int bufferSize) const;
    // Puts the picture on the clipboard; false when nothing reached it.
    virtual bool CopyToClipboard() { return false; }

    // The items of the context menu, in their order.
    static std::unique_ptr<wxMenu> CreateContextMenu();

protected:
    void OnCut(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);

private:
    void OnOriginalSize(wxCommandEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnUpdateEnable(wxUpdateUIEvent& event);
    void OnSysColourChanged(wxSysColourChangedEvent& event);

    wxDECLARE_DYNAMIC_CLASS(wxPictureControl);
    wxDECLARE_EVENT_TABLE();
};
