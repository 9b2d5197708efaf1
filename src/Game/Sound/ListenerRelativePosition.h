#pragma once
// Where a positional sound plays, as SoundSystem::Play3D takes it: the
// vector from camera 0 (the listener) to the place, turned into the
// listener's frame. The galaxy's positions are precise; only this vector,
// small near the camera, goes on in single precision.

#include "Engine/Math/Vector3.h"

namespace Kvar
{
    class Entity;
    class GalaxyPosition;
    class GalaxyPositionOffset;

    // From the galaxy's origin when no camera 0 is installed.
    Vector3 GetListenerRelativePosition(const GalaxyPosition& position);
    // The offset placed against the entity's basis for camera 0's frame (its
    // spatial basis when the view has none this frame).
    Vector3 GetListenerRelativePositionOfEntity(const Entity& entity, const GalaxyPositionOffset& offset);
}
