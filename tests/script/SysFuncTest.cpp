// The built-in functions: their name tables, the values they give, the
// statements that change the playback state, the input box's hand-over and
// the folder the file functions are kept to.
#include "ScriptTestKit.h"
#include "canvas/NewPainting.h"
#include "script/CNoteBoxPlacement.h"
#include "script/CScriptClickHook.h"
#include "script/CPV3BubbleAnnotationPane.h"
#include "script/CPV3ScriptInputPane.h"
#include "script/CScriptEvents.h"
#include "script/CScriptPaths.h"
#include "script/CScriptSysFunc.h"
#include "script/CScriptUI.h"
#include "support/ScratchFolder.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using scripttest::ScriptTest;
namespace fs = std::filesystem;

// Records what an InputBox asked for instead of showing a pane.
class CFakeScriptUI : public CScriptUI {
public:
    // Answers 0 without touching the manager's state, so the caller has to enter the wait itself,
    // unlike NoteBox below. The variables stay the script's; just their names are kept, narrowed
    // to char, which is exact for ASCII names.
    int InputBox(CScriptManager&, const gCString& prompt,
                 const std::vector<CScriptVarDef::CVariable*>& variables) override
    {
        m_sPrompt = prompt.Utf8();
        // Prompt and names describe the latest box, while the notes, tips, spots and dismissals
        // pile up over the whole test.
        m_aNames.clear();
        for (const CScriptVarDef::CVariable* variable : variables)
            m_aNames.emplace_back(variable->Name().begin(), variable->Name().end());
        return 0;
    }
    // The interface, not the script function, puts the manager into its wait here, so an
    // implementation that ignored m_fWait would let the script run on. ReturnFromInput ends the
    // wait.
    void NoteBox(CScriptManager& manager, const CPV3BubbleAnnotationData& record) override
    {
        m_aNotes.push_back(record);
        if (record.m_fWait)
            manager.EnterWait(CScriptManager::eScriptWaitInput);
    }
    void DismissNoteBox(int32_t id) override { m_aDismissed.push_back(id); }
    void Tooltip(const gCString& text) override { m_aTips.push_back(text.Utf8()); }
    void CanvasHighlight(gCRPoint centre, float radius, CPixel colour) override
    {
        m_aSpots.push_back({centre, radius, colour});
    }
    // A dismissal goes into the same list as a spot of radius 0, so a test can check its place
    // among the highlights.
    void DismissCanvasHighlight() override { m_aSpots.push_back({gCRPoint{0, 0}, 0, CPixel(0u)}); }

    struct SSpot {
        gCRPoint centre;
        float radius;
        CPixel colour;
    };
    std::string m_sPrompt;
    std::vector<std::string> m_aTips;
    std::vector<SSpot> m_aSpots;
    std::vector<std::string> m_aNames;
    std::vector<CPV3BubbleAnnotationData> m_aNotes;
    std::vector<int32_t> m_aDismissed;
};

// Runs whole scripts against the fake interface, with the file functions rooted in a scratch
// folder. Scripts report through variables named global_..., which Global finds after the run, and
// set global_done last; a missing global_done therefore shows that the script stopped or is still
// waiting.
class SysFuncTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // Both the interface and the path root are process-wide, so TearDown has to undo them
        // before m_UI and m_Sandbox are destroyed.
        CScriptUI::Install(&m_UI);
        CScriptPaths::SetRoot(m_Sandbox.Path());
    }
    void TearDown() override
    {
        CScriptPaths::SetRoot({});
        CScriptUI::Install(nullptr);
        ScriptTest::TearDown();
    }
    // Runs the lines and answers the first message shown, or "" when none.
    std::string RunScript(const std::string& text)
    {
        // Cleared so that front() is this script's first message and not one left by an earlier
        // run in the same test.
        scripttest::Messages().clear();
        EXPECT_EQ(Load(text), 0) << text;
        Run();
        return scripttest::Messages().empty() ? std::string() : scripttest::Messages().front().text;
    }

    CFakeScriptUI m_UI;
    ScratchFolder m_Sandbox;
};

