/*
 * Shows an enhanced metafile as a page picture by replaying it at whatever size is asked for. The
 * metafile is also the source of the natural size, the aspect ratio, the stored bytes and the
 * clipboard copy, so these agree with what is drawn.
 */
#include "controls/wxMetafileControl.h"

#include "platform/gui/PictureClipboard.h"

#include <climits>

// Cut and Copy are bound here because the base picture class defines their handlers but has no
// table entries for them. A skipped Cut goes on to wxResizeableControl, which destroys the window.
wxIMPLEMENT_DYNAMIC_CLASS(wxMetafileControl, wxPictureControl);

// clang-format off
wxBEGIN_EVENT_TABLE(wxMetafileControl, wxPictureControl)
    EVT_MENU(wxID_CUT, wxMetafileControl::OnCut)
    EVT_MENU(wxID_COPY, wxMetafileControl::OnCopy)
wxEND_EVENT_TABLE()
// clang-format on

wxMetafileControl::wxMetafileControl(wxWindow* parent, wxWindowID id, EnhMetaFile metafile, const wxPoint& pos,
                                     const wxSize& size, long style, const wxString& name)
    : wxPictureControl(parent, id, pos, size, style, name), m_metafile(std::move(metafile))
{
    // Read from the member, since the parameter has been moved from. The base constructor has
    // finished, so a changed size is also reported to the parent.
    const wxSize natural = GetOriginalSize();
    DoSetSize(-1, -1, natural.x, natural.y, wxSIZE_USE_EXISTING);
}

wxMetafileControl::wxMetafileControl(wxWindow* parent, wxWindowID id, const uint8_t* bytes, size_t count,
                                     const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : wxPictureControl(parent, id, pos, size, style, name), m_metafile(bytes, count)
{
}

void wxMetafileControl::DrawContent(wxDC& dc, bool, const wxSize& size)
{
    m_metafile.Play(dc, wxRect(size));
}

wxSize wxMetafileControl::GetOriginalSize() { return m_metafile.GetNaturalSize(); }

double wxMetafileControl::GetAspectRatio()
{
    const wxSize natural = GetOriginalSize();
    // A 200 by 100 metafile gives 2.0; zero height gives 0, which leaves corner dragging free.
    return natural.y == 0 ? 0.0f : float(natural.x) / float(natural.y);
}

int wxMetafileControl::GetDataSize() const
{
    const size_t size = m_metafile.GetBits().size();
    return size > size_t(INT_MAX) ? 0 : int(size);
}

int wxMetafileControl::GetData(uint8_t* buffer, int bufferSize) const
{
    // Checked before the cast, which would turn a negative size into a huge one.
    if (bufferSize <= 0)
        return 0;
    return int(m_metafile.CopyBits(buffer, size_t(bufferSize)));
}

bool wxMetafileControl::CopyToClipboard()
{
    wxSize size = GetOriginalSize();
    if (size.x <= 0 || size.y <= 0)
        size = GetClientSize();
    return PictureClipboard::PutMetafile(m_metafile, size);
}
