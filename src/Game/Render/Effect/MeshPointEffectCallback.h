#pragma once
// The receiver of CollectMeshPointEffects: told each tagged mesh point it
// accepted, with the effect name that follows the tag in the point's name.

namespace Kvar
{
    class MeshPointEffectCallback
    {
    public:
        virtual void OnMeshPointEffect(int meshPointIndex, const char16_t* effectName) = 0;

    protected:
        ~MeshPointEffectCallback() = default;
    };

    class Entity;

    // Scans the entity's current mesh for points whose names start with tag
    // ("Build-", "Flair-"): the first maximumCount reach the callback, each
    // further one is reported under label. False when the entity has no
    // current, loaded mesh.
    bool CollectMeshPointEffects(const Entity& entity, const char16_t* label, const char16_t* tag, int maximumCount,
                                 MeshPointEffectCallback& callback);
}