TEST_F(SysFuncTest, NameTablesAreCaseSensitiveAndWinOverVariables)
{
    // The sum over the nine tables pins the number of built-ins; adding or removing a name changes
    // it.
    EXPECT_EQ(CScriptSysFunc::m_csMathFuncNames.size() + CScriptSysFunc::m_csSysGetFuncNames.size() +
                  CScriptSysFunc::m_csSysFileFuncNames.size() + CScriptSysFunc::m_csLayerFuncNames.size() +
                  CScriptSysFunc::m_csSysSetFuncNames.size() + CScriptSysFunc::m_csSysVoidFuncNames.size() +
                  CScriptSysFunc::m_csStringFuncNames.size() + CScriptSysFunc::m_csArrayFuncNames.size() +
                  CScriptSysFunc::m_csFileFuncNames.size(),
              141u);
    // IndexOf answers the position in the table and -1 for a name that is not there, so the 0 here
    // and the 25 below also pin the order of the names.
    EXPECT_EQ(CScriptSysFunc::IndexOf(CScriptSysFunc::m_csMathFuncNames, u"sin"), 0);
    EXPECT_EQ(CScriptSysFunc::IndexOf(CScriptSysFunc::m_csMathFuncNames, u"Sin"), -1);
    EXPECT_EQ(CScriptSysFunc::IndexOf(CScriptSysFunc::m_csFileFuncNames, u"WriteAsciiString"), 25);
    EXPECT_TRUE(CScriptSysFunc::IsStatementName(u"InputBox"));
    EXPECT_FALSE(CScriptSysFunc::IsStatementName(u"inputbox"));

    // "Sin" is looked up as a variable or user function.
    EXPECT_EQ(RunScript("real global_s = Sin(1);\n"), "Sin : No such variable or function name.");
    // A variable called Random is never read: the built-in answers.
    CScriptSysFunc::m_rndRandom = CRandom();
    // The variable holds 5 while a draw without arguments stays below 1, so the value itself tells
    // which of the two answered.
    RunScript("real Random = 5;\nreal global_r = Random();\nflag global_done = true;\n");
    EXPECT_LT(static_cast<CScriptVarDef::CRealVariable*>(Global(u"global_r"))->m_rValue, 1.0f);
}

// Each expression is assigned to a real global and read back, so the parser, the built-in and the
// conversion to real are checked together.
TEST_F(SysFuncTest, ValueFunctions)
{
    struct SCase {
        const char* expression;
        float value;
    };
    // abs and mod cut their arguments to integers first: abs(-2.7) is 2, and mod(7.9, 2.5) is 7
    // mod 2 = 1, while fmod keeps the fractions, 7.9 - 3 * 2.5 = 0.4. mod takes the sign of its
    // first argument. With no sample taken, MouseX is -1e20 and MouseEventType -1.
    const SCase cases[] = {
        {"abs(-2.7)", 2.0f},     {"mod(7.9, 2.5)", 1.0f},   {"mod(-7, 2)", -1.0f},  {"fmod(7.9, 2.5)", 0.4f},
        {"sqrt(16)", 4.0f},      {"pow(2, 10)", 1024.0f},   {"fabs(-2.5)", 2.5f},   {"atan2(1, 1)", 0.785398f},
        {"sin(0) + cos(0)", 1.0f}, {"Noise(0.5)", 0.0f},    {"Cloud(3)", 0.0f},     {"TransScaleX()", 1.0f},
        {"TransPressure()", 1.0f}, {"MouseX()", -1e20f},    {"MouseEventType()", -1.0f},
        {"LayerCount()", 0.0f},  {"-abs(-3) * 2", -6.0f},
    };
    for (const SCase& c : cases) {
        const std::string text = std::string("real global_v = ") + c.expression + ";\nflag global_done = true;\n";
        EXPECT_EQ(RunScript(text), "") << c.expression;
        // The cast gives null both for a missing variable and for one that is not real, so the
        // ASSERT covers the two cases.
        const auto* value = dynamic_cast<CScriptVarDef::CRealVariable*>(Global(u"global_v"));
        ASSERT_NE(value, nullptr) << c.expression;
        // The tolerance grows with the value: about 0.01 for 1024 but 1e-5 for 0. A fixed one
        // would be too fine for -1e20, where neighbouring floats lie far more than 1 apart.
        EXPECT_NEAR(value->m_rValue, c.value, std::abs(c.value) * 1e-5f + 1e-5f) << c.expression;
    }
}

TEST_F(SysFuncTest, RandomFollowsItsGeneratorFromStartUp)
{
    // The generator is static and shared by all scripts in the process, so draws made by other
    // tests would shift the sequence without this restart.
    CScriptSysFunc::m_rndRandom = CRandom();
    RunScript("real global_a = Random();\nreal global_b = Random();\nreal global_c = Random();\n"
              "real global_d = Random(5, 10);\nflag global_done = true;\n");
    // The first three draws of a fresh generator; a change to the algorithm or its starting state
    // shows here, and would alter what existing scripts draw.
    const float expected[] = {0.27740f, 0.56220f, 0.48702f};
    const char16_t* names[] = {u"global_a", u"global_b", u"global_c"};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(static_cast<CScriptVarDef::CRealVariable*>(Global(names[i]))->m_rValue, expected[i], 1e-5f);
    // The fourth draw, now with bounds: the lower one can be reached and the upper one cannot.
    const float d = static_cast<CScriptVarDef::CRealVariable*>(Global(u"global_d"))->m_rValue;
    EXPECT_GE(d, 5.0f);
    EXPECT_LT(d, 10.0f);
}

