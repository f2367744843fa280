// Running commands: the tiers, the report of a failing result, the end of a
// transform in progress, and what each family of commands sets on the
// backbone's bus, with the state it reads before.
#include "CommandTestKit.h"
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "canvas/CLayerBase.h"

namespace {

class CommandTiersTest : public CommandFixture {
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        // A painting is open (its id 1), its current layer the fourth.
        m_Bus.Reply(0xFF001216u, int32_t(1));
        m_Bus.Reply(0xFF001004u, int32_t(3));
    }
    // The single set of the id: the test fails when there is none or more.
    SBusCall SetOf(unsigned id) const
    {
        const std::vector<SBusCall> sets = m_Bus.Sets(id);
        EXPECT_EQ(sets.size(), 1u) << std::hex << id;
        return sets.empty() ? SBusCall() : sets.front();
    }
};

constexpr uint32_t kFilePrint = 3001000008u;

TEST_F(CommandTiersTest, AFailingResultIsShownOnceWithTheTextOfItsCodeOrOfItsMessage)
{
    // The text of code 5 is string 1010005, as the program's strings have it.
    const std::string outOfMemory =
        "Generic Failure.\n" + AppString(ZER3AVAzoride::kStrErrorCodes + uint32_t(kErrOutOfMemory)).Utf8();
    ASSERT_FALSE(IsMissingText(AppString(ZER3AVAzoride::kStrErrorCodes + uint32_t(kErrOutOfMemory))));
    m_pApp->StringTable().AddEntry(32u, S(u"Thirty-two."), S(u"ThirtyTwo"));
    m_pApp->StringTable().AddEntry(3000000216u, S(u"No panel."), S(u"PaneNotMade"));
    const struct {
        int nResult;
        const char* pShown; // null: nothing is shown
    } cases[] = {{kErrNone, nullptr},
                 {kErrHandled, nullptr},
                 {kErrOutOfMemory, outOfMemory.c_str()},
                 {32, "Generic Failure.\nThirty-two."},
                 {int(3000000216u), "Generic Failure.\nNo panel."}};
    uint32_t counted = 0;
    for (const auto& c : cases) {
        m_Bus.m_aAnswers[0xFF000009u] = c.nResult;
        const size_t before = m_pDesktop->Alerts().size();
        m_pUI->ExecuteCommand(kFilePrint, 0);
        EXPECT_EQ(m_pUI->CommandCount(), ++counted);
        if (!c.pShown) {
            EXPECT_EQ(m_pDesktop->Alerts().size(), before) << c.nResult;
            continue;
        }
        ASSERT_EQ(m_pDesktop->Alerts().size(), before + 1) << c.nResult;
        EXPECT_EQ(AlertMessages().back(), c.pShown);
    }
}

TEST_F(CommandTiersTest, IdsWithoutACaseDoNothingAndShowNothing)
{
    for (uint32_t id : {3001000001u, 3001000011u, 3001000149u, 3001000376u, 3001000378u, 3001000410u, 3001000429u,
                        3001000470u, 3001000473u, 3001000500u, 3001000508u, 3000000001u, 0xFFFFFFFFu, 0u}) {
        Run(id, 12345);
        EXPECT_TRUE(m_Bus.SetIDs().empty()) << id;
    }
    EXPECT_TRUE(m_pDesktop->Alerts().empty());
    EXPECT_TRUE(PanesLog().empty());
}

TEST_F(CommandTiersTest, ATransformInProgressIsKeptDroppedOrApplied)
{
    const struct {
        uint32_t nCommand;
        int nEnd; // -1: kept
    } cases[] = {{3001000089u, -1}, {3001000453u, -1}, {3001000431u, -1}, {3001000002u, 0},
                 {3001000003u, 0},  {3001000241u, 0},  {3001000110u, 1},  {3001000021u, 1}};
    for (const auto& c : cases) {
        m_Bus.m_aCalls.clear();
        m_Bus.m_aAnswers[0xFF00121Cu] = kErrNone;
        Run(c.nCommand);
        const std::vector<SBusCall> ends = m_Bus.Sets(0xFF00114Fu);
        if (c.nEnd < 0) {
            EXPECT_TRUE(ends.empty()) << c.nCommand;
            continue;
        }
        ASSERT_FALSE(ends.empty()) << c.nCommand;
        EXPECT_EQ(ends.front().nSize, c.nEnd) << c.nCommand;
        EXPECT_EQ(ends.front().pData, m_pUI.get()) << c.nCommand;
    }
}

