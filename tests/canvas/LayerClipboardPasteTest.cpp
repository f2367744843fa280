// Pasting from the clipboard: a copied layer comes back cell for cell in a
// new layer shown in the transform overlay (a cancel takes it away again), a
// record too short to be a layer gives way to an image, and records that
// any program may have written are read as untrusted input.
#include "LayerClipboardFixture.h"
#include "canvas/CLayerBase.h"
#include "canvas/CUICommandHost.h"
#include "raster/CImNav.h"

using layertest::Cell;
using layertest::CellAt;

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kEmptyNotice = 0xff0010d9;

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The PNG of a w x h image of one colour.
std::vector<uint8_t> Png(int w, int h, uint32_t colour)
{
    platform::ClipboardImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(size_t(w) * size_t(h), colour);
    return platform::EncodePng(image);
}

} // namespace

class LayerClipboardPasteTest : public LayerClipboardFixture {
protected:
    void SetUp() override
    {
        LayerClipboardFixture::SetUp();
        for (int32_t x = 3; x < 40; x += 3)
            CellAt(PaintLayer(0), x, 7 + x / 3) = Cell(0xFF000000u | uint32_t(x) * 0x010305u, uint16_t(x * 100), 5, 9);
    }
    int Paste() { return Manager().ProcessData(CLayerManager::kDataPaste, nullptr, 0, 1); }
    // The record a copy of layer 0 puts on the clipboard.
    std::string CopiedRecord()
    {
        EXPECT_EQ(Manager().CopyLayerToClipboard(0), kErrNone);
        const std::vector<uint8_t> bytes = Offered(CLayerClipboard::kLayerType);
        return std::string(bytes.begin(), bytes.end());
    }
    // Every cell of the layer, absent tiles as empty cells.
    static std::vector<CPaintCell> Cells(CLayer& layer)
    {
        std::vector<CPaintCell> cells;
        CPaintCellMap& map = layer.m_Cells;
        for (int32_t y = 0; y < layer.Height(); ++y)
            for (int32_t x = 0; x < layer.Width(); ++x)
                cells.push_back(map.GetTile(map.SlotOf(x, y), 1) ? CellAt(layer, x, y) : kEmptyCell);
        return cells;
    }
};

TEST_F(LayerClipboardPasteTest, APastedLayerEqualsTheCopiedOneAndComesUpInTheOverlay)
{
    ASSERT_EQ(Manager().ProcessData(CLayerManager::kDataCopy, nullptr, 0, 1), kErrNone);
    ASSERT_EQ(Paste(), kErrNone);
    ASSERT_EQ(Manager().LayerCount(), 2);
    EXPECT_EQ(Manager().ActiveIndex(), 1);
    EXPECT_EQ(Cells(PaintLayer(1)), Cells(PaintLayer(0)));
    EXPECT_NE(PaintLayer(1).UID(), PaintLayer(0).UID());
    EXPECT_TRUE(m_Overlay.IsAttachedTo(&PaintLayer(1)));
    EXPECT_EQ(Dynamic().m_fWholeLayer, 1);
    EXPECT_EQ(m_ClipBus.SetCount(0xff0011ab), 1) << "free transform mode";
    EXPECT_EQ(m_UIBus.Count(0xff001001, 1), 1);
    EXPECT_FALSE(SawNotice(kEmptyNotice));
}

