// The transform pane: the numbers its fields show and read, what a number
// typed does to the transform (per cent, degrees, the overlay's limits),
// the pane fitted to an object that scales alike both ways, the overlay's
// keys reaching it through the pane; and the
// backbone's overlay: its steps and the end of a transform.
#include "canvas/CXFormOverlay.h"
#include "canvas/CXFormOverlayModule.h"
#include "canvas/XFormOverlaySteps.h"
#include "framework/CShortcutManagerBase.h"
#include "framework/CWindowBase.h"
#include "panels/CPV5TransformPane.h"
#include "text/CTxEdWidget.h"
#include "ui/CPV3TextEdit.h"
#include "ui/UiAppTest.h"
#include "widgets/CBackdrop.h"
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using CXFormParams = CXFormOverlayManager::CXFormParams;

// What the transformed object heard: each change's parameters and state.
struct SHeard {
    // Hear adds one entry to both lists per call, so the same index names one change in each.
    std::vector<CXFormParams> aParams;
    std::vector<int> aStates;
    // Static, so that it serves as the overlay's plain callback; the listener travels as the
    // untyped pointer and has to outlive the attachment. The parameters are copied, so later
    // changes to the overlay leave the record as it was heard.
    static int Hear(void* object, int64_t, CXFormParams& params, int state)
    {
        auto* heard = static_cast<SHeard*>(object);
        heard->aParams.push_back(params);
        heard->aStates.push_back(state);
        return kErrNone;
    }
};

gCString Text(const char* utf8)
{
    gCString text;
    text.CopyStringUtf8(utf8);
    return text;
}

TEST(TransformPaneFieldsTest, FieldsShowWholeNumbersAndReadTheLeadingNumber)
{
    struct Case {
        const char* typed;
        // Leading spaces are skipped and reading stops at the first character that does not fit a
        // number: "7x9" gives 7, "  12.5%" gives 12.5. Text without a leading number reads as 0,
        // as the empty field does.
        float read;
    } const reads[] = {{"50", 50}, {"  12.5%", 12.5f}, {"-90", -90}, {"abc", 0}, {"", 0}, {"7x9", 7}};
    for (const Case& c : reads)
        EXPECT_FLOAT_EQ(CPV5TransformPane::NumberOf(Text(c.typed)), c.read) << c.typed;
    // Halves round away from zero. The negative case matters: adding a half and cutting down would
    // turn -0.5 into 0, not -1.
    EXPECT_EQ(CPV5TransformPane::FieldText(49.5f).Utf8(), "50");
    EXPECT_EQ(CPV5TransformPane::FieldText(-0.5f).Utf8(), "-1");
    EXPECT_EQ(CPV5TransformPane::FieldText(100.0f).Utf8(), "100");
}

