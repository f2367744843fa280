// Text layers as live text: the anchor kept while typing, the click series,
// the keys while editing, the transforms that change placement and font
// sizes, the gates, and the records that carry the text as RTF.
#include "CanvasPressFixture.h"
#include "base/gCMemFile.h"
#include "base/gRound.h"
#include "raster/CImNav.h"
#include "canvas/CTextLayer.h"
#include "cells/CDynamicTransformInfo.h"
#include "cells/CPaintCellTile.h"
#include "framework/SDocResize.h"
#include <cmath>
#include <memory>
#include <string>

namespace {

// Builds a text in one font size, one character per byte, so the strings must be plain ASCII; a
// "\r" in them starts a new row. For an empty string the size range ends at -1, so the result of
// setting the size is ignored.
CRichText TextOf(const std::string& s, float size = 16.0f)
{
    CRichText text;
    for (char c : s)
        text.AddCharacter(uint16_t(c));
    (void)text.ApplyFontSizeProperty(size, 0, text.Length() - 1);
    return text;
}

// A text without character runs, such as an empty one, still has a size: that of its default
// properties.
float FirstRunSize(const CRichText& text)
{
    return text.CharPropCount() ? text.CharPropAt(0).m_rSize : text.DefaultCharProp().m_rSize;
}

} // namespace

// Every test gets a canvas with the text tool current and an active text layer at index 1. The
// canvas's layer manager holds the layer; m_pLayer only points to it.
class TextLayerTest : public CanvasPressFixture {
protected:
    void SetUp() override
    {
        CanvasPressFixture::SetUp();
        m_Canvas.SetCurrentTool(&m_Text);
        AddActiveLayer(1, CLayerBase::kText);
        m_pLayer = dynamic_cast<CTextLayer*>(m_Canvas.LayerManager().Layer(1));
        ASSERT_NE(m_pLayer, nullptr);
    }
    // Starts a case from a known state: new text, alignment, no offset, no turn. The placement
    // comes last so that nothing the earlier steps do to the box's position carries over into the
    // case.
    void Show(const std::string& s, int32_t alignment = 0)
    {
        ASSERT_EQ(m_pLayer->SetText(TextOf(s)), 0);
        CRichText::EAlignment a = CRichText::EAlignment(alignment);
        ASSERT_EQ(m_pLayer->Widget().SetGlobalParagraphAlignment(a, 0), 0);
        m_pLayer->SetPlacement(gCRPoint{0, 0}, 0);
    }
    // Sends a key the way the application does, as a data message: the key code travels in the
    // argument that holds the size for other messages, and the final 1 means set rather than read.
    int Key(uint32_t key) { return m_pLayer->ProcessData(CTextLayer::kIdKey, nullptr, key, 1); }
    // The canvas widget's image in one colour with the caret or the selection drawn over it.
    static constexpr uint32_t kPaper = 0xC02060A0u;
    std::unique_ptr<CImage> DrawnSelection()
    {
        auto image = std::make_unique<CImage>(m_pWidget->Width(), m_pWidget->Height());
        {
            // The navigator has its own block so that it is closed before the layer draws into the
            // same image.
            CImNav nav(image.get());
            nav.Fill(CPixel(kPaper));
        }
        EXPECT_EQ(m_pLayer->RenderSelection(gCRect{0, 0, image->Width(), image->Height()}, image.get()), 0);
        return image;
    }
    // The image's pixel nearest to the view position of a box point (the
    // view's positions are the canvas widget's).
    uint32_t PixelOver(CImage& image, gCRPoint box)
    {
        // The point was passed by value, so translating it in place leaves the caller's copy in
        // box coordinates.
        m_pLayer->TranslateFromWidgetToUI(box);
        const int32_t x = RoundToInt(box.x), y = RoundToInt(box.y);
        EXPECT_TRUE(x >= 0 && y >= 0 && x < image.Width() && y < image.Height()) << x << "," << y;
        CImNav nav(&image);
        // EXPECT does not stop the function, so the bounds are tested again. A point off the image
        // gives 0, which is neither the paper nor its inverse, instead of a read outside the rows.
        return x >= 0 && y >= 0 && x < image.Width() && y < image.Height() ? nav.Row(y)[x].m_nValue : 0;
    }
    // The middle of a laid-out row in box coordinates.
    float RowMiddle(int row)
    {
        // RowBottom counts as the last line of the row, hence the 1: a row from 0 to 19 has its
        // middle at 10.
        return float(m_pLayer->Widget().RowTop(row) + m_pLayer->Widget().RowBottom(row) + 1) / 2;
    }
    // The point of the box that the alignment keeps, on the first baseline.
    gCRPoint Anchor()
    {
        CRichText::EAlignment a = CRichText::eLeft;
        (void)m_pLayer->Widget().GetGlobalParagraphAlignment(a);
        // The fraction is 0 for left, 0.5 for centre and 1 for right. A centred box 40 wide
        // therefore has its anchor at x = 20, and BoxToCanvas then applies the offset and the
        // turn.
        return m_pLayer->BoxToCanvas(gCRPoint{CTextLayer::AnchorFraction(a) * float(m_pLayer->BoxSize().x),
                                              m_pLayer->Widget().FirstBaseline()});
    }

