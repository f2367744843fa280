// The layer clipboard: what a copy offers, cuts with and without a
// selection, deleting the selected part, and whether a paste is possible.
#include "LayerClipboardFixture.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"

using layertest::Cell;
using layertest::CellAt;

namespace {

// Words are alpha, red, green, blue from the top byte down, so both test colours are fully opaque.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
// Expected when a copy finds no paint to take; the call itself still returns kErrNone.
constexpr uint32_t kEmptyNotice = 0xff0010d9;
constexpr uint32_t kLockedNotice = 0xff0010dd;

} // namespace

// Starts each test with two separate strokes on layer 0, so a selection can cover one, both or
// neither. Send drives the manager as a command would, and the tests then read the clipboard, the
// undo log and the cells.
class LayerClipboardTest : public LayerClipboardFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the loop below already writes to layer 0.
        LayerClipboardFixture::SetUp();
        // Columns 10 to 19 are painted: red in row 10 and blue in row 30. Column 12 is therefore
        // inside both strokes, and row 20 is bare.
        for (int32_t x = 10; x < 20; ++x) {
            CellAt(PaintLayer(0), x, 10) = Cell(kRed, 40);
            CellAt(PaintLayer(0), x, 30) = Cell(kBlue, 20);
        }
    }
    // The image offered as PNG, read back.
    std::unique_ptr<CImage> OfferedPng()
    {
        const std::vector<uint8_t> png = Offered("image/png");
        auto image = std::make_unique<CImage>();
        // ASSERT_EQ cannot be used in a function that returns a value, so a failed decode is
        // recorded here and the image is still returned.
        EXPECT_EQ(gCImageCodec::Installed()->ReadImageBytes(png.data(), png.size(), *image), kErrNone);
        return image;
    }
    // The layer index travels in the value argument, with no data pointer. The last argument is 1
    // for these commands, and 0 where a test asks for an answer.
    int Send(int id, int64_t value) { return Manager().ProcessData(id, nullptr, value, 1); }
};

TEST_F(LayerClipboardTest, CopyOffersRecordPngAndPdfTogether)
{
    // Older text is on the clipboard first, so the exact list below also shows that a copy
    // replaces what was there.
    Clipboard().Offer("text/plain", {'x'});
    ASSERT_EQ(Send(CLayerManager::kDataCopy, 0), kErrNone);
    std::vector<std::string> types;
    for (const auto& offered : Clipboard().Offered())
        types.push_back(offered.first);
    EXPECT_EQ(types, (std::vector<std::string>{CLayerClipboard::kLayerType, "image/png", "application/pdf"}));
    EXPECT_GT(Offered(CLayerClipboard::kLayerType).size(), CLayerClipboard::kShortestRecord);
    const std::unique_ptr<CImage> image = OfferedPng();
    EXPECT_EQ(image->Width(), kCanvasWidth);
    EXPECT_EQ(image->Height(), kCanvasHeight);
    CImNav pixels(image.get());
    // Row 10 crosses the red stroke and row 20 lies between the strokes. The two alphas show that
    // the PNG keeps transparency instead of flattening the layer onto paper.
    EXPECT_EQ(pixels.Row(10)[12].Alpha(), 255u);
    EXPECT_EQ(pixels.Row(20)[12].Alpha(), 0u);
    const std::vector<uint8_t> pdf = Offered("application/pdf");
    // Stops the test here if the data is short, since the next line reads five bytes.
    ASSERT_GT(pdf.size(), 5u);
    EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-");
    EXPECT_FALSE(SawNotice(kEmptyNotice));
}

TEST_F(LayerClipboardTest, CopyingAnEmptyLayerLeavesTheClipboard)
{
    // The strokes are on layer 0, so the new layer 1 has no paint.
    AddActiveLayer(1, CLayerBase::kPaint);
    Clipboard().Offer("text/plain", {'k', 'e', 'p', 't'});
    EXPECT_EQ(Send(CLayerManager::kDataCopy, 1), kErrNone);
    EXPECT_TRUE(SawNotice(kEmptyNotice));
    ASSERT_EQ(Clipboard().Offered().size(), 1u);
    EXPECT_EQ(Offered("text/plain"), (std::vector<uint8_t>{'k', 'e', 'p', 't'}));
}

