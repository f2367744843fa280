/*
 * Drives a widget that holds a single text label, first through direct calls and then by building
 * it from a compiled record. Text, font, colour and list settings go to the outer widget, and the
 * results are read back partly from it and partly from its label, so the two have to agree.
 */
#include <memory>

#include "base/ErrorCodes.h"
#include "raster/CImage8.h"
#include "text/CTextList.h"
#include "text/CTxImWidget.h"
#include "TextWidgetKit.h"
#include "widgets/CWidgetConstructor.h"

TEST_F(TextWidgetTest, TextOnImageHasOneCentredLabel)
{
    CTxImWidget w;
    w.Positioner().m_rWidth = 200;
    w.Positioner().m_rHeight = 40;
    w.SetVisibility(1, 0);
    ASSERT_EQ(w.RecalcSizePosition(0), 0);
    CWidget other;
    EXPECT_EQ(w.AddChild(&other, 0), 0);
    EXPECT_EQ(w.ChildCount(), 1);
    EXPECT_EQ(w.Child(0), &w.Label());
    ASSERT_EQ(w.SetText(S(u"Centred"), 1, 0), 0);
    const gCRect r = w.Label().Rect();
    EXPECT_GT(r.right - r.left, 4);
    // Left plus right is twice the label's centre, so 200 means a centre at x 100 in the 200 wide
    // widget. The 1 allows for an odd width; top and bottom work alike against 40.
    EXPECT_LE(std::abs((r.left + r.right) - 200), 1);
    EXPECT_LE(std::abs((r.top + r.bottom) - 40), 1);
    EXPECT_EQ(w.String(), S(u"Centred"));
}

TEST_F(TextWidgetTest, TextOnImageForwardsItsSettings)
{
    CTxImWidget w;
    w.SetUIScale(2.0f, 0);
    EXPECT_EQ(w.SetFontPixelHeight(13, 0, 0), 0);
    EXPECT_EQ(w.FontPixelHeight(), 13);
    EXPECT_EQ(w.SetTextFace(1, 0, 1, 0, 0), 0);
    // The flags become decimal digits: bold 1, italic 0 and underline 1 give 101.
    EXPECT_EQ(w.Label().Bold() * 100 + w.Label().Italic() * 10 + w.Label().Underline(), 101);
    EXPECT_EQ(w.SetKerningScale(1.5f, 1, 0), 0);
    EXPECT_EQ(w.KerningScale(), 1.5f);
    EXPECT_EQ(w.SetTextList(nullptr), kErrBadParam);
    // A label without a mask gets one before advancing.
    auto* list = new CTextList;
    list->Add(S(u"a"), 0);
    list->Add(S(u"b"), 0);
    ASSERT_EQ(w.SetTextList(list), 0);
    EXPECT_EQ(w.AdvanceText(0, 0), 0);
    // One step reaching "b" shows that a new list starts at its first entry.
    EXPECT_EQ(w.String(), S(u"b"));
    EXPECT_EQ(w.SetTextColour(CPixel(0xFFFF0000), 0), 0);
    EXPECT_EQ(w.TextColour(), CPixel(0xFFFF0000));
}

TEST_F(TextWidgetTest, TextOnImageRecords)
{
    gCFile* file = Compile("record tiwg 1 \"T\"\n text text \"Go\"\n fbld int 1\n fjst text \"left\"\n"
                           " txls text \"absent\"\nend\n");
    std::unique_ptr<CWidget> made(CWidgetConstructor::Construct(1, 0x74697767, nullptr, file, 1.0f));
    ASSERT_NE(made, nullptr);
    auto* w = static_cast<CTxImWidget*>(made.get());
    EXPECT_EQ(w->String(), S(u"Go"));
    EXPECT_EQ(w->Label().Bold(), 1);
    EXPECT_EQ(w->Label().Positioner().m_fCentreH, 0);
    EXPECT_EQ(w->ChildCount(), 1);
    const auto reports = Reports();
    // The absent list is reported, yet the widget was still built with its text and settings.
    EXPECT_NE(std::find(reports.begin(), reports.end(), "TxImWidget text list failed."), reports.end());
}