// How a command hands its value to the bus: the number in the size
// argument, or an int32 or a float record.
enum class EForm { kNumber, kInt, kReal, kAny };

struct SBusCase {
    uint32_t nCommand;
    unsigned nData;
    EForm eForm;
    double rValue;
};

TEST_F(CommandTiersTest, CommandsSetTheirDataWithTheirValue)
{
    const SBusCase cases[] = {
        {3001000008u, 0xFF000009u, EForm::kInt, 0},   // File Print
        {3001000009u, 0xFF000009u, EForm::kInt, 1},   // File Print Preferences
        {3001000010u, 0xFF0010D5u, EForm::kAny, 0},   // Clear Recent File list
        {3001000017u, 0xFF0010C0u, EForm::kAny, 0},   // Remove All References
        {3001000021u, 0xFF001011u, EForm::kNumber, -1}, // Add New Layer
        {3001000035u, 0xFF001011u, EForm::kNumber, 2}, // Add Layer Group
        {3001000022u, 0xFF001012u, EForm::kNumber, 3}, // Delete Layer
        {3001000023u, 0xFF001013u, EForm::kNumber, 3}, // Clear Layer
        {3001000031u, 0xFF001017u, EForm::kAny, 0},   // Merge All Layers
        {3001000039u, 0xFF001004u, EForm::kNumber, 4}, // Select Next Layer
        {3001000040u, 0xFF001004u, EForm::kNumber, 2}, // Select Previous Layer
        {3001000048u, 0xFF00103Cu, EForm::kNumber, 3}, // Merge Visible Layers
        {3001000049u, 0xFF00103Cu, EForm::kNumber, -1}, // Copy Visible Layers
        {3001000054u, 0xFF000039u, EForm::kInt, 4900}, // Oil Brush
        {3001000074u, 0xFF000039u, EForm::kInt, 4922}, // Selection
        {3001000089u, 0xFF000027u, EForm::kAny, 0},   // Canvas Zoom In
        {3001000090u, 0xFF000026u, EForm::kAny, 0},   // Canvas Zoom Out
        {3001000091u, 0xFF00106Du, EForm::kReal, 1.0}, // Canvas Zoom 100
        {3001000095u, 0xFF001075u, EForm::kAny, 0},   // Canvas Reset All
        {3001000103u, 0xFF0011A1u, EForm::kInt, 0},   // Rotate 90 Clockwise
        {3001000104u, 0xFF0011A1u, EForm::kInt, 1},   // Rotate 90 Anticlockwise
        {3001000105u, 0xFF0011A2u, EForm::kAny, 0},   // Rotate 180
        {3001000110u, 0xFF000007u, EForm::kAny, 0},   // Undo
        {3001000111u, 0xFF000008u, EForm::kAny, 0},   // Redo
        {3001000112u, 0xFF00102Fu, EForm::kNumber, 3}, // Cut
        {3001000113u, 0xFF00101Fu, EForm::kNumber, 3}, // Copy
        {3001000114u, 0xFF001020u, EForm::kNumber, 0}, // Paste
        {3001000115u, 0xFF001133u, EForm::kAny, 0},   // Crop To Selection
        {3001000116u, 0xFF001030u, EForm::kNumber, 3}, // Clear
        {3001000213u, 0xFF00003Du, EForm::kNumber, 3}, // Convert Tracing Image To Paint
        {3001000214u, 0xFF000034u, EForm::kReal, 0.5}, // Reset Tracing Scale
        {3001000216u, 0xFF000032u, EForm::kInt, 0},   // a tracing scale mode
        {3001000219u, 0xFF000032u, EForm::kInt, 2},   // the last tracing scale mode
        {3001000240u, 0xFF000013u, EForm::kAny, 0},   // Clean Brush
        {3001000248u, 0xFF00112Eu, EForm::kAny, 0},   // Deselect All
        {3001000249u, 0xFF00112Du, EForm::kAny, 0},   // Select All
        {3001000250u, 0xFF00112Fu, EForm::kAny, 0},   // Invert Selection
        {3001000251u, 0xFF001130u, EForm::kAny, 0},   // Select Layer Contents
        {3001000306u, 0xFF001188u, EForm::kInt, 4},   // Symmetry Mirror
        {3001000307u, 0xFF001188u, EForm::kInt, 3},   // Symmetry Rotate
        {3001000341u, 0xFF0011F1u, EForm::kAny, 0},   // Clear Guides
        {3001000343u, 0xFF0011EDu, EForm::kNumber, 155461}, // Frame Selection
        {3001000345u, 0xFF0011EDu, EForm::kNumber, 155463}, // Frame Selection Y
        {3001000359u, 0xFF00121Au, EForm::kInt, 0},   // Next Document
        {3001000360u, 0xFF00121Au, EForm::kInt, 1},   // Previous Document
        {3001000363u, 0xFF001264u, EForm::kInt, 0},   // Coop Log Out
    };
    for (const SBusCase& c : cases) {
        m_Bus.m_aCalls.clear();
        Run(c.nCommand);
        const SBusCall set = SetOf(c.nData);
        switch (c.eForm) {
        case EForm::kNumber:
            EXPECT_EQ(set.nSize, int64_t(c.rValue)) << c.nCommand;
            break;
        case EForm::kInt:
            EXPECT_EQ(set.nSize, 4) << c.nCommand;
            EXPECT_EQ(set.nInt, int32_t(c.rValue)) << c.nCommand;
            break;
        case EForm::kReal:
            EXPECT_EQ(set.nSize, 4) << c.nCommand;
            EXPECT_FLOAT_EQ(set.rReal, float(c.rValue)) << c.nCommand;
            break;
        case EForm::kAny:
            break;
        }
    }
    EXPECT_TRUE(m_pDesktop->Alerts().empty());
}

