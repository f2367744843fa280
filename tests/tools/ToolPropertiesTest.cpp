/*
 * Checks how a tool's settings and stylus input effects are read, written and announced. The
 * ToolProperties fixture connects a tool to two message buses, one as the interface and one as the
 * backbone, and to a fake recorder. A test writes through ProcessData or a setter, then looks at
 * the tool's value and at the messages or recorder calls that followed. The buses and the recorder
 * are reached through static pointers, so they are set before each fixture test and cleared after
 * it. Separate tests cover default effects, cursor rotation, paused strokes, and colour and limit
 * messages.
 */
#include "StrokeTestTool.h"
#include "tools/CStrokeRecorder.h"
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <vector>

namespace {

using Effect = CToolBase::CStylusInputEffect;
using Kind = CToolBase::EInputType;

// These ids have their top bit set and are negative as int, the type in which ProcessData takes
// them.
constexpr int kIdSetting = int(0xFF001078);
constexpr int kIdSettingPlain = int(0xFF00107A);
constexpr int kIdInputEffect = int(0xFF0011AF);
constexpr int kIdReset = int(0xFF00107B);
constexpr int kIdSize = int(0xFF00002A);
constexpr int kIdPresetChanged = int(0xFF001128);
constexpr int kIdAutoCleanChanged = int(0xFF000012);
constexpr int kIdSettingsChanged = int(0xFF00105C);
constexpr int kSize = int(CToolBase::kPropSize);
// The number is above the int range and is held as a negative value. uint32_t(kOwn) gives
// 3000000055 again, which is the form that records and effect lists use.
constexpr int kOwn = 3000000055;

// A tool with one setting of its own and a property list that names it twice.
class CPropTool : public CStrokeTestTool {
public:
    explicit CPropTool(int32_t type) : CStrokeTestTool(type) {}
    // Stores whatever arrives without checking the id, so m_Local shows which settings were passed
    // down to the derived tool.
    int SetLocalToolProperty(int id, float value) override
    {
        m_Local[id] = value;
        return kErrNone;
    }
    // A setting that was never written reads as -1. It is looked up with count first because
    // operator[] would insert an entry and change the map's size, which a test checks.
    float GetLocalToolProperty(int id) override { return m_Local.count(id) ? m_Local[id] : -1.0f; }
    int GetPropertyList(gCArray<CToolProperty*>* list) const override
    {
        AddPropertyToList(list, kSize, CToolProperty::kCtlHidden);
        AddPropertyToList(list, kOwn, CToolProperty::kCtlSlider);
        AddPropertyToList(list, kOwn, CToolProperty::kCtlToggle);
        return kErrNone;
    }
    std::map<int, float> m_Local;
};

// A data bus module that notes every message and, as the backbone would,
// hands setting writes on to the current tool.
class CBus : public gCCmdTarget {
public:
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        // The id is noted before the message is passed on, so a write is counted whatever the tool
        // answers. A bus without a tool, like the interface one, only counts.
        m_aIds.push_back(id);
        if (m_pTool && id == kIdSetting)
            return m_pTool->ProcessData(id, data, size, set);
        return kErrNone;
    }
    int Count(int id) const { return int(std::count(m_aIds.begin(), m_aIds.end(), id)); }
    std::vector<int> m_aIds;
    CToolBase* m_pTool = nullptr;
};

// Drops the stroke events and keeps only the setting effects reported to it. Whether it is
// recording or playing, and at what scale, is whatever the test puts in its fields.
class CFakeRecorder : public CStrokeRecorder {
public:
    int Recording() const override { return m_fRecording; }
    int Playing() const override { return m_fPlaying; }
    int RecordStrokeEventStart(const CStrokeHeaderInfo&) override { return kErrNone; }
    int RecordStrokeEventMove(const CToolBase::CStrokePoint&, CToolBase*) override { return kErrNone; }
    int RecordStrokeEventEnd(const CToolBase::CStrokePoint&, CToolBase*) override { return kErrNone; }
    void ScriptToolResetFirstUse(CToolBase*) override {}
    void ScriptToolSettingEffect(int kind, int32_t type, uint32_t id, float amount) override
    {
        m_aEffects.push_back({kind, type, id, amount});
    }
    float PlaybackSizeScale() const override { return m_rScale; }

