/*
 * Exercises the metafile and bitmap picture controls on a live page window. Small pictures with
 * known colours go in as objects, raw bytes or a maker function, and come back out through size
 * getters, stored data, screen captures and the clipboard. Menu commands are sent straight to a
 * control's event handler, so copy, cut and revert run without opening a menu. The system
 * clipboard and the current macro recorder are shared state: clipboard helpers open and close the
 * clipboard within each call, and the recording test closes its macro at its end.
 */
#include "controls/MyMacroRecorder.h"
#include "controls/TQMBitmapControl.h"
#include "controls/TQMMetafileControl.h"
#include "platform/gui/EmfDC.h"
#include "platform/gui/PackedDib.h"
#include "platform/gui/PictureClipboard.h"
#include "tests/controls/gui/PageFixture.h"

#include <wx/clipbrd.h>
#include <wx/weakref.h>

namespace {

// 200 x 100 pixels: the left half blue, the right half red.
EnhMetaFile TwoHalves()
{
    EmfDC dc(wxSize(200, 100));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxBLUE_BRUSH);
    dc.DrawRectangle(0, 0, 100, 100);
    dc.SetBrush(*wxRED_BRUSH);
    dc.DrawRectangle(100, 0, 100, 100);
    return dc.Finish();
}

// Two pixels, red then blue, give a natural ratio of 2.0 and one colour edge, which lands in the
// middle of the window at any stretched width.
wxBitmap RedBlue()
{
    wxImage image(2, 1);
    image.SetRGB(0, 0, 255, 0, 0);
    image.SetRGB(1, 0, 0, 0, 255);
    return wxBitmap(image);
}

// Each channel may differ by up to 39, which leaves room for blending when a picture is scaled.
// The point must lie inside the image.
bool Near(const wxImage& image, int x, int y, const wxColour& colour)
{
    return std::abs(image.GetRed(x, y) - colour.Red()) < 40 && std::abs(image.GetGreen(x, y) - colour.Green()) < 40 &&
           std::abs(image.GetBlue(x, y) - colour.Blue()) < 40;
}

// Runs the handlers before returning, and the result tells whether one of them took the command.
// After wxID_CUT the window may be on its way out, so callers use a weak reference or look no
// further at it.
bool Command(wxWindow* window, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(window);
    return window->GetEventHandler()->ProcessEvent(event);
}

// Gives an empty vector if the clipboard can't be opened, lacks the format or fails to deliver.
// The locker opens the clipboard itself, so call this while no other locker is alive.
std::vector<uint8_t> ClipboardBytes(const wxDataFormat& format)
{
    wxClipboardLocker lock;
    if (!lock || !wxTheClipboard->IsSupported(format))
        return {};
    wxCustomDataObject data(format);
    if (!wxTheClipboard->GetData(data))
        return {};
    const auto* p = static_cast<const uint8_t*>(data.GetData());
    return std::vector<uint8_t>(p, p + data.GetSize());
}

void ClearClipboard()
{
    wxClipboardLocker lock;
    // wxClipboardLocker offers only operator!, hence the double negation to ask whether opening
    // succeeded.
    if (!!lock)
        wxTheClipboard->Clear();
}

using PictureTest = PageTest;

} // namespace

TEST_F(PictureTest, MetafileTakesItsNaturalSizeAndIsStretchedToTheWindow)
{
    const EnhMetaFile metafile = TwoHalves();
    const wxSize natural = metafile.GetNaturalSize();
    // The bound keeps the natural width well away from the 40 passed below, so the size check
    // proves that the control replaced the given size.
    ASSERT_GT(natural.x, 150);
    auto* picture = new TQMMetafileControl(&Page(), 7, metafile, wxPoint(10, 10), wxSize(40, 40));
    qmtest::Settle();
    EXPECT_EQ(natural, picture->GetSize());
    EXPECT_EQ(wxPoint(10, 10), picture->GetPosition());
    EXPECT_FLOAT_EQ(float(natural.x) / natural.y, picture->GetAspectRatio());

    // The colour edge sits at half the width, here 400 / 2 = 200. Samples at 190 and 210 lie ten
    // pixels to either side of it, and the one at 395, 55 shows that the picture reaches the lower
    // right corner.
    picture->SetSize(400, 60);
    const wxImage shown = qmtest::CaptureClient(*picture);
    EXPECT_TRUE(Near(shown, 190, 30, *wxBLUE));
    EXPECT_TRUE(Near(shown, 210, 30, *wxRED));
    EXPECT_TRUE(Near(shown, 395, 55, *wxRED));

    Command(picture, wxID_REVERT);
    EXPECT_EQ(natural, picture->GetClientSize());
}

