/*
 * Runs the shuttle between a home planet and a target as a small state machine stepped from
 * outside. StartEspionage picks the first leg; UpdateEspionage then rechecks the target and goes
 * to the next state once the mover has no segments left. The state says which leg is under way,
 * while the returned flag remembers across interruptions whether the last visit has been followed
 * by a trip home. A movement order and its state are set together, since arrival is judged only
 * from the mover being idle.
 */
#include "Game/Entity/Interfaces/IEnvoy.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IEnvoyDef.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    namespace
    {
        // A fraction of the planet's arrival distance: the envoy comes close.
        constexpr float ARRIVAL_TOLERANCE_FRACTION = 0.35f;
    }

    // The mover's arrival distance for this planet is cut to 35%, so a distance of 1000 gives a
    // tolerance of about 350. Without a mover no order goes out.
    void IEnvoy::MoveToPlanet(Entity* planet)
    {
        IMove* move = m_pOwner != nullptr ? m_pOwner->GetIMovePtr() : nullptr;
        if (move == nullptr)
        {
            return;
        }
        const float tolerance = float(move->GetArrivalDistance(planet) * double(ARRIVAL_TOLERANCE_FRACTION));
        move->PushMoveToPosition(planet, true, tolerance, false, true, true);
    }

    void IEnvoy::StopMoving()
    {
        IMove* move = m_pOwner != nullptr ? m_pOwner->GetIMovePtr() : nullptr;
        if (move != nullptr)
        {
            move->Stop();
        }
    }

    // A frigate without a mover counts as arrived, so the states still advance instead of waiting
    // for a movement that can't happen.
    bool IEnvoy::HasArrived() const
    {
        const IMove* move = m_pOwner != nullptr ? m_pOwner->GetIMovePtr() : nullptr;
        return move == nullptr || !move->HasMoveSegments();
    }

    Entity* IEnvoy::GetHomePlanet() const
    {
        const IPlayer* player = OwnerPlayerOf(m_pOwner);
        return player != nullptr ? player->GetHomePlanet() : nullptr;
    }

    // Any earlier state, Invalid included, is replaced once a leg is chosen, so a restart revives
    // an envoy that had given up. With no home planet to return to, the state is left as it was.
    void IEnvoy::StartEspionage()
    {
        if (m_HasReturnedToHomeworld)
        {
            MoveToPlanet(m_pTargetPlanet);
            m_State = EnvoyState::GoingToTargetPlanet;
            return;
        }
        if (Entity* home = GetHomePlanet())
        {
            MoveToPlanet(home);
            m_State = EnvoyState::ReturningToHomeworld;
            return;
        }
        StopMoving();
    }

    bool IEnvoy::IsTargetUsable() const
    {
        // The envoy's errand is its first ability: a frigate without one, or
        // a target it no longer applies to, has nothing to do there.
        const IAbilityContainer* abilities = m_pOwner != nullptr ? m_pOwner->GetIAbilityContainerPtr() : nullptr;
        const Entity* abilityEntity = abilities != nullptr ? abilities->GetAbility(0) : nullptr;
        const IAbility* ability = abilityEntity != nullptr ? abilityEntity->GetIAbilityPtr() : nullptr;
        return ability != nullptr && m_pTargetPlanet != nullptr &&
               ability->CanUseAtTarget(m_pTargetPlanet, UISimulationContext::Simulation, false, false, false);
    }

    // The state is set first, and UpdateEspionage skips its target check in that state, so the
    // message is raised once per failure and not on each update.
    void IEnvoy::BecomeInvalid()
    {
        m_State = EnvoyState::Invalid;
        StopMoving();
        Galaxy* galaxy = GalaxyOf(m_pOwner);
        GameEventSystem* events = galaxy != nullptr ? galaxy->GetGameEventSystem() : nullptr;
        if (events == nullptr)
        {
            return;
        }
        // The language file's text is an argument, never a format: a "%" in
        // it is shown as it stands.
        FixedString<256> text;
        String::Format(text, u"%s", g_StringSystem.GetString(u"IDS_GAMEMESSAGE_ENVOYTARGETPLANETISNOWINVALID"));
        events->AddGameEvent(GameEvent(GameEventType::EnvoyTargetPlanetIsNowInvalid, text.Get(), m_pOwner));
    }

    void IEnvoy::UpdateEspionage()
    {
        // Checked before the switch so that a target lost on the way is dropped in the same
        // update; Invalid then falls to the default case and nothing more happens.
        if (m_State != EnvoyState::Invalid && !IsTargetUsable())
        {
            BecomeInvalid();
        }
        switch (m_State)
        {
        case EnvoyState::GoingToTargetPlanet:
            if (HasArrived())
            {
                m_State = EnvoyState::DecreasingPlanetsAllegiance;
            }
            break;
        case EnvoyState::DecreasingPlanetsAllegiance:
        {
            // From here on an envoy that is interrupted must go home before it may visit the
            // target again.
            m_HasReturnedToHomeworld = false;
            if (IPlanet* planet = m_pTargetPlanet != nullptr ? m_pTargetPlanet->GetIPlanetPtr() : nullptr)
            {
                // The amount is passed on with its sign unchanged, and is 0 without a definition.
                planet->AdjustAllegiance(m_pDefinition != nullptr ? m_pDefinition->allegianceDecreasePerRoundtrip
                                                                  : 0.0f);
            }
            if (IPlayer* victim = OwnerPlayerOf(m_pTargetPlanet))
            {
                victim->SetHasBeenVictimOfEnvoyEspionage(true);
            }
            if (Entity* home = GetHomePlanet())
            {
                MoveToPlanet(home);
                m_State = EnvoyState::ReturningToHomeworld;
            }
            else
            {
                // No home to go back to: the envoy stays and works on the
                // target again at the next update.
                StopMoving();
            }
            break;
        }
        case EnvoyState::ReturningToHomeworld:
            if (HasArrived())
            {
                // Home is only touched: the flag is set and the next leg ordered in one update.
                m_HasReturnedToHomeworld = true;
                MoveToPlanet(m_pTargetPlanet);
                m_State = EnvoyState::GoingToTargetPlanet;
            }
            break;
        default:
            break;
        }
    }

    template <class IO>
    void IEnvoy::Transfer(IO& io)
    {
        TransferEntityPtr(io, u"targetPlanet", m_pTargetPlanet);
        io.Enum(u"state", m_State);
        io.Bool(u"hasReturnedToHomeworld", m_HasReturnedToHomeworld);
    }

    void IEnvoy::Load(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IEnvoy::Save(Archive& archive) const
    {
        ArchiveWriter io{archive};
        const_cast<IEnvoy*>(this)->Transfer(io);
    }
}
