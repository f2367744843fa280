// Small scripts played on the heartbeat: control flow, functions, waits,
// the states sent on the bus and the faults reported.
#include "ScriptTestKit.h"

namespace {

using scripttest::ScriptTest;
using State = CScriptManager::EScriptState;

// Loads small scripts from text, plays them by heartbeats and checks what they leave behind:
// global variables, the manager's state, the values sent on the bus and the messages shown. Load
// leaves a script playing, so tests either call Run or count heartbeats themselves; those that use
// LoadScriptBytes call Play when the script has to run. Faults in a statement show up while
// playing, not as a result of Load. The message list is shared, so tests that provoke several
// faults clear it in between.
class ScriptRunTest : public ScriptTest {};

TEST_F(ScriptRunTest, ControlFlowAndFunctions)
{
    // The script's results are kept in globals so they can be read after it ends. Count uses
    // global_calls, which is declared further down: the name has to exist when the function is
    // called, not when it is defined.
    ASSERT_EQ(Load(R"(// control flow
int Twice(int n) { return n * 2; }
int Factorial(int n) {
    if (n <= 1) { return 1; }
    return n * Factorial(n - 1);
}
void Count(int n) {
    global_calls += n;
}
int global_calls = 0;
int global_sum = 0;
for (int i = 0; i < 5; i++) { global_sum += i; }
int global_w = 0;
int k = 0;
while (k < 100) {
    k++;
    if (k == 3) continue;
    if (k > 6) break;
    global_w += k;
}
string global_pick = "none";
int x = 7;
if (x < 5) { global_pick = "small"; }
else if (x < 10) { global_pick = "middle"; }
else { global_pick = "large"; }

string global_one = "no"; if (x == 7) global_one = "yes"; else global_one = "never";
int global_f = Factorial(5) + Twice(3);
Count(2);
Count(3);
int global_i = 2.9;
int global_j = -2.9;
int global_big = 3e9;
real global_nan = 3e38 * 10.0;
global_nan = global_nan - global_nan;
int global_fromnan = global_nan;
int global_add = 5;
global_add += 2.7;
int global_sub = 5;
global_sub -= 2.7;
flag global_fa = false;
global_fa = 0.5;
flag global_fd = 0.5;
string global_text = "n=%%x!";
flag global_done = true;
)"),
              0);
    Run();
    // global_done is the script's last statement, so this stops the test with the first message if
    // an earlier statement failed, instead of a row of misleading mismatches.
    ASSERT_EQ(GlobalText(u"global_done"), "true") << (scripttest::Messages().empty() ? "" : scripttest::Messages()[0].text);
    EXPECT_EQ(GlobalText(u"global_sum"), "10");
    EXPECT_EQ(GlobalText(u"global_w"), "18"); // 1 + 2 + 4 + 5 + 6
    EXPECT_EQ(GlobalText(u"global_pick"), "middle");
    EXPECT_EQ(GlobalText(u"global_one"), "yes");
    // Factorial(5) is 120 and Twice(3) is 6.
    EXPECT_EQ(GlobalText(u"global_f"), "126");
    EXPECT_EQ(GlobalText(u"global_calls"), "5");
    EXPECT_EQ(GlobalText(u"global_i"), "2");
    // Conversion to int cuts toward zero: 2.9 gives 2 and -2.9 gives -2, where rounding down would
    // give -3.
    EXPECT_EQ(GlobalText(u"global_j"), "-2");
    // 3e9 does not fit in 32 bits and is held at the largest int instead of wrapping round.
    EXPECT_EQ(GlobalText(u"global_big"), "2147483647");
    // In single precision 3e38 * 10 overflows to infinity, and infinity minus itself is not a
    // number; as an int that must read 0.
    EXPECT_EQ(GlobalText(u"global_fromnan"), "0");
    // The sum is formed as a real and cut afterwards: 5 + 2.7 = 7.7 gives 7, and below 5 - 2.7 =
    // 2.3 gives 2. Cutting 2.7 first would give 3 for the subtraction.
    EXPECT_EQ(GlobalText(u"global_add"), "7");
    EXPECT_EQ(GlobalText(u"global_sub"), "2");
    // A flag treats 0.5 differently by the way it arrives: assigned to an existing flag it is
    // false, as the starting value in a declaration it is true.
    EXPECT_EQ(GlobalText(u"global_fa"), "false");
    EXPECT_EQ(GlobalText(u"global_fd"), "true");
    // %%x inside a string is replaced by the value of the variable x, here 7.
    EXPECT_EQ(GlobalText(u"global_text"), "n=7!");
    EXPECT_TRUE(scripttest::Messages().empty());
}

TEST_F(ScriptRunTest, AScriptThatEndsSendsItsStatesAndTheEnd)
{
    ASSERT_EQ(Load("int a = 1;\r\na++;\r\n"), 0);
    Run();
    EXPECT_EQ(m_Manager.State(), CScriptManager::eScriptStopped);
    // The whole list is compared in order, so an additional, missing or repeated state fails as
    // well.
    EXPECT_EQ(m_Bus.Values(CScriptManager::kDataScriptState), (std::vector<int64_t>{5, 3, 5, 9}));
}

// A fault names the file, the line and its text, and stops the script.
TEST_F(ScriptRunTest, FaultsAreReportedWithTheirLine)
{
    struct SCase {
        const char* script;
        const char* report;
    };
    const SCase cases[] = {
        {"int a = 1;\nint b = 2;\nint c = a +;\nint d = 4;\n", "test.pvscript\n\rLine: 3  String: int c = a +;"},
        {"int a = 1;\nelse a = 2;\n", "test.pvscript\n\rLine: 2  String: else a = 2;"},
        {"int a = 1;\nint a = 2;\n", "test.pvscript\n\rLine: 2  String: int a = 2;"},
        {"int F(int n) { n = n + 1; }\nint v = F(1);\n", "test.pvscript\n\rLine: 1  String: int F(int n) { n = n + 1; }"},
        {"int a = 1;\nwhile (a < 3) {\na++; a = a + \"x\";\n}\n", "test.pvscript\n\rLine: 3  String: a++; a = a + \"x\";"},
        {"string s = \"a\";\ns++;\n", "test.pvscript\n\rLine: 2  String: s++;"},
        {"int a = 1;\n<BinaryData>\n", "test.pvscript\n\rLine: 2  String: <BinaryData>\n\rBlock cant be nested here."},
        {"int a = 1;\n}\n", "test.pvscript\n\rLine: 2  String: }\n\rUnexpected block end. "},
    };
    for (const SCase& c : cases) {
        scripttest::Messages().clear();
        // Load accepts these scripts; the fault comes up when Run reaches the statement.
        ASSERT_EQ(Load(c.script), 0);
        Run();
        ASSERT_FALSE(scripttest::Messages().empty()) << c.script;
        // The last message is taken, as a fault may be preceded by others.
        const scripttest::SMessage& shown = scripttest::Messages().back();
        EXPECT_EQ(shown.title, "ScriptError") << c.script;
        EXPECT_EQ(shown.text, c.report);
        EXPECT_NE(m_Manager.State(), CScriptManager::eScriptPlaying) << c.script;
    }
}

TEST_F(ScriptRunTest, ABlockLeftOpenIsReportedAtTheEnd)
{
    ASSERT_EQ(Load("int a = 1;\n<StartupFeatures>\nint b = 2;\n"), 0);
    Run();
    // Unlike a faulty statement, an open block is noticed when the file runs out, so the report
    // names the line where the block was opened. Its title is also spelled with a space.
    ASSERT_EQ(scripttest::Messages().size(), 1u);
    EXPECT_EQ(scripttest::Messages()[0].title, "Script Error");
    EXPECT_EQ(scripttest::Messages()[0].text,
              "test.pvscript\n\rat file end:  <StartupFeatures> block not closed.  Was opened on line: 2");
    EXPECT_EQ(m_Manager.State(), CScriptManager::eScriptStopped);
}

// Nesting past the limits is refused before the native stack runs out.
TEST_F(ScriptRunTest, NestingLimits)
{
    // Deep has no end condition, so the call depth alone must stop it. The first message is
    // checked, since further reports may follow while the calls unwind.
    ASSERT_EQ(Load("int Deep(int n) { return Deep(n + 1); }\nint v = Deep(0);\n"), 0);
    Run();
    ASSERT_FALSE(scripttest::Messages().empty());
    EXPECT_EQ(scripttest::Messages().front().text, "Stack overflow");
    EXPECT_NE(m_Manager.State(), CScriptManager::eScriptPlaying);

    scripttest::Messages().clear();
    // Braces are counted apart from calls: 202 opened on one line are already too many.
    ASSERT_EQ(Load(std::string(202, '{') + "\n"), 0);
    Run();
    ASSERT_FALSE(scripttest::Messages().empty());
    EXPECT_EQ(scripttest::Messages().front().text, "Stack overflow");

    // Parentheses and single statements nest in the native stack only.
    for (const std::string& script : {"int v = " + std::string(100000, '(') + "1;\n", std::string(20000 * 9, ' ') + "\n",
                                      [] {
                                          std::string s;
                                          for (int i = 0; i < 50000; ++i)
                                              s += "if (1) ";
                                          return s + "int q = 1;\n";
                                      }()}) {
        // Here it is enough that Run comes back and the script is no longer playing. The texts are
        // 100000 open parentheses, a line of 180000 spaces and 50000 nested ifs; no particular
        // message is demanded.
        scripttest::Messages().clear();
        ASSERT_EQ(Load(script), 0);
        Run();
        EXPECT_NE(m_Manager.State(), CScriptManager::eScriptPlaying);
    }
}

// A loop without waits gives the window back after each step's budget.
TEST_F(ScriptRunTest, ALoopWithoutWaitsYieldsEveryHeartbeat)
{
    ASSERT_EQ(Load("int n = 0;\nwhile (true) { n++; }\n"), 0);
    for (int beat = 0; beat < 5; ++beat)
        EXPECT_EQ(m_Manager.Heartbeat(), 0);
    EXPECT_EQ(m_Manager.State(), CScriptManager::eScriptPlaying);
    m_Manager.Stop();
    EXPECT_EQ(m_Manager.State(), CScriptManager::eScriptStopped);
}

// Lines, statement heads and number literals are read once and kept by their
// place in the file: playing a loop again from what was kept ends exactly as
// reading every line afresh does.
TEST_F(ScriptRunTest, KeptReadingsChangeNoResult)
{
    // The loop mixes calls, number forms and branches that vary from round to round. The i % 7
    // values add up to 42 * 21 + 15 = 897. r becomes r / 2 + 0.25, since 0x10 / 16 is 1, and
    // settles at 0.5. The final s is exactly 40 characters long, so it just escapes being emptied.
    const std::string loop = R"(int Add(int a, int b) { return a + b; }
int n = 0;
real r = 0.0;
string s = "";
for (int i = 0; i < 300; i++) {
    n = Add(n, i % 7);
    r = r * 0.5 + 1.25e0 - 0x10 / 16;
    if (n % 3 == 0) { s += "x%%n"; } else if (n % 3 == 1) s += "y"; else { s = s; }
    if (s.Length() > 40) { s = ""; }
}
global_n = n; global_r = r; global_s = s;
Wait: 0.06
EvType: Command	CommandID: Nothing
global_done = true;
EvType: Command	CommandID: Nothing
)";
    struct SOutcome {
        std::vector<std::pair<int, int64_t>> log;
        std::vector<std::string> globals;
        int beats = 0;
        // Compares the log, the globals and the number of heartbeats, so keeping readings may not
        // even change how the work is spread over the beats.
        bool operator==(const SOutcome&) const = default;
    };
    auto playTwice = [&](bool keep) {
        // The switch is static and so outlives this manager. It is set before Load, so that no
        // line is read under the other setting, and turned on again at the end for later tests.
        CScriptSource::SetKeepParsed(keep);
        std::vector<SOutcome> outcomes;
        EXPECT_EQ(Load("int global_n = 0;\nreal global_r = 0;\nstring global_s = \"\";\nflag global_done = false;\n" + loop), 0);
        for (int pass = 0; pass < 2; ++pass) {
            // The first pass plays what Load started; the second starts the same loaded file
            // again, so it can draw on what the first pass kept.
            if (pass) {
                EXPECT_EQ(m_Manager.Play(0), 0);
            }
            // Drops what Load or Play has sent, so both passes are logged from their first
            // heartbeat on.
            m_Bus.m_aLog.clear();
            SOutcome outcome;
            // The globals are read when the script marks itself done, and
            // the script then plays to its end.
            while (outcome.beats < 1000 && m_Manager.State() == CScriptManager::eScriptPlaying) {
                m_Manager.Heartbeat();
                ++outcome.beats;
                // Global is asked first because the flag does not exist until its declaration has
                // run. Once filled, the globals are not read again.
                if (outcome.globals.empty() && Global(u"global_done") && GlobalText(u"global_done") == "true")
                    outcome.globals = {GlobalText(u"global_n"), GlobalText(u"global_r"), GlobalText(u"global_s")};
            }
            outcome.log = m_Bus.m_aLog;
            outcomes.push_back(outcome);
        }
        // Shows that the switch took effect; otherwise the comparisons below would set two
        // identical ways of reading against each other.
        EXPECT_EQ(keep, m_Manager.RunningFile().pFile->KeptCount() > 0);
        CScriptSource::SetKeepParsed(true);
        return outcomes;
    };
    const std::vector<SOutcome> afresh = playTwice(false);
    const std::vector<SOutcome> kept = playTwice(true);
    ASSERT_EQ(afresh.size(), 2u);
    // Fixed values for one run; the others are compared with it, so an error common to them cannot
    // pass unnoticed.
    EXPECT_EQ(afresh[0].globals, (std::vector<std::string>{"897", "0.5", "x861yx864x867yx876x882x882yx885x888yx897"}));
    EXPECT_TRUE(afresh[0] == afresh[1]);
    EXPECT_TRUE(kept[0] == afresh[0]);
    EXPECT_TRUE(kept[1] == afresh[0]);
    EXPECT_TRUE(scripttest::Messages().empty());
}

