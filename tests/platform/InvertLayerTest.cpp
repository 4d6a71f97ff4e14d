/*
 * Toggles shapes into an InvertLayer, applies the layer to a flat grey image and probes single
 * pixels to see which ones were inverted. Grey supplies the image before Apply, and Inverted reads
 * one pixel of it afterwards. The first test draws nothing and looks only at the layer's list of
 * shapes.
 */
#include "platform/gui/InvertLayer.h"

#include <gtest/gtest.h>

namespace {

wxImage Grey(int w, int h)
{
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), 100, 100, 100);
    return image;
}

bool Inverted(const wxImage& image, int x, int y)
{
    // Inverting 100 gives 255 - 100 = 155; a second inversion brings back 100, which counts as not
    // inverted.
    return image.GetRed(x, y) == 155;
}

TEST(InvertLayer, ToggleTwiceRemovesTheShape)
{
    InvertLayer layer;
    const auto shape = InvertLayer::Fill(wxRect(1, 1, 3, 3));
    layer.Toggle(shape);
    EXPECT_TRUE(layer.Contains(shape));
    layer.Toggle(InvertLayer::Fill(wxRect(5, 5, 1, 1)));
    layer.Toggle(shape);
    EXPECT_FALSE(layer.Contains(shape));
    EXPECT_EQ(1u, layer.Shapes().size());
}

TEST(InvertLayer, OverlappingShapesInvertTwice)
{
    InvertLayer layer;
    layer.Toggle(InvertLayer::Fill(wxRect(0, 0, 4, 4)));
    layer.Toggle(InvertLayer::Fill(wxRect(2, 2, 4, 4)));
    wxImage image = Grey(8, 8);
    layer.Apply(image);
    EXPECT_TRUE(Inverted(image, 1, 1));
    // The squares cover 0 to 3 and 2 to 5, so this pixel lies in both and goes 100, 155, 100.
    EXPECT_FALSE(Inverted(image, 3, 3));
    EXPECT_TRUE(Inverted(image, 5, 5));
    EXPECT_FALSE(Inverted(image, 7, 7));
}

TEST(InvertLayer, DottedFrameInvertsEveryOtherOutlinePixel)
{
    InvertLayer layer;
    // A negative extent reaches back from the corner: this is the frame (1, 1) to (5, 4).
    layer.Toggle(InvertLayer::DottedFrame(6, 5, -5, -4));
    wxImage image = Grey(8, 8);
    layer.Apply(image);
    EXPECT_TRUE(Inverted(image, 1, 1));
    EXPECT_FALSE(Inverted(image, 2, 1));
    EXPECT_TRUE(Inverted(image, 3, 1));
    EXPECT_FALSE(Inverted(image, 3, 2)); // inside
    EXPECT_FALSE(Inverted(image, 6, 1)); // outside
    EXPECT_EQ(wxRect(1, 1, 5, 4), InvertLayer::Bounds(InvertLayer::DottedFrame(6, 5, -5, -4)));
}

TEST(InvertLayer, LinesAndClippingAtTheImageEdge)
{
    InvertLayer layer;
    layer.Toggle(InvertLayer::Line(wxPoint(-2, -2), wxPoint(9, 9)));
    layer.Toggle(InvertLayer::Fill(wxRect(6, -3, 10, 5)));
    wxImage image = Grey(8, 8);
    layer.Apply(image, wxPoint(0, 0));
    EXPECT_TRUE(Inverted(image, 0, 0));
    EXPECT_TRUE(Inverted(image, 4, 4));
    EXPECT_FALSE(Inverted(image, 4, 5));
    EXPECT_TRUE(Inverted(image, 7, 0));
    // Both ends count, so -2 to 9 is 12 pixels, whichever end is named first.
    EXPECT_EQ(wxRect(-2, -2, 12, 12),
              InvertLayer::Bounds(InvertLayer::Line(wxPoint(9, 9), wxPoint(-2, -2))));
}

TEST(InvertLayer, ImageOriginShiftsTheShapes)
{
    InvertLayer layer;
    layer.Toggle(InvertLayer::Fill(wxRect(10, 10, 1, 1)));
    wxImage image = Grey(4, 4);
    // Pixel (0, 0) of the image stands for (8, 8), so the shape at (10, 10) lands on (2, 2).
    layer.Apply(image, wxPoint(8, 8));
    EXPECT_TRUE(Inverted(image, 2, 2));
    EXPECT_FALSE(Inverted(image, 1, 1));
}

} // namespace