    std::vector<std::string> m_aToolLog;
    CRecordingTool m_Text{CStrokeTool::kTypeText, m_aToolLog};
    CTextLayer* m_pLayer = nullptr;
};

// Typing widens the box, and the placement must be corrected so that the anchor stays where it was
// on the canvas. The eighth of a turn matters: on a slanted baseline the correction needs both x
// and y, so one that moved only x would be caught.
TEST_F(TextLayerTest, TypingKeepsTheAlignmentAnchorAndTheFirstBaseline)
{
    const struct {
        int32_t alignment;
        const char* name;
    } cases[] = {{0, "left"}, {1, "centre"}, {2, "right"}};
    for (const auto& c : cases) {
        Show("Wo", c.alignment);
        m_pLayer->SetPlacement(gCRPoint{3, -2}, 0.125f);
        m_pLayer->SetEditable(1);
        ASSERT_EQ(m_pLayer->Widget().SetCaretPos(2, 0), 0);
        (void)m_pLayer->UpdateLayerChangedArea(m_pLayer->BoxSize(), m_pLayer->BoxBounds(), 0);
        // The anchor is measured after the layer has updated its box for the text "Wo", so the
        // comparison covers only what the three keys change.
        const gCRPoint before = Anchor();
        const int32_t width = m_pLayer->BoxSize().x;
        for (char ch : std::string("rds"))
            Key(uint32_t(ch));
        // Makes sure the box really grew; otherwise an anchor that stayed put would prove nothing.
        EXPECT_GT(m_pLayer->BoxSize().x, width) << c.name;
        const gCRPoint after = Anchor();
        EXPECT_NEAR(after.x, before.x, 0.01f) << c.name;
        EXPECT_NEAR(after.y, before.y, 0.01f) << c.name;
        m_pLayer->SetEditable(0);
    }
}

TEST_F(TextLayerTest, ClicksWithinTheIntervalSelectWordRowAllThenStartAgain)
{
    Show("ab cd ef");
    ASSERT_EQ(m_pLayer->Text().Length(), 8);
    // The view point over the 'c' of "cd".
    ASSERT_EQ(m_pLayer->Widget().SetCaretPos(3, 0), 0);
    ASSERT_EQ(m_pLayer->Widget().CalcCharacterPositions(), 0);
    const gCRPoint onC = m_pLayer->BoxToCanvas(
        gCRPoint{float(m_pLayer->Widget().CaretRowPositions()[3]) + 2.0f, float(m_pLayer->BoxSize().y) / 2});
    CTabletPoint view;
    view.x = onC.x, view.y = onC.y;
    // ButtonDownL takes view positions, so the canvas point is turned back into one. The 2 added
    // to the caret position above puts the point inside the "c" and not on the edge between two
    // characters.
    m_Canvas.UnTranslate(view);
    const struct {
        // In "ab cd ef" the "c" has index 3. The first click sets the caret there, the second
        // selects the word from 3 to 5, the third the row from 0 to 8 and the fourth the whole
        // text, which is the same range here as there is one row. The fifth is a first click
        // again.
        int64_t caret, anchor;
    } expected[] = {{3, 3}, {5, 3}, {8, 0}, {8, 0}, {3, 3}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        gCPoint point{RoundToInt(view.x), RoundToInt(view.y)};
        CWidget* captured = nullptr;
        ASSERT_GE(m_pLayer->ButtonDownL(m_pWidget, captured, point), 0);
        const CRichTextWidget& w = m_pLayer->Widget();
        EXPECT_EQ(w.CharIndexFromRowPos(w.CaretPt()), expected[i].caret) << "click " << i + 1;
        EXPECT_EQ(w.CharIndexFromRowPos(w.SelEndPt()), expected[i].anchor) << "click " << i + 1;
        // The pause is shorter than the click interval, so the series starts again after the
        // fourth click because it is complete, not because time ran out.
        m_Clock.Advance(100000);
    }
    EXPECT_EQ(m_pLayer->Editing(), 1);
}

