#pragma once
// The system's one source of pseudo-random numbers: the minimal standard
// multiplicative generator (multiplier 16807, modulus 2^31 - 1, Schrage's
// method) behind a 32-entry shuffle table. The same seed and the same
// sequence of calls give the same numbers on every machine, which is what
// the synchronised simulation stands on; so every draw below advances the
// stream by exactly one generator step (RandomGaussian and
// GetRandomDeviation by two), and callers that must stay synchronised may rely
// on that count.
//
// The whole state is seed, IY and the table: copying a stream copies its
// future, and a saved game stores all three ("Seed", "IY", "IV0" .. "IV31",
// as unsigned ints) so that a loaded game draws what the running one would.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Vector3.h"

#include <cstdint>

namespace Kvar
{
    class RandomStream : public Archivable
    {
    public:
        static constexpr int32_t IA = 16807;
        static constexpr int32_t IM = 2147483647;
        static constexpr int32_t IQ = 127773;
        static constexpr int32_t IR = 2836;
        static constexpr int NTAB = 32;
        static constexpr int32_t NDIV = 1 + (IM - 1) / NTAB;
        static constexpr float AM = 4.656612873e-10f;
        static constexpr float RNMX = 0.99999988f;

        // Unseeded: every draw gives 0 until Seed is called.
        RandomStream() = default;
        virtual ~RandomStream() = default;
        RandomStream(const RandomStream&) = default;
        RandomStream& operator=(const RandomStream&) = default;

        // A damaged archive may hold any values: the draws stay defined (an
        // IY outside the table is reported and replaced at the next draw).
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Reports a seed that is not positive and uses it as given.
        void Seed(int seedValue);

        // In (0, 0.99999988] for a seeded stream.
        float NextUnit();

        float RandomFloat(float minV, float maxV);
        // In [minV, maxV]; never above maxV even at the unit cap.
        int RandomInt(int minV, int maxV);
        // In [0, rangeSize).
        int RandomIndex(int rangeSize);
        // minV + step * k for a whole k; equal bounds give minV without a draw.
        float RandomFloatStepped(float minV, float maxV, float step);
        // Mean 0, deviation 1; two draws.
        float RandomGaussian();

        // The axis turned about two perpendiculars by angles in
        // [-maxAngle, maxAngle); two draws.
        Vector3 GetRandomDeviation(const Vector3& axis, float maxAngle);
        // axisStart turned about axisRotation by an angle in [-maxAngle, maxAngle); one draw.
        Vector3 GetRandomRotation(const Vector3& axisStart, const Vector3& axisRotation, float maxAngle);

        // The generator's current state, part of the game's sync checksum.
        int32_t GetSeed() const { return m_Seed; }

    private:
        template <class IO>
        void Transfer(IO& io);
        void Step();

        int32_t m_Seed = 0;
        int32_t m_IY = 0;
        int32_t m_IV[NTAB] = {};
    };
}