TEST_F(LayerClipboardTest, CopyWithASelectionTakesItsBoundsOnly)
{
    // The selection holds only blue paint.
    Select(gCRect{12, 25, 16, 35});
    ASSERT_EQ(Send(CLayerManager::kDataCopy, 0), kErrNone);
    const std::unique_ptr<CImage> image = OfferedPng();
    // Right and bottom edges are exclusive: 16 - 12 gives 4 columns and 35 - 25 gives 10 rows,
    // although paint lies in row 30 alone.
    EXPECT_EQ(image->Width(), 4);
    EXPECT_EQ(image->Height(), 10);
    // A selection over no paint is an empty copy.
    Clipboard().Clear();
    Select(gCRect{40, 40, 50, 45});
    EXPECT_EQ(Send(CLayerManager::kDataCopy, 0), kErrNone);
    EXPECT_TRUE(SawNotice(kEmptyNotice));
    // The clipboard was cleared after the first copy, so anything found here would come from the
    // second one.
    EXPECT_TRUE(Clipboard().Offered().empty());
}

TEST_F(LayerClipboardTest, CopyToAClipboardThatCannotBeTakenFails)
{
    Clipboard().SetUnavailable(true);
    EXPECT_EQ(Manager().CopyLayerToClipboard(0), kErrHandled);
}

TEST_F(LayerClipboardTest, CutWithoutSelectionClearsTheLayerWithUndo)
{
    ASSERT_EQ(Send(CLayerManager::kDataCut, 0), kErrNone);
    EXPECT_FALSE(Offered(CLayerClipboard::kLayerType).empty()) << "the layer was copied first";
    // A whole-layer cut is one "cleared" record, unlike the start, area and end of a cut through a
    // selection.
    EXPECT_EQ(m_ClipUndo.m_aLog, (std::vector<std::string>{"cleared 0"}));
    EXPECT_TRUE(PaintLayer(0).IsEmptyLayer());
}

TEST_F(LayerClipboardTest, CutWithSelectionTakesTheSelectedPaintAway)
{
    // Columns 12..13 fully selected, 14 half, the rest not at all.
    Select(gCRect{12, 0, 14, kCanvasHeight});
    const gCRect halfColumn{14, 0, 15, kCanvasHeight};
    CImNav16 half(m_Canvas.MaskImage(), &halfColumn);
    // In the mask 0x0000 is selected and 0xFF00 is not, so 0x7F00 is about half. The navigator's
    // rectangle confines the fill to column 14.
    half.Fill(0x7F00);
    const CPaintCell before = CellAt(PaintLayer(0), 14, 10);
    ASSERT_EQ(Send(CLayerManager::kDataCut, 0), kErrNone);
    EXPECT_EQ(m_ClipUndo.m_aLog, (std::vector<std::string>{"start 0", "area", "end"}));
    CPaintCell halfway = before;
    // The mask's high byte 0x7F leaves a selected share of 255 - 127 = 128, so the cell moves
    // 128/255 of the way to empty.
    halfway.Lerp255(kEmptyCell, 255 - 0x7F);
    for (int32_t y : {10, 30}) {
        EXPECT_TRUE(CellAt(PaintLayer(0), 12, y).IsEmpty());
        EXPECT_TRUE(CellAt(PaintLayer(0), 13, y).IsEmpty());
        EXPECT_EQ(CellAt(PaintLayer(0), 11, y).m_nColour, y == 10 ? kRed : kBlue);
        EXPECT_EQ(CellAt(PaintLayer(0), 15, y).m_nColour, y == 10 ? kRed : kBlue);
    }
    EXPECT_EQ(CellAt(PaintLayer(0), 14, 10), halfway);
    EXPECT_TRUE(m_ClipBus.Saw(0xff000011));
}