TEST_F(TextLayerTest, KeysWhileEditing)
{
    Show("Hi");
    m_pLayer->SetEditable(1);
    ASSERT_EQ(m_pLayer->Widget().SetCaretPos(2, 0), 0);
    // Return from the main keyboard adds a line.
    Key(13);
    // The return counts as a character of the text: "Hi" and the return make 3.
    EXPECT_EQ(m_pLayer->Text().Length(), 3);
    EXPECT_EQ(m_pLayer->Widget().RowCount(), 2);
    // Enter from the keypad ends editing, the text kept.
    CAppBase::m_pApp->SetNumericPad(1);
    EXPECT_EQ(Key(13), kErrHandled);
    // The keypad state belongs to the application object, so it is put back before the next keys
    // are sent.
    CAppBase::m_pApp->SetNumericPad(0);
    EXPECT_EQ(m_pLayer->Editing(), 0);
    EXPECT_EQ(m_pLayer->Text().Length(), 3);
    // Escape puts back the text editing started with.
    m_pLayer->SetEditable(1);
    Key('x');
    Key('y');
    // Editing started again with the 3 characters kept by Enter, and x and y make 5. Escape must
    // go back to those 3, not to the "Hi" of the first session.
    EXPECT_EQ(m_pLayer->Text().Length(), 5);
    EXPECT_EQ(Key(27), kErrHandled);
    EXPECT_EQ(m_pLayer->Editing(), 0);
    EXPECT_EQ(m_pLayer->Text().Length(), 3);
    // A key while editing is off does nothing.
    EXPECT_EQ(Key('z'), 0);
    EXPECT_EQ(m_pLayer->Text().Length(), 3);
}

// The layer keeps a single undo state and swaps it with the current text. From "abc" the first
// undo gives "ab", the second "abc" again, and the undo key, code 26, gives "ab" once more.
TEST_F(TextLayerTest, UndoTwiceGivesBackTheEdit)
{
    Show("ab");
    m_pLayer->SetEditable(1);
    ASSERT_EQ(m_pLayer->Widget().SetCaretPos(2, 0), 0);
    Key('c');
    const gCString edited = m_pLayer->Text().Text();
    ASSERT_EQ(m_pLayer->DoUndo(), 0);
    EXPECT_EQ(m_pLayer->Text().Length(), 2);
    ASSERT_EQ(m_pLayer->DoUndo(), 0);
    EXPECT_TRUE(m_pLayer->Text().Text() == edited);
    EXPECT_EQ(Key(26), kErrHandled);
    EXPECT_EQ(m_pLayer->Text().Length(), 2) << "the undo key swaps as well";
}

// A text layer takes a transform into its offset and font sizes, so the text stays editable. The
// font follows the horizontal scale alone: 16 becomes 32 for 2 by 1 but stays 16 for 1 by 2. Each
// offset component follows the scale of its own axis.
TEST_F(TextLayerTest, TransformsChangePlacementAndFontSizesOnly)
{
    const struct {
        const char* name;
        float sx, sy;
        int32_t mirrorH, mirrorV;
        float size, ox, oy;
    } cases[] = {
        {"2 by 1 doubles the fonts and ox", 2, 1, 0, 0, 32, 8, 3},
        {"1 by 2 doubles oy only", 1, 2, 0, 0, 16, 4, 6},
        {"both mirrors negate the offset", 1, 1, 1, 1, 16, -4, -3},
    };
    for (const auto& c : cases) {
        // Text and placement are set afresh for each case, since a transform changes both and the
        // cases would otherwise multiply.
        Show("Text");
        m_pLayer->SetPlacement(gCRPoint{4, 3}, 0.1f);
        CDynamicTransformInfo info;
        info.m_rScaleX = c.sx, info.m_rScaleY = c.sy;
        info.m_fMirrorH = c.mirrorH, info.m_fMirrorV = c.mirrorV;
        ASSERT_EQ(m_pLayer->Transform(info, gCPoint{}, 0), 0) << c.name;
        EXPECT_NEAR(FirstRunSize(m_pLayer->Text()), c.size, 1e-3) << c.name;
        EXPECT_NEAR(m_pLayer->Offset().x, c.ox, 1e-4) << c.name;
        EXPECT_NEAR(m_pLayer->Offset().y, c.oy, 1e-4) << c.name;
        EXPECT_NEAR(m_pLayer->Rotation(), 0.1f, 1e-6) << c.name;
    }
}

