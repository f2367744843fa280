// The layer manager's data messages: each id reaches its operation, records
// the undo it should and sends the notices it should; refusals change nothing.
#include "LayerFixture.h"
#include "canvas/CCanvasUndo.h"
#include "canvas/CLayerBlend.h"
#include "canvas/CLayerManager.h"
#include "canvas/LayerMessageIDs.h"
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using layertest::CRecordingModule;

// Sends messages to a layer manager through ProcessData and watches three places: the list itself,
// an undo object that writes down a number per record, and two modules that record the notices
// sent to them. The set flag chooses between writing and reading. Some messages take a property
// record, others take no data and carry an index, type or colour in the size argument. A table
// covers messages that can be judged by their result, records and final list; the tests after it
// cover notices, reads, sequences of messages and failing undo.
constexpr int32_t P = CLayerBase::kPaint, T = CLayerBase::kText, S = CLayerBase::kGroupOpen,
                  C = CLayerBase::kGroupClosed, E = CLayerBase::kGroupEnd;
constexpr uint32_t kLockedNotice = 0xff0010dd, kAboutToChange = 0xff00000d, kCommitStencil = 0xff0010b6;

// Writes down the kinds of the undo records the messages make: 110 layer
// properties, 120 + index a visibility change (119 for solo), 100 a layer
// added, 102 added for a tool, 202 a group added, 104 deleted, 105 moved, 106
// merged, 107 copied, 111 turned into paint.
class CUndoKinds : public CCanvasUndo {
public:
    // These answer success without being written down, so the list of kinds holds just the records
    // that the tests compare.
    int StartProtect(int) override { return kErrNone; }
    int EndProtect() override { return kErrNone; }
    int ProtectArea(CLayerNavs*, const gCRect&) override { return kErrNone; }
    int ProtectLayer(int32_t, int) override { return kErrNone; }
    int RestoreLayerDataFromStrokeBuffer(CLayerNavs*, CRegion&) override { return kErrNone; }
    int ProtectLayerParamData(int32_t) override { return Note(110); }
    // An index of -1 gives 119, which is how a solo change is told from hiding a single entry.
    int ProtectHideLayer(int32_t index, CLayerManager&) override { return Note(120 + index); }
    // The second argument is the type of the added entry; either form of start marker counts as a
    // group.
    int LayerAdded(int32_t, int32_t kind) override { return Note(kind == S || kind == C ? 202 : 100); }
    int LayerAutoAdded(int32_t, int32_t) override { return Note(102); }
    int ProtectLayer(int32_t, CLayerBase*, gCProgress*) override { return Note(104); }
    int ProtectMovedLayer(int32_t, int32_t, CLayerBase*) override { return Note(105); }
    int ProtectMergedLayer(int32_t, CLayerBase*, CLayerBase*, gCProgress*) override { return Note(106); }
    int ProtectCopiedLayer(int32_t, int32_t, CLayerBase*, uint32_t) override { return Note(107); }
    int ProtectConvertLayerToPaint(int32_t) override { return Note(111); }

    // Writes the kind down even when the answer is an error, so a test can make a record fail and
    // still see that it was asked for.
    int Note(int kind)
    {
        m_aKinds.push_back(kind);
        return m_nAnswer;
    }
    std::vector<int> m_aKinds;
    // What the noted records return. Set it after Build to test a failing undo.
    int m_nAnswer = kErrNone;
};

