/*
 * Checks the undo records of strokes and layer changes, mostly on a 40 x 40 painting. The earlier
 * tests write records by calling the undo manager around a change made without undo; the later
 * ones use the layer manager's own operations, which write their records themselves. State()
 * copies what must match before and after a step, and Kinds() reads the records back from the undo
 * files. DoUndoRedo(1) undoes and DoUndoRedo(0) redoes. The undo manager has to be initialised
 * with the canvas and handed to it before operations are recorded. Probes sit on the buses only
 * around the call they watch, because the bus keeps a pointer to them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "canvas/NewPainting.h"
#include "cells/CDynamicTransformInfo.h"
#include "cells/CPaintCellNav.h"
#include "documents/CHFMUndoManager.h"
#include "documents/CUndoRecordLayout.h"
#include "documents/CUndoRecordReader.h"
#include "framework/gCCmdTarget.h"
#include "tools/CWarpAdjustInfo.h"

namespace {

std::string FileBytes(const gCString& path)
{
    // Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string,
    // since its iterator is at the end from the start.
    std::ifstream in(path.Utf8(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a test compares of one layer: its identity, its properties and its
// cells' colours.
struct SLayerState {
    // Part of the comparison, so a layer brought back with the right cells under a new identifier
    // still counts as different.
    uint32_t m_nUID = 0;
    int32_t m_nType = 0;
    int32_t m_fVisible = 0;
    float m_rOpacity = 0;
    int32_t m_fFresh = 0;
    // Row by row, with 0 for a cell that does not exist; empty for entries without paint cells,
    // such as group markers.
    std::vector<uint32_t> m_aColours;
    bool operator==(const SLayerState&) const = default;
};

// Failures show the fields rather than the bytes.
void PrintTo(const SLayerState& s, std::ostream* os)
{
    size_t painted = 0;
    for (uint32_t colour : s.m_aColours)
        painted += colour != 0;
    *os << "{uid " << s.m_nUID << ", type " << s.m_nType << ", visible " << s.m_fVisible << ", opacity " << s.m_rOpacity
        << ", fresh " << s.m_fFresh << ", painted " << painted << "}";
}

// Takes what the buses carry, for the tests that look at what a step sends.
class CBusProbe : public gCCmdTarget {
public:
    // Copies the bytes at once, since the sender's data need not outlive the call. Null data or a
    // size of 0 is noted as an empty list. It answers kErrNone without acting, so whatever the
    // message would have caused does not happen while the probe is registered.
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        const auto* p = static_cast<const uint8_t*>(data);
        m_aSent.push_back({uint32_t(id), p && size > 0 ? std::vector<uint8_t>(p, p + size) : std::vector<uint8_t>{}});
        return kErrNone;
    }
    using gCCmdTarget::ProcessData;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> m_aSent;
};

// A layer whose saved form cannot be written, as on a full disk.
class CFailingLayer : public CLayer {
public:
    CFailingLayer() : CLayer(8, 8) {}
    // Writes four bytes before it fails, so the undo manager has something to take back and cannot
    // pass by simply having written nothing.
    int SaveLayerData(gCStream& stream, int, int, CImage16*, int, gCProgress*) override
    {
        (void)stream.WriteUint32(0xFF003086u); // part of it reaches the record
        return kErrFileReadWrite;
    }
};

// A 40 x 40 painting with one paint layer and an undo manager over it.
class UndoEventRecordsTest : public ::testing::Test {
protected:
    static constexpr int32_t kSide = 40;

    void SetUp() override
    {
        // The painting has to exist before the manager is initialised with it, and SetUndo comes
        // last, so making the painting leaves no record.
        ASSERT_EQ(NewPainting(m_Canvas, kSide, kSide), kErrNone);
        ASSERT_EQ(m_Undo.Initialise(kSide, kSide, &m_Canvas), kErrNone);
        m_Canvas.SetUndo(&m_Undo);
    }

    CLayerManager& Layers() { return m_Canvas.LayerManager(); }
    // Null for entries that are not paint layers, such as group markers.
    CLayer* PaintLayer(int32_t index) { return dynamic_cast<CLayer*>(Layers().Layer(index)); }

    // One stroke over the rectangle of the layer at the index.
    void Stroke(int32_t index, const gCRect& area, uint32_t colour)
    {
        CLayer* layer = PaintLayer(index);
        ASSERT_NE(layer, nullptr);
        // A stroke is one bracket: StartProtect opens the record, ProtectArea saves the cells of
        // the area, and EndProtect finishes it. ProtectArea has to run before the cells are
        // written, or the record would hold the new colours and undo would change nothing.
        ASSERT_EQ(m_Undo.StartProtect(0, index, 0), kErrNone);
        CPaintCellNav nav(&layer->m_Cells, nullptr);
        CLayerNavs navs;
        navs.m_pLayer = layer;
        navs.m_pCellNav = &nav;
        ASSERT_EQ(m_Undo.ProtectArea(&navs, area), kErrNone);
        const CPaintCell cell{colour, 9, 1, 0};
        for (int32_t y = area.top; y < area.bottom; ++y)
            for (int32_t x = area.left; x < area.right; ++x)
                nav.SetRandomCell(x, y, &cell);
        nav.Unlock();
        ASSERT_EQ(m_Undo.EndProtect(), kErrNone);
    }

    // A layer of the kind added at the index, recorded as the user's.
    void AddLayer(int32_t index, int32_t kind)
    {
        // An added layer is recorded after it is there, because the record needs no saved
        // contents. DeleteLayer below goes the other way round: it saves the layer first, as it is
        // gone afterwards.
        ASSERT_EQ(Layers().AddLayerNoUndo(index, kind), kErrNone);
        ASSERT_EQ(m_Undo.LayerAdded(index, kind), kErrNone);
    }

    void DeleteLayer(int32_t index)
    {
        ASSERT_EQ(m_Undo.ProtectLayer(index, Layers().Layer(index), nullptr), kErrNone);
        Layers().DeleteLayerNoUndo(index);
    }

    std::vector<SLayerState> State()
    {
        std::vector<SLayerState> state;
        for (int32_t i = 0; i < Layers().LayerCount(); ++i) {
            CLayerBase* layer = Layers().Layer(i);
            SLayerState s{layer->UID(), layer->LayerType(), layer->m_fVisible, layer->m_rOpacity, layer->m_fFreshLayer,
                          {}};
            // Only paint layers have cells to read; other entries keep an empty colour list and
            // are compared by their properties alone.
            if (auto* paint = dynamic_cast<CLayer*>(layer)) {
                CPaintCellNav nav(&paint->m_Cells, nullptr);
                for (int32_t y = 0; y < kSide; ++y)
                    for (int32_t x = 0; x < kSide; ++x) {
                        const CPaintCell* cell = nav.PeekCell(x, y);
                        s.m_aColours.push_back(cell ? cell->m_nColour : 0);
                    }
            }
            state.push_back(s);
        }
        return state;
    }

    // The kinds of the records before the position, oldest first.
    std::vector<int32_t> Kinds()
    {
        std::vector<int32_t> kinds;
        for (int32_t f = 0; f < m_Undo.FileCount(); ++f) {
            gCFile file;
            if (file.Open(m_Undo.FileName(f), kOpenReadOnly) != kErrNone)
                continue;
            CUndoBlockHeader header;
            // Each header gives the length of its record, which leads to the next one. FileEnd
            // bounds the walk, so bytes left behind it by a failed or rolled back record are not
            // taken for records. Files that cannot be opened are skipped.
            for (int64_t at = 0; CUndoRecordReader::ReadAt(file, at, m_Undo.FileEnd(f), header) == kErrNone;
                 at += header.RecordBytes())
                kinds.push_back(header.m_nKind);
            (void)file.Close();
        }
        return kinds;
    }

    // Undoes (fUndo 1) or redoes every step there is: how many it took.
    int WalkAll(int fUndo)
    {
        int steps = 0;
        // The limit of 100 keeps a step that does not move the history from looping for ever; the
        // callers then see a wrong count.
        while ((fUndo ? m_Undo.CanUndo() : m_Undo.CanRedo()) && steps < 100) {
            EXPECT_NE(m_Undo.DoUndoRedo(fUndo), kErrHandled);
            ++steps;
        }
        return steps;
    }

    // A custom record of the kind for the layer at the index with exactly
    // these payload bytes, as a damaged undo file would hold it.
    void RawRecord(int32_t kind, int32_t index, int32_t value, const std::string& payload)
    {
        // The manager writes valid headers around the given bytes, so the step finds the record
        // and meets the damage only in its payload.
        gCStream* stream = m_Undo.StartCustomBlockProtect(kind, index, value);
        ASSERT_NE(stream, nullptr);
        if (!payload.empty()) {
            ASSERT_EQ(stream->WriteBlock(payload.data(), int64_t(payload.size())), kErrNone);
        }
        ASSERT_EQ(m_Undo.EndCustomBlockProtect(), kErrNone);
    }

    CCanvas m_Canvas;
    CHFMUndoManager m_Undo;
};

// Copies the object as it lies in memory, so it suits plain values and structures without
// pointers. On a little-endian machine, the 32-bit value 112 becomes the bytes 70 00 00 00 in
// hexadecimal.
template <class T> std::string Bytes(const T& v)
{
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

TEST_F(UndoEventRecordsTest, AddingAGroupWritesOneGroupRecord)
{
    const auto before = State();
    // The end marker is added first and without a record. Adding the start marker then writes one
    // record for the pair, so one undo removes both and one redo brings both back, the start
    // marker under its old UID.
    ASSERT_EQ(Layers().AddLayerNoUndo(1, CLayerBase::kGroupEnd), kErrNone);
    AddLayer(2, CLayerBase::kGroupOpen);
    const auto after = State();
    EXPECT_EQ(Kinds(), std::vector<int32_t>{kUndoGroupAdded});
    EXPECT_EQ(m_Undo.CurrentHeader().m_nLayer, int32_t(Layers().LayerUID(0)));
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(State(), before);
    ASSERT_EQ(m_Undo.DoUndoRedo(0), kErrNone);
    ASSERT_EQ(Layers().LayerCount(), 3);
    EXPECT_EQ(Layers().Layer(1)->LayerType(), CLayerBase::kGroupEnd);
    EXPECT_EQ(Layers().Layer(2)->LayerType(), CLayerBase::kGroupOpen);
    EXPECT_EQ(Layers().LayerUID(2), after[2].m_nUID);
}

TEST_F(UndoEventRecordsTest, OnlyContentAndGroupKindsAreRecordedAsAdded)
{
    // The calls succeed but write nothing: an end marker and an automatically added group are not
    // events of their own. A kind still undecided is recorded like any added layer.
    EXPECT_EQ(m_Undo.LayerAdded(0, CLayerBase::kGroupEnd), kErrNone);
    EXPECT_EQ(m_Undo.LayerAutoAdded(0, CLayerBase::kGroupOpen), kErrNone);
    EXPECT_TRUE(Kinds().empty());
    EXPECT_EQ(m_Undo.LayerAdded(0, kUndoKindUndecided), kErrNone);
    EXPECT_EQ(Kinds(), std::vector<int32_t>{kUndoLayerAdded});
}

TEST_F(UndoEventRecordsTest, HidingAndShowingTheSameLayerRecordsNothing)
{
    for (int i = 0; i < 2; ++i) {
        // Called before the flag changes. The first call only remembers the hide; the second, for
        // the same layer, cancels it, so nothing reaches the undo file and there is nothing to
        // undo.
        ASSERT_EQ(m_Undo.ProtectHideLayer(0, Layers()), kErrNone);
        Layers().Layer(0)->m_fVisible ^= 1;
    }
    EXPECT_EQ(m_Undo.PendingHideLayer(), CHFMUndoManager::kNoPendingHide);
    EXPECT_FALSE(m_Undo.CanUndo());
    EXPECT_TRUE(Kinds().empty());
}

TEST_F(UndoEventRecordsTest, HidingAThenBCommitsAWhenBStarts)
{
    AddLayer(1, CLayerBase::kPaint);
    const uint32_t a = Layers().LayerUID(0), b = Layers().LayerUID(1);
    ASSERT_EQ(m_Undo.ProtectHideLayer(0, Layers()), kErrNone);
    Layers().Layer(0)->m_fVisible = 0;
    // The pending hide is kept by UID, not by index, so it still names the right layer if the list
    // changes.
    EXPECT_EQ(m_Undo.PendingHideLayer(), int32_t(a));
    // A pending hide already counts as an undo step although it is not written yet: the file still
    // holds just the added layer.
    EXPECT_TRUE(m_Undo.CanUndo());
    EXPECT_FALSE(m_Undo.CanRedo());
    EXPECT_EQ(Kinds(), std::vector<int32_t>{kUndoLayerAdded});
    ASSERT_EQ(m_Undo.ProtectHideLayer(1, Layers()), kErrNone);
    Layers().Layer(1)->m_fVisible = 0;
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{kUndoLayerAdded, kUndoLayerProperties}));
    EXPECT_EQ(m_Undo.PendingHideLayer(), int32_t(b));
    // Undo commits B's change first and takes it back.
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Layers().Layer(1)->m_fVisible, 1);
    EXPECT_EQ(Layers().Layer(0)->m_fVisible, 0);
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Layers().Layer(0)->m_fVisible, 1);
    ASSERT_EQ(m_Undo.DoUndoRedo(0), kErrNone);
    ASSERT_EQ(m_Undo.DoUndoRedo(0), kErrNone);
    EXPECT_EQ(Layers().Layer(0)->m_fVisible, 0);
    EXPECT_EQ(Layers().Layer(1)->m_fVisible, 0);
}

TEST_F(UndoEventRecordsTest, HidingAllLayersIsOneChange)
{
    AddLayer(1, CLayerBase::kPaint);
    // -1 stands for all layers. Both flags go to 0, and a single undo has to bring them back, so
    // their sum is 2 again.
    ASSERT_EQ(m_Undo.ProtectHideLayer(-1, Layers()), kErrNone);
    EXPECT_EQ(m_Undo.PendingHideLayer(), CHFMUndoManager::kHideAllLayers);
    Layers().Layer(0)->m_fVisible = Layers().Layer(1)->m_fVisible = 0;
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Layers().Layer(0)->m_fVisible + Layers().Layer(1)->m_fVisible, 2);
}

TEST_F(UndoEventRecordsTest, UndoingTheAddOfTheLastLayerKeepsItAndRedoAddsNoSecond)
{
    // Records layer 0, the only one, as if it had just been added. Undoing that would leave a
    // painting without layers, so the layer is kept and KeptLayer() notes it. Redo sees the note,
    // adds no second layer and clears it.
    ASSERT_EQ(m_Undo.LayerAdded(0, CLayerBase::kPaint), kErrNone);
    const auto before = State();
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Layers().LayerCount(), 1);
    EXPECT_EQ(m_Undo.KeptLayer(), 1);
    ASSERT_EQ(m_Undo.DoUndoRedo(0), kErrNone);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(m_Undo.KeptLayer(), 0);
}

TEST_F(UndoEventRecordsTest, AStrokeOnAnAutoAddedLayerGoesBackWithItsLayerInOneStep)
{
    Stroke(0, {0, 0, 10, 10}, 0xFF0000FF);
    const auto start = State();
    ASSERT_EQ(Layers().AddPaintLayerAboveActive(), kErrNone);
    // Two records follow, the automatic addition and the stroke, yet the user made one gesture.
    // One undo therefore has to pass both, and one redo has to bring both back.
    ASSERT_EQ(m_Undo.LayerAutoAdded(1, CLayerBase::kPaint), kErrNone);
    Stroke(1, {5, 5, 30, 30}, 0xFF00FF00);
    const auto painted = State();
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(State(), start);
    ASSERT_EQ(m_Undo.DoUndoRedo(0), kErrNone);
    EXPECT_EQ(State(), painted);
    EXPECT_FALSE(m_Undo.CanRedo());
}

TEST_F(UndoEventRecordsTest, AToolDecidingALayersKindGoesBackWithItsStroke)
{
    Layers().Layer(0)->m_fFreshLayer = 1;
    // The cast picks the two-argument ProtectLayer of the base class, the one a canvas calls,
    // rather than the manager's own form that takes a layer.
    ASSERT_EQ(static_cast<CCanvasUndo&>(m_Undo).ProtectLayer(0, 0), kErrNone);
    Layers().Layer(0)->m_fFreshLayer = 0;
    Stroke(0, {0, 0, 16, 16}, 0xFF123456);
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{kUndoLayerKindChange, kUndoPaint}));
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    // One undo has used up both records, the change of kind and the stroke; otherwise the user
    // would have to undo twice for one stroke.
    EXPECT_FALSE(m_Undo.CanUndo());
    EXPECT_EQ(Layers().Layer(0)->m_fFreshLayer, 1);
    ASSERT_EQ(m_Undo.DoUndoRedo(0), kErrNone);
    EXPECT_FALSE(m_Undo.CanRedo());
    EXPECT_EQ(Layers().Layer(0)->m_fFreshLayer, 0);
    EXPECT_EQ(State().front().m_aColours.front(), 0xFF123456u);
}

TEST_F(UndoEventRecordsTest, ARecordMadeDuringAStrokeLeavesTheStrokeToGoOn)
{
    const auto start = State();
    ASSERT_EQ(m_Undo.StartProtect(0, 0, 0), kErrNone);
    CPaintCellNav nav(&PaintLayer(0)->m_Cells, nullptr);
    CLayerNavs navs;
    navs.m_pCellNav = &nav;
    ASSERT_EQ(m_Undo.ProtectArea(&navs, {0, 0, 16, 16}), kErrNone);
    const CPaintCell cell{0xFF445566, 9, 1, 0};
    nav.SetRandomCell(3, 3, &cell);
    // A record written while the stroke is open must not end it. It goes into the file ahead of
    // the stroke's record, and the second ProtectArea still adds to the same stroke, which is why
    // both areas go back in one undo.
    ASSERT_EQ(m_Undo.LayerAdded(0, CLayerBase::kPaint), kErrNone);
    ASSERT_EQ(m_Undo.ProtectArea(&navs, {20, 20, 36, 36}), kErrNone);
    nav.SetRandomCell(25, 25, &cell);
    nav.Unlock();
    ASSERT_EQ(m_Undo.EndProtect(), kErrNone);
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{kUndoLayerAdded, kUndoPaint}));
    EXPECT_EQ(m_Undo.CurrentHeader().m_nSize, 5);
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(State(), start);
}

TEST_F(UndoEventRecordsTest, RedoingAnAdjustmentSendsItsParametersWithTheLayersIndex)
{
    AddLayer(1, CLayerBase::kPaint);
    Stroke(1, {0, 0, 8, 8}, 0xFF010203);
    const auto before = State();
    struct {
        // Wrong on purpose: redo has to put the layer's index at the time of the redo, here 1,
        // into the first four bytes and leave the amount alone.
        int32_t nLayer = 99;
        float rAmount = 0.25f;
    } params;
    constexpr uint32_t kId = 0xFF00AB01;
    ASSERT_EQ(m_Undo.ProtectAdjustedLayer(1, Layers().Layer(1), kId, &params, sizeof params), kErrNone);
    ASSERT_EQ(PaintLayer(1)->Clear(), kErrNone); // the adjustment's effect
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(State(), before);
    CBusProbe probe;
    // Only the redo is watched. The probe comes off again before the assertion on the result,
    // since a failed assertion returns at once and would leave the bus pointing at a destroyed
    // local.
    gCCmdTarget::SetBackboneModule(&probe);
    const int rc = m_Undo.DoUndoRedo(0);
    gCCmdTarget::SetBackboneModule(nullptr);
    ASSERT_EQ(rc, kErrNone);
    std::vector<uint8_t> sent;
    for (const auto& [id, bytes] : probe.m_aSent)
        if (id == kId)
            sent = bytes;
    ASSERT_EQ(sent.size(), sizeof params);
    // Starts at values the parameters cannot hold here, so bytes left uncopied would show.
    int32_t index = -1;
    float amount = 0;
    std::memcpy(&index, sent.data(), 4);
    std::memcpy(&amount, sent.data() + 4, 4);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(amount, 0.25f);
}

TEST_F(UndoEventRecordsTest, AnAdjustmentWithParametersShorterThanTheIndexStillGetsIt)
{
    // Two bytes, too few for a 32-bit index. Redo has to widen them to four and put index 0 there,
    // so the 0x77 bytes are gone.
    const uint16_t params = 0x7777;
    constexpr uint32_t kId = 0xFF00AB02;
    ASSERT_EQ(m_Undo.ProtectAdjustedLayer(0, Layers().Layer(0), kId, &params, sizeof params), kErrNone);
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    CBusProbe probe;
    gCCmdTarget::SetBackboneModule(&probe);
    const int rc = m_Undo.DoUndoRedo(0);
    gCCmdTarget::SetBackboneModule(nullptr);
    ASSERT_EQ(rc, kErrNone);
    bool seen = false;
    for (const auto& [id, bytes] : probe.m_aSent)
        if (id == kId) {
            ASSERT_EQ(bytes.size(), 4u);
            EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 0, 0, 0}));
            seen = true;
        }
    // Without this, a redo that sent no such message would pass, because the checks in the loop
    // would not run.
    EXPECT_TRUE(seen);
}

// Takes the warp record a redo hands over, with its block's bytes, which
// live only for the call.
class CWarpProbe : public gCCmdTarget {
public:
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        // The backbone carries other messages during a step. Only a set of the expected identifier
        // with exactly this structure's size is taken; the rest are answered with kErrNone and not
        // counted.
        if (id != m_nId || !set || size != int64_t(sizeof(CWarpAdjustInfo)))
            return kErrNone;
        // This copies the pointer to the block, not the block. After the call a test may use
        // m_aBlock but not m_Info.m_pData.
        m_Info = *static_cast<const CWarpAdjustInfo*>(data);
        if (m_Info.m_pData)
            m_aBlock.assign(m_Info.m_pData->Data(), m_Info.m_pData->Data() + m_Info.m_pData->Length());
        ++m_nCalls;
        return kErrNone;
    }
    using gCCmdTarget::ProcessData;
    int m_nId = 0;
    int m_nCalls = 0;
    CWarpAdjustInfo m_Info;
    std::vector<uint8_t> m_aBlock;
};

TEST_F(UndoEventRecordsTest, AWarpRedoHandsItsRecordAndVectorMapBackAsAlreadyRecorded)
{
    AddLayer(1, CLayerBase::kPaint);
    CWarpAdjustInfo info;
    // Another index than the layer's own, so that the 1 expected after the redo must have been
    // filled in by the step.
    info.m_nLayerIndex = 7;
    info.m_nMapWidth = 8;
    info.m_nMapHeight = 9;
    uint8_t params[CWarpAdjustInfo::kParamBytes];
    info.PackParams(params);
    const std::vector<uint8_t> map = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    constexpr uint32_t kId = 0xFF00111F;
    ASSERT_EQ(m_Undo.ProtectAdjustedLayerWarp(1, Layers().Layer(1), kId, params, map.data(), int32_t(map.size())),
              kErrNone);
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    CWarpProbe probe;
    // The identifier is larger than the greatest int, so it becomes negative here. The bus passes
    // identifiers as int, and the probe compares them in that form.
    probe.m_nId = int(kId);
    gCCmdTarget::SetBackboneModule(&probe);
    const int rc = m_Undo.DoUndoRedo(0);
    gCCmdTarget::SetBackboneModule(nullptr);
    ASSERT_EQ(rc, kErrNone);
    ASSERT_EQ(probe.m_nCalls, 1);
    EXPECT_EQ(probe.m_Info.m_nLayerIndex, 1);
    EXPECT_EQ(probe.m_Info.m_nMapWidth, 8);
    EXPECT_EQ(probe.m_Info.m_nMapHeight, 9);
    // Tells the receiver that the redo already has its record; without it the adjustment would be
    // recorded a second time.
    EXPECT_EQ(probe.m_Info.m_fAlreadyRecorded, 1);
    EXPECT_EQ(probe.m_aBlock, map);
}

TEST_F(UndoEventRecordsTest, APropertiesRecordAlternatesBetweenTheTwoStates)
{
    ASSERT_EQ(m_Undo.ProtectLayerData(0, Layers()), kErrNone);
    const std::string recorded = FileBytes(m_Undo.FileName(0));
    Layers().Layer(0)->m_rOpacity = 0.5f;
    Layers().Layer(0)->m_fVisible = 0;
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Layers().Layer(0)->m_rOpacity, 1.0f);
    EXPECT_EQ(Layers().Layer(0)->m_fVisible, 1);
    const std::string swapped = FileBytes(m_Undo.FileName(0));
    // Undo swaps the live properties into the record in place: the length stays, as the next
    // record may follow directly, while the contents differ. Redo swaps them again, and the file
    // is byte for byte what it was.
    EXPECT_EQ(swapped.size(), recorded.size());
    EXPECT_NE(swapped, recorded);
    ASSERT_EQ(m_Undo.DoUndoRedo(0), kErrNone);
    EXPECT_EQ(Layers().Layer(0)->m_rOpacity, 0.5f);
    EXPECT_EQ(Layers().Layer(0)->m_fVisible, 0);
    EXPECT_EQ(FileBytes(m_Undo.FileName(0)), recorded);
}

TEST_F(UndoEventRecordsTest, MixedStrokesAndLayerChangesUndoToTheStartAndRedoToTheEnd)
{
    const auto start = State();
    Stroke(0, {0, 0, 20, 20}, 0xFF112233);
    AddLayer(1, CLayerBase::kPaint);
    Stroke(1, {10, 10, 40, 40}, 0xFF445566);
    AddLayer(2, CLayerBase::kPaint);
    Stroke(2, {0, 30, 40, 40}, 0xFF778899);
    ASSERT_EQ(m_Undo.ProtectMovedLayer(2, 0, Layers().Layer(2)), kErrNone);
    ASSERT_EQ(Layers().MoveLayerNoUndo(2, 0), kErrNone);
    ASSERT_EQ(m_Undo.ProtectClearedLayer(1, Layers().Layer(1), nullptr), kErrNone);
    ASSERT_EQ(PaintLayer(1)->Clear(), kErrNone);
    // The copy is made before its record, because the record needs the UID the new layer was
    // given.
    ASSERT_EQ(Layers().CopyLayerNoUndo(2, 3), kErrNone);
    ASSERT_EQ(m_Undo.ProtectCopiedLayer(2, 3, Layers().Layer(2), Layers().LayerUID(3)), kErrNone);
    ASSERT_EQ(m_Undo.ProtectLayerData(3, Layers()), kErrNone);
    Layers().Layer(3)->m_rOpacity = 0.25f;
    DeleteLayer(0);
    Stroke(0, {0, 0, 5, 5}, 0xFFABCDEF);
    ASSERT_EQ(Layers().AddLayerNoUndo(3, CLayerBase::kGroupEnd), kErrNone);
    AddLayer(4, CLayerBase::kGroupClosed);
    ASSERT_EQ(m_Undo.ProtectDeletedGroup(4, 3, Layers(), nullptr), kErrNone);
    Layers().DeleteLayerNoUndo(4);
    const auto end = State();
    // Thirteen records were written: four strokes, three additions, and one each for the move, the
    // clear, the copy, the properties, the deletion and the deleted group. Each is a step of its
    // own. The second walk back shows that redo left the records usable.
    ASSERT_EQ(WalkAll(1), 13);
    EXPECT_EQ(State(), start);
    ASSERT_EQ(WalkAll(0), 13);
    EXPECT_EQ(State(), end);
    ASSERT_EQ(WalkAll(1), 13);
    EXPECT_EQ(State(), start);
}

TEST_F(UndoEventRecordsTest, MergeAndFlattenRecordsPutTheLayersBack)
{
    Stroke(0, {0, 0, 20, 20}, 0xFF010101);
    AddLayer(1, CLayerBase::kPaint);
    Stroke(1, {20, 20, 40, 40}, 0xFF020202);
    const auto before = State();
    // Merging layer 1 down: the result keeps the lower layer's UID.
    ASSERT_EQ(m_Undo.ProtectMergedLayer(1, Layers().Layer(0), Layers().Layer(1), nullptr), kErrNone);
    // Only the list effect of a merge is imitated: the upper layer goes and the lower one keeps
    // its cells. Undo has to put the upper layer back from the record, while the redo further down
    // performs a real merge.
    Layers().DeleteLayerNoUndo(1);
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(State(), before);
    // Redo merges again: one layer under the lower one's UID.
    ASSERT_EQ(m_Undo.DoUndoRedo(0), kErrNone);
    ASSERT_EQ(Layers().LayerCount(), 1);
    EXPECT_EQ(Layers().LayerUID(0), before[0].m_nUID);
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(State(), before);
    ASSERT_EQ(m_Undo.ProtectMergedDocument(Layers(), nullptr), kErrNone);
    Layers().DeleteLayerNoUndo(1);
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(State(), before);
}

TEST_F(UndoEventRecordsTest, ATransformIsUndoneFromTheSavedLayerAndDoneAgainFromItsInfo)
{
    Stroke(0, {2, 2, 12, 30}, 0xFF204060);
    const auto before = State();
    CDynamicTransformInfo info;
    info.m_rRotation = 0.25f;
    info.m_rOffsetX = 3;
    ASSERT_EQ(m_Undo.ProtectTransformedLayer(0, info, nullptr), kErrNone);
    // The same info and canvas size as in the record, so a redo that computes the transform again
    // has to give the same cells. The check that the state changed guards against an info with no
    // effect.
    ASSERT_EQ(PaintLayer(0)->m_Cells.Transform(info, gCPoint{kSide, kSide}, nullptr), kErrNone);
    const auto after = State();
    ASSERT_NE(after, before);
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(State(), before);
    ASSERT_EQ(m_Undo.DoUndoRedo(0), kErrNone);
    EXPECT_EQ(State(), after);
}

TEST_F(UndoEventRecordsTest, AFailedPayloadLeavesNoRecord)
{
    Stroke(0, {0, 0, 8, 8}, 0xFF0A0B0C);
    const int64_t end = m_Undo.FileEnd(0);
    CFailingLayer failing;
    // The layer handed over need not be the one in the list; it is only asked to save itself. Its
    // error comes back to the caller, and the four bytes it wrote must not count as part of the
    // file.
    EXPECT_EQ(m_Undo.ProtectClearedLayer(0, &failing, nullptr), kErrFileReadWrite);
    EXPECT_EQ(m_Undo.FileEnd(0), end);
    EXPECT_EQ(Kinds(), std::vector<int32_t>{kUndoPaint});
    // The next record goes where the failed one began.
    ASSERT_EQ(m_Undo.ProtectRotatedDocument180(), kErrNone);
    // A record without payload is just its leading and trailing headers, 20 bytes each.
    EXPECT_EQ(m_Undo.FileEnd(0), end + 40);
}

TEST_F(UndoEventRecordsTest, RollingBackDropsTheLastRecordAndWhatFollows)
{
    Stroke(0, {0, 0, 8, 8}, 0xFF0A0B0C);
    const int64_t end = m_Undo.FileEnd(0);
    ASSERT_EQ(m_Undo.ProtectRotatedDocument(0), kErrNone);
    EXPECT_EQ(m_Undo.CurrentHeader().m_nValue, 1);
    m_Undo.RollBackUndo();
    EXPECT_EQ(m_Undo.FileEnd(0), end);
    EXPECT_EQ(Kinds(), std::vector<int32_t>{kUndoPaint});
    // After a rollback the manager names no last record, although the stroke's record is still in
    // the file.
    EXPECT_EQ(m_Undo.LastRecordKind(), -1);
}

TEST_F(UndoEventRecordsTest, DamagedRecordsGiveAnErrorAndLeaveTheLayersAlone)
{
    Stroke(0, {0, 0, 8, 8}, 0xFF0A0B0C);
    const uint32_t uid = Layers().LayerUID(0);
    struct SCase {
        int32_t kind;
        std::string payload;
    };
    // A saved layer is a block: the tag 112, the UID, a 64-bit length and then that many bytes.
    // These variants each break one part: a tag of 113, a length of 2 to the 40th with nothing
    // behind it, a length of -5, and a length of 40 with 8 bytes present.
    const std::string wrongTag = Bytes(uid) + Bytes(uint32_t(113)) + Bytes(uid) + Bytes(int64_t(0));
    const std::string tooLong = Bytes(uint32_t(112)) + Bytes(uid) + Bytes(int64_t(1) << 40);
    const std::string negative = Bytes(uint32_t(112)) + Bytes(uid) + Bytes(int64_t(-5));
    const std::string cutRecord = Bytes(uint32_t(112)) + Bytes(uid) + Bytes(int64_t(40)) + std::string(8, '\x86');
    const SCase cases[] = {
        {kUndoLayerAdded, "ab"},
        {kUndoLayerDeleted, wrongTag},
        {kUndoLayerCleared, tooLong.substr(4)},
        {kUndoLayerCleared, tooLong},
        {kUndoLayerCleared, negative},
        {kUndoLayerCleared, cutRecord},
        {kUndoLayerMoved, std::string(15, '\x7F')},
        {kUndoLayerMoved, Bytes(SUndoLayerPair{0, 0, 1000, 0})},
        {kUndoLayerCopied, Bytes(SUndoLayerPair{0, 0, -3, 0}) + Bytes(uint32_t(77))},
        {kUndoLayerProperties, Bytes(SUndoPropertyHead{1000000, -1}) + std::string(30, '\xFF')},
        {kUndoLayerProperties, Bytes(SUndoPropertyHead{1, int32_t(uid)}) + Bytes(uint32_t(0xFF003302)) +
                                   Bytes(int64_t(1) << 50)},
        {kUndoGroupDeleted, Bytes(uint32_t(5)) + Bytes(uint32_t(0xFFFFFFFF))},
        {kUndoGroupMerged, Bytes(uid) + Bytes(uint32_t(3)) + cutRecord},
        {kUndoVisibleMerged, Bytes(uint32_t(0xFFFFFFFF)) + Bytes(uint32_t(0xFFFFFFFF))},
        {kUndoFlattened, Bytes(uint32_t(2))},
        {kUndoAdjusted, Bytes(uint32_t(0xFF00AB03)) + Bytes(int32_t(-4))},
        {kUndoAdjusted, Bytes(uint32_t(0xFF00AB03)) + Bytes(int32_t(1000))},
        {kUndoAdjustedWarp, Bytes(uint32_t(0xFF00AB03)) + Bytes(int32_t(48)) + std::string(48, '\0') +
                                Bytes(int32_t(1) << 30)},
        {kUndoGroupTransformed, std::string(7, '\0')},
        {kUndoGroupAdded, Bytes(SUndoGroupAdded{uid, 0, 9, 0})},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // Taken anew for each case, because the clear and delete cases may leave the layers
        // changed for those that follow.
        const auto before = State();
        RawRecord(c.kind, 0, 0, c.payload);
        (void)m_Undo.DoUndoRedo(1);
        // Whatever the record says, at least one layer has to remain.
        EXPECT_GE(Layers().LayerCount(), 1);
        (void)m_Undo.DoUndoRedo(0);
        EXPECT_GE(Layers().LayerCount(), 1);
        // Redoing a clear or a deletion acts on the layer itself and not only on the payload, so
        // for these two kinds the layers may differ and only their number is checked.
        if (c.kind != kUndoLayerCleared && c.kind != kUndoLayerDeleted) {
            EXPECT_EQ(State(), before);
        }
    }
}

TEST_F(UndoEventRecordsTest, ALayerBlockWithAWrongTagGivesAnError)
{
    RawRecord(kUndoLayerCleared, 0, 0, Bytes(uint32_t(111)) + std::string(12, '\0'));
    EXPECT_EQ(m_Undo.DoUndoRedo(1), kErrFileReadWrite);
    // The step counts as done in spite of the error, so the user is not stuck in front of a
    // damaged record.
    EXPECT_TRUE(m_Undo.CanRedo());
}

TEST_F(UndoEventRecordsTest, TheKindOfASavedLayerIsReadWithoutMovingTheStream)
{
    struct SCase {
        uint32_t tag;
        int32_t kind;
    };
    // The left column is the tag that opens the saved layer, the right one the kind expected for
    // it. Several tags lead to kind 0, and an unknown tag gives 255.
    const SCase cases[] = {{0xFF003086, 0}, {0xFF003302, 0}, {0xFF003481, 0}, {0xFF003301, 2},
                           {0xFF003380, 4}, {0xFF003C80, 5}, {0x12345678, 255}};
    for (const SCase& c : cases) {
        gCMemFile stream;
        // The block's tag, UID and length take 4 + 4 + 8 = 16 bytes, so the layer's own tag is
        // found at offset 16. The position has to return to 0 because the caller still reads the
        // block from its start.
        ASSERT_EQ(stream.WriteUint32(kUndoLayerBlockTag), kErrNone);
        ASSERT_EQ(stream.WriteUint32(7), kErrNone);
        ASSERT_EQ(stream.WriteInt64(4), kErrNone);
        ASSERT_EQ(stream.WriteUint32(c.tag), kErrNone);
        ASSERT_EQ(stream.Rewind(), kErrNone);
        EXPECT_EQ(CHFMUndoManager::GetRestoreLayerType(stream, 1), c.kind);
        EXPECT_EQ(stream.GetFilePos(), 0);
    }
    gCMemFile other;
    ASSERT_EQ(other.WriteUint32(113), kErrNone);
    ASSERT_EQ(other.Rewind(), kErrNone);
    // With the second argument 1 a block header is expected, and another tag gives -1. With 0, a
    // stream with nothing to read counts as an unknown kind, 255.
    EXPECT_EQ(CHFMUndoManager::GetRestoreLayerType(other, 1), -1);
    gCMemFile empty;
    EXPECT_EQ(CHFMUndoManager::GetRestoreLayerType(empty, 0), 255);
}

TEST_F(UndoEventRecordsTest, TheColouredPaperGoesToAFileOfTheHistoryNamedByIndex)
{
    float strength = 0.25f;
    ASSERT_EQ(Layers().ProcessData(int(0xff0011a9), &strength, 0, 1), kErrNone);
    ASSERT_EQ(m_Undo.ExtraFileCount(), 1);
    const std::string record = FileBytes(m_Undo.FileName(0));
    // A leading header of 20 bytes, a flag and an index of 4 bytes each, and a trailing header of
    // 20. The index therefore lies at 20 + 4 = 24.
    ASSERT_EQ(record.size(), 20u + 8u + 20u);
    int32_t index = -1;
    std::memcpy(&index, record.data() + 24, 4);
    EXPECT_EQ(index, 0);
    // The record refers to the paper's file by its index alone; no file name is stored in it.
    EXPECT_EQ(record.find("PVU_"), std::string::npos);
    // The paper before and after the change take turns.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
        EXPECT_FLOAT_EQ(Layers().m_ColouredPaper.m_rStrength, 1.0f);
        ASSERT_EQ(m_Undo.DoUndoRedo(0), kErrNone);
        EXPECT_FLOAT_EQ(Layers().m_ColouredPaper.m_rStrength, 0.25f);
    }
    // The paper's file belongs to the history, so clearing the history has to let go of it too.
    m_Undo.ResetManager();
    EXPECT_EQ(m_Undo.ExtraFileCount(), 0);
}

TEST_F(UndoEventRecordsTest, StickerEventsOfOneStrokeShareARecordButAReorderHasItsOwn)
{
    ASSERT_EQ(m_Undo.StartProtect(kUndoStickerAdded, 0, 0), kErrNone);
    for (int32_t i = 0; i < 10; ++i) {
        SStickerEventUnit unit;
        unit.m_nIndex = i;
        ASSERT_EQ(m_Undo.ProtectStickerEvent(kUndoStickerAdded, 0, unit), kErrNone);
    }
    ASSERT_EQ(m_Undo.EndProtect(), kErrNone);
    EXPECT_EQ(m_Undo.CurrentHeader().m_nSize, 10);
    // Ten units lie behind one another between a single pair of headers of 20 bytes each.
    EXPECT_EQ(m_Undo.FileEnd(0), 10 * SStickerEventUnit::kBytes + 40);
    ASSERT_EQ(m_Undo.StartProtect(kUndoStickerAdded, 0, 0), kErrNone);
    SStickerEventUnit unit;
    unit.m_nTarget = 3;
    // Its kind differs from that of the open stroke, so it cannot join the stroke's record. The
    // list below shows the stroke's own record still written, followed by the reorder's.
    ASSERT_EQ(m_Undo.ProtectStickerEvent(kUndoStickerReordered, 0, unit), kErrNone);
    ASSERT_EQ(m_Undo.EndProtect(), kErrNone);
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{kUndoStickerAdded, kUndoStickerAdded, kUndoStickerReordered}));
    // Sticker layers do not exist yet: their records change nothing.
    EXPECT_EQ(m_Undo.DoUndoRedo(1), kErrNotImplemented);
}

TEST_F(UndoEventRecordsTest, TheStepFlagIsSetOnlyWhileAStepRuns)
{
    struct CFlagProbe : gCCmdTarget {
        CHFMUndoManager* undo = nullptr;
        // -1 is neither state of the flag, so it would show that the message never came.
        int flagSeen = -1;
        int ProcessData(int id, const void*, int64_t, int) override
        {
            // The flag is read from inside the step, when its opening message arrives; before and
            // after the call it could only be seen as 0.
            if (uint32_t(id) == uint32_t(CHFMUndoManager::kIdUndoStepBegins))
                flagSeen = undo->StepFlag();
            return kErrNone;
        }
        using gCCmdTarget::ProcessData;
    } probe;
    probe.undo = &m_Undo;
    ASSERT_EQ(m_Undo.ProtectRotatedDocument180(), kErrNone);
    gCCmdTarget::SetBackboneModule(&probe);
    (void)m_Undo.DoUndoRedo(1);
    gCCmdTarget::SetBackboneModule(nullptr);
    EXPECT_EQ(probe.flagSeen, 1);
    EXPECT_EQ(m_Undo.StepFlag(), 0);
}

} // namespace

namespace {

TEST(UndoDocumentRecords, UndoingATurnSwapsWidthAndHeightBack)
{
    CCanvas canvas;
    ASSERT_EQ(NewPainting(canvas, 40, 24), kErrNone);
    CHFMUndoManager undo;
    ASSERT_EQ(undo.Initialise(40, 24, &canvas), kErrNone);
    canvas.SetUndo(&undo);
    ASSERT_EQ(canvas.RotateDocument90(1, 1), kErrNone);
    ASSERT_EQ(canvas.RotateDocument180(1), kErrNone);
    // The sides differ on purpose: 40 x 24 becomes 24 x 40 with the quarter turn and stays so with
    // the half turn, so a swap left out on undo would show.
    ASSERT_EQ(canvas.Width(), 24);
    ASSERT_EQ(undo.DoUndoRedo(1), kErrNone);
    ASSERT_EQ(undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(canvas.Width(), 40);
    EXPECT_EQ(canvas.Height(), 24);
    EXPECT_FALSE(undo.CanUndo());
    ASSERT_EQ(undo.DoUndoRedo(0), kErrNone);
    EXPECT_EQ(canvas.Width(), 24);
    EXPECT_EQ(canvas.Height(), 40);
}

TEST(UndoDocumentRecords, AQuarterTurnIsUndoneTheOtherWay)
{
    CCanvas canvas;
    ASSERT_EQ(NewPainting(canvas, 32, 32), kErrNone);
    auto* layer = dynamic_cast<CLayer*>(canvas.LayerManager().Layer(0));
    CPaintCellNav nav(&layer->m_Cells, nullptr);
    const CPaintCell cell{0xFF0000FFu, 9, 1, 0};
    // Off the centre, so the direction matters. If undo turned the same way again, the two quarter
    // turns would make a half turn and the cell would end at (28, 30) instead of (3, 1).
    nav.SetRandomCell(3, 1, &cell);
    nav.Unlock();
    CHFMUndoManager undo;
    ASSERT_EQ(undo.Initialise(32, 32, &canvas), kErrNone);
    canvas.SetUndo(&undo);
    for (int direction : {0, 1}) {
        ASSERT_EQ(canvas.RotateDocument90(direction, 1), kErrNone);
        ASSERT_EQ(undo.DoUndoRedo(1), kErrNone);
        CPaintCellNav back(&layer->m_Cells, nullptr);
        const CPaintCell* p = back.PeekCell(3, 1);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_nColour, 0xFF0000FFu);
    }
}

} // namespace

// The list operations on the user's behalf: each writes its record before
// it changes anything, and undo and redo give the states before and after.
class LayerOperationsTest : public UndoEventRecordsTest {
protected:
    // Paint on layer 0, a second painted layer above it, and a group of one
    // painted layer on top (entries 2 end, 3 member, 4 start).
    void SetUp() override
    {
        // The base builds the painting and its undo manager first. The entries below are then
        // added without records, so the history starts with just the three strokes. The end marker
        // goes in before the start marker because a group lies with its end lowest in the list.
        UndoEventRecordsTest::SetUp();
        Stroke(0, {0, 0, 10, 10}, 0xFF0000FF);
        ASSERT_EQ(Layers().AddLayerNoUndo(1, CLayerBase::kPaint), kErrNone);
        Stroke(1, {5, 5, 20, 20}, 0xFF00FF00);
        ASSERT_EQ(Layers().AddLayerNoUndo(2, CLayerBase::kGroupEnd), kErrNone);
        ASSERT_EQ(Layers().AddLayerNoUndo(3, CLayerBase::kPaint), kErrNone);
        Stroke(3, {20, 20, 40, 40}, 0xFFFF0000);
        ASSERT_EQ(Layers().AddLayerNoUndo(4, CLayerBase::kGroupOpen), kErrNone);
    }

    // Lists the kinds from the lowest entry up; with UIDs() it shows the order of the list without
    // looking at cells.
    std::vector<int32_t> Types()
    {
        std::vector<int32_t> types;
        for (int32_t i = 0; i < Layers().LayerCount(); ++i)
            types.push_back(Layers().Layer(i)->LayerType());
        return types;
    }

    std::vector<uint32_t> UIDs()
    {
        std::vector<uint32_t> uids;
        for (int32_t i = 0; i < Layers().LayerCount(); ++i)
            uids.push_back(Layers().LayerUID(i));
        return uids;
    }
};

// One operation of the table below: its name, the record it writes and
// what it does.
struct SLayerOperation {
    const char* m_pName;
    // Compared with the last record only, as the strokes of SetUp come before it.
    int32_t m_nKind;
    std::function<void(CLayerManager&)> m_Do;
};

class LayerOperationUndoTest : public LayerOperationsTest, public ::testing::WithParamInterface<SLayerOperation> { };

TEST_P(LayerOperationUndoTest, IsUndoneAndRedoneToTheStatesAroundIt)
{
    const auto before = State();
    GetParam().m_Do(Layers());
    const auto after = State();
    // An operation that did nothing would pass the comparisons below, so it is caught here.
    ASSERT_NE(after, before);
    EXPECT_EQ(Kinds().back(), GetParam().m_nKind);
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(State(), before);
    ASSERT_EQ(m_Undo.DoUndoRedo(0), kErrNone);
    EXPECT_EQ(State(), after);
}

void MoveEntry(CLayerManager& layers, int32_t from, int32_t to)
{
    SLayerProp prop{from, to};
    layers.MoveLayer(&prop, 1);
}

void CopyEntry(CLayerManager& layers, int32_t from, int32_t to)
{
    // CopyLayer writes the final positions back into prop; this helper drops them, and the tests
    // that need them call CopyLayer themselves.
    SLayerProp prop{from, to};
    layers.CopyLayer(&prop, 1);
}

void MergeEntries(CLayerManager& layers, int32_t from, int32_t to)
{
    SLayerProp prop{from, to};
    // Merging reports a result, unlike moving and copying, so a refusal shows here and not only as
    // an unchanged state.
    EXPECT_EQ(layers.MergeLayer(&prop, 1), kErrNone);
}

// In the setup's list, 0 and 1 are plain layers and 4 is the group's start marker, so operations
// on 4 act on the whole group. The last parameter turns each operation's name into the test's
// name, which is why the names are unique and hold only letters.
INSTANTIATE_TEST_SUITE_P(
    Operations, LayerOperationUndoTest,
    ::testing::Values(
        SLayerOperation{"Add", kUndoLayerAdded, [](CLayerManager& l) { EXPECT_EQ(l.AddNewLayer(1, 1, -1, 2, 0), 0); }},
        SLayerOperation{"AddAutomatically", kUndoLayerAutoAdded,
                        [](CLayerManager& l) { EXPECT_EQ(l.AddNewLayer(1, 1, -1, 1, 1), 0); }},
        SLayerOperation{"Delete", kUndoLayerDeleted, [](CLayerManager& l) { EXPECT_EQ(l.DeleteLayer(1), 0); }},
        SLayerOperation{"DeleteGroup", kUndoGroupDeleted, [](CLayerManager& l) { EXPECT_EQ(l.DeleteLayer(4), 0); }},
        SLayerOperation{"Clear", kUndoLayerCleared, [](CLayerManager& l) { EXPECT_EQ(l.ClearLayer(1, 1), 0); }},
        SLayerOperation{"MoveDown", kUndoLayerMoved, [](CLayerManager& l) { MoveEntry(l, 1, 0); }},
        SLayerOperation{"MoveUp", kUndoLayerMoved, [](CLayerManager& l) { MoveEntry(l, 0, 1); }},
        SLayerOperation{"MoveGroupDown", kUndoLayerMoved, [](CLayerManager& l) { MoveEntry(l, 4, 1); }},
        SLayerOperation{"CopyAbove", kUndoLayerCopied, [](CLayerManager& l) { CopyEntry(l, 1, 2); }},
        SLayerOperation{"CopyBelow", kUndoLayerCopied, [](CLayerManager& l) { CopyEntry(l, 1, 0); }},
        SLayerOperation{"CopyGroupAbove", kUndoLayerCopied, [](CLayerManager& l) { CopyEntry(l, 4, 5); }},
        SLayerOperation{"CopyGroupBelow", kUndoLayerCopied, [](CLayerManager& l) { CopyEntry(l, 4, 0); }},
        SLayerOperation{"MergeDown", kUndoLayerMerged, [](CLayerManager& l) { MergeEntries(l, 1, 0); }},
        SLayerOperation{"MergeUpward", kUndoLayerMerged, [](CLayerManager& l) { MergeEntries(l, 0, 1); }},
        SLayerOperation{"MergeVisible", kUndoVisibleMerged,
                        [](CLayerManager& l) { EXPECT_EQ(l.MergeVisible(1, 1), 0); }},
        SLayerOperation{"MergeVisibleFromAGroupMarker", kUndoVisibleMerged,
                        [](CLayerManager& l) { EXPECT_EQ(l.MergeVisible(4, 1), 0); }},
        SLayerOperation{"Flatten", kUndoFlattened, [](CLayerManager& l) { l.FlattenDocument(1); }},
        SLayerOperation{"MergeGroup", kUndoGroupMerged, [](CLayerManager& l) { l.MergeGroup(4, 1); }}),
    [](const ::testing::TestParamInfo<SLayerOperation>& info) { return std::string(info.param.m_pName); });

TEST_F(LayerOperationsTest, AddingTheOnlyEntryRecordsNothing)
{
    // Emptied from the bottom without records, so the count that follows holds only what was there
    // before.
    while (Layers().LayerCount() > 0)
        Layers().DeleteLayerNoUndo(0);
    const size_t records = Kinds().size();
    // Going back from the first entry would leave an empty list, so it writes no record. The
    // second addition does, and becomes the active, fresh layer at index 1.
    ASSERT_EQ(Layers().AddNewLayer(1, 1, -1, 5, 0), kErrNone);
    EXPECT_EQ(Layers().LayerCount(), 1);
    EXPECT_EQ(Kinds().size(), records);
    ASSERT_EQ(Layers().AddNewLayer(1, 1, -1, 5, 0), kErrNone);
    EXPECT_EQ(Kinds().size(), records + 1);
    EXPECT_EQ(Layers().ActiveIndex(), 1);
    EXPECT_EQ(Layers().Layer(1)->m_fFreshLayer, 1);
}

TEST_F(LayerOperationsTest, ClearingAnEmptyPaintLayerDoesNothingAndSendsNothing)
{
    ASSERT_EQ(Layers().AddLayerNoUndo(0, CLayerBase::kPaint), kErrNone);
    const size_t records = Kinds().size();
    CBusProbe probe;
    gCCmdTarget::SetBackboneModule(&probe);
    const int rc = Layers().ClearLayer(0, 1);
    gCCmdTarget::SetBackboneModule(nullptr);
    EXPECT_EQ(rc, kErrNone);
    // Nothing changed, so views are not asked to redraw and the history gets no step that would
    // appear to do nothing.
    EXPECT_TRUE(probe.m_aSent.empty());
    EXPECT_EQ(Kinds().size(), records);
}

TEST_F(LayerOperationsTest, ClearingAGroupMarkerIsRefused)
{
    EXPECT_EQ(Layers().ClearLayer(4, 1), kErrBadParam);
    EXPECT_EQ(Layers().ClearLayer(2, 1), kErrBadParam);
}

TEST_F(LayerOperationsTest, RefusedDeletionsChangeNothingAndRecordNothing)
{
    Layers().Layer(1)->m_fLockAll = 1;
    const auto before = State();
    const size_t records = Kinds().size();
    EXPECT_EQ(Layers().DeleteLayer(1), kErrBadParam);
    EXPECT_EQ(Layers().DeleteLayer(2), kErrBadParam); // an end marker
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Kinds().size(), records);
}

TEST_F(LayerOperationsTest, TheLastContentLayerCannotBeDeleted)
{
    // Deleting the start marker takes all three entries of the group. With layer 1 gone as well, 5
    // - 3 - 1 = 1 layer is left, and its deletion is refused.
    ASSERT_EQ(Layers().DeleteLayer(4), kErrNone);
    ASSERT_EQ(Layers().DeleteLayer(1), kErrNone);
    EXPECT_EQ(Layers().DeleteLayer(0), kErrBadParam);
    EXPECT_EQ(Layers().LayerCount(), 1);
}

TEST_F(LayerOperationsTest, MovingAGroupMovesItsRunInOrder)
{
    const auto uids = UIDs();
    SLayerProp down{4, 0};
    Layers().MoveLayer(&down, 1);
    EXPECT_EQ(down.m_nLayerIndex, 4);
    // The group's run 2, 3, 4 lands at 0, 1, 2 in the same order and the two plain layers move up
    // by three. Its start marker is then at 2, and moving that to 4 gives the first order back.
    EXPECT_EQ(UIDs(), (std::vector<uint32_t>{uids[2], uids[3], uids[4], uids[0], uids[1]}));
    SLayerProp up{2, 4};
    Layers().MoveLayer(&up, 1);
    EXPECT_EQ(UIDs(), uids);
    EXPECT_EQ(Types(),
              (std::vector<int32_t>{CLayerBase::kPaint, CLayerBase::kPaint, CLayerBase::kGroupEnd, CLayerBase::kPaint,
                                    CLayerBase::kGroupOpen}));
}

TEST_F(LayerOperationsTest, ClearingATextLayerMakesItAnEmptyPaintLayerAndUndoBringsTheTextBack)
{
    ASSERT_EQ(Layers().AddLayerNoUndo(5, CLayerBase::kText), kErrNone);
    Layers().Layer(5)->m_sName.CopyString("words");
    const auto before = State();
    ASSERT_EQ(Layers().ClearLayer(5, 1), kErrNone);
    const auto after = State();
    EXPECT_EQ(Layers().Layer(5)->LayerType(), CLayerBase::kPaint);
    // The entry is replaced by a layer of another kind but keeps its UID, so records that name it
    // by UID still find it.
    EXPECT_EQ(after[5].m_nUID, before[5].m_nUID);
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(State(), before);
    // The name is not part of SLayerState and has to be checked by itself.
    EXPECT_STREQ(Layers().Layer(5)->m_sName.Utf8().c_str(), "words");
    ASSERT_EQ(m_Undo.DoUndoRedo(0), kErrNone);
    EXPECT_EQ(State(), after);
}

TEST_F(LayerOperationsTest, ACopyIsNamedAsACopyAndBecomesActive)
{
    Layers().Layer(1)->m_sName.CopyString("Sky");
    // Both numbers lie beyond the five entries. The source becomes the last entry, 4, which is the
    // group's start marker, so three entries are copied and 5 becomes 8.
    SLayerProp prop{9, 99};
    Layers().CopyLayer(&prop, 1);
    EXPECT_EQ(prop.m_nLayerIndex, 4);
    EXPECT_EQ(Layers().LayerCount(), 8); // the group start marker's whole group is copied
    prop = {1, 99};
    Layers().CopyLayer(&prop, 1);
    EXPECT_EQ(prop.m_nValue, 8);
    EXPECT_EQ(Layers().ActiveIndex(), 8);
    EXPECT_NE(Layers().LayerUID(8), Layers().LayerUID(1));
    EXPECT_NE(Layers().Layer(8)->m_sName.Utf8(), "Sky");
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the name begins with the old one.
    EXPECT_EQ(Layers().Layer(8)->m_sName.Utf8().rfind("Sky", 0), 0u);
}

TEST_F(LayerOperationsTest, MergingVisibleFromAHiddenLayerKeepsThePaintAndGoesBackInOneStep)
{
    Layers().Layer(1)->m_fVisible = 0;
    // The flag was set directly, so what the list derives from it for layers and groups has to be
    // worked out again before merging.
    Layers().RebuildLayerGroupInfo();
    const auto before = State();
    const uint32_t hidden = Layers().LayerUID(1);
    ASSERT_EQ(Layers().MergeVisible(1, 1), kErrNone);
    const auto after = State();
    // The merged layer takes the lowest merged layer's place and UID; the
    // hidden layer and the group's markers stay.
    EXPECT_EQ(Types(), (std::vector<int32_t>{CLayerBase::kPaint, CLayerBase::kPaint, CLayerBase::kGroupEnd,
                                             CLayerBase::kGroupOpen}));
    EXPECT_EQ(after[0].m_nUID, before[0].m_nUID);
    EXPECT_EQ(after[1].m_nUID, hidden);
    EXPECT_EQ(after[0].m_aColours[0], before[0].m_aColours[0]);
    // Layer 0 has paint only up to (9, 9) and the group's member from (20, 20) on. Cell (30, 30)
    // is entry 30 * 40 + 30 = 1230, so it shows that the member's paint arrived in the merged
    // layer.
    EXPECT_EQ(after[0].m_aColours[size_t(30 * kSide + 30)], before[3].m_aColours[size_t(30 * kSide + 30)]);
    EXPECT_EQ(Layers().ActiveIndex(), 0);
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(State(), before);
    ASSERT_EQ(m_Undo.DoUndoRedo(0), kErrNone);
    EXPECT_EQ(State(), after);
}

TEST_F(LayerOperationsTest, ACopiedGroupKeepsItsOrderAndItsStartMarkerIsNamedAsACopy)
{
    Layers().Layer(4)->m_sName.CopyString("Hills");
    Layers().Layer(3)->m_sName.CopyString("Grass");
    const int32_t active = Layers().ActiveIndex();
    SLayerProp prop{4, 0};
    Layers().CopyLayer(&prop, 1);
    // The copy goes in below its source: its entries take 0 to 2 with the start marker at 2, and
    // the source's start marker moves from 4 to 7. Both positions are written back to the caller.
    EXPECT_EQ(prop.m_nLayerIndex, 7);
    EXPECT_EQ(prop.m_nValue, 2);
    EXPECT_EQ(Types(), (std::vector<int32_t>{CLayerBase::kGroupEnd, CLayerBase::kPaint, CLayerBase::kGroupOpen,
                                             CLayerBase::kPaint, CLayerBase::kPaint, CLayerBase::kGroupEnd,
                                             CLayerBase::kPaint, CLayerBase::kGroupOpen}));
    EXPECT_EQ(Layers().Layer(2)->m_sName.Utf8().rfind("Hills", 0), 0u);
    EXPECT_NE(Layers().Layer(2)->m_sName.Utf8(), "Hills");
    EXPECT_NE(Layers().Layer(1)->m_sName.Utf8(), "Grass");
    EXPECT_EQ(Layers().Layer(1)->m_sName.Utf8().rfind("Grass", 0), 0u);
    // The copied end marker has to point at the start marker of the copy, not at the one it was
    // copied from.
    EXPECT_EQ(Layers().Layer(0)->m_nGroupStartIndex, 2);
    // The active layer stays the same layer.
    EXPECT_EQ(Layers().ActiveIndex(), active + 3);
}

TEST_F(LayerOperationsTest, AFailedMergeLeavesNoRecord)
{
    Layers().Layer(0)->m_fLockAll = 1;
    const size_t records = Kinds().size();
    SLayerProp prop{1, 0};
    // The lower layer is locked, so the merge is refused. MergeGroup gives no result to check, so
    // the number of records and entries has to show that its locked member stopped it too.
    EXPECT_NE(Layers().MergeLayer(&prop, 1), kErrNone);
    Layers().Layer(3)->m_fLockAll = 1;
    Layers().MergeGroup(4, 1);
    EXPECT_EQ(Kinds().size(), records);
    EXPECT_EQ(Layers().LayerCount(), 5);
}

TEST_F(LayerOperationsTest, AMergeCommitsTheStencilEditFirstAndAnnouncesAStructuralChange)
{
    CBusProbe ui, backbone;
    gCCmdTarget::SetUIModule(&ui);
    gCCmdTarget::SetBackboneModule(&backbone);
    SLayerProp prop{1, 0};
    const int rc = Layers().MergeLayer(&prop, 1);
    // Both probes are locals, so they leave the buses before the first assertion that could end
    // the test.
    gCCmdTarget::SetUIModule(nullptr);
    gCCmdTarget::SetBackboneModule(nullptr);
    ASSERT_EQ(rc, kErrNone);
    ASSERT_FALSE(ui.m_aSent.empty());
    EXPECT_EQ(ui.m_aSent.front().first, 0xff0010b6u);
    // Only the backbone message with this identifier and a single byte of data is counted. It has
    // to come exactly once, so that one merge causes one update.
    size_t structural = 0;
    for (const auto& [id, bytes] : backbone.m_aSent)
        structural += id == 0xff001001u && bytes.size() == 1;
    EXPECT_EQ(structural, 1u);
}