    struct SEffect {
        int kind;
        int32_t type;
        uint32_t id;
        float amount;
    };
    int m_fRecording = 0;
    int m_fPlaying = 0;
    float m_rScale = 1.0f;
    std::vector<SEffect> m_aEffects;
};

class ToolProperties : public ::testing::Test {
protected:
    void SetUp() override
    {
        gCCmdTarget::SetUIModule(&m_UI);
        gCCmdTarget::SetBackboneModule(&m_Backbone);
        CToolBase::m_pRecorder = &m_Recorder;
        // Only the backbone bus knows the tool, so a setting that the tool sends there comes
        // straight back to it as a write.
        m_Backbone.m_pTool = &m_Tool;
    }
    void TearDown() override
    {
        gCCmdTarget::SetUIModule(nullptr);
        gCCmdTarget::SetBackboneModule(nullptr);
        CToolBase::m_pRecorder = nullptr;
        CToolBase::m_nMultiToolCount = 1;
    }
    // Makes the tool one copy among two. The count is static and would reach later tests if
    // TearDown did not return it to 1.
    void MakeSilentCopy()
    {
        m_Tool.m_nSymmetryCopy = 1;
        CToolBase::m_nMultiToolCount = 2;
    }

    CBus m_UI;
    CBus m_Backbone;
    CFakeRecorder m_Recorder;
    CPropTool m_Tool{4906};
};

// One expected answer of InputEffect. The amount -2 lies outside the range of real effects, -1 to
// 1, and is what comes back for a setting that the kind does not drive or for a kind that does not
// exist, such as Kind(5).
struct SDefault {
    int32_t type;
    Kind kind;
    uint32_t id;
    float amount;
};

TEST(ToolInputEffects, DefaultsComeFromTheToolTypesTable)
{
    const SDefault cases[] = {
        {4900, CToolBase::kInputPressure, 3000000100u, 1},  {4900, CToolBase::kInputWheel, 155976u, 0},
        {4900, CToolBase::kInputTiltDirection, 3000000073u, 1}, {4900, CToolBase::kInputTilt, 3000000057u, -2},
        {4902, CToolBase::kInputTilt, 3000000055u, 0},      {4905, CToolBase::kInputWheel, 3000000092u, 1},
        {4908, CToolBase::kInputPressure, 3000000100u, -2}, {4916, CToolBase::kInputWheel, 3000000053u, 1},
        {4925, CToolBase::kInputRotation, 3000000073u, 1},  {4926, CToolBase::kInputWheel, 3000000100u, 0},
        {4911, CToolBase::kInputPressure, 3000000100u, -2}, {4906, Kind(5), 3000000100u, -2},
    };
    for (const SDefault& c : cases) {
        CPropTool tool(c.type);
        EXPECT_EQ(tool.InputEffect(c.kind, c.id), c.amount) << c.type << " kind " << c.kind << " id " << c.id;
    }
}

TEST(ToolInputEffects, ListsKeepTheTablesOrder)
{
    CPropTool tool(4905);
    const uint32_t order[] = {3000000052u, 3000000100u, 3000000073u, 3000000097u, 3000000090u,
                              3000000094u, 3000000091u, 3000000092u, 3000000093u, 3000000055u};
    const auto& list = tool.m_aInputEffects[CToolBase::kInputWheel];
    // A wrong length has to end the test here, since the loop would otherwise index past the end
    // of order.
    ASSERT_EQ(list.GetSize(), int(std::size(order)));
    for (int i = 0; i < list.GetSize(); ++i)
        EXPECT_EQ(list[i].nSetting, order[i]);
}