// Faults of the built-ins stop the script with 6.
TEST_F(SysFuncTest, FaultsStopTheScript)
{
    // Each script breaks one rule, such as a divisor cut to 0, a function named without its
    // brackets, an argument of the wrong type or number, a PopState with nothing pushed, a prompt
    // variable that does not exist, a missing bracket or an action name with a path in it.
    const char* scripts[] = {
        "real v = mod(5, 0.5);\n",     "int n = LayerCount;\n",   "flag f = YesNoBox(5);\n",
        "real v = sqrt(\"x\");\n",     "real v = pow(2);\n",      "PopState();\n",
        "MessageBox(3);\n",            "InputBox(\"Size $$size\");\n", "SetTransScale(1, 2;\n",
        "PlayAction(\"../x\");\n",    "WaitResumeAtMouse(1);\n", "NoteBox(\"x\", 1, 2);\n",
        "CanvasHighlight(1, 2, 3);\n",
    };
    for (const char* script : scripts) {
        // The added line would set global_done if the faulty statement were passed over, so its
        // absence proves the stop.
        RunScript(std::string(script) + "flag global_done = true;\n");
        EXPECT_EQ(Global(u"global_done"), nullptr) << script;
        ASSERT_FALSE(scripttest::Messages().empty()) << script;
        EXPECT_EQ(scripttest::Messages().back().title, "ScriptError") << script;
    }
    // mod cuts 0.5 to 0 before dividing, which is why a divisor that is not zero gives this
    // message.
    RunScript("real v = mod(5, 0.5);\n");
    EXPECT_EQ(scripttest::Messages().front().text, "Division by Zero");
}

// Out-of-range arguments are brought into range, not refused. Scales are held to 0.001 and 1000,
// so 0 and 5000 end at those limits; lightness, saturation and metal are held to 0 and 1; hue
// wraps instead, 1.25 becoming 0.25.
TEST_F(SysFuncTest, SetStatementsChangeTheTransformAndColour)
{
    RunScript("SetTransScale(0, 5000);\nSetTransCentre(3, 4);\nSetTransRotation(0.5);\nSetColourHLS(1.25, 2, -1);\n"
              "SetColourMetal(3);\nSetDelay(2);\nflag global_done = true;\n");
    const SScriptTransform& state = m_Manager.TransformState();
    EXPECT_FLOAT_EQ(state.rScaleX, 0.001f);
    EXPECT_FLOAT_EQ(state.rScaleY, 1000.0f);
    EXPECT_FLOAT_EQ(state.rCentreX, 3.0f);
    EXPECT_FLOAT_EQ(state.rCentreY, 4.0f);
    EXPECT_FLOAT_EQ(state.rRotation, 0.5f);
    EXPECT_FLOAT_EQ(state.cColour.h, 0.25f);
    EXPECT_FLOAT_EQ(state.cColour.l, 1.0f);
    EXPECT_FLOAT_EQ(state.cColour.s, 0.0f);
    EXPECT_FLOAT_EQ(state.rMetallic, 1.0f);
    // The factor 2 keeps waits in force; SetDelay(0) in the next script switches them off.
    EXPECT_FLOAT_EQ(m_Manager.DelayFactor(), 2.0f);
    EXPECT_TRUE(m_Manager.HonoursWaits());

    // The hue wraps from below too: -0.25 becomes 0.75. MouseX is read on both sides of
    // SampleMouse to show that the value changes at the sample and not before.
    RunScript("SetColourHLS(-0.25, 0.5, 0.5);\nSetDelay(0);\nreal global_h = ColourH();\n"
              "SampleColour(3, 4);\nCanvasHighlight(100, 100, 50, 0xFF000000);\nreal global_before = MouseX();\n"
              "SampleMouse();\nreal global_after = MouseX();\nflag global_done = true;\n");
    EXPECT_NE(Global(u"global_done"), nullptr) << "SampleColour or CanvasHighlight failed without a painting";
    // Until the first sample the place is far away; without a pen a sample is at the origin.
    EXPECT_EQ(GlobalText(u"global_before"), "-1e+20");
    EXPECT_EQ(GlobalText(u"global_after"), "0");
    EXPECT_FLOAT_EQ(static_cast<CScriptVarDef::CRealVariable*>(Global(u"global_h"))->m_rValue, 0.75f);
    EXPECT_FALSE(m_Manager.HonoursWaits());
}

