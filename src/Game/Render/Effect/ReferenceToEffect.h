#pragma once
// The side of an outside object that keeps a pointer to an effect it does
// not own (a ship's exhaust slots, a build or buff holder). The effect's
// pool destroys the effect whenever its kind says so; the holder is told
// first, once, and must drop its pointer there. A holder that goes while
// its effects live detaches from them first (EffectWithReference::Detach).

namespace Kvar
{
    class EffectWithReference;

    class ReferenceToEffect
    {
    public:
        ReferenceToEffect() = default;
        virtual ~ReferenceToEffect() = default;
        ReferenceToEffect(const ReferenceToEffect&) = default;
        ReferenceToEffect& operator=(const ReferenceToEffect&) = default;

        // effect is about to be destroyed.
        virtual void OnEffectReleased(EffectWithReference* effect) = 0;
    };
}
