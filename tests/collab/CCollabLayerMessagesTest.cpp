// The layer a peer's message names, the layer list, deletions and who owns a
// layer, fed recorded messages.
#include "LayerSessionFixture.h"
#include "base/ErrorCodes.h"

using namespace layersession;
using CCollabMessage::Type;

namespace {

class LayerMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_cSide.Layers().AddLayerNoUndo(1, 0), kErrNone);
        m_cSide.Layers().SetLayerUID(0, 10);
        m_cSide.Layers().SetLayerUID(1, 12);
        m_cSide.Layers().Layer(1)->m_fOwned = 0; // the peer's
        ASSERT_EQ(m_cSide.m_cLayers.CreateCollabLayerData(0), kErrNone);
    }
    // Project preamble, then index and UID (and the type when given).
    std::vector<uint8_t> Named(int32_t index, uint32_t uid, int32_t type = -1) const
    {
        std::vector<uint8_t> bytes;
        m_cSide.m_cProject.WritePreamble(bytes);
        CCollabMessage::AppendU32(bytes, uint32_t(index));
        CCollabMessage::AppendU32(bytes, uid);
        if (type >= 0)
            CCollabMessage::AppendU32(bytes, uint32_t(type));
        return bytes;
    }
    CLayerBase* Extract(int32_t index, uint32_t uid, int32_t type, int noRequest = 1)
    {
        std::vector<uint8_t> bytes = Named(index, uid, type);
        CCollabMessage::CReader reader(bytes);
        (void)reader.Skip(8);
        return m_cSide.m_cLayers.ExtractCollabLayer(reader, noRequest);
    }

    CSide m_cSide{false, 40, 40};
};

} // namespace

TEST_F(LayerMessages, ANamedLayerIsFoundMovedMadeOrRefused)
{
    CLayerManager& layers = m_cSide.Layers();
    EXPECT_EQ(Extract(0, 10, 0), layers.Layer(0));
    EXPECT_EQ(Extract(1, 12, 5), layers.Layer(1)) << "a peer's sticker layer is held as paint";
    EXPECT_EQ(Extract(-1, 10, 0), nullptr);
    EXPECT_EQ(Extract(3, 77, 0), nullptr) << "beyond the list";
    EXPECT_EQ(Extract(1, 77, 9), nullptr) << "no such kind of entry";
    EXPECT_EQ(layers.LayerCount(), 2);
    // An unknown UID at the count: a new top layer of the peer's, whose
    // parameters are asked for.
    CLayerBase* added = Extract(2, 77, 5, 0);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(layers.IndexOfEntry(added), 2);
    EXPECT_EQ(added->LayerType(), CLayerBase::kPaint);
    EXPECT_EQ(added->UID(), 77u);
    EXPECT_EQ(added->m_fOwned, 0);
    EXPECT_NE(CCollabLayerMessages::SyncOf(added), nullptr);
    EXPECT_EQ(m_cSide.SentTypes(), std::vector<uint32_t>{Type("rqpm")});
    // A known UID elsewhere is moved to the named place.
    EXPECT_EQ(Extract(0, 77, 0), added);
    EXPECT_EQ(layers.LayerUID(0), 77u);
}

TEST_F(LayerMessages, PeersDeleteAndAssignOnlyWhatTheyMayAndAskForTheRest)
{
    CLayerManager& layers = m_cSide.Layers();
    // Deleting the local user's layer is refused; the peer's own goes.
    ASSERT_EQ(m_cSide.m_cLayers.Receive(Type("dell"), Named(0, 10), 1), kErrNone);
    EXPECT_EQ(layers.LayerCount(), 2);
    struct SCase {
        uint32_t type;
        int32_t index;
        uint32_t uid;
        int32_t ownedBefore;
        int32_t ownedAfter;
        std::vector<uint32_t> sent;
    };
    const SCase cases[] = {
        // Asked for a layer this side does not own: given at once.
        {Type("lyrq"), 1, 12, 0, 0, {Type("lyas")}},
        // Asked for an owned one: the user decides, nothing is sent.
        {Type("lyrq"), 0, 10, 1, 1, {}},
        // Given a layer: taken; given one already owned: nothing.
        {Type("lyas"), 1, 12, 0, 1, {}},
        {Type("lyas"), 0, 10, 1, 1, {}},
        // Asked for a layer nobody has: asked back.
        {Type("lyrq"), 1, 999, 0, 0, {Type("lyrq")}},
    };
    for (const SCase& c : cases) {
        layers.Layer(c.index)->m_fOwned = c.ownedBefore;
        m_cSide.m_aSent.clear();
        ASSERT_EQ(m_cSide.m_cLayers.Receive(c.type, Named(c.index, c.uid), 2), kErrNone);
        EXPECT_EQ(layers.Layer(c.index)->m_fOwned, c.ownedAfter) << CCollabMessage::TypeText(c.type) << c.index;
        EXPECT_EQ(m_cSide.SentTypes(), c.sent) << CCollabMessage::TypeText(c.type) << c.index;
    }
    layers.Layer(1)->m_fOwned = 0;
    ASSERT_EQ(m_cSide.m_cLayers.Receive(Type("dell"), Named(1, 12), 3), kErrNone);
    EXPECT_EQ(layers.LayerCount(), 1);
}

