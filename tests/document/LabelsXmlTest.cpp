/*
 * Checks how diagram labels and the legend are written as XML and read back. With a reference, the
 * write functions leave out what equals it; the read functions change only fields whose elements
 * are present. Label elements carry their position in the tag, so the reading test walks the
 * root's children and passes the result of ParseTrailingNumber to ReadLabelXml.
 */
#include "DocumentXmlSupport.h"
#include "document/LabelsXml.h"
#include "document/XmlValueForms.h"

#include <gtest/gtest.h>

namespace {

LabelObj Label(const wchar_t* text, int32_t xOffs = 10) {
    LabelObj label;
    label.Text = text;
    label.Flags = 8;
    label.XPos = 2;
    label.YPos = 0.5;
    label.XOffs = xOffs;
    label.YOffs = -20;
    return label;
}

// Relies on AppendNew making the new entry the current one, so that the assignment fills the label
// just added.
LabelArrObj Labels(std::initializer_list<LabelObj> items) {
    LabelArrObj list;
    for (const LabelObj& item : items) {
        list.AppendNew();
        list.Current() = item;
    }
    return list;
}

}  // namespace

TEST(LabelsXml, WritesEveryFieldWithoutAReference) {
    LabelArrObj labels = Labels({Label(L"x=1&y\n")});
    std::string xml = FragmentXml(L"D", [&](QMXmlNode& e) { WriteLabelsXml(labels, e); });
    // The line break in the text becomes character reference 137, and the positions are written as
    // padded numbers with a unit prefix, 0.5 as 500.000m.
    EXPECT_EQ(xml,
              "<D>\n  <Label1>\n    <Label>x=1&amp;y&#137;</Label>\n    <Font>\n      <Font>Arial</Font>\n"
              "      <Size>12</Size>\n      <Style>0</Style>\n      <Color>0</Color>\n    </Font>\n"
              "    <Flags>8</Flags>\n    <XPos> 2.00000 </XPos>\n    <YPos> 500.000m</YPos>\n"
              "    <XOffs>10</XOffs>\n    <YOffs>-20</YOffs>\n  </Label1>\n</D>\n");
}

TEST(LabelsXml, AReferenceOfTheSameLengthLeavesOnlyTheChanges) {
    LabelArrObj labels = Labels({Label(L"a"), Label(L"b", 11)});
    LabelArrObj same = labels;
    EXPECT_EQ(FragmentXml(L"D", [&](QMXmlNode& e) { WriteLabelsXml(labels, e, &same); }), "<D/>\n");

    LabelArrObj before = Labels({Label(L"a"), Label(L"b")});
    EXPECT_EQ(FragmentXml(L"D", [&](QMXmlNode& e) { WriteLabelsXml(labels, e, &before); }),
              "<D>\n  <Label2>\n    <XOffs>11</XOffs>\n  </Label2>\n</D>\n");

    // The lists differ in length, so label 1 is written in full although it equals its
    // counterpart.
    LabelArrObj shorter = Labels({Label(L"a")});
    std::string full = FragmentXml(L"D", [&](QMXmlNode& e) { WriteLabelsXml(labels, e, &shorter); });
    EXPECT_EQ(ChildCount(full, "Label1>"), 1);
    EXPECT_EQ(ChildCount(full, "Label2>"), 1);
    EXPECT_EQ(ChildCount(full, "YOffs>"), 2);
}

TEST(LabelsXml, ReadingGrowsTheListAndChangesOnlyTheNamedFields) {
    LabelArrObj labels = Labels({Label(L"first")});
    // Label3 extends the list from one entry to three. The second Label1 wins over the first,
    // giving 6, and Label0 and the unnumbered Label change nothing, so Flags of the first label
    // stays 8.
    auto document = ParseFragment(
        "<D><Label3><Label>c&#137;d</Label><XPos> 500.000m</XPos></Label3>"
        "<Label1><YOffs>5</YOffs></Label1><Label1><YOffs>6</YOffs></Label1><Label0><Flags>1</Flags></Label0>"
        "<Label><Flags>1</Flags></Label></D>");
    XmlReadContext context;
    for (QMXmlNode* child = document->GetRoot()->GetChildren(); child; child = child->GetNext())
        ReadLabelXml(labels, *child, ParseTrailingNumber(child->GetName()), context);
    ASSERT_EQ(labels.Count(), 3);
    EXPECT_STREQ(labels[0].Text, L"first");
    EXPECT_EQ(labels[0].YOffs, 6);
    EXPECT_EQ(labels[0].Flags, 8);
    EXPECT_STREQ(labels[1].Text, L"");
    EXPECT_STREQ(labels[1].Font.FaceName, L"Arial");
    EXPECT_STREQ(labels[2].Text, L"c\nd");
    EXPECT_DOUBLE_EQ(labels[2].XPos, 0.5);
    EXPECT_EQ(labels[2].Flags, 0);
}

TEST(LabelsXml, LegendUnderTheReferenceRule) {
    DiagDataBaseObj settings;
    settings.LegendFrame = 1;
    settings.LegX = 3;
    settings.LegY = 4;
    DiagDataBaseObj reference = settings;
    EXPECT_EQ(FragmentXml(L"D", [&](QMXmlNode& e) { WriteLegendXml(settings, e, &reference); }), "<D/>\n");
    reference.LegY = 5;
    EXPECT_EQ(FragmentXml(L"D", [&](QMXmlNode& e) { WriteLegendXml(settings, e, &reference); }),
              "<D>\n  <LegY>4</LegY>\n</D>\n");
    // One changed font field brings out the whole font, not just Color.
    reference.FontLegend.Color = 1;
    std::string font = FragmentXml(L"D", [&](QMXmlNode& e) { WriteLegendXml(settings, e, &reference); });
    EXPECT_NE(font.find("<FontLegend>\n    <Font>Arial</Font>\n    <Size>12</Size>\n    <Style>0</Style>\n"
                        "    <Color>0</Color>\n  </FontLegend>"),
              std::string::npos);

    // Reading merges into the settings: LegY and LegendFrame keep their values, and the element
    // Other is passed over.
    auto document = ParseFragment("<D><LegX>7</LegX><Other>1</Other><FontLegend><Size>9</Size></FontLegend></D>");
    ReadLegendXml(settings, *document->GetRoot());
    EXPECT_EQ(settings.LegX, 7);
    EXPECT_EQ(settings.LegY, 4);
    EXPECT_EQ(settings.LegendFrame, 1);
    EXPECT_EQ(settings.FontLegend.Size, 9);
}
