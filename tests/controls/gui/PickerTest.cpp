/*
 * Checks how colours and fonts travel between the stored records and the wxWidgets dialogs.
 * ChooseColour and ChooseFont fill a dialog from the record and write back only after OK, while
 * FontFromRec and StoreChosenFont do the font conversion in each direction. A modal hook answers
 * in place of the user, and its block scope ends one answer before the next is registered.
 */
#include "controls/ColourPicker.h"
#include "controls/FontPicker.h"

#include "DialogTestSupport.h"

#include <wx/colordlg.h>
#include <wx/fontdlg.h>

#include <gtest/gtest.h>

#include <string>

namespace {

FontRec Rec(const wchar_t* face, int32_t size, int32_t style, uint32_t colour) {
    return FontRec(face, size, style, colour);
}

// The face is compared as text up to its terminator, so leftover characters behind that don't
// matter.
void ExpectSameRec(const FontRec& expected, const FontRec& actual) {
    EXPECT_STREQ(expected.FaceName, actual.FaceName);
    EXPECT_EQ(expected.Size, actual.Size);
    EXPECT_EQ(expected.Style, actual.Style);
    EXPECT_EQ(expected.Color, actual.Color);
}

}  // namespace

TEST(ChooseColour, OkTakesTheChosenColourCancelKeepsEveryBit) {
    // The low byte is red, then follow green and blue: 0x56, 0x34, 0x12. The top byte is no part
    // of the colour and shows whether the value was rewritten.
    uint32_t colour = 0xAB123456u;
    {
        ModalAnswer cancel([&](wxDialog* dialog) {
            auto* colourDialog = dynamic_cast<wxColourDialog*>(dialog);
            EXPECT_NE(nullptr, colourDialog);
            // ASSERT_NE can't be used in a function that returns a value, so the null case is
            // skipped by hand.
            if (colourDialog) {
                EXPECT_EQ(wxColour(0x56, 0x34, 0x12), colourDialog->GetColourData().GetColour());
                EXPECT_EQ("Line colour", colourDialog->GetTitle());
            }
            return wxID_CANCEL;
        });
        ChooseColour(nullptr, colour, "Line colour");
    }
    EXPECT_EQ(0xAB123456u, colour);
    {
        // The GTK dialog reports the colour its chooser holds, here still the initial one.
        ModalAnswer ok([](wxDialog*) { return wxID_OK; });
        ChooseColour(nullptr, colour);
    }
    // OK with an unchanged colour still writes the value anew, which clears the top byte.
    EXPECT_EQ(0x00123456u, colour);
}

TEST(FontFromRec, CarriesFaceSizeAndStyleBits) {
    // Bit 1 is bold, 2 italic and 4 underlined.
    wxFont font = FontFromRec(Rec(L"Liberation Serif", 14, 1 | 2 | 4, 0));
    EXPECT_EQ("Liberation Serif", font.GetFaceName());
    EXPECT_EQ(14, font.GetPointSize());
    EXPECT_EQ(wxFONTWEIGHT_BOLD, font.GetWeight());
    EXPECT_EQ(wxFONTSTYLE_ITALIC, font.GetStyle());
    EXPECT_TRUE(font.GetUnderlined());

    wxFont plain = FontFromRec(Rec(L"Liberation Sans", 9, 0, 0));
    EXPECT_EQ(wxFONTWEIGHT_NORMAL, plain.GetWeight());
    EXPECT_EQ(wxFONTSTYLE_NORMAL, plain.GetStyle());
    EXPECT_FALSE(plain.GetUnderlined());

    // Windows-era character heights are pixel sizes.
    EXPECT_EQ(20, FontFromRec(Rec(L"Liberation Sans", -20, 0, 0)).GetPixelSize().y);
    // An empty face and size 0 must still give a usable font.
    EXPECT_TRUE(FontFromRec(Rec(L"", 0, 0, 0)).IsOk());
}

