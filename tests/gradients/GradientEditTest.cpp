/*
 * Exercises the gradient editor without any user interface: points on a colour track and an alpha
 * track, one selected point, and the conversion between pixels and positions. Each test gives the
 * editor a gradient through SetFrom, which fills in missing points, and then adds, moves, steps
 * through or deletes points. Edits act on the selected point, which is tracked by its ID because
 * sorting can change its index. Requests that don't apply are answered with kErrHandled and change
 * nothing.
 */
#include "GradientTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/ErrorCodes.h"
#include "gradients/CGradientEdit.h"

using namespace gradient_test;

namespace {

// Reads the points in list order, so comparing the result with a literal list checks the sorting
// as well as the values.
std::vector<float> Positions(const CGradientEdit& edit, int32_t track)
{
    std::vector<float> out;
    for (int i = 0; i < edit.Count(track); ++i)
        out.push_back(edit.PointAt(track, i)->m_rPosition);
    return out;
}

// Refers into the editor's own array; read it before the next edit, which may move or remove the
// point.
const CGradientManager::CPVGradientPoint& Colour(const CGradientEdit& edit, int i)
{
    return edit.Gradient().m_aColourPoints[i];
}

TEST(GradientEdit, MissingPointsAreSuppliedAndTheFirstColourPointIsSelected)
{
    ScopedColours colours(1, 0, 0, 0, 0, 1);
    CGradientEdit edit;
    edit.SetFrom(CPVGradient());
    ASSERT_EQ(Positions(edit, CGradientEdit::kColourTrack), (std::vector<float>{0, 1}));
    EXPECT_EQ(Colour(edit, 0).m_nColourType, CGradientManager::CPVGradientPoint::kMainColour);
    EXPECT_EQ(Colour(edit, 1).m_nColourType, CGradientManager::CPVGradientPoint::kSecondaryColour);
    ASSERT_EQ(Positions(edit, CGradientEdit::kAlphaTrack), (std::vector<float>{0, 1}));
    EXPECT_EQ(edit.Gradient().m_aAlphaPoints[1].m_rOpacity, 1.0f);
    EXPECT_EQ(edit.SelectedTrack(), CGradientEdit::kColourTrack);
    EXPECT_EQ(edit.SelectedIndex(), 0);

    // A lone point gains a partner at the far end with the colour there.
    struct Case {
        float lone, partner;
    };
    // A point below 0.5 gets its partner at 1; one at 0.5 or above gets it at 0.
    for (const Case c : {Case{0.3f, 1.0f}, Case{0.5f, 0.0f}, Case{0.9f, 0.0f}}) {
        CPVGradient g;
        AddColour(g, c.lone, 0.2f, 0.4f, 0.6f);
        AddAlpha(g, c.lone, 0.25f);
        edit.SetFrom(g);
        ASSERT_EQ(edit.Count(CGradientEdit::kColourTrack), 2) << c.lone;
        // Index of the added partner after sorting: at position 0 it comes before the lone point,
        // at 1 after it.
        const int far = c.partner == 0 ? 0 : 1;
        EXPECT_EQ(Colour(edit, far).m_rPosition, c.partner);
        EXPECT_EQ(Colour(edit, far).m_nColourType, CGradientManager::CPVGradientPoint::kOwnColour);
        EXPECT_NEAR(Colour(edit, far).m_aColour[1], 0.4f, 1e-6);
        EXPECT_NEAR(edit.Gradient().m_aAlphaPoints[far].m_rOpacity, 0.25f, 1e-6);
    }
}

TEST(GradientEdit, TrackClicksAddPointsOnlyBetweenTheMargins)
{
    struct Case {
        int x;
        bool added;
    };
    // A 220-wide track: its points run from x = 10 to x = 210.
    for (const Case c : {Case{9, false}, Case{10, true}, Case{110, true}, Case{210, true}, Case{211, false}}) {
        ScopedColours colours(0, 0, 0, 1, 1, 1);
        CGradientEdit edit;
        edit.SetFrom(CPVGradient());
        // A click outside the margins gives a fraction that AddPoint refuses, so the count stays
        // at the two supplied points. At x = 110 the fraction is about one half, where black to
        // white is mid grey.
        const float f = CGradientEdit::TrackFraction(c.x, 220);
        EXPECT_EQ(edit.AddPoint(CGradientEdit::kColourTrack, f) == kErrNone, c.added) << c.x;
        EXPECT_EQ(edit.Count(CGradientEdit::kColourTrack), c.added ? 3 : 2) << c.x;
        if (c.x == 110) {
            EXPECT_EQ(edit.SelectedIndex(), 1);
            EXPECT_NEAR(Colour(edit, 1).m_aColour[0], 0.5f, 0.02f) << "the colour the gradient had there";
        }
    }
    EXPECT_EQ(CGradientEdit::HandleCentre(0, 220), 10);
    // The handle for position 1 is centred at 209, one pixel inside the last x that a click may
    // use.
    EXPECT_EQ(CGradientEdit::HandleCentre(1, 220), 209);
}

TEST(GradientEdit, DraggingPastANeighbourResortsAndKeepsTheSelection)
{
    ScopedColours colours(0, 0, 0, 1, 1, 1);
    CGradientEdit edit;
    edit.SetFrom(CPVGradient());
    ASSERT_EQ(edit.AddPoint(CGradientEdit::kAlphaTrack, 0.3f), kErrNone);
    // AddPoint selects the point it adds, so this is the new point's ID.
    const uint32_t id = edit.SelectedID();
    ASSERT_EQ(edit.MoveSelected(0.8f), kErrNone);
    EXPECT_EQ(Positions(edit, CGradientEdit::kAlphaTrack), (std::vector<float>{0, 0.8f, 1}));
    // 1.7 is clamped to 1, where the track already has its end point. The ID must still lead to
    // the dragged point, whichever of the two sorts first.
    ASSERT_EQ(edit.MoveSelected(1.7f), kErrNone);
    EXPECT_EQ(edit.SelectedID(), id);
    EXPECT_EQ(edit.PointAt(CGradientEdit::kAlphaTrack, edit.SelectedIndex())->m_rPosition, 1.0f);
}

TEST(GradientEdit, DeletingStopsAtTheLastPointAndSelectsTheNeighbour)
{
    ScopedColours colours(0, 0, 0, 1, 1, 1);
    CGradientEdit edit;
    edit.SetFrom(CPVGradient());
    ASSERT_EQ(edit.AddPoint(CGradientEdit::kColourTrack, 0.5f), kErrNone);
    // The button needs three points or more, whereas DeleteSelected works down to two and refuses
    // to remove the last one.
    EXPECT_TRUE(edit.CanDeleteByButton());
    ASSERT_EQ(edit.Step(1), kErrNone); // the last point
    ASSERT_EQ(edit.DeleteSelected(), kErrNone);
    EXPECT_EQ(edit.SelectedIndex(), 1) << "the list's last when the last went";
    EXPECT_FALSE(edit.CanDeleteByButton());
    ASSERT_EQ(edit.DeleteSelected(), kErrNone) << "the key still deletes while two remain";
    EXPECT_EQ(edit.DeleteSelected(), kErrHandled);
    EXPECT_EQ(edit.Count(CGradientEdit::kColourTrack), 1);
}

TEST(GradientEdit, TabWrapsBothWays)
{
    ScopedColours colours(0, 0, 0, 1, 1, 1);
    CGradientEdit edit;
    edit.SetFrom(CPVGradient());
    ASSERT_EQ(edit.AddPoint(CGradientEdit::kColourTrack, 0.5f), kErrNone);
    struct Case {
        int step, index;
    };
    // The steps build on each other, starting at index 1, the point just added: 1 to 2, on to 0 by
    // wrapping, back to 2, then to 1.
    for (const Case c : {Case{1, 2}, Case{1, 0}, Case{-1, 2}, Case{-1, 1}})
        EXPECT_TRUE(edit.Step(c.step) == kErrNone && edit.SelectedIndex() == c.index) << c.step << " to " << c.index;
}

TEST(GradientEdit, OwnColourFreezesTheMainColour)
{
    ScopedColours colours(0.25f, 0.5f, 0.75f, 1, 1, 1);
    CGradientEdit edit;
    edit.SetFrom(CPVGradient());
    ASSERT_EQ(edit.SetColourType(CGradientManager::CPVGradientPoint::kOwnColour), kErrNone);
    // Changing the main colour after the switch shows that the point took a copy: its blue stays
    // 0.75 although the main colour is now pure red.
    Colours().m_cPrimary.SetRGB(1, 0, 0);
    EXPECT_EQ(Colour(edit, 0).m_nColourType, CGradientManager::CPVGradientPoint::kOwnColour);
    EXPECT_NEAR(Colour(edit, 0).m_aColour[2], 0.75f, 1e-3);
    edit.Select(CGradientEdit::kAlphaTrack, edit.Gradient().m_aAlphaPoints[0].m_nUniqueID);
    // An alpha point has no colour type, so the call is refused; its opacity can be set, with -3
    // clamped to 0.
    EXPECT_EQ(edit.SetColourType(CGradientManager::CPVGradientPoint::kMainColour), kErrHandled);
    EXPECT_EQ(edit.SetOpacity(-3), kErrNone);
    EXPECT_EQ(edit.Gradient().m_aAlphaPoints[0].m_rOpacity, 0.0f);
}

TEST(GradientEdit, MidpointHandlesShowBesideTheSelectedPointAndDragBetweenItsNeighbours)
{
    constexpr int kWidth = 340; // handles at 10, 170 and 329 for 0, 0.5 and 1
    constexpr int32_t kColour = CGradientEdit::kColourTrack;
    CPVGradient g;
    for (const float at : {0.0f, 0.5f, 1.0f})
        AddColour(g, at, at, 0, 0);
    CGradientEdit edit;
    edit.SetFrom(g);
    // A midpoint belongs to the point on its right: index 1 lies between points 0 and 1, at (10 +
    // 170) / 2 = 90. Only those beside the selected point show, so index 2 gives -1 here.
    EXPECT_EQ(edit.MidpointCentre(kColour, 1, kWidth), 90) << "the first point selected shows the next one's";
    EXPECT_EQ(edit.MidpointCentre(kColour, 2, kWidth), -1);
    ASSERT_EQ(edit.Select(kColour, edit.PointAt(kColour, 1)->m_nUniqueID), kErrNone);
    EXPECT_EQ(edit.MidpointCentre(kColour, 0, kWidth), -1) << "the first point has none";
    EXPECT_EQ(edit.MidpointCentre(CGradientEdit::kAlphaTrack, 1, kWidth), -1) << "only on the selected track";
    struct Near { int x, index; };
    // With the middle point selected both midpoints show, at 90 and about 250. A handle is hit up
    // to 4 pixels away, so 94 finds it and 95 doesn't; 170 is the point's own handle.
    for (const Near& n : {Near{86, 1}, Near{94, 1}, Near{95, -1}, Near{250, 2}, Near{170, -1}})
        EXPECT_EQ(edit.MidpointNear(kColour, n.x, kWidth), n.index) << n.x;

    // Between the handles at 10 and 170, a twentieth of the way (8) from either.
    struct Drag { int x; float midpoint; };
    // At x = 50 the midpoint is (50 - 10) / 160 = 0.25. Positions past the ends are held at 0.05
    // and 0.95, so a midpoint can't reach either neighbour.
    for (const Drag& d : {Drag{50, 0.25f}, Drag{0, 0.05f}, Drag{500, 0.95f}, Drag{90, 0.5f}}) {
        ASSERT_EQ(edit.DragMidpoint(kColour, 1, d.x, kWidth), kErrNone);
        EXPECT_FLOAT_EQ(edit.PointAt(kColour, 1)->m_rMidpoint, d.midpoint) << d.x;
    }
    // The first point has no neighbour on its left, so the drag is refused and its midpoint keeps
    // 0.5.
    EXPECT_EQ(edit.DragMidpoint(kColour, 0, 50, kWidth), kErrHandled);
    EXPECT_FLOAT_EQ(edit.PointAt(kColour, 0)->m_rMidpoint, 0.5f);
}

} // namespace