TEST_F(ToolProperties, SetInputEffectChangesOnlyListedSettingsAndRecordsChanges)
{
    // Recording is switched on first, so that an empty effect list proves the next three calls
    // changed nothing. With recording off it would prove nothing.
    m_Recorder.m_fRecording = 1;
    m_Tool.SetInputEffect(CToolBase::kInputPressure, 3000000073u, 0.5f); // not driven by pressure
    m_Tool.SetInputEffect(CToolBase::kInputPressure, 3000000052u, 1.0f); // already 1
    m_Tool.SetInputEffect(Kind(7), 3000000052u, 0.2f);
    EXPECT_TRUE(m_Recorder.m_aEffects.empty());
    EXPECT_EQ(m_Tool.InputEffect(CToolBase::kInputPressure, 3000000073u), CToolBase::kNotDriven);

    m_Tool.SetInputEffect(CToolBase::kInputPressure, 3000000052u, -0.25f);
    EXPECT_EQ(m_Tool.InputEffect(CToolBase::kInputPressure, 3000000052u), -0.25f);
    ASSERT_EQ(m_Recorder.m_aEffects.size(), 1u);
    EXPECT_EQ(m_Recorder.m_aEffects[0].type, 4906);
    EXPECT_EQ(m_Recorder.m_aEffects[0].id, 3000000052u);

    // Going from -0.25 to 0.75 is a real change, which the same tool reported a moment ago. As a
    // symmetry copy it adds no second record.
    m_Tool.m_nSymmetryCopy = 1;
    m_Tool.SetInputEffect(CToolBase::kInputPressure, 3000000052u, 0.75f);
    EXPECT_EQ(m_Recorder.m_aEffects.size(), 1u);
}

TEST_F(ToolProperties, InputEffectMessageAnswersForItsOwnToolTypeOnly)
{
    // A read takes type, kind and setting from the record and puts the amount back into it. The
    // 0.3 put in beforehand tells an answered record from an untouched one.
    CToolBase::CInputEffectRecord rec{4906, CToolBase::kInputTilt, 3000000057u, 0.3f};
    EXPECT_EQ(m_Tool.ProcessData(kIdInputEffect, &rec, sizeof rec, 0), kErrNone);
    EXPECT_EQ(rec.rAmount, CToolBase::kNotDriven);

    rec = {4900, CToolBase::kInputPressure, 3000000052u, 0.3f};
    m_Tool.ProcessData(kIdInputEffect, &rec, sizeof rec, 0);
    EXPECT_EQ(rec.rAmount, 0.3f); // another tool's record is left untouched

    rec = {4906, CToolBase::kInputWheel, 3000000100u, -0.5f};
    m_Tool.ProcessData(kIdInputEffect, &rec, sizeof rec, 1);
    EXPECT_EQ(m_Tool.InputEffect(CToolBase::kInputWheel, 3000000100u), -0.5f);

    // Kind 99 is no index into the lists, so the read has to answer kNotDriven without looking one
    // up. The size must also cover a whole record: one byte less is refused, as is null data.
    rec = {4906, 99, 3000000100u, 0.1f};
    m_Tool.ProcessData(kIdInputEffect, &rec, sizeof rec, 0);
    EXPECT_EQ(rec.rAmount, CToolBase::kNotDriven);
    EXPECT_EQ(m_Tool.ProcessData(kIdInputEffect, &rec, sizeof rec - 1, 0), kErrBadParam);
    EXPECT_EQ(m_Tool.ProcessData(kIdInputEffect, nullptr, sizeof rec, 1), kErrBadParam);
}

TEST_F(ToolProperties, ResetMessageRestoresDefaultEffects)
{
    // Moves the effect off its default of 1, so the reset has something to restore. The whole
    // sequence must produce a single preset message.
    m_Tool.SetInputEffect(CToolBase::kInputWheel, 3000000100u, 0.2f);
    EXPECT_EQ(m_Tool.ProcessData(kIdReset, nullptr, 0, 1), kErrNone);
    EXPECT_EQ(m_Tool.InputEffect(CToolBase::kInputWheel, 3000000100u), 1.0f);
    EXPECT_EQ(m_UI.Count(kIdPresetChanged), 1);
}