// A turn one way and back must restore the offset and rotation, and the layer's width must change
// with the document's at each step. The resizes that follow build on each other: the second starts
// from the offset the first one left.
TEST_F(TextLayerTest, QuarterTurnsAndResizesOfTheDocument)
{
    Show("Text");
    m_pLayer->SetPlacement(gCRPoint{5, -3}, 0.2f);
    ASSERT_EQ(m_pLayer->RotateDocument90(1), 0);
    EXPECT_EQ(m_pLayer->Width(), kCanvasHeight);
    ASSERT_EQ(m_pLayer->RotateDocument90(0), 0);
    EXPECT_EQ(m_pLayer->Width(), kCanvasWidth);
    EXPECT_NEAR(m_pLayer->Rotation(), 0.2f, 1e-5);
    EXPECT_NEAR(m_pLayer->Offset().x, 5.0f, 1e-4);
    EXPECT_NEAR(m_pLayer->Offset().y, -3.0f, 1e-4);

    SDocResize scale;
    scale.m_nWidth = kCanvasWidth * 2, scale.m_nHeight = kCanvasHeight * 2, scale.m_fScale = 1;
    // With m_fScale set and both sides doubled, k is 2: the size goes from 16 to 32 and the offset
    // from (5, -3) to (10, -6).
    ASSERT_EQ(m_pLayer->Resize(scale), 0);
    EXPECT_NEAR(FirstRunSize(m_pLayer->Text()), 32.0f, 1e-3) << "the fonts scale by k, not by 0";
    EXPECT_NEAR(m_pLayer->Offset().x, 10.0f, 1e-4);
    SDocResize place;
    place.m_nWidth = kCanvasWidth * 2 + 10, place.m_nHeight = kCanvasHeight * 2 + 6;
    // Here the content is placed, not scaled. The canvas grows by 10 and 6, so its centre moves by
    // 5 and 3; the offset is counted from the centre and falls by as much, from (10, -6) to (5,
    // -9).
    ASSERT_EQ(m_pLayer->Resize(place), 0);
    EXPECT_NEAR(m_pLayer->Offset().x, 10.0f - 5.0f, 1e-4);
    EXPECT_NEAR(m_pLayer->Offset().y, -6.0f - 3.0f, 1e-4);
}

TEST_F(TextLayerTest, TheOverlayScalesFromTheTextAtItsFirstChange)
{
    Show("Text");
    CXFormOverlayManager::CXFormParams params;
    // The overlay gives its offset in canvas coordinates, so the canvas centre corresponds to a
    // layer offset of 0.
    params.m_ptOffset = gCRPoint{float(kCanvasWidth) / 2, float(kCanvasHeight) / 2};
    ASSERT_EQ(CTextLayer::XFormCallbackProc(m_pLayer, 0, params, 0), 0);
    // The overlay reports its total scale with each change, not the step since the last. Both
    // changes must start from the 16 the text had before the first: 16 * 3 = 48, where scaling the
    // already scaled text would give 96.
    for (float k : {2.0f, 3.0f}) {
        params.m_rScaleX = k;
        ASSERT_EQ(CTextLayer::XFormCallbackProc(m_pLayer, 0, params, 2), 0);
    }
    EXPECT_NEAR(FirstRunSize(m_pLayer->Text()), 48.0f, 1e-3) << "x3, never x6";
    // New values come along with the cancel, 10, to show that they are not applied: offset and
    // rotation must be back at 0 as well as the font size.
    params.m_rRotation = -0.25f;
    params.m_ptOffset.x += 7;
    ASSERT_EQ(CTextLayer::XFormCallbackProc(m_pLayer, 0, params, 10), 0);
    EXPECT_NEAR(FirstRunSize(m_pLayer->Text()), 16.0f, 1e-3) << "a cancel restores the text";
    EXPECT_EQ(m_pLayer->Offset().x, 0.0f);
    EXPECT_EQ(m_pLayer->Rotation(), 0.0f);
}

