#include <memory>

#include "base/ErrorCodes.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "platform/PlatformInput.h"
#include "text/CRichTextWidget.h"
#include "widgets/CBackdrop.h"
#include "TextWidgetKit.h"

namespace {

class RichTextRowsTest : public TextWidgetTest {
protected:
    void SetUp() override
    {
        TextWidgetTest::SetUp();
        m_Widget.Positioner().m_rWidth = 200;
        m_Widget.Positioner().m_rHeight = 60;
        m_Widget.SetVisibility(1, 0);
        ASSERT_EQ(m_Widget.RecalcSizePosition(0), 0);
    }
    CRichTextWidget m_Widget;
};

} // namespace

TEST_F(RichTextRowsTest, AFinalLineBreakMakesAnEmptyLastRow)
{
    ASSERT_EQ(m_Widget.SetText(S(u"ab\r"), 0), 0);
    ASSERT_EQ(m_Widget.RowCount(), 2);
    const auto& first = m_Widget.Row(0);
    const auto& second = m_Widget.Row(1);
    EXPECT_EQ(first.m_nFirstChar, 0);
    EXPECT_EQ(second.m_nFirstChar, 3);
    EXPECT_EQ(second.m_nTop, first.m_nHeight);
    // The first row has the top border only, the second the bottom border only.
    EXPECT_EQ(first.m_nHeight - 4, second.m_nHeight - 4);
    EXPECT_EQ(m_Widget.ContentSize(), first.m_nHeight + second.m_nHeight);
    ASSERT_NE(first.m_pImage, nullptr);
    EXPECT_EQ(first.m_pImage->Width(), 200 + first.m_nHeight);
}

TEST_F(RichTextRowsTest, EmptyTextHasOnePretypeRow)
{
    ASSERT_EQ(m_Widget.SetText(gCString(), 0), 0);
    ASSERT_EQ(m_Widget.RowCount(), 1);
    EXPECT_EQ(m_Widget.Row(0).m_nHeight, m_Widget.MeasurePretypeHeight(0) + 8);
    const gCPoint area = m_Widget.CalcTextArea(1000);
    EXPECT_EQ(area.y, m_Widget.Row(0).m_nHeight);
    EXPECT_EQ(area.x, std::max(4, area.y / 10));
}

TEST_F(RichTextRowsTest, PositionsAndCharacterIndices)
{
    ASSERT_EQ(m_Widget.SetText(S(u"one\rtwo\rthree"), 0), 0);
    ASSERT_EQ(m_Widget.RowCount(), 3);
    EXPECT_EQ(m_Widget.Row(2).m_nFirstChar, 8);
    EXPECT_EQ(m_Widget.PosFromCharIndex(8).x, 0);
    EXPECT_EQ(m_Widget.PosFromCharIndex(8).y, 2);
    EXPECT_EQ(m_Widget.PosFromCharIndex(5).x, 1);
    EXPECT_EQ(m_Widget.PosFromCharIndex(5).y, 1);
    EXPECT_EQ(m_Widget.CharIndexFromRowPos(gCPoint{99, 1}), 8);
    EXPECT_EQ(m_Widget.CharIndexFromRowPos(gCPoint{2, 9}), 10);
    EXPECT_EQ(m_Widget.RowStringLength(0), 4);
    EXPECT_EQ(m_Widget.RowStringLength(2), 5);
    EXPECT_EQ(m_Widget.RowAtYPos(-1), -1);
    EXPECT_EQ(m_Widget.RowAtYPos(0), 0);
    EXPECT_EQ(m_Widget.RowAtYPos(10000), 2);
}

TEST_F(RichTextRowsTest, LongTextWrapsWithinTheWidth)
{
    ASSERT_EQ(m_Widget.SetText(S(u"many words that will not fit on a single row of two hundred pixels"), 0), 0);
    ASSERT_GT(m_Widget.RowCount(), 1);
    for (int i = 1; i < m_Widget.RowCount(); ++i)
        EXPECT_EQ(m_Widget.Row(i).m_nTop, m_Widget.Row(i - 1).m_nTop + m_Widget.Row(i - 1).m_nHeight);
}

TEST_F(RichTextRowsTest, EnsureRowVisibleScrollsOnlyWhenNeeded)
{
    ASSERT_EQ(m_Widget.SetText(S(u"1\r2\r3\r4\r5\r6\r7\r8"), 0), 0);
    ASSERT_GT(m_Widget.ContentSize(), 60);
    EXPECT_EQ(m_Widget.AbsYOffset(), 0);
    const int last = m_Widget.RowCount() - 1;
    ASSERT_EQ(m_Widget.EnsureRowVisible(last, 0), 0);
    EXPECT_EQ(m_Widget.AbsYOffset(), m_Widget.ContentSize() - 60);
    EXPECT_TRUE(m_Widget.IsRowVisible(last));
    // An already visible row leaves the view where it is.
    const int offset = m_Widget.AbsYOffset();
    ASSERT_TRUE(m_Widget.IsRowVisible(last - 1));
    m_Widget.EnsureRowVisible(last - 1, 0);
    EXPECT_EQ(m_Widget.AbsYOffset(), offset);
    m_Widget.EnsureRowVisible(0, 0);
    EXPECT_EQ(m_Widget.AbsYOffset(), 0);
}

