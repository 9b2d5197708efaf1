#pragma once
// How a billboard particle is turned ("ParticleFacing" of an emitter, stored
// as its number, not by name).

namespace Kvar
{
    struct ParticleFacing
    {
        enum Enum
        {
            Invalid = -1,
            // The quad faces the camera.
            Camera,
            // The quad keeps the particle's forward axis as its up axis and
            // turns about it towards the camera.
            AboutForward,
            // The quad keeps the particle's full orientation.
            Orientation,
            EnumSize
        };
    };
}