TEST_F(TextLayerTest, GatesAndAlignment)
{
    Show("Gate");
    // Drops the notices raised so far, so that the list below holds only the one for the refused
    // colour.
    m_UI.m_aIds.clear();
    // A locked layer refuses a colour and says so.
    m_pLayer->m_fLockAll = 1;
    CPixel red{0xFFFF0000};
    m_pLayer->ProcessData(CCurrentTextProperties::kIdColour, &red, sizeof red, 1);
    EXPECT_EQ(m_UI.m_aIds, std::vector<uint32_t>{0xff0010dd});
    // The colour is read back over the whole text, because the notice alone would not show that
    // the text was left unchanged.
    CPixel colour{0};
    (void)m_pLayer->Widget().SelectText(0);
    (void)m_pLayer->Widget().GetSelectedColour(colour);
    EXPECT_NE(colour.m_nValue, red.m_nValue);
    m_pLayer->m_fLockAll = 0;
    // Without ownership a font goes through, a colour does not.
    m_pLayer->m_fOwned = 0;
    STextFont font{};
    font.m_sName.CopyString("DejaVu Serif");
    m_pLayer->ProcessData(CCurrentTextProperties::kIdFont, &font, sizeof font, 1);
    CRichTextFont now;
    ASSERT_EQ(m_pLayer->Widget().GetSelectedFont(now), 0);
    EXPECT_TRUE(now.m_csFamilyName == font.m_sName);
    m_pLayer->m_fOwned = 1;
    // A metallic value of 0.5 is stored as 128.
    float metallic = 0.5f;
    m_pLayer->ProcessData(CCurrentTextProperties::kIdOpacity, &metallic, sizeof metallic, 1);
    float read = 0;
    // The same message with 0 at the end reads the value. It comes back through a byte: 0.5 * 255
    // = 127.5 is stored as 128, so the result is 128 / 255, about 0.502.
    m_pLayer->ProcessData(CCurrentTextProperties::kIdOpacity, &read, sizeof read, 0);
    EXPECT_FLOAT_EQ(read, 128.0f / 255.0f);
    // Left to right moves the box by its width along the baseline.
    const float w = float(m_pLayer->BoxSize().x);
    const gCRPoint before = m_pLayer->Offset();
    int32_t right = CRichText::eRight;
    m_pLayer->ProcessData(CCurrentTextProperties::kIdAlignment, &right, sizeof right, 1);
    // The anchor stays where it is but passes from the box's left edge to its right one, so the
    // box goes left by its own width. There is no turn here, so the baseline runs along x and only
    // x changes.
    EXPECT_NEAR(m_pLayer->Offset().x, before.x - w, 1e-3);
    m_pLayer->ProcessData(CCurrentTextProperties::kIdAlignment, &right, sizeof right, 1);
    EXPECT_NEAR(m_pLayer->Offset().x, before.x - w, 1e-3) << "the same alignment changes nothing";
}

// At a quarter turn with the box centre on whole pixels, every box pixel falls on exactly one
// canvas pixel, so the colours can be compared for equality. An odd side would put the centre on a
// half pixel, so the placement adds 0.5 on the axis where that side lies after the turn.
TEST_F(TextLayerTest, AQuarterTurnSamplesTheRowsExactly)
{
    Show("Ab");
    // A whole-pixel centre: an even box about the canvas centre.
    const gCPoint box = m_pLayer->BoxSize();
    // Turned by a quarter, the box's width runs down the canvas.
    m_pLayer->SetPlacement(gCRPoint{float(box.y % 2) / 2, float(box.x % 2) / 2}, 0.25f);
    // The cells read below are filled by this call; the placement alone does not paint them.
    ASSERT_EQ(m_pLayer->RenderLayer(gCRect{0, 0, kCanvasWidth, kCanvasHeight}, 0, 0), 0);
    {
    // The navigator's block ends before the layer is rendered again for the empty text.
    CPaintCellNav cells(&m_pLayer->m_Cells, nullptr);
    const CRichTextWidget::CRowData& row = m_pLayer->Widget().Row(0);
    CImNav image(row.m_pImage.get());
    int compared = 0;
    for (int32_t v = 0; v < row.m_nHeight; ++v)
        for (int32_t u = 0; u < box.x; ++u) {
            // A quarter turn clockwise: the box's (u, v) lands at (cx - (v - h/2), cy + (u - w/2)).
            const gCRPoint at = m_pLayer->BoxToCanvas(gCRPoint{float(u), float(v)});
            const CPaintCell* cell = cells.PeekCell(RoundToInt(at.x), RoundToInt(at.y));
            const uint32_t expected = image.Row(v)[u].m_nValue;
            // A place without a cell counts as empty, which is right wherever the row's image is
            // transparent. For those pixels only the alpha is compared.
            const uint32_t got = cell ? cell->m_nColour : 0;
            if ((expected >> 24) == 0)
                EXPECT_EQ(got >> 24, 0u) << u << "," << v;
            else
                EXPECT_EQ(got, expected) << u << "," << v;
            ++compared;
        }
    // Guards against a box or row of size 0, for which the loops would pass without comparing
    // anything.
    EXPECT_GT(compared, 0);
    }
    // An empty text leaves no paint.
    Show("");
    ASSERT_EQ(m_pLayer->RenderLayer(gCRect{0, 0, kCanvasWidth, kCanvasHeight}, 0, 0), 0);
    EXPECT_TRUE(m_pLayer->m_Cells.IsBlank());
}