TEST_F(CommandTiersTest, LayerPairsNameTheLayerAndItsNeighbour)
{
    Run(3001000024u); // Duplicate Layer
    Run(3001000030u); // Merge Layer Down
    const SBusCall copy = SetOf(0xFF001016u), merge = SetOf(0xFF001014u);
    EXPECT_EQ(copy.prop.m_nLayerIndex, 3);
    EXPECT_EQ(copy.prop.m_nValue, 4);
    EXPECT_EQ(merge.prop.m_nLayerIndex, 3);
    EXPECT_EQ(merge.prop.m_nValue, 2);
}

TEST_F(CommandTiersTest, TheFirstLayerHasNoneBeforeItOrBelowIt)
{
    m_Bus.Reply(0xFF001004u, int32_t(0));
    Run(3001000040u); // Select Previous Layer
    EXPECT_EQ(SetOf(0xFF001004u).nSize, 0);
    Run(3001000030u); // Merge Layer Down
    EXPECT_TRUE(m_Bus.Sets(0xFF001014u).empty());
}

TEST_F(CommandTiersTest, ToolSizeAndPressureStepWithinTheirRanges)
{
    struct SToolSetting {
        uint32_t nKey;
        float rValue;
    };
    const struct {
        uint32_t nCommand;
        float rBefore;
        unsigned nData;
        float rAfter;
    } cases[] = {
        {3001000080u, 4.95f, 0xFF00002Au, 5.0f},  {3001000079u, 1.0f, 0xFF00002Au, 1.01f},
        {3001000082u, 0.05f, 0xFF00002Au, 0.0f},  {3001000081u, 0.5f, 0xFF00002Au, 0.49f},
        {3001000086u, 0.05f, 0xFF001078u, 0.0f},  {3001000084u, 0.95f, 0xFF001078u, 1.0f},
        {3001000083u, 0.5f, 0xFF001078u, 0.51f},
    };
    for (const auto& c : cases) {
        m_Bus.m_aCalls.clear();
        m_Bus.Reply(0xFF00002Au, c.rBefore);
        m_Bus.Reply(0xFF001078u, SToolSetting{3000000052u, c.rBefore});
        Run(c.nCommand);
        const SBusCall set = SetOf(c.nData);
        float after = set.rReal;
        if (c.nData == 0xFF001078u) {
            EXPECT_EQ(uint32_t(set.nInt), 3000000052u);
            std::memcpy(&after, static_cast<const char*>(set.pData) + 4, 4);
        }
        EXPECT_FLOAT_EQ(after, c.rAfter) << c.nCommand << " from " << c.rBefore;
    }
}

