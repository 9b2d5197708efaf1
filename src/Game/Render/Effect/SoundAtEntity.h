#pragma once
// Sounds played at an entity. Both play only for an entity whose distance
// camera 0 took in its latest pass, and only while that distance is below
// the sound's threshold: an entity the view did not measure this frame is
// silent however near it is. Names the sound data does not know are
// silence, unreported.

namespace Kvar
{
    class Entity;
    class GalaxyPositionOffset;
    class Sound3D;

    // Fire and forget, at the entity plus the offset.
    void PlaySoundAtEntity(const char16_t* soundName, const Entity* entity, const GalaxyPositionOffset& offset);
    // A looping sound that follows the entity: started at its place when in
    // range and silent, moved along while it plays (faded back in if it was
    // fading out), faded out over its data's fade-out time once out of range.
    void UpdateLoopingSoundAtEntity(Sound3D& sound, const Entity* entity, const GalaxyPositionOffset& offset);
}