TEST_F(SysFuncTest, CanvasHighlightsFollowTheTransformAndTheirRadiusItsScale)
{
    RunScript("SetTransScale(2, 2);\nSetTransOffset(5, 0);\nCanvasHighlight(100, 100, 50, 0xFF000000);\n"
              "CanvasHighlight(0, 0, 1000000, 0x80FF0000);\nDismissCanvasHighlight();\nflag global_done = true;\n");
    ASSERT_EQ(m_UI.m_aSpots.size(), 3u);
    // With scale 2 and offset 5 the centre (100, 100) becomes (2 * 100 + 5, 2 * 100) = (205, 200)
    // and the radius 50 becomes 100; the offset does not touch the radius. The radius of a million
    // ends at 1000. The last row is the dismissal as the fake interface logs it.
    const struct {
        float x, y, radius;
        uint32_t colour;
    } expected[] = {{205, 200, 100, 0xFF000000u}, {5, 0, 1000, 0x80FF0000u}, {0, 0, 0, 0}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(m_UI.m_aSpots[i].centre.x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(m_UI.m_aSpots[i].centre.y, expected[i].y) << i;
        EXPECT_FLOAT_EQ(m_UI.m_aSpots[i].radius, expected[i].radius) << i;
        EXPECT_EQ(m_UI.m_aSpots[i].colour.m_nValue, expected[i].colour) << i;
    }
}

// A press on the painting ends a wait for a click: the replay's resume point
// or the mouse values become the pressed canvas point, and no tool paints.
TEST_F(SysFuncTest, ACanvasClickEndsTheWaitForIt)
{
    CCanvas canvas;
    ASSERT_EQ(NewPainting(canvas, 64, 48), kErrNone);
    canvas.SetScale(2.0f, 0); // view (20, 30) is canvas (10, 15)
    canvas.SetVirtualCanvasPos(0, 0, 0);
    CScriptClickHook hook;
    // The hook is installed process-wide but lives on this test's stack, so it has to be taken out
    // again at the end.
    CCanvasPressHook::Install(&hook);
    const auto click = [&canvas] {
        gCPoint point{20, 30};
        CWidget* capture = nullptr;
        return CCanvas::CanvasLDown(&canvas, nullptr, capture, point);
    };
    // The two waits store the click in different places: WaitResumeAtMouse sets the resume point,
    // leaves MouseX at its unsampled -1e20 and shows a tip, while WaitSampleMouse sets MouseX and
    // shows none. The resume case stands first, while no sample has been taken yet.
    const struct {
        const char* statement;
        CScriptManager::EScriptState wait;
        const char* mouseX;
        int32_t resumePending;
        size_t tips;
    } cases[] = {{"WaitResumeAtMouse", CScriptManager::eScriptWaitResumeClick, "-1e+20", 1, 1},
                 {"WaitSampleMouse", CScriptManager::eScriptWaitSampleMouse, "10", 0, 0}};
    for (const auto& c : cases) {
        m_UI.m_aTips.clear();
        // Puts the resume point back to its defaults, so a click stored by the earlier case cannot
        // pass for this one's.
        m_Manager.ResumeAtMouse() = {};
        // MouseX is read by the statement after the wait, so global_x holds what the click left
        // behind.
        RunScript(std::string(c.statement) + "();\nreal global_x = MouseX();\nflag global_done = true;\n");
        EXPECT_EQ(m_Manager.State(), c.wait) << c.statement;
        EXPECT_EQ(Global(u"global_done"), nullptr) << c.statement;
        EXPECT_EQ(m_UI.m_aTips.size(), c.tips) << c.statement;
        EXPECT_FLOAT_EQ(m_Manager.ResumeAtMouse().rX, -1e20f) << c.statement;
        // Run sends heartbeats only while the state is playing, so the click has to end the wait
        // before the script can be driven on.
        EXPECT_EQ(click(), kErrNone);
        Run();
        EXPECT_NE(Global(u"global_done"), nullptr) << c.statement;
        EXPECT_EQ(GlobalText(u"global_x"), c.mouseX) << c.statement;
        // The resume point is still pending after the script has ended; reaching the end does not
        // use it up.
        EXPECT_EQ(m_Manager.ResumeAtMouse().fPending, c.resumePending) << c.statement;
        if (c.resumePending) {
            EXPECT_FLOAT_EQ(m_Manager.ResumeAtMouse().rX, 10.0f);
            EXPECT_FLOAT_EQ(m_Manager.ResumeAtMouse().rY, 15.0f);
        }
    }
    EXPECT_EQ(m_Manager.MouseSample().nEventType, 1);
    // Once the script goes on, presses are the tools' again.
    CTabletPoint point;
    EXPECT_FALSE(hook.CanvasPressed(canvas, point));
    CCanvasPressHook::Install(nullptr);
}

TEST_F(SysFuncTest, TheStateStackHoldsAHundredAndOneStates)
{
    // The loop pushes 101 times, exactly the number the stack takes.
    const std::string pushes = "int i = 0;\nwhile (i < 101) { PushState(); i++; }\n";
    RunScript(pushes + "SetTransScale(2, 2);\nPopState();\nflag global_done = true;\n");
    // 101 pushes less one pop leave 100. The scale was changed after the last push, so the pop
    // brings back 1.
    EXPECT_EQ(m_Manager.TransformStack().size(), 100u);
    EXPECT_FLOAT_EQ(m_Manager.TransformState().rScaleX, 1.0f);

    // The first run leaves 100 states behind, which must not count towards the limit in the
    // second.
    m_Manager.TransformStack().clear();
    RunScript(pushes + "PushState();\nflag global_done = true;\n");
    EXPECT_EQ(Global(u"global_done"), nullptr) << "the 102nd PushState went through";
    // The refused push adds nothing: the stack stays at its 101 states.
    EXPECT_EQ(m_Manager.TransformStack().size(), 101u);
}

// The test plays the part of the input pane: it changes the variable in place and then calls
// ReturnFromInput, with 1 to accept or 0 to cancel.
TEST_F(SysFuncTest, InputBoxWaitsForItsAnswer)
{
    ASSERT_EQ(Load("int size = 12;\nstring name = \"a\";\nInputBox(\"Size $$size\\nName $$name\");\n"
                   "int global_size = size;\nflag global_done = true;\n"),
              0);
    Run();
    EXPECT_EQ(m_Manager.State(), CScriptManager::eScriptWaitInput);
    // The C++ text holds a backslash and an n, which the script's own string escape turns into the
    // line feed expected here. The $$ marks stay in the prompt, while the names are handed over
    // without them.
    EXPECT_EQ(m_UI.m_sPrompt, "Size $$size\nName $$name");
    EXPECT_EQ(m_UI.m_aNames, (std::vector<std::string>{"size", "name"}));
    // size is not a global, so it is looked up with LocateVariable while the script is still
    // waiting. The static_cast relies on the script having declared it int.
    static_cast<CScriptVarDef::CIntVariable*>(m_Manager.LocateVariable(u"size"))->m_nValue = 42;
    m_Manager.ReturnFromInput(1);
    Run();
    // The copy is made by the statement after the box, so 42 shows that the script really waited;
    // without the wait it would be 12.
    EXPECT_EQ(GlobalText(u"global_size"), "42");

    // Cancel stops the script and tells its end.
    m_Bus.m_aLog.clear();
    // The bus log was emptied just before, so the last state looked at below comes from this
    // script and not from the accepted one.
    ASSERT_EQ(Load("int size = 12;\nInputBox(\"$$size\");\nflag global_done = true;\n"), 0);
    Run();
    m_Manager.ReturnFromInput(0);
    Run();
    EXPECT_EQ(Global(u"global_done"), nullptr);
    EXPECT_EQ(m_Bus.Values(CScriptManager::kDataScriptState).back(), CScriptManager::kScriptFinished);
}

// The numbers after the text are width, height, x, y, side, tail position and id. The side is held
// to 0..3 and the tail to 0..1, so 7 becomes 3 and 1.5 becomes 1. The scale of 2 moves the place
// from (50, 60) to (100, 120) but leaves the width at 200.
TEST_F(SysFuncTest, NoteBoxesAreClampedMovedWithTheScriptAndWaitWithoutAnID)
{
    RunScript("SetTransScale(2, 2);\nNoteBox(\"Hi\", 200, 100, 50, 60, 7, 1.5, 3);\nMessageTip(\"Tip\");\n"
              "DismissNoteBox(-1);\nNoteBox(\"Wait\", 200, 100, 0, 0, -2, -1, -1);\nflag global_done = true;\n");
    ASSERT_EQ(m_UI.m_aNotes.size(), 3u);
    const CPV3BubbleAnnotationData& first = m_UI.m_aNotes[0];
    EXPECT_EQ(first.m_nID, 3);
    EXPECT_EQ(first.m_fWait, 0);
    EXPECT_EQ(first.m_nSide, 3);
    EXPECT_FLOAT_EQ(first.m_rTailPosition, 1.0f);
    EXPECT_FLOAT_EQ(first.m_rX, 100.0f);
    EXPECT_FLOAT_EQ(first.m_rY, 120.0f);
    EXPECT_FLOAT_EQ(first.m_rWidth, 200.0f);
    EXPECT_EQ(first.m_sText.Utf8(), "Hi");
    // The tip has the id -1 as well but does not wait, so the id alone must not be taken as the
    // sign of a waiting box.
    const CPV3BubbleAnnotationData& tip = m_UI.m_aNotes[1];
    EXPECT_EQ(tip.m_nID, -1);
    EXPECT_EQ(tip.m_fWait, 0);
    EXPECT_EQ(m_UI.m_aDismissed, (std::vector<int32_t>{-1}));
    // The side -2 and the tail position -1 are raised to 0. A note box with the id -1 makes the
    // script wait.
    const CPV3BubbleAnnotationData& waiting = m_UI.m_aNotes[2];
    EXPECT_EQ(waiting.m_fWait, 1);
    EXPECT_EQ(waiting.m_nSide, 0);
    EXPECT_FLOAT_EQ(waiting.m_rTailPosition, 0.0f);
    // The script waits for the box, then goes on.
    EXPECT_EQ(m_Manager.State(), CScriptManager::eScriptWaitInput);
    EXPECT_EQ(Global(u"global_done"), nullptr);
    m_Manager.ReturnFromInput(1);
    Run();
    EXPECT_NE(Global(u"global_done"), nullptr);
}

TEST(NoteBoxPlacement, TailAndPaneStayInPlace)
{
    using namespace NoteBoxPlacement;
    // The end half's image from t = 0.5 on.
    EXPECT_EQ((std::vector<int32_t>{TailImage(0, 0.5f), TailImage(1, 0.5f), TailImage(2, 0.5f), TailImage(3, 0.5f)}),
              (std::vector<int32_t>{3, 0, 7, 4}));
    // The start half takes the other image of the same pair: sides 0 and 2 go from 3 and 7 down to
    // 2 and 6, sides 1 and 3 from 0 and 4 up to 1 and 5.
    EXPECT_EQ((std::vector<int32_t>{TailImage(0, 0.2f), TailImage(1, 0.2f), TailImage(2, 0.2f), TailImage(3, 0.2f)}),
              (std::vector<int32_t>{2, 1, 6, 5}));
    const gCRect box{15, 15, 215, 115};
    const gCPoint pane{230, 130}, tail{20, 20};
    // The box is 200 wide, so t = 0.5 lies 100 from its left edge at 15; 5 and the tail's width of
    // 20 come off, which gives 90.
    const gCPoint top = TailPosition(0, 0.5f, 3, box, tail, pane);
    EXPECT_EQ(top.x, 15 + 100 - 5 - 20);
    EXPECT_EQ(top.y, -10);
    // Here t runs down the box's height of 100: 15 + 25 - 5 = 35. At t = 0.25 the tail's own size
    // is not taken off, as it is at 0.5 above.
    const gCPoint right = TailPosition(3, 0.25f, 5, box, tail, pane);
    EXPECT_EQ(right.x, 230 - 20 + 10);
    EXPECT_EQ(right.y, 15 + 25 - 5);
    // The pane is placed so that its tail meets the given point: half of the box's height plus its
    // top edge, 50 + 15 = 65, lies above the point.
    const gCPoint left = PaneOrigin({500, 400}, 1, 0.5f, box, pane);
    EXPECT_EQ(left.x, 500);
    EXPECT_EQ(left.y, 400 - 65);
    // On side 2 the pane stands above the point by its whole height of 130, and t = 0 puts the
    // box's left edge, 15 into the pane, at the point's x.
    const gCPoint bottom = PaneOrigin({500, 400}, 2, 0.0f, box, pane);
    EXPECT_EQ(bottom.x, 500 - 15);
    EXPECT_EQ(bottom.y, 400 - 130);
    // Near an edge the pane stands against it.
    const gCRect desktop{0, 0, 1024, 768};
    struct SCase {
        gCPoint origin, kept;
    };
    // A negative coordinate becomes 0, and one too far right or down is pulled back by the pane's
    // size, so (1000, 700) becomes (794, 638). The axes are handled apart, and an origin that fits
    // stays as it is.
    for (const SCase& c : {SCase{{-40, 10}, {0, 10}}, SCase{{1000, 700}, {1024 - 230, 768 - 130}},
                           SCase{{100, -5}, {100, 0}}, SCase{{300, 200}, {300, 200}}}) {
        const gCPoint kept = KeepOnDesktop(c.origin, pane, desktop);
        EXPECT_EQ(kept.x, c.kept.x);
        EXPECT_EQ(kept.y, c.kept.y);
    }
}

TEST_F(SysFuncTest, AMissingActionStopsTheScriptAndTellsItsEnd)
{
    ScratchUserFolders user;
    // The name is well formed but no such action exists. The message is titled with the action's
    // file name, so .pvscript has been added to what the script gave.
    RunScript("PlayAction(\"NoSuchAction\");\nflag global_done = true;\n");
    EXPECT_EQ(Global(u"global_done"), nullptr);
    EXPECT_EQ(m_Manager.State(), CScriptManager::eScriptStopped);
    EXPECT_EQ(m_Bus.Values(CScriptManager::kDataScriptState).back(), CScriptManager::kScriptFinished);
    ASSERT_FALSE(scripttest::Messages().empty());
    EXPECT_NE(scripttest::Messages().front().title.find("NoSuchAction.pvscript"), std::string::npos);
}

TEST_F(SysFuncTest, PathsStayInsideTheUsersFolder)
{
    ScratchFolder outside;
    outside.Touch("secret.txt");
    m_Sandbox.Touch("inside.txt");
    fs::create_directory(m_Sandbox / "sub");
    // Three kinds of link: a folder link that leads out, a file link that stays inside, and one
    // whose target outside does not exist. The last has to be refused too, since creating a file
    // through it would create the target outside.
    fs::create_symlink(outside.Path(), m_Sandbox / "out");
    fs::create_symlink(m_Sandbox / "inside.txt", m_Sandbox / "in-link");
    fs::create_symlink(outside / "gone", m_Sandbox / "dangling");
    struct SCase {
        std::u16string path;
        bool allowed;
    };
    const std::string root = m_Sandbox.Path();
    const std::u16string rootUnits(root.begin(), root.end());
    const std::string out = outside / "secret.txt";
    // A path need not exist, so new files and even missing folders are allowed, and an absolute
    // path is accepted when it lies under the root. Any ".." is refused, even in
    // sub/../inside.txt, which would end up inside again.
    const SCase cases[] = {
        {u"inside.txt", true},           {u"sub/new.txt", true},           {rootUnits + u"/inside.txt", true},
        {u"in-link", true},              {u"missing/deeper/file", true},   {u"../secret.txt", false},
        {u"sub/../inside.txt", false},   {u"out/secret.txt", false},       {u"out/new.txt", false},
        {u"dangling", false},            {std::u16string(out.begin(), out.end()), false},
        {u"/etc/passwd", false},         {u"", false},
    };
    for (const SCase& c : cases) {
        std::string full;
        EXPECT_EQ(CScriptPaths::Resolve(c.path, full), c.allowed) << std::string(c.path.begin(), c.path.end());
        if (c.allowed) {
            // rfind from position 0 checks that full begins with the root. The root is made
            // canonical first because the scratch folder's own path may run through a link.
            EXPECT_EQ(full.rfind(fs::canonical(root).string(), 0), 0u) << full;
        }
    }
    EXPECT_TRUE(CScriptPaths::IsPlainName(u"Sketch.pvscript"));
    EXPECT_FALSE(CScriptPaths::IsPlainName(u"../Sketch"));
    EXPECT_FALSE(CScriptPaths::IsPlainName(u"a/b"));
}

// An action's name is one file of its folder: no separator, no "..", and
// no link that leads out of the folder.
TEST_F(SysFuncTest, AnActionsNameStaysInsideItsFolder)
{
    ScratchFolder outside;
    outside.Touch("secret.pvscript");
    m_Sandbox.Touch("Wave.pvscript");
    fs::create_symlink(outside / "secret.pvscript", m_Sandbox / "out.pvscript");
    fs::create_symlink(m_Sandbox / "Wave.pvscript", m_Sandbox / "in.pvscript");
    fs::create_symlink(outside / "gone", m_Sandbox / "dangling.pvscript");
    // The name may belong to a file that does not exist yet, such as New.pvscript, but a link is
    // judged by its target: in.pvscript stays in the folder, while out.pvscript and
    // dangling.pvscript leave it.
    const std::pair<std::u16string, bool> cases[] = {
        {u"Wave.pvscript", true},          {u"New.pvscript", true},       {u"in.pvscript", true},
        {u"../secret.pvscript", false},    {u"sub/Wave.pvscript", false}, {u"out.pvscript", false},
        {u"dangling.pvscript", false},     {u"..", false},                {u"", false},
    };
    const std::string folder = fs::canonical(m_Sandbox.Path()).string();
    for (const auto& [name, allowed] : cases) {
        std::string full;
        EXPECT_EQ(CScriptPaths::ResolveInFolder(m_Sandbox.Path() + "/", name, full), allowed)
            << std::string(name.begin(), name.end());
        if (allowed) {
            // For a link the result keeps the link's own name: in.pvscript gives
            // folder/in.pvscript and not folder/Wave.pvscript. The slash ending the folder that
            // was passed in is not doubled.
            EXPECT_EQ(full, folder + "/" + std::string(name.begin(), name.end()));
        }
    }
}

TEST_F(SysFuncTest, FileFunctionsWorkInsideAndAnswerFalseOutside)
{
    ScratchFolder outside;
    outside.Touch("keep.txt");
    m_Sandbox.Touch("a.txt");
    const std::string keep = outside / "keep.txt";
    // The order of the lines matters. The first copy makes b.txt, the second answers false because
    // b.txt now exists, and the rename moves it to c.txt, which the last copy needs. Renaming a
    // missing file answers false, but deleting one answers true. FileCopy also works as a plain
    // statement with its answer dropped.
    const std::string script = "flag global_e = FileExists(\"a.txt\");\n"
                               "flag global_c = FileCopy(\"a.txt\", \"b.txt\");\n"
                               "flag global_c2 = FileCopy(\"a.txt\", \"b.txt\");\n"
                               "flag global_r = FileRename(\"b.txt\", \"c.txt\");\n"
                               "flag global_rm = FileRename(\"missing.txt\", \"d.txt\");\n"
                               "flag global_d = FileDelete(\"a.txt\");\n"
                               "flag global_dm = FileDelete(\"missing.txt\");\n"
                               "flag global_out = FileDelete(\"" + keep + "\");\n"
                               "flag global_up = FileExists(\"../x\");\n"
                               "FileCopy(\"c.txt\", \"e.txt\");\n"
                               "flag global_done = true;\n";
    // The empty result shows that a refused or failed file operation is an answer to the script
    // and not a fault that stops it.
    EXPECT_EQ(RunScript(script), "");
    const std::pair<const char16_t*, const char*> expected[] = {
        {u"global_e", "true"},   {u"global_c", "true"},   {u"global_c2", "false"}, {u"global_r", "true"},
        {u"global_rm", "false"}, {u"global_d", "true"},   {u"global_dm", "true"},  {u"global_out", "false"},
        {u"global_up", "false"},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(GlobalText(name), value) << std::string(name, name + std::char_traits<char16_t>::length(name));
    // The false answer alone would not prove that nothing happened, so the outside file is looked
    // for on disk.
    EXPECT_TRUE(fs::exists(keep));
    EXPECT_FALSE(fs::exists(m_Sandbox / "a.txt"));
    EXPECT_TRUE(fs::exists(m_Sandbox / "c.txt"));
    EXPECT_TRUE(fs::exists(m_Sandbox / "e.txt"));
}

// The input pane's rows from the prompt: a row per line that names a known
// variable or holds text, split at LF when there is one, else at CR.
TEST(ScriptInputPane, RowsFromThePrompt)
{
    CScriptVarDef::CIntVariable size(12, u"size");
    CScriptVarDef::CRealVariable ratio(0.5f, u"ratio");
    // Declared as "On" while the prompt below writes $$on, so the row is found only if names are
    // matched without regard to case.
    CScriptVarDef::CFlagVariable on(1, u"On");
    const std::vector<CScriptVarDef::CVariable*> variables{&size, &ratio, &on};
    struct SCase {
        const char16_t* prompt;
        std::vector<std::string> labels;
        std::vector<std::string> names;
    };
    // The second prompt has no LF and is split at CR, with the spaces around each row's text
    // trimmed. In the third, LF splits and the CR before it is trimmed off; its last row is
    // dropped although it has a label, because its variable is unknown. A row's name keeps the
    // prompt's spelling, "on", and is empty for plain text.
    const SCase cases[] = {
        {u"Size $$size", {"Size"}, {"size"}},
        {u"  Pick one:\r$$ratio\rKeep $$on going  ", {"Pick one:", "", "Keep"}, {"", "ratio", "on"}},
        {u"A\r\nB $$size\r\nC $$missing", {"A", "B"}, {"", "size"}},
        {u"Only text", {"Only text"}, {""}},
    };
    for (const SCase& c : cases) {
        CPV3ScriptInputPane pane;
        const CPV3ScriptInputPaneData data(ScriptString(c.prompt), &variables);
        ASSERT_EQ(pane.ParseScriptInputData(&data), 0);
        std::vector<std::string> labels, names;
        for (const gCString& label : pane.Labels())
            labels.push_back(label.Utf8());
        for (const std::u16string& name : pane.VarNames())
            names.emplace_back(name.begin(), name.end());
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(names, c.names);
    }
    CPV3ScriptInputPane pane;
    const CPV3ScriptInputPaneData empty(ScriptString(u" \r\n "), &variables);
    // A prompt that leaves no row and a null pointer give the same error code, 6.
    EXPECT_EQ(pane.ParseScriptInputData(&empty), 6);
    EXPECT_EQ(pane.ParseScriptInputData(nullptr), 6);
    const CPV3ScriptInputPaneData named(ScriptString(u"x"), &variables);
    // The search goes through the variables of the data passed in, so it works without parsing
    // that data first. It answers the caller's own variable and not a copy, and null for an
    // unknown name.
    EXPECT_EQ(pane.GetVariableForName(u"SIZE", &named), &size);
    EXPECT_EQ(pane.GetVariableForName(u"none", &named), nullptr);
}

} // namespace