TEST(TransformOverlayModuleTest, StepsTurnAndMirrorAndTheEndAppliesOrCancels)
{
    // The module puts its own overlay in place and leaves none behind when it goes, so the one
    // found here is kept and installed again at the end for the tests that follow.
    CXFormOverlayManager* before = CXFormOverlayManager::Current();
    {
        CXFormOverlayModule module;
        ASSERT_EQ(CXFormOverlayManager::Current(), &module.Overlay());
        // Starts at a value the module does not answer with, so the 0 below proves that the query
        // wrote it.
        int32_t active = -1;
        ASSERT_EQ(module.ProcessData(CXFormOverlayModule::kDataTransformActive, &active, sizeof active, 0), kErrNone);
        EXPECT_EQ(active, 0);
        SHeard heard;
        CXFormParams start;
        ASSERT_EQ(module.Overlay().AttachToObject(start, &SHeard::Hear, &heard, 0), kErrNone);
        ASSERT_EQ(module.ProcessData(CXFormOverlayModule::kDataTransformActive, &active, sizeof active, 0), kErrNone);
        EXPECT_EQ(active, 1);
        CXFormOverlayManager* address = nullptr;
        ASSERT_EQ(module.ProcessData(CXFormOverlayModule::kDataOverlay, &address, sizeof address, 0), kErrNone);
        EXPECT_EQ(address, &module.Overlay());

        // Rotation is counted in whole turns and the rows build on each other. Step 2 goes back a
        // quarter, 0 - 0.25, which wraps to 0.75; step 3 adds a quarter and wraps to 0; step 4
        // adds a half. Steps 0 and 1 set the mirrors and leave the 0.5 alone.
        struct Step {
            int32_t step;
            float rotation;
            int32_t mirrorX, mirrorY;
        } const steps[] = {{2, 0.75f, 0, 0}, {3, 0.0f, 0, 0}, {4, 0.5f, 0, 0}, {0, 0.5f, 1, 0}, {1, 0.5f, 1, 1}};
        for (const Step& s : steps) {
            ASSERT_EQ(module.ProcessData(CXFormOverlayModule::kDataStep, nullptr, s.step, 1), kErrNone);
            ASSERT_FALSE(heard.aParams.empty());
            EXPECT_FLOAT_EQ(heard.aParams.back().m_rRotation, s.rotation) << s.step;
            EXPECT_EQ(heard.aParams.back().m_fMirrorX, s.mirrorX) << s.step;
            EXPECT_EQ(heard.aParams.back().m_fMirrorY, s.mirrorY) << s.step;
        }
        // The first pass ends the transform attached above. That end detaches the overlay, so the
        // second pass has to attach again before it can cancel.
        for (int apply : {1, 0}) {
            if (!module.Overlay().IsAttached())
                ASSERT_EQ(module.Overlay().AttachToObject(start, &SHeard::Hear, &heard, 0), kErrNone);
            (void)module.ProcessData(CXFormOverlayModule::kDataEndTransform, nullptr, apply, 1);
            // The size is unsigned: with fewer than two entries, the index size() - 2 would wrap
            // round to a huge number.
            ASSERT_GE(heard.aStates.size(), 2u);
            EXPECT_EQ(heard.aStates[heard.aStates.size() - 2],
                      apply ? CXFormOverlayManager::kStateApply : CXFormOverlayManager::kStateCancel);
            EXPECT_EQ(heard.aStates.back(), CXFormOverlayManager::kStateEnd) << "the end detaches the overlay";
        }
        const size_t told = heard.aStates.size();
        (void)module.ProcessData(CXFormOverlayModule::kDataEndTransform, nullptr, 1, 1);
        EXPECT_EQ(heard.aStates.size(), told) << "a transform that is over does not end again";
    }
    EXPECT_EQ(CXFormOverlayManager::Current(), nullptr) << "the module takes its overlay away with it";
    CXFormOverlayManager::Install(before);
}

// Puts an overlay of its own in the current one's place for the length of a test; the pane
// attaches it to m_Heard, where the tests read what came of their input.
class TransformPaneTest : public UiAppTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, so the overlay remembered is the one current once the
        // program is up.
        UiAppTest::SetUp();
        m_pBefore = CXFormOverlayManager::Current();
        CXFormOverlayManager::Install(&m_Overlay);
    }
    void TearDown() override
    {
        // The order counts: the pane goes while its overlay and listener still exist, then the
        // overlay lets go of m_Heard, and the earlier overlay is back before the base class takes
        // the program down.
        m_pPane.reset();
        m_Overlay.DetachFrom(&m_Heard, 0);
        CXFormOverlayManager::Install(m_pBefore);
        UiAppTest::TearDown();
    }
    // The pane on an object of the flags that it attaches itself.
    CPV5TransformPane& Open(int32_t flags)
    {
        CPV5TransformPaneSetup setup(0);
        // Makes the pane itself attach the overlay to the procedure and data given below, so the
        // tests need no AttachToObject call.
        setup.m_fAttachHere = 1;
        setup.m_Params.m_nFlags = flags;
        setup.m_pProcedure = &SHeard::Hear;
        setup.m_pData = &m_Heard;
        m_pPane = std::make_unique<CPV5TransformPane>();
        EXPECT_EQ(m_pPane->SetupRoot(nullptr, nullptr, 0), kErrNone);
        // The setup's address travels as an integer argument. The setup is a local, so that
        // address is good only until Open returns.
        EXPECT_EQ(m_pPane->Show(0, 0, int64_t(intptr_t(&setup)), nullptr), kErrNone);
        return *m_pPane;
    }
    std::string Shown(uint32_t field) { return m_pPane->Field(field)->String().Utf8(); }
    // The text typed into the field, then Return: whether the field took it.
    int TypeAndReturn(uint32_t field, const char* typed)
    {
        CPV3TextEdit* edit = m_pPane->Field(field);
        EXPECT_NE(edit, nullptr);
        (void)edit->TextEdit()->SetText(Text(typed), 0, 0);
        // 13 is the code of Return. kErrHandled means the field took a new number; kErrNone means
        // the key was left to the pane.
        return m_pPane->ProcessData(CPV2Control::kDataKey, edit, 13, 1);
    }

    CXFormOverlay m_Overlay;
    CXFormOverlayManager* m_pBefore = nullptr;
    SHeard m_Heard;
    std::unique_ptr<CPV5TransformPane> m_pPane;
};

} // namespace