TEST_F(ToolProperties, BaseSettingsAreServedByTheBaseAndPassedOn)
{
    EXPECT_EQ(m_Tool.SetToolProperty(kSize, 0.25f), kErrNone);
    EXPECT_EQ(m_Tool.m_rSize, 0.25f);
    EXPECT_EQ(m_Tool.GetToolProperty(kSize), 0.25f);
    m_Tool.SetToolProperty(int(CToolBase::kPropWeight), 0.8f);
    m_Tool.SetToolProperty(int(CToolBase::kPropSmoothing), 0.4f);
    EXPECT_EQ(m_Tool.ToolWeight(), 0.8f);
    EXPECT_EQ(m_Tool.SmoothStroke(), 0.4f);
    EXPECT_EQ(m_Tool.m_Local.size(), 3u); // the derived tool sees the base settings too
    // The base does not serve this setting, so both the write and the read go to the derived tool,
    // and 0.6 comes back out of m_Local.
    m_Tool.SetToolProperty(kOwn, 0.6f);
    EXPECT_EQ(m_Tool.GetToolProperty(kOwn), 0.6f);
    EXPECT_EQ(m_Tool.GetToolProperty(int(CToolBase::kPropWeight)), 0.8f);
}

TEST_F(ToolProperties, ToolSizeIsClampedAndSetsTheToolUp)
{
    // Each row is the size sent and the size kept. The message holds it between 0.01 and 10, so 80
    // becomes 10 and 0.7 passes unchanged.
    const float cases[][2] = {{0.001f, 0.01f}, {80.0f, 10.0f}, {0.7f, 0.7f}};
    for (const auto& c : cases) {
        // Cleared in each round, so that a 1 afterwards can only come from this write.
        m_Tool.m_fCleanHead = 0;
        float v = c[0];
        EXPECT_EQ(m_Tool.ProcessData(kIdSize, &v, sizeof v, 1), kErrNone);
        EXPECT_EQ(m_Tool.ToolSize(), c[1]);
        EXPECT_EQ(m_Tool.m_fCleanHead, 1);
    }
    float v = 0;
    m_Tool.ProcessData(kIdSize, &v, sizeof v, 0);
    EXPECT_EQ(v, 0.7f);
    // A scripted size is not bound by the message's limit of 10; here it is held at 200.
    m_Tool.SetToolSizeScripted(30.0f, 50.0f);
    EXPECT_EQ(m_Tool.ToolSize(), 200.0f);
}

TEST_F(ToolProperties, SettingWriteMarksThePresetChangedExceptForTheSize)
{
    CToolBase::CSettingRecord rec{uint32_t(kSize), 0.3f};
    m_Tool.ProcessData(kIdSetting, &rec, sizeof rec, 1);
    EXPECT_EQ(m_UI.Count(kIdPresetChanged), 0);
    EXPECT_EQ(m_Tool.ToolSize(), 0.3f);

    rec = {uint32_t(kOwn), 0.9f};
    m_Tool.ProcessData(kIdSetting, &rec, sizeof rec, 1);
    EXPECT_EQ(m_UI.Count(kIdPresetChanged), 1);
    EXPECT_EQ(m_Tool.m_Local[kOwn], 0.9f);

    // The plain id carries the same record but does not announce a changed preset, so the count
    // stays where the previous write left it.
    m_Tool.ProcessData(kIdSettingPlain, &rec, sizeof rec, 1);
    EXPECT_EQ(m_UI.Count(kIdPresetChanged), 1);

    // From here on the tool is a silent copy. The write that raised the count before now leaves it
    // at 1.
    MakeSilentCopy();
    m_Tool.ProcessData(kIdSetting, &rec, sizeof rec, 1);
    EXPECT_EQ(m_UI.Count(kIdPresetChanged), 1);

    // Zeroed so that the 0.9 read back must come from the tool and not from the earlier write in
    // the same record.
    rec.rValue = 0;
    EXPECT_EQ(m_Tool.ProcessData(kIdSetting, &rec, sizeof rec, 0), kErrNone);
    EXPECT_EQ(rec.rValue, 0.9f);
    EXPECT_EQ(m_Tool.ProcessData(kIdSetting, &rec, sizeof rec - 1, 1), kErrBadParam);
}

