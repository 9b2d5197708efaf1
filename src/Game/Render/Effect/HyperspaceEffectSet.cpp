/*
 * Keeps two particle simulations going for one entity and can start a one-off attached effect for
 * its player. Init comes first, as it sets up both simulations; an owner then calls KeepAlive
 * repeatedly, which renews a simulation only while its flag is up, until Reset lowers both flags
 * and stops both. PlayPlayerEffect is static and uses none of this state.
 */
#include "Game/Render/Effect/HyperspaceEffectSet.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Render/Effect/EffectSystems.h"

namespace Kvar
{
    namespace
    {
        GalaxyOrientation IdentityAtEntity()
        {
            GalaxyOrientation orientation;
            orientation.m_Space = GalaxyOrientation::LOCAL_SPACE;
            return orientation;
        }
    }

    void HyperspaceEffectSet::Init(Entity* entity)
    {
        m_First.Init(entity, GalaxyPositionOffset(), IdentityAtEntity(), 1, 0, 0, 0);
        m_Second.Init(entity, GalaxyPositionOffset(), IdentityAtEntity(), 1, 0, 0, 0);
        m_IsInitialized = true;
    }

    void HyperspaceEffectSet::SetFirst(Entity* entity, const GalaxyPositionOffset& offset,
                                       const GalaxyOrientation& orientation)
    {
        // The four options are read back from m_First and passed in again, so a new place changes
        // only entity, offset and orientation.
        m_First.Init(entity, offset, orientation, m_First.m_NeedsToBeKeptAlive ? 1 : 0,
                     m_First.m_NeedsToOverrideParticleColor ? 1 : 0, m_First.m_NeedsToUseShipPhysics ? 1 : 0,
                     m_First.m_NeedsToUseDistanceToTarget ? 1 : 0);
        m_IsFirstEnabled = true;
    }

    void HyperspaceEffectSet::KeepAlive(const ParticleSimulationDefinitionRef& first,
                                        const ParticleSimulationDefinitionRef& second)
    {
        if (m_IsFirstEnabled)
        {
            m_First.StartAndKeepAlive(first, 0.0f);
        }
        if (m_IsSecondEnabled)
        {
            m_Second.StartAndKeepAlive(second, 0.0f);
        }
    }

    void HyperspaceEffectSet::Reset()
    {
        // With both flags down, a later KeepAlive starts nothing until one is raised again;
        // m_IsInitialized is left as it was.
        m_IsFirstEnabled = false;
        m_IsSecondEnabled = false;
        m_First.Stop();
        m_Second.Stop();
    }

    void HyperspaceEffectSet::PlayPlayerEffect(Entity* entity)
    {
        if (!Verify(entity != NULL))
        {
            return;
        }
        const Galaxy* galaxy = entity->GetGalaxy();
        // The spawn info below carries the entity pointer, so no effect is started for an entity
        // that has no galaxy or is being released. This exit is quiet, while a missing player goes
        // through Verify.
        if (galaxy == nullptr || galaxy->IsEntityBeingReleased(*entity))
        {
            return;
        }
        const Entity* playerEntity = IPlayerOwned::GetEntityPlayerOwner(entity);
        const IPlayer* player = playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr;
        if (!Verify(player != NULL))
        {
            return;
        }
        AttachedEffectSpawnInfo spawnInfo;
        spawnInfo.Init(GalaxyPositionOffset(), 0, player->GetHyperspaceEffect(), entity, IdentityAtEntity(),
                       player->GetHyperspaceSound());
        g_AttachedBuffEffectSystem.CreateEffect(0.0f, spawnInfo);
    }
}