TEST_F(LayerClipboardTest, CutOfUnpaintedSelectionRecordsNoArea)
{
    Select(gCRect{30, 0, 40, 20});
    ASSERT_EQ(Manager().CutLayer(0), kErrNone);
    // The selection starts at column 30, past the strokes. The undo step is still opened and
    // closed, but without an area.
    EXPECT_EQ(m_ClipUndo.m_aLog, (std::vector<std::string>{"start 0", "end"}));
    EXPECT_EQ(CellAt(PaintLayer(0), 12, 10).m_nColour, kRed);
}

TEST_F(LayerClipboardTest, LockedLayersAreNotCut)
{
    struct SCase {
        int32_t CLayerBase::*flag;
        int message;
    } cases[] = {{&CLayerBase::m_fLockAll, CLayerManager::kDataCut},
                 {&CLayerBase::m_fPreservePixels, CLayerManager::kDataDeleteSelected},
                 {&CLayerBase::m_fPreservePosition, CLayerManager::kDataCut}};
    // Everything is selected so that the lock alone can stop the change; without a selection,
    // kDataDeleteSelected would do nothing anyway.
    Select(gCRect{0, 0, kCanvasWidth, kCanvasHeight});
    for (const SCase& c : cases) {
        PaintLayer(0).*c.flag = 1;
        // Forgets the previous case's notice, which would otherwise satisfy the check below.
        m_UIBus.m_aSeen.clear();
        (void)Send(c.message, 0);
        EXPECT_TRUE(SawNotice(kLockedNotice));
        EXPECT_EQ(CellAt(PaintLayer(0), 12, 10).m_nColour, kRed);
        // Cleared again so that the next case tests its own flag alone.
        PaintLayer(0).*c.flag = 0;
    }
    EXPECT_TRUE(m_ClipUndo.m_aLog.empty());
}

TEST_F(LayerClipboardTest, DeleteSelectedNeedsASelectionAndCopiesNothing)
{
    ASSERT_EQ(Send(CLayerManager::kDataDeleteSelected, 0), kErrNone);
    EXPECT_EQ(CellAt(PaintLayer(0), 12, 10).m_nColour, kRed);
    EXPECT_TRUE(m_ClipUndo.m_aLog.empty());
    // Covers the red stroke in row 10 and stops before the blue one in row 30.
    Select(gCRect{10, 0, 20, 20});
    ASSERT_EQ(Send(CLayerManager::kDataDeleteSelected, 0), kErrNone);
    EXPECT_TRUE(CellAt(PaintLayer(0), 12, 10).IsEmpty());
    EXPECT_EQ(CellAt(PaintLayer(0), 12, 30).m_nColour, kBlue);
    EXPECT_TRUE(Clipboard().Offered().empty());
}

TEST_F(LayerClipboardTest, CanPasteAnswersForRecordsAndReadableImages)
{
    struct SCase {
        const char* type;
        int32_t expected;
    } cases[] = {{nullptr, 0},          {CLayerClipboard::kLayerType, 1}, {"image/png", 1}, {"image/tiff", 1},
                 {"image/jpeg", 1},     {"text/plain", 0},                {"application/pdf", 0}};
    for (const SCase& c : cases) {
        Clipboard().Clear();
        // The three bytes are neither a valid image nor a valid record, so the answer rests on the
        // offered type. PDF gives 0 although a copy offers it.
        if (c.type)
            Clipboard().Offer(c.type, {1, 2, 3});
        // Neither possible answer, so a reply that was not written fails the comparison.
        int32_t answer = -1;
        EXPECT_EQ(Manager().ProcessData(CLayerManager::kDataCanPaste, &answer, sizeof answer, 0), kErrNone);
        EXPECT_EQ(answer, c.expected) << (c.type ? c.type : "nothing");
    }
    Clipboard().SetUnavailable(true);
    EXPECT_EQ(Manager().CanPasteFromClipboard(), kErrHandled);
}
