#include "platform/gui/PictureClipboard.h"

#include "platform/gui/ClipboardState.h"
#include "platform/gui/EmfPlayer.h"
#include "platform/gui/LazyDataObject.h"
#include "platform/gui/SvgTextWriter.h"

#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/dcsvg.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

// The natural size of a forged header can be huge; the bitmap flavour is made no larger than
// this many pixels, keeping the aspect ratio.
constexpr double MaxBitmapPixels = 4096.0 * 4096.0;
// Nor may either side exceed what the drawing library takes (a tall picture of many lines).
constexpr double MaxBitmapSide = PictureClipboard::LargestBitmapSide;

wxSize RenderSize(const wxSize& size)
{
    const double pixels = double(size.x) * size.y;
    double scale = 1.0;
    if (pixels > MaxBitmapPixels)
        scale = std::sqrt(MaxBitmapPixels / pixels);
    scale = std::min({scale, MaxBitmapSide / std::max(size.x, 1), MaxBitmapSide / std::max(size.y, 1)});
    if (scale >= 1.0)
        return size;
    return wxSize(std::max(1, int(size.x * scale)), std::max(1, int(size.y * scale)));
}

// A picture drawn when first needed, and kept for the flavours asked for later.
class DrawnOnRequest {
public:
    explicit DrawnOnRequest(PictureClipboard::MetafileMaker maker) : maker_(std::move(maker)) {}

    const EnhMetaFile& Metafile()
    {
        if (maker_) {
            // The maker goes with its use: what it holds is needed no more.
            PictureClipboard::MetafileMaker maker = std::move(maker_);
            maker_ = nullptr;
            metafile_ = maker(size_);
            if (size_.x <= 0 || size_.y <= 0) metafile_ = EnhMetaFile();
        }
        return metafile_;
    }
    // Valid once the metafile was asked for.
    const wxSize& Size() const { return size_; }

private:
    PictureClipboard::MetafileMaker maker_;
    EnhMetaFile metafile_;
    wxSize size_;
};

} // namespace

const wxDataFormat& PictureClipboard::EmfFormat()
{
    static const wxDataFormat format("image/x-emf");
    return format;
}

const wxDataFormat& PictureClipboard::SvgFormat()
{
    static const wxDataFormat format("image/svg+xml");
    return format;
}

bool PictureClipboard::Put(wxDataObject* data)
{
    wxClipboardLocker lock;
    if (!lock) {
        delete data;
        return false;
    }
    wxTheClipboard->Clear();
    // The cache learns the formats before the clipboard owns (and may free) the data.
    ClipboardState::Get().NoteWritten(data);
    if (wxTheClipboard->SetData(data))
        return true;
    ClipboardState::Get().Invalidate();
    return false;
}

bool PictureClipboard::PutBitmap(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return false;
    return Put(new wxBitmapDataObject(bitmap));
}

bool PictureClipboard::PutMetafile(const EnhMetaFile& metafile, const wxSize& pixelSize)
{
    if (!metafile.IsOk() || pixelSize.x <= 0 || pixelSize.y <= 0)
        return false;
    auto* data = new wxDataObjectComposite;
    AddMetafileFlavours(*data, metafile, pixelSize);
    return Put(data);
}

bool PictureClipboard::AddMetafileFlavours(wxDataObjectComposite& data, EnhMetaFile metafile,
                                           const wxSize& pixelSize)
{
    if (!metafile.IsOk() || pixelSize.x <= 0 || pixelSize.y <= 0)
        return false;
    auto picture = std::make_shared<EnhMetaFile>(std::move(metafile));
    AddMetafileFlavours(data, [picture, pixelSize](wxSize& size) {
        size = pixelSize;
        return std::move(*picture);
    });
    return true;
}

void PictureClipboard::AddMetafileFlavours(wxDataObjectComposite& data, MetafileMaker maker)
{
    // Most copies are pasted as text, or not at all: a flavour is played from the metafile only
    // when a program asks for it.
    auto picture = std::make_shared<DrawnOnRequest>(std::move(maker));
    data.Add(new LazyDataObject(wxDF_BITMAP, [picture] {
        const EnhMetaFile& metafile = picture->Metafile();
        return metafile.IsOk() ? PngBytes(MetafileAsBitmap(metafile, RenderSize(picture->Size()))) : std::string();
    }));
    data.Add(new LazyDataObject(EmfFormat(), [picture] {
        const EnhMetaFile& metafile = picture->Metafile();
        return std::string(metafile.GetBits().begin(), metafile.GetBits().end());
    }));
    data.Add(new LazyDataObject(SvgFormat(), [picture] {
        const EnhMetaFile& metafile = picture->Metafile();
        return metafile.IsOk() ? SvgBytes(metafile, picture->Size()) : std::string();
    }));
}

bool PictureClipboard::FitsBitmap(const wxSize& pixelSize)
{
    return pixelSize.x <= LargestBitmapSide && pixelSize.y <= LargestBitmapSide;
}

std::string PictureClipboard::PngBytes(const wxBitmap& bitmap)
{
    wxMemoryOutputStream stream;
    if (!bitmap.IsOk() || !bitmap.ConvertToImage().SaveFile(stream, wxBITMAP_TYPE_PNG))
        return std::string();
    std::string bytes(stream.GetLength(), '\0');
    stream.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

wxBitmap PictureClipboard::MetafileAsBitmap(const EnhMetaFile& metafile, const wxSize& pixelSize)
{
    wxBitmap bitmap(pixelSize, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    metafile.Play(dc, wxRect(pixelSize));
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

wxString PictureClipboard::MetafileAsSvg(const EnhMetaFile& metafile, const wxSize& pixelSize)
{
    return wxString::FromUTF8(SvgBytes(metafile, pixelSize));
}

std::string PictureClipboard::SvgBytes(const EnhMetaFile& metafile, const wxSize& pixelSize)
{
    // The SVG context writes to a file only.
    const wxString path = wxFileName::CreateTempFileName("qm-picture");
    if (path.empty())
        return std::string();
    {
        wxSVGFileDC dc(path, pixelSize.x, pixelSize.y, 96);
        if (dc.IsOk() && metafile.IsOk())
            EmfPlayer(metafile).Play(dc, wxRect(pixelSize), SvgTextWriter::InstallOn(dc));
    }
    // The drawing is UTF-8 already: its bytes go to the clipboard as they are.
    std::string bytes;
    wxFFile file(path, "rb");
    const wxFileOffset length = file.IsOpened() ? file.Length() : -1;
    if (length > 0) {
        bytes.resize(static_cast<size_t>(length));
        if (file.Read(&bytes[0], bytes.size()) != bytes.size())
            bytes.clear();
    }
    file.Close();
    wxRemoveFile(path);
    return bytes;
}