TEST_F(LayerMessages, ParametersDecideOwnershipTheHostKeepsWhatBothClaim)
{
    CSide host(true, 40, 40);
    ASSERT_EQ(host.m_cLayers.CreateCollabLayerData(0), kErrNone);
    host.Layers().SetLayerUID(0, 10);
    // Both claim layer 0: the host keeps it, the joining side gives it up.
    m_cSide.Layers().Layer(0)->m_fOwned = 1;
    ASSERT_EQ(host.Sync(0).SendParamBlock(1, 0), kErrNone);
    uint32_t transfer = 0;
    ASSERT_EQ(Deliver(host, m_cSide, transfer), kErrNone);
    EXPECT_EQ(m_cSide.Layers().Layer(0)->m_fOwned, 0);
    // Neither claims it: the host takes it and answers with its own.
    host.Layers().Layer(0)->m_fOwned = 0;
    ASSERT_EQ(m_cSide.Sync(0).SendParamBlock(1, 0), kErrNone);
    ASSERT_EQ(Deliver(m_cSide, host, transfer), kErrNone);
    EXPECT_EQ(host.Layers().Layer(0)->m_fOwned, 1);
    EXPECT_EQ(host.SentTypes(), std::vector<uint32_t>{Type("lypm")});
}

TEST_F(LayerMessages, TheInitialListMakesTheLayersAndTheirOwners)
{
    CSide host(true, 40, 40);
    ASSERT_EQ(host.Layers().AddLayerNoUndo(1, 0), kErrNone);
    ASSERT_EQ(host.Layers().AddLayerNoUndo(2, 0), kErrNone);
    for (int32_t i = 0; i < 3; ++i)
        host.Layers().SetLayerUID(i, uint32_t(20 + 2 * i));
    host.Layers().Layer(2)->m_fOwned = 0;
    host.Layers().Layer(2)->m_sName.CopyStringUtf8("bob");
    ASSERT_EQ(host.m_cLayers.CreateCollabLayerData(0), kErrNone);
    ASSERT_EQ(host.m_cLayers.SendCyclicLayerStructure(1), kErrNone);
    // The joining side had more layers: the surplus goes.
    ASSERT_EQ(m_cSide.Layers().AddLayerNoUndo(2, 0), kErrNone);
    ASSERT_EQ(m_cSide.Layers().AddLayerNoUndo(3, 0), kErrNone);
    uint32_t transfer = 0;
    ASSERT_EQ(Deliver(host, m_cSide, transfer), kErrNone);
    CLayerManager& layers = m_cSide.Layers();
    ASSERT_EQ(layers.LayerCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(layers.LayerUID(i), uint32_t(20 + 2 * i));
        EXPECT_EQ(layers.Layer(i)->m_fOwned, i == 2 ? 1 : 0) << i;
        EXPECT_NE(CCollabLayerMessages::SyncOf(layers.Layer(i)), nullptr);
    }
    EXPECT_EQ(layers.Layer(2)->m_sName.Utf8(), "bob");
    EXPECT_EQ(layers.ActiveIndex(), 2) << "the layer the host does not own is this side's to paint";
}

TEST_F(LayerMessages, EffectMessagesNeedTheWholeLayerPreamble)
{
    // Effects without an effects manager, or of a layer of the local user,
    // change nothing; a message cut inside its layer fields is a read error.
    for (uint32_t uid : {10u, 12u, 999u})
        EXPECT_EQ(m_cSide.m_cLayers.Receive(Type("lfxc"), Named(0, uid, 0), 1), kErrNone) << uid;
    EXPECT_EQ(m_cSide.m_cLayers.Receive(Type("lfxc"), Named(0, 12), 2), kErrFileReadWrite);
    EXPECT_TRUE(m_cSide.m_aSent.empty());
}
