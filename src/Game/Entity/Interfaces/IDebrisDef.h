#pragma once
// How a piece of debris flies, spins, slows down and how long it lasts.

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class IDebrisDef : public Archivable
    {
    public:
        IDebrisDef() = default;
        virtual ~IDebrisDef() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Seconds.
        float averageLifetime = 0.0f;
        // Half the width of the life time range, as a fraction of the mean.
        float lifetimeVariancePerc = 0.0f;
        float minLinearSpeed = 0.0f;
        float maxLinearSpeed = 0.0f;
        float minAngularSpeed = 0.0f;
        float maxAngularSpeed = 0.0f;
        // Fraction of the velocity lost per second.
        float dragRate = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