TEST_F(TextLayerTest, RecordsCarryTheTextAndRefuseDamagedRTF)
{
    Show("Saved");
    m_pLayer->SetPlacement(gCRPoint{2.5f, -1.5f}, 0.375f);
    // Through the layer record into another text layer.
    AddActiveLayer(2, CLayerBase::kText);
    auto* copy = dynamic_cast<CTextLayer*>(m_Canvas.LayerManager().Layer(2));
    ASSERT_NE(copy, nullptr);
    // Copy must carry the text and its placement together; the turn of 0.375 has an exact float
    // value, so it can be compared closely.
    ASSERT_EQ(copy->Copy(m_pLayer), 0);
    EXPECT_TRUE(copy->Text().Text() == m_pLayer->Text().Text());
    EXPECT_FLOAT_EQ(copy->Rotation(), 0.375f);
    // The undo record: short RTF padded to a fixed text part, long RTF kept whole.
    std::string rows;
    // 200 rows of 60 characters are 12000, more than the 9988 bytes up to which the record is
    // padded, whatever the RTF adds.
    for (int i = 0; i < 200; ++i)
        rows += std::string(59, 'q') + "\r";
    for (const std::string& words : {std::string("qqqqq"), rows}) {
        const int length = int(words.size());
        Show(words);
        gCMemFile undo;
        ASSERT_EQ(m_pLayer->PersistLayerPropertyUndoData(undo), 0);
        ASSERT_EQ(undo.Rewind(), 0);
        unsigned int tag = 0;
        long long rtf = 0;
        ASSERT_EQ(undo.ReadUint32(tag), 0);
        ASSERT_EQ(undo.ReadInt64(rtf), 0);
        EXPECT_EQ(tag, CTextLayer::kTagRTF);
        // A part begins with a 4-byte tag and an 8-byte length, so the part after the RTF starts
        // at 12 + rtf.
        ASSERT_EQ(undo.SetFilePos(12 + rtf), 0);
        ASSERT_EQ(undo.ReadUint32(tag), 0);
        long long padding = 0;
        ASSERT_EQ(undo.ReadInt64(padding), 0);
        if (rtf <= 9988) {
            EXPECT_EQ(tag, CTextLayer::kTagPadding);
            // The 24 stands for the headers of the two parts, 12 bytes each. However short the
            // RTF, RTF and padding together take up the same space.
            EXPECT_EQ(rtf + padding + 24, CTextLayer::kUndoTextBytes);
        } else {
            EXPECT_EQ(tag, CTextLayer::kTagOffset) << "no padding after a long text";
        }
        // Replaces the text before loading, so that the right length afterwards can only come from
        // the record.
        Show("other");
        ASSERT_EQ(undo.Rewind(), 0);
        ASSERT_EQ(m_pLayer->LoadLayerData(undo, undo.Length(), nullptr), 0);
        EXPECT_EQ(m_pLayer->Text().Length(), length) << "undo brings back the whole text";
    }
    // Damaged RTF: error 16 and the text as it was.
    Show("kept");
    gCMemFile bad;
    const char junk[] = "{\\rtf1 {\\fonttbl";
    // The record has the right tag and length, so the loader gets as far as the RTF itself, whose
    // groups are left open. The length leaves out the string's closing zero.
    ASSERT_EQ(bad.WriteUint32(CTextLayer::kTagRTF), 0);
    ASSERT_EQ(bad.WriteInt64(sizeof junk - 1), 0);
    ASSERT_EQ(bad.WriteBlock(junk, sizeof junk - 1), 0);
    ASSERT_EQ(bad.Rewind(), 0);
    // The text must be replaced only once the RTF has been read in full; a loader that cleared it
    // first would fail the length check after this.
    EXPECT_EQ(m_pLayer->LoadLayerData(bad, bad.Length(), nullptr), kErrFileReadWrite);
    EXPECT_EQ(m_pLayer->Text().Length(), 4);
}

// The file gives the position of the anchor on the first baseline, not a corner of the box. For a
// right-aligned text the right end of the baseline must land on (30, 20), with the box reaching
// left from there.
TEST_F(TextLayerTest, PsdTextLandsWithItsAnchorOnTheFilesAnchorPosition)
{
    const struct {
        int32_t alignment;
        float fraction;
    } cases[] = {{0, 0}, {1, 0.5f}, {2, 1}};
    // The fractions are written out in the table and not taken from AnchorFraction, so an error in
    // that function could not cancel itself out here.
    for (const auto& c : cases) {
        gCPsdIO::CTextLayerData data;
        data.m_Text = TextOf("Psd");
        (void)data.m_Text.ApplyAlignmentParagraphProperty(CRichText::EAlignment(c.alignment), 0, 2);
        data.m_rX = 30, data.m_rY = 20;
        ASSERT_EQ(m_pLayer->SetPSTextInfo(&data), 0);
        const gCRPoint anchor = m_pLayer->BoxToCanvas(
            gCRPoint{c.fraction * float(m_pLayer->BoxSize().x), m_pLayer->Widget().FirstBaseline()});
        EXPECT_NEAR(anchor.x, 30.0f, 1e-3) << c.alignment;
        EXPECT_NEAR(anchor.y, 20.0f, 1e-3) << c.alignment;
    }
    EXPECT_EQ(m_pLayer->SetPSTextInfo(nullptr), kErrBadParam);
    // The fourth alignment anchors at the right edge, as the anchor table says.
    EXPECT_EQ(CTextLayer::AnchorFraction(4), 1.0f);
    EXPECT_EQ(CTextLayer::AnchorFraction(3), 0.0f);
}

