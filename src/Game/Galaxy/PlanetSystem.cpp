/*
 * Steps the galaxy's planets with their ship building and scuttling, then works out afresh which
 * players are warned of hyperspace jumps at which orbit body. It also keeps two lookups from a
 * target back to its holders: planets by rally target and asteroids by extractor. Setters report
 * new targets through the Note methods, and PostLoad fills the lookups after a load. RemoveEntity
 * uses them to clear references to a leaving entity without searching every holder.
 */
#include "Game/Galaxy/PlanetSystem.h"

#include "Engine/DataStructures/PrefetchLines.h"
#include "Engine/DataStructures/StagedPrefetchWalk.h"
#include "Engine/Debug/Verify.h"
#include "Game/Core/GameEventType.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IModuleConstructor.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetConnection.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IResourceAsteroid.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Player/IPlayer.h"
#include "Game/Research/ResearchBoolModifierType.h"

namespace Kvar
{
    namespace
    {
        // Distances in planets: while planet 5 is updated, planet 8 itself is being loaded and the
        // parts of planet 6. The parts are found through pointers in the entity, so the entity has
        // to be fetched earlier than they are.
        constexpr int PLANET_AHEAD = 3;
        constexpr int PLANET_PARTS_AHEAD = 1;

        void PrefetchPlanetParts(const Entity& planet)
        {
            if (const IPlanet* part = planet.GetIPlanetPtr())
            {
                PrefetchObject(*part);
            }
            if (const IShipBuilder* builder = planet.GetIShipBuilderPtr())
            {
                PrefetchObject(*builder);
            }
            // Needs no NULL test, as a prefetch of an invalid address does not fault; the parts
            // above are dereferenced and do need one.
            __builtin_prefetch(planet.GetIScuttlePtr());
        }

        // NULL for a body without a buff container, which then takes no warnings.
        EntityList* WarnedPlayersOf(Entity& orbitBody)
        {
            IBuffContainer* container = orbitBody.GetIBuffContainerPtr();
            return container != nullptr ? &container->GetProxyHyperspaceDetectorPlayers() : nullptr;
        }

        void WarnAt(Entity& orbitBody, Entity& player)
        {
            if (EntityList* warned = WarnedPlayersOf(orbitBody))
            {
                // The same player can reach a body several times, from two neighbouring planets or
                // through both research modifiers, but is listed once.
                warned->PushBackUnique(&player);
            }
        }

        // The owner is warned at every orbit body one planet connection away.
        void AddDetectionAtNeighbours(Entity& planet, Entity& owner)
        {
            IOrbitBody* body = planet.GetIOrbitBodyPtr();
            if (body == nullptr)
            {
                return;
            }
            for (Entity* connection : body->GetAllConnections())
            {
                if (Entity* neighbour = body->GetOtherEnd(*connection))
                {
                    WarnAt(*neighbour, owner);
                }
            }
        }

        // The asteroid's own field decides, not the lookup: a note may be older than the
        // asteroid's present extractor.
        bool ExtractsFrom(const Entity& asteroid, const Entity& extractor)
        {
            const IResourceAsteroid* resource = asteroid.GetIResourceAsteroidPtr();
            return resource != nullptr && resource->GetExtractor() == &extractor;
        }

        // Tests again before clearing, so that an asteroid since taken over by another extractor
        // keeps the new one.
        void DropExtractor(Entity& asteroid, Entity& extractor)
        {
            if (ExtractsFrom(asteroid, extractor))
            {
                asteroid.GetIResourceAsteroidPtr()->SetExtractor(nullptr);
            }
        }

        void NoteAsteroidExtractor(Entity& asteroid, TargetHolders& notes)
        {
            if (const IResourceAsteroid* resource = asteroid.GetIResourceAsteroidPtr())
            {
                notes.Note(asteroid, resource->GetExtractor());
            }
        }

