/*
 * Checks timers, value curves and the classes that animate with them against a clock the tests
 * move by hand, so the expected values are exact points in time. The fixture hands its clock to
 * the platform backend before a test and takes it back afterwards. A test builds a step, track or
 * event list, moves the clock with Wait or At, and then asks for the value. The value follows from
 * the time elapsed since the object's timer started, and asking for it is also what clears the
 * running flag at the end.
 */
#include "base/CComplexTimeStep.h"
#include "base/CTimeStep.h"
#include "base/CTimeTrack.h"
#include "base/CTimer.h"
#include "platform/ChosenClock.h"
#include "platform/PlatformBackend.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The curve the steps and tracks here follow unless a test sets m_nCurveType; it is type 1 of
// ShapeCurve.
float Smooth(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

// Every test runs on a clock that moves only when told to.
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { platform::PlatformBackend::Get().UseClock(&m_Clock); }
    // The backend holds a pointer to m_Clock, so it must let go before the fixture is destroyed.
    void TearDown() override { platform::PlatformBackend::Get().UseClock(nullptr); }
    // The clock counts microseconds, the tests milliseconds.
    void Wait(int64_t ms) { m_Clock.Advance(ms * 1000); }
    // Moves the clock to ms after the start of the test.
    void At(int64_t ms) { m_Clock.Advance(ms * 1000 - m_Clock.MonotonicMicros() + m_nOrigin); }

    // Starts at 0, which is why At can treat the origin as 0.
    platform::ManualClock m_Clock;
    int64_t m_nOrigin = 0;
};

TEST_F(TimerTest, ElapsedSurvivesTheWrapOfTheMillisecondStamp)
{
    // Puts the clock 10 ms before the 32-bit millisecond count overflows, so the start stamp is
    // 2^32 - 10, or 0xFFFFFFF6.
    Wait((int64_t(1) << 32) - 10);
    m_Clock.Advance(999); // sub-millisecond parts are dropped
    CTimer timer;
    EXPECT_EQ(timer.StartMilliSeconds(), 0xFFFFFFF6u);
    EXPECT_EQ(timer.StartMicroSeconds(), (((uint64_t(1) << 32) - 10) * 1000) + 999);
    Wait(30);
    // The count has wrapped to 20 by now, and the unsigned difference 20 - 0xFFFFFFF6 still gives
    // 30. The static MilliSeconds below is 64 bits wide and does not wrap.
    EXPECT_EQ(timer.ElapsedMilliSeconds(), 30u);
    EXPECT_EQ(CTimer::MilliSeconds(), (uint64_t(1) << 32) + 20);
    timer.StartTimer();
    EXPECT_EQ(timer.ElapsedMilliSeconds(), 0u);
}