TEST_F(TextLayerTest, PsdFontNamesBecomeTheInstalledFamilies)
{
    // Each run names a font as the file's author's system did.
    const struct {
        const char* name;
        const char* family;
        int bold, italic;
    } cases[] = {
        {"DejaVu Sans", "DejaVu Sans", 0, 0},
        {"DejaVuSans-Bold", "DejaVu Sans", 1, 0},
        {"DejaVuSansMono-BoldItalic", "DejaVu Sans Mono", 1, 1},
        {"DejaVu-Serif-Italic", "DejaVu Serif", 0, 1},
        {"NoSuchFontMT", "Helvetica", 0, 0},
    };
    const int n = int(std::size(cases));
    gCPsdIO::CTextLayerData data;
    // Each case has two characters of its own: case i covers 2i and 2i + 1, so the five cases fill
    // ten.
    data.m_Text = TextOf(std::string(size_t(n) * 2, 'x'));
    for (int i = 0; i < n; ++i) {
        gCString name;
        name.CopyString(cases[i].name);
        ASSERT_EQ(data.m_Text.ApplyFontProperty(CRichTextFont{name}, 2 * i, 2 * i + 1), 0);
    }
    ASSERT_EQ(m_pLayer->SetPSTextInfo(&data), 0);
    // This is a copy, so the pointers into its runs stay valid through the loop.
    CRichText text = m_pLayer->Text();
    for (int i = 0; i < n; ++i) {
        const CRichText::CCharProp* run = nullptr;
        // Finds the last run that starts at or before the case's first character. The case number
        // cannot serve as the run's index, as nothing here promises one run for each case.
        for (int r = 0; r < text.CharPropCount(); ++r)
            if (text.CharPropAt(r).m_nStart <= 2 * i)
                run = &text.CharPropAt(r);
        ASSERT_NE(run, nullptr) << cases[i].name;
        gCString family;
        // A run names its font by number, which need not be the font's position in the table, so
        // the table is searched.
        for (int f = 0; f < text.FontCount(); ++f)
            if (text.GetFont(f)->m_nNumber == run->m_nFont)
                family = text.GetFont(f)->m_sName;
        EXPECT_EQ(family.Utf8(), cases[i].family) << cases[i].name;
        EXPECT_EQ(run->m_fBold, cases[i].bold) << cases[i].name;
        EXPECT_EQ(run->m_fItalic, cases[i].italic) << cases[i].name;
    }
}

TEST_F(TextLayerTest, TheCaretIsDrawnInvertedOnlyWhileEditingAndShown)
{
    // Inverting flips the three colour bytes and keeps the alpha: 0xC02060A0 becomes 0xC0DF9F5F.
    const uint32_t inverted = kPaper ^ 0x00FFFFFFu;
    const struct {
        bool editing, hidden, drawn;
        const char* name;
    } cases[] = {{true, false, true, "shown"}, {true, true, false, "hidden by the blink"}, {false, false, false, "not editing"}};
    for (const auto& c : cases) {
        Show("ab", 0);
        // Editing is turned on for every case, as the caret must be placed and shown first. In the
        // last case it is then turned off, so only the editing state can be what keeps the caret
        // from being drawn.
        m_pLayer->SetEditable(1);
        ASSERT_EQ(m_pLayer->Widget().SetCaretPos(1, 0), 0);
        ASSERT_EQ(m_pLayer->Widget().Caret(1, 0), 0);
        if (c.hidden) {
            ASSERT_EQ(m_pLayer->Widget().Caret(0, 0), 0);
        }
        if (!c.editing)
            m_pLayer->SetEditable(0);
        gCRect caret;
        m_pLayer->Widget().CaretRect(caret);
        const float middle = RowMiddle(0);
        std::unique_ptr<CImage> image = DrawnSelection();
        // Half a pixel in from the left edge is the middle of the caret's first column, so
        // rounding cannot take the sample to the column before it.
        EXPECT_EQ(PixelOver(*image, gCRPoint{float(caret.left) + 0.5f, middle}), c.drawn ? inverted : kPaper) << c.name;
        // Beside the caret the canvas shows as it was.
        EXPECT_EQ(PixelOver(*image, gCRPoint{float(caret.left) - 3, middle}), kPaper) << c.name;
        EXPECT_EQ(PixelOver(*image, gCRPoint{float(caret.right) + 3, middle}), kPaper) << c.name;
        m_pLayer->SetEditable(0);
    }
}