TEST_F(ScriptRunTest, WaitLinesHoldTheNextEvent)
{
    struct SCase {
        const char* wait;
        float delay;
        int64_t ms;
    };
    // Minutes and seconds, an expression and plain seconds are accepted, and the delay factor
    // multiplies the result: 1:30.5 is 90.5 s, and 1.001 s * 0.5 = 500.5 ms counts as 501.
    const SCase cases[] = {{"1:30.5", 1.0f, 90500}, {"(2*0.25)", 1.0f, 500}, {"1.001", 0.5f, 501}, {"2", 1.0f, 2000}};
    for (const SCase& c : cases) {
        const std::string script = std::string("Wait: ") + c.wait + "\tEvType: Command\tCommandID: Nothing\nflag global_done = true;\n";
        ASSERT_EQ(m_Manager.LoadScriptBytes(reinterpret_cast<const uint8_t*>(script.data()), script.size(), ScriptString(u"w")), 0);
        ASSERT_EQ(m_Manager.Play(1), 0);
        m_Manager.SetDelayFactor(c.delay);
        m_Manager.Heartbeat(); // reads the wait
        // The clock counts in microseconds. It stops one millisecond short of the end, and the two
        // heartbeats that follow would be enough for the event and the declaration if the wait
        // were already over.
        m_Clock.Advance((c.ms - 1) * 1000);
        m_Manager.Heartbeat();
        m_Manager.Heartbeat();
        // Every row declares the same name, so a null here also shows that the variable of the row
        // before is gone.
        EXPECT_EQ(Global(u"global_done"), nullptr) << c.wait;
        m_Clock.Advance(1000);
        m_Manager.Heartbeat(); // the event
        m_Manager.Heartbeat(); // the declaration
        EXPECT_NE(Global(u"global_done"), nullptr) << c.wait;
    }
}