// Connects one manager to the recording undo object and to two recording modules, so a test can
// tell notices sent to the backbone from those sent to the UI.
class LayerMessages : public layertest::LayerTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, and the undo object and the modules are connected
        // after it.
        LayerTest::SetUp();
        ASSERT_EQ(m_Layers.Create(8, 8), kErrNone);
        m_Layers.SetUndo(&m_Undo);
        gCCmdTarget::SetBackboneModule(&m_Backbone);
        gCCmdTarget::SetUIModule(&m_UI);
    }

    // Entries of these types, bottom up; the bottom one active.
    void Build(const std::vector<int32_t>& types)
    {
        for (size_t i = 0; i < types.size(); ++i)
            ASSERT_EQ(m_Layers.AddLayerNoUndo(int32_t(i), types[i]), kErrNone);
        m_Layers.RebuildLayerGroupInfo();
        // Gives the tests a known start: new entries go in above index 0, and choosing index 0
        // again is no change.
        m_Layers.SetActiveLayer(0);
    }

    // The size argument has two meanings. With data it is the size of the record; without data it
    // carries the value itself, as in index 9 for kLayerMsgActive or a type for kLayerMsgAdd.
    int Send(uint32_t id, const void* data, int64_t size, int set)
    {
        return m_Layers.ProcessData(int(id), data, size, set);
    }
    // Takes the record by reference, because a read (set 0) puts its answer into it.
    int SendProp(uint32_t id, SLayerProp& prop, int set) { return Send(id, &prop, sizeof prop, set); }
    // For messages whose value is a float, such as opacity; the two-argument constructor fills the
    // integer value instead.
    static SLayerProp RealProp(int32_t index, float value)
    {
        SLayerProp prop;
        prop.m_nLayerIndex = index;
        prop.m_rValue = value;
        return prop;
    }
    std::vector<int32_t> Types() const
    {
        std::vector<int32_t> types;
        for (int32_t i = 0; i < m_Layers.LayerCount(); ++i)
            types.push_back(m_Layers.Layer(i)->LayerType());
        return types;
    }

    CLayerManager m_Layers;
    CUndoKinds m_Undo;
    CRecordingModule m_Backbone, m_UI;
};

// One message on a small list: what it returns, the undo records it makes
// and what it changed.
struct SRouteCase {
    const char* m_pName;
    std::vector<int32_t> m_aTypes;
    // Changes the list directly and not by messages, so it adds nothing to the undo kinds compared
    // later.
    std::function<void(CLayerManager&)> m_Prepare;
    std::function<int(CLayerManager&)> m_Send;
    int m_nResult;
    // Compared as a whole and in order: an empty list says that the message must make no record at
    // all.
    std::vector<int> m_aUndoKinds;
    std::function<void(CLayerManager&)> m_Check;
};

class LayerMessageRoutes : public LayerMessages, public ::testing::WithParamInterface<SRouteCase> { };

// The check comes last and sees the list as the message left it; result and undo kinds are
// compared before it, without stopping the test.
TEST_P(LayerMessageRoutes, ReachTheirOperation)
{
    const SRouteCase& c = GetParam();
    Build(c.m_aTypes);
    c.m_Prepare(m_Layers);
    EXPECT_EQ(c.m_Send(m_Layers), c.m_nResult);
    EXPECT_EQ(m_Undo.m_aKinds, c.m_aUndoKinds);
    c.m_Check(m_Layers);
}

// A free function, since the lambdas in the table are given just the manager and have no fixture
// to call.
int SendReal(CLayerManager& l, uint32_t id, int32_t index, float value)
{
    SLayerProp prop;
    prop.m_nLayerIndex = index;
    prop.m_rValue = value;
    return l.ProcessData(int(id), &prop, sizeof prop, 1);
}

int SendInt(CLayerManager& l, uint32_t id, int32_t index, int32_t value)
{
    SLayerProp prop(index, value);
    return l.ProcessData(int(id), &prop, sizeof prop, 1);
}

// Stands in for either the preparation or the check of a case that needs none.
void Nothing(CLayerManager&) {}

// Locks entry 1, so a case that uses it needs a list of at least two.
void Lock(CLayerManager& l)
{
    l.Layer(1)->m_fLockAll = 1;
}

// Blend mode messages carry the string ID found in the second column of the translation table, not
// the mode number. Taking it from the table keeps the cases right if the IDs change.
const int32_t kMultiplyStringID = CLayerBlend::m_anBlendModeTranslationTable[CLayerBlend::kMultiply][1];
const int32_t kReplaceStringID = CLayerBlend::m_anBumpBlendModeTranslationTable[CLayerBlend::kBumpReplace][1];

