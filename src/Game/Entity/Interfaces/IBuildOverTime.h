#pragma once
// Construction over time of star bases and orbital planet modules: they come
// into the galaxy as placeholders (no progress yet), each construction step
// adds to the percentage and gives hull and shields in proportion, and at 1
// the carrier is finished and functional. Several steps in one tick make one
// interval, so the shown percentage moves smoothly through it. A build time
// of 0 or less finishes in one step.

#include <cstdint>

namespace Kvar
{
    class Archive;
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

        IBuildOverTime(Entity* owner, const IBuildOverTimeDefinition* def);
        virtual ~IBuildOverTime() = default;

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
        int GetFunctionalStatus() const;
        float GetPrevConstructionPerc() const { return prevConstructionPerc; }
        float GetNextConstructionPerc() const { return nextConstructionPerc; }

        void Load(Archive& archive);
        void Save(Archive& archive) const;
        uint32_t GetCheckSum() const;

    private:
        template <class IO>
        void Transfer(IO& io);

        Entity* m_owner;
        const IBuildOverTimeDefinition* m_def;
        bool m_IsConstructionFinished = false;
        float prevConstructionPerc = 0.0f;
        float nextConstructionPerc = 0.0f;
        float prevConstructionPercTime = 0.0f;
        float nextConstructionPercTime = 0.0f;
    };
}
