#pragma once
// Steps the planets every 50 ticks (their population, income, culture and
// construction, their ship factories and scuttling) and works out which
// players are warned of ships arriving by hyperspace at each planet: the
// warned lists are rebuilt from nothing on every update, from what the
// current owners' research gives.

namespace Kvar
{
    class Entity;
    class Galaxy;

    class PlanetSystem
    {
    public:
        explicit PlanetSystem(Galaxy& galaxy) : m_Galaxy(galaxy) {}
        virtual ~PlanetSystem() = default;
        PlanetSystem(const PlanetSystem&) = delete;
        PlanetSystem& operator=(const PlanetSystem&) = delete;

        void Update(float dt);
        void UpdateHyperspaceDetection();
        // No planet's constructors, module slots or ship factory keep a
        // placed entity that leaves; released, no planet's resources keep it
        // as an asteroid or an asteroid's extractor.
        void RemoveEntity(Entity& entity, bool released);
        // The module's planet files it again under its new owner.
        void OnModuleOwnerChanged(Entity& module);

        // The ship factory step, which stars take too: capital ships, then frigates.
        static void UpdateShipFactory(Entity& entity, float dt);

    private:
        Galaxy& m_Galaxy;
    };
}