TEST_F(CommandTiersTest, AGroupOpensAndClosesOnlyFromAGroupState)
{
    const struct {
        int32_t nState;
        int32_t nSet; // 0: nothing set
    } cases[] = {{CLayerBase::kGroupOpen, CLayerBase::kGroupClosed},
                 {CLayerBase::kGroupClosed, CLayerBase::kGroupOpen},
                 {CLayerBase::kPaint, 0},
                 {CLayerBase::kGroupEnd, 0}};
    for (const auto& c : cases) {
        m_Bus.m_aCalls.clear();
        m_Events.m_aEvents.clear();
        CLayerGroupProperties group;
        group.m_nUnused = 5;
        group.m_nLayerType = c.nState;
        m_Bus.Reply(0xFF00100Bu, group);
        m_pUI->ExecuteCommand(3001000381u, 5); // CID_ToggleSpecificLayerGroupOpen
        const std::vector<SBusCall> sets = m_Bus.Sets(0xFF001023u);
        ASSERT_EQ(sets.size(), c.nSet ? 1u : 0u) << c.nState;
        EXPECT_EQ(m_Events.m_aEvents.size(), sets.size());
        if (c.nSet) {
            EXPECT_EQ(sets[0].prop.m_nLayerIndex, 5);
            EXPECT_EQ(sets[0].prop.m_nValue, c.nSet);
        }
    }
}

TEST_F(CommandTiersTest, SymmetryAxesGrowAndShrinkByTheirKind)
{
    const struct {
        int32_t nKind;
        int32_t nAxes;
        uint32_t nCommand;
        int32_t nWritten; // 0: nothing written
    } cases[] = {
        {3, 5, 3001000311u, 6},  {3, 24, 3001000311u, 0}, {3, 3, 3001000312u, 2}, {3, 2, 3001000312u, 0},
        {4, 4, 3001000311u, 6},  {4, 23, 3001000311u, 24}, {4, 5, 3001000312u, 3}, {4, 4, 3001000312u, 2},
        {4, 2, 3001000312u, 0},  {1, 5, 3001000311u, 0},
    };
    for (const auto& c : cases) {
        m_Bus.m_aCalls.clear();
        m_Bus.Reply(0xFF001188u, c.nKind);
        m_Bus.Reply(0xFF001189u, c.nAxes);
        Run(c.nCommand);
        const std::vector<SBusCall> sets = m_Bus.Sets(0xFF001189u);
        ASSERT_EQ(sets.size(), c.nWritten ? 1u : 0u) << c.nKind << " " << c.nAxes << " " << c.nCommand;
        if (c.nWritten) {
            EXPECT_EQ(sets[0].nInt, c.nWritten);
        }
    }
}

TEST_F(CommandTiersTest, ASetOrToggleSetsAGivenStateAndInvertsWithoutOne)
{
    m_Bus.Reply(0xFF001187u, int32_t(1));
    Run(3001000305u); // Toggle Symmetry: no value
    int32_t on = 1;
    m_pUI->ExecuteCommand(3001000469u, int64_t(reinterpret_cast<intptr_t>(&on)));
    const std::vector<SBusCall> sets = m_Bus.Sets(0xFF001187u);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].nInt, 0);
    EXPECT_EQ(sets[1].nInt, 1);
}

