// The scrap panel over the documents layer: its scratch canvas keeps a
// history of its own beside the document's, and its picture goes into a
// painting as a canvas block and comes back from it.
#include "PaintingAppTest.h"
#include "base/gCMemFile.h"
#include "brushes/COilPaintNew.h"
#include "canvas/CScrapCanvas.h"
#include "canvas/CScrapReference.h"
#include "documents/CScrapDocumentSupport.h"

namespace {

using paintingbytes::CellsOf;
using paintingbytes::SameCells;

class ScrapPanelTest : public PaintingAppTest {
protected:
    void SetUp() override
    {
        PaintingAppTest::SetUp();
        // A failed ASSERT in the base set-up leaves only that function, so without this check the
        // panel would be prepared on an application that did not start.
        if (HasFatalFailure())
            return;
        // The support is set for the class, not for one canvas, and must be in place before
        // PrepareForShow makes the scratch canvas. TearDown takes it away again, since the pointer
        // would otherwise outlive the fixture.
        CScrapCanvas::SetSupport(&m_Support);
        ASSERT_EQ(m_Panel.PrepareForShow(0, 0, 0), kErrNone);
        ASSERT_NE(m_Panel.ScratchCanvas(), nullptr);
    }
    void TearDown() override
    {
        CScrapCanvas::SetSupport(nullptr);
        PaintingAppTest::TearDown();
    }
    CScrapCanvas& Scrap() { return *m_Panel.ScratchCanvas(); }
    CLayerBase* ScrapLayer() { return Scrap().LayerManager().ActiveLayer(); }

    // A stroke of the document's oil brush across the canvas at the height,
    // recorded as a tool records it.
    void PaintStroke(CCanvas& canvas, float y)
    {
        // The brush is the document's current tool even when the stroke goes to the scrap canvas,
        // so the tool set up by the fixture must be the oil brush.
        auto* brush = dynamic_cast<COilPaintNew*>(Canvas().CurrentTool());
        ASSERT_NE(brush, nullptr);
        brush->m_rSize = 0.1f;
        auto* layer = dynamic_cast<CLayer*>(canvas.LayerManager().ActiveLayer());
        ASSERT_NE(layer, nullptr);
        SPaintLayerNavs layerNavs(layer);
        CLayerNavs& navs = layerNavs.navs;
        // The area is protected before the brush touches it and the record is closed after ToolUp,
        // which makes the whole stroke one undo step. Cells changed outside this pair would not be
        // covered by the undo.
        ASSERT_EQ(canvas.StartProtect(0), kErrNone);
        ASSERT_EQ(canvas.ProtectArea(&navs, gCRect{0, 0, canvas.Width(), canvas.Height()}), kErrNone);
        CTabletPoint pt;
        pt.x = 6, pt.y = y, pt.pressure = 0.9f;
        ASSERT_EQ(brush->ToolDown(&canvas, &navs, pt), kErrNone);
        // 47 moves of 2 pixels lead from the start at 6 to x = 100, and ToolUp repeats the last
        // point.
        for (int x = 8; x <= 100; x += 2) {
            pt.x = float(x);
            ASSERT_EQ(brush->ToolMove(&canvas, &navs, pt, 0), kErrNone);
        }
        ASSERT_EQ(brush->ToolUp(&canvas, &navs, pt), kErrNone);
        ASSERT_EQ(canvas.EndProtect(), kErrNone);
    }
    static bool HasPaint(const std::vector<CPaintCell>& cells)
    {
        return std::any_of(cells.begin(), cells.end(), [](const CPaintCell& c) { return c.Alpha() > 0; });
    }

