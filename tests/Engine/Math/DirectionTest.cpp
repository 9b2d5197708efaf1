/*
 * Checks how Direction names its values, picks the best direction for a vector, and measures
 * angles and axis distances, using small tables of worked cases. Orientations are passed in as
 * matrices, so the same world vector can be tried against the identity and a yawed frame. Invalid
 * input should give both a fallback result and a report. A ReportCapture is therefore created
 * before such calls, and Expect then lists the texts of the failed conditions in the order they
 * were raised.
 */
#include "Engine/Math/Direction.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/String/String.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <limits>

namespace Kvar
{
    TEST(Direction, Names)
    {
        // Indexed by the enum value itself, so the order here must follow the enum from UP on,
        // with one entry for each value below EnumSize.
        const char16_t* names[] = {u"UP", u"DOWN", u"LEFT", u"RIGHT", u"FRONT", u"BACK"};
        for (int d = Direction::UP; d < Direction::EnumSize; ++d)
        {
            EXPECT_TRUE(String::IsEqual(Direction::GetName(Direction::Enum(d)), names[d]));
        }

        Kvar::Test::ReportCapture capture;
        EXPECT_EQ(Direction::GetName(Direction::Invalid), nullptr);
        EXPECT_EQ(Direction::GetName(Direction::EnumSize), nullptr);
        // Both values outside the valid range raise one report each, besides returning a null
        // name.
        capture.Expect({u"false", u"false"});
    }

    TEST(Direction, BestDirectionKeepsTheEarlierOfATie)
    {
        const Matrix33 identity;
        // Yaw a quarter turn: forward is +x, right is -z.
        const Matrix33 yawed = Matrix33::CreateOrientation(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
        struct Case
        {
            // Held by reference, so identity and yawed must outlive the table.
            const Matrix33& orientation;
            Vector3 v;
            Direction::Enum expected;
        };
        const Case cases[] = {
            {identity, Vector3(0.0f, 1.0f, 0.0f), Direction::UP},
            {identity, Vector3(0.0f, -2.0f, 0.1f), Direction::DOWN},
            {identity, Vector3(-1.0f, 0.0f, 0.0f), Direction::LEFT},
            {identity, Vector3(1.0f, 0.2f, 0.0f), Direction::RIGHT},
            {identity, Vector3(0.0f, 0.0f, 1.0f), Direction::FRONT},
            {identity, Vector3(0.0f, 0.0f, -1.0f), Direction::BACK},
            // 45 degrees to two axes: the earlier direction wins.
            {identity, Vector3(1.0f, 1.0f, 0.0f).GetNormalized(), Direction::UP},
            {identity, Vector3(1.0f, 0.0f, 1.0f).GetNormalized(), Direction::RIGHT},
            {identity, Vector3(0.0f, -1.0f, -1.0f).GetNormalized(), Direction::DOWN},
            // No direction at all is at a right angle to every axis.
            {identity, Vector3(), Direction::UP},
            {yawed, Vector3(0.0f, 0.0f, -1.0f), Direction::RIGHT},
            {yawed, Vector3(1.0f, 0.0f, 0.0f), Direction::FRONT},
            {yawed, Vector3(0.0f, 0.0f, 1.0f), Direction::LEFT},
        };
        Kvar::Test::ReportCapture capture;
        for (const Case& c : cases)
        {
            EXPECT_EQ(Direction::GetBestDirection(c.orientation, c.v), c.expected) << c.v.x << " " << c.v.y << " " << c.v.z;
        }
        capture.ExpectNone();

        const float nan = std::numeric_limits<float>::quiet_NaN();
        // NaN fails every comparison, so no direction can become the best. The range check of the
        // arc cosine reports once for each of the six directions, and the seventh report comes
        // from the final check that a direction was found.
        EXPECT_EQ(Direction::GetBestDirection(identity, Vector3(nan, 0.0f, 0.0f)), Direction::Invalid);
        capture.Expect({u"Math::IsBetweenInclusive( x, -1.0f, 1.0f )", u"Math::IsBetweenInclusive( x, -1.0f, 1.0f )",
                        u"Math::IsBetweenInclusive( x, -1.0f, 1.0f )", u"Math::IsBetweenInclusive( x, -1.0f, 1.0f )",
                        u"Math::IsBetweenInclusive( x, -1.0f, 1.0f )", u"Math::IsBetweenInclusive( x, -1.0f, 1.0f )",
                        u"bestDirection != Invalid"});
    }

    TEST(Direction, AngleTo)
    {
        const Matrix33 identity;
        // Exact comparison works here because the cosine is exactly 1. The angles below go through
        // a rounded Pi and need a tolerance.
        EXPECT_EQ(Direction::GetAngleTo(identity, Direction::UP, Vector3(0.0f, 1.0f, 0.0f)), 0.0f);
        EXPECT_FLOAT_EQ(Direction::GetAngleTo(identity, Direction::BACK, Vector3(0.0f, 0.0f, 1.0f)), MathConst::Pi);
        EXPECT_FLOAT_EQ(Direction::GetAngleTo(identity, Direction::LEFT, Vector3(0.0f, 0.0f, 1.0f)),
                        MathConst::Pi / 2.0f);

        Kvar::Test::ReportCapture capture;
        Direction::GetAngleTo(identity, Direction::Invalid, Vector3(0.0f, 1.0f, 0.0f));
        capture.Expect({u"false"});
    }

    TEST(Direction, AxisDistance)
    {
        // Three different components show which one was used: with a size of 10, x leaves 5, y
        // would leave 4 and z leaves 3.
        const Vector3 point(5.0f, 6.0f, 7.0f);
        struct Case
        {
            Direction::Enum direction;
            float expected;
        };
        const Case cases[] = {
            {Direction::UP, 3.0f},   {Direction::DOWN, 3.0f},  {Direction::LEFT, 3.0f},
            {Direction::RIGHT, 3.0f}, {Direction::FRONT, 5.0f}, {Direction::BACK, 5.0f},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(Direction::GetAxisDistance(c.direction, point, 10.0f), c.expected);
        }
        // The point lies beyond the distance here, and the result stays positive: 2 - 7 gives 5,
        // not -5.
        EXPECT_EQ(Direction::GetAxisDistance(Direction::UP, point, 2.0f), 5.0f);

        Kvar::Test::ReportCapture capture;
        EXPECT_EQ(Direction::GetAxisDistance(Direction::Invalid, point, 10.0f), 0.0f);
        capture.Expect({u"false"});
    }
}
