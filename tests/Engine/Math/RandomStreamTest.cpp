/*
 * Pins down the exact behaviour of RandomStream: its generator states, the bit patterns of its
 * draws, how many draws a call consumes and which conditions it reports on bad arguments. Most
 * tests seed a stream, draw from it and compare with known constants or with a twin started from
 * the same seed. The order and number of calls on one stream therefore matter, since a single
 * extra draw shifts what follows. GetSeed returns the advancing generator state rather than the
 * seed passed in, and ExpectDrawCount relies on that. A ReportCapture has to be alive before the
 * call whose reports it checks.
 */
#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Math/Vector3.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Kvar::RandomStreamTests
{
    namespace
    {
        // Comparing bit patterns makes a difference in the last bit fail the test, where a float
        // comparison with a tolerance would hide it.
        uint32_t Bits(float x)
        {
            return std::bit_cast<uint32_t>(x);
        }

        // Returns the stream by value, so two calls with one seed give independent streams that
        // start at the same point. Seeds below 1 raise a report, so the tests for those call Seed
        // themselves.
        RandomStream Seeded(int seed)
        {
            RandomStream stream;
            stream.Seed(seed);
            return stream;
        }

        // A twin advanced by one plain step per draw, to count the draws
        // another stream made.
        void ExpectDrawCount(const RandomStream& stream, int seed, int draws)
        {
            // The count runs from seeding, not from the previous check, so callers pass the
            // running total. Only the generator state is compared; with a positive seed below the
            // modulus it does not repeat within the small counts used here.
            RandomStream twin = Seeded(seed);
            for (int i = 0; i < draws; ++i)
            {
                twin.NextUnit();
            }
            EXPECT_EQ(stream.GetSeed(), twin.GetSeed()) << "expected " << draws << " draws";
        }
    }

    // The known answers below come from a separate model of the generator
    // (multiplier 16807, modulus 2^31 - 1, 40 seeding steps filling the
    // 32-entry table from the top, IY = IV[0], IY / 2^26 choosing the entry,
    // IY * 2^-31 rounded to float, capped at the float 0x3F7FFFFE), written
    // in a few lines of Python with exact integer arithmetic and float
    // rounding through struct.pack('<f').
    TEST(RandomStream, SeedOneFollowsTheMinimalStandardSequence)
    {
        RandomStream stream = Seeded(1);
        // 16807^40 mod (2^31 - 1): seeding takes the first 40 states.
        EXPECT_EQ(stream.GetSeed(), 784558821);

        const uint32_t expected[] = {0x3ed4fdde, 0x3dbc5817, 0x3f41a41e, 0x3f079a6f,
                                     0x3f6e3116, 0x3ec45a62, 0x3f27673c, 0x3d88e495};
        for (uint32_t bits : expected)
        {
            EXPECT_EQ(Bits(stream.NextUnit()), bits);
        }
        // Seeding took 40 states and the eight draws above took one each, so this is the 48th
        // state. That is why the loop below starts counting at 48.
        EXPECT_EQ(stream.GetSeed(), 1899894091);

        // The classic check value of the minimal standard generator: its
        // 10000th state from seed 1.
        for (int i = 48; i < 10000; ++i)
        {
            stream.NextUnit();
        }
        EXPECT_EQ(stream.GetSeed(), 1043618065);
    }

    TEST(RandomStream, CoreSeedKnownAnswers)
    {
        RandomStream stream = Seeded(5);
        EXPECT_EQ(stream.GetSeed(), 1775310458);
        const uint32_t units[] = {0x3e31025b, 0x3f2e2f50, 0x3f6ac5a4, 0x3f6ae1f6, 0x3f444ba4, 0x3f260429};
        for (uint32_t bits : units)
        {
            EXPECT_EQ(Bits(stream.NextUnit()), bits);
        }

        // The same draws as above, scaled to the 100 values from 0 to 99 with both bounds
        // included. The first unit, 0x3e31025b, is about 0.17286 and gives 17; the second is about
        // 0.6804 and gives 68.
        RandomStream ints = Seeded(5);
        const int expectedInts[] = {17, 68, 91, 91, 76, 64, 33, 50, 65, 15};
        for (int value : expectedInts)
        {
            EXPECT_EQ(ints.RandomInt(0, 99), value);
        }

        // Again the same draws, now stretched over a width of 2: -1 + 2 * 0.17286 is about
        // -0.65428, which is 0xbf277ed2. Changing how the product is rounded would alter these
        // bits.
        RandomStream floats = Seeded(5);
        const uint32_t expectedFloats[] = {0xbf277ed2, 0x3eb8bd40, 0x3f558b48, 0x3f55c3ec};
        for (uint32_t bits : expectedFloats)
        {
            EXPECT_EQ(Bits(floats.RandomFloat(-1.0f, 1.0f)), bits);
        }

        RandomStream other = Seeded(123456789);
        const uint32_t otherUnits[] = {0x3f697754, 0x3d7cd5b1, 0x3ecb4213, 0x3eb408ac};
        for (uint32_t bits : otherUnits)
        {
            EXPECT_EQ(Bits(other.NextUnit()), bits);
        }
        // Checked in addition to the values because draws come out of the shuffle table: a wrong
        // new state may sit there for a while before it shows in an output.
        EXPECT_EQ(other.GetSeed(), 776376980);
    }

    TEST(RandomStream, EqualSeedsAndCopiesContinueIdentically)
    {
        RandomStream a = Seeded(987);
        RandomStream b = Seeded(987);
        for (int i = 0; i < 100; ++i)
        {
            ASSERT_EQ(Bits(a.NextUnit()), Bits(b.NextUnit()));
        }
        // Copied in mid-sequence, after 100 draws, so the copy has to carry the table and the last
        // table value as well as the state. Reseeding alone could not reproduce this point.
        RandomStream copy = a;
        for (int i = 0; i < 100; ++i)
        {
            ASSERT_EQ(a.RandomInt(-50, 50), copy.RandomInt(-50, 50));
        }

        // Reseeding restarts the sequence whatever came before.
        a.Seed(987);
        RandomStream fresh = Seeded(987);
        EXPECT_EQ(Bits(a.NextUnit()), Bits(fresh.NextUnit()));
    }

    TEST(RandomStream, ASavedStreamContinuesTheSameSequence)
    {
        Kvar::Test::ReportCapture capture;
        RandomStream running = Seeded(5);
        for (int i = 0; i < 17; ++i)
        {
            running.NextUnit();
        }
        for (const ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            // Works on a copy so that running stays 17 draws past its seed for both archive forms
            // and for the checks after the loop.
            RandomStream saved = running;
            RandomStream loaded;
            Kvar::Test::ReadArchiveFile(Kvar::Test::WriteArchiveFile(saved, u"stream", form, true), loaded, u"stream",
                                        true);
            // 200 draws go well past the 32 table entries, so the comparison also reaches values
            // that were stored in the table before saving.
            for (int i = 0; i < 200; ++i)
            {
                ASSERT_EQ(Bits(saved.NextUnit()), Bits(loaded.NextUnit())) << i;
            }
        }
        Kvar::Test::ExpectArchiveRoundTrip(running, u"stream", true);

        // The keys, in order: the state, the last table value, the table.
        const std::string text = Kvar::Test::WriteArchiveFile(running, u"stream", ArchiveForm::Text, true);
        size_t at = text.find("Seed ");
        ASSERT_NE(at, std::string::npos);
        // Index -1 stands for the IY key, which must come before IV0. Each search starts where the
        // previous key was found, so a key written too early is not found. The trailing space in
        // the key keeps "IV1 " from matching "IV10 ".
        for (int i = -1; i < RandomStream::NTAB; ++i)
        {
            const std::string key = i < 0 ? "IY " : "IV" + std::to_string(i) + " ";
            const size_t next = text.find(key, at);
            ASSERT_NE(next, std::string::npos) << key;
            at = next;
        }
        capture.ExpectNone();
    }

    TEST(RandomStream, UnitValuesStayInsideTheOpenRangeUpToTheCap)
    {
        RandomStream stream = Seeded(42);
        for (int i = 0; i < 100000; ++i)
        {
            const float u = stream.NextUnit();
            // Zero is excluded because a positive seed below the prime modulus never leads to
            // state 0. The upper bound is inclusive, since a draw that would round to 1.0 is
            // replaced by the cap.
            ASSERT_GT(u, 0.0f);
            ASSERT_LE(u, RandomStream::RNMX);
        }
    }

    // 21277353 is a seed whose first draw takes the table entry 2147483646
    // (found from the model by solving seed * 16807^(40 - k) = entry for the
    // entry k that IV[0] selects): 2147483646 * 2^-31 rounds to 1.0 in
    // float, so the draw is the cap.
    TEST(RandomStream, CapKeepsUnitAndIntegerDrawsInRange)
    {
        constexpr int CAP_SEED = 21277353;
        RandomStream unit = Seeded(CAP_SEED);
        EXPECT_EQ(Bits(unit.NextUnit()), 0x3F7FFFFEu);

        // A fresh stream is needed for each check because only the first draw after this seed is
        // known to hit the cap. Ten times the cap is still just below 10, so the digit is 9; an
        // uncapped 1.0 would give 10.
        RandomStream digit = Seeded(CAP_SEED);
        EXPECT_EQ(digit.RandomInt(0, 9), 9);

        RandomStream wide = Seeded(CAP_SEED);
        const int top = wide.RandomInt(INT_MIN, INT_MAX);
        // The full int span is 2^32 values. The cap is 1 - 2^-23, so in exact arithmetic the
        // result is INT_MIN + 2^32 - 512 = 2147483136. The looser bound leaves room for rounding
        // while still ruling out a wrap to a negative number.
        EXPECT_GT(top, 2147483000);

        RandomStream index = Seeded(CAP_SEED);
        EXPECT_EQ(index.RandomIndex(1000), 999);
    }

    TEST(RandomStream, EveryDrawAdvancesByItsCount)
    {
        RandomStream stream = Seeded(77);
        // Equal integer bounds still consume a draw, although the result is already fixed.
        EXPECT_EQ(stream.RandomInt(-5, -5), -5);
        ExpectDrawCount(stream, 77, 1);

        stream.RandomFloat(2.0f, 3.0f);
        stream.RandomIndex(4);
        ExpectDrawCount(stream, 77, 3);

        // Equal bounds in the stepped version return at once without a draw, unlike RandomInt
        // above, so the total stays at 3.
        EXPECT_EQ(stream.RandomFloatStepped(1.5f, 1.5f, 0.25f), 1.5f);
        ExpectDrawCount(stream, 77, 3);

        stream.RandomFloatStepped(1.0f, 2.0f, 0.25f);
        ExpectDrawCount(stream, 77, 4);

        // A Gaussian value takes two draws, which moves the total from 4 to 6.
        stream.RandomGaussian();
        ExpectDrawCount(stream, 77, 6);
    }

    TEST(RandomStream, GaussianIsBoxMullerOfTwoDrawsInOrder)
    {
        RandomStream stream = Seeded(31);
        RandomStream twin = Seeded(31);
        for (int i = 0; i < 20; ++i)
        {
            // The two draws go into separate statements because C++ does not fix the order in
            // which function arguments are evaluated, and swapping u1 and u2 changes the result.
            const float u1 = twin.RandomFloat(0.0f, 1.0f);
            const float u2 = twin.RandomFloat(0.0f, 1.0f);
            ASSERT_EQ(Bits(stream.RandomGaussian()), Bits(Math::BoxMuller(u1, u2).first));
        }
    }

    TEST(RandomStream, SteppedValuesLieOnTheSteps)
    {
        RandomStream stream = Seeded(3);
        std::set<float> seen;
        for (int i = 0; i < 500; ++i)
        {
            seen.insert(stream.RandomFloatStepped(1.0f, 2.0f, 0.25f));
        }
        // Set equality checks both directions: an off-step value would add an element and an
        // unreachable end would leave one out. Both bounds can be drawn, and multiples of 0.25 are
        // exact in float.
        EXPECT_EQ(seen, (std::set<float>{1.0f, 1.25f, 1.5f, 1.75f, 2.0f}));

        // A zero step cannot be counted: the draw still happens and gives the lower bound.
        EXPECT_EQ(stream.RandomFloatStepped(1.0f, 2.0f, 0.0f), 1.0f);
    }

    TEST(RandomStream, BadArgumentsAreReportedAndTheDrawGoesOn)
    {
        Kvar::Test::ReportCapture capture;
        RandomStream stream = Seeded(11);

        stream.RandomFloat(2.0f, 1.0f);
        capture.Expect({u"maxV >= minV"});

        // Inverted integer bounds run as given and end at maxV.
        EXPECT_EQ(stream.RandomInt(5, 3), 3);
        capture.Expect({u"maxV >= minV"});

        // With a size of 0 the last valid index would be -1, which explains both the result and
        // the second report about inverted bounds.
        EXPECT_EQ(stream.RandomIndex(0), -1);
        capture.Expect({u"rangeSize > 0", u"maxV >= minV"});

        stream.RandomIndex(INT_MIN);
        capture.Expect({u"rangeSize > 0", u"maxV >= minV"});

        // The four calls above took one draw each, so a reported argument does not shift the
        // sequence for later callers.
        ExpectDrawCount(stream, 11, 4);
    }

    TEST(RandomStream, NonPositiveSeedsAreReportedAndUsed)
    {
        Kvar::Test::ReportCapture capture;
        RandomStream zero;
        zero.Seed(0);
        capture.Expect({u"seedValue > 0"});
        // Multiplying a state of 0 gives 0 again, so a zero seed leaves the stream stuck at 0.
        EXPECT_EQ(zero.NextUnit(), 0.0f);
        EXPECT_EQ(zero.NextUnit(), 0.0f);

        RandomStream negative;
        negative.Seed(-7);
        capture.Expect({u"seedValue > 0"});
        // -7 is not a multiple of the modulus, so the state does not collapse to 0 and draws stay
        // strictly between 0 and 1.
        for (int i = 0; i < 100; ++i)
        {
            const float u = negative.NextUnit();
            ASSERT_GT(u, 0.0f);
            ASSERT_LT(u, 1.0f);
        }

        RandomStream lowest;
        lowest.Seed(INT_MIN);
        capture.Expect({u"seedValue > 0"});
        EXPECT_GE(lowest.NextUnit(), 0.0f);
    }

    TEST(RandomStream, UnseededStreamGivesZeros)
    {
        RandomStream stream;
        EXPECT_EQ(stream.GetSeed(), 0);
        EXPECT_EQ(stream.NextUnit(), 0.0f);
        // A stream that was never seeded behaves like one seeded with 0, so a range yields its
        // lower bound, and no report is expected.
        EXPECT_EQ(stream.RandomInt(4, 8), 4);
    }

    TEST(RandomStream, RandomVectorsNearAnAxis)
    {
        const Vector3 up(0.0f, 1.0f, 0.0f);
        RandomStream stream = Seeded(19);
        for (int i = 0; i < 200; ++i)
        {
            const Vector3 v = stream.GetRandomDeviation(up, 0.3f);
            ASSERT_NEAR(v.GetLength(), 1.0f, 1e-5f);
            // Two turns of at most 0.3 each about perpendicular axes.
            ASSERT_GE(Vector3::Dot(v, up), Math::Cos(0.3f) * Math::Cos(0.3f) - 1e-5f);
        }
        // 200 deviations used 400 draws, one for each of the two turns. GetRandomRotation below
        // turns about a single axis and adds just one draw per call.
        ExpectDrawCount(stream, 19, 400);

        const Vector3 forward(0.0f, 0.0f, 1.0f);
        for (int i = 0; i < 200; ++i)
        {
            const Vector3 v = stream.GetRandomRotation(forward, up, 0.5f);
            // Turning forward about up keeps it in the xz plane, so y stays 0 and z is the cosine
            // of the turn.
            ASSERT_NEAR(v.y, 0.0f, 1e-6f);
            ASSERT_GE(v.z, Math::Cos(0.5f) - 1e-5f);
        }
        ExpectDrawCount(stream, 19, 600);

        Kvar::Test::ReportCapture capture;
        stream.GetRandomDeviation(Vector3(0.0f, 2.0f, 0.0f), 0.1f);
        capture.Expect({u"Vector3::IsNormalized(axis)"});
        stream.GetRandomRotation(Vector3(), Vector3(0.0f, 0.0f, 3.0f), 0.1f);
        capture.Expect({u"Vector3::IsNormalized(axisStart)", u"Vector3::IsNormalized(axisRotation)"});
    }

    TEST(RandomStream, RandomDirectionDrawsXThenYThenZ)
    {
        RandomStream stream = Seeded(5);
        RandomStream twin = Seeded(5);
        for (int i = 0; i < 20; ++i)
        {
            Vector3 v;
            v.RandomDirection(stream);
            // Three draws are taken whatever point they give; none is repeated for a point outside
            // the unit sphere. Separate statements fix the order x, y, z.
            const float x = twin.RandomFloat(-1.0f, 1.0f);
            const float y = twin.RandomFloat(-1.0f, 1.0f);
            const float z = twin.RandomFloat(-1.0f, 1.0f);
            const Vector3 expected = Vector3(x, y, z).GetNormalized();
            ASSERT_EQ(Bits(v.x), Bits(expected.x));
            ASSERT_EQ(Bits(v.y), Bits(expected.y));
            ASSERT_EQ(Bits(v.z), Bits(expected.z));
        }
    }
}
