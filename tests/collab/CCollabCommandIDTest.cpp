// Replicated layer commands: the UIDs a command names map to this side's
// positions, only the layer commands travel, and applying one sends nothing
// back.
#include "LayerSessionFixture.h"
#include "base/ErrorCodes.h"
#include "collab/CCollabCommandID.h"
#include "app/AppStrings.h"
#include "ui/cidPV3Commands.h"
#include "canvas/CLayer.h"

using namespace layersession;
using CCollabMessage::Type;

namespace {

// One call of the runner: the command's id and its value as UTF-8, taken after ProcessCommandID
// has put this side's positions into it.
struct SRun {
    uint32_t nID;
    std::string sValue;
};

// A side whose layer UIDs follow from their positions, and a CCollabCommandID whose runner logs
// what it is told to run. Apart from adding a new layer, the runner changes nothing, so positions
// hold from one command to the next within a test.
class CommandReplication : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_cSide.m_cLayers.CreateCollabLayerData(0), kErrNone);
        // Five layers go on top of the one the side starts with, which makes positions 0 to 5.
        for (int32_t i = 0; i < 5; ++i)
            ASSERT_EQ(m_cSide.Layers().AddLayerNoUndo(m_cSide.Layers().LayerCount(), 0), kErrNone);
        // The UID is 100 plus the position, so 104 stands at 4. A value that still held the
        // sender's position, or a UID, would show up at once.
        for (int32_t i = 0; i < m_cSide.Layers().LayerCount(); ++i)
            m_cSide.Layers().SetLayerUID(i, uint32_t(100 + i));
    }
    // An "Acmd" payload after the project preamble.
    static std::vector<uint8_t> Command(uint32_t f, std::vector<uint32_t> uids, const std::string& command,
                                        const std::string& value, uint32_t n = 0xFFFFFFFF)
    {
        // The layout is a 0 word, f, the UID count, the UIDs and three texts. Passing n writes
        // that count whatever the length of uids, which lets a test announce more UIDs than
        // follow; 0xFFFFFFFF means the true count.
        std::vector<uint8_t> bytes;
        CCollabMessage::AppendU32(bytes, 0);
        CCollabMessage::AppendU32(bytes, f);
        CCollabMessage::AppendU32(bytes, n == 0xFFFFFFFF ? uint32_t(uids.size()) : n);
        for (uint32_t uid : uids)
            CCollabMessage::AppendU32(bytes, uid);
        // Each text is a 32-bit byte count and then its bytes, with no terminator.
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
    // Declared after m_cSide and m_aRuns because members are built in that order and this one
    // takes m_cSide's layers. The runner may name m_cCommands itself, since it is not called
    // before a test hands in a command.
    CCollabCommandID m_cCommands{m_cSide.m_cLayers,
                                 [this](uint32_t id, const gCString&, const gCString& type, const gCString& value) {
                                     m_aRuns.push_back({id, value.Utf8()});
                                     // What the local command would send again stays here.
                                     EXPECT_EQ(m_cCommands.SendCommandID(id, type, value), kErrNone);
                                     // The heartbeat is paused for as long as the command runs;
                                     // the tests check that it is back at 0 afterwards.
                                     EXPECT_EQ(CCollabLayerSync::m_fPauseHeartbeat, 1);
                                     if (id == CCollabCommandID::kAddNewLayer) {
                                         // The new layer goes just above the active one, so its
                                         // place depends on ProcessCommandID having made the
                                         // command's layer active first.
                                         const int32_t at = m_cSide.Layers().ClampedActiveIndex() + 1;
                                         return m_cSide.Layers().AddLayerNoUndo(at, 0);
                                     }
                                     // The cast makes both returns an int, which a lambda without
                                     // a stated return type needs.
                                     return int(kErrNone);
                                 }};
};

} // namespace

