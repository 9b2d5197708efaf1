#include "Game/Galaxy/PlanetSystem.h"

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
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Research/ResearchBoolModifierType.h"

namespace Kvar
{
    namespace
    {
        EntityList* WarnedPlayersOf(Entity& orbitBody)
        {
            IBuffContainer* container = orbitBody.GetIBuffContainerPtr();
            return container != nullptr ? &container->GetProxyHyperspaceDetectorPlayers() : nullptr;
        }

        void WarnAt(Entity& orbitBody, Entity& player)
        {
            if (EntityList* warned = WarnedPlayersOf(orbitBody))
            {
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
    }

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
            for (Entity* planet : *planets)
            {
                planet->GetIPlanetPtr()->Update(dt);
                UpdateShipFactory(*planet, dt);
                if (IScuttle* scuttle = planet->GetIScuttlePtr())
                {
                    scuttle->UpdateScuttle();
                }
            }
        }
        UpdateHyperspaceDetection();
    }

    void PlanetSystem::UpdateHyperspaceDetection()
    {
        const EntityList* planets = m_Galaxy.GetPlanetEntities();
        if (planets == nullptr)
        {
            return;
        }
        for (Entity* planet : *planets)
        {
            if (EntityList* warned = WarnedPlayersOf(*planet))
            {
                warned->Clear();
            }
        }
        for (Entity* planet : *planets)
        {
            const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(planet);
            Entity* owner = ownerIndex != -1 ? m_Galaxy.GetPlayer(ownerIndex) : nullptr;
            const IPlayer* player = owner != nullptr ? owner->GetIPlayerPtr() : nullptr;
            if (player == nullptr)
            {
                continue;
            }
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

    void PlanetSystem::RemoveEntity(Entity& entity, bool released)
    {
        const EntityList* planets = m_Galaxy.GetPlanetEntities();
        if (entity.GetISpatialPtr() == nullptr || planets == nullptr)
        {
            return;
        }
        const bool isConstructor = IsModuleConstructor(&entity);
        for (Entity* planet : *planets)
        {
            PlanetModules* modules = planet->GetIPlanetPtr()->GetModules();
            if (isConstructor && modules != nullptr && modules->GetModuleConstructors().Contains(&entity))
            {
                modules->RemoveModuleConstructor(entity);
            }
            if (IShipBuilder* builder = planet->GetIShipBuilderPtr())
            {
                builder->ClearRallyPointsTo(entity);
            }
            // A dead extractor keeps its asteroid until it is released.
            if (released)
            {
                planet->GetIPlanetPtr()->resources.OnEntityRemoved(entity);
            }
        }
    }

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