TEST_F(RichTextRowsTest, RowsAreDrawnOverTheBackground)
{
    ASSERT_EQ(m_Widget.SetText(S(u"Ink"), 0), 0);
    CImage target(200, 60);
    ASSERT_TRUE(target.IsValid());
    {
        CImNav nav(&target);
        nav.Fill(CPixel(0xFFFFFFFF));
    }
    ASSERT_EQ(m_Widget.RenderArea(gCRect{0, 0, 200, 60}, &target, 255), 0);
    CImNav nav(&target);
    int dark = 0, below = 0;
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 200; ++x)
            if ((nav.Row(y)[x].m_nValue & 0xFF) < 0x80)
                (y < m_Widget.Row(0).m_nHeight ? dark : below) += 1;
    EXPECT_GT(dark, 10);
    EXPECT_EQ(below, 0);
}

namespace {

// A rich-text editor holding the key focus in a backdrop.
class RichTextEditTest : public TextWidgetTest {
protected:
    void SetUp() override
    {
        TextWidgetTest::SetUp();
        m_Backdrop.SetSize(400, 200, 0);
        m_Backdrop.CreationComplete();
        m_pEditor = new CRichTextWidget;
        m_pEditor->Positioner().m_rWidth = 300;
        m_pEditor->Positioner().m_rHeight = 100;
        m_pEditor->SetVisibility(1, 0);
        m_pEditor->SetCanGetFocus(1);
        ASSERT_EQ(m_Backdrop.AddChild(m_pEditor, 0), 0);
        m_pEditor->SetFocus(0);
    }
    void TearDown() override
    {
        Hold(0);
        TextWidgetTest::TearDown();
    }
    static void Hold(uint32_t modifiers) { platform::PlatformBackend::Get().Input().SetModifiers(modifiers); }
    void Keys(std::initializer_list<uint32_t> keys)
    {
        for (uint32_t key : keys) {
            CWidget* taker = nullptr;
            EXPECT_EQ(m_pEditor->KeyDown(taker, key), 0);
            EXPECT_EQ(taker, m_pEditor) << key;
        }
    }

    CBackdrop m_Backdrop;
    CRichTextWidget* m_pEditor = nullptr;
};

} // namespace

TEST_F(RichTextEditTest, TypingAndLineBreaks)
{
    Keys({'a', 'b', 13});
    EXPECT_EQ(m_pEditor->Text(), S(u"ab\r"));
    EXPECT_EQ(m_pEditor->RowCount(), 2);
    EXPECT_EQ(m_pEditor->CaretPt().x, 0);
    EXPECT_EQ(m_pEditor->CaretPt().y, 1);
    Keys({'c', 10, 'd', 8, 8});
    EXPECT_EQ(m_pEditor->Text(), S(u"ab\rc"));
    Keys({0xFFFFFF04, 127});
    EXPECT_EQ(m_pEditor->Text(), S(u"ab\r"));
}

TEST_F(RichTextEditTest, LeftWithASelectionGoesToItsEarlierEnd)
{
    m_pEditor->SetText(S(u"hello"), 0);
    m_pEditor->SelectTextRange(4, 1, 0);
    Keys({0xFFFFFF00});
    EXPECT_EQ(m_pEditor->CaretPos(), 1);
    EXPECT_EQ(m_pEditor->GetSelectedText(0), gCString());
    m_pEditor->SelectTextRange(1, 4, 0);
    Keys({0xFFFFFF01});
    EXPECT_EQ(m_pEditor->CaretPos(), 4);
}

TEST_F(RichTextEditTest, ControlBoldOnAPartlyBoldSelectionMakesAllBold)
{
    m_pEditor->SetText(S(u"plain bold"), 0);
    m_pEditor->SelectTextRange(6, 10, 0);
    ASSERT_EQ(m_pEditor->SetSelectedStyle(CRichText::eBold, 1, 0), 0);
    EXPECT_EQ(m_pEditor->IsSelectedInStyle(CRichText::eBold), 1);
    m_pEditor->SelectTextRange(0, 10, 0);
    EXPECT_EQ(m_pEditor->IsSelectedInStyle(CRichText::eBold), 2);
    Hold(platform::kInputCommand);
    Keys({'b'});
    EXPECT_EQ(m_pEditor->IsSelectedInStyle(CRichText::eBold), 1);
    Keys({'B'});
    EXPECT_EQ(m_pEditor->IsSelectedInStyle(CRichText::eBold), 0);
    EXPECT_EQ(m_pEditor->IsSelectedInStyle(CRichText::ePlain), 1);
    Keys({'a'});
    EXPECT_EQ(m_pEditor->GetSelectedText(0), S(u"plain bold"));
}

TEST_F(RichTextEditTest, CutAndPasteKeepTheText)
{
    m_pEditor->SetText(S(u"one two"), 0);
    m_pEditor->SelectTextRange(0, 4, 0);
    Hold(platform::kInputCommand);
    Keys({'x'});
    EXPECT_EQ(m_pEditor->Text(), S(u"two"));
    m_pEditor->SelectTextRange(3, 3, 0);
    Keys({'v'});
    EXPECT_EQ(m_pEditor->Text(), S(u"twoone "));
    EXPECT_EQ(m_pEditor->CaretPos(), 7);
}

TEST_F(RichTextEditTest, EscapeAndControlJAreSent)
{
    const size_t before = m_pApp->m_aMessages.size();
    Keys({27});
    Hold(platform::kInputCommand);
    Keys({'J'});
    ASSERT_EQ(m_pApp->m_aMessages.size(), before + 2);
    EXPECT_EQ(m_pApp->m_aMessages[before].first, 0xF0000004u);
    EXPECT_EQ(m_pApp->m_aMessages[before + 1].first, 0xF0000003u);
    EXPECT_EQ(m_pApp->m_aMessages[before + 1].second, m_pEditor);
}
