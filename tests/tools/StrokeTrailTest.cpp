// A stroke's trail: the steps are noted only while a script records, taken
// with the sample they lead to, and followed step by step in replay until
// the replay goes another way, after which the clock decides for the rest
// of the stroke.
#include "tools/CStrokeTrail.h"
#include <gtest/gtest.h>

namespace {

TEST(StrokeTrail, NotesOnlyWhileRecordingAndHandsTheStepsOverOnce)
{
    CStrokeTrail trail;
    trail.Start(false);
    trail.Note(CStrokeTrail::kSpaced);
    EXPECT_EQ(trail.Take(), "");
    trail.Start(true);
    for (const char step : {CStrokeTrail::kSpaced, CStrokeTrail::kDry, CStrokeTrail::kNoSample})
        trail.Note(step);
    EXPECT_EQ(trail.Take(), "p.g");
    EXPECT_EQ(trail.Take(), "");
}

TEST(StrokeTrail, AReplayThatGoesAnotherWayIsLeftToTheClockUntilTheNextStroke)
{
    CStrokeTrail trail;
    trail.Start(false);
    trail.Follow("pg");
    EXPECT_TRUE(trail.WantsPoints());
    trail.Expect(CStrokeTrail::kSpaced);
    EXPECT_FALSE(trail.WantsPoints()) << "a move without a sample is no render step";
    EXPECT_TRUE(trail.Skip(CStrokeTrail::kNoSample));
    EXPECT_FALSE(trail.Skip(CStrokeTrail::kNoSample)) << "past the end";

    trail.Follow("p.");
    trail.Expect(CStrokeTrail::kDry); // the replay ran dry where the recording laid a point
    EXPECT_FALSE(trail.Following());
    trail.Follow("p.");
    EXPECT_FALSE(trail.Following()) << "the rest of the stroke follows the clock";

    trail.Start(false);
    trail.Follow("p.");
    EXPECT_TRUE(trail.Following());
}

TEST(StrokeTrail, RecordedTrailsHoldOnlyKnownSteps)
{
    EXPECT_TRUE(CStrokeTrail::Valid(u"psn.gq|"));
    EXPECT_TRUE(CStrokeTrail::Valid(u""));
    EXPECT_FALSE(CStrokeTrail::Valid(u"pp.x"));
    EXPECT_FALSE(CStrokeTrail::Valid(u"p\u0170"));
}

} // namespace
