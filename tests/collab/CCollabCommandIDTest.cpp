// Replicated layer commands: the UIDs a command names map to this side's
// positions, only the layer commands travel, and applying one sends nothing
// back.
#include "LayerSessionFixture.h"
#include "base/ErrorCodes.h"
#include "collab/CCollabCommandID.h"
#include "app/AppStrings.h"
#include "ui/cidPV3Commands.h"

using namespace layersession;
using CCollabMessage::Type;

namespace {

struct SRun {
    uint32_t nID;
    std::string sValue;
};

class CommandReplication : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_cSide.m_cLayers.CreateCollabLayerData(0), kErrNone);
        for (int32_t i = 0; i < 5; ++i)
            ASSERT_EQ(m_cSide.Layers().AddLayerNoUndo(m_cSide.Layers().LayerCount(), 0), kErrNone);
        for (int32_t i = 0; i < m_cSide.Layers().LayerCount(); ++i)
            m_cSide.Layers().SetLayerUID(i, uint32_t(100 + i));
    }
    // An "Acmd" payload after the project preamble.
    static std::vector<uint8_t> Command(uint32_t f, std::vector<uint32_t> uids, const std::string& command,
                                        const std::string& value, uint32_t n = 0xFFFFFFFF)
    {
        std::vector<uint8_t> bytes;
        CCollabMessage::AppendU32(bytes, 0);
        CCollabMessage::AppendU32(bytes, f);
        CCollabMessage::AppendU32(bytes, n == 0xFFFFFFFF ? uint32_t(uids.size()) : n);
        for (uint32_t uid : uids)
            CCollabMessage::AppendU32(bytes, uid);
        for (const std::string& text : {command, std::string("uint32"), value}) {
            CCollabMessage::AppendU32(bytes, uint32_t(text.size()));
            bytes.insert(bytes.end(), text.begin(), text.end());
        }
        return bytes;
    }
    int Receive(const std::vector<uint8_t>& bytes)
    {
        CCollabMessage::CReader reader(bytes);
        return m_cCommands.ProcessCommandID(reader);
    }

    CSide m_cSide{true, 40, 40};
    std::vector<SRun> m_aRuns;
    CCollabCommandID m_cCommands{m_cSide.m_cLayers,
                                 [this](uint32_t id, const gCString&, const gCString& type, const gCString& value) {
                                     m_aRuns.push_back({id, value.Utf8()});
                                     // What the local command would send again stays here.
                                     EXPECT_EQ(m_cCommands.SendCommandID(id, type, value), kErrNone);
                                     EXPECT_EQ(CCollabLayerSync::m_fPauseHeartbeat, 1);
                                     if (id == CCollabCommandID::kAddNewLayer) {
                                         const int32_t at = m_cSide.Layers().ClampedActiveIndex() + 1;
                                         return m_cSide.Layers().AddLayerNoUndo(at, 0);
                                     }
                                     return int(kErrNone);
                                 }};
};

} // namespace

TEST_F(CommandReplication, PositionsInTheValueAreThisSidesOwn)
{
    // The sender's layer at 7 is the one with UID 104, here at 4.
    ASSERT_EQ(Receive(Command(104, {104}, "CID_MoveSpecificLayer", "7, 2")), kErrNone);
    ASSERT_EQ(Receive(Command(102, {102}, "CID_ToggleSpecificLayerVisible", "9,1")), kErrNone);
    ASSERT_EQ(Receive(Command(103, {0}, "CID_DeleteSpecificLayer", "8")), kErrNone);
    ASSERT_EQ(m_aRuns.size(), 3u);
    EXPECT_EQ(m_aRuns[0].sValue, "4, 2");
    EXPECT_EQ(m_aRuns[1].sValue, "2,1");
    EXPECT_EQ(m_aRuns[2].sValue, "3");
    EXPECT_TRUE(m_cSide.m_aSent.empty());
    EXPECT_FALSE(m_cCommands.Busy());
    EXPECT_EQ(CCollabLayerSync::m_fPauseHeartbeat, 0);
}

TEST_F(CommandReplication, NewLayerTakesTheSendersUIDOnceAndIsNotOwned)
{
    const int32_t before = m_cSide.Layers().LayerCount();
    ASSERT_EQ(Receive(Command(102, {900}, "Add New Layer", "")), kErrNone);
    ASSERT_EQ(m_cSide.Layers().LayerCount(), before + 1);
    EXPECT_EQ(m_cSide.Layers().LayerUID(3), 900u);
    EXPECT_EQ(m_cSide.Layers().Layer(3)->m_fOwned, 0);
    EXPECT_NE(CCollabLayerMessages::SyncOf(m_cSide.Layers().Layer(3)), nullptr);
    // The same step again: the layer is there already.
    ASSERT_EQ(Receive(Command(102, {900}, "Add New Layer", "")), kErrNone);
    EXPECT_EQ(m_cSide.Layers().LayerCount(), before + 1);
}

TEST_F(CommandReplication, OnlyTheLayerCommandsOfKnownLayersRun)
{
    struct SCase {
        std::vector<uint8_t> bytes;
        const char* why;
    };
    const SCase cases[] = {
        {Command(104, {}, "CID_MoveSpecificLayer", "7, 2", 0), "no UIDs"},
        {Command(104, {104}, "CID_MoveSpecificLayer", "7, 2", 10001), "too many UIDs"},
        {Command(104, {104}, "CID_LayerImportFromStream", "0"), "an import"},
        {Command(0, {0}, "Open", ""), "not a layer command"},
        {Command(555, {555}, "CID_ClearSpecificLayer", "1"), "a layer this side lacks"},
        {Command(101, {101}, "CID_MergeSpecificLayerDown", "101"), "merging a layer into itself"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Receive(c.bytes), kErrNone) << c.why;
    EXPECT_TRUE(m_aRuns.empty());
    const std::vector<uint8_t> cut = Command(104, {104}, "CID_MoveSpecificLayer", "7, 2");
    EXPECT_EQ(Receive(std::vector<uint8_t>(cut.begin(), cut.end() - 3)), kErrFileReadWrite);
    EXPECT_FALSE(m_cCommands.Busy());
}

TEST_F(CommandReplication, UsersCommandGoesOutWithTheUIDsItConcerns)
{
    EXPECT_TRUE(CCollabCommandID::SupportedCommandID(CCollabCommandID::kMoveLayer));
    EXPECT_FALSE(CCollabCommandID::SupportedCommandID(3001000506u));
    ASSERT_EQ(m_cCommands.SendCommandID(CCollabCommandID::kMoveLayer, TextOf(u"uint32"), TextOf(u"1, 3")), kErrNone);
    ASSERT_EQ(m_cCommands.SendCommandID(3001000506u, TextOf(u"uint32"), TextOf(u"0")), kErrNone);
    const auto sent = m_cSide.Sent(Type("Acmd"));
    ASSERT_EQ(sent.size(), 1u);
    CCollabMessage::CReader reader(sent[0]);
    uint32_t session = 0, project = 0, reserved = 1, f = 0, n = 0, h = 0;
    ASSERT_TRUE(reader.U32(session) && reader.U32(project) && reader.U32(reserved) && reader.U32(f) &&
                reader.U32(n) && reader.U32(h));
    EXPECT_EQ(reserved, 0u);
    EXPECT_EQ(f, 103u);
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(h, 103u);
}