TEST_F(CommandReplication, PositionsInTheValueAreThisSidesOwn)
{
    // The sender's layer at 7 is the one with UID 104, here at 4.
    ASSERT_EQ(Receive(Command(104, {104}, "CID_MoveSpecificLayer", "7, 2")), kErrNone);
    ASSERT_EQ(Receive(Command(102, {102}, "CID_ToggleSpecificLayerVisible", "9,1")), kErrNone);
    // The UID list holds 0 here, so the position can come only from f: 103 stands at 3, and the
    // value "8" becomes "3".
    ASSERT_EQ(Receive(Command(103, {0}, "CID_DeleteSpecificLayer", "8")), kErrNone);
    ASSERT_EQ(m_aRuns.size(), 3u);
    // Only the first number is a position to replace. The second number and the spacing after the
    // comma stay as sent.
    EXPECT_EQ(m_aRuns[0].sValue, "4, 2");
    EXPECT_EQ(m_aRuns[1].sValue, "2,1");
    EXPECT_EQ(m_aRuns[2].sValue, "3");
    // The runner tried to send every one of these commands again, so an empty list shows that
    // sending is held back while a received command runs.
    EXPECT_TRUE(m_cSide.m_aSent.empty());
    EXPECT_FALSE(m_cCommands.Busy());
    EXPECT_EQ(CCollabLayerSync::m_fPauseHeartbeat, 0);
}

TEST_F(CommandReplication, NewLayerTakesTheSendersUIDOnceAndIsNotOwned)
{
    const int32_t before = m_cSide.Layers().LayerCount();
    // For a new layer, f names the layer it goes above and the UID list holds the UID it is to
    // take. Layer 102 stands at 2, so 900 must land at 3.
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
    // A refused command is not an error: each of these returns kErrNone and leaves the runner
    // uncalled. The count of 10001 comes with a single UID, so it has to be refused before the
    // list is read, or the reader would run out and report a read error.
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
    // Cutting three bytes leaves one byte of the value "7, 2", whose stored length is still 4. A
    // payload that ends early is an error, unlike a command that is merely refused.
    const std::vector<uint8_t> cut = Command(104, {104}, "CID_MoveSpecificLayer", "7, 2");
    EXPECT_EQ(Receive(std::vector<uint8_t>(cut.begin(), cut.end() - 3)), kErrFileReadWrite);
    EXPECT_FALSE(m_cCommands.Busy());
}

TEST_F(CommandReplication, UsersCommandGoesOutWithTheUIDsItConcerns)
{
    EXPECT_TRUE(CCollabCommandID::SupportedCommandID(CCollabCommandID::kMoveLayer));
    EXPECT_FALSE(CCollabCommandID::SupportedCommandID(3001000506u));
    ASSERT_EQ(m_cCommands.SendCommandID(CCollabCommandID::kMoveLayer, TextOf(u"uint32"), TextOf(u"1, 3")), kErrNone);
    // An unsupported command returns kErrNone but sends nothing, which is why one message is
    // expected below and not two.
    ASSERT_EQ(m_cCommands.SendCommandID(3001000506u, TextOf(u"uint32"), TextOf(u"0")), kErrNone);
    const auto sent = m_cSide.Sent(Type("Acmd"));
    ASSERT_EQ(sent.size(), 1u);
    CCollabMessage::CReader reader(sent[0]);
    // The sent message starts with the session and project words that Command() leaves out. The
    // reserved word starts at 1 so that the 0 expected below must have been read.
    uint32_t session = 0, project = 0, reserved = 1, f = 0, n = 0, h = 0;
    ASSERT_TRUE(reader.U32(session) && reader.U32(project) && reader.U32(reserved) && reader.U32(f) &&
                reader.U32(n) && reader.U32(h));
    EXPECT_EQ(reserved, 0u);
    // The UID belongs to the layer at the move's target: "1, 3" gives position 3 and so 103, where
    // the first number would have given 101.
    EXPECT_EQ(f, 103u);
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(h, 103u);
}

namespace {

// The command of a sent "Acmd": its f, h, command string and value.
struct SSentCommand {
    uint32_t f = 0, h = 0;
    std::string sCommand, sValue;
    // Compares all four members, so a wrong UID fails a case just as a wrong command string does.
    bool operator==(const SSentCommand&) const = default;
};

std::string ReadSentText(CCollabMessage::CReader& reader)
{
    // A length that runs past the end gives "?", which matches no expected text, so a malformed
    // message fails the comparison and reads nothing out of bounds.
    uint32_t length = 0;
    if (!reader.U32(length) || reader.Left() < length)
        return "?";
    std::string text(reinterpret_cast<const char*>(reader.Rest()), length);
    (void)reader.Skip(length);
    return text;
}

SSentCommand ParseCommand(const std::vector<uint8_t>& bytes)
{
    CCollabMessage::CReader reader(bytes);
    uint32_t session = 0, project = 0, reserved = 0, n = 0;
    SSentCommand sent;
    // A message that is too short or does not carry exactly one UID gives an empty command, which
    // differs from every case that expects a message.
    if (!reader.U32(session) || !reader.U32(project) || !reader.U32(reserved) || !reader.U32(sent.f) ||
        !reader.U32(n) || n != 1 || !reader.U32(sent.h))
        return {};
    sent.sCommand = ReadSentText(reader);
    (void)ReadSentText(reader);
    sent.sValue = ReadSentText(reader);
    return sent;
}

} // namespace