        // A NULL target yields no system, so clearing a target notes nothing and the earlier note
        // is left to go stale. A holder without a galaxy, or a galaxy without systems, is passed
        // over in the same way.
        PlanetSystem* PlanetSystemOf(const Entity& holder, const Entity* target)
        {
            const Galaxy* galaxy = target != nullptr ? holder.GetGalaxy() : nullptr;
            GalaxySystems* systems = galaxy != nullptr ? galaxy->GetSystems() : nullptr;
            return systems != nullptr ? &systems->planets : nullptr;
        }
    }

    PlanetSystem::PlanetSystem(Galaxy& galaxy)
        : m_Galaxy(galaxy)
        , m_RallyHolders(galaxy, EntityType::Planet)
        , m_ExtractorHolders(galaxy, EntityType::ResourceAsteroid, &ExtractsFrom, &NoteAsteroidExtractor)
    {
    }

    // An entity may arrive with its target already set, so what it holds is noted here. The two
    // tests are independent of each other.
    void PlanetSystem::AddEntity(Entity& entity)
    {
        if (entity.GetIPlanetPtr() != nullptr)
        {
            m_RallyHolders.NoteHeld(entity);
        }
        if (entity.GetIResourceAsteroidPtr() != nullptr)
        {
            m_ExtractorHolders.NoteHeld(entity);
        }
    }

    // The lookups are derived from what the holders store, so they are built again from the loaded
    // holders.
    void PlanetSystem::PostLoad()
    {
        m_RallyHolders.NoteEveryHolder();
        m_ExtractorHolders.NoteEveryHolder();
    }

    void PlanetSystem::NoteRallyTarget(Entity& builder, const Entity* target)
    {
        // Planets and stars build ships; each kind notes its own.
        if (PlanetSystem* system = PlanetSystemOf(builder, target))
        {
            // The galaxy and its systems need no test on the next line: the system was reached
            // through them.
            system->m_RallyHolders.Note(builder, target);
            builder.GetGalaxy()->GetSystems()->stars.NoteRallyTarget(builder, target);
        }
    }

    void PlanetSystem::NoteExtractor(Entity& asteroid, const Entity* extractor)
    {
        if (PlanetSystem* system = PlanetSystemOf(asteroid, extractor))
        {
            system->m_ExtractorHolders.Note(asteroid, extractor);
        }
    }

    // Capital ships and frigates are two separate builds, each given the whole dt, so neither
    // takes time from the other. An entity without a ship builder is left alone.
    void PlanetSystem::UpdateShipFactory(Entity& entity, float dt)
    {
        if (IShipBuilder* builder = entity.GetIShipBuilderPtr())
        {
            builder->Update(dt, true, GameEventType::PlayerCapitalShipCreated,
                            u"IDS_GAMEMESSAGE_PLAYERCAPITALSHIPCREATED");
            builder->Update(dt, false, GameEventType::PlayerFrigateCreated, u"IDS_GAMEMESSAGE_PLAYERFRIGATECREATED");
        }
    }

    void PlanetSystem::Update(float dt)
    {
        if (const EntityList* planets = m_Galaxy.GetPlanetEntities())
        {
            // A planet's update reads much of its planet and ship builder
            // parts (about 35 lines), scattered over the planets: the next
            // planet's parts are loaded while one is updated.
            StagedPrefetchWalk(
                *planets, PLANET_AHEAD,
                [&](Entity* planet) {
                    // Each planet goes through its own update, then ship building, then scuttling,
                    // before the next planet starts. The planet part is used untested, so the
                    // galaxy's list must hold planets only.
                    planet->GetIPlanetPtr()->Update(dt);
                    UpdateShipFactory(*planet, dt);
                    if (IScuttle* scuttle = planet->GetIScuttlePtr())
                    {
                        scuttle->UpdateScuttle();
                    }
                },
                PrefetchStage{PLANET_PARTS_AHEAD, &PrefetchPlanetParts});
        }
        // Comes after the whole walk, so that it sees the owners as this step left them.
        UpdateHyperspaceDetection();
    }

