// The small operations the entity layer shares: the turn about an axis, the
// random sign, and whether an entity is inside the selection rectangle.

#include "Engine/Math/Matrix44.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Entity/Support/RandomSign.h"

#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

namespace Kvar
{
    namespace
    {
        // Multiplies v as a row vector by the upper 3x3 of m, so the fourth row and column play no
        // part. A v of (1, 0, 0) picks out the first row of m, which fixes the direction a
        // positive angle turns: x goes to y about z.
        Vector3 RowTimes(const Vector3& v, const Matrix44& m)
        {
            return Vector3(v.x * m(0, 0) + v.y * m(1, 0) + v.z * m(2, 0), v.x * m(0, 1) + v.y * m(1, 1) + v.z * m(2, 1),
                           v.x * m(0, 2) + v.y * m(1, 2) + v.z * m(2, 2));
        }

        // Stands in for a random stream by offering the one call RandomSign makes of it, so that
        // the threshold can be tried at exact draws instead of whatever a seed happens to give.
        struct FixedDraw
        {
            float value;
            float NextUnit() { return value; }
        };

        class PlainDef final : public EntityDef
        {
        public:
            void Read(Archive&) override {}
            void Write(Archive&) override {}
        };

        class PlainEntity final : public Entity
        {
        public:
            explicit PlainEntity(EntityDef& def) : Entity(&def) {}
        };

        // Differs from PlainEntity by its IUserInterface part, which is where isBoxMarked comes
        // from; the rest only answers the interface's pure calls with neutral values.
        class MarkedEntity final : public Entity, public IUserInterface
        {
        public:
            explicit MarkedEntity(EntityDef& def) : Entity(&def) {}
            KVAR_ENTITY_ACCESSORS(IUserInterface)
            float GetMinZoomDistance() const override { return 0.0f; }
            Brush* GetPicture() const override { return nullptr; }
        };
    }

    TEST(InlineOperationsTest, RotationAboutAnAxisIsNormalisedFirst)
    {
        Kvar::Test::ReportCapture capture;
        const float quarter = 1.57079632679f;
        const struct
        {
            Vector3 axis;
            Vector3 from;
            Vector3 to;
        } cases[] = {
            {Vector3(0.0f, 0.0f, 2.0f), Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f)},
            {Vector3(3.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f)},
            // No axis to speak of: only the cosine is left on the diagonal.
            {Vector3(0.0f, 0.0f, 0.005f), Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f)},
        };
        for (const auto& c : cases)
        {
            // The axes have lengths 2 and 3, so an axis used without normalising would stretch the
            // result well past the tolerance. The tolerance is needed because the cosine of the
            // float nearest a quarter turn is tiny but not zero.
            const Vector3 turned = RowTimes(c.from, Matrix44::MakeRotationAboutAxis(c.axis, quarter));
            EXPECT_NEAR(turned.x, c.to.x, 1e-6f);
            EXPECT_NEAR(turned.y, c.to.y, 1e-6f);
            EXPECT_NEAR(turned.z, c.to.z, 1e-6f);
        }
        const Matrix44 m = Matrix44::MakeRotationAboutAxis(Vector3(1.0f, 2.0f, 3.0f), 0.7f);
        EXPECT_EQ(m(3, 3), 1.0f);
        EXPECT_EQ(m(0, 3), 0.0f);
        EXPECT_EQ(m(3, 0), 0.0f);
        capture.ExpectNone();
    }

    TEST(InlineOperationsTest, RandomSignIsPlusOnlyAboveOneHalf)
    {
        // Exactly 0.5 counts as minus, and the next case, barely above it, as plus, so a
        // comparison that included one half would fail on the first row.
        const struct
        {
            float draw;
            float sign;
        } cases[] = {{0.5f, -1.0f}, {0.50001f, 1.0f}, {0.1f, -1.0f}, {0.99999988f, 1.0f}};
        for (const auto& c : cases)
        {
            FixedDraw draw{c.draw};
            EXPECT_EQ(RandomSign(draw), c.sign) << c.draw;
        }
        RandomStream stream;
        stream.Seed(77);
        // Copied before the draw, so both streams start in the same state. If RandomSign drew
        // twice or not at all, the NextUnit values compared last would come from different places
        // in the sequence.
        RandomStream copy = stream;
        EXPECT_EQ(RandomSign(stream), copy.NextUnit() > 0.5f ? 1.0f : -1.0f) << "one draw of the stream";
        EXPECT_EQ(stream.NextUnit(), copy.NextUnit());
    }

    TEST(InlineOperationsTest, OnlyAUserInterfacePartIsBoxMarked)
    {
        PlainDef def;
        PlainEntity plain(def);
        MarkedEntity marked(def);
        EXPECT_FALSE(IsEntityBoxMarked(nullptr));
        EXPECT_FALSE(IsEntityBoxMarked(&plain));
        EXPECT_FALSE(IsEntityBoxMarked(&marked));
        // The interface alone is not enough: the same entity gave false a line earlier, and only
        // the flag changes between the two answers.
        marked.isBoxMarked = true;
        EXPECT_TRUE(IsEntityBoxMarked(&marked));
    }
}