TEST_F(ToolProperties, SizeWrittenDuringPlaybackIsScaledAsThePlayback)
{
    m_Recorder.m_fPlaying = 1;
    m_Recorder.m_rScale = 2.0f; // transform 2, 2; global 1, 1
    // The playback scale moves the limits, not the size itself. With a scale of 2 the range 0.01
    // to 10 becomes 0.02 to 20: 0.8 lies inside and stays, 30 drops to 20 and 0.01 rises to 0.02.
    const float cases[][2] = {{0.8f, 0.8f}, {30.0f, 20.0f}, {0.01f, 0.02f}};
    for (const auto& c : cases) {
        m_Tool.m_fCleanHead = 0;
        CToolBase::CSettingRecord rec{uint32_t(kSize), c[0]};
        EXPECT_EQ(m_Tool.ProcessData(kIdSetting, &rec, sizeof rec, 1), kErrNone);
        EXPECT_FLOAT_EQ(m_Tool.ToolSize(), c[1]);
        EXPECT_EQ(m_Tool.m_fCleanHead, 0); // no set-up for a scripted size
    }
    // A zero scale must not turn the size into infinity or NaN. No particular value is expected.
    m_Recorder.m_rScale = 0;
    CToolBase::CSettingRecord rec{uint32_t(kSize), 0.5f};
    m_Tool.ProcessData(kIdSetting, &rec, sizeof rec, 1);
    EXPECT_TRUE(std::isfinite(m_Tool.ToolSize()));
}

struct SWheel {
    float amount;
    float wheel;
    float expected; // -1: left alone
};

TEST_F(ToolProperties, FingerWheelSetsDrivenSettings)
{
    // For a positive amount the setting is amount times wheel, as in 0.5 * 0.5 = 0.25. Close to
    // its ends the wheel snaps: 0.01 gives exactly 0 rather than 0.005, and 0.995 gives exactly 1.
    // Amounts of 0 and -2 leave the setting alone.
    const SWheel cases[] = {
        {0.5f, 0.01f, 0.0f}, {1.0f, 0.995f, 1.0f}, {0.5f, 0.5f, 0.25f},
        {-0.5f, 0.4f, 1.0f}, {0.0f, 0.5f, -1.0f},  {-2.0f, 0.5f, -1.0f},
    };
    for (const SWheel& c : cases) {
        m_Tool.m_Local.clear();
        m_Backbone.m_aIds.clear();
        m_Tool.SetInputEffect(CToolBase::kInputWheel, 3000000055u, c.amount);
        m_Tool.m_aInputEffects[CToolBase::kInputWheel].SetSize(3); // weight, size and this one
        // With the list cut to three entries and the first two at zero, only the setting under
        // test can react, so the message count below belongs to it alone.
        m_Tool.m_aInputEffects[CToolBase::kInputWheel][0].rAmount = 0;
        m_Tool.m_aInputEffects[CToolBase::kInputWheel][1].rAmount = 0;
        m_Tool.StylusFingerWheelChanged(c.wheel);
        EXPECT_EQ(m_Tool.GetLocalToolProperty(kOwn), c.expected) << c.amount << " at " << c.wheel;
        // The closing message is sent once if a setting was written and not at all if none was.
        EXPECT_EQ(m_Backbone.Count(kIdSettingsChanged), c.expected >= 0 ? 1 : 0);
        EXPECT_EQ(m_Tool.m_fWheelChanged, 0);
    }
}

