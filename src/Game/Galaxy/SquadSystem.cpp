/*
 * Steps squad owners and squads, and keeps squads from holding on to an illusion owner that is
 * being released. Owners are kept in a list of their own, while squads are read from the galaxy's
 * list at each step. Notes of which squad was given which illusion owner are taken on
 * registration, on assignment and after a load; RemoveEntity uses them to reach the squads
 * concerned.
 */
#include "Game/Galaxy/SquadSystem.h"

#include "Engine/DataStructures/PrefetchAheadRange.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySystems.h"

namespace Kvar
{
    namespace
    {
        constexpr int LOOK_AHEAD = 8;

        // Asks the squad itself, since a note only says that it may hold this owner; it may have
        // been given another one since.
        bool SquadHasIllusionOwner(const Entity& squad, const Entity& illusionOwner)
        {
            const ISquad* held = squad.GetISquadPtr();
            return held != nullptr && held->GetIllusionOwner() == &illusionOwner;
        }

        void SquadLosesIllusionOwner(Entity& squadEntity, Entity& illusionOwner)
        {
            if (SquadHasIllusionOwner(squadEntity, illusionOwner))
            {
                ISquad* squad = squadEntity.GetISquadPtr();
                // Cleared before the parent is updated, so that the update no longer sees the
                // owner being released.
                squad->SetIllusionOwner(nullptr);
                squad->UpdateParent();
            }
        }

        void NoteSquadIllusionOwner(Entity& squad, TargetHolders& notes)
        {
            if (const ISquad* held = squad.GetISquadPtr())
            {
                notes.Note(squad, held->GetIllusionOwner());
            }
        }
    }

    SquadSystem::SquadSystem(Galaxy& galaxy)
        : m_Galaxy(galaxy)
        , m_IllusionHolders(galaxy, EntityType::Squad, &SquadHasIllusionOwner, &NoteSquadIllusionOwner)
    {
    }

    SquadSystem::~SquadSystem()
    {
        VerifyText(squadOwners.Size() == 0, u"squadOwners.Size() == 0");
    }

    void SquadSystem::AddEntity(Entity& entity)
    {
        // The two tests are independent: an entity is listed as an owner, noted as a squad, both
        // or neither.
        if (ISquadOwner::EntityHasSquads(&entity))
        {
            squadOwners.PushBack(entity);
        }
        if (entity.GetISquadPtr() != nullptr)
        {
            m_IllusionHolders.NoteHeld(entity);
        }
    }

    void SquadSystem::NoteIllusionOwner(Entity& squad, const Entity* illusionOwner)
    {
        // A static call has no system at hand, so the squad's own galaxy leads to it. A null owner
        // leaves galaxy null, and one test then covers both cases.
        const Galaxy* galaxy = illusionOwner != nullptr ? squad.GetGalaxy() : nullptr;
        if (GalaxySystems* systems = galaxy != nullptr ? galaxy->GetSystems() : nullptr)
        {
            systems->squads.m_IllusionHolders.Note(squad, illusionOwner);
        }
    }

    void SquadSystem::PostLoad() { m_IllusionHolders.NoteEveryHolder(); }

    void SquadSystem::RemoveEntity(Entity& entity)
    {
        // The same test as in AddEntity. Its answer must still hold at release, or the entity
        // would stay in squadOwners.
        if (ISquadOwner::EntityHasSquads(&entity))
        {
            squadOwners.Erase(entity);
        }
        // Any unit, not only a carrier: an ability conjures illusion squads
        // for whatever it targets, and none may keep a released one.
        m_IllusionHolders.Visit(entity, false, &SquadLosesIllusionOwner);
    }

    void SquadSystem::Update(float timeStep)
    {
        for (Entity* owner : PrefetchAheadRange<EntityList, LOOK_AHEAD>(squadOwners.GetList()))
        {
            // No null check here: the list holds only entities that passed EntityHasSquads when
            // they were added.
            owner->GetISquadOwnerPtr()->Update(timeStep);
        }
        const EntityList* squads = m_Galaxy.GetEntityListOfType(EntityType::Squad);
        if (squads == nullptr)
        {
            return;
        }
        for (Entity* entity : PrefetchAheadRange<EntityList, LOOK_AHEAD>(*squads))
        {
            ISquad* squad = entity->GetISquadPtr();
            if (squad == nullptr)
            {
                continue;
            }
            if (IScuttle* scuttle = entity->GetIScuttlePtr())
            {
                scuttle->UpdateScuttle();
            }
            squad->DecayWithoutOwner(timeStep);
            squad->ExpireIllusionFighters();
            // Last of the squad's steps, so the parent is settled after this step's decay and
            // fighter expiry.
            squad->UpdateParent();
        }
    }

    void SquadSystem::UpdatePositions()
    {
        const EntityList* squads = m_Galaxy.GetEntityListOfType(EntityType::Squad);
        if (squads == nullptr)
        {
            return;
        }
        for (Entity* entity : PrefetchAheadRange<EntityList, LOOK_AHEAD>(*squads))
        {
            if (ISquad* squad = entity->GetISquadPtr())
            {
                squad->UpdateLastKnownBasis();
            }
        }
    }
}
