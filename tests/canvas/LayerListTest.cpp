// The layer list: groups, the active entry, deletion, UIDs and names.
#include "../support/TestStrings.h"
#include "app/AppStrings.h"
#include "canvas/CLayerManager.h"
#include "framework/CAppMac.h"
#include "platform/PlatformBackend.h"
#include "platform/headless/HeadlessBackend.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Checks the bookkeeping of the flat layer list in which CLayerManager keeps its groups. Entries
// run from the bottom up and a group is a pair of markers, the end (3) below its start (1 open, 2
// closed), so {3, 0, 1} is one paint layer inside a group. Tests build such a list from type
// numbers, change it through the manager, and then check the group table, the active index, the
// UIDs or the order of types. Fields written directly take effect in the table only after
// RebuildLayerGroupInfo. The name tests add an application, because the copy word comes from its
// string table.
constexpr int32_t kSide = 8;

// A manager whose list holds the types from the bottom up.
class LayerList : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_Manager.Create(kSide, kSide), kErrNone); }

    void Build(const std::vector<int32_t>& types)
    {
        // Inserting at index i, the current count, puts each entry on top, so the position in the
        // vector is the index in the list.
        for (size_t i = 0; i < types.size(); ++i)
            ASSERT_EQ(m_Manager.AddLayerNoUndo(int32_t(i), types[i]), kErrNone);
    }

    std::vector<int32_t> Types() const
    {
        std::vector<int32_t> types;
        for (int32_t i = 0; i < m_Manager.LayerCount(); ++i)
            types.push_back(m_Manager.Layer(i)->m_nLayerType);
        return types;
    }

    void Name(int32_t index, const char16_t* name) { m_Manager.Layer(index)->m_sName = S(name); }

    CLayerManager m_Manager;
};

TEST_F(LayerList, TypesOutsideTheKnownOnesAreRefusedWithoutChange)
{
    Build({0});
    for (int32_t type : {-2, 6, 100})
        EXPECT_EQ(m_Manager.AddLayerNoUndo(1, type), kErrBadParam) << type;
    // The one valid layer is there so that an entry added in spite of the error code would show in
    // the count.
    EXPECT_EQ(m_Manager.LayerCount(), 1);
}

TEST_F(LayerList, MarkersGetTheirNameAndPassThroughBlend)
{
    Build({3, 0, 1});
    EXPECT_EQ(m_Manager.Layer(0)->m_sName, S(u"</Layer group>"));
    EXPECT_EQ(m_Manager.Layer(2)->m_nBlendMode, CLayerManager::kPassThroughBlend);
    EXPECT_EQ(m_Manager.Layer(1)->Width(), kSide);
}

TEST_F(LayerList, GroupTableCarriesDepthStartOpacityAndShownFlags)
{
    // paint, end, paint, end, paint, closed start, open start, paint
    Build({0, 3, 0, 3, 0, 2, 1, 0});
    // The opacity goes on the outer start and the hidden flag on the inner one, so layer 4 shows
    // values inherited from two different levels.
    m_Manager.Layer(6)->m_rOpacity = 0.5f;
    m_Manager.Layer(5)->m_fVisible = 0;
    // The two fields were set behind the manager's back, so the table has to be rebuilt by hand
    // before it is read.
    m_Manager.RebuildLayerGroupInfo();
    // A start marker has the depth of the place it stands in, while an end marker has the depth of
    // its group's content. From the top: the outer start 6 is at 0, the inner start 5 at 1, layer
    // 4 and end 3 at 2, layer 2 and end 1 back at 1.
    const int32_t expectedDepth[] = {0, 1, 1, 2, 2, 1, 0, 0};
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(m_Manager.Layer(i)->m_nGroupDepth, expectedDepth[i]) << i;
    EXPECT_EQ(m_Manager.Layer(4)->m_nGroupStartIndex, 5);
    // Layer 4 is not shown in the list because its group is closed (type 2). That is separate from
    // the visibility checked next, which it loses through the hidden flag of entry 5.
    EXPECT_EQ(m_Manager.Layer(4)->m_fShownInList, 0);
    EXPECT_EQ(m_Manager.Layer(4)->m_fEffectivelyVisible, 0);
    EXPECT_FLOAT_EQ(m_Manager.Layer(4)->m_rEffectiveOpacity, 0.5f);
    EXPECT_EQ(m_Manager.Layer(3)->m_nGroupStartIndex, 5) << "an end marker names its own start";
    EXPECT_EQ(m_Manager.Layer(3)->m_fShownInList, 1) << "an end marker shows as its group does";
    EXPECT_EQ(m_Manager.Layer(1)->m_nGroupStartIndex, 6);
    EXPECT_EQ(m_Manager.Layer(0)->m_nGroupStartIndex, -1);
    // The search has to count nested pairs: going down from 6 it meets the end at 3 first, but
    // that one belongs to start 5. An entry that is no start, such as 4, gives its own index.
    EXPECT_EQ(m_Manager.GroupEndIndex(6), 1);
    EXPECT_EQ(m_Manager.GroupEndIndex(5), 3);
    EXPECT_EQ(m_Manager.GroupEndIndex(4), 4);
}