TEST_F(CommandTiersTest, TogglesInvertWhatTheyReadAndAnyNonZeroFlagShowsTheTracing)
{
    m_Bus.Reply(0xFF0010CDu, int32_t(1));
    Run(3001000096u); // Canvas Toggle Lighting
    EXPECT_EQ(SetOf(0xFF0010CDu).nInt, 0);
    int32_t five = 5;
    m_pUI->ExecuteCommand(3001000447u, int64_t(reinterpret_cast<intptr_t>(&five))); // CID_SetTraceVisibility
    EXPECT_EQ(SetOf(0xFF00002Eu).nSize, 1);
    // A failing read is the toggle's result.
    m_Bus.m_aAnswers[0xFF00002Fu] = kErrBadParam;
    Run(3001000209u); // Toggle Auto Trace
    EXPECT_TRUE(m_Bus.Sets(0xFF00002Fu).empty());
    EXPECT_EQ(m_pDesktop->Alerts().size(), 1u);
}

TEST_F(CommandTiersTest, ALayerThatCannotMoveOrCannotBeSeenIsNotTransformed)
{
    SLayerProp on(3, 0);
    on.m_rValue = 1.0f;
    SLayerProp off(3, 0);
    off.m_rValue = 0.0f;
    const struct {
        bool fLocked;
        bool fShown;
        unsigned nNotice;
    } cases[] = {{true, true, 0xFF0010DEu}, {false, false, 0xFF0010D6u}};
    for (const auto& c : cases) {
        m_pListener->m_aCalls.clear();
        m_Bus.Reply(0xFF00102Bu, c.fLocked ? on : off);
        m_Bus.Reply(0xFF001010u, c.fShown ? on : off);
        Run(cidPV3Commands::kCmdTransformLayer);
        EXPECT_TRUE(m_pListener->Heard(c.nNotice)) << std::hex << c.nNotice;
    }
    // Every layer locked: nothing to transform.
    m_pListener->m_aCalls.clear();
    m_Bus.Reply(0xFF001002u, int32_t(2));
    m_Bus.Reply(0xFF00102Bu, on);
    Run(3001000028u); // Transform All Layers
    EXPECT_TRUE(m_pListener->Heard(0xFF0010DEu));
}

TEST_F(CommandTiersTest, RawBytesAreRecordedAsTextInPiecesOfTwoHundredAndFiftySix)
{
    std::vector<uint8_t> bytes(300);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7);
    const struct {
        uint32_t nLength;
        size_t nPieces;
        size_t nLast;
    } cases[] = {{300, 1, 44}, {256, 1, 0}, {0, 0, 0}, {255, 0, 255}};
    for (const auto& c : cases) {
        m_Events.m_aBinary.clear();
        m_pUI->Script(3001000501u, bytes.data(), c.nLength);
        ASSERT_EQ(m_Events.m_aBinary.size(), 1u) << c.nLength;
        const EventSink::SBinary& event = m_Events.m_aBinary.front();
        EXPECT_EQ(event.nCommand, 3001000501u);
        ASSERT_EQ(event.aPieces.size(), c.nPieces) << c.nLength;
        for (const std::u16string& piece : event.aPieces)
            EXPECT_EQ(piece.size(), ZER3AVAzoride::kBinaryPiece);
        ASSERT_EQ(event.sLast.size(), c.nLast) << c.nLength;
        // Each byte b is the character U+2500 + b, in order.
        const std::u16string all = (c.nPieces ? event.aPieces.front() : std::u16string()) + event.sLast;
        for (size_t i = 0; i < all.size(); ++i)
            ASSERT_EQ(all[i], char16_t(0x2500 + bytes[i])) << i;
    }
    EXPECT_TRUE(m_Events.m_aEvents.empty()) << "raw bytes never go to the peers";
}