TEST_F(ScriptRunTest, PauseAndStopFollowTheStateTable)
{
    struct SCase {
        State from;
        int action; // 1 Pause(1), 0 Pause(0), 2 Stop
        State to;
    };
    // Pausing is not symmetrical: Pause(1) on a paused playback leads to idle, and Pause(0) on a
    // stopped script plays it. Stop ends in stopped from waiting for input but in idle from a
    // paused recording.
    const SCase cases[] = {
        {State::eScriptPlayPaused, 1, State::eScriptIdle},  {State::eScriptStopped, 1, State::eScriptStopped},
        {State::eScriptPlaying, 1, State::eScriptPlayPaused}, {State::eScriptStopped, 0, State::eScriptPlaying},
        {State::eScriptRecordPaused, 0, State::eScriptRecording}, {State::eScriptWaitInput, 2, State::eScriptStopped},
        {State::eScriptRecordPaused, 2, State::eScriptIdle},
    };
    for (const SCase& c : cases) {
        m_Manager.SetScriptState(c.from);
        // Forcing the starting state may itself be sent, so the log is cleared before the action
        // whose sends are counted.
        m_Bus.m_aLog.clear();
        if (c.action == 2)
            m_Manager.Stop();
        else
            m_Manager.Pause(c.action);
        EXPECT_EQ(m_Manager.State(), c.to) << int(c.from) << " " << c.action;
        // The same state is not sent again.
        EXPECT_EQ(m_Bus.Values(CScriptManager::kDataScriptState).size(), c.from == c.to ? 0u : 1u);
    }
}