// A result of kErrNone does not show that something was done. Setting the opacity of a locked
// layer returns it too, and the refusal shows in the missing record and the unchanged value.
// Values are treated differently as well: 3.0 is brought down to 1.0 and recorded, while a NaN
// gives kErrBadParam and no record.
INSTANTIATE_TEST_SUITE_P(
    Table, LayerMessageRoutes,
    ::testing::Values(
        SRouteCase{"OpacityIsRecordedAsAPropertyChange", {P, P}, Nothing,
                   [](CLayerManager& l) { return SendReal(l, kLayerMsgOpacity, 1, 0.25f); }, kErrNone, {110},
                   [](CLayerManager& l) { EXPECT_EQ(l.Layer(1)->m_rOpacity, 0.25f); }},
        SRouteCase{"OpacityAboveOneIsKeptAtOne", {P}, Nothing,
                   [](CLayerManager& l) { return SendReal(l, kLayerMsgOpacity, 0, 3.0f); }, kErrNone, {110},
                   [](CLayerManager& l) { EXPECT_EQ(l.Layer(0)->m_rOpacity, 1.0f); }},
        SRouteCase{"AnOpacityThatIsNoNumberIsRefused", {P}, Nothing,
                   [](CLayerManager& l) { return SendReal(l, kLayerMsgOpacity, 0, std::nanf("")); }, kErrBadParam,
                   {}, [](CLayerManager& l) { EXPECT_EQ(l.Layer(0)->m_rOpacity, 1.0f); }},
        SRouteCase{"OpacityOfALockedLayerIsRefused", {P, P}, Lock,
                   [](CLayerManager& l) { return SendReal(l, kLayerMsgOpacity, 1, 0.5f); }, kErrNone, {},
                   [](CLayerManager& l) { EXPECT_EQ(l.Layer(1)->m_rOpacity, 1.0f); }},
        SRouteCase{"BlendModeByItsStringID", {P, P}, Nothing,
                   [](CLayerManager& l) { return SendInt(l, kLayerMsgBlendMode, 1, kMultiplyStringID); }, kErrNone,
                   {110}, [](CLayerManager& l) { EXPECT_EQ(l.Layer(1)->m_nBlendMode, CLayerBlend::kMultiply); }},
        SRouteCase{"AnUnknownStringIDSetsTheTablesFirstMode", {P},
                   [](CLayerManager& l) { l.Layer(0)->m_nBlendMode = CLayerBlend::kScreen; },
                   [](CLayerManager& l) { return SendInt(l, kLayerMsgBlendMode, 0, 12345); }, kErrNone, {110},
                   [](CLayerManager& l) { EXPECT_EQ(l.Layer(0)->m_nBlendMode, CLayerBlend::kNormal); }},
        SRouteCase{"BumpBlendModeByItsStringID", {P}, Nothing,
                   [](CLayerManager& l) { return SendInt(l, kLayerMsgBumpBlendMode, 0, kReplaceStringID); },
                   kErrNone, {110},
                   [](CLayerManager& l) { EXPECT_EQ(l.Layer(0)->m_nBumpBlendMode, CLayerBlend::kBumpReplace); }},
        SRouteCase{"ALockedLayerCanBeRenamed", {P, P}, Lock,
                   [](CLayerManager& l) {
                       // The record holds a pointer to this string, so the string has to live
                       // until ProcessData returns.
                       gCString name;
                       name.CopyString("Sky");
                       SLayerProp prop;
                       prop.m_nLayerIndex = 1;
                       prop.m_pValue = &name;
                       return l.ProcessData(int(kLayerMsgName), &prop, sizeof prop, 1);
                   },
                   kErrNone, {110},
                   [](CLayerManager& l) {
                       // Built again for the comparison, as the string that was sent ended with
                       // its lambda.
                       gCString sky;
                       sky.CopyString("Sky");
                       EXPECT_TRUE(l.Layer(1)->m_sName == sky);
                   }},
        SRouteCase{"ARenameWithoutAStringIsRefused", {P}, Nothing,
                   [](CLayerManager& l) { return SendInt(l, kLayerMsgName, 0, 0); }, kErrBadParam, {}, Nothing},
        SRouteCase{"LockFlagsCarryNoEditTest", {P, P}, Lock,
                   [](CLayerManager& l) { return SendReal(l, kLayerMsgPreservePixels, 1, 1.0f); }, kErrNone, {110},
                   [](CLayerManager& l) { EXPECT_EQ(l.Layer(1)->m_fPreservePixels, 1); }},
        SRouteCase{"HidingALayer", {P, P}, Nothing,
                   [](CLayerManager& l) { return SendReal(l, kLayerMsgVisible, 1, 0.0f); }, kErrNone, {121},
                   [](CLayerManager& l) { EXPECT_EQ(l.Layer(1)->m_fVisible, 0); }},
        SRouteCase{"HidingALockedLayerIsRefused", {P, P}, Lock,
                   [](CLayerManager& l) { return SendReal(l, kLayerMsgVisible, 1, 0.0f); }, kErrNone, {},
                   [](CLayerManager& l) { EXPECT_EQ(l.Layer(1)->m_fVisible, 1); }},
        SRouteCase{"DeletingTheOnlyEntryDoesNothing", {P}, Nothing,
                   [](CLayerManager& l) { return l.ProcessData(int(kLayerMsgDelete), nullptr, 0, 1); }, kErrNone, {},
                   [](CLayerManager& l) { EXPECT_EQ(l.LayerCount(), 1); }},
        SRouteCase{"DeletingOneOfTwo", {P, P}, Nothing,
                   [](CLayerManager& l) { return l.ProcessData(int(kLayerMsgDelete), nullptr, 1, 1); }, kErrNone,
                   {104}, [](CLayerManager& l) { EXPECT_EQ(l.LayerCount(), 1); }},
        SRouteCase{"AddingAGroupPutsBothMarkersAboveTheActiveLayer", {P, P}, Nothing,
                   [](CLayerManager& l) { return l.ProcessData(int(kLayerMsgAdd), nullptr, S, 1); }, kErrNone, {202},
                   [](CLayerManager& l) {
                       // The active layer is entry 0, so the new markers take indices 1 and 2 and
                       // the old upper layer moves to 3. The assertion also guards the indexing
                       // that follows.
                       ASSERT_EQ(l.LayerCount(), 4);
                       EXPECT_EQ(l.Layer(1)->LayerType(), E);
                       EXPECT_EQ(l.Layer(2)->LayerType(), S);
                       // The end marker must already point at its start marker, so the group info
                       // was brought up to date as part of the message.
                       EXPECT_EQ(l.Layer(1)->m_nGroupStartIndex, 2);
                       EXPECT_EQ(l.ActiveIndex(), 0) << "the active layer stays below the new group";
                   }},
        SRouteCase{"AddingTheDefaultLayerMakesAFreshActiveLayer", {P, P}, Nothing,
                   [](CLayerManager& l) { return l.ProcessData(int(kLayerMsgAdd), nullptr, -1, 1); }, kErrNone, {100},
                   [](CLayerManager& l) {
                       // A size of -1 names no type and gives a paint layer. It goes in directly
                       // above active entry 0, hence index 1, and becomes active, unlike a new
                       // group.
                       ASSERT_EQ(l.LayerCount(), 3);
                       EXPECT_EQ(l.ActiveIndex(), 1);
                       EXPECT_EQ(l.Layer(1)->LayerType(), P);
                       EXPECT_EQ(l.Layer(1)->m_fFreshLayer, 1);
                   }},
        SRouteCase{"AddingForAToolIsRecordedAsAutomatic", {P}, Nothing,
                   [](CLayerManager& l) { return l.ProcessData(int(kLayerMsgAddAutomatic), nullptr, T, 1); },
                   kErrNone, {102}, [](CLayerManager& l) { EXPECT_EQ(l.ActiveLayer()->LayerType(), T); }},
        SRouteCase{"AnUnknownTypeAddsNothing", {P}, Nothing,
                   [](CLayerManager& l) { return l.ProcessData(int(kLayerMsgAdd), nullptr, 7, 1); }, kErrNone, {},
                   [](CLayerManager& l) { EXPECT_EQ(l.LayerCount(), 1); }},
        SRouteCase{"MergingDown", {P, P}, Nothing,
                   [](CLayerManager& l) { return SendInt(l, kLayerMsgMerge, 1, 0); }, kErrNone, {106},
                   [](CLayerManager& l) { EXPECT_EQ(l.LayerCount(), 1); }},
        SRouteCase{"MovingUp", {P, P, P}, Nothing,
                   [](CLayerManager& l) { return SendInt(l, kLayerMsgMove, 0, 2); }, kErrNone, {105}, Nothing},
        SRouteCase{"TurningATextLayerIntoPaint", {P, T}, Nothing,
                   [](CLayerManager& l) { return l.ProcessData(int(kLayerMsgToPaint), nullptr, 1, 1); }, kErrNone,
                   {111}, [](CLayerManager& l) { EXPECT_EQ(l.Layer(1)->LayerType(), P); }},
        SRouteCase{"TurningAnIndexOutsideTheListDoesNothing", {P}, Nothing,
                   [](CLayerManager& l) { return l.ProcessData(int(kLayerMsgToPaint), nullptr, 4, 1); }, kErrNone, {},
                   Nothing}),
    [](const ::testing::TestParamInfo<SRouteCase>& info) { return std::string(info.param.m_pName); });