TEST_F(PictureTest, MetafileFromBytesKeepsItsSizeAndGivesTheBytesBack)
{
    const std::vector<uint8_t> bytes = TwoHalves().GetBits();
    // Built from bytes, the control keeps the 50 x 30 it was given, whereas one built from an
    // EnhMetaFile object takes the natural size.
    auto* picture = new TQMMetafileControl(&Page(), 8, bytes.data(), bytes.size(), wxPoint(0, 0), wxSize(50, 30));
    EXPECT_EQ(wxSize(50, 30), picture->GetSize());
    EXPECT_EQ("EnhMetaFile", picture->GetTypeName());
    ASSERT_EQ(int(bytes.size()), picture->GetDataSize());
    std::vector<uint8_t> stored(bytes.size());
    EXPECT_EQ(int(bytes.size()), picture->GetData(stored.data(), int(stored.size())));
    EXPECT_EQ(bytes, stored);
}

TEST_F(PictureTest, DamagedMetafileShowsNothingAndKeepsItsSize)
{
    std::vector<uint8_t> bytes = TwoHalves().GetBits();
    bytes[40] = 'X'; // no longer the metafile signature
    auto* picture = new TQMMetafileControl(&Page(), 9, bytes.data(), bytes.size(), wxPoint(0, 0), wxSize(80, 40));
    qmtest::Settle();
    // A metafile that can't be read reports -1 x -1 and falls back to ratio 1. The bitmap control
    // reports 0 x 0 in the same situation.
    EXPECT_EQ(wxSize(-1, -1), picture->GetOriginalSize());
    EXPECT_FLOAT_EQ(1.0f, picture->GetAspectRatio());
    EXPECT_EQ(0, picture->GetDataSize());
    const wxImage shown = qmtest::CaptureClient(*picture);
    EXPECT_FALSE(Near(shown, 20, 20, *wxBLUE));
    const wxSize before = picture->GetClientSize();
    // With no original size to return to, revert must leave the window as it is.
    Command(picture, wxID_REVERT);
    EXPECT_EQ(before, picture->GetClientSize());

    // Nothing reaches the clipboard, so Cut leaves the window in place.
    wxWeakRef<wxWindow> alive(picture);
    Command(picture, wxID_CUT);
    qmtest::Settle();
    EXPECT_TRUE(alive);
}

TEST_F(PictureTest, BitmapIsStretchedWithoutKeepingItsAspect)
{
    auto* picture = new TQMBitmapControl(&Page(), 10, RedBlue(), wxPoint(20, 20), wxSize(200, 50));
    qmtest::Settle();
    EXPECT_EQ(wxSize(2, 1), picture->GetOriginalSize());
    EXPECT_FLOAT_EQ(2.0f, picture->GetAspectRatio());
    // A client area of 8:1 against the bitmap's 2:1: each source pixel covers 200 columns, so red
    // ends and blue begins at x = 200.
    picture->SetClientSize(400, 50);
    const wxImage shown = qmtest::CaptureClient(*picture);
    EXPECT_TRUE(Near(shown, 190, 10, *wxRED));
    EXPECT_TRUE(Near(shown, 210, 40, *wxBLUE));

    Command(picture, wxID_REVERT);
    EXPECT_EQ(wxSize(2, 1), picture->GetClientSize());
}

