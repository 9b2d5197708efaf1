/*
 * Draws the repeatable random numbers and builds ranges, angles and directions from them. Seed
 * runs the generator and fills the shuffle table. Each NextUnit call then advances m_Seed once
 * through Step and takes its result from the table slot that the previous result selected. The
 * other draws go through NextUnit, so the order of calls on one stream decides what each caller
 * gets.
 */
#include "Engine/Math/RandomStream.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Matrix33.h"

#include <bit>
#include <climits>

namespace Kvar
{
    // With NDIV at 2^26, an IY from 1 to 2^31 - 2 divides to 0 .. 31, exactly the table's indexes.
    static_assert(RandomStream::NDIV == 67108864);
    static_assert(std::bit_cast<uint32_t>(RandomStream::AM) == 0x30000000u, "AM is 2^-31");
    static_assert(std::bit_cast<uint32_t>(RandomStream::RNMX) == 0x3F7FFFFEu);

    namespace
    {
        // Whole part of x as an int, saturating; NaN gives 0. Keeps a zero
        // or tiny step from turning into an undefined conversion.
        int TruncateToInt(float x)
        {
            if (!(x == x)) return 0;
            // INT_MAX itself has no float form; 2^31 is the first float past the int range.
            if (x >= 2147483648.0f) return INT_MAX;
            if (x <= -2147483648.0f) return INT_MIN;
            return int(x);
        }

        // The archive stores the state as unsigned ints; the bits are kept.
        template <class IO>
        void TransferBits(IO& io, const char16_t* label, int32_t& value)
        {
            unsigned int bits = uint32_t(value);
            io.UnsignedInt(label, bits);
            value = int32_t(bits);
        }
    }

    // One body serves both directions, so Read and Write cannot differ in labels or order.
    template <class IO>
    void RandomStream::Transfer(IO& io)
    {
        TransferBits(io, u"Seed", m_Seed);
        TransferBits(io, u"IY", m_IY);
        FixedString<8> key;
        for (int i = 0; i < NTAB; ++i)
        {
            String::Format(key, u"IV%d", i);
            TransferBits(io, key.Get(), m_IV[i]);
        }
    }

    void RandomStream::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void RandomStream::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void RandomStream::Step()
    {
        // Schrage's method: IA * (seed % IQ) - IR * (seed / IQ) never leaves
        // 32 bits, for any int seed.
        const int32_t k = m_Seed / IQ;
        // A seed of 127773 gives k = 1 and 0 - 2836, which adding IM turns into 2147480811. A seed
        // of 0 stays 0.
        m_Seed = IA * (m_Seed - k * IQ) - IR * k;
        if (m_Seed < 0)
        {
            m_Seed += IM;
        }
    }

    void RandomStream::Seed(int seedValue)
    {
        Verify(seedValue > 0);
        m_Seed = seedValue;
        // Runs 40 steps: the first 8 results are dropped, the other 32 fill the table from slot 31
        // down to 0.
        for (int j = NTAB + 7; j >= 0; --j)
        {
            Step();
            if (j < NTAB)
            {
                m_IV[j] = m_Seed;
            }
        }
        m_IY = m_IV[0];
    }

    float RandomStream::NextUnit()
    {
        Step();
        // The previous result picks the slot: an IY of 2^30 gives slot 16. That slot's value
        // becomes the new result, and the fresh seed takes its place.
        int j = m_IY / NDIV;
        if (j < 0 || j >= NTAB)
        {
            // Only a state restored from a damaged archive gets here.
            Verify(false);
            j = NTAB - 1;
        }
        m_IY = m_IV[j];
        m_IV[j] = m_Seed;
        const float temp = float(m_IY) * AM;
        // float(m_IY) rounds up to 2^31 for the largest states, which would give exactly 1; the
        // cap keeps the result below it.
        return temp > RNMX ? RNMX : temp;
    }

    float RandomStream::RandomFloat(float minV, float maxV)
    {
        Verify(maxV >= minV);
        const float u = NextUnit();
        return minV + u * (maxV - minV);
    }

    int RandomStream::RandomInt(int minV, int maxV)
    {
        Verify(maxV >= minV);
        const float u = NextUnit();
        // 64-bit: the width of [INT_MIN, INT_MAX] is 2^32.
        const int64_t width = int64_t(maxV) - int64_t(minV) + 1;
        // Truncation turns u into an offset: for [1, 6] and u = 0.5, width is 6, scaled is 3 and
        // the result is 4.
        const float scaled = u * float(width);
        const int64_t r = int64_t(minV) + int64_t(scaled);
        return r > maxV ? maxV : int(r);
    }

    int RandomStream::RandomIndex(int rangeSize)
    {
        Verify(rangeSize > 0);
        // INT_MIN is passed on unchanged because subtracting 1 from it would overflow.
        return RandomInt(0, rangeSize == INT_MIN ? INT_MIN : rangeSize - 1);
    }

    float RandomStream::RandomFloatStepped(float minV, float maxV, float step)
    {
        if (minV == maxV)
        {
            return minV;
        }
        // Bounds 0 and 1 with step 0.25 give count 4, so maxV can be drawn; step 0.3 gives count 3
        // and a top value near 0.9.
        const int count = TruncateToInt((maxV - minV) / step);
        return minV + step * float(RandomInt(0, count));
    }

    float RandomStream::RandomGaussian()
    {
        // Two statements fix the order of the draws, which function arguments would leave open.
        // The second Gaussian value is dropped, so no state is carried outside the table and
        // seeds.
        const float u1 = RandomFloat(0.0f, 1.0f);
        const float u2 = RandomFloat(0.0f, 1.0f);
        return Math::BoxMuller(u1, u2).first;
    }

    Vector3 RandomStream::GetRandomDeviation(const Vector3& axis, float maxAngle)
    {
        VerifyText(axis.IsNormalized(), u"Vector3::IsNormalized(axis)");
        // p and c are perpendicular to the axis and to each other, so the two turns tilt it in
        // independent directions. A negative maxAngle would fail RandomFloat's check on its
        // bounds.
        const Vector3 p = axis.GetPerpendicular().GetNormalized();
        const Vector3 c = Vector3::Cross(axis, p).GetNormalized();
        const float angle1 = RandomFloat(-maxAngle, maxAngle);
        const Matrix33 m1 = Matrix33::CreateRotationAxisAngle(p, angle1);
        const float angle2 = RandomFloat(-maxAngle, maxAngle);
        const Matrix33 m2 = Matrix33::CreateRotationAxisAngle(c, angle2);
        Vector3 result = axis;
        result.Transform(m1);
        result.Transform(m2);
        result.Normalize();
        return result;
    }

    Vector3 RandomStream::GetRandomRotation(const Vector3& axisStart, const Vector3& axisRotation, float maxAngle)
    {
        VerifyText(axisStart.IsNormalized(), u"Vector3::IsNormalized(axisStart)");
        VerifyText(axisRotation.IsNormalized(), u"Vector3::IsNormalized(axisRotation)");
        const float angle = RandomFloat(-maxAngle, maxAngle);
        Vector3 result = axisStart;
        result.Transform(Matrix33::CreateRotationAxisAngle(axisRotation, angle));
        // IsNormalized accepts squared lengths between 0.8 and 1.2, so this brings a loosely unit
        // axis to unit length.
        result.Normalize();
        return result;
    }
}
