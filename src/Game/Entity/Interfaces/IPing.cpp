/*
 * Marks an entity as pinged, tells the local player about it and shows an effect on it. Ping
 * stamps the time, then handles the message and the effect separately, so either can be left out
 * without the other. PostPingEvent words the message by what the local player knows of the place,
 * so that a ping does not reveal more than that. IsPinged later compares the stamp with the ping
 * time from the gameplay constants.
 */
#include "Game/Entity/Interfaces/IPing.h"

#include "Engine/Math/Matrix33.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Support/BuffEffectAttachInfo.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/Player/IPlayer.h"
#include "Game/Render/Effect/AttachedEffectSpawnInfo.h"
#include "Game/Render/Effect/EffectSystems.h"

namespace Kvar
{
    namespace
    {
        // Indices 0 to 9 can be the local player; 10 and above yield none.
        constexpr int NORMAL_PLAYER_COUNT = 10;

        // The local player's entity; NULL without one (no index, or an index
        // of the other players, which play no local game).
        Entity* GetLocalPlayer(const Galaxy& galaxy)
        {
            const int index = galaxy.GetGame().GetLocalPlayerIndex();
            return index >= 0 && index < NORMAL_PLAYER_COUNT ? galaxy.GetPlayer(index) : nullptr;
        }

        // False as well for an entity that is no orbit body and for a player without an info on
        // it.
        bool IsExploredBy(const Entity& orbitBody, int playerIndex)
        {
            const IOrbitBody* body = orbitBody.GetIOrbitBodyPtr();
            const PlayerOrbitBodyInfo* info = body != nullptr ? body->GetConstPlayerOrbitBodyInfo(playerIndex) : nullptr;
            return info != nullptr && info->IsExplored();
        }

        // The mesh's first attach point above the entity, as an offset from
        // its centre; none without buffs or such a point.
        Vector3 GetEffectOffset(Entity& entity)
        {
            const IBuffContainer* buffs = entity.GetIBuffContainerPtr();
            const IMesh* mesh = entity.GetIMeshPtr();
            const Mesh* shape = mesh != nullptr ? mesh->GetMesh() : nullptr;
            if (buffs == nullptr || shape == nullptr)
            {
                return Vector3();
            }
            BuffEffectAttachInfo above;
            above.attachType = BuffEffectAttachType::Enum(0);
            above.abilityIndex = -1;
            // Asked first so that index 0 below is known to exist.
            if (buffs->GetNumAttachPoints(above) < 1)
            {
                return Vector3();
            }
            const MeshPoint* point = buffs->GetAttachPoint(*shape, above, 0);
            return point != nullptr ? point->m_Position : Vector3();
        }
    }

    void IPing::Ping(Entity& entity, bool showMessage, Entity* pingingPlayer)
    {
        // Stamped before any early return, so the entity counts as pinged even when no message or
        // effect follows.
        m_LastPingTime = g_TimeSystem.GetRealTime();
        Galaxy* galaxy = entity.GetGalaxy();
        if (showMessage && galaxy != nullptr)
        {
            Entity* localPlayer = GetLocalPlayer(*galaxy);
            // Nothing is posted without a local player, nor to the pinging player himself.
            if (localPlayer != nullptr && pingingPlayer != localPlayer)
            {
                PostPingEvent(entity, pingingPlayer);
            }
        }
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        const ParticleSimulationDefinitionRef* effect = constants != nullptr ? constants->GetPingEffect() : nullptr;
        // The effect is attached to the entity, so none is started on one that is already being
        // released. Missing constants or a missing effect also end here, after the message has
        // been sent.
        if (galaxy == nullptr || effect == nullptr || galaxy->IsEntityBeingReleased(entity))
        {
            return;
        }
        AttachedEffectSpawnInfo spawnInfo;
        // Position and orientation are both in the entity's local space, which fits the offset
        // taken from its mesh.
        spawnInfo.Init(GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, GetEffectOffset(entity)), 0, effect,
                       &entity, GalaxyOrientation{GalaxyOrientation::LOCAL_SPACE, Matrix33()}, u"");
        g_AttachedBuffEffectSystem.CreateEffect(0.0f, spawnInfo);
    }

    // The entity must be in a galaxy, as the pointer is used unchecked; Ping makes sure of that
    // before calling.
    void IPing::PostPingEvent(Entity& entity, Entity* pingingPlayer) const
    {
        Galaxy& galaxy = *entity.GetGalaxy();
        GameEventSystem* events = galaxy.GetGameEventSystem();
        Entity* localPlayer = GetLocalPlayer(galaxy);
        const IPlayer* local = localPlayer != nullptr ? localPlayer->GetIPlayerPtr() : nullptr;
        if (events == nullptr || local == nullptr)
        {
            return;
        }
        const int localIndex = galaxy.GetGame().GetLocalPlayerIndex();
        const IPlayer* pinging = pingingPlayer != nullptr ? pingingPlayer->GetIPlayerPtr() : nullptr;
        // A pinging entity that is no player is treated like none: the name stays empty.
        const char16_t* name = pinging != nullptr ? pinging->GetName().Get() : u"";
        const MainViewInterface& ui = MainViewInterface::Get();
        IOrbitBody* body = entity.GetIOrbitBodyPtr();

        FixedString<512> text;
        // Stays NULL when the player may not learn where the ping was.
        Entity* place = nullptr;
        // The branches run from most to least knowledge and the first that fits wins. The entity
        // is named outright when it is detected, when it is an orbit body the local player has
        // explored, or when it is a star, which needs neither.
        if (local->IsDetected(entity) || (body != nullptr && body->IsExploredByLocalPlayer()) ||
            entity.GetIStarPtr() != nullptr)
        {
            String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_PING"), name,
                           ui.GetEntityDisplayName(entity).Get());
            place = &entity;
        }
        else if (const PlayerOrbitBodyInfo* info =
                     body != nullptr ? body->GetConstPlayerOrbitBodyInfo(localIndex) : nullptr;
                 info != nullptr && info->IsKnownByConnection())
        {
            String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_PING_NOTEXPLORED"), name);
            // Known only through a connection: the event may point at the body, but the text
            // leaves its name out.
            place = &entity;
        }
        else if (Entity* ancestor = IMainViewIcon::FindOrbitBodyAncestor(entity);
                 ancestor != nullptr && IsExploredBy(*ancestor, localIndex))
        {
            String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_PING_NOTDETECTED"), name,
                           ui.GetEntityDisplayName(*ancestor).Get());
            // For something undetected at an explored orbit body, both the text and the event give
            // the body and not the entity, whose presence there stays hidden.
            place = ancestor;
        }
        else
        {
            // Nothing is known of the place, so the text has only the pinging player's name.
            String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_PING_UNKNOWN"), name);
        }
        events->AddGameEvent(GameEvent(GameEventType::Ping, text.Get(), place));
    }

    // With a ping time of 5, an entity pinged at 100 is pinged at 104 and no longer at 105, as the
    // comparison is strict. A stamp of zero or less counts as no ping.
    bool IPing::IsPinged() const
    {
        const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        // Without a running galaxy or its constants the ping time is zero, and no elapsed time is
        // below that, so the answer is false.
        const float pingTime = constants != nullptr ? constants->GetPingTime() : 0.0f;
        return m_LastPingTime > 0.0f && g_TimeSystem.GetRealTime() - m_LastPingTime < pingTime;
    }
}
