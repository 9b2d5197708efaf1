/*
 * Loading and saving run through one template, Transfer, so both directions use the same keys in
 * the same order; Read and Write differ only in handing it an ArchiveReader or an ArchiveWriter.
 */
#include "Game/Entity/Interfaces/IShipPhysicsDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/Support/DefinitionAngle.h"

namespace Kvar
{
    template <class IO>
    void IShipPhysicsDefinition::Transfer(IO& io)
    {
        io.Float(u"maxAccelerationLinear", maxAccelerationLinear);
        io.Float(u"maxAccelerationStrafe", maxAccelerationStrafe);
        io.Float(u"maxDecelerationLinear", maxDecelerationLinear);
        // Angles need DefinitionAngle: 180 in the file becomes about 3.14159 here, where io.Float
        // would leave 180 in a radian field.
        DefinitionAngle::Transfer(io, u"maxAccelerationAngular", maxAccelerationAngular);
        DefinitionAngle::Transfer(io, u"maxDecelerationAngular", maxDecelerationAngular);
        io.Float(u"maxSpeedLinear", maxSpeedLinear);
        DefinitionAngle::Transfer(io, u"maxRollRate", maxRollRate);
        DefinitionAngle::Transfer(io, u"maxRollAngle", maxRollAngle);
    }

    void IShipPhysicsDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IShipPhysicsDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
