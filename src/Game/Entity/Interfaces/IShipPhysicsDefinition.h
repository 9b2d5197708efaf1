#pragma once
// The engine limits of a self-propelled entity. The four angular values are
// degrees in the file and radians here (see DefinitionAngle.h); the linear ones
// are kept as read. All default to 0: a definition without engines is not
// mobile.

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class IShipPhysicsDefinition : public Archivable
    {
    public:
        IShipPhysicsDefinition() = default;
        virtual ~IShipPhysicsDefinition() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        float maxSpeedLinear = 0.0f;
        float maxAccelerationLinear = 0.0f;
        float maxAccelerationStrafe = 0.0f;
        float maxDecelerationLinear = 0.0f;
        float maxAccelerationAngular = 0.0f;
        float maxDecelerationAngular = 0.0f;
        float maxRollRate = 0.0f;
        float maxRollAngle = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