TEST_F(TextLayerTest, ASelectionOverThreeRowsIsDrawnTurnedAndZoomedWithTheText)
{
    const uint32_t inverted = kPaper ^ 0x00FFFFFFu;
    const struct {
        float textTurns, viewTurns, zoom;
    } views[] = {{0, 0, 0}, {0.125f, 0.05f, 2.0f}, {-0.3f, 0, 2.5f}};
    for (const auto& v : views) {
        ASSERT_EQ(m_pLayer->SetText(TextOf("ab\rcdef\rgh", 10.0f)), 0);
        m_pLayer->SetPlacement(gCRPoint{0, 0}, v.textTurns);
        // A zoom of 0 in the table means that the scale is left as it is. The rotation is set on
        // every pass, so the turn of one view does not reach the next.
        if (v.zoom > 0)
            m_Canvas.SetScale(v.zoom, 0);
        m_Canvas.SetRotation(v.viewTurns, 0);
        ASSERT_EQ(m_pLayer->Widget().RowCount(), 3);
        m_pLayer->SetEditable(1);
        // From after the "a" of the first row to after the "g" of the last.
        ASSERT_EQ(m_pLayer->Widget().SelectTextRange(9, 1, 0), 0);
        const int32_t w = m_pLayer->BoxSize().x;
        // The anchor is in the first row and the caret in the last, so each edge comes from its
        // own row's positions. Entry 1 is the position after a row's first character: after the
        // "a" here, after the "g" in the next line.
        const float afterA = float(m_pLayer->Widget().SelEndRowPositions()[1]);
        const float afterG = float(m_pLayer->Widget().CaretRowPositions()[1]);
        std::unique_ptr<CImage> image = DrawnSelection();
        const std::string view = std::to_string(v.textTurns) + " " + std::to_string(v.viewTurns);
        // The middle row across the whole box.
        EXPECT_EQ(PixelOver(*image, gCRPoint{1.5f, RowMiddle(1)}), inverted) << view;
        EXPECT_EQ(PixelOver(*image, gCRPoint{float(w) - 1.5f, RowMiddle(1)}), inverted) << view;
        // The first row from the anchor to the box's right edge, the last
        // from its left edge to the caret.
        EXPECT_EQ(PixelOver(*image, gCRPoint{afterA - 2, RowMiddle(0)}), kPaper) << view;
        EXPECT_EQ(PixelOver(*image, gCRPoint{afterA + 2, RowMiddle(0)}), inverted) << view;
        EXPECT_EQ(PixelOver(*image, gCRPoint{afterG - 2, RowMiddle(2)}), inverted) << view;
        EXPECT_EQ(PixelOver(*image, gCRPoint{afterG + 2, RowMiddle(2)}), kPaper) << view;
        // Nothing outside the box.
        EXPECT_EQ(PixelOver(*image, gCRPoint{float(w) + 3, RowMiddle(1)}), kPaper) << view;
        m_pLayer->SetEditable(0);
    }
}

TEST_F(TextLayerTest, TheCaretShowsAtOnceAndBlinksOnlyWhileEditing)
{
    Show("ab");
    m_pLayer->SetEditable(1);
    ASSERT_EQ(m_pLayer->Widget().CaretPhase(), 0) << "the caret shows at once";
    // The blink hides it within a period, sampled every 16th heartbeat.
    bool hidden = false;
    // Up to 64 beats give four samples at one in 16, while the clock moves on by 64 * 20000 =
    // 1280000. The loop ends at the first beat that finds the caret hidden; phase 0 is the shown
    // one.
    for (int beat = 0; beat < 64 && !hidden; ++beat) {
        m_Clock.Advance(20000);
        ASSERT_EQ(m_pLayer->HeartbeatProc(), 0);
        hidden = m_pLayer->Widget().CaretPhase() != 0;
    }
    EXPECT_TRUE(hidden);
    m_pLayer->SetEditable(0);
    const int32_t phase = m_pLayer->Widget().CaretPhase();
    // The same number of beats and the same clock steps that were enough for a blink while editing
    // must now leave the phase alone.
    for (int beat = 0; beat < 64; ++beat) {
        m_Clock.Advance(20000);
        ASSERT_EQ(m_pLayer->HeartbeatProc(), 0);
    }
    EXPECT_EQ(m_pLayer->Widget().CaretPhase(), phase);
}
