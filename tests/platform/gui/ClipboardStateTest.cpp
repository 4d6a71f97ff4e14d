/*
 * Puts text and metafiles on the real clipboard, replacing what it held, and checks what
 * ClipboardState reports right after each write and what bitmap comes along with a metafile.
 */
#include "platform/gui/ClipboardState.h"
#include "platform/gui/EmfDC.h"
#include "platform/gui/PictureClipboard.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>

namespace {

TEST(ClipboardState, OurOwnWritesAreKnownAtOnce)
{
    ClipboardState& state = ClipboardState::Get();
    ASSERT_TRUE(PictureClipboard::Put(new wxTextDataObject("text")));
    EXPECT_TRUE(state.OffersText());
    EXPECT_FALSE(state.Offers(PictureClipboard::EmfFormat()));
    EmfDC dc(wxSize(40, 30));
    dc.DrawLine(0, 0, 39, 29);
    const EnhMetaFile picture = dc.Finish();
    ASSERT_TRUE(PictureClipboard::PutMetafile(picture, wxSize(40, 30)));
    EXPECT_FALSE(state.OffersText());
    EXPECT_TRUE(state.Offers(PictureClipboard::EmfFormat()));
    EXPECT_TRUE(state.Offers(wxDF_BITMAP));
}

TEST(ClipboardState, ATallPictureGetsABitmapTheDrawingLibraryTakes)
{
    // Many lines of text make a picture taller than a bitmap may be.
    EmfDC dc(wxSize(20, 40000));
    dc.DrawLine(0, 0, 19, 39999);
    const EnhMetaFile picture = dc.Finish();
    ASSERT_TRUE(PictureClipboard::PutMetafile(picture, wxSize(20, 40000)));
    wxBitmapDataObject bitmap;
    {
        wxClipboardLocker lock;
        ASSERT_TRUE(wxTheClipboard->GetData(bitmap));
    }
    // The picture is 40000 pixels high, so its bitmap must have been scaled down; the lower bound
    // sees to it that it is not made much smaller than the limit asks.
    EXPECT_LE(bitmap.GetBitmap().GetHeight(), 32000);
    EXPECT_GE(bitmap.GetBitmap().GetHeight(), 31000);
}

} // namespace