TEST_F(LayerList, GroupEndIndexOfAStartWithoutEndIsTheStartItself)
{
    Build({0, 1, 0});
    EXPECT_EQ(m_Manager.GroupEndIndex(1), 1);
}

TEST_F(LayerList, CountsInGroupsFollowTheFilters)
{
    // The outer group runs from start 7 to end 1 and the inner one from start 5 to end 3; layer 0
    // lies outside both.
    Build({0, 3, 0, 3, 0, 1, 0, 1});
    struct SCase {
        int32_t group, content, direct, count;
    };
    // Group -1 means the whole list. Group 7 counts entries 2 to 6, which is 5 without its own two
    // markers; content and direct together leave layers 2 and 6. Entry 4 is no group and gives 0.
    const SCase cases[] = {{-1, 0, 0, 8}, {-1, 1, 0, 4}, {-1, 0, 1, 2}, {-1, 1, 1, 1},
                           {7, 0, 0, 5},  {7, 1, 1, 2},  {5, 0, 0, 1},  {4, 0, 0, 0}};
    for (const SCase& c : cases) {
        // The count starts at -5 so that a query that writes nothing fails, even where 0 is
        // expected.
        CLayerGroupCountInfo query{c.group, c.content, c.direct, -5};
        m_Manager.GetLayerCountInGroup(query);
        EXPECT_EQ(query.m_nCount, c.count) << c.group << " " << c.content << " " << c.direct;
    }
}

TEST_F(LayerList, DeletingTheActiveLayerActivatesTheOneBelow)
{
    Build({0, 0, 0});
    m_Manager.SetActiveLayer(2);
    m_Manager.DeleteLayerNoUndo(2);
    EXPECT_EQ(m_Manager.ActiveIndex(), 1);
    m_Manager.SetActiveLayer(0);
    // Nothing lies below index 0, so the remaining layer moves down into the place and becomes
    // active.
    m_Manager.DeleteLayerNoUndo(0);
    EXPECT_EQ(m_Manager.ActiveIndex(), 0);
    EXPECT_EQ(m_Manager.LayerCount(), 1);
}