TEST_F(PictureTest, BitmapIsStoredAsAPackedDib)
{
    const std::vector<uint8_t> dib = PackImageAsDib(RedBlue().ConvertToImage(), 24);
    auto* picture = new TQMBitmapControl(&Page(), 11, dib.data(), dib.size(), wxPoint(0, 0), wxSize(40, 20));
    EXPECT_EQ("Dib", picture->GetTypeName());
    ASSERT_EQ(int(dib.size()), picture->GetDataSize());
    std::vector<uint8_t> stored(dib.size());
    // A buffer one byte too small yields 0 instead of a partial copy.
    EXPECT_EQ(0, picture->GetData(stored.data(), int(stored.size()) - 1));
    EXPECT_EQ(int(dib.size()), picture->GetData(stored.data(), int(stored.size())));
    EXPECT_EQ(dib, stored);

    // Without its last byte the DIB is incomplete. The control is still created, but holds no
    // bitmap and reports zero sizes.
    std::vector<uint8_t> cut(dib.begin(), dib.end() - 1);
    auto* damaged = new TQMBitmapControl(&Page(), 12, cut.data(), cut.size(), wxPoint(50, 0), wxSize(40, 20));
    qmtest::Settle();
    EXPECT_EQ(nullptr, damaged->GetBitmap());
    EXPECT_EQ(wxSize(0, 0), damaged->GetOriginalSize());
    EXPECT_EQ(0, damaged->GetDataSize());
}

TEST_F(PictureTest, ABitmapMadeWhenFirstNeededIsMadeOnceAndActsAsAGivenOne)
{
    int made = 0;
    auto make = [&made] {
        ++made;
        return RedBlue();
    };
    const wxPoint hidden(20, 5000); // below the page's visible part: never drawn
    // The explicit std::function selects the constructor that takes a maker instead of a finished
    // bitmap.
    auto* waiting = new TQMBitmapControl(&Page(), 13, std::function<wxBitmap()>(make), hidden, wxSize(40, 20));
    auto* given = new TQMBitmapControl(&Page(), 14, RedBlue(), hidden, wxSize(40, 20));
    qmtest::Settle();
    // This must come before any getter, since a getter may need the bitmap and so call the maker.
    EXPECT_EQ(0, made);
    // Asking for the size is the first use, which takes the count from 0 to 1. The getters and the
    // drawing below must reuse that bitmap, so the count is still 1 after the capture.
    EXPECT_EQ(given->GetOriginalSize(), waiting->GetOriginalSize());
    EXPECT_EQ(1, made);
    EXPECT_FLOAT_EQ(given->GetAspectRatio(), waiting->GetAspectRatio());
    ASSERT_EQ(given->GetDataSize(), waiting->GetDataSize());
    std::vector<uint8_t> a(size_t(given->GetDataSize())), b(a.size());
    EXPECT_EQ(int(a.size()), given->GetData(a.data(), int(a.size())));
    EXPECT_EQ(int(b.size()), waiting->GetData(b.data(), int(b.size())));
    EXPECT_EQ(a, b);

    // Drawn in sight, it shows the bitmap; a maker giving nothing leaves an empty picture.
    waiting->Move(20, 20);
    waiting->SetClientSize(400, 50);
    const wxImage shown = qmtest::CaptureClient(*waiting);
    EXPECT_TRUE(Near(shown, 190, 10, *wxRED));
    EXPECT_TRUE(Near(shown, 210, 40, *wxBLUE));
    EXPECT_EQ(1, made);
    // A maker that returns an invalid bitmap leaves a non-null pointer to a bitmap that is not Ok,
    // while damaged bytes leave a null pointer. Both report 0 x 0.
    auto* broken = new TQMBitmapControl(&Page(), 15, std::function<wxBitmap()>([] { return wxBitmap(); }),
                                        wxPoint(0, 100), wxSize(40, 20));
    qmtest::Settle();
    ASSERT_NE(nullptr, broken->GetBitmap());
    EXPECT_FALSE(broken->GetBitmap()->IsOk());
    EXPECT_EQ(wxSize(0, 0), broken->GetOriginalSize());
}

TEST_F(PictureTest, CopyOffersPngEmfAndSvgAndCutRemovesTheWindow)
{
    // Emptied first, so that data left by an earlier test can't satisfy the checks.
    ClearClipboard();
    const EnhMetaFile metafile = TwoHalves();
    auto* picture = new TQMMetafileControl(&Page(), 13, metafile, wxPoint(0, 0));
    qmtest::Settle();
    ASSERT_TRUE(Command(picture, wxID_COPY));
    EXPECT_EQ(metafile.GetBits(), ClipboardBytes(PictureClipboard::EmfFormat()));
    const std::vector<uint8_t> svg = ClipboardBytes(PictureClipboard::SvgFormat());
    EXPECT_NE(std::string::npos, std::string(svg.begin(), svg.end()).find("<svg"));
    {
        // The inner scope closes the clipboard again before ClearClipboard opens it.
        wxClipboardLocker lock;
        EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
    }

    // Cleared a second time, so the metafile found after Cut must come from Cut and not from the
    // Copy above.
    ClearClipboard();
    wxWeakRef<wxWindow> alive(picture);
    Command(picture, wxID_CUT);
    qmtest::Settle();
    EXPECT_FALSE(alive);
    EXPECT_EQ(metafile.GetBits(), ClipboardBytes(PictureClipboard::EmfFormat()));
    EXPECT_EQ(1, Notes(wxEVT_RESIZEABLE_DESTROYED, 13));
}