    // Members are destroyed in reverse order, so the support, declared first, is still there while
    // the panel goes.
    CScrapDocumentSupport m_Support;
    CScrapReference m_Panel;
};

TEST_F(ScrapPanelTest, TheScratchCanvasIsASmallPaintingOfItsOwn)
{
    EXPECT_EQ(Scrap().Width(), 400);
    EXPECT_EQ(Scrap().Height(), 400);
    // The scratch canvas borrows the document's renderer but is a separate canvas object.
    EXPECT_EQ(Scrap().Renderer(), &m_pManager->Renderer());
    EXPECT_NE(&Scrap(), &Canvas());
}

TEST_F(ScrapPanelTest, AScrapStrokeAndItsUndoLeaveTheDocumentAlone)
{
    const std::vector<CPaintCell> documentBefore = CellsOf(Canvas().LayerManager().ActiveLayer());
    const std::vector<CPaintCell> blank = CellsOf(ScrapLayer());
    const int documentCouldUndo = m_pManager->CanUndo();
    PaintStroke(Scrap(), 30);
    const std::vector<CPaintCell> painted = CellsOf(ScrapLayer());
    ASSERT_TRUE(HasPaint(painted));
    EXPECT_TRUE(SameCells(CellsOf(Canvas().LayerManager().ActiveLayer()), documentBefore));
    EXPECT_EQ(m_pManager->CanUndo(), documentCouldUndo) << "the document's history did not grow";
    EXPECT_TRUE(Scrap().CanUndo());

    // A first argument of 1 undoes and 0 redoes. One undo empties the history, which shows that
    // the stroke was recorded as a single step.
    ASSERT_EQ(Scrap().DoUndoRedo(1, 0), kErrNone);
    EXPECT_TRUE(SameCells(CellsOf(ScrapLayer()), blank));
    EXPECT_FALSE(Scrap().CanUndo());
    ASSERT_EQ(Scrap().DoUndoRedo(0, 0), kErrNone);
    EXPECT_TRUE(SameCells(CellsOf(ScrapLayer()), painted));

    // The document's own stroke is undone by the document alone.
    PaintStroke(Canvas(), 40);
    // This goes to the document through the command target, not to a canvas. The document's layer
    // must return to its first state while the scrap stroke stays.
    gCCmdTarget::SetBackboneData(int(0xFF000007), nullptr, 0);
    EXPECT_TRUE(SameCells(CellsOf(Canvas().LayerManager().ActiveLayer()), documentBefore));
    EXPECT_TRUE(SameCells(CellsOf(ScrapLayer()), painted));
}

TEST_F(ScrapPanelTest, ClearingTheScratchCanvasCanBeUndone)
{
    PaintStroke(Scrap(), 30);
    const std::vector<CPaintCell> painted = CellsOf(ScrapLayer());
    // Clearing is a step of its own on top of the stroke, so a single undo brings back the painted
    // cells and not the blank canvas.
    ASSERT_EQ(Scrap().ClearCanvas(0), kErrNone);
    EXPECT_FALSE(HasPaint(CellsOf(ScrapLayer())));
    ASSERT_EQ(Scrap().DoUndoRedo(1, 0), kErrNone);
    EXPECT_TRUE(SameCells(CellsOf(ScrapLayer()), painted));
}

TEST_F(ScrapPanelTest, ThePictureComesBackFromItsCanvasBlock)
{
    PaintStroke(Scrap(), 30);
    const std::vector<CPaintCell> painted = CellsOf(ScrapLayer());
    gCMemFile file;
    ASSERT_EQ(m_Panel.PersistReferenceSource(file), kErrNone);
    ASSERT_EQ(file.SetFilePos(0), kErrNone);
    unsigned int tag = 0;
    long long length = 0;
    ASSERT_EQ(file.ReadUint32(tag), kErrNone);
    ASSERT_EQ(file.ReadInt64(length), kErrNone);
    ASSERT_EQ(tag, CScrapReference::kCanvasBlockID);
    // The block starts with a 4-byte tag and an 8-byte length, and the length does not count those
    // 12 bytes.
    ASSERT_EQ(length, file.Length() - 12);

    CScrapReference restored;
    uint64_t size = uint64_t(length);
    // The stream already stands behind tag and length, where ParseBlock expects the painting to
    // begin.
    ASSERT_EQ(restored.ParseBlock(file, tag, size), kErrNone);
    // Preparing the panel after a load must keep the loaded canvas and not put a blank one in its
    // place.
    ASSERT_EQ(restored.PrepareForShow(0, 0, 0), kErrNone);
    CScrapCanvas& canvas = *restored.ScratchCanvas();
    EXPECT_EQ(canvas.Width(), 400);
    EXPECT_EQ(canvas.Height(), 400);
    EXPECT_TRUE(SameCells(CellsOf(canvas.LayerManager().ActiveLayer()), painted));
    EXPECT_EQ(restored.Picture(), canvas.CanvasImage());
    EXPECT_FALSE(canvas.CanUndo()) << "a loaded picture starts a fresh history";
}

TEST_F(ScrapPanelTest, MalformedCanvasBlocksLeaveThePanelAsItWas)
{
    gCMemFile good;
    ASSERT_EQ(m_Panel.PersistReferenceSource(good), kErrNone);
    const std::string whole(reinterpret_cast<const char*>(good.Data()), size_t(good.Length()));
    // ParseBlock gets tag and length as arguments, so the 12 bytes that hold them are cut off.
    const std::string painting = whole.substr(12);
    std::string wrongHead = painting;
    // XOR with a value other than 0 is sure to change the byte, whatever it was.
    wrongHead[0] ^= 0x5A;
    std::string hugeBlock = painting.substr(0, size_t(CPV3ProjectIO::kHeadBytes));
    // A valid head is followed by a block whose length, low byte first, is the largest signed
    // 64-bit number, so adding anything to it would overflow. The explicit sizes 4 and 8 keep the
    // zero byte inside the first literal from ending the string.
    hugeBlock += std::string("\x02\x30\x00\xff", 4) + std::string("\xff\xff\xff\xff\xff\xff\xff\x7f", 8);
    struct SCase {
        const char* what;
        std::string bytes;
        uint64_t length;
    };
    const SCase cases[] = {
        {"nothing", "", 0},
        {"a length past the stream", painting, painting.size() + 1},
        {"a wrong head", wrongHead, wrongHead.size()},
        {"the head alone", painting.substr(0, size_t(CPV3ProjectIO::kHeadBytes)), size_t(CPV3ProjectIO::kHeadBytes)},
        {"a block longer than the painting", hugeBlock, hugeBlock.size()},
    };
    // The same pointer must come back after each failure: a damaged block may not replace the
    // canvas, not even with an equal one.
    CScrapCanvas* before = m_Panel.ScratchCanvas();
    for (const SCase& c : cases) {
        gCMemFile file;
        if (!c.bytes.empty()) {
            ASSERT_EQ(file.WriteBlock(c.bytes.data(), int64_t(c.bytes.size())), kErrNone);
        }
        ASSERT_EQ(file.SetFilePos(0), kErrNone);
        uint64_t length = c.length;
        EXPECT_NE(m_Panel.ParseBlock(file, CScrapReference::kCanvasBlockID, length), kErrNone) << c.what;
        EXPECT_EQ(m_Panel.ScratchCanvas(), before) << c.what;
        EXPECT_EQ(m_Panel.Picture(), before->CanvasImage()) << c.what;
    }
}

} // namespace