// Copy visible puts the visible layers, merged as a visible merge merges
// them, on the clipboard as one layer; the list, the active layer and the
// undo history stay as they were, and a paste gives the merged cells.
TEST_F(LayerClipboardPasteTest, CopyVisiblePastesTheMergedLayers)
{
    ASSERT_EQ(Manager().AddLayerNoUndo(1, CLayerBase::kPaint), kErrNone);
    ASSERT_EQ(Manager().AddLayerNoUndo(2, CLayerBase::kPaint), kErrNone);
    for (int32_t x = 0; x < 30; ++x) {
        CellAt(PaintLayer(1), x, 10) = Cell(0xFF2080F0u, 300, 1, 0);
        CellAt(PaintLayer(2), x + 5, 10) = Cell(kRed, 50, 0, 200);
    }
    PaintLayer(1).m_rOpacity = 0.5f;
    PaintLayer(2).m_fVisible = 0;
    Manager().RebuildLayerGroupInfo();
    Manager().SetActiveLayer(1);
    std::vector<uint32_t> uids;
    for (int32_t i = 0; i < Manager().LayerCount(); ++i)
        uids.push_back(Manager().LayerUID(i));
    CLayer expected;
    ASSERT_EQ(expected.SetSize(uint32_t(m_Canvas.Width()), uint32_t(m_Canvas.Height())), kErrNone);
    ASSERT_EQ(expected.Merge(Manager().EntryList(), 0, 2, nullptr), kErrNone);

    ASSERT_EQ(Manager().ProcessData(int(kLayerMsgMergeVisible), nullptr, -1, 1), kErrNone);
    ASSERT_EQ(Manager().LayerCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(Manager().LayerUID(i), uids[size_t(i)]) << i;
    EXPECT_EQ(Manager().ActiveIndex(), 1);
    EXPECT_TRUE(m_ClipUndo.m_aLog.empty());
    EXPECT_FALSE(Offered("image/png").empty());

    ASSERT_EQ(Paste(), kErrNone);
    ASSERT_EQ(Manager().LayerCount(), 4);
    const std::vector<CPaintCell> pasted = Cells(PaintLayer(Manager().ActiveIndex()));
    EXPECT_EQ(pasted, Cells(expected));
    // The hidden layer's red is not in it; the others' paint is.
    EXPECT_NE(std::count_if(pasted.begin(), pasted.end(), [](const CPaintCell& c) { return c.Alpha() != 0; }), 0);
    EXPECT_EQ(std::count_if(pasted.begin(), pasted.end(), [](const CPaintCell& c) { return c.m_nColour == kRed; }), 0);
}

// Through a selection the copy draws into the canvas image; the painting
// is shown afterwards as it was.
TEST_F(LayerClipboardPasteTest, CopyVisibleThroughASelectionLeavesThePaintingAsShown)
{
    ASSERT_EQ(Manager().AddLayerNoUndo(1, CLayerBase::kPaint), kErrNone);
    for (int32_t x = 0; x < 30; ++x)
        CellAt(PaintLayer(1), x, 9) = Cell(0xFF2080F0u, 300, 1, 0);
    PaintLayer(1).m_rOpacity = 0.5f;
    Manager().RebuildLayerGroupInfo();
    const auto pixels = [&] {
        CImNav nav(m_Canvas.CanvasImage());
        std::vector<uint32_t> all;
        for (int32_t y = 0; y < nav.m_nHeight; ++y)
            for (int32_t x = 0; x < nav.m_nWidth; ++x)
                all.push_back(nav.Row(y)[x].m_nValue);
        return all;
    };
    gCRect whole{0, 0, m_Canvas.Width(), m_Canvas.Height()};
    m_Canvas.AddRenderInvalidationArea(whole);
    ASSERT_EQ(m_Canvas.Render(whole, 1), kErrNone);
    m_Canvas.ResetInvLut();
    const std::vector<uint32_t> before = pixels();
    Select(gCRect{2, 4, 40, 20});
    ASSERT_EQ(Manager().MergeVisible(-1, 0), kErrNone);
    const std::vector<uint32_t> after = pixels();
    EXPECT_EQ(after, before);
}

TEST_F(LayerClipboardPasteTest, CancellingThePastedLayerTakesItAwayWithItsUndo)
{
    ASSERT_EQ(Manager().CopyLayerToClipboard(0), kErrNone);
    ASSERT_EQ(Paste(), kErrNone);
    ASSERT_EQ(Manager().LayerCount(), 2);
    ASSERT_EQ(Manager().ProcessData(int(kEndTransform), nullptr, 0, 1), kErrNone);
    EXPECT_EQ(Manager().LayerCount(), 1);
    EXPECT_EQ(Manager().ActiveIndex(), 0);
    EXPECT_EQ(m_ClipUndo.m_aLog, (std::vector<std::string>{"rollback"}));
}

TEST_F(LayerClipboardPasteTest, TheUserInterfacesCommandShowsTheOverlayWhenThereIsOne)
{
    struct CHost : CUICommandHost {
        int ExecuteCommand(uint32_t command, void*, void* object) override
        {
            m_aCommands.push_back(command);
            m_pObject = object;
            return kErrNone;
        }
        std::vector<uint32_t> m_aCommands;
        void* m_pObject = nullptr;
    } host;
    CUICommandHost::Install(&host);
    ASSERT_EQ(Manager().CopyLayerToClipboard(0), kErrNone);
    const int rc = Paste();
    CUICommandHost::Install(nullptr);
    ASSERT_EQ(rc, kErrNone);
    EXPECT_EQ(host.m_aCommands, (std::vector<uint32_t>{CUICommandHost::kCmdTransformLayer}));
    EXPECT_EQ(host.m_pObject, &m_Canvas);
    EXPECT_FALSE(m_Overlay.IsAttachedTo(&PaintLayer(1)));
}

TEST_F(LayerClipboardPasteTest, ARecordTooShortGivesWayToTheImage)
{
    const std::string record = CopiedRecord();
    Clipboard().Clear();
    Clipboard().Offer(CLayerClipboard::kLayerType, Bytes(record.substr(0, CLayerClipboard::kShortestRecord)));
    Clipboard().Offer("image/png", Png(8, 6, kRed));
    ASSERT_EQ(Paste(), kErrNone);
    ASSERT_EQ(Manager().LayerCount(), 2);
    EXPECT_EQ(PaintLayer(1).Width(), 8);
    EXPECT_EQ(PaintLayer(1).Height(), 6);
    EXPECT_EQ(CellAt(PaintLayer(1), 4, 3).Alpha(), 255u);
    EXPECT_FALSE(m_Overlay.IsAttachedTo(&PaintLayer(1)));
}

TEST_F(LayerClipboardPasteTest, NothingVisibleToPasteSaysSo)
{
    // A transparent image, then a record too short and nothing else.
    Clipboard().Offer("image/png", Png(8, 6, 0x00FFFFFFu));
    EXPECT_EQ(Paste(), kErrNone);
    Clipboard().Clear();
    Clipboard().Offer(CLayerClipboard::kLayerType, std::vector<uint8_t>(CLayerClipboard::kShortestRecord, 1));
    EXPECT_EQ(Paste(), kErrNone);
    EXPECT_EQ(m_UIBus.Count(kEmptyNotice, 0), 2);
    EXPECT_EQ(Manager().LayerCount(), 1);
    // A clipboard that cannot be read is a failure.
    Clipboard().SetUnavailable(true);
    EXPECT_EQ(Manager().ImportFromClipboardToNewLayer(), kErrHandled);
}

TEST_F(LayerClipboardPasteTest, MalformedRecordsChangeNothing)
{
    const std::string good = CopiedRecord();
    // The cell passes counted as four, and a block longer than its record.
    std::string fourPasses = good, overlong = good;
    layertest::WalkBlocks(good, [&](uint32_t tag, size_t at, int64_t) {
        if (tag == CLayer::kTagCellPasses)
            fourPasses[at] = 4;
        if (tag == CLayer::kTagParams)
            overlong[at - 8] = '\x7f';
        return false;
    });
    // A layer wider than the canvas.
    CLayer wide(kCanvasWidth + 1, kCanvasHeight);
    CellAt(wide, 1, 1) = Cell(kRed, 10);
    gCMemFile wideRecord;
    ASSERT_EQ(wide.SaveLayerData(wideRecord, 1, 0, nullptr, 1, nullptr), kErrNone);
    const std::string bad[] = {good.substr(0, 17),       good.substr(0, good.size() / 2), std::string(64, '\xff'),
                               fourPasses,                overlong,                        layertest::BytesOf(wideRecord)};
    const uint32_t uid = PaintLayer(0).UID();
    for (const std::string& record : bad) {
        Clipboard().Clear();
        Clipboard().Offer(CLayerClipboard::kLayerType, Bytes(record));
        EXPECT_EQ(Paste(), kErrInvalidFile) << record.size();
        ASSERT_EQ(Manager().LayerCount(), 1);
        EXPECT_EQ(PaintLayer(0).UID(), uid);
    }
    EXPECT_FALSE(SawNotice(kEmptyNotice));
}

TEST_F(LayerClipboardPasteTest, ACopiedSelectionPastesAsItsSelectedCellsOnly)
{
    const gCRect selected{3, 0, 20, 20};
    Select(selected);
    ASSERT_EQ(Manager().CopyLayerToClipboard(0), kErrNone);
    m_Canvas.m_fHasSelectionMask = 0;
    ASSERT_EQ(Paste(), kErrNone);
    ASSERT_EQ(Manager().LayerCount(), 2);
    CLayer& pasted = PaintLayer(1);
    ASSERT_EQ(pasted.Width(), selected.right - selected.left);
    ASSERT_EQ(pasted.Height(), selected.bottom - selected.top);
    const std::vector<CPaintCell> cells = Cells(pasted);
    int painted = 0;
    for (int32_t y = 0; y < pasted.Height(); ++y)
        for (int32_t x = 0; x < pasted.Width(); ++x) {
            const CPaintCell& original = CellAt(PaintLayer(0), x + selected.left, y + selected.top);
            EXPECT_EQ(cells[size_t(y * pasted.Width() + x)], original) << x << "," << y;
            painted += !original.IsEmpty();
        }
    EXPECT_EQ(painted, 6) << "the cells at x = 3, 6, .. 18";
}