TEST_F(PictureTest, BitmapCopyReachesTheClipboardAsAnImage)
{
    ClearClipboard();
    auto* picture = new TQMBitmapControl(&Page(), 14, RedBlue(), wxPoint(0, 0), wxSize(40, 20));
    ASSERT_TRUE(Command(picture, wxID_COPY));
    wxClipboardLocker lock;
    ASSERT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
    wxBitmapDataObject data;
    ASSERT_TRUE(wxTheClipboard->GetData(data));
    const wxImage pasted = data.GetBitmap().ConvertToImage();
    // The copy has the bitmap's own 2 x 1 pixels, not the 40 x 20 of the window that shows it.
    EXPECT_EQ(wxSize(2, 1), pasted.GetSize());
    EXPECT_TRUE(Near(pasted, 1, 0, *wxBLUE));
}

TEST_F(PictureTest, ContextMenuAndEnabledCommands)
{
    const auto menu = wxPictureControl::CreateContextMenu();
    // Fatal on a mismatch, because the loop below fetches items by position.
    ASSERT_EQ(3u, menu->GetMenuItemCount());
    const int ids[] = {wxID_COPY, wxID_CUT, wxID_REVERT};
    const char* texts[] = {"Copy", "Cut", "Set to original size"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ids[i], menu->FindItemByPosition(i)->GetId());
        EXPECT_EQ(texts[i], menu->FindItemByPosition(i)->GetItemLabelText());
    }
    auto* picture = new TQMBitmapControl(&Page(), 15, RedBlue(), wxPoint(0, 0), wxSize(40, 20));
    for (int id : ids) {
        wxUpdateUIEvent update(id);
        // Starts out disabled, so an enabled result can only come from a handler.
        update.Enable(false);
        ASSERT_TRUE(picture->GetEventHandler()->ProcessEvent(update));
        EXPECT_TRUE(update.GetEnabled());
    }
}

TEST_F(PictureTest, PicturesAreMadeByNameAndRecordCutWithTheirId)
{
    // Objects made by name are default-constructed and have no native window yet, so the smart
    // pointer may delete them directly instead of going through Destroy().
    std::unique_ptr<wxObject> byName(wxCreateDynamicObject("TQMMetafileControl"));
    EXPECT_NE(nullptr, dynamic_cast<wxMetafileControl*>(byName.get()));
    std::unique_ptr<wxObject> bitmapByName(wxCreateDynamicObject("TQMBitmapControl"));
    auto* bitmap = dynamic_cast<wxBitmapControl*>(bitmapByName.get());
    ASSERT_NE(nullptr, bitmap);
    EXPECT_EQ(0, bitmap->GetDataSize());

    MyMacroRecorder& recorder = CurrentMacroRecorder();
    // Recording has to be on before the command is sent, and the recorded node is read before
    // FinishMacro closes the macro.
    recorder.StartRecording();
    auto* picture = new TQMBitmapControl(&Page(), 16, RedBlue(), wxPoint(0, 0), wxSize(40, 20));
    Command(picture, wxID_CUT);
    const QMXmlNode* recorded = recorder.Macro().GetRoot()->GetChildren();
    ASSERT_NE(nullptr, recorded);
    EXPECT_STREQ(L"wxID_CUT", recorded->GetName());
    // Starts at 0, so the 16 expected below must have been read from the recorded attribute.
    int windowId = 0;
    EXPECT_TRUE(MyMacroRecorder::GetIntAttribute(recorded->GetProperties(), L"window", windowId));
    EXPECT_EQ(16, windowId);
    recorder.FinishMacro(wxString());
}