TEST_F(LayerMessages, PropertyChangesAnnounceThemselvesAndRefusalsSendTheLockedNotice)
{
    Build({P, P});
    ASSERT_EQ(SendReal(m_Layers, kLayerMsgOpacity, 0, 0.5f), kErrNone);
    EXPECT_TRUE(m_Backbone.Saw(kAboutToChange));
    EXPECT_FALSE(m_UI.Saw(kLockedNotice));
    // Empties the record of the first message, so the last check speaks for the refused one alone.
    m_Backbone.m_aIds.clear();
    m_Layers.Layer(0)->m_fPreservePixels = 1;
    // A reply that is no usual result shows that the code comes from the UI module. With the
    // module's default reply, a refusal could not be told from success by its result.
    m_UI.m_nReply = 7;
    EXPECT_EQ(SendReal(m_Layers, kLayerMsgOpacity, 0, 0.25f), 7) << "the notice's answer is returned";
    EXPECT_TRUE(m_UI.Saw(kLockedNotice));
    EXPECT_FALSE(m_Backbone.Saw(kAboutToChange));
}

// A value of -1 asks for solo instead of shown or hidden. The first message hides paint entries 2
// and 4; the second finds them hidden and shows the whole list, including the marker that the test
// hid beforehand. Both are recorded as 119, which is 120 plus an index of -1.
TEST_F(LayerMessages, SoloTwiceHidesTheOthersThenShowsEveryEntry)
{
    Build({P, E, P, S, P});
    m_Layers.Layer(3)->m_fVisible = 0;
    ASSERT_EQ(SendReal(m_Layers, kLayerMsgVisible, 0, -1.0f), kErrNone);
    for (int32_t i : {2, 4})
        EXPECT_EQ(m_Layers.Layer(i)->m_fVisible, 0) << i;
    EXPECT_EQ(m_Layers.Layer(0)->m_fVisible, 1) << "the entry itself is left as it is";
    EXPECT_EQ(m_Layers.Layer(3)->m_fVisible, 0) << "group markers are not hidden";
    ASSERT_EQ(SendReal(m_Layers, kLayerMsgVisible, 0, -1.0f), kErrNone);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(m_Layers.Layer(i)->m_fVisible, 1) << i;
    EXPECT_EQ(m_Undo.m_aKinds, (std::vector<int>{119, 119}));
    EXPECT_TRUE(m_Backbone.Saw(CLayer::kDataLayerChanged));
}

