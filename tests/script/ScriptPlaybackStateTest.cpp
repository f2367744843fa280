// Beside the running script: the saved playback transforms, the script's
// colour made the program's, the progress through the file and the time
// left before the next event.
#include "ScriptTestKit.h"
#include "base/ErrorCodes.h"
#include "script/CScriptEvents.h"
#include <algorithm>
#include <cstring>

namespace {

using scripttest::ScriptTest;

// The program's colour as the backbone keeps it, and what replay sets.
class CColourBus : public gCCmdTarget {
public:
    // Stands in for the backbone in both directions. With set nonzero it logs the id, even one it
    // does not store, and keeps a colour or metallic value. With set zero it fills the caller's
    // buffer, and an id it does not know gives kErrBadParam. Null data is refused before anything
    // is logged.
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        if (!data)
            return kErrBadParam;
        if (set) {
            m_aSet.push_back(id);
            // The whole colour object is copied as bytes, so the size must match it exactly; a
            // different size is logged but leaves m_Colour alone.
            if (id == int(0xFF001192) && size == int64_t(sizeof m_Colour))
                std::memcpy(&m_Colour, data, sizeof m_Colour);
            else if (id == int(0xFF001081))
                std::memcpy(&m_rMetallic, data, sizeof m_rMetallic);
            return kErrNone;
        }
        // One signature serves reading and writing, hence the const_cast: the caller must pass
        // writable room for three floats. They are copied in one go from m_Colour.r onwards.
        if (id == int(0xFF001193))
            std::memcpy(const_cast<void*>(data), &m_Colour.r, 3 * sizeof(float));
        else if (id == int(0xFF001081))
            std::memcpy(const_cast<void*>(data), &m_rMetallic, sizeof m_rMetallic);
        else
            return kErrBadParam;
        return kErrNone;
    }
    CColourHi::CColourPoint m_Colour;
    float m_rMetallic = 0;
    // Ids in the order they were set, so tests can check the sequence as well as the number of
    // messages.
    std::vector<int> m_aSet;
};

class ScriptPlaybackStateTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // The backbone is global to the program, so the previous one is remembered here and put
        // back in TearDown. Otherwise the pointer would outlive m_Bus, which dies with the
        // fixture.
        m_pSavedBackbone = gCCmdTarget::BackboneModule();
        gCCmdTarget::SetBackboneModule(&m_Bus);
    }
    void TearDown() override
    {
        gCCmdTarget::SetBackboneModule(m_pSavedBackbone);
        ScriptTest::TearDown();
    }
    // Loads the lines and plays them, honouring their waits.
    void PlayWithWaits(const std::string& text)
    {
        ASSERT_EQ(m_Manager.LoadScriptBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                                            ScriptString(u"test.pvscript")),
                  0);
        // The argument 1 makes playback wait for the recorded delays, so time passes only as a
        // test advances m_Clock and calls Heartbeat. With 0 the waits are skipped.
        ASSERT_EQ(m_Manager.Play(1), 0);
    }
    // Returns the live transform by reference, so tests can change it in mid-script. It is
    // unrelated to m_Manager.State(), which tells whether a script is playing.
    SScriptTransform& State() { return m_Manager.Events().transform; }

    CColourBus m_Bus;
    gCCmdTarget* m_pSavedBackbone = nullptr;
};

// Saved states form a stack: a push stores the current transform, and a pop restores it, sends its
// colour and metallic value to the program, and removes it. Popping an empty stack is an error.
TEST_F(ScriptPlaybackStateTest, PopStateRestoresTheSavedTransformAndItsColour)
{
    EXPECT_EQ(m_Manager.PopTransformState(), kErrBadParam) << "nothing saved";
    State().rOffsetX = 5;
    State().cColour.SetRGB(0.25f, 0.5f, 0.75f);
    State().rMetallic = 0.5f;
    m_Manager.PushTransformState();
    State().rOffsetX = 40;
    State().rRotation = 1;
    State().cColour.SetRGB(1, 0, 0);
    ASSERT_EQ(m_Manager.PopTransformState(), kErrNone);
    EXPECT_EQ(State().rOffsetX, 5);
    EXPECT_EQ(State().rRotation, 0);
    EXPECT_EQ(m_Bus.m_Colour, State().cColour) << "the saved colour is the program's again";
    EXPECT_EQ(m_Bus.m_rMetallic, 0.5f);
    EXPECT_EQ(m_Manager.PopTransformState(), kErrBadParam) << "the state was popped once only";
}