TEST_F(CommandReplication, UndoAndRedoTravelAsTheCommandsThatRepeatThem)
{
    // The record's layer R = 102 stands at 2 here; S = 105 is the second layer it names.
    struct SCase {
        int undo;
        int32_t kind;
        SSentCommand expected; // no command string: nothing travels
    };
    // The value counts from R at 2: "3" is the position above it and "2" its own, while S at 5
    // never appears as a position. Redoing kind 100 sends f 102 and UID 105, the form in which the
    // receiving side adds layer 105 above layer 102.
    const SCase cases[] = {
        {1, 100, {105, 105, "CID_DeleteSpecificLayer", "3"}},
        {0, 100, {102, 105, "Add New Layer", "3"}},
        {1, 102, {105, 105, "CID_DeleteSpecificLayer", "3"}},
        {1, 104, {}},
        {0, 104, {105, 102, "CID_DeleteSpecificLayer", "3"}},
        {1, 106, {}},
        {0, 106, {105, 102, "CID_MergeSpecificLayerDown", "3"}},
        {1, 107, {105, 105, "CID_DeleteSpecificLayer", "3"}},
        {0, 107, {102, 105, "CID_DuplicateSpecificLayer", "3"}},
        {0, 113, {105, 102, "Merge Visible Layers", "2"}},
        {0, 200, {105, 102, "CID_MergeSpecificGroup", "3"}},
        {0, 203, {105, 102, "CID_DeleteSpecificLayer", "3"}},
        {0, 300, {105, 105, "Merge All Layers", "3"}},
        {0, 105, {}},
        {1, 600, {}},
    };
    for (const SCase& c : cases) {
        // Without this, a case that expects nothing would find the message of the case before it.
        m_cSide.m_aSent.clear();
        ASSERT_EQ(m_cCommands.SendUndoRedo(c.undo, c.kind, 102, 105), kErrNone) << c.kind;
        const auto sent = m_cSide.Sent(Type("Acmd"));
        if (c.expected.sCommand.empty()) {
            EXPECT_TRUE(sent.empty()) << "undo " << c.undo << " of " << c.kind;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << "undo " << c.undo << " of " << c.kind;
        EXPECT_EQ(ParseCommand(sent[0]), c.expected) << "undo " << c.undo << " of " << c.kind;
    }
}

TEST_F(CommandReplication, UndoneStrokesFiltersAndPropertiesSendTheLayerNotACommand)
{
    // SetUp made this call before it added its five layers, so it is made again now that they
    // exist.
    ASSERT_EQ(m_cSide.m_cLayers.CreateCollabLayerData(0), kErrNone);
    CLayer& painted = m_cSide.Paint(2);
    // Paints 25 by 17 cells, so that the layer has content to send when its stroke is undone.
    for (int32_t y = 3; y < 20; ++y)
        for (int32_t x = 5; x < 30; ++x)
            CellAt(painted, x, y).m_nColour = 0xFF304050;
    ASSERT_EQ(m_cCommands.SendUndoRedo(1, 0, 102, 0), kErrNone);
    // Blocks are queued as pending messages, so they are looked for here and not among the
    // messages sent.
    EXPECT_GT(m_cSide.m_cLayers.PendingMessages(), 0u) << "the stroke's blocks were not queued";
    m_cSide.m_aSent.clear();
    ASSERT_EQ(m_cCommands.SendUndoRedo(1, 500, 102, 0), kErrNone);
    EXPECT_EQ(m_cSide.Sent(Type("lypm")).size(), 1u);
    m_cSide.m_aSent.clear();
    // Kind 110 sends the properties of every layer, six messages here, where kind 500 above sent
    // those of one layer.
    ASSERT_EQ(m_cCommands.SendUndoRedo(0, 110, 102, 0), kErrNone);
    EXPECT_EQ(m_cSide.Sent(Type("lypm")).size(), size_t(m_cSide.Layers().LayerCount()));
    EXPECT_TRUE(m_cSide.Sent(Type("Acmd")).empty());
    // A layer of the friend's: its blocks are the friend's to send.
    m_cSide.m_aSent.clear();
    // The strokes above left messages pending, so the count is compared with this one and not with
    // 0.
    const size_t pending = m_cSide.m_cLayers.PendingMessages();
    m_cSide.Layers().Layer(3)->m_fOwned = 0;
    CellAt(m_cSide.Paint(3), 4, 4).m_nColour = 0xFF102030;
    ASSERT_EQ(m_cCommands.SendUndoRedo(1, 0, 103, 0), kErrNone);
    EXPECT_EQ(m_cSide.m_cLayers.PendingMessages(), pending);
}

TEST_F(CommandReplication, TheFriendsLayerBecomesTheKindItBecameThere)
{
    // Builds the payload of a conversion: UID, layer type, name length and name. It goes through
    // Receive, which picks the handler by message type.
    const auto converted = [&](uint32_t uid, uint32_t type, const std::string& name) {
        std::vector<uint8_t> bytes;
        CCollabMessage::AppendU32(bytes, uid);
        CCollabMessage::AppendU32(bytes, type);
        CCollabMessage::AppendU32(bytes, uint32_t(name.size()));
        bytes.insert(bytes.end(), name.begin(), name.end());
        CCollabMessage::CReader reader(bytes);
        return m_cCommands.Receive(Type("lycv"), reader);
    };
    CLayerManager& layers = m_cSide.Layers();
    // Conversions apply to layers this side does not own, so these three become the friend's, and
    // layer 1 stays this side's own for the refusal below.
    for (int32_t i : {2, 3, 4})
        layers.Layer(i)->m_fOwned = 0;
    ASSERT_EQ(converted(103, CLayerBase::kText, "words"), kErrNone);
    ASSERT_EQ(layers.Layer(3)->LayerType(), CLayerBase::kText);
    EXPECT_EQ(layers.LayerUID(3), 103u);
    EXPECT_EQ(layers.Layer(3)->m_fOwned, 0);
    EXPECT_EQ(layers.Layer(3)->m_sName.Utf8(), "words");
    // The layer must still have its sync data after the change of kind.
    EXPECT_NE(CCollabLayerMessages::SyncOf(layers.Layer(3)), nullptr);
    // A sticker of the friend's stays a paint layer here; only its name follows.
    ASSERT_EQ(converted(104, CLayerBase::kSticker, "sticker"), kErrNone);
    EXPECT_EQ(layers.Layer(4)->LayerType(), CLayerBase::kPaint);
    EXPECT_EQ(layers.Layer(4)->m_sName.Utf8(), "sticker");
    // This side's own layer, a group marker and an unknown layer stay as they are.
    ASSERT_EQ(converted(101, CLayerBase::kText, "mine"), kErrNone);
    // Layer 2 is the friend's too, so it is the group type that stops this one and not the
    // ownership.
    ASSERT_EQ(converted(102, CLayerBase::kGroupOpen, "group"), kErrNone);
    ASSERT_EQ(converted(999, CLayerBase::kText, "none"), kErrNone);
    EXPECT_EQ(layers.Layer(1)->LayerType(), CLayerBase::kPaint);
    EXPECT_NE(layers.Layer(1)->m_sName.Utf8(), "mine");
    EXPECT_EQ(layers.Layer(2)->LayerType(), CLayerBase::kPaint);
    // Still the six layers of SetUp: a conversion takes the old layer's place, and the unknown UID
    // 999 adds none.
    EXPECT_EQ(layers.LayerCount(), 6);
    EXPECT_TRUE(m_cSide.m_aSent.empty()) << "applying the friend's conversion sent something back";
    // Three bytes are too few for the UID that comes first.
    std::vector<uint8_t> cut{1, 2, 3};
    CCollabMessage::CReader reader(cut);
    EXPECT_EQ(m_cCommands.Receive(Type("lycv"), reader), kErrFileReadWrite);

    // Converting one of this side's layers tells the friend.
    ASSERT_EQ(m_cCommands.SendConvertLayer(101, CLayerBase::kPaint), kErrNone);
    // Nothing had been sent up to the check above, so this one message comes from
    // SendConvertLayer.
    EXPECT_EQ(m_cSide.Sent(Type("lycv")).size(), 1u);
}
