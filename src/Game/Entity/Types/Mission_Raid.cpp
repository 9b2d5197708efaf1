/*
 * Drives a raid through travel, attack and return. StartMission records the raided player;
 * UpdateMission does the work of the current state and then, in whichever state, sends the roster
 * to the current target and runs RaidStep and BombStep. RaidStep turns travel into attack when a
 * member stands at the target, and UpdateMission turns attack into return once ContinueAttack
 * answers false. Going home replaces the target by the return planet, so the same sending code
 * serves both ways.
 */
#include "Game/Entity/Types/Mission_Raid.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Sound/MusicSystem.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/FrigateRoles.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"
#include "Game/Entity/Interfaces/ICargoShip.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/UnitQueries.h"
#include "Game/Entity/Types/MissionDef.h"
#include "Game/Entity/Types/Mission_AttackPlanet.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/PirateRaidSystem.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    namespace
    {
        // What the mission's owner knows of the body. NULL for a null entity or one that is no
        // orbit body, so callers check before reading.
        const PlayerOrbitBodyInfo* RaidKnowledge(const IMission& mission, const Entity* orbitBody)
        {
            const IOrbitBody* body = orbitBody != nullptr ? orbitBody->GetIOrbitBodyPtr() : nullptr;
            return body != nullptr ? body->GetConstPlayerOrbitBodyInfo(mission.GetPlayerOwnerIndex()) : nullptr;
        }

        // A cargo ship that carries a cargo type.
        bool IsRaidCargo(const Entity* entity)
        {
            const ICargoShip* cargo = entity != nullptr ? entity->GetICargoShipPtr() : nullptr;
            return cargo != nullptr && cargo->GetCargoType() != CargoType::Invalid;
        }
    }

    Mission_Raid::Mission_Raid(Mission_RaidDef& def)
        : MissionEntity(def, u"Mission_Raid:%d\n")
    {
    }

    void Mission_Raid::Load(Archive& archive)
    {
        // The parts are read in the order Save writes them; a change to one method needs the same
        // change in the other.
        IMission::Read(archive);
        ReadRaid(archive);
        m_State = -1;
        archive.ReadInt(u"state", m_State);
    }

    void Mission_Raid::Save(Archive& archive)
    {
        IMission::Write(archive);
        WriteRaid(archive);
        const int state = m_State;
        archive.WriteInt(u"state", state);
    }

    uint32_t Mission_Raid::GetCheckSum() const
    {
        // An idle raid's state of -1 becomes 0xFFFFFFFF here, so the wrapping sum comes out one
        // lower than the two parts alone.
        return IMission::GetCheckSum() + GetRaidCheckSum() + uint32_t(m_State);
    }

    const char16_t* Mission_Raid::GetStateName() const
    {
        switch (m_State)
        {
        case MoveToTarget:
            return u"MoveToTarget";
        case Attack:
            return u"Attack";
        case ReturnToBase:
            return u"ReturnToBase";
        default:
            VerifyText(false, u"false");
            return nullptr;
        }
    }

    void Mission_Raid::StartMission()
    {
        m_State = MoveToTarget;
        const Entity* target = GetTarget();
        const IPlayerOwned* owned = target != nullptr ? target->GetIPlayerOwnedPtr() : nullptr;
        // The owner is recorded now and kept: later checks compare against this index, so a planet
        // that changes hands during the raid can be noticed. It is -1 for a target without an
        // owner.
        SetTargetPlayerIndex(owned != nullptr ? owned->GetPlayerIndex() : -1);
    }

    void Mission_Raid::UpdateMission(float)
    {
        Entity* target = GetTarget();
        // Checked before the state, so a raid that lost its ships or its target ends from any
        // state.
        if (GetRoster().IsEmpty() || target == nullptr)
        {
            Finish();
            return;
        }
        switch (m_State)
        {
        case MoveToTarget:
            if (!IsPirateQuest())
            {
                RetargetOnTheWay();
            }
            break;
        case Attack:
            if (!ContinueAttack())
            {
                // The state changes before the target does. From here on GetTarget() is the return
                // planet, while the local target still names the raided one, which is why the code
                // after the switch asks GetTarget() again.
                m_State = ReturnToBase;
                if (IsPirateQuest())
                {
                    const Galaxy* galaxy = GalaxyOf(this);
                    if (PirateRaidSystem* raids = galaxy != nullptr ? galaxy->GetPirateRaidSystem() : nullptr)
                    {
                        raids->OnPirateQuestFinished(GetSourcePlayerIndex());
                    }
                }
                SetTarget(GetReturnPlanet());
            }
            break;
        case ReturnToBase:
        {
            bool allHome = true;
            for (const Entity* member : GetRoster())
            {
                // One member elsewhere is enough to keep the whole roster together for another
                // update.
                allHome = allHome && UnitQueries::CurrentOrbitBodyOf(*member) == GetTarget();
            }
            if (allHome)
            {
                // The next update finds the roster empty and finishes.
                ClearRoster();
            }
            break;
        }
        default:
            break;
        }
        // The switch may have emptied the roster or set a null return planet, so both are checked
        // again before anyone is sent.
        if (GetRoster().IsEmpty() || GetTarget() == nullptr)
        {
            return;
        }
        Mission_AttackPlanet::SendGroupToTarget(*this, GetTarget(), true, GetRoster());
        EntityList cargo;
        if (const PlayerOrbitBodyInfo* knowledge = RaidKnowledge(*this, GetTarget()))
        {
            for (Entity* known : knowledge->GetAttackableEnemyChildren())
            {
                if (IsRaidCargo(known))
                {
                    cargo.PushBack(known);
                }
            }
        }
        RaidStep(cargo);
        BombStep();
    }

    void Mission_Raid::RetargetOnTheWay()
    {
        const Galaxy* galaxy = GalaxyOf(this);
        const PirateRaidSystem* raids = galaxy != nullptr ? galaxy->GetPirateRaidSystem() : nullptr;
        for (const Entity* member : GetRoster())
        {
            // Members are tried in roster order and the first match ends the search, so one call
            // changes the target at most once. The current target is skipped, as it needs no
            // change.
            Entity* body = UnitQueries::CurrentOrbitBodyOf(*member);
            if (body != nullptr && body != GetTarget() &&
                IPlayerOwned::GetEntityPlayerOwnerIndex(body) == GetTargetPlayerIndex() && raids != nullptr &&
                raids->IsJuicyPlanet(*body))
            {
                SetTarget(body);
                return;
            }
        }
    }

    bool Mission_Raid::ContinueAttack() const
    {
        const PlayerOrbitBodyInfo* knowledge = RaidKnowledge(*this, GetTarget());
        // Known enemies keep the attack going even after the planet has changed hands; ownership
        // and bombers matter only when none are left.
        if (knowledge != nullptr && knowledge->GetAttackableEnemyChildCount() > 0)
        {
            return true;
        }
        if (IPlayerOwned::GetEntityPlayerOwnerIndex(GetTarget()) != GetTargetPlayerIndex())
        {
            return false;
        }
        for (const Entity* member : GetRoster())
        {
            if (member->GetIFrigatePtr() != nullptr && CanEntityBombPlanets(member))
            {
                return true;
            }
        }
        return false;
    }

    void Mission_Raid::RaidStep(const EntityList& cargo)
    {
        Entity* target = GetTarget();
        // Only members already at the target take part below; those still travelling keep the
        // orders they have from SendGroupToTarget.
        EntityList here;
        for (Entity* member : GetRoster())
        {
            if (UnitQueries::CurrentOrbitBodyOf(*member) == target)
            {
                here.PushBack(member);
            }
        }
        // A single ship needs no fleet, and ships already together are not regrouped on each
        // update.
        if (here.Size() > 1 && !IFleet::AreAllInOneFleet(here))
        {
            IFleet::CreateFleetAt(here, target);
        }
        const Galaxy* galaxy = GalaxyOf(this);
        for (Entity* member : here)
        {
            if (m_State == MoveToTarget)
            {
                // Set by the first arrival in the loop, so the taunt and the music below start
                // once for a raid and not once for each ship.
                m_State = Attack;
                const int targetOwner = IPlayerOwned::GetEntityPlayerOwnerIndex(target);
                // Only the active player hears of it, and only when that player owns the target;
                // -1 is ruled out first so that an unowned planet cannot match a missing active
                // player.
                if (galaxy != nullptr && targetOwner != -1 && targetOwner == galaxy->GetActivePlayerIndex())
                {
                    if (IPlayer* owner = PlayerOf(GetPlayerOwner()))
                    {
                        owner->TauntFromPlayer(TauntType::PirateRaidStart);
                    }
                    g_MusicSystem.PickRandomTrack(IPlayerOwned::GetEntityPlayerOwnerIndex(member));
                }
            }
            if (cargo.IsEmpty() || !DoesFrigateHaveRole(member, FrigateRoleType::Raider))
            {
                continue;
            }
            IOrder* order = member->GetIOrderPtr();
            const Entity* current = UnitQueries::CurrentTargetOf(*member);
            // A raider already after a cargo ship keeps it. Without this test it would draw a new
            // victim on each update.
            if (order != nullptr && (current == nullptr || !IsRaidCargo(current)))
            {
                // The draw comes from the deterministic stream, so peers in step pick the same
                // ship. Another draw, or a changed condition above it, shifts the numbers for all
                // later users of the stream. The list is not empty here, as the loop has already
                // skipped that case.
                const int index = g_Core.GetDeterministicRandomStream().RandomIndex(cargo.Size());
                order->PushAttackOrder(*cargo.ConstGetIterator(index), 1);
            }
        }
    }

    void Mission_Raid::BombStep()
    {
        Entity* target = GetTarget();
        for (Entity* member : GetRoster())
        {
            const IBombPlanet* bomb = member->GetIBombPlanetPtr();
            IOrder* order = member->GetIOrderPtr();
            // The last test leaves out a ship that is bombing this target already, so its order is
            // not pushed again on each update. The interface pointers are tested before they are
            // used further along the condition.
            if (member->GetIFrigatePtr() == nullptr || !CanEntityBombPlanets(member) || bomb == nullptr ||
                order == nullptr || UnitQueries::CurrentOrbitBodyOf(*member) != target ||
                !UnitQueries::CanEntityBombPlanet(target, *member, true, false) || bomb->GetTarget() == target)
            {
                continue;
            }
            order->PushBombOrder(target, 1);
        }
    }

    void Mission_Raid::FinishMission()
    {
        ClearRoster();
        // GetStateName has no name for -1 and reports it, so it should be asked only while the
        // raid runs.
        m_State = -1;
    }
}

KVAR_ENTITY_CLASS_FACTORY(MissionRaid, Mission_Raid, Mission_RaidDef)