TEST_F(ScriptRunTest, HeaderBlocks)
{
    const std::string script = "<Version>\nPictova Version: 2.5 \n</Version>\n<Header>\nPainting Name: \"%%%\"\n"
                               "Script Name: \"Sky \\\"blue\\\"\"\nPainting Width: 640\nPainting DPI: 1e+02\n"
                               "Script Feature Flags: 0x00001034\n</Header>\n";
    ASSERT_EQ(m_Manager.LoadScriptBytes(reinterpret_cast<const uint8_t*>(script.data()), script.size(), ScriptString(u"h")), 0);
    // The header is filled by loading alone, without Play or a heartbeat.
    const CScriptManager::CScriptHeaderInfo& header = m_Manager.Header();
    EXPECT_EQ(header.sAppVersion.Utf8(), "2.5");
    EXPECT_EQ(header.sScriptName.Utf8(), "Sky \"blue\"");
    // %%% stands for the script's name, although that name comes on a later line, so it cannot be
    // filled in as soon as it is read.
    EXPECT_EQ(header.sPaintingName.Utf8(), "Sky \"blue\"");
    EXPECT_EQ(header.nPaintingWidth, 640);
    // The script gives no height, so this is the default.
    EXPECT_EQ(header.nPaintingHeight, 768);
    EXPECT_EQ(header.rPaintingDPI, 100.0f);
    EXPECT_EQ(header.nFeatureFlags, 0x1034u);
}

TEST_F(ScriptRunTest, TooManyBlankLines)
{
    // A lone carriage return ends a line. 64 blank lines are still accepted; with 65 Load itself
    // fails with 16, before anything is played.
    ASSERT_EQ(Load(std::string(64, '\r') + "int a = 1;\n"), 0);
    Run();
    EXPECT_TRUE(scripttest::Messages().empty());
    EXPECT_EQ(Load(std::string(65, '\r') + "int a = 1;\n"), 16);
    ASSERT_FALSE(scripttest::Messages().empty());
    EXPECT_NE(scripttest::Messages().front().text.find("Too many blank lines. Probably a bad script file."), std::string::npos);
}

} // namespace
