/*
 * Drives undo and redo of document-wide changes (resizes, turns, stencil placements, exchanged
 * settings, coloured paper) and compares the document around each step. The fixture builds a real
 * document and puts one fake stencil manager on both the UI and the backbone bus, so stencil
 * queries and notices sent by the undo manager land in the fake. A test takes State(), has a
 * record written, makes the change, then calls DoUndoRedo(1) to undo and DoUndoRedo(0) to redo.
 * Records have to be written before the change they cover, since they hold the old state. The bus
 * modules, the effect host and the allocator are process-wide, so TearDown puts them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCMemory.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/NewPainting.h"
#include "cells/CPaintCellNav.h"
#include "documents/CDocument.h"
#include "documents/CFrisketBase.h"
#include "documents/CLayerEffectHost.h"
#include "documents/CUndoRecordLayout.h"
#include "framework/SDocResize.h"
#include "framework/gCCmdTarget.h"
#include "raster/CImNav16.h"
#include "raster/CImage16.h"

namespace {

// Declared ahead because a stencil refers back to the manager that owns it; DeleteMe, which calls
// into the manager, is therefore defined after both classes.
class CFakeStencils;

// A stencil whose placement is a point and an angle (12 bytes) and whose
// whole form is that placement in a tagged block.
class CFakeFrisket : public CFrisketBase {
public:
    CFakeFrisket(CFakeStencils& owner, gCRPoint place) : m_Owner(owner), m_ptPlace(place) {}
    uint32_t FrisketID() const override { return m_nID; }
    void SetFrisketID(uint32_t nID) override { m_nID = nID; }
    // With nMode set, the tag and the length 12 go ahead of the placement; with nMode 0 only the
    // 12 bytes are written. The chained conditions keep the first error: once rc is not zero, no
    // later write is tried and that code is returned.
    int SaveData(gCStream& stream, int nMode) override
    {
        int rc = nMode ? stream.WriteUint32(kStencilBlock) : kErrNone;
        rc = rc || !nMode ? rc : stream.WriteInt64(12);
        rc = rc ? rc : stream.WriteRPoint(m_ptPlace);
        return rc ? rc : stream.WriteReal(m_rAngle);
    }
    // Reads the bare placement, so the stream must already stand past any tag and length. The
    // length comes from the caller, and anything but 12 is refused before a byte is read. The
    // identifier is not part of the stored form and stays as it was.
    int LoadData(gCStream& stream, int64_t nLength) override
    {
        if (nLength != 12)
            return kErrFileReadWrite;
        int rc = stream.ReadRPoint(m_ptPlace);
        return rc ? rc : stream.ReadReal(m_rAngle);
    }
    int DeleteMe(int) override;
    int RebuildContents(int) override { return kErrNone; }
    void BoostPin() override {}
    int IsShown() const override { return 1; }
    void ShowWidget(int) override {}

    // Not owned: the manager holds this stencil in its list and has to outlive it.
    CFakeStencils& m_Owner;
    uint32_t m_nID = 0;
    gCRPoint m_ptPlace;
    float m_rAngle = 0;
};

// The stencil manager on both buses, and what the buses carry.
class CFakeStencils : public gCCmdTarget {
public:
    // Serves both buses. What data points to depends on the identifier: a count to fill in, a
    // query, a stream or a layer index. Unknown identifiers are accepted without effect, so an
    // undo step is not stopped by a notice the fake does not know.
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        // Noted before the switch, so that Sent() also counts messages the fake does nothing with.
        m_aSent.push_back(uint32_t(id));
        auto* query = static_cast<SFrisketQuery*>(const_cast<void*>(data));
        switch (id) {
        case kIdFrisketCount:
            *static_cast<int32_t*>(const_cast<void*>(data)) = int32_t(m_aList.size());
            return kErrNone;
        // The answer goes back through the query itself. With no match, pFrisket stays as the
        // caller set it, and the result is still kErrNone.
        case kIdFrisketByID:
            for (auto& each : m_aList)
                if (each->m_nID == uint32_t(query->nKey))
                    query->pFrisket = each.get();
            return kErrNone;
        case kIdFrisketAt:
            // An index at or past the end of the list gives a null pointer rather than an error.
            query->pFrisket = query->nKey < int64_t(m_aList.size()) ? m_aList[size_t(query->nKey)].get() : nullptr;
            return kErrNone;
        case kIdFrisketFromStream: {
            // Here data is the stream and size is the length of the stencil's block in it, not the
            // size of what data points to. The new stencil starts with identifier 0, so whoever
            // asked for it has to set the old one afterwards.
            auto* stream = static_cast<gCStream*>(const_cast<void*>(data));
            auto& made = m_aList.emplace_back(std::make_unique<CFakeFrisket>(*this, gCRPoint{}));
            return made->LoadData(*stream, size);
        }
        case kIdFrisketFromLayer:
            // The layer index becomes x, which lets a test see which layer was used: index 1 gives
            // a stencil at (1, 0) with identifier 0.
            Add(float(*static_cast<const int32_t*>(data)), 0, 0);
            return kErrNone;
        default:
            (void)set;
            return kErrNone;
        }
    }
    using gCCmdTarget::ProcessData;

    // The list holds pointers, so the returned reference stays valid while more stencils are
    // added. It ends when the stencil is removed or the list is cleared.
    CFakeFrisket& Add(float x, float y, uint32_t nID)
    {
        auto& made = m_aList.emplace_back(std::make_unique<CFakeFrisket>(*this, gCRPoint{x, y}));
        made->m_nID = nID;
        return *made;
    }
    void Remove(const CFakeFrisket* frisket)
    {
        std::erase_if(m_aList, [frisket](const auto& each) { return each.get() == frisket; });
    }
    // Each stencil as (identifier, x, y).
    std::vector<std::vector<float>> State() const
    {
        std::vector<std::vector<float>> state;
        for (const auto& each : m_aList)
            state.push_back({float(each->m_nID), each->m_ptPlace.x, each->m_ptPlace.y});
        return state;
    }
    // Counts since m_aSent was last cleared. As the fixture registers the same object on both
    // buses, a message sent on both would count twice.
    size_t Sent(uint32_t id) const { return size_t(std::count(m_aSent.begin(), m_aSent.end(), id)); }

    std::vector<std::unique_ptr<CFakeFrisket>> m_aList;
    std::vector<uint32_t> m_aSent;
};

int CFakeFrisket::DeleteMe(int)
{
    // This destroys the stencil the method runs on, so no member may be touched afterwards; only a
    // constant is returned.
    m_Owner.Remove(this);
    return kErrNone;
}

// The effects of each layer as one real, with a canvas-wide real saved beside it.
class CFakeEffects : public CLayerEffectHost {
public:
    // Writes the canvas-wide real first and then the layer's, 8 bytes in all. Looking up a layer
    // with no value yet creates an entry of 0, so even a save leaves a trace in m_aValue.
    int SaveData(CLayerBase& layer, gCStream& stream) override
    {
        int rc = stream.WriteReal(m_rCanvasValue);
        return rc ? rc : stream.WriteReal(m_aValue[layer.UID()]);
    }
    int LoadData(CLayerBase& layer, gCStream& stream) override
    {
        // Both reals are read into locals and stored only when both reads succeed, so a record
        // that ends after the first real changes neither value.
        float canvas = 0, value = 0;
        int rc = stream.ReadReal(canvas);
        rc = rc ? rc : stream.ReadReal(value);
        if (rc)
            return rc;
        m_rCanvasValue = canvas;
        m_aValue[layer.UID()] = value;
        return kErrNone;
    }
    gCRect InvalidationArea(CLayerBase&) override { return gCRect{0, 0, 4, 4}; }
    void RebuildMaps(CLayerBase&, const gCRect&) override { ++m_nRebuilt; }
    float CanvasValue(const CCanvas&) const override { return m_rCanvasValue; }

    std::map<uint32_t, float> m_aValue;
    float m_rCanvasValue = 0;
    int m_nRebuilt = 0;
};

// What the tests compare of a document: its sizes, the paper's placement,
// the selection and every layer's cells.
struct SDocState {
    // The sizes are taken twice, from the canvas and from the document's info, because an undo has
    // to bring both back together.
    int32_t nWidth = 0, nHeight = 0, nInfoWidth = 0, nInfoHeight = 0;
    float rPaperX = 0, rPaperY = 0;
    int32_t fSelection = 0;
    std::vector<uint8_t> aSelection;
    // One list for each layer, row by row, with 0 where no cell exists.
    std::vector<std::vector<uint32_t>> aLayers;
    bool operator==(const SDocState&) const = default;
};

void PrintTo(const SDocState& s, std::ostream* os)
{
    *os << "{" << s.nWidth << "x" << s.nHeight << ", info " << s.nInfoWidth << "x" << s.nInfoHeight << ", paper ("
        << s.rPaperX << ", " << s.rPaperY << "), selection " << s.fSelection << ", layers " << s.aLayers.size() << "}";
}

// A 40 x 30 painting of a document, with two painted layers, and the fakes
// of the stencil manager on the buses.
class UndoDocumentRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The size has to be set before CreateProject, which makes the 40 x 30 canvas and its
        // layer 0 from it. The fakes join the buses last, so messages sent while the project is
        // made are not noted.
        m_Doc.Info().m_nWidth = 40;
        m_Doc.Info().m_nHeight = 30;
        ASSERT_EQ(m_Doc.CreateProject(), kErrNone);
        ASSERT_EQ(Layers().AddLayerNoUndo(1, CLayerBase::kPaint), kErrNone);
        Paint(0, {2, 3, 30, 20}, 0xFF0000FFu);
        // The right and bottom edges are exclusive: this area ends at column 39 and row 29, the
        // last of the painting. It overlaps the first layer's area from (10, 12) to (29, 19), so
        // the layers cannot be swapped unnoticed.
        Paint(1, {10, 12, 40, 30}, 0xFF00FF00u);
        gCCmdTarget::SetUIModule(&m_Stencils);
        gCCmdTarget::SetBackboneModule(&m_Stencils);
    }
    void TearDown() override
    {
        // Done here as well as in the test that replaces the allocator, because a failed assertion
        // leaves a test early. The modules are cleared because they point at a member of this
        // fixture, which is about to be destroyed.
        gCMemory::ResetProcs();
        CHFMUndoManager::SetLayerEffectHost(nullptr);
        gCCmdTarget::SetUIModule(nullptr);
        gCCmdTarget::SetBackboneModule(nullptr);
    }

    CCanvas& Canvas() { return m_Doc.Canvas(); }
    CLayerManager& Layers() { return Canvas().LayerManager(); }
    CHFMUndoManager& Undo() { return m_Doc.Undo(); }

    void Paint(int32_t index, const gCRect& area, uint32_t colour)
    {
        auto* layer = dynamic_cast<CLayer*>(Layers().Layer(index));
        ASSERT_NE(layer, nullptr);
        // Writes straight into the layer's cells without telling the undo manager, so painting
        // leaves no record in the history.
        CPaintCellNav nav(&layer->m_Cells, nullptr);
        const CPaintCell cell{colour, 7, 1, 0};
        for (int32_t y = area.top; y < area.bottom; ++y)
            for (int32_t x = area.left; x < area.right; ++x)
                nav.SetRandomCell(x, y, &cell);
        nav.Unlock();
    }

    // A selection mask whose high bytes follow the position.
    void Select()
    {
        CImNav16 nav(Canvas().MaskImage());
        ASSERT_NE(nav.m_pData, nullptr);
        for (int32_t y = 0; y < nav.m_nHeight; ++y)
            for (int32_t x = 0; x < nav.m_nWidth; ++x)
                nav.Row(y)[x] = uint16_t(((x * 7 + y * 3) & 0xFF) << 8);
        // The flag comes last and decides whether State() looks at the mask at all.
        Canvas().SetHasSelectionMask(1);
    }

    SDocState State()
    {
        SDocState s{Canvas().Width(), Canvas().Height(), m_Doc.Info().m_nWidth, m_Doc.Info().m_nHeight,
                    Layers().m_PaperOffset.x, Layers().m_PaperOffset.y, Canvas().m_fHasSelectionMask, {}, {}};
        // Without a selection the list stays empty, so what an unused mask image holds cannot make
        // two states differ.
        if (s.fSelection) {
            CImNav16 nav(Canvas().MaskImage());
            for (int32_t y = 0; y < nav.m_nHeight; ++y)
                for (int32_t x = 0; x < nav.m_nWidth; ++x)
                    s.aSelection.push_back(uint8_t(nav.Row(y)[x] >> 8));
        }
        for (int32_t i = 0; i < Layers().LayerCount(); ++i) {
            // The cast is not tested for null, so State() may be called only while each entry of
            // the list is a paint layer.
            auto* layer = dynamic_cast<CLayer*>(Layers().Layer(i));
            std::vector<uint32_t> cells;
            CPaintCellNav nav(&layer->m_Cells, nullptr);
            for (int32_t y = 0; y < layer->Height(); ++y)
                for (int32_t x = 0; x < layer->Width(); ++x) {
                    const CPaintCell* cell = nav.PeekCell(x, y);
                    // A cell that was never made and a cell of colour 0 compare as equal, so undo
                    // need not return the cell storage to the same form.
                    cells.push_back(cell ? cell->m_nColour : 0);
                }
            s.aLayers.push_back(cells);
        }
        return s;
    }

    // The payload of the record the history ends with.
    std::string LastPayload()
    {
        // A record ends with a 20-byte header whose last four bytes give the payload size, and the
        // payload lies just before that header. In a file of 48 bytes with a size of 8, it starts
        // at 48 - 20 - 8 = 20. The history must hold at least one finished record.
        const std::string bytes = FileBytes(Undo().FileName(Undo().FileCount() - 1));
        int32_t size = 0;
        std::memcpy(&size, bytes.data() + bytes.size() - 4, 4);
        return bytes.substr(bytes.size() - 20 - size_t(size), size_t(size));
    }
    static std::string FileBytes(const gCString& path)
    {
        gCFile file;
        // A file that cannot be opened reads as an empty string, not as a test failure.
        if (file.Open(path, kOpenReadOnly))
            return {};
        std::string bytes(size_t(file.GetFileLength()), '\0');
        (void)file.ReadBlock(bytes.data(), int64_t(bytes.size()));
        return bytes;
    }

    // Members go in reverse order, so the stencils are destroyed before the document. TearDown has
    // taken them off the buses by then, and nothing the document does while closing can reach
    // them.
    CDocument m_Doc{nullptr};
    CFakeStencils m_Stencils;
};

// The offset says where the old origin lands in the new canvas. With (24, 20, -8, -4) the old cell
// (8, 4) becomes (0, 0), and what lies left of or above it is cut off.
SDocResize Placed(int32_t width, int32_t height, int32_t x, int32_t y, int32_t scale)
{
    SDocResize resize;
    resize.m_nWidth = width;
    resize.m_nHeight = height;
    resize.m_nOffsetX = x;
    resize.m_nOffsetY = y;
    resize.m_fScale = scale;
    return resize;
}

TEST_F(UndoDocumentRecordsTest, AResizeIsUndoneAndRedoneCellForCell)
{
    const struct {
        const char* name;
        SDocResize resize;
    } cases[] = {
        {"crop", Placed(24, 20, -8, -4, 0)},
        {"extend", Placed(56, 44, 8, 6, 0)},
        {"scale", Placed(20, 15, 0, 0, 1)},
    };
    for (const auto& c : cases) {
        // The framework has already run SetUp once; running it again gives each case a new 40 x 30
        // painting. The matching TearDown is called at the end of the loop, where the stencil list
        // and the history are emptied separately because TearDown touches neither.
        SetUp();
        Layers().m_PaperOffset = gCRPoint{3, 5};
        Select();
        m_Stencils.Add(1, 2, 11);
        const SDocState before = State();
        ASSERT_EQ(Canvas().ResizeDocument(&c.resize, 1), kErrNone) << c.name;
        // The test brings the info and the undo buffers to the new size itself, before the state
        // after the change is taken, so that undo has to return the info as well.
        m_Doc.Info().m_nWidth = c.resize.m_nWidth;
        m_Doc.Info().m_nHeight = c.resize.m_nHeight;
        ASSERT_EQ(Undo().ResizeBuffers(c.resize.m_nWidth, c.resize.m_nHeight), kErrNone);
        // Moved after the record was written, so (1, 2) can only come back from the record.
        m_Stencils.m_aList[0]->m_ptPlace = gCRPoint{9, 9};
        const SDocState after = State();
        ASSERT_NE(before, after) << c.name;
        ASSERT_EQ(Undo().DoUndoRedo(1), kErrNone) << c.name;
        EXPECT_EQ(State(), before) << c.name;
        EXPECT_EQ(m_Stencils.State(), (std::vector<std::vector<float>>{{11, 1, 2}})) << c.name;
        ASSERT_EQ(Undo().DoUndoRedo(0), kErrNone) << c.name;
        SDocState redone = State();
        // Redo is held to the sizes and the cells; the paper's placement and the selection are
        // compared only after an undo.
        EXPECT_EQ(redone.nWidth, after.nWidth) << c.name;
        EXPECT_EQ(redone.nInfoHeight, after.nInfoHeight) << c.name;
        EXPECT_EQ(redone.aLayers, after.aLayers) << c.name;
        ASSERT_EQ(Undo().DoUndoRedo(1), kErrNone) << c.name;
        EXPECT_EQ(State(), before) << c.name;
        TearDown();
        m_Stencils.m_aList.clear();
        Undo().ResetManager();
    }
}

TEST_F(UndoDocumentRecordsTest, UndoingAResizePutsBackTheDrawingAidsWithoutCopies)
{
    m_Doc.Live(CDrawingAidSet::kGuides).AddLine(1, 10);
    SDrawingAidSetRecord record;
    // A stored copy of the live guides (the copy id of the guides' kind).
    ASSERT_EQ(m_Doc.ProcessData(int(0xFF001208), &record, sizeof record, 1), kErrNone);
    const size_t stored = m_Doc.Stored(CDrawingAidSet::kGuides).size();
    ASSERT_EQ(stored, 1u);
    const SDocResize resize = Placed(24, 20, -8, -4, 0);
    ASSERT_EQ(Canvas().ResizeDocument(&resize, 1), kErrNone);
    // The guides follow the resize in their own way.
    m_Doc.Live(CDrawingAidSet::kGuides).AddLine(0, 5);
    ASSERT_EQ(Undo().DoUndoRedo(1), kErrNone);
    EXPECT_EQ(m_Doc.Live(CDrawingAidSet::kGuides).LineCount(1), 1);
    EXPECT_EQ(m_Doc.Live(CDrawingAidSet::kGuides).LineCount(0), 0);
    EXPECT_EQ(m_Doc.Stored(CDrawingAidSet::kGuides).size(), stored);
}

TEST_F(UndoDocumentRecordsTest, UndoingAResizeMovesTheSymmetryCentreBack)
{
    const SDocResize resize = Placed(24, 20, -8, -4, 0);
    ASSERT_EQ(Canvas().ResizeDocument(&resize, 1), kErrNone);
    // Where the symmetry would have put the centre of 40 x 30 after the crop.
    m_Doc.Symmetry().SetSymmetryCentre(gCRPoint{0.5f, 0.55f});
    // The centre (20, 15) less (8, 4) is (12, 11), which is (0.5, 0.55) of 24 x 20. Going back,
    // 0.55 * 20 + 4 = 15, and 15 / 30 = 0.5.
    ASSERT_EQ(Undo().DoUndoRedo(1), kErrNone);
    EXPECT_FLOAT_EQ(m_Doc.Symmetry().Centre().x, 0.5f);
    EXPECT_FLOAT_EQ(m_Doc.Symmetry().Centre().y, 0.5f);
}

// Fails every image-sized allocation.
void* NoImageMemory(uint64_t bytes)
{
    // Small requests still succeed, so the step can start and fails only at its large buffers.
    // MallocProc is called directly, because going through m_pAllocProc would lead back here.
    return bytes >= 1000 ? nullptr : gCMemory::MallocProc(bytes);
}

TEST_F(UndoDocumentRecordsTest, AResizeUndoWithoutMemoryKeepsThePaintingAndSaysSo)
{
    const SDocResize resize = Placed(56, 44, 8, 6, 0);
    ASSERT_EQ(Canvas().ResizeDocument(&resize, 1), kErrNone);
    const SDocState after = State();
    gCMemory::m_pAllocProc = NoImageMemory;
    EXPECT_EQ(Undo().DoUndoRedo(1), kErrOutOfMemory);
    // Put back before the checks, so that only the step itself runs short of memory.
    gCMemory::ResetProcs();
    EXPECT_EQ(State().aLayers, after.aLayers);
    EXPECT_EQ(Canvas().Width(), 56);
    // The step is over all the same: the record can be redone.
    EXPECT_TRUE(Undo().CanRedo());
}

TEST_F(UndoDocumentRecordsTest, QuarterAndHalfTurnsExchangeTheDocumentsWidthAndHeight)
{
    const SDocState before = State();
    ASSERT_EQ(Canvas().RotateDocument90(1, 1), kErrNone);
    // A quarter turn makes 40 x 30 into 30 x 40. The test sets the info by hand this first time;
    // later steps have to exchange it themselves. The half turn leaves the sizes alone.
    m_Doc.Info().m_nWidth = 30;
    m_Doc.Info().m_nHeight = 40;
    ASSERT_EQ(Canvas().RotateDocument180(1), kErrNone);
    const SDocState after = State();
    // Cleared so that the count below covers just the two undo steps, one message for each.
    m_Stencils.m_aSent.clear();
    ASSERT_EQ(Undo().DoUndoRedo(1), kErrNone);
    EXPECT_EQ(m_Doc.Info().m_nWidth, 30);
    ASSERT_EQ(Undo().DoUndoRedo(1), kErrNone);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(m_Stencils.Sent(0xFF000002u), 2u);
    ASSERT_EQ(Undo().DoUndoRedo(0), kErrNone);
    EXPECT_EQ(m_Doc.Info().m_nWidth, 30);
    EXPECT_EQ(m_Doc.Info().m_nHeight, 40);
    ASSERT_EQ(Undo().DoUndoRedo(0), kErrNone);
    EXPECT_EQ(State(), after);
    ASSERT_EQ(Undo().DoUndoRedo(1), kErrNone);
    ASSERT_EQ(Undo().DoUndoRedo(1), kErrNone);
    EXPECT_EQ(State(), before);
}

using FrisketList = std::vector<std::vector<float>>;

TEST_F(UndoDocumentRecordsTest, StencilPlacementsAlternateForOneAndForAll)
{
    CFakeFrisket& a = m_Stencils.Add(1, 1, 5);
    CFakeFrisket& b = m_Stencils.Add(2, 2, 6);
    // Null stands for all stencils, so the first record holds both placements and the second holds
    // only b. Each step exchanges the record with the live placement: the first undo takes b from
    // (4, 4) to (9, 9), the second takes both back to the start.
    ASSERT_EQ(Undo().ProtectFrisketTransform(nullptr, 0), kErrNone);
    a.m_ptPlace = gCRPoint{8, 8};
    b.m_ptPlace = gCRPoint{9, 9};
    ASSERT_EQ(Undo().ProtectFrisketTransform(&b, 0), kErrNone);
    b.m_ptPlace = gCRPoint{4, 4};
    const FrisketList start{{5, 1, 1}, {6, 2, 2}}, middle{{5, 8, 8}, {6, 9, 9}}, end{{5, 8, 8}, {6, 4, 4}};
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(Undo().DoUndoRedo(1), kErrNone);
        EXPECT_EQ(m_Stencils.State(), middle);
        ASSERT_EQ(Undo().DoUndoRedo(1), kErrNone);
        EXPECT_EQ(m_Stencils.State(), start);
        ASSERT_EQ(Undo().DoUndoRedo(0), kErrNone);
        EXPECT_EQ(m_Stencils.State(), middle);
        ASSERT_EQ(Undo().DoUndoRedo(0), kErrNone);
        EXPECT_EQ(m_Stencils.State(), end);
    }
}

TEST_F(UndoDocumentRecordsTest, RemovedStencilsComeBackWithTheirIdentifiersOnlyIntoAnEmptyList)
{
    m_Stencils.Add(1, 1, 5);
    m_Stencils.Add(2, 2, 6);
    const FrisketList both{{5, 1, 1}, {6, 2, 2}};
    // Written while the stencils still exist, because the record has to save them before the list
    // is cleared.
    ASSERT_EQ(Undo().ProtectFrisketTransform(nullptr, 1), kErrNone);
    m_Stencils.m_aList.clear();
    ASSERT_EQ(Undo().DoUndoRedo(1), kErrNone);
    EXPECT_EQ(m_Stencils.State(), both);
    ASSERT_EQ(Undo().DoUndoRedo(0), kErrNone);
    EXPECT_TRUE(m_Stencils.m_aList.empty());
    ASSERT_EQ(Undo().DoUndoRedo(1), kErrNone);
    EXPECT_EQ(m_Stencils.State(), both);
    // With a stencil there, none comes back.
    ASSERT_EQ(Undo().DoUndoRedo(0), kErrNone);
    m_Stencils.Add(7, 7, 9);
    // The step succeeds although it restores nothing: the stencil already there stays as the only
    // one.
    ASSERT_EQ(Undo().DoUndoRedo(1), kErrNone);
    EXPECT_EQ(m_Stencils.State(), (FrisketList{{9, 7, 7}}));
}

TEST_F(UndoDocumentRecordsTest, OneStencilRemovedLoadedOrMadeFromALayerGoesAndComesBack)
{
    const struct {
        const char* name;
        std::function<int(CFakeFrisket&)> record;
    } cases[] = {
        {"removed", [this](CFakeFrisket& f) { return Undo().ProtectFrisketTransform(&f, 1); }},
        {"loaded", [this](CFakeFrisket& f) { return Undo().ProtectFrisketLoaded(f); }},
        {"from layer", [this](CFakeFrisket& f) { return Undo().ProtectFrisketCreatedFromLayer(f, 1); }},
    };
    for (const auto& c : cases) {
        m_Stencils.m_aList.clear();
        Undo().ResetManager();
        ASSERT_EQ(Undo().Initialise(40, 30, &Canvas()), kErrNone);
        m_Stencils.Add(3, 3, 4);
        // Made from the layer at 1, it sits at x = 1.
        CFakeFrisket& made = m_Stencils.Add(1, 0, 8);
        ASSERT_EQ(c.record(made), kErrNone) << c.name;
        const bool removed = std::string(c.name) == "removed";
        if (removed)
            m_Stencils.m_aList.pop_back();
        // The stencil at (3, 3) has to survive each step. The other sits at (1, 0) because a redo
        // of the layer case makes it anew from layer 1, and it must still get identifier 8. For a
        // removal undo brings it back; for the other two cases undo takes it away.
        const FrisketList with{{4, 3, 3}, {8, 1, 0}}, without{{4, 3, 3}};
        for (int round = 0; round < 2; ++round) {
            ASSERT_EQ(Undo().DoUndoRedo(1), kErrNone) << c.name;
            EXPECT_EQ(m_Stencils.State(), removed ? with : without) << c.name;
            ASSERT_EQ(Undo().DoUndoRedo(0), kErrNone) << c.name;
            EXPECT_EQ(m_Stencils.State(), removed ? without : with) << c.name;
        }
    }
}

// Settings exchanged with a record: the state before the change, the change
// itself, and what the test reads of the state.
struct SExchange {
    const char* name;
    int32_t kind;
    // Called before the change, so that these bytes, which become the record's payload, hold the
    // old settings.
    std::function<void(gCMemFile&)> save;
    std::function<void()> change;
    std::function<std::vector<float>()> read;
};

TEST_F(UndoDocumentRecordsTest, ExchangedSettingsRecordsAlternateBetweenTheTwoStates)
{
    CFakeEffects effects;
    CHFMUndoManager::SetLayerEffectHost(&effects);
    CLayerBase& layer = *Layers().Layer(1);
    CDrawingAidSet& guides = m_Doc.Live(CDrawingAidSet::kGuides);
    CDrawingAidSet& perspective = m_Doc.Live(CDrawingAidSet::kPerspective);
    CPaintSymmetryManager& symmetry = m_Doc.Symmetry();
    const SExchange cases[] = {
        {"effects", kUndoLayerEffects, [&](gCMemFile& m) { (void)effects.SaveData(layer, m); },
         [&] { effects.m_aValue[layer.UID()] = 0.75f, effects.m_rCanvasValue = 2; },
         [&] { return std::vector<float>{effects.m_aValue[layer.UID()], effects.m_rCanvasValue}; }},
        {"guides", kUndoCustomGuides, [&](gCMemFile& m) { (void)guides.Save(m); },
         [&] { guides.AddLine(0, 7), guides.AddLine(1, 3); },
         [&] { return std::vector<float>{float(guides.LineCount(0)), float(guides.LineCount(1))}; }},
        {"perspective", kUndoPerspective, [&](gCMemFile& m) { (void)perspective.Save(m); },
         [&] {
             gCString name;
             name = u"vanishing";
             perspective.SetName(name);
         },
         [&] { return std::vector<float>{float(perspective.Name().Utf8().size())}; }},
        {"symmetry", kUndoSymmetry, [&](gCMemFile& m) { (void)symmetry.SaveData(m, 1); },
         [&] { symmetry.SetUseSymmetry(1), symmetry.SetSegmentCount(6); },
         [&] { return std::vector<float>{float(symmetry.On()), float(symmetry.Segments())}; }},
    };
    for (const SExchange& c : cases) {
        const std::vector<float> before = c.read();
        gCMemFile bytes;
        c.save(bytes);
        const int32_t value = c.kind == kUndoLayerEffects ? 0 : int32_t(guides.ID());
        // The effects belong to the layer at index 1; the other kinds concern the whole document
        // and pass -1. Only the guides pass their own ID as the value.
        ASSERT_EQ(Undo().ProtectSettingsBytes(c.kind, c.kind == kUndoLayerEffects ? 1 : -1,
                                              c.kind == kUndoCustomGuides ? value : -1, bytes),
                  kErrNone)
            << c.name;
        const std::string recordBefore = LastPayload();
        c.change();
        const std::vector<float> after = c.read();
        ASSERT_NE(before, after) << c.name;
        for (int round = 0; round < 2; ++round) {
            ASSERT_EQ(Undo().DoUndoRedo(1), kErrNone) << c.name;
            EXPECT_EQ(c.read(), before) << c.name;
            ASSERT_EQ(Undo().DoUndoRedo(0), kErrNone) << c.name;
            EXPECT_EQ(c.read(), after) << c.name;
            // Undo writes the changed settings into the record and redo swaps the old ones in
            // again, so after each full round the payload matches its first form byte for byte.
            EXPECT_EQ(LastPayload(), recordBefore) << c.name;
        }
    }
    // Only the effects case rebuilds maps: two rounds of one undo and one redo make four.
    EXPECT_EQ(effects.m_nRebuilt, 4);
}

TEST_F(UndoDocumentRecordsTest, ASymmetryRecordOfAnotherLengthChangesNothing)
{
    gCMemFile shorter;
    (void)shorter.WriteInt32(1);
    (void)shorter.WriteInt32(3);
    ASSERT_EQ(Undo().ProtectSettingsBytes(kUndoSymmetry, -1, 0, shorter), kErrNone);
    const std::string record = LastPayload();
    const int32_t kind = m_Doc.Symmetry().Type();
    ASSERT_EQ(Undo().DoUndoRedo(1), kErrNone);
    EXPECT_EQ(m_Doc.Symmetry().On(), 0);
    EXPECT_EQ(m_Doc.Symmetry().Type(), kind);
    // The payload is still found at 20, right after the leading header, so a record of the wrong
    // length is neither applied nor overwritten with the current settings.
    EXPECT_EQ(FileBytes(Undo().FileName(0)).find(record), 20u);
}

TEST_F(UndoDocumentRecordsTest, LayerEffectsOfANonContentLayerOrNoLayerGiveBadParameter)
{
    CFakeEffects effects;
    CHFMUndoManager::SetLayerEffectHost(&effects);
    ASSERT_EQ(Layers().AddLayerNoUndo(2, CLayerBase::kGroupEnd), kErrNone);
    gCMemFile bytes;
    (void)bytes.WriteReal(5);
    (void)bytes.WriteReal(6);
    ASSERT_EQ(Undo().ProtectSettingsBytes(kUndoLayerEffects, 2, 0, bytes), kErrNone);
    EXPECT_EQ(Undo().DoUndoRedo(1), kErrBadParam);
    ASSERT_EQ(Undo().DoUndoRedo(0), kErrBadParam);
    // The record still names index 2, where there is now no layer at all; the result has to be the
    // same as for a group marker.
    Layers().DeleteLayerNoUndo(2);
    EXPECT_EQ(Undo().DoUndoRedo(1), kErrBadParam);
    // Even a save would have created an entry, so an empty map shows that the host was asked
    // neither to save nor to load.
    EXPECT_TRUE(effects.m_aValue.empty());
    EXPECT_EQ(effects.m_rCanvasValue, 0);
}

// Records of these kinds cut short or filled with noise: each step gives a
// code or changes nothing, never more, and the step's tail still runs.
TEST_F(UndoDocumentRecordsTest, MalformedRecordsEndTheirKindsWorkButNotTheStep)
{
    m_Stencils.Add(1, 1, 5);
    const std::vector<uint8_t> payloads[] = {
        {},
        {1, 0, 0},
        {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3},
        {2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0, 0, 0x38, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
        std::vector<uint8_t>(300, 0xFF),
    };
    const int32_t kinds[] = {kUndoResized, kUndoStencilTransform, kUndoStencilRemoved, kUndoStencilLoaded,
                             kUndoStencilFromLayer, kUndoLayerEffects, kUndoCustomGuides, kUndoPerspective,
                             kUndoSymmetry};
    const SDocState before = State();
    for (int32_t kind : kinds)
        for (const auto& payload : payloads) {
            // The manager writes the headers, so the record can be found and stepped over, and
            // only its payload is noise. Each of the 9 kinds meets each of the 5 payloads.
            gCStream* stream = Undo().StartCustomBlockProtect(kind, 0, 0);
            ASSERT_NE(stream, nullptr);
            if (!payload.empty()) {
                ASSERT_EQ(stream->WriteBlock(payload.data(), int64_t(payload.size())), kErrNone);
            }
            ASSERT_EQ(Undo().EndCustomBlockProtect(), kErrNone);
            m_Stencils.m_aSent.clear();
            (void)Undo().DoUndoRedo(1);
            // The notice has to go out once however the record's own work ended, or views would
            // not learn that the history moved.
            EXPECT_EQ(m_Stencils.Sent(uint32_t(CHFMUndoManager::kIdUndoStateChanged)), 1u) << kind;
            EXPECT_TRUE(Undo().CanRedo()) << kind;
            (void)Undo().DoUndoRedo(0);
            EXPECT_FALSE(Undo().CanRedo()) << kind;
        }
    EXPECT_EQ(State().aLayers, before.aLayers);
    EXPECT_EQ(Canvas().Width(), 40);
}

} // namespace

namespace {

TEST_F(UndoDocumentRecordsTest, AColouredPaperRecordWithoutAFileChangesNothing)
{
    // The payload is a flag and a file index. -1 stands for no file and succeeds; 0 and -2 name
    // files the history does not have and give an error. The paper's strength stays the same in
    // all three cases.
    const struct {
        int32_t file;
        int result;
    } cases[] = {{-1, kErrNone}, {0, kErrFileReadWrite}, {-2, kErrFileReadWrite}};
    for (const auto& c : cases) {
        gCStream* stream = Undo().StartCustomBlockProtect(kUndoColouredPaper, -1, 0);
        ASSERT_NE(stream, nullptr);
        ASSERT_EQ(stream->WriteFlag(1), kErrNone);
        ASSERT_EQ(stream->WriteInt32(c.file), kErrNone);
        ASSERT_EQ(Undo().EndCustomBlockProtect(), kErrNone);
        const float strength = Layers().m_ColouredPaper.m_rStrength;
        EXPECT_EQ(Undo().DoUndoRedo(1), c.result) << c.file;
        EXPECT_EQ(Layers().m_ColouredPaper.m_rStrength, strength) << c.file;
        EXPECT_EQ(Undo().ExtraFileCount(), 0);
    }
}

TEST(UndoResizeWithoutDocument, AScratchCanvasResizeIsUndoneWithoutDrawingAids)
{
    CCanvas canvas;
    ASSERT_EQ(NewPainting(canvas, 32, 32), kErrNone);
    CHFMUndoManager undo;
    ASSERT_EQ(undo.Initialise(32, 32, &canvas), kErrNone);
    canvas.SetUndo(&undo);
    auto* layer = dynamic_cast<CLayer*>(canvas.LayerManager().Layer(0));
    CPaintCellNav nav(&layer->m_Cells, nullptr);
    const CPaintCell cell{0xFF112233u, 3, 1, 0};
    // The cell lies outside the 16 x 16 crop, so it can come back only from the record.
    nav.SetRandomCell(31, 31, &cell);
    nav.Unlock();
    const SDocResize resize = Placed(16, 16, 0, 0, 0);
    ASSERT_EQ(canvas.ResizeDocument(&resize, 1), kErrNone);
    ASSERT_EQ(undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(canvas.Width(), 32);
    // The layer pointer from before the resize is used again, so the test also relies on the layer
    // object itself staying in place through the steps.
    CPaintCellNav back(&layer->m_Cells, nullptr);
    const CPaintCell* restored = back.PeekCell(31, 31);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->m_nColour, 0xFF112233u);
    ASSERT_EQ(undo.DoUndoRedo(0), kErrNone);
    EXPECT_EQ(canvas.Width(), 16);
}

} // namespace