TEST_F(LayerMessages, ChoosingTheActiveLayerAgainSendsNothing)
{
    Build({P, P, P});
    // Build made entry 0 active, so this asks for no change and must stay silent.
    ASSERT_EQ(Send(kLayerMsgActive, nullptr, 0, 1), kErrNone);
    EXPECT_TRUE(m_UI.m_aIds.empty());
    ASSERT_EQ(Send(kLayerMsgActive, nullptr, 9, 1), kErrNone);
    // The order counts as well: the commit notice has to go out before the one saying that the
    // active layer changed.
    EXPECT_EQ(m_UI.m_aIds, (std::vector<uint32_t>{kCommitStencil, kLayerMsgActiveChanged}));
    // Starts at a value that is no index, so a read that wrote nothing would be noticed. Index 9
    // in a list of three must come back as 2.
    int32_t active = -1;
    ASSERT_EQ(Send(kLayerMsgActive, &active, sizeof active, 0), kErrNone);
    EXPECT_EQ(active, 2) << "the index is clamped into the list";
}

TEST_F(LayerMessages, GroupsCloseWithAnythingButOneAndOpenWithOne)
{
    Build({P, E, P, S});
    struct SCase {
        int32_t m_nValue;
        int32_t m_nType;
    };
    // The values run in sequence on the same marker, so opening is tried on a closed group and
    // closing on an open one. A value of 2 closes just as 0 does.
    for (const SCase c : {SCase{0, C}, SCase{1, S}, SCase{2, C}, SCase{1, S}}) {
        SLayerProp prop(3, c.m_nValue);
        ASSERT_EQ(SendProp(kLayerMsgGroupOpen, prop, 1), kErrNone);
        EXPECT_EQ(m_Layers.Layer(3)->LayerType(), c.m_nType) << c.m_nValue;
        // Reading answers with the marker's type, S or C, and not with the 0 or 1 that was
        // written, so a value read here cannot simply be sent back.
        SLayerProp read(3, -1);
        ASSERT_EQ(SendProp(kLayerMsgGroupOpen, read, 0), kErrNone);
        EXPECT_EQ(read.m_nValue, c.m_nType);
    }
    // A paint layer is no error: the message returns kErrNone and leaves the type alone.
    SLayerProp paint(2, 2);
    ASSERT_EQ(SendProp(kLayerMsgGroupOpen, paint, 1), kErrNone);
    EXPECT_EQ(m_Layers.Layer(2)->LayerType(), P) << "only start markers";
}