TEST_F(ToolProperties, FingerWheelOnACopySetsDirectlyAndDuringAStrokeWaits)
{
    // While the tool is busy the new size applies at once but the announcement is held back:
    // m_fWheelChanged stays 1 and no kIdSettingsChanged goes out.
    m_Tool.m_fBusy = 1;
    m_Tool.StylusFingerWheelChanged(0.5f); // size driven by 1
    EXPECT_EQ(m_Tool.ToolSize(), 0.5f);
    EXPECT_EQ(m_Tool.m_fWheelChanged, 1);
    EXPECT_EQ(m_Backbone.Count(kIdSettingsChanged), 0);

    CPropTool copy(4906);
    copy.m_nSymmetryCopy = 1;
    copy.StylusFingerWheelChanged(0.25f);
    EXPECT_EQ(copy.ToolSize(), 0.25f);
    EXPECT_EQ(copy.m_fWheelChanged, 0);
    // The single message is the one m_Tool sent. The copy sets its size directly, because the
    // backbone would hand the write to m_Tool and not to the copy.
    EXPECT_EQ(m_Backbone.Count(kIdSetting), 1);
}

TEST_F(ToolProperties, PropertyListsRefuseUnknownControls)
{
    gCArray<CToolProperty*> list;
    // Control kinds 19 and -1 are out of range. A refused call returns null and adds nothing,
    // which the size check below confirms.
    EXPECT_EQ(CToolBase::AddPropertyToList(&list, kOwn, 19), nullptr);
    EXPECT_EQ(CToolBase::AddPropertyToList(&list, kOwn, -1), nullptr);
    EXPECT_EQ(CToolBase::AddPropertyToList(nullptr, kOwn, 0), nullptr);
    EXPECT_EQ(list.GetSize(), 0);
    CToolProperty* p = CToolBase::AddPropertyToList(&list, kOwn, CToolProperty::kCtlChoiceGrid, 5, -1, 77);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_nParam1, 5);
    // A negative parameter is stored as 0, while 5 and 77 are kept as given.
    EXPECT_EQ(p->m_nParam2, 0);
    EXPECT_EQ(p->m_nParam3, 77);
    EXPECT_EQ(m_Tool.ProcessData(int(0xFF001077), &list, sizeof list, 0), kErrNone);
    // The message appends to the list it is given: one entry from above plus the three of
    // CPropTool, where the setting named twice counts twice.
    EXPECT_EQ(list.GetSize(), 4);
    // The array holds plain pointers, so its entries are released here before it goes out of
    // scope.
    CToolProperty::FreeList(list);
}

TEST_F(ToolProperties, HasToolPropFindsListedSettingsAndLeavesNothingBehind)
{
    EXPECT_EQ(m_Tool.HasToolProp(uint32_t(kOwn)), 1);
    EXPECT_EQ(m_Tool.HasToolProp(CToolBase::kPropSize), 1);
    // The answer follows the property list and not what GetToolProperty can serve. The base serves
    // the weight, but CPropTool does not list it, so the result is 0.
    EXPECT_EQ(m_Tool.HasToolProp(CToolBase::kPropWeight), 0);
    CStrokeTestTool plain;
    EXPECT_EQ(plain.HasToolProp(CToolBase::kPropSize), 0);
}

TEST_F(ToolProperties, AutoCleanTellsTheInterfaceUnlessASilentCopy)
{
    m_Tool.m_fCleanHead = 0;
    m_Tool.SetAutoClean(1);
    EXPECT_EQ(m_Tool.m_fCleanHead, 1);
    EXPECT_EQ(m_UI.Count(kIdAutoCleanChanged), 1);
    // As a silent copy the tool still takes the new value, but the interface count stays at 1.
    MakeSilentCopy();
    m_Tool.SetAutoClean(0);
    EXPECT_EQ(m_Tool.AutoClean(), 0);
    EXPECT_EQ(m_UI.Count(kIdAutoCleanChanged), 1);
}