// The colour goes out when forced, or when the program's colour or metallic
// value differs from the script's; otherwise nothing is set.
TEST_F(ScriptPlaybackStateTest, SetPictovaColoursSendsOnlyWhatDiffers)
{
    struct SCase {
        int force;
        bool sameColour, sameMetallic, sent;
    };
    // Forcing sends even equal values. A difference in either value alone sends both messages,
    // colour first and then metallic.
    const SCase cases[] = {
        {0, true, true, false}, {1, true, true, true}, {0, false, true, true}, {0, true, false, true}};
    for (const SCase& c : cases) {
        State().cColour.SetRGB(0.2f, 0.4f, 0.6f);
        State().rMetallic = 0.3f;
        m_Bus.m_Colour = State().cColour;
        m_Bus.m_rMetallic = 0.3f;
        if (!c.sameColour)
            m_Bus.m_Colour.SetRGB(0.2f, 0.4f, 0.61f);
        if (!c.sameMetallic)
            m_Bus.m_rMetallic = 0.31f;
        m_Bus.m_aSet.clear();
        EXPECT_EQ(m_Manager.SetPictovaColours(c.force), kErrNone);
        const std::vector<int> expected = c.sent ? std::vector<int>{int(0xFF001192), int(0xFF001081)} : std::vector<int>{};
        EXPECT_EQ(m_Bus.m_aSet, expected) << c.force << c.sameColour << c.sameMetallic;
        // Holds in every case: either the values were just sent, or nothing was sent because they
        // already agreed.
        EXPECT_EQ(m_Bus.m_Colour, State().cColour);
        EXPECT_EQ(m_Bus.m_rMetallic, State().rMetallic);
    }
}

// The progress rises with each event and is held at 0.99 until fewer than
// ten units of the file remain.
TEST_F(ScriptPlaybackStateTest, PlaybackPositionFollowsTheFile)
{
    EXPECT_EQ(m_Manager.PlaybackPosition(), 0) << "nothing playing";
    // The first tail is exactly ten characters with its line end, so ten remain after the last
    // event and the position stays at 0.99. The second leaves three, fewer than ten, and lets it
    // rise further.
    for (const std::string tail : {"//3456789\n", "//\n"}) {
        std::string text;
        for (int i = 0; i < 40; ++i)
            text += "Wait: 0.100s\tEvType: Command\tCommandID: Nothing\n";
        PlayWithWaits(text + tail);
        std::vector<float> seen{m_Manager.PlaybackPosition()};
        // Each beat advances the clock by 100,000 microseconds, the length of one wait. The limit
        // of 100 beats, well above the 40 events, ends the loop if playback should hang.
        for (int beat = 0; beat < 100 && m_Manager.State() == CScriptManager::eScriptPlaying; ++beat) {
            m_Clock.Advance(100 * 1000);
            m_Manager.Heartbeat();
            // Asked again because the heartbeat may have ended the script, and a position read
            // after that would spoil the rising sequence.
            if (m_Manager.State() == CScriptManager::eScriptPlaying)
                seen.push_back(m_Manager.PlaybackPosition());
        }
        EXPECT_EQ(seen.front(), 0) << tail;
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << tail;
        EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](float f) { return f > 0 && f < 0.99f; }), 30) << tail;
        if (tail.size() >= 10)
            EXPECT_FLOAT_EQ(seen.back(), 0.99f);
        else
            EXPECT_GT(seen.back(), 0.99f);
    }
}

TEST_F(ScriptPlaybackStateTest, SecondsToNextEventCountDownTheScaledWait)
{
    PlayWithWaits("Wait: 1.500s\tEvType: Command\tCommandID: Nothing\nWait: 1.500s\n");
    m_Manager.Heartbeat(); // reads the first wait
    EXPECT_FLOAT_EQ(m_Manager.SecondsToNextEvent(), 1.5f);
    m_Clock.Advance(400 * 1000);
    // 1.5 s less the 0.4 s passed leaves 1.1 s.
    EXPECT_FLOAT_EQ(m_Manager.SecondsToNextEvent(), 1.1f);
    m_Manager.SetDelayFactor(2);
    // The factor stretches the whole wait but not the time already spent: 1.5 * 2 - 0.4 = 2.6.
    EXPECT_FLOAT_EQ(m_Manager.SecondsToNextEvent(), 2.6f);
    m_Clock.Advance(2600 * 1000);
    EXPECT_EQ(m_Manager.SecondsToNextEvent(), 0);
    // Turns the clock back to the start of the wait, so that time would be left again. The zeros
    // below then come from the pause and from Play(0), not from a wait that has run out.
    m_Clock.Advance(-3000 * 1000);
    m_Manager.Pause(1);
    EXPECT_EQ(m_Manager.SecondsToNextEvent(), 0) << "not playing";
    m_Manager.Pause(0);
    ASSERT_EQ(m_Manager.Play(0), 0);
    EXPECT_EQ(m_Manager.SecondsToNextEvent(), 0) << "waits not honoured";
}

} // namespace