TEST_F(LayerList, DeletingAGroupHoldingTheActiveLayerActivatesTheLowestContentBelow)
{
    // paint, paint, end, paint (active), start, paint
    Build({0, 0, 3, 0, 1, 0});
    m_Manager.SetActiveLayer(3);
    // Removes entries 2 to 4, both markers included. Old entries 0, 1 and 5 remain, and of the two
    // below the group the lower one is taken.
    m_Manager.DeleteGroupNoUndo(4);
    EXPECT_EQ(Types(), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(m_Manager.ActiveIndex(), 0) << "the bottom-most, not the nearest";
}

TEST_F(LayerList, DeletingAGroupWithNothingBelowActivatesTheHighestContentAbove)
{
    // end, paint (active), start, paint, paint
    Build({3, 0, 1, 0, 0});
    m_Manager.SetActiveLayer(1);
    // Deleting a start marker as a layer takes its whole group along, here entries 0 to 2. Old
    // entries 3 and 4 become 0 and 1, and the upper one is made active.
    m_Manager.DeleteLayerNoUndo(2);
    EXPECT_EQ(Types(), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(m_Manager.ActiveIndex(), 1);
}

TEST_F(LayerList, WhatMayBeDeleted)
{
    Build({0});
    EXPECT_EQ(m_Manager.LayerCanBeDeleted(0), 0) << "the only content layer";
    CLayerManager other;
    ASSERT_EQ(other.Create(kSide, kSide), kErrNone);
    // From the bottom: a text layer, then a group holding one paint layer.
    for (int32_t i = 0; i < 4; ++i)
        ASSERT_EQ(other.AddLayerNoUndo(i, std::vector<int32_t>{4, 3, 0, 1}[size_t(i)]), kErrNone);
    // The two rules differ. A text layer is enough to let the single paint layer 2 go, but
    // deleting the whole group needs a paint layer outside it, which arrives at index 4 below.
    EXPECT_EQ(other.LayerCanBeDeleted(3), 0) << "only a text layer outside the group";
    EXPECT_EQ(other.LayerCanBeDeleted(2), 1) << "another content layer exists";
    EXPECT_EQ(other.LayerCanBeDeleted(1), 0) << "an end marker never";
    ASSERT_EQ(other.AddLayerNoUndo(4, 0), kErrNone);
    EXPECT_EQ(other.LayerCanBeDeleted(3), 1) << "a paint layer above the group";
    other.Layer(4)->m_fLockAll = 1;
    EXPECT_EQ(other.LayerCanBeDeleted(4), 0) << "a locked layer";
}

TEST_F(LayerList, AMarkerActiveAfterARebuildGivesWayToTheNearestContentLayer)
{
    Build({0, 3, 0, 1});
    // A marker can be active until the rebuild. The rebuild then moves to the nearest content
    // layer, unlike a group deletion, which goes to the bottom-most one.
    m_Manager.SetActiveLayer(3);
    m_Manager.RebuildLayerGroupInfo();
    EXPECT_EQ(m_Manager.ActiveIndex(), 2);
}

TEST_F(LayerList, NoRebuildWhileAPaintingFileIsRead)
{
    Build({0});
    // The flag is static and so shared by all managers; it has to be 0 again before other tests
    // add layers.
    CLayerManager::m_fProjectFileIOActive = 1;
    ASSERT_EQ(m_Manager.AddLayerNoUndo(1, 1), kErrNone);
    ASSERT_EQ(m_Manager.AddLayerNoUndo(2, 0), kErrNone);
    CLayerManager::m_fProjectFileIOActive = 0;
    EXPECT_EQ(m_Manager.Layer(0)->m_nGroupStartIndex, -1);
    EXPECT_EQ(m_Manager.Layer(2)->m_nGroupDepth, 0) << "the table is the reader's to rebuild";
    m_Manager.RebuildLayerGroupInfo();
    // The start at index 1 has no end marker, so its group takes in what lies below it, layer 0
    // included.
    EXPECT_EQ(m_Manager.Layer(0)->m_nGroupStartIndex, 1);
}

TEST_F(LayerList, UIDRepairRenumbersRepeatsAndMissingOnes)
{
    Build({0, 0, 0, 0});
    const uint32_t uids[] = {7, 9, 7, 0};
    // Written straight into the fields, because SetLayerUID would raise the counter as well.
    for (int32_t i = 0; i < 4; ++i)
        m_Manager.Layer(i)->m_nUID = uids[i];
    m_Manager.VerifyLayerUIDIntegrity();
    // The highest UID in use is 9, so new numbers begin at 10. Of the two entries with 7 the upper
    // one keeps it.
    EXPECT_EQ(m_Manager.LayerUID(0), 10u) << "the lower twin goes above the highest UID";
    EXPECT_EQ(m_Manager.LayerUID(1), 9u);
    EXPECT_EQ(m_Manager.LayerUID(2), 7u);
    EXPECT_EQ(m_Manager.LayerUID(3), 11u) << "the topmost entry is repaired too";
    EXPECT_GE(CLayerBase::m_nNextLayerUID, 12u);
    EXPECT_EQ(m_Manager.LayerIndexByUID(11), 3);
    // 0 is the answer for an index outside the list; as a layer's own UID it counts as missing.
    EXPECT_EQ(m_Manager.LayerUID(9), 0u);
    m_Manager.Layer(1)->m_nUID = 0xFFFFFFFEu;
    m_Manager.VerifyLayerUIDIntegrity();
    // The huge value is left out when the highest UID is sought. The others are 10, 7 and 11, so
    // the new number is 12.
    EXPECT_EQ(m_Manager.LayerUID(1), 12u) << "a UID that would wrap the counter is renumbered";
}

TEST_F(LayerList, SetLayerUIDRaisesTheGenerator)
{
    Build({0});
    m_Manager.SetLayerUID(0, 5000);
    EXPECT_EQ(m_Manager.LayerUID(0), 5000u);
    EXPECT_GE(CLayerBase::m_nNextLayerUID, 5001u);
    m_Manager.SetLayerUID(1, 6000);
    EXPECT_EQ(m_Manager.LayerUID(0), 5000u) << "an index past the end changes nothing";
}

// One row of the naming table: the names already in the list, the name asked for and the result.
// Mode 0 counts a number up, mode 1 adds the copy word.
struct SNameCase {
    std::vector<std::u16string> existing;
    std::u16string base;
    int copyMode;
    std::u16string expected; // "C" stands for the copy word
};

// Names need the string table's copy word, so an application holds one.
class UniqueNames : public LayerList, public ::testing::WithParamInterface<SNameCase> {
protected:
    void SetUp() override
    {
        LayerList::SetUp();
        // The backend is selected before the application is made, and the application must exist
        // before its string table can take the copy word.
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_pApp = std::make_unique<CApp>();
        ASSERT_EQ(m_pApp->StringTable().AddEntry(3000000295u, S(u"Copy"), S(u"CopyWord")), kErrNone);
    }

    std::unique_ptr<CApp> m_pApp;
};

std::u16string WithCopyWord(const std::u16string& text)
{
    // Read through AppString, so the expected names use the same word as the manager does.
    const gCString copyWord = AppString(3000000295u);
    const std::u16string word(reinterpret_cast<const char16_t*>(copyWord.Units()), size_t(copyWord.Length()));
    std::u16string out;
    // Each capital C is replaced, so a row must not use that letter for anything else. "Sky C 1"
    // becomes "Sky Copy 1" if the word is "Copy".
    for (char16_t c : text)
        out += c == u'C' ? word : std::u16string(1, c);
    return out;
}

TEST_P(UniqueNames, NoEntryHasTheName)
{
    const SNameCase& c = GetParam();
    for (size_t i = 0; i < c.existing.size(); ++i) {
        ASSERT_EQ(m_Manager.AddLayerNoUndo(int32_t(i), 0), kErrNone);
        Name(int32_t(i), WithCopyWord(c.existing[i]).c_str());
    }
    EXPECT_EQ(m_Manager.CreateUniqueLayerName(S(WithCopyWord(c.base).c_str()), c.copyMode),
              S(WithCopyWord(c.expected).c_str()));
}

// Mode 0 raises a trailing number even when the name is free ("L 1" gives "L 2") and goes on past
// names in use; without a number it starts at 1. An existing "l 2  " blocks "L 2", so case and
// outer spaces do not count. Mode 1 adds the copy word, but after a copy word, with or without a
// number, it counts on: "Sky C" gives "Sky C 1". In "Sky C x" the word is not at the end, so
// another is added. A blank name stays empty.
INSTANTIATE_TEST_SUITE_P(
    Table, UniqueNames,
    ::testing::Values(SNameCase{{}, u"L 1", 0, u"L 2"}, SNameCase{{u"L 2"}, u"L 1", 0, u"L 3"},
                      SNameCase{{u"l 2  "}, u"L 1", 0, u"L 3"}, SNameCase{{u"L 1"}, u"L 1", 0, u"L 2"},
                      SNameCase{{u"L 2", u"L 3"}, u"L 1", 0, u"L 4"}, SNameCase{{}, u"  Sky\t", 0, u"Sky 1"},
                      SNameCase{{u"Sky"}, u"Sky", 1, u"Sky C"}, SNameCase{{u"Sky C"}, u"Sky C", 1, u"Sky C 1"},
                      SNameCase{{u"Sky C 1"}, u"Sky C 1", 1, u"Sky C 2"},
                      SNameCase{{u"Sky C x"}, u"Sky C x", 1, u"Sky C x C"},
                      SNameCase{{u"Sky", u"Sky C"}, u"Sky", 1, u"Sky C 1"}, SNameCase{{}, u" \t\r\n ", 0, u""},
                      SNameCase{{}, u" \t ", 1, u""}));

} // namespace
