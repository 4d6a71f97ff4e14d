#pragma once

// A picture that holds a bitmap, scaled to the window without keeping its aspect ratio (the
// window's corner drags keep it).

#include "controls/wxPictureControl.h"

#include <wx/bitmap.h>

#include <functional>
#include <memory>

class wxBitmapControl : public wxPictureControl {
public:
    wxBitmapControl() = default;
    // Keeps a copy of the bitmap.
    wxBitmapControl(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "wxBitmapControl");
    // Builds the bitmap from a packed DIB; a damaged one gives no bitmap.
    wxBitmapControl(wxWindow* parent, wxWindowID id, const uint8_t* dib, size_t count,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                    const wxString& name = "wxBitmapControl");
    // Makes the bitmap when it is first needed (drawn, measured, copied or stored), so that a
    // page of many pictures decodes only those that are looked at or used.
    wxBitmapControl(wxWindow* parent, wxWindowID id, std::function<wxBitmap()> makeBitmap,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                    const wxString& name = "wxBitmapControl");

    void DrawContent(wxDC& dc, bool forOutput, const wxSize& size) override;
    wxSize GetOriginalSize() override;
    double GetAspectRatio() override;

    wxString GetTypeName() const override { return "Dib"; }
    int GetDataSize() const override;
    int GetData(uint8_t* buffer, int bufferSize) const override;
    bool CopyToClipboard() override;

    const wxBitmap* GetBitmap() const;

private:
    mutable std::unique_ptr<wxBitmap> m_bitmap;
    mutable std::function<wxBitmap()> m_makeBitmap;

    wxDECLARE_DYNAMIC_CLASS(wxBitmapControl);
    wxDECLARE_EVENT_TABLE();
};
