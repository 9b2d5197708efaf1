#pragma once
// Every planet module, in order of registration. Called every tick, it acts
// only on ticks that are multiples of its interval: a finished, living module
// takes its step (its mesh, turning towards its targets, keeping its place at
// the planet, cargo dispatch, mine timers); every module, dead or building,
// takes its scuttle step.

#include "Game/Entity/EntityList.h"
#include "Game/Entity/IndexedEntityList.h"

namespace Kvar
{
    class Entity;

    class PlanetModuleSystem
    {
    public:
        static constexpr int UPDATE_INTERVAL = 50;
        static constexpr float TIME_STEP = 0.5f;

        PlanetModuleSystem() = default;
        // The list must be empty.
        virtual ~PlanetModuleSystem();
        PlanetModuleSystem(const PlanetModuleSystem&) = delete;
        PlanetModuleSystem& operator=(const PlanetModuleSystem&) = delete;

        void AddEntity(Entity& entity);
        // Only for a release; the module must be listed.
        void RemoveEntity(Entity& entity);
        void Update();

        const EntityList& GetEntities() const { return allModules.GetList(); }

    private:
        void UpdateModule(Entity& module, float dt);

        IndexedEntityList allModules;
        float m_TimeStep = TIME_STEP;
        int m_UpdateInterval = UPDATE_INTERVAL;
    };
}