TEST_F(TransformPaneTest, ANumberTypedSetsTheTransformInPerCentAndDegrees)
{
    // Separate scales are needed here: without that flag the height follows the width, and the
    // rows with differing scales could not hold.
    Open(7 | xformsteps::kFlagSeparateScales);
    EXPECT_EQ(Shown(CPV5TransformPane::kScaleX), "100");
    EXPECT_EQ(Shown(CPV5TransformPane::kRotation), "0");
    // The rows run on one pane, so each also expects what earlier rows left. Per cent is divided
    // by 100 and held within 0.02 to 50: "1" gives 0.01, raised to 0.02 and shown as 2. Degrees
    // are divided by 360 and wrapped: "-90" gives -0.25, held as 0.75 and shown as 270.
    struct Case {
        uint32_t field;
        const char* typed;
        float scaleX, scaleY, rotation;
        const char* shown;
    } const cases[] = {
        {CPV5TransformPane::kScaleX, "50", 0.5f, 1.0f, 0.0f, "50"},
        {CPV5TransformPane::kRotation, "180", 0.5f, 1.0f, 0.5f, "180"},
        {CPV5TransformPane::kScaleY, "1", 0.5f, 0.02f, 0.5f, "2"},       // the overlay's least scale
        {CPV5TransformPane::kScaleX, "9000", 50.0f, 0.02f, 0.5f, "5000"}, // and its largest
        {CPV5TransformPane::kRotation, "-90", 50.0f, 0.02f, 0.75f, "270"},
        {CPV5TransformPane::kRotation, "360", 50.0f, 0.02f, 0.0f, "0"},
        {CPV5TransformPane::kScaleX, "0", 0.02f, 0.02f, 0.0f, "2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TypeAndReturn(c.field, c.typed), kErrHandled) << c.typed;
        ASSERT_FALSE(m_Heard.aParams.empty());
        const CXFormParams& p = m_Heard.aParams.back();
        EXPECT_FLOAT_EQ(p.m_rScaleX, c.scaleX) << c.typed;
        EXPECT_FLOAT_EQ(p.m_rScaleY, c.scaleY) << c.typed;
        EXPECT_FLOAT_EQ(p.m_rRotation, c.rotation) << c.typed;
        // The field is rewritten with the value that took effect, which is not always the text
        // typed: "9000" comes back as "5000".
        EXPECT_EQ(Shown(c.field), c.shown) << c.typed;
    }
    // Return with nothing new typed goes on to the pane, which takes it for OK.
    EXPECT_EQ(m_pPane->ProcessData(CPV2Control::kDataKey, m_pPane->Field(CPV5TransformPane::kRotation), 13, 1),
              kErrNone);
}

TEST_F(TransformPaneTest, AnObjectThatScalesAlikeShowsOneScale)
{
    CPV5TransformPane& pane = Open(7);
    CWidget* content = pane.Content();
    ASSERT_NE(content, nullptr);
    // The height field still exists and can be found by its id; it is only hidden.
    EXPECT_FALSE(content->FindByID(CPV5TransformPane::kScaleY)->Visible());
    EXPECT_TRUE(content->FindByID(CPV5TransformPane::kScaleX)->Visible());
    EXPECT_EQ(TypeAndReturn(CPV5TransformPane::kScaleX, "50"), kErrHandled);
    EXPECT_FLOAT_EQ(m_Heard.aParams.back().m_rScaleX, 0.5f);
    EXPECT_FLOAT_EQ(m_Heard.aParams.back().m_rScaleY, 0.5f) << "the height follows the width";
}

// While the pane is up it holds the window's keyboard: the overlay's own
// keys pass through it to the overlay, others stay the pane's, and Tab
// applies the transform, which closes the pane.
TEST_F(TransformPaneTest, TheOverlaysKeysReachItThroughThePane)
{
    Open(7 | CXFormParams::kFlagMirror);
    ASSERT_TRUE(m_Overlay.IsShown()) << "the overlay lies over the painting's view";
    auto* window = dynamic_cast<CBackdrop*>(CAppBase::m_pMainWnd->Backdrop());
    ASSERT_NE(window, nullptr);
    // Sends the key to the window, not to the pane, so the window's own routing is tested too. The
    // result is the widget that took the key, or null when none did.
    const auto key = [&](uint32_t k) {
        CWidget* taker = nullptr;
        (void)window->PassKeyDown(taker, k);
        return taker;
    };
    EXPECT_EQ(key(kKeyRight), m_pPane->Root());
    EXPECT_EQ(key(kKeyDown), m_pPane->Root());
    EXPECT_EQ(key('h'), m_pPane->Root());
    EXPECT_EQ(key('V'), m_pPane->Root());
    const CXFormParams& p = m_Overlay.Params();
    EXPECT_FLOAT_EQ(p.m_ptOffset.x, 1) << "the arrow nudged the object";
    EXPECT_FLOAT_EQ(p.m_ptOffset.y, 1);
    EXPECT_EQ(p.m_fMirrorX, 1);
    EXPECT_EQ(p.m_fMirrorY, 1);
    EXPECT_EQ(key('q'), nullptr) << "a key the overlay has no use for is not taken";
    EXPECT_EQ(m_Heard.aParams.back().m_fMirrorY, 1) << "the object heard the mirror";

    (void)key(CPV3TextEdit::kKeyTab);
    // Searched for in the whole list, because the end of a transform is heard after the apply.
    EXPECT_NE(std::find(m_Heard.aStates.begin(), m_Heard.aStates.end(), CXFormOverlayManager::kStateApply),
              m_Heard.aStates.end());
    EXPECT_FALSE(m_Overlay.IsAttached());
    EXPECT_FALSE(m_pPane->Root() && m_pPane->Root()->Visible()) << "the applied transform closed the pane";
}

// While the pane holds the window's input, a pinch over the painting's view
// still reaches the overlay: the object scales with the fingers.
TEST_F(TransformPaneTest, APinchOverTheViewReachesTheOverlayThroughThePane)
{
    Open(7);
    ASSERT_TRUE(m_Overlay.IsShown());
    auto* window = dynamic_cast<CBackdrop*>(CAppBase::m_pMainWnd->Backdrop());
    CWidget* host = m_Overlay.Host();
    ASSERT_TRUE(window && host);
    // Without a modal pane in the way, the pinch would reach the overlay directly and the test
    // would prove nothing.
    ASSERT_NE(CBackdrop::TopModal(), nullptr) << "the pane holds the input";
    // The middle of the overlay's host in the host's own coordinates, converted next because the
    // gesture is handed to the window.
    gCPoint at{host->Width() / 2, host->Height() / 2};
    host->LocalToBackdrop(at);
    // The scale is the total since the fingers went down, not a step: 1, 1.5 and 1.5 end at 1.5,
    // where multiplying them would give 2.25.
    const auto pinch = [&](float scale, EGestureState state) {
        CWidget* taker = nullptr;
        CGestureData data;
        data.m_rScale = scale;
        return window->PassGesture(taker, at, data, state);
    };
    (void)pinch(1, kGestureBegan);
    (void)pinch(1.5f, kGestureChanged);
    (void)pinch(1.5f, kGestureEnded);
    EXPECT_FLOAT_EQ(m_Overlay.Params().m_rScaleX, 1.5f);
    EXPECT_FLOAT_EQ(m_Heard.aParams.back().m_rScaleY, 1.5f) << "the object heard the pinch";
}
