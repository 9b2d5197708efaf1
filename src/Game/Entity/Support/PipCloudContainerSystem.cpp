/*
 * Rebuilds the pip clouds from nothing at each Update and keeps departed entities out of them
 * until the next one. Update first empties the notes and the orbit bodies' containers, then runs
 * the fill steps, which only add and which record in m_Notes the container each entity went to.
 * OnEntityRemoved later follows those notes, or walks all the containers while m_AreNotesWhole is
 * false. StartUp has to make the node before Update or ShutDown is called; both report a missing
 * one.
 */
#include "Game/Entity/Support/PipCloudContainerSystem.h"

#include "Engine/Debug/Verify.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IEmpireWindowNode.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPipCloud.h"
#include "Game/Entity/Interfaces/IPipCloudContainer.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/PipCloudContainer.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"

#include <utility>

namespace Kvar
{
    namespace
    {
        // Bounds the index for which Update fetches a player entity: 9 passes, 10 does not.
        constexpr int NORMAL_PLAYER_COUNT = 10;
    }

    // A container without a cloud of this type drops the entity silently. The note is made only
    // beside a real AddEntity, so notes never name a container that was merely tried.
    void PipCloudContainerSystem::AddToCloud(PipCloudContainer& container, int type, Entity& entity)
    {
        if (IPipCloud* cloud = container.GetPipCloud(type))
        {
            cloud->AddEntity(entity);
            m_Notes.Note(entity, container);
        }
    }

    PipCloudContainer* PipCloudContainerSystem::GetContainer(Entity& entity)
    {
        IPipCloudContainer* holder = entity.GetIPipCloudContainerPtr();
        return holder != nullptr ? &holder->GetPipCloudContainer() : nullptr;
    }

    void PipCloudContainerSystem::StartUp()
    {
        if (!VerifyText(m_pHyperspaceNode == nullptr, u"hyperspaceNode == 0"))
        {
            return;
        }
        // The entity system supplies the name when it exists; otherwise the name is built from the
        // literal text, so start-up does not depend on that global.
        Entity* node = m_Galaxy.CreateEntity(
            g_EntitySystem != nullptr
                ? g_EntitySystem->GetConstDefName(ConstDefNameEntitySystemHelper::Index::EmpireWindowNode)
                : EntityDefName(u"EmpireWindowNode"));
        // After a failed creation the member stays null, so each later Update reports it in
        // FillHyperspaceNode and leaves the node's fill out.
        if (node == nullptr)
        {
            return;
        }
        m_pHyperspaceNode = node;
        if (PipCloudContainer* container = GetContainer(*node))
        {
            container->CreatePipClouds(m_Galaxy, *node);
        }
        if (IEmpireWindowNode* windowNode = node->GetIEmpireWindowNodePtr())
        {
            windowNode->m_IsHyperspaceNode = true;
        }
        m_Galaxy.FlushCreatedEntities();
    }

    void PipCloudContainerSystem::ShutDown()
    {
        if (!VerifyText(m_pHyperspaceNode != nullptr, u"hyperspaceNode != 0"))
        {
            return;
        }
        m_Galaxy.ReleaseEntity(*m_pHyperspaceNode);
        // A pointer left here would make the next StartUp refuse to run and would send
        // RemoveFromEveryCloud to a released entity.
        m_pHyperspaceNode = nullptr;
    }

    void PipCloudContainerSystem::Update()
    {
        // The old notes may still lead to containers whose owners have left, so they go before
        // anything new is noted. Only then may the flag return to true.
        m_Notes.Clear();
        m_AreNotesWhole = true;
        // The reset covers every orbit body, not just the detected ones, so a body that has
        // dropped out of sight loses its old pips. It must come before both fills, since neither
        // empties a container.
        if (const EntityList* bodies = m_Galaxy.GetOrbitBodyEntities())
        {
            for (Entity* body : *bodies)
            {
                if (PipCloudContainer* container = GetContainer(*body))
                {
                    container->ResetAll();
                }
            }
        }
        const int localIndex = m_Galaxy.GetGame().GetLocalPlayerIndex();
        if (localIndex != -1)
        {
            FillPlanets();
        }
        // Index 3 yields that player's entity. Index 12 yields null, so the orbit bodies are
        // skipped and the node is only emptied.
        const Entity* localPlayer = localIndex >= 0 && localIndex < NORMAL_PLAYER_COUNT
                                        ? m_Galaxy.GetPlayer(localIndex)
                                        : nullptr;
        if (localPlayer != nullptr)
        {
            FillOrbitBodies(*localPlayer);
        }
        // Runs even without a local player, because it is also what clears the ships of the
        // previous refill out of the node.
        FillHyperspaceNode(localPlayer);
    }

    void PipCloudContainerSystem::FillPlanets()
    {
        // With a local index of the other players (10 and up) nothing is
        // classified: the classification answers -1 without a normal local
        // player.
        const EntityList* stars = m_Galaxy.GetStarEntities();
        if (stars == nullptr)
        {
            return;
        }
        for (Entity* star : *stars)
        {
            PipCloudContainer* container = GetContainer(*star);
            const IParent* parent = star->GetIParentPtr();
            if (container == nullptr || parent == nullptr)
            {
                continue;
            }
            for (Entity* planet : parent->GetPlanets())
            {
                // The classification alone decides what may be shown; -1 means the planet goes
                // into no cloud.
                const int type = GetPipCloudType(planet, true);
                if (type != -1)
                {
                    AddToCloud(*container, type, *planet);
                }
            }
        }
    }