TEST(ToolCursor, RotationFollowsTheSegmentPerpendicular)
{
    CStrokeTestTool tool;
    const float pi = 3.14159265f;
    // Each row is the perpendicular's x and y and the expected angle in radians.
    const float cases[][3] = {{0, 1, 1.5f * pi}, {1, 0, 0}, {0, -1, 0.5f * pi}, {-1, 0, pi}};
    for (const auto& c : cases) {
        tool.m_ptEndPerp = {c[0], c[1]};
        const float r = tool.CursorRotation(CTabletPoint{});
        // Rounding can put the angle for (1, 0) just below a full turn instead of at 0. Adding a
        // little before fmod wraps such a value round to about 0, so it passes the comparison; the
        // bounds are then checked on the unshifted angle.
        EXPECT_NEAR(std::fmod(r + 1e-4f, 2 * pi), c[2], 1e-3f) << c[0] << "," << c[1];
        EXPECT_GE(r, 0.0f);
        EXPECT_LT(r, 2 * pi);
    }
}

} // namespace

namespace {

constexpr int kIdScriptState = int(0xFF001183);

TEST(ToolStrokeContinuation, PausedStrokeContinuesOnceWhenPlayingResumes)
{
    CStrokeTestTool paused, resumed;
    paused.m_ptCurrent.x = 12;
    paused.m_aEndHead[7].height = 99;
    paused.m_aPaperRange[1] = 5;
    // The state travels in the size argument and the data is null. State 4 stores the paused
    // stroke, 3 takes it back and 1 drops it. The store is shared between tools, which is how
    // resumed receives what paused left there.
    paused.ProcessData(kIdScriptState, nullptr, 4, 1);
    resumed.ProcessData(kIdScriptState, nullptr, 3, 1);
    EXPECT_EQ(resumed.m_ptCurrent.x, 12);
    EXPECT_EQ(resumed.m_aEndHead[7].height, 99u);
    EXPECT_EQ(resumed.m_aPaperRange[1], 5);

    CStrokeTestTool again; // the store was used up
    again.ProcessData(kIdScriptState, nullptr, 3, 1);
    EXPECT_EQ(again.m_ptCurrent.x, 0);

    paused.ProcessData(kIdScriptState, nullptr, 4, 1);
    paused.ProcessData(kIdScriptState, nullptr, 1, 1); // recording: the paused stroke is dropped
    again.ProcessData(kIdScriptState, nullptr, 3, 1);
    EXPECT_EQ(again.m_ptCurrent.x, 0);
}

} // namespace

namespace {

TEST(ToolMessages, ColourChangesCleanTheHeadAndLimitsAreReadEitherWay)
{
    CStrokeTestTool tool;
    tool.m_rLow = 2;
    tool.m_rHigh = 40;
    for (int id : {int(0xFF000013), int(0xFF001190)}) {
        for (int set : {0, 1}) {
            tool.m_fCleanHead = 0;
            // Both ids clean the head without any data, and do so whether the message is a read or
            // a write.
            tool.ProcessData(id, nullptr, 0, set);
            EXPECT_EQ(tool.m_fCleanHead, 1) << std::hex << id;
        }
    }
    const std::pair<int, float> limits[] = {{int(0xFF000015), 2.0f}, {int(0xFF000016), 40.0f}};
    for (const auto& [id, expected] : limits) {
        for (int set : {0, 1}) {
            // Starts at -1, which is neither limit, so a call that left it unanswered would show.
            // The limit is returned even when the message is sent as a write.
            float v = -1;
            EXPECT_EQ(tool.ProcessData(id, &v, sizeof v, set), kErrNone);
            EXPECT_EQ(v, expected);
        }
        EXPECT_EQ(tool.ProcessData(id, nullptr, 4, 0), kErrBadParam);
    }
}

} // namespace