TEST_F(LayerMessages, RevealOpensEveryClosedGroupAround)
{
    // Two closed groups, one inside the other: the markers at 2 and 4 enclose the paint layer,
    // those at 1 and 5 enclose both. Opening the inner one alone would still leave entry 3 out of
    // the list.
    Build({P, E, E, P, C, C});
    // Makes sure the layer starts out hidden in the list, or the last check would pass without the
    // message doing anything.
    ASSERT_EQ(m_Layers.Layer(3)->m_fShownInList, 0);
    ASSERT_EQ(Send(kLayerMsgReveal, nullptr, 3, 1), kErrNone);
    EXPECT_EQ(m_Layers.Layer(4)->LayerType(), S);
    EXPECT_EQ(m_Layers.Layer(5)->LayerType(), S);
    EXPECT_EQ(m_Layers.Layer(3)->m_fShownInList, 1);
}

TEST_F(LayerMessages, LookUpsByIndexAndUID)
{
    Build({P, P, P});
    SLayerProp uid(1, 0);
    ASSERT_EQ(SendProp(kLayerMsgUIDOfIndex, uid, 0), kErrNone);
    EXPECT_EQ(uid.m_nUID, m_Layers.LayerUID(1));
    SLayerProp index(0, 0);
    index.m_nUID = uid.m_nUID;
    ASSERT_EQ(SendProp(kLayerMsgIndexOfUID, index, 0), kErrNone);
    EXPECT_EQ(index.m_nValue, 1);
    // The index 2 and the UID of entry 1 disagree on purpose: getting entry 1 back shows that the
    // UID decides.
    SLayerProp byUID(2, 0);
    byUID.m_nUID = uid.m_nUID;
    ASSERT_EQ(SendProp(kLayerMsgByUID, byUID, 0), kErrNone);
    EXPECT_EQ(byUID.m_pValue, m_Layers.Layer(1));
    // No UID is given here, so the lookup goes by index, and 7 lies outside the three entries.
    SLayerProp byIndex(7, 0);
    ASSERT_EQ(SendProp(kLayerMsgByUID, byIndex, 0), kErrNone);
    EXPECT_EQ(byIndex.m_pValue, nullptr) << "no entry outside the list";
    // This message uses a record of its own, with room for a name and a type, so its size differs
    // from that of the property record.
    SLayerNameQuery query;
    query.m_nLayerIndex = 2;
    m_Layers.Layer(2)->m_sName.CopyString("Top");
    ASSERT_EQ(Send(kLayerMsgNameAndType, &query, sizeof query, 0), kErrNone);
    EXPECT_TRUE(query.m_sName == m_Layers.Layer(2)->m_sName);
    EXPECT_EQ(query.m_nLayerType, P);
    int32_t count = 0;
    ASSERT_EQ(Send(kLayerMsgCount, &count, sizeof count, 0), kErrNone);
    EXPECT_EQ(count, 3);
}

