// Point editing keeps coordinates in the unit square; ordering and list copies keep the curve intact.
#include "envelope/SplinePoint.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Compares both coordinates of a point as floats.
void expectPoint(SplineCoordinate p, float x, float y)
{
    EXPECT_FLOAT_EQ(p.x, x);
    EXPECT_FLOAT_EQ(p.y, y);
}
}  // namespace

TEST(SplinePoint, HandlesAtTheEdgesAreClampedWhenCreated)
{
    // Handles start 0.1 to either side of the centre and are clamped to the square, so the start
    // point's left handle sits on its centre and the end point's right handle does too.
    const SplinePoint start(0.0f, 0.5f);
    expectPoint(start.controlPointLeft, 0.0f, 0.5f);
    expectPoint(start.controlPointRight, 0.1f, 0.5f);

    const SplinePoint end(1.0f, 0.5f);
    expectPoint(end.controlPointLeft, 0.9f, 0.5f);
    expectPoint(end.controlPointRight, 1.0f, 0.5f);

    // A request outside the square lands on its edge, handles keep their offsets where they can.
    const SplinePoint outside(-0.5f, 1.5f);
    expectPoint(outside.centerPoint, 0.0f, 1.0f);
    expectPoint(outside.controlPointLeft, 0.0f, 1.0f);
    expectPoint(outside.controlPointRight, 0.1f, 1.0f);
    // A new point has a hit radius of 1/24 and no linked point.
    EXPECT_FLOAT_EQ(outside.hitRadius, 1.0f / 24.0f);
    EXPECT_EQ(outside.linkedPoint, nullptr);
}

TEST(SplinePoint, MovingTheCentreCarriesTheHandles)
{
    SplinePoint p(0.5f, 0.5f);
    p.setControlPointLeft(0.3f, 0.8f);
    // Moving the centre by (+0.1, −0.1) moves both handles by the same amount: the left handle
    // goes from (0.3, 0.8) to (0.4, 0.7).
    p.setCenterPoint(0.6f, 0.4f);
    expectPoint(p.centerPoint, 0.6f, 0.4f);
    expectPoint(p.controlPointLeft, 0.4f, 0.7f);
    expectPoint(p.controlPointRight, 0.7f, 0.4f);

    // Handles pushed past the edge are clamped, not wrapped.
    p.setCenterPoint(0.95f, 0.1f);
    expectPoint(p.controlPointRight, 1.0f, 0.1f);
    // The second move is (+0.35, −0.3). The right handle's x of 1.05 clamps to 1, and the left
    // handle's y drops from 0.7 to 0.4.
    EXPECT_FLOAT_EQ(p.controlPointLeft.y, 0.4f);
}

TEST(SplinePoint, HandlesStayOnTheirSideOfTheCentre)
{
    SplinePoint p(0.5f, 0.5f);
    // A left handle placed past the centre is pulled back to x 0.5. A right handle placed at x 0.2
    // is pushed up to x 0.5, and its y of 2 clamps to 1.
    p.setControlPointLeft(0.7f, 0.2f);
    expectPoint(p.controlPointLeft, 0.5f, 0.2f);
    p.setControlPointRight(0.2f, 2.0f);
    expectPoint(p.controlPointRight, 0.5f, 1.0f);
}

TEST(SplinePoint, NonFiniteCoordinatesLandInsideTheSquare)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN and infinity in either coordinate still end up inside the unit square.
    SplinePoint p(nan, nan);
    p.setControlPointLeft(nan, std::numeric_limits<float>::infinity());
    for (auto q : {p.centerPoint, p.controlPointLeft, p.controlPointRight})
    {
        EXPECT_TRUE(q.x >= 0.0f && q.x <= 1.0f);
        EXPECT_TRUE(q.y >= 0.0f && q.y <= 1.0f);
    }
}

TEST(SplinePointList, SortPutsStartFirstEndLastAndKeepsEqualXInOrder)
{
    SplinePointList list;
    list.add(1.0f, 0.5f).isEndPoint = true;
    list.add(0.7f, 0.1f);
    list.add(0.3f, 0.2f);
    list.add(0.3f, 0.9f);
    list.add(0.0f, 0.5f).isStartPoint = true;
    // The start point goes first and the end point last whatever order they were added in. The two
    // points at x 0.3 keep their order of addition.
    list.sort();

    ASSERT_EQ(list.size(), 5);
    EXPECT_TRUE(list[0].isStartPoint);
    EXPECT_FLOAT_EQ(list[1].centerPoint.y, 0.2f);
    EXPECT_FLOAT_EQ(list[2].centerPoint.y, 0.9f);
    EXPECT_FLOAT_EQ(list[3].centerPoint.x, 0.7f);
    EXPECT_TRUE(list[4].isEndPoint);
}

TEST(SplinePointList, CopiesAreDeepAndLinkedAmongThemselves)
{
    const auto original = SplinePointList::makeDefault();
    ASSERT_EQ(original.size(), 2);
    EXPECT_EQ(original[0].linkedPoint, &original[1]);
    EXPECT_EQ(original[1].linkedPoint, &original[0]);

    SplinePointList copy;
    copy.add(0.5f, 0.5f);
    // Assigning over a list that already holds a point replaces its contents with new copies whose
    // links point inside the copy. Editing the copy leaves the original unchanged.
    copy = original;
    ASSERT_EQ(copy.size(), 2);
    EXPECT_NE(&copy[0], &original[0]);
    EXPECT_EQ(copy[0].linkedPoint, &copy[1]);
    EXPECT_EQ(copy[1].linkedPoint, &copy[0]);

    copy[0].setCenterPoint(0.0f, 0.9f);
    EXPECT_FLOAT_EQ(original[0].centerPoint.y, 0.5f);

    // Removing a linked point leaves no dangling link behind.
    copy.remove(1);
    EXPECT_EQ(copy[0].linkedPoint, nullptr);
}