TEST_F(CommandTiersTest, CommandsThatChangeSomethingReportIt)
{
    m_pApp->StringTable().AddEntry(4905u, S(u"Knife"), S(u"ToolKnife"));
    Run(3001000056u);               // Knife
    Run(3001000110u);               // Undo
    Run(3001000089u);               // Canvas Zoom In: the peers' only
    m_pUI->ExecuteCommand(3001000393u, 2); // CID_SelectSpecificLayer
    const struct {
        uint32_t nCommand;
        const char* pType;
        const char* pValue;
        SCommandEvent::EUse eUse;
    } expected[] = {{3001000407u, "ToolID", "4905 (Knife)", SCommandEvent::kRecordOnly},
                    {3001000110u, "", "", SCommandEvent::kRecordAndSend},
                    {3001000089u, "", "", SCommandEvent::kSendOnly},
                    {3001000393u, "int32", "2", SCommandEvent::kRecordAndSend}};
    ASSERT_EQ(m_Events.m_aEvents.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const SCommandEvent& event = m_Events.m_aEvents[i];
        EXPECT_EQ(event.nCommand, expected[i].nCommand);
        EXPECT_EQ(event.sType.Utf8(), expected[i].pType);
        EXPECT_EQ(event.sValue.Utf8(), expected[i].pValue);
        EXPECT_EQ(event.eUse, expected[i].eUse);
    }
}

// A recording and a live session listen side by side: each applied command,
// and each block of raw bytes, goes to every sink, and a sink that leaves
// takes the others with it no more than before.
TEST_F(CommandTiersTest, EverySinkTakesEachCommandAndOneLeavingKeepsTheOthers)
{
    EventSink second;
    ZER3AVAzoride::AddCommandEventSink(&second);
    ZER3AVAzoride::AddCommandEventSink(&second); // once is enough
    Run(3001000110u); // Undo
    const uint8_t bytes[] = {1, 2, 3};
    m_pUI->Script(3001000501u, bytes, uint32_t(sizeof bytes));
    for (const EventSink* sink : {&m_Events, &second}) {
        ASSERT_EQ(sink->m_aEvents.size(), 1u);
        EXPECT_EQ(sink->m_aEvents.front().nCommand, 3001000110u);
        ASSERT_EQ(sink->m_aBinary.size(), 1u);
        EXPECT_EQ(sink->m_aBinary.front().sLast, u"\u2501\u2502\u2503");
    }
    ZER3AVAzoride::RemoveCommandEventSink(&second);
    m_pUI->ExecuteCommand(3001000393u, 2); // CID_SelectSpecificLayer
    EXPECT_EQ(second.m_aEvents.size(), 1u);
    ASSERT_EQ(m_Events.m_aEvents.size(), 2u);
    EXPECT_EQ(m_Events.m_aEvents.back().nCommand, 3001000393u);
    ZER3AVAzoride::RemoveCommandEventSink(&m_Events);
    Run(3001000110u);
    EXPECT_EQ(m_Events.m_aEvents.size(), 2u);
}

TEST_F(CommandTiersTest, AMergedLayerGoesToThePeersByItsUniqueID)
{
    SLayerProp uid(3, 0);
    uid.m_nUID = 700;
    m_Bus.Reply(0xFF001038u, uid);
    Run(3001000030u); // Merge Layer Down
    ASSERT_EQ(m_Events.m_aEvents.size(), 1u);
    EXPECT_EQ(m_Events.m_aEvents[0].sValue.Utf8(), "3");
    EXPECT_EQ(m_Events.m_aEvents[0].sPeerValue.Utf8(), "700");
}

TEST_F(CommandTiersTest, TheInterfaceStateCommandsAnnounceTheirState)
{
    Run(3001000047u); // Large Layer Toggle
    Run(3001000157u); // the third colour picker type
    Run(3001000168u); // the third complementary mode
    EXPECT_EQ(m_pUI->LargeLayerThumbs(), 1);
    EXPECT_EQ(m_pUI->ColourPickerMode(), 2);
    EXPECT_EQ(m_pUI->ComplementaryMode(), 2);
    for (unsigned id : {0xFF00103Bu, 0xFF001124u, 0xFF001127u})
        EXPECT_TRUE(m_pListener->Heard(id)) << std::hex << id;
    Run(3001000153u); // Lights Out
    EXPECT_EQ(m_pUI->LightingMode(), 1);
    Run(3001000152u); // Tray Mode
    EXPECT_EQ(m_pUI->UIMode(), ZER3AVAzoride::kModeTray);
}

} // namespace
