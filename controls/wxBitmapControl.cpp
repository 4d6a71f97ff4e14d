/*
 * Shows a bitmap scaled to the window and hands it out unscaled, as packed DIB bytes or through
 * the clipboard. The bitmap is given directly, read from DIB bytes or made by a function at first
 * need. Readers go through GetBitmap, which runs that function and may return null.
 */
#include "controls/wxBitmapControl.h"

#include "platform/gui/PackedDib.h"
#include "platform/gui/PictureClipboard.h"

#include <climits>
#include <utility>

wxIMPLEMENT_DYNAMIC_CLASS(wxBitmapControl, wxPictureControl);

// clang-format off
wxBEGIN_EVENT_TABLE(wxBitmapControl, wxPictureControl)
    EVT_MENU(wxID_CUT, wxBitmapControl::OnCut)
    EVT_MENU(wxID_COPY, wxBitmapControl::OnCopy)
wxEND_EVENT_TABLE()
// clang-format on

wxBitmapControl::wxBitmapControl(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos,
                                 const wxSize& size, long style, const wxString& name)
    : wxPictureControl(parent, id, pos, size, style, name), m_bitmap(std::make_unique<wxBitmap>(bitmap))
{
}

wxBitmapControl::wxBitmapControl(wxWindow* parent, wxWindowID id, const uint8_t* dib, size_t count,
                                 const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : wxPictureControl(parent, id, pos, size, style, name)
{
    // Bytes that cannot be read leave the bitmap null; the control then draws nothing and reports
    // size, ratio and data size as 0.
    const wxImage image = ReadPackedDib(dib, count);
    if (image.IsOk())
        m_bitmap = std::make_unique<wxBitmap>(image);
}

wxBitmapControl::wxBitmapControl(wxWindow* parent, wxWindowID id, std::function<wxBitmap()> makeBitmap,
                                 const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : wxPictureControl(parent, id, pos, size, style, name), m_makeBitmap(std::move(makeBitmap))
{
}

const wxBitmap* wxBitmapControl::GetBitmap() const
{
    if (m_makeBitmap) {
        // The function is taken out and the member cleared before the call, so it runs at most
        // once, even if it throws or leads back here.
        const auto make = std::move(m_makeBitmap);
        m_makeBitmap = nullptr;
        m_bitmap = std::make_unique<wxBitmap>(make());
    }
    return m_bitmap.get();
}

void wxBitmapControl::DrawContent(wxDC& dc, bool, const wxSize& size)
{
    const wxBitmap* bitmap = GetBitmap();
    if (!bitmap || !bitmap->IsOk() || size.x <= 0 || size.y <= 0)
        return;
    // Scaling starts from the full bitmap each time, so repeated resizing does not add up losses.
    const wxImage scaled = bitmap->ConvertToImage().Scale(size.x, size.y, wxIMAGE_QUALITY_NORMAL);
    dc.DrawBitmap(wxBitmap(scaled), 0, 0, false);
}

wxSize wxBitmapControl::GetOriginalSize()
{
    const wxBitmap* bitmap = GetBitmap();
    if (!bitmap || !bitmap->IsOk())
        return wxSize(0, 0);
    return bitmap->GetSize();
}

double wxBitmapControl::GetAspectRatio()
{
    const wxSize size = GetOriginalSize();
    // A 640x480 bitmap gives about 1.333; 0 is the ratio with which TrackRect leaves corner drags
    // free.
    return size.y == 0 ? 0.0f : float(size.x) / float(size.y);
}

int wxBitmapControl::GetDataSize() const
{
    const wxBitmap* bitmap = GetBitmap();
    if (!bitmap)
        return 0;
    // The null buffer asks for the byte count alone. A count beyond the int range is reported as
    // 0, which GetData treats as no data.
    const size_t size = BuildPackedDib(nullptr, *bitmap);
    return size > size_t(INT_MAX) ? 0 : int(size);
}

int wxBitmapControl::GetData(uint8_t* buffer, int bufferSize) const
{
    const int size = GetDataSize();
    // A buffer that is too short gets nothing rather than a part, so callers size it with
    // GetDataSize first.
    if (size == 0 || !buffer || bufferSize < size)
        return 0;
    return int(BuildPackedDib(buffer, *GetBitmap()));
}

bool wxBitmapControl::CopyToClipboard()
{
    const wxBitmap* bitmap = GetBitmap();
    return bitmap && PictureClipboard::PutBitmap(*bitmap);
}