TEST_F(LayerMessages, AnotherSendersRecordOfAnotherShapePassesUntouched)
{
    // Every backbone message passes the layer manager: an adjustment's record
    // of five 32-bit words, placed on a 4-byte boundary, must not be read as a
    // layer property record (that read is undefined and aborts here).
    Build({P, P});
    // The array starts on an 8-byte boundary, so its second word lies 4 bytes past one. That is
    // where the foreign record begins.
    alignas(8) uint32_t words[6] = {0, 1, 3, 0x40800000u, 0, 1};
    const uint32_t before[5] = {words[1], words[2], words[3], words[4], words[5]};
    // Two of the ids are real layer messages, so the id alone cannot tell whether the data is a
    // layer record; here the size is 5 * 4 = 20 bytes. The results are left open, as what counts
    // is that the words stay the same.
    for (const uint32_t id : {0xFF00111Du, uint32_t(kLayerMsgByUID), uint32_t(kLayerMsgUIDOfIndex)})
        (void)Send(id, &words[1], 5 * sizeof(uint32_t), 0);
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), &words[1]));
}

TEST_F(LayerMessages, ReadsLeaveTheLayerAsItIs)
{
    Build({P, P});
    m_Layers.Layer(1)->m_nBlendMode = CLayerBlend::kMultiply;
    // The lock must not stand in the way of reading, so the three reads below are expected to
    // succeed on a locked layer.
    m_Layers.Layer(1)->m_fLockAll = 1;
    SLayerProp mode(1, 0);
    ASSERT_EQ(SendProp(kLayerMsgBlendMode, mode, 0), kErrNone);
    // Reading gives the string ID, the same form that setting takes, so the value can be sent back
    // as it is.
    EXPECT_EQ(mode.m_nValue, kMultiplyStringID);
    SLayerProp locked = RealProp(1, 0);
    ASSERT_EQ(SendProp(kLayerMsgAnyLock, locked, 0), kErrNone);
    // The lock state comes back in the float value, as 1.0 for locked.
    EXPECT_EQ(locked.m_rValue, 1.0f);
    SLayerProp opacity = RealProp(1, 0);
    ASSERT_EQ(SendProp(kLayerMsgOpacity, opacity, 0), kErrNone);
    EXPECT_EQ(opacity.m_rValue, 1.0f);
    EXPECT_TRUE(m_Undo.m_aKinds.empty());
    EXPECT_FALSE(m_Backbone.Saw(kAboutToChange));
}

// The undo record has to be made before the layer is changed: when it fails, its error is returned
// and the old value still stands. Opacity and visibility make different records, 110 and 120 plus
// the index, so both ways are tried.
TEST_F(LayerMessages, AFailedUndoRecordLeavesTheLayerAsItIs)
{
    Build({P});
    m_Undo.m_nAnswer = kErrFileReadWrite;
    EXPECT_EQ(SendReal(m_Layers, kLayerMsgOpacity, 0, 0.5f), kErrFileReadWrite);
    EXPECT_EQ(m_Layers.Layer(0)->m_rOpacity, 1.0f);
    EXPECT_EQ(SendReal(m_Layers, kLayerMsgVisible, 0, 0.0f), kErrFileReadWrite);
    EXPECT_EQ(m_Layers.Layer(0)->m_fVisible, 1);
}

TEST_F(LayerMessages, PresetColourIsKeptOpaque)
{
    Build({P});
    // The colour travels in the size argument with an alpha of 0. Reading it back gives
    // 0xFF123456: the alpha byte is filled in and the other three stay the same.
    ASSERT_EQ(Send(kLayerMsgPresetColour, nullptr, 0x00123456, 1), kErrNone);
    uint32_t colour = 0;
    ASSERT_EQ(Send(kLayerMsgPresetColour, &colour, sizeof colour, 0), kErrNone);
    EXPECT_EQ(colour, 0xFF123456u);
}

} // namespace
