/*
 * Converts 0x00BBGGRR values to wxColour and back: 0xAB123456 gives red 0x56, green 0x34, blue
 * 0x12 and returns as 0x00123456.
 */
#include "controls/ColourPicker.h"

#include <gtest/gtest.h>

TEST(ColourValue, ChannelsSitInBgrOrderAndTheTopByteIsIgnored) {
    wxColour colour = ColourFromValue(0xAB123456u);
    EXPECT_EQ(0x56, colour.Red());
    EXPECT_EQ(0x34, colour.Green());
    EXPECT_EQ(0x12, colour.Blue());
    EXPECT_EQ(0x00123456u, ValueFromColour(colour));
    EXPECT_EQ(0x00FF0000u, ValueFromColour(wxColour(0, 0, 255)));
    EXPECT_EQ(0x000000FFu, ValueFromColour(wxColour(255, 0, 0)));
}