    void PlanetSystem::UpdateHyperspaceDetection()
    {
        const EntityList* planets = m_Galaxy.GetPlanetEntities();
        if (planets == nullptr)
        {
            return;
        }
        // Clearing needs a pass of its own because the next one also writes to neighbours. If A
        // stands before B in the list and one loop did both, A's owner would be entered at B and
        // then wiped when B's turn came.
        for (Entity* planet : *planets)
        {
            if (EntityList* warned = WarnedPlayersOf(*planet))
            {
                warned->Clear();
            }
        }
        for (Entity* planet : *planets)
        {
            // A planet without an owner has index -1 and warns nobody.
            const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(planet);
            Entity* owner = ownerIndex != -1 ? m_Galaxy.GetPlayer(ownerIndex) : nullptr;
            const IPlayer* player = owner != nullptr ? owner->GetIPlayerPtr() : nullptr;
            if (player == nullptr)
            {
                continue;
            }
            // This modifier warns the owner at the planet itself only; the one below adds every
            // body one connection away. An owner with both is still listed once.
            if (player->GetResearchBoolModifier(ResearchBoolModifierType::HyperspaceDetectionAnyJumps))
            {
                WarnAt(*planet, *owner);
            }
            if (player->GetResearchBoolModifier(ResearchBoolModifierType::HyperspaceDetectionOneJump))
            {
                WarnAt(*planet, *owner);
                AddDetectionAtNeighbours(*planet, *owner);
            }
        }
    }

    // May run for an entity that died and again when it is released. Constructors and rally
    // targets are dropped in either case; asteroids and extractors only with released set.
    void PlanetSystem::RemoveEntity(Entity& entity, bool released)
    {
        const EntityList* planets = m_Galaxy.GetPlanetEntities();
        // An entity without a spatial part ends here, before the lookups are asked.
        if (entity.GetISpatialPtr() == nullptr || planets == nullptr)
        {
            return;
        }
        // Constructors and asteroids are few: their planets are found by a walk.
        const bool isConstructor = IsModuleConstructor(&entity);
        const bool isAsteroid = released && entity.GetIResourceAsteroidPtr() != nullptr;
        if (isConstructor || isAsteroid)
        {
            for (Entity* planet : *planets)
            {
                PlanetModules* modules = planet->GetIPlanetPtr()->GetModules();
                // Removal is only asked of planets that list the constructor; a planet may also
                // have no modules object.
                if (isConstructor && modules != nullptr && modules->GetModuleConstructors().Contains(&entity))
                {
                    modules->RemoveModuleConstructor(entity);
                }
                if (isAsteroid)
                {
                    planet->GetIPlanetPtr()->resources.RemoveAsteroid(entity);
                }
            }
        }
        // Runs on death too, so no planet goes on rallying its ships to a dead entity.
        m_RallyHolders.DropTarget(entity);
        // A dead extractor keeps its asteroid until it is released.
        if (released)
        {
            // Visits the asteroids noted for this entity rather than all of them; DropExtractor
            // passes over those whose note is stale.
            m_ExtractorHolders.Visit(entity, false, &DropExtractor);
        }
    }

    // Climbs from the module to its orbit body and has that planet count its modules again under
    // the new owner. A module whose body is missing or is no planet is reported and changes
    // nothing.
    void PlanetSystem::OnModuleOwnerChanged(Entity& module)
    {
        const IChild* child = module.GetIChildPtr();
        Entity* body = child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
        IPlanet* planet = body != nullptr ? body->GetIPlanetPtr() : nullptr;
        if (!VerifyText(planet != nullptr, u"planet != 0"))
        {
            return;
        }
        if (PlanetModules* modules = planet->GetModules())
        {
            modules->RecountModules(&module);
        }
    }
}