    void PipCloudContainerSystem::FillOrbitBodies(const Entity& localPlayer)
    {
        const IPlayer* local = localPlayer.GetIPlayerPtr();
        // Full visibility is asked first, so the detected list matters only without it. With
        // neither full visibility nor a player interface there is no list and nothing is filled.
        const EntityList* bodies = m_Galaxy.IsFullVisibilityEnabled() ? m_Galaxy.GetOrbitBodyEntities()
            : local != nullptr                                                  ? &local->GetDetectedOrbitBodies()
                                                                                : nullptr;
        if (bodies == nullptr)
        {
            return;
        }
        for (Entity* body : *bodies)
        {
            PipCloudContainer* container = GetContainer(*body);
            const IParent* parent = body->GetIParentPtr();
            if (container == nullptr || parent == nullptr)
            {
                continue;
            }
            for (Entity* child : parent->GetChildren())
            {
                // FillPlanets has already dealt with planets and files them under their star.
                // Taking them here too would enter a planet a second time, under the body it
                // belongs to.
                if (child->GetIPlanetPtr() != nullptr)
                {
                    continue;
                }
                const int type = GetPipCloudType(child, true);
                if (type != -1)
                {
                    AddToCloud(*container, type, *child);
                }
            }
        }
    }

    void PipCloudContainerSystem::FillHyperspaceNode(const Entity* localPlayer)
    {
        if (!VerifyText(m_pHyperspaceNode != nullptr, u"hyperspaceNode != 0"))
        {
            return;
        }
        PipCloudContainer* container = GetContainer(*m_pHyperspaceNode);
        if (container == nullptr)
        {
            return;
        }
        // Emptied before the player is looked at, so every early return below leaves an empty node
        // instead of ships from the last refill.
        container->ResetAll();
        const IPlayer* local = localPlayer != nullptr ? localPlayer->GetIPlayerPtr() : nullptr;
        // A missing player ends the fill even with full visibility, unlike in FillOrbitBodies.
        if (local == nullptr)
        {
            return;
        }
        const EntityList* ships =
            m_Galaxy.IsFullVisibilityEnabled() ? m_Galaxy.GetShipsInHyperspace() : &local->GetDetectedShips();
        if (ships == nullptr)
        {
            return;
        }
        for (Entity* ship : *ships)
        {
            // No type is passed here: the container chooses the cloud and answers whether it took
            // the ship. Only a ship it took is noted.
            if (container->AddEntityToPipCloud(*ship, false))
            {
                m_Notes.Note(*ship, *container);
            }
        }
    }

    // The entity is first taken out of the clouds that show it, and then its own container is
    // considered. An entity without a spatial interface skips the first part, which relies on
    // clouds holding spatial entities only.
    void PipCloudContainerSystem::OnEntityRemoved(Entity& entity)
    {
        if (entity.GetISpatialPtr() != nullptr)
        {
            if (m_AreNotesWhole)
            {
                m_Notes.ForEachContainer(entity, [&entity](PipCloudContainer& container) {
                    container.RemoveEntity(entity);
                });
            }
            else
            {
                RemoveFromEveryCloud(entity);
            }
        }
        // The owner's container goes with it: no note may lead there.
        if (const PipCloudContainer* container = GetContainer(entity); container != nullptr && m_Notes.IsNoted(*container))
        {
            // Say a body with noted ships leaves: when one of those ships leaves before the next
            // refill, following its note would reach the body's lost container. An owner whose
            // container was never noted leaves the flag alone, since no note leads to it.
            m_AreNotesWhole = false;
        }
    }

    void PipCloudContainerSystem::RemoveFromEveryCloud(const Entity& entity)
    {
        if (const EntityList* bodies = m_Galaxy.GetOrbitBodyEntities())
        {
            for (Entity* body : *bodies)
            {
                if (PipCloudContainer* container = GetContainer(*body))
                {
                    container->RemoveEntity(entity);
                }
            }
        }
        // Null is an ordinary state here, before StartUp or after ShutDown, so it is not reported.
        if (m_pHyperspaceNode != nullptr)
        {
            if (PipCloudContainer* container = GetContainer(*m_pHyperspaceNode))
            {
                container->RemoveEntity(entity);
            }
        }
    }

    void PipCloudContainerSystem::Read(Archive& archive)
    {
        ArchivableEntityPtr(u"hyperspaceNode", &m_pHyperspaceNode).Read(archive);
        // A loaded galaxy's clouds are empty until the first refill.
        m_Notes.Clear();
        m_AreNotesWhole = true;
    }

    void PipCloudContainerSystem::Write(Archive& archive)
    {
        ArchivableEntityPtr(u"hyperspaceNode", &std::as_const(m_pHyperspaceNode)).Write(archive);
    }

    uint32_t PipCloudContainerSystem::GetCheckSum() const
    {
        // The ID is summed rather than the pointer, because addresses differ from run to run and
        // equal galaxies would disagree.
        return m_pHyperspaceNode != nullptr ? uint32_t(m_pHyperspaceNode->GetEntityID()) : 0u;
    }
}
