/*
 * Pins down the values that new list elements and default-built records start with, and the tie
 * between a picture's size and its buffer. In each list one AppendNew makes an element that
 * Current then refers to, so the checks read defaults that nothing has changed since. A document
 * reader that leaves a field unset would hand out these values.
 */
#include "document/AuflVorlageObj.h"
#include "document/EquationsObj.h"
#include "document/LabelObj.h"
#include "document/NaeherungDataType.h"
#include "document/PictureObj.h"
#include "document/QMComboData.h"

#include <gtest/gtest.h>

TEST(Records, NewListElementsHaveTheirDefaults) {
    EquationsArrObj equations;
    equations.AppendNew();
    const EquationsObj& e = equations.Current();
    EXPECT_TRUE(e.Equations.IsEmpty());
    EXPECT_STREQ(L"Arial", e.Font.FaceName);
    EXPECT_EQ(12, e.Font.Size);
    EXPECT_EQ(0, e.Font.Style);
    EXPECT_EQ(0u, e.Font.Color);
    EXPECT_EQ(0x12, e.Options);
    EXPECT_EQ(0, e.ScrollPosX + e.ScrollPosY + e.SelStart + e.SelEnd);

    LabelArrObj labels;
    labels.AppendNew();
    EXPECT_TRUE(labels.Current().Text.IsEmpty());
    EXPECT_STREQ(L"Arial", labels.Current().Font.FaceName);
    EXPECT_EQ(12, labels.Current().Font.Size);

    PictureArrObj pictures;
    pictures.AppendNew();
    EXPECT_TRUE(pictures.Current().Type.IsEmpty());
    EXPECT_EQ(0u, pictures.Current().Size);
    EXPECT_TRUE(pictures.Current().Data.empty());

    AuflVorlageObj templates;
    templates.AppendNew();
    const AuflVorlageStruct& t = templates.Current();
    EXPECT_TRUE(t.Name.IsEmpty() && t.ErgStr.IsEmpty() && t.KeepStr.IsEmpty() &&
                t.KeeptogetherStr.IsEmpty());
    EXPECT_EQ(0, t.ParamList.Count());

    NaeherungDataType approximation;
    EXPECT_EQ(10, approximation.NumPts);
    EXPECT_FALSE(approximation.CurGraph);
    EXPECT_EQ(0, QMComboData().Count);
}

TEST(Records, PictureSizeFollowsItsBuffer) {
    PictureObj picture;
    picture.SetData({1, 2, 3});
    EXPECT_EQ(3u, picture.Size);
    // The copy is taken before FreeData, so it must hold bytes of its own: it still reports size 3
    // and last byte 3 after the original has been emptied.
    PictureObj copy = picture;
    picture.FreeData();
    EXPECT_EQ(0u, picture.Size);
    EXPECT_TRUE(picture.Data.empty());
    EXPECT_EQ(3u, copy.Size);
    EXPECT_EQ(3, copy.Data[2]);
}
