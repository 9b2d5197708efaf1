#pragma once
// Construction over time of star bases and orbital planet modules: they come
// into the galaxy as placeholders (no progress yet), each construction step
// adds to the percentage and gives hull and shields in proportion, and at 1
// the carrier is finished and functional. Several steps in one tick make one
// interval, so the shown percentage moves smoothly through it. A build time
// of 0 or less finishes in one step.
//
// The effect shown while building is started and stored by the carrier
// (SetBuildEffect); this part stops it when construction ends. It holds the
// effect without owning it: the effect's pool may destroy it at any time
// and tells the reference first.

#include "Game/Render/Effect/ReferenceToEffect.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class AttachedEffect;
    class Entity;
    class IBuildOverTimeDefinition;

    class IBuildOverTime
    {
    public:
        // GetFunctionalStatus.
        static constexpr int FUNCTIONAL = 0;
        static constexpr int DEAD = 1;
        static constexpr int UNDER_CONSTRUCTION = 2;
        static constexpr int DISABLED = 3;

        class BuildEffectRef final : public ReferenceToEffect
        {
        public:
            BuildEffectRef() = default;
            // An effect still held is reported, stopped and detached, so it
            // never tells a reference that is gone.
            ~BuildEffectRef() override;
            BuildEffectRef(const BuildEffectRef&) = delete;
            BuildEffectRef& operator=(const BuildEffectRef&) = delete;

            void OnEffectReleased(EffectWithReference* released) override;
            // Stops the effect and lets go of it.
            void Stop();

            AttachedEffect* effect = nullptr;
        };

        IBuildOverTime(Entity* owner, const IBuildOverTimeDefinition* def);
        virtual ~IBuildOverTime() = default;
        IBuildOverTime(const IBuildOverTime&) = delete;
        IBuildOverTime& operator=(const IBuildOverTime&) = delete;

        // What the carrier supplies.
        virtual float GetBaseBuildTime(Entity* player) const = 0;
        virtual float GetBuildTime() const = 0;
        virtual bool CanConstructionProgress() const = 0;
        virtual void OnConstructionFinished(Entity* player) = 0;

        bool IsBeingConstructed() const;
        void Progress(float timeStep);
        void FinishConstruction(Entity* player);
        // Full hull and shields, then finished (a maximum hull of 0 dies).
        void FinishConstructionImmediately(Entity* player);
        float GetConstructionPerc() const;
        bool IsConstructionFinished() const { return m_IsConstructionFinished; }
        bool IsPlaceHolder() const { return prevConstructionPerc <= 0.0f; }
        // A placeholder is shown to the local player when its owner is that
        // player or holds a cease-fire toward it, and hidden from the others.
        bool IsVisibleToLocalPlayer() const;
        bool IsPlaceHolderHiddenFromLocalPlayer() const;
        int GetFunctionalStatus() const;
        float GetPrevConstructionPerc() const { return prevConstructionPerc; }
        float GetNextConstructionPerc() const { return nextConstructionPerc; }
        const IBuildOverTimeDefinition* GetBuildOverTimeDefinition() const { return m_def; }

        // The carrier's effect while building (NULL: none); a previous one
        // is stopped first.
        void SetBuildEffect(AttachedEffect* effect);
        AttachedEffect* GetBuildEffect() const { return buildEffect.effect; }
        void StopBuildEffect() { buildEffect.Stop(); }

        void Load(Archive& archive);
        void Save(Archive& archive) const;
        uint32_t GetCheckSum() const;

    private:
        template <class IO>
        void Transfer(IO& io);

        Entity* m_owner;
        const IBuildOverTimeDefinition* m_def;
        BuildEffectRef buildEffect;
        bool m_IsConstructionFinished = false;
        float prevConstructionPerc = 0.0f;
        float nextConstructionPerc = 0.0f;
        float prevConstructionPercTime = 0.0f;
        float nextConstructionPercTime = 0.0f;
    };
}
