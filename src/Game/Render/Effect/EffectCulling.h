#pragma once
// Whether an effect may be created: only where a camera can see it, so that
// effects away from every view cost nothing. Every test first needs an
// active camera. Beams and trails need nothing more; the other kinds need
// the latest visibility pass of some active camera (in camera order) to have
// marked their entity in its IRender record for that camera, unless
// g_IsEffectCullingEnabled is off: the examined mark (any entity the pass
// looked at) for attached effects, the visible mark (one that passed its
// view test) for shields, linear paths and missiles.

#include "Game/Render/CameraID.h"

namespace Kvar
{
    class Entity;

    // Set before the effect pools are built and never changed; the weapons
    // read it too.
    extern bool g_IsEffectCullingEnabled;

    class EffectCulling
    {
    public:
        enum class Mark
        {
            Examined,
            Visible,
        };

        static bool HasActiveCamera();
        // Some active camera's latest pass gave a or b (either may be NULL)
        // the mark, or culling is off; false without an active camera.
        static bool IsMarked(Mark mark, const Entity* a, const Entity* b);
        // The mark of that camera's latest pass on the entity's record; false
        // for NULL, an entity without IRender, or no such camera.
        static bool HasMark(CameraID::Enum cameraID, Mark mark, const Entity* entity);
    };

    // The visible mark of that camera's latest pass on a or on b.
    bool IsEntityPairVisible(CameraID::Enum cameraID, const Entity* a, const Entity* b);
    bool IsEntityPairVisibleInMainCamera(const Entity* a, const Entity* b);
}