// A plain TEST, because the fixture's SetUp would already ask for a backend. The child process
// reports both conditions through its exit code. It leaves by std::exit, which does not destroy
// local objects, so the clock outlives the backend that points to it.
TEST(TimerBeforeABackendTest, AnEarlyTimerBuildsNoBackendAndThenFollowsTheChosenOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fresh run of this program, where nothing has chosen a backend yet.
    EXPECT_EXIT(
        {
            CTimer early;
            const bool fOnTheSystemClock = &platform::ChosenClock() == &platform::SystemClock();
            platform::ManualClock clock;
            clock.Advance(int64_t(5) << 40);
            std::unique_ptr<platform::PlatformBackend> chosen = platform::MakeHeadlessBackend();
            chosen->UseClock(&clock);
            platform::PlatformBackend::Select(std::move(chosen));
            const bool fFollows = CTimer::MicroSeconds() == uint64_t(5) << 40;
            std::exit(fOnTheSystemClock && fFollows ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(TimerTest, CurveShapes)
{
    struct Case {
        int32_t type;
        float param, t, expected;
    };
    // Type 1 is the smooth curve, 0.3 giving 0.216. Type 2 rises past the end to 1.075 at 0.8 and
    // returns to 1. Type 3 passes through param at the middle, and type 4 bends the two halves in
    // opposite ways; with param 0.5 both are straight lines. Type 0 and an unknown type leave t as
    // it is.
    const Case cases[] = {
        {1, 0.75f, 0.3f, 0.216f},   {1, 0.75f, 1.0f, 1.0f},     {2, 0.75f, 0.8f, 1.075f},
        {2, 0.75f, 1.0f, 1.0f},     {3, 0.5f, 0.3f, 0.3f},      {3, 0.75f, 0.5f, 0.75f},
        {3, 0.75f, 1.0f, 1.0f},     {4, 0.5f, 0.3f, 0.3f},      {4, 0.75f, 0.25f, 0.375f},
        {4, 0.75f, 0.75f, 0.625f},  {4, 0.75f, 1.0f, 1.0f},     {0, 0.75f, 0.3f, 0.3f},
        {99, 0.75f, 0.3f, 0.3f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ShapeCurve(c.type, c.param, c.t), c.expected, 1e-5f) << "type " << c.type << " t " << c.t;
    // An animation must begin exactly at its start value, whichever curve shapes it.
    for (int32_t type = 0; type <= 4; ++type)
        EXPECT_NEAR(ShapeCurve(type, 0.75f, 0.0f), 0.0f, 1e-6f) << type;
}

TEST_F(TimerTest, TimeStepWithoutDistanceStopsAtOnce)
{
    // Start equals end, so the first call finishes without the clock moving.
    CTimeStep step(0.4f, 0.4f, 10, 0.1f, 1);
    EXPECT_EQ(step.CalcVal(), 0.4f);
    EXPECT_EQ(step.m_fRunning, 0);
}

TEST_F(TimerTest, TimeStepRisesInShapedSteps)
{
    // From 0 to 1 in steps of 0.1, one per 10 ms, takes 100 ms. Only whole steps count: 35 ms
    // makes 3 of them, and 99 ms still only 9.
    CTimeStep step(0, 1, 10, 0.1f, 1);
    At(35);
    EXPECT_NEAR(step.CalcVal(), Smooth(0.3f), 1e-6f);
    EXPECT_NEAR(step.m_rCurrent, 0.3f, 1e-6f); // the stored value stays unshaped
    EXPECT_EQ(step.m_fRunning, 1);
    At(99);
    EXPECT_NEAR(step.CalcVal(), Smooth(0.9f), 1e-6f);
    At(100);
    EXPECT_EQ(step.CalcVal(), 1.0f);
    EXPECT_EQ(step.m_fRunning, 0);
    At(500);
    EXPECT_EQ(step.CalcVal(), 1.0f);
}

TEST_F(TimerTest, TimeStepFallsWhateverTheSignOfTheStep)
{
    for (float rStep : {0.1f, -0.1f}) {
        // Sets the clock back for the second pass, before the new step takes its start time.
        At(0);
        CTimeStep step(1, 0, 10, rStep, 1);
        At(35);
        EXPECT_NEAR(step.CalcVal(), 1.0f - Smooth(0.3f), 1e-6f) << rStep;
        At(100);
        EXPECT_EQ(step.CalcVal(), 0.0f);
        EXPECT_EQ(step.m_fRunning, 0);
    }
}

TEST_F(TimerTest, OvershootTakesAQuarterLonger)
{
    CTimeStep step(0, 1, 10, 0.1f, 1);
    // The 100 ms of the plain step become 125, so the step must still run at 124.
    step.m_nCurveType = 2;
    At(124);
    EXPECT_NE(step.CalcVal(), 1.0f);
    EXPECT_EQ(step.m_fRunning, 1);
    At(125);
    EXPECT_EQ(step.CalcVal(), 1.0f);
    EXPECT_EQ(step.m_fRunning, 0);
}

TEST_F(TimerTest, RetargetedStepMovesFromWhereItWas)
{
    // No distance at first, so the first call ends the step at 1. The new run covers a distance of
    // 1 in steps of 0.01 per 2.5 ms, which takes 250 ms.
    CTimeStep fade(1, 1, 2.5f, 0.01f, 1);
    EXPECT_EQ(fade.CalcVal(), 1.0f);
    fade.m_rStart = fade.m_rCurrent;
    fade.m_rEnd = 0;
    // CalcVal has cleared the flag, and the timer would otherwise count from construction, so a
    // new target needs both restarted.
    fade.m_Timer.StartTimer();
    fade.m_fRunning = 1;
    Wait(125);
    EXPECT_NEAR(fade.CalcVal(), 0.5f, 1e-4f);
    Wait(125);
    EXPECT_EQ(fade.CalcVal(), 0.0f);
    EXPECT_EQ(fade.m_fRunning, 0);
}

TEST_F(TimerTest, AnAimedStepRunsFromTheValueGivenAndAJumpStandsStill)
{
    CTimeStep step(0, 0, 1.0f, 1.0f, 0);
    step.m_nCurveType = 0;
    Wait(50);
    // Aim restarts the timer: the 50 ms already waited do not count, and the value begins at 40.
    // At 1 per ms it reaches 130 after 90 ms.
    step.Aim(40, 180);
    EXPECT_EQ(step.Now(), 40.0f);
    Wait(90);
    EXPECT_EQ(step.Now(), 130.0f);
    // Jump drops the rest of the way to 180 and leaves the step stopped.
    step.Jump(7);
    Wait(90);
    EXPECT_EQ(step.Now(), 7.0f);
    EXPECT_EQ(step.m_fRunning, 0);
}

TEST_F(TimerTest, OnceTrackEndsJustBeforeThePeriod)
{
    CTimeTrack track(0, 10, 10000, 0, CTimeTrack::kOnce, 1);
    track.m_nCurveType = 0;
    At(9998);
    EXPECT_NEAR(track.CalcVal(), 9.998f, 1e-4f);
    EXPECT_EQ(track.m_fRunning, 1);
    // A period of 10000 ms ends at 9999, one millisecond early, and then gives the exact end
    // value.
    At(9999);
    EXPECT_EQ(track.CalcVal(), 10.0f);
    EXPECT_EQ(track.m_fRunning, 0);
}

TEST_F(TimerTest, OnceTrackWithOvershootTakesAQuarterLonger)
{
    CTimeTrack track(0, 1, 1000, 0, CTimeTrack::kOnce, 1);
    track.m_nCurveType = 2;
    At(1000); // 800 ms of curve time: at the top of the overshoot, still running
    EXPECT_NEAR(track.CalcVal(), 1.075f, 1e-4f);
    EXPECT_EQ(track.m_fRunning, 1);
    At(1250);
    EXPECT_EQ(track.CalcVal(), 1.0f);
    EXPECT_EQ(track.m_fRunning, 0);
}

TEST_F(TimerTest, LoopAndPingPongRepeatWithoutEnding)
{
    CTimeTrack loop(0, 1, 1000, 0, CTimeTrack::kLoop, 1);
    CTimeTrack pingPong(0, 1, 1000, 0, CTimeTrack::kPingPong, 1);
    // Only the time within the period matters, so 1250 ms equals 250 ms, and 2000 ms is the start
    // again rather than the end.
    const std::vector<std::pair<int, float>> loopValues = {{250, Smooth(0.25f)}, {1250, Smooth(0.25f)}, {2000, 0.0f}};
    for (auto [ms, v] : loopValues) {
        At(ms);
        EXPECT_NEAR(loop.CalcVal(), v, 1e-6f) << ms;
    }
    // The shape is mirrored on the way back: 1000 + s ms gives 1 - the value at s ms.
    pingPong.m_nCurveType = 3; // bias 0.75: f(0.25) = 0.5, f(0.75) = 0.9
    // On the way back 1750 ms gives 1 - f(0.75) = 0.1. The clock returns to 250 here, which works
    // because both tracks started at 0.
    const std::vector<std::pair<int, float>> pingPongValues = {
        {250, 0.5f}, {750, 0.9f}, {1000, 1.0f}, {1250, 0.5f}, {1750, 0.1f}, {2000, 0.0f}, {3000, 1.0f}};
    for (auto [ms, v] : pingPongValues) {
        At(ms);
        EXPECT_NEAR(pingPong.CalcVal(), v, 1e-6f) << ms;
    }
    EXPECT_EQ(loop.m_fRunning, 1);
    EXPECT_EQ(pingPong.m_fRunning, 1);
}

TEST_F(TimerTest, QuantisedLoopIsAStaircase)
{
    // Four levels over 1000 ms: the value drops to the last quarter reached, so 999 ms gives 0.75
    // and the loop does not show 1.
    CTimeTrack track(0, 1, 1000, 4, CTimeTrack::kLoop, 1);
    track.m_nCurveType = 0;
    const std::vector<std::pair<int, float>> values = {
        {0, 0.0f}, {249, 0.0f}, {250, 0.25f}, {499, 0.25f}, {500, 0.5f}, {999, 0.75f}, {1000, 0.0f}};
    for (auto [ms, v] : values) {
        At(ms);
        EXPECT_FLOAT_EQ(track.CalcVal(), v) << ms;
    }
}

TEST_F(TimerTest, TrackEdgeSettings)
{
    CTimeTrack track(0.5f, 0.5f, 1000, 0, CTimeTrack::kOnce, 1);
    Wait(300);
    EXPECT_EQ(track.CalcVal(), 0.5f); // no distance: the end, at once

    // Set also starts the track again after the end reached above.
    track.Set(2, 3, 1000, 0, CTimeTrack::ERepeatType(7), 1);
    Wait(300);
    EXPECT_EQ(track.CalcVal(), 2.0f); // an unknown repeat type holds the start
    EXPECT_EQ(track.m_fRunning, 1);

    track.m_nCurveType = 0;
    track.Set(0, 1, 1000, 0, CTimeTrack::kLoop, 0);
    EXPECT_EQ(track.m_fRunning, 0);
    EXPECT_EQ(track.m_nCurveType, 0); // Set keeps the curve

    track.Set(0, 1, 0, 0, CTimeTrack::kOnce, 1); // no period: the end, not a division by zero
    EXPECT_EQ(track.CalcVal(), 1.0f);
    EXPECT_EQ(track.m_fRunning, 0);
}

// Collects what GetEvent hands out, a value per 10 ms, until it has nothing more.
class ComplexTimeStepTest : public TimerTest {
protected:
    struct Out {
        int result;
        uint32_t id;
        float value;
        bool operator==(const Out&) const = default;
    };
    Out Get()
    {
        // The preset 0 and -1 show whether GetEvent wrote its outputs at all.
        Out out{0, 0, -1.0f};
        out.result = m_Steps.GetEvent(out.id, out.value);
        return out;
    }
    CComplexTimeStep m_Steps;
};

TEST_F(ComplexTimeStepTest, PlaysEventsOneAfterAnother)
{
    // Arguments are id, start value, end value, duration and interval in ms. This one gives its
    // start value and then four shaped steps.
    ASSERT_EQ(m_Steps.AddEvent(1, 0, 1, 40, 10), 0);
    ASSERT_EQ(m_Steps.AddEvent(2, 1, 0.5f, 20, 10), 0);
    EXPECT_EQ(Get().result, 2); // not started
    m_Steps.Start();
    // Result 0 brings a new value; result 2 brings none but repeats the last id and value while
    // the list is active. The second event begins at 40 ms, in the call after the first one's end
    // value. Once the list has finished, the outputs stay untouched, as the row at 70 ms shows.
    const std::vector<std::pair<int, Out>> expected = {
        {0, {0, 1, 0.0f}},              // first from value
        {0, {2, 1, 0.0f}},              // no new step yet
        {10, {0, 1, Smooth(0.25f)}},    {20, {0, 1, Smooth(0.5f)}}, {30, {0, 1, Smooth(0.75f)}},
        {40, {0, 1, 1.0f}},             // first to value
        {40, {0, 2, 1.0f}},             // second from value
        {50, {0, 2, 0.75f}},            {60, {0, 2, 0.5f}},         // its to value
        {60, {2, 2, 0.5f}},             // then nothing more
        {70, {2, 0, -1.0f}},
    };
    for (const auto& [ms, out] : expected) {
        At(ms);
        Out got = Get();
        EXPECT_EQ(got.result, out.result) << ms;
        EXPECT_EQ(got.id, out.id) << ms;
        EXPECT_NEAR(got.value, out.value, 1e-6f) << ms;
    }
    EXPECT_EQ(m_Steps.IsActive(), 0);
}

TEST_F(ComplexTimeStepTest, EndHandsOutTheLastEndValueThenFinishes)
{
    m_Steps.AddEvent(1, 0, 1, 40, 10);
    m_Steps.AddEvent(2, 1, 0, 40, 10); // an end value of 0, the same as a fresh last value
    m_Steps.Start();
    EXPECT_EQ(Get(), (Out{0, 1, 0.0f}));
    // End skips what is left of both events but still hands out the last event's end value once.
    // That value must appear even though it is 0.
    m_Steps.End();
    EXPECT_EQ(Get(), (Out{0, 2, 0.0f}));
    EXPECT_EQ(Get(), (Out{2, 2, 0.0f}));
    EXPECT_EQ(m_Steps.IsActive(), 0);

    m_Steps.RemoveAll();
    // With no events there is no end value to hand out, so the list is inactive at once.
    m_Steps.End();
    EXPECT_EQ(m_Steps.IsActive(), 0);
}

TEST_F(ComplexTimeStepTest, EventListEdits)
{
    m_Steps.AddEvent(7, 0, 1, 0, 10); // no duration: one jump
    m_Steps.AddEvent(8, 0, 1, 40, 10);
    m_Steps.AddEvent(7, 5, 6, 40, 10);
    // The list is now 8, then 7 from 5 to 6. Removing index 0 below leaves only the latter, which
    // is why the first value is 5.
    m_Steps.RemoveEventByID(7);      // the first with the id only
    m_Steps.RemoveEventByID(42);     // absent: nothing
    m_Steps.RemoveEvent(5);          // outside: nothing
    ASSERT_EQ(m_Steps.EventCount(), 2);
    m_Steps.RemoveEvent(0);
    m_Steps.Start();
    EXPECT_EQ(Get(), (Out{0, 7, 5.0f}));
    // Unlike End, Abort hands out no final value.
    m_Steps.Abort();
    EXPECT_EQ(Get().result, 2);

    m_Steps.RemoveAll();
    m_Steps.AddEvent(3, 0, 1, 0, 10);
    m_Steps.Start();
    // Without a duration the start and end values come in two calls at the same clock time.
    EXPECT_EQ(Get(), (Out{0, 3, 0.0f}));
    EXPECT_EQ(Get(), (Out{0, 3, 1.0f}));
    EXPECT_EQ(Get(), (Out{2, 3, 1.0f}));

    m_Steps.RemoveAll();
    m_Steps.Start();
    EXPECT_EQ(m_Steps.IsActive(), 0);
    EXPECT_EQ(Get().result, 2);
}

} // namespace