TEST(StoreChosenFont, BoldAndItalicMustBeExactAndTheFaceIsCut) {
    FontRec rec = Rec(L"Old", 12, 4, 0x00112233u);
    wxFont chosen(wxFontInfo(10).FaceName("Liberation Mono").Bold().Italic());
    StoreChosenFont(rec, chosen, wxColour(0xAA, 0xBB, 0xCC), false);
    // The old underline bit 4 is gone because the last argument is false and the chosen font has
    // no underline. Red 0xAA goes to the low byte.
    ExpectSameRec(Rec(L"Liberation Mono", 10, 1 | 2, 0x00CCBBAAu), rec);

    wxFont slantedSemibold(wxFontInfo(11).FaceName("Liberation Sans").Slant().Underlined());
    slantedSemibold.SetNumericWeight(600);
    StoreChosenFont(rec, slantedSemibold, wxColour(0, 0, 0), false);
    // Slanted is not italic and weight 600 is not bold, so only the underline bit remains.
    EXPECT_EQ(4, rec.Style);

    // A dialog without an underline switch keeps the record's underline bit.
    StoreChosenFont(rec, wxFont(wxFontInfo(11).FaceName("Liberation Sans")), *wxBLACK, true);
    EXPECT_EQ(4, rec.Style);
    rec.Style = 0;
    // The reverse case: an underline in the chosen font must not set the bit either.
    StoreChosenFont(rec, wxFont(wxFontInfo(11).FaceName("Liberation Sans").Underlined()), *wxBLACK,
                    true);
    EXPECT_EQ(0, rec.Style);

    std::wstring longFace(120, L'x');
    wxFont longNamed(wxFontInfo(11).FaceName(longFace));
    // Makes sure that the font itself kept the whole name, otherwise the cut below would prove
    // nothing.
    ASSERT_EQ(120u, longNamed.GetFaceName().length());
    StoreChosenFont(rec, longNamed, *wxBLACK, false);
    // 99 characters remain, and index 99 holds the terminator.
    EXPECT_EQ(longFace.substr(0, 99), std::wstring(rec.FaceName));
    EXPECT_EQ(0, rec.FaceName[99]);
}

TEST(ChooseFont, OffersTheRecordAndReadsTheChoiceBackOnlyAfterOk) {
    const FontRec original = Rec(L"Liberation Serif", 12, 2 | 4, 0x000000FFu);
    FontRec rec = original;
    {
        ModalAnswer cancel([](wxDialog* dialog) {
            auto* fontDialog = dynamic_cast<wxFontDialog*>(dialog);
            EXPECT_NE(nullptr, fontDialog);
            if (fontDialog) {
                const wxFontData& data = fontDialog->GetFontData();
                EXPECT_EQ("Liberation Serif", data.GetInitialFont().GetFaceName());
                EXPECT_EQ(12, data.GetInitialFont().GetPointSize());
                EXPECT_EQ(wxFONTSTYLE_ITALIC, data.GetInitialFont().GetStyle());
                EXPECT_EQ(wxColour(255, 0, 0), data.GetColour());
                EXPECT_EQ("Axis font", fontDialog->GetTitle());
            }
            return wxID_CANCEL;
        });
        ChooseFont(nullptr, rec, "Axis font");
    }
    ExpectSameRec(original, rec);
    {
        // What the GTK chooser reports: a font without underline, the colour as it was given.
        ModalAnswer ok([](wxDialog* dialog) {
            auto* fontDialog = static_cast<wxFontDialog*>(dialog);
            // Plays the part of the dialog, which would store the user's choice in its data before
            // it closes.
            fontDialog->GetFontData().SetChosenFont(
                wxFont(wxFontInfo(16).FaceName("Liberation Sans").Bold()));
            return wxID_OK;
        });
        ChooseFont(nullptr, rec);
    }
    // Bold comes from the choice and italic is dropped, while the underline bit of the record
    // survives: 2 | 4 becomes 1 | 4.
    ExpectSameRec(Rec(L"Liberation Sans", 16, 1 | 4, 0x000000FFu), rec);
}
