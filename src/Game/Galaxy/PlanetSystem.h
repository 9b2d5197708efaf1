#pragma once
// Steps the planets every 50 ticks (their population, income, culture and
// construction, their ship factories and scuttling) and works out which
// players are warned of ships arriving by hyperspace at each planet: the
// warned lists are rebuilt from nothing on every update, from what the
// current owners' research gives.
//
// A leaving entity is let go of by the planets whose ship factories rally at
// it and by the asteroids it extracts from alone, found through notes
// (TargetHolders over the galaxy's Planet and ResourceAsteroid lists) taken
// whenever a planet takes a rally target or an asteroid an extractor, at
// registration and after a load. Module constructors and asteroids
// themselves are few and leave their planets by a walk.

#include "Game/Galaxy/RallyTargetHolders.h"
#include "Game/Galaxy/TargetHolders.h"

namespace Kvar
{
    class Entity;
    class Galaxy;

    class PlanetSystem
    {
    public:
        explicit PlanetSystem(Galaxy& galaxy);
        virtual ~PlanetSystem() = default;
        PlanetSystem(const PlanetSystem&) = delete;
        PlanetSystem& operator=(const PlanetSystem&) = delete;

        void Update(float dt);
        void UpdateHyperspaceDetection();
        // Every registered entity: a planet's rally targets and an
        // asteroid's extractor so far are noted.
        void AddEntity(Entity& entity);
        // After a load: every planet's rally targets and every asteroid's extractor.
        void PostLoad();
        // The ship builder (a planet or a star) took a rally target, the asteroid an extractor;
        // a NULL one is ignored, and so is a holder outside a started galaxy.
        static void NoteRallyTarget(Entity& builder, const Entity* target);
        static void NoteExtractor(Entity& asteroid, const Entity* extractor);
        // No planet's constructors, module slots or ship factory keep a
        // placed entity that leaves; released, no planet's resources keep it
        // as an asteroid or an asteroid's extractor.
        void RemoveEntity(Entity& entity, bool released);
        // Loads what a removal or registration of the entity looks up first (AddressMap::Prefetch).
        void Prefetch(const Entity& entity) const
        {
            m_RallyHolders.Prefetch(entity);
            m_ExtractorHolders.Prefetch(entity);
        }
        // Between ticks: the target notes' tables grow ahead (TargetHolders::MakeRoom).
        void MakeRoom()
        {
            m_RallyHolders.MakeRoom();
            m_ExtractorHolders.MakeRoom();
        }
        // The module's planet files it again under its new owner.
        void OnModuleOwnerChanged(Entity& module);

        // The ship factory step, which stars take too: capital ships, then frigates.
        static void UpdateShipFactory(Entity& entity, float dt);

    private:
        Galaxy& m_Galaxy;
        RallyTargetHolders m_RallyHolders;
        TargetHolders m_ExtractorHolders;
    };
}
