// The layer base: UIDs, properties read from records and their clamps,
// copying, group properties and the layer-wide thumbnail settings.
#include <cmath>
#include <limits>
#include <memory>

#include "LayerFixture.h"

namespace {

using namespace layertest;

using LayerUID = LayerTest;

TEST_F(LayerUID, OddUIDsWithoutTheEvenFlagAndEvenOnesWithIt)
{
    CLayerBase first, second;
    EXPECT_EQ(first.UID(), 3u);
    EXPECT_EQ(second.UID(), 5u);
    // The counter and the parity flag are static and shared by all layers, and each constructor
    // draws from them. Both sequences step by two, so UIDs drawn with the flag set cannot meet
    // those drawn without it.
    CLayerBase::m_nNextLayerUID = 1;
    CLayerBase::m_fGenEvenUID = 1;
    CLayerBase third, fourth;
    EXPECT_EQ(third.UID(), 4u);
    EXPECT_EQ(fourth.UID(), 6u);
}

// A UID found in a record, the counter before the load and the counter expected after it. Where
// fKept is false the layer gets a fresh UID instead and nextAfter is not compared, so the 0 in
// those rows is only a filler.
struct SLoadedUIDCase {
    uint32_t loaded;
    uint32_t nextBefore;
    uint32_t nextAfter;
    bool fKept;
};

class LoadedUID : public LayerTest, public ::testing::WithParamInterface<SLoadedUIDCase> {};

TEST_P(LoadedUID, MovesTheCounterPastLoadedUIDsAndRenumbersUnusableOnes)
{
    const SLoadedUIDCase& c = GetParam();
    CLayerBase::m_nNextLayerUID = c.nextBefore;
    CLayerBase layer;
    layer.m_nLayerType = CLayerBase::kGroupOpen;
    // Set a second time because constructing the layer has just drawn a UID and moved the counter;
    // the load must start from the table's value.
    CLayerBase::m_nNextLayerUID = c.nextBefore;
    ASSERT_EQ(LoadBytes(layer, CBytes().Block(CLayerBase::kTagUID, CBytes().U32(c.loaded)).Text()), kErrNone);
    if (c.fKept) {
        EXPECT_EQ(layer.UID(), c.loaded);
        // The counter only moves forward: loading 10 with the counter at 5 takes it to 11, while
        // loading 3 leaves it at 5. Otherwise a later draw could repeat a loaded UID.
        EXPECT_EQ(CLayerBase::m_nNextLayerUID, c.nextAfter);
    } else {
        EXPECT_NE(layer.UID(), 0u);
        EXPECT_LE(layer.UID(), CLayerBase::kMaxUID);
        EXPECT_EQ(layer.UID(), CLayerBase::m_nNextLayerUID) << "a fresh UID was drawn";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LoadedUID,
                         ::testing::Values(SLoadedUIDCase{10, 5, 11, true}, SLoadedUIDCase{3, 5, 5, true},
                                           SLoadedUIDCase{0, 5, 0, false},
                                           SLoadedUIDCase{0xFFFFFFFEu, 5, 0, false},
                                           SLoadedUIDCase{0xFFFFFFFFu, 5, 0, false}));

TEST_F(LayerUID, ACounterPastTheTopStartsAgainAndNeverGivesZero)
{
    for (const int32_t fEven : {0, 1}) {
        CLayerBase::m_fGenEvenUID = fEven;
        // Adding two to this value wraps a uint32_t to 0. On the even side that 0 would pass the
        // parity check, so it needs the separate test against zero.
        CLayerBase::m_nNextLayerUID = 0xFFFFFFFEu;
        const uint32_t uid = CLayerBase::DrawUID();
        EXPECT_NE(uid, 0u);
        EXPECT_LE(uid, CLayerBase::kMaxUID);
        EXPECT_EQ(uid % 2, fEven ? 0u : 1u) << "the parity of the side is kept";
    }
}

struct SClampCase {
    uint32_t tag;
    CBytes payload;
    float expected;
};

class PropertyClamp : public LayerTest, public ::testing::WithParamInterface<SClampCase> {};

// Returns whichever field the tag fills as a float, so that one table can hold integer and real
// cases. Every tag not listed falls through to m_fLockAll, so a new tag in the table needs its own
// case here or it would be compared with the wrong field.
float Property(const CLayerBase& layer, uint32_t tag)
{
    switch (tag) {
    case CLayerBase::kTagBlendMode: return float(layer.m_nBlendMode);
    case CLayerBase::kTagBumpBlendMode: return float(layer.m_nBumpBlendMode);
    case CLayerBase::kTagOpacity: return layer.m_rOpacity;
    case CLayerBase::kTagVisible: return float(layer.m_fVisible);
    default: return float(layer.m_fLockAll);
    }
}

TEST_P(PropertyClamp, OutOfRangeValuesAreClampedNotRefused)
{
    CLayerBase layer;
    layer.m_nLayerType = CLayerBase::kGroupOpen;
    ASSERT_EQ(LoadBytes(layer, CBytes().Block(GetParam().tag, GetParam().payload).Text()), kErrNone);
    EXPECT_EQ(Property(layer, GetParam().tag), GetParam().expected);
}

// Blend modes end at 27 and bump blend modes at 2, negative ones become 0, and 12 passes through
// unchanged. An opacity of NaN loads as 0, and any non-zero flag such as -7 is stored as 1.
INSTANTIATE_TEST_SUITE_P(
    Table, PropertyClamp,
    ::testing::Values(SClampCase{CLayerBase::kTagBlendMode, CBytes().I32(40), 27},
                      SClampCase{CLayerBase::kTagBlendMode, CBytes().I32(-3), 0},
                      SClampCase{CLayerBase::kTagBlendMode, CBytes().I32(12), 12},
                      SClampCase{CLayerBase::kTagBumpBlendMode, CBytes().I32(7), 2},
                      SClampCase{CLayerBase::kTagBumpBlendMode, CBytes().I32(-1), 0},
                      SClampCase{CLayerBase::kTagOpacity, CBytes().F32(1.5f), 1},
                      SClampCase{CLayerBase::kTagOpacity, CBytes().F32(-0.2f), 0},
                      SClampCase{CLayerBase::kTagOpacity, CBytes().F32(std::numeric_limits<float>::quiet_NaN()), 0},
                      SClampCase{CLayerBase::kTagVisible, CBytes().I32(0), 0},
                      SClampCase{CLayerBase::kTagLockAll, CBytes().I32(-7), 1}));

struct STypeCase {
    int32_t startType;
    int32_t recordType;
    int32_t expected;
};

class RecordType : public LayerTest, public ::testing::WithParamInterface<STypeCase> {};

TEST_P(RecordType, OnlyGroupMarkerTypesAreTaken)
{
    // The paint case needs a real CLayer, while group markers are plain CLayerBase objects; a
    // record must not turn one kind into the other.
    std::unique_ptr<CLayerBase> layer =
        GetParam().startType == CLayerBase::kPaint ? std::make_unique<CLayer>(8, 8) : std::make_unique<CLayerBase>();
    layer->m_nLayerType = GetParam().startType;
    ASSERT_EQ(LoadBytes(*layer, CBytes().IntField(CLayerBase::kTagLayerType, GetParam().recordType).Text()), kErrNone);
    EXPECT_EQ(layer->m_nLayerType, GetParam().expected);
}

// Recorded types 2 and 3 replace the starting type. The 0, 4 and 5 leave it as it was, and the
// load still succeeds.
INSTANTIATE_TEST_SUITE_P(Table, RecordType,
                         ::testing::Values(STypeCase{1, 0, 1}, STypeCase{1, 5, 1}, STypeCase{0, 5, 0},
                                           STypeCase{0, 4, 0}, STypeCase{1, 2, 2}, STypeCase{2, 3, 3}));

using LayerProperties = LayerTest;

TEST_F(LayerProperties, OwnershipIsInvertedWhileLoadingThePeersRecord)
{
    const std::string owned = CBytes().IntField(CLayerBase::kTagOwned, 1).Text();
    CLayerBase local, peer;
    ASSERT_EQ(LoadBytes(local, owned), kErrNone);
    // The same bytes are read again from the other side's point of view: what the peer marks as
    // its own is not owned here, so the stored 1 becomes 0.
    CLayerBase::m_fLoadingCollab = 1;
    ASSERT_EQ(LoadBytes(peer, owned), kErrNone);
    EXPECT_EQ(local.m_fOwned, 1);
    EXPECT_EQ(peer.m_fOwned, 0);
}

TEST_F(LayerProperties, CopyBetweenDifferentTypesIsRefused)
{
    CLayerBase open, end;
    open.m_nLayerType = CLayerBase::kGroupOpen;
    end.m_nLayerType = CLayerBase::kGroupEnd;
    EXPECT_EQ(open.Copy(&end), kErrBadParam);
    EXPECT_EQ(open.Copy(nullptr), kErrBadParam);
}

TEST_F(LayerProperties, CopyTakesPropertiesButNotNameUIDOwnershipOrGroup)
{
    CLayerBase source, target;
    // Both get the same type, since Copy refuses a source of another type.
    source.m_nLayerType = target.m_nLayerType = CLayerBase::kGroupClosed;
    source.SetSize(40, 30);
    source.m_rOpacity = 0.25f;
    source.m_fVisible = 0;
    source.m_nBlendMode = 9;
    source.m_nBumpBlendMode = 2;
    source.m_fPreserveTransparency = source.m_fPreservePixels = source.m_fPreservePosition = 1;
    source.m_fLockAll = source.m_fReservedFlag = 1;
    source.m_sName.CopyString("Source");
    // Ownership and depth are set away from the 1 and 0 of a new layer, so the checks at the end
    // would notice if Copy carried them over.
    source.m_fOwned = 0;
    source.m_nGroupDepth = 3;
    ASSERT_EQ(target.Copy(&source), kErrNone);
    EXPECT_EQ(target.Width(), 40);
    EXPECT_EQ(target.Height(), 30);
    EXPECT_EQ(target.m_rOpacity, 0.25f);
    EXPECT_EQ(target.m_fVisible, 0);
    EXPECT_EQ(target.m_nBlendMode, 9);
    EXPECT_EQ(target.m_nBumpBlendMode, 2);
    // Five flags summed: the total is 5 when each of them was copied as 1.
    EXPECT_EQ(target.m_fPreserveTransparency + target.m_fPreservePixels + target.m_fPreservePosition +
                  target.m_fLockAll + target.m_fReservedFlag,
              5);
    EXPECT_TRUE(target.m_sName.IsEmpty());
    EXPECT_NE(target.UID(), source.UID());
    EXPECT_EQ(target.m_fOwned, 1);
    EXPECT_EQ(target.m_nGroupDepth, 0);
}

TEST_F(LayerProperties, GroupPropertiesSwapAPaintLayerOutAndBackIn)
{
    CLayer layer(200, 150);
    // A cell beyond column and row 128, so the round trip covers more than the layer's top-left
    // part.
    CellAt(layer, 130, 140) = Cell(0xFF112233, 77, 1);
    CLayerGroupProperties props;
    layer.GetLayerGroupProperties(props);
    EXPECT_EQ(props.m_nLayerType, CLayerBase::kPaint);
    props.m_nGroupDepth = 2;
    props.m_nGroupStartIndex = 4;
    props.m_rEffectiveOpacity = 0.5f;
    // Effective visibility decides whether the cells stay loaded: 0 makes SetLayerGroupProperties
    // swap the layer out, and the 1 set further down brings it back.
    props.m_fEffectivelyVisible = 0;
    // A deliberately wrong type: the properties report the type, but setting them must not change
    // it.
    props.m_nLayerType = CLayerBase::kGroupEnd;
    ASSERT_EQ(layer.SetLayerGroupProperties(props), kErrNone);
    EXPECT_EQ(layer.IsLoaded(), 0);
    EXPECT_EQ(layer.m_nLayerType, CLayerBase::kPaint) << "the type is not stored";
    EXPECT_EQ(layer.m_nGroupDepth, 2);
    EXPECT_EQ(layer.m_nGroupStartIndex, 4);
    EXPECT_EQ(layer.m_rEffectiveOpacity, 0.5f);
    props.m_fEffectivelyVisible = 1;
    ASSERT_EQ(layer.SetLayerGroupProperties(props), kErrNone);
    EXPECT_EQ(layer.IsLoaded(), 1);
    // Colour and the cell's other values must return exactly, not just the loaded state.
    EXPECT_EQ(CellAt(layer, 130, 140), Cell(0xFF112233, 77, 1));
}

TEST_F(LayerProperties, TheTemporaryLoaderSwapsOutOnlyWhatWasOut)
{
    CLayer layer(64, 64);
    CellAt(layer, 1, 1) = Cell(0xFF000000, 3);
    ASSERT_EQ(layer.Unload(), kErrNone);
    {
        // The loader brings the layer in when constructed and restores the earlier state when its
        // scope ends, so the cells may be used only inside the block.
        CLayerBase::CTmpLayerLoader loader(&layer);
        EXPECT_EQ(loader.Result(), kErrNone);
        EXPECT_EQ(layer.IsLoaded(), 1);
    }
    EXPECT_EQ(layer.IsLoaded(), 0);
    ASSERT_EQ(layer.Load(), kErrNone);
    {
        // This time the layer was already in, so the loader's destructor must leave it there;
        // unloading it would take the cells from whoever loaded them.
        CLayerBase::CTmpLayerLoader loader(&layer);
    }
    EXPECT_EQ(layer.IsLoaded(), 1);
}

TEST_F(LayerProperties, ThumbnailSettingsRoundTripAndMarkTheBackChanged)
{
    gCMemFile file;
    const uint32_t a = CLayerBase::m_pxCheckerA;
    // Cleared first, so that the 1 seen after the load is known to come from the load.
    CLayerBase::m_fBackChanged = 0;
    ASSERT_EQ(CLayerBase::SaveLayerGlobalData(file), kErrNone);
    EXPECT_EQ(file.Length(), 24);
    CLayerBase::m_pxCheckerA = 0;
    // Saving leaves the position behind the 24 bytes written, so the file has to be rewound before
    // reading.
    file.SetFilePos(0);
    ASSERT_EQ(CLayerBase::LoadLayerGlobalData(file), kErrNone);
    EXPECT_EQ(CLayerBase::m_pxCheckerA, a);
    EXPECT_EQ(CLayerBase::m_nCheckerSize, 4);
    EXPECT_EQ(CLayerBase::m_fBackChanged, 1);
    // The flag is static, so it is put back for the tests that follow.
    CLayerBase::m_fBackChanged = 0;
}

} // namespace
