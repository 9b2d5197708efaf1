/*
 * Runs an AI player's mission against one target, whether it attacks or defends it. UpdateMission
 * is the driver: it checks that the mission still makes sense, refreshes the roster when due,
 * picks staging points, corrects m_State from what happens at the target, then acts on that state.
 * Ships gather until IsDoneAssembling accepts their strength, then launch, and AttackStep directs
 * the fight; if the attack stops holding, assembly starts again. Strength is judged with FleetInfo
 * sums and the owner's last detected knowledge of a body. m_IsRosterComplete links recruiting to
 * launching.
 */
#include "Game/Entity/Types/Mission_AttackPlanet.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/InlineVector.h"
#include "Engine/DataStructures/PrefetchAheadRange.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/AI/ExploreTargets.h"
#include "Game/AI/PlayerAttackAI.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/FrigateRoles.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"
#include "Game/Entity/Interfaces/IBombPlanetDefinition.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IFormation.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IMissionRosterMember.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPing.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Support/BuffEntityModifierType.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Entity/Support/UnitQueries.h"
#include "Game/Entity/Types/MissionDef.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/GalaxySelectionNotices.h"
#include "Game/Galaxy/PathFinderParams.h"
#include "Game/Entity/Support/FleetInfo.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/MissionManagement.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Player/Price.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Render/CameraID.h"
#include "Game/Render/GalaxyViewCamera.h"

#include <algorithm>
#include <cfloat>

namespace Kvar
{
    namespace
    {
        // The start time, the next roster time and the timeout test use this one clock, so their
        // values can be subtracted and compared directly.
        float AttackMissionNow() { return float(g_TimeSystem.GetGameSeconds()); }

        Entity* AttackMemberBody(const Entity& ship) { return UnitQueries::CurrentOrbitBodyOf(ship); }

        // Asks for the frigate interface as well as the ability to bomb. Ships with the capital
        // ship interface get their bombing orders from BombStep, under a stricter condition.
        bool IsAttackBomber(const Entity& ship)
        {
            return ship.GetIFrigatePtr() != nullptr && CanEntityBombPlanets(&ship);
        }

        // Null covers three cases: no body, an entity that is not an orbit body, and a body
        // without a record for this player. Callers must test the result, and most read null as
        // "nothing known there".
        const PlayerOrbitBodyInfo* AttackKnowledge(int playerIndex, const Entity* orbitBody)
        {
            const IOrbitBody* body = orbitBody != nullptr ? orbitBody->GetIOrbitBodyPtr() : nullptr;
            return body != nullptr ? body->GetConstPlayerOrbitBodyInfo(playerIndex) : nullptr;
        }

        // The time the attacker needs to destroy the hit points of one array
        // (the fighting one, or with nonCombat the second).
        float AttackTimeToDestroy(const FleetInfo& defender, const FleetInfo& attacker, bool nonCombat)
        {
            return nonCombat ? defender.GetTimeToDestroyNonCombat(attacker) : defender.GetTimeToDestroy(attacker);
        }

        // An entity without an order interface is passed over, so callers can hand in a roster
        // member without checking it first.
        void AttackClearOrders(Entity& ship, bool leaveFormation)
        {
            if (IOrder* order = ship.GetIOrderPtr())
            {
                if (leaveFormation)
                {
                    order->ClearOrdersAndLeaveFormation();
                }
                else
                {
                    order->ClearOrders(false);
                }
            }
        }

        // An unarmed defender always counts; an armed one while it works and
        // its weapons reach the planet.
        bool AttackDefenderCounts(const Entity& defender, const ISpatial* planetSpatial)
        {
            const IWeaponOwner* weapons = defender.GetIWeaponOwnerPtr();
            if (weapons == nullptr)
            {
                return true;
            }
            const IBuildOverTime* build = defender.GetIBuildOverTimePtr();
            const ISpatial* spatial = defender.GetISpatialPtr();
            Vector3 toPlanet;
            float distanceSquared = 0.0f;
            // A build status other than 0 rules the defender out, while one without the build
            // interface passes that test. The weapon range is given as the radius of the
            // defender's sphere and tested against the planet's own sphere, so with range 100 and
            // planet radius 50 the centres may be up to 150 apart.
            return (build == nullptr || build->GetFunctionalStatus() == 0) && spatial != nullptr &&
                   planetSpatial != nullptr &&
                   GalaxyPosition::AreSpheresTouching(spatial->GetPosition(), weapons->GetRange(),
                                                      planetSpatial->GetPosition(), planetSpatial->GetRadius(),
                                                      toPlanet, distanceSquared);
        }

        // Fleet sums of single ships go through here so that they share the same flags. Sums made
        // with different flags could not be compared with each other by the ratio tests below.
        void AttackAddShip(FleetInfo& fleet, const Entity& ship, const Entity* valuingPlayer)
        {
            fleet.AddEntity(&ship, GalaxyOf(&ship), false, valuingPlayer, true);
        }

        // IMission::GetCurrentMission(ship) == &mission without reading the
        // ship's mission: a mission entity answers GetIMissionPtr with its
        // own IMission and no other entity answers it, so comparing the
        // entities gives the same answer. For the walks over every owned
        // ship at a body, where few ships have a mission at all.
        bool IsShipOnRosterOf(const Entity& ship, const Entity& missionEntity)
        {
            const IMissionRosterMember* member = ship.GetIMissionRosterMemberPtr();
            return member != nullptr && member->GetMission() == &missionEntity;
        }
    }

    Mission_AttackPlanet::Mission_AttackPlanet(Mission_AttackPlanetDef& def)
        : MissionEntity(def, u"Mission_AttackPlanet:%d\n")
    {
    }

    // Keys are read in the order Save writes them, after the IMission part. State and attack type
    // travel as unsigned values: -1 is stored as 4294967295 and the cast to int brings -1 back.
    // Both locals start from that same value. m_DoneAssemblyReason is not loaded, as
    // IsDoneAssembling sets it afresh on each call.
    void Mission_AttackPlanet::Load(Archive& archive)
    {
        IMission::Read(archive);
        unsigned int state = unsigned(-1);
        archive.ReadUnsignedInt(u"state", state);
        m_State = int(state);
        unsigned int attackType = unsigned(-1);
        archive.ReadUnsignedInt(u"m_attackType", attackType);
        m_attackType = AIAttackType::Enum(int(attackType));
        archive.ReadBool(u"isRosterComplete", m_IsRosterComplete);
        archive.ReadFloat(u"attackStartTime", m_AttackStartTime);
        archive.ReadFloat(u"nextTimeToAssignAttackFleet", m_NextTimeToAssignAttackFleet);
    }

    // A field added here needs its counterpart in Load at the same place, and a term in
    // GetCheckSum if it steers the simulation.
    void Mission_AttackPlanet::Save(Archive& archive)
    {
        IMission::Write(archive);
        const unsigned int state = unsigned(m_State);
        archive.WriteUnsignedInt(u"state", state);
        const unsigned int attackType = unsigned(int(m_attackType));
        archive.WriteUnsignedInt(u"m_attackType", attackType);
        const bool complete = m_IsRosterComplete;
        archive.WriteBool(u"isRosterComplete", complete);
        const float start = m_AttackStartTime;
        archive.WriteFloat(u"attackStartTime", start);
        const float next = m_NextTimeToAssignAttackFleet;
        archive.WriteFloat(u"nextTimeToAssignAttackFleet", next);
    }

    // Adds the five fields that Save writes beyond the IMission part. The sum is unsigned and may
    // wrap: a state of -1 adds 4294967295, which has the same effect as taking 1 away.
    // m_DoneAssemblyReason is left out, like in the saved data.
    uint32_t Mission_AttackPlanet::GetCheckSum() const
    {
        return IMission::GetCheckSum() + CalculateCheckSum(m_AttackStartTime) +
               CalculateCheckSum(m_NextTimeToAssignAttackFleet) + (m_IsRosterComplete ? 1u : 0u) +
               uint32_t(int(m_attackType)) + uint32_t(m_State);
    }

    // Only the four working states have a name. The -1 that FinishMission leaves behind reaches
    // the default branch, which fails the check and returns null, so ask for the name of a mission
    // that is still running.
    const char16_t* Mission_AttackPlanet::GetStateName() const
    {
        switch (m_State)
        {
        case AssembleForLaunch:
            return u"AssembleForLaunch";
        case Launching:
            return u"Launching";
        case Attack:
            return u"Attack";
        case Retreat:
            return u"Retreat";
        default:
            VerifyText(false, u"false");
            return nullptr;
        }
    }

    const char16_t* Mission_AttackPlanet::GetDoneAssemblyReasonName() const
    {
        switch (m_DoneAssemblyReason)
        {
        case InvalidReason:
            return u"Invalid";
        case HomePlanetBomb:
            return u"HomePlanetBomb";
        case LastPlanetBomb:
            return u"LastPlanetBomb";
        case RosterReady:
            return u"RosterReady";
        case WillDefeat:
            return u"WillDefeat";
        case WaitForShipTooLong:
            return u"WaitForShipTooLong";
        case SiegeCanTakeOutPlanet:
            return u"SiegeCanTakeOutPlanet";
        }
        // Reached only by a value outside the listed reasons, since each case above returns.
        VerifyText(false, u"false");
        return nullptr;
    }

    const PlayerOrbitBodyInfo* Mission_AttackPlanet::KnowledgeOf(const Entity* orbitBody) const
    {
        return AttackKnowledge(GetPlayerOwnerIndex(), orbitBody);
    }

    // Points into the knowledge record instead of copying it, so the result is good only as long
    // as that record. It is null when the target is missing, is no orbit body or has no record.
    // The content is what was last detected and may lag behind what is there now.
    const FleetInfo* Mission_AttackPlanet::EnemyFleetAtTarget() const
    {
        const PlayerOrbitBodyInfo* knowledge = KnowledgeOf(GetTarget());
        return knowledge != nullptr ? &knowledge->GetLastDetectedFleetInfoOfEnemyEntities() : nullptr;
    }

    // The null test on the target matters: a ship in transit has a null body, and without the test
    // it would count as being at a missing target.
    bool Mission_AttackPlanet::IsAtTarget(const Entity& ship) const
    {
        return GetTarget() != nullptr && AttackMemberBody(ship) == GetTarget();
    }

    // False for a planet the owner is defending. The answer may change while the mission runs, and
    // AttackStep relies on that to call off bombing once the target stops being hostile.
    bool Mission_AttackPlanet::IsTargetEnemy() const
    {
        const IPlayer* owner = PlayerOf(GetPlayerOwner());
        return GetTarget() != nullptr && owner != nullptr && owner->IsEnemy(GetTarget());
    }

    bool Mission_AttackPlanet::NeedsBombers() const { return !IsAllyRequest() && IsTargetEnemy(); }

    // A scout is wanted only while assembling and only until the owner detects the target. Once
    // the state moves on, the same scout is no longer needed and UpdateMemberNeed marks it so.
    bool Mission_AttackPlanet::NeedsScout() const
    {
        const IPlayer* owner = PlayerOf(GetPlayerOwner());
        return !IsAllyRequest() && m_State == AssembleForLaunch && GetTarget() != nullptr && owner != nullptr &&
               !owner->IsDetected(*GetTarget());
    }

    // One need covers turrets, star bases and structures: a positive value in any of the three
    // roles is enough. With no knowledge of the target the answer is no, so these ships are not
    // recruited blindly.
    bool Mission_AttackPlanet::NeedsAntiModule() const
    {
        const FleetInfo* enemy = EnemyFleetAtTarget();
        return !IsAllyRequest() && enemy != nullptr &&
               (enemy->GetRoleValue(FleetInfoRole::Turret) > 0.0f || enemy->GetRoleValue(FleetInfoRole::StarBase) > 0.0f ||
                enemy->GetRoleValue(FleetInfoRole::Structure) > 0.0f);
    }

    bool Mission_AttackPlanet::NeedsAntiMine() const
    {
        const FleetInfo* enemy = EnemyFleetAtTarget();
        return !IsAllyRequest() && enemy != nullptr && enemy->GetRoleValue(FleetInfoRole::Mine) > 0.0f;
    }

    // Returns the first scout in roster order. UpdateMemberNeed compares against it so that just
    // one scout is treated as needed, however many have joined.
    Entity* Mission_AttackPlanet::GetRosterScout() const
    {
        for (Entity* member : GetRoster())
        {
            if (DoesFrigateHaveRole(member, FrigateRoleType::Scout))
            {
                return member;
            }
        }
        return nullptr;
    }

    // Setting the next assignment time to the present makes the first update recruit at once,
    // because UpdateRosterAssignment waits only while the time is still ahead.
    void Mission_AttackPlanet::StartMission()
    {
        m_State = AssembleForLaunch;
        m_NextTimeToAssignAttackFleet = AttackMissionNow();
    }

    void Mission_AttackPlanet::UpdateMission(float)
    {
        Entity* target = GetTarget();
        if (target != nullptr)
        {
            // Applies only to members already at the target. It is forced, so ships in combat get
            // the gravity well range too, and it is renewed on each update; that undoes the None
            // range which the launching step may have set on the previous one.
            SetAutoAttackRangeAt(GetRoster(), target, AutoAttackRange::GravityWell, true);
        }
        const Entity* owner = GetPlayerOwner();
        // A fixed target skips the validity test and keeps the mission going as long as the target
        // and the owner exist.
        if (target == nullptr || owner == nullptr ||
            (!IsTargetFixed() && !PlayerAttackAI::IsValidAttackTarget(*owner, target, m_attackType)))
        {
            FinishAndNotify();
            return;
        }
        if (ShouldAbandonToPirates())
        {
            // The state must be Retreat before Finish: FinishMission sends retreat orders only
            // when it finds that state, and otherwise just clears the ships' orders.
            m_State = Retreat;
            Finish();
            return;
        }
        if (IsDone())
        {
            return;
        }
        // The roster is settled first because staging points, the ready count and the fleet sum
        // are all derived from its members.
        UpdateRosterAssignment();
        EntityList stagingPoints;
        FleetInfo fleet;
        // Move orders are issued only while assembling. In the other states the call just measures
        // the fleet, since pulling ships back to staging points would work against a launch or a
        // running fight.
        const int readyCount = ChooseStagingPoints(stagingPoints, fleet, m_State == AssembleForLaunch);
        // What happens at the target overrides the stored state. A fight that no longer holds
        // drops Attack back to assembly, and the switch below already acts on that in this same
        // update. A mission that is Launching and has nobody there yet stays Launching.
        if (!IsAttackUnderway())
        {
            if (m_State == Attack)
            {
                m_State = AssembleForLaunch;
            }
        }
        else if (m_State != Attack)
        {
            // Runs only on entering Attack, so the start time marks the beginning of this fight
            // and is not pushed forward by later updates. Falling back to assembly and attacking
            // again restarts it.
            m_State = Attack;
            m_AttackStartTime = AttackMissionNow();
            const Galaxy* galaxy = GalaxyOf(this);
            const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(target);
            // The taunt goes out only if the target belongs to the active player and the force is
            // large: a roster of 10 stays silent, one of 11 triggers it.
            if (galaxy != nullptr && ownerIndex != -1 && ownerIndex == galaxy->GetActivePlayerIndex() &&
                GetRoster().Size() >= 11)
            {
                if (IPlayer* ownerPlayer = PlayerOf(GetPlayerOwner()))
                {
                    ownerPlayer->TauntFromPlayer(TauntType::HostileFleetEnrouteForAttack);
                }
            }
        }
        switch (m_State)
        {
        case AssembleForLaunch:
            // The fleet and ready count come from this update's ChooseStagingPoints call. When the
            // force is strong enough but may not launch yet, neither branch runs and the ships
            // keep the orders they have.
            if (!IsDoneAssembling(fleet, readyCount, DONE_ASSEMBLING_FACTOR))
            {
                GatherAtStagingPoints(stagingPoints);
            }
            else if (IsReadyToLaunch(stagingPoints))
            {
                // Ships are not sent yet. The next update enters Launching and tests the readiness
                // again, so a change for the worse in between still stops the departure.
                m_State = Launching;
            }
            break;
        case Launching:
            // The mission remains in this state, repeating the send, until IsAttackUnderway
            // reports the fight or the readiness test fails and sends it back to assembly.
            if (IsReadyToLaunch(stagingPoints))
            {
                SendGroupToTarget(*this, target, true, GetRoster());
                SetAutoAttackRangeAt(GetRoster(), target, AutoAttackRange::None, false);
            }
            else
            {
                m_State = AssembleForLaunch;
            }
            break;
        case Attack:
            AttackStep();
            // An ally request to defend a body has no planet to conquer, so it needs its own end:
            // no known enemy strength at the target and more than ALLY_REQUEST_TIMEOUT gone since
            // the attack began. Until that time has passed, a quiet target does not end the
            // mission.
            if (IsAllyRequest() && !IsTargetEnemy())
            {
                const FleetInfo* enemy = EnemyFleetAtTarget();
                if ((enemy == nullptr || !(enemy->GetTotal() > 0.0f)) &&
                    AttackMissionNow() - m_AttackStartTime > ALLY_REQUEST_TIMEOUT)
                {
                    FinishAndNotify();
                    return;
                }
            }
            break;
        case Retreat:
            Finish();
            return;
        default:
            break;
        }
        // Comes after the switch, so fleets formed while gathering or launching in this update are
        // already there to be left. The branches that finish the mission return before reaching
        // it.
        DetachAntiMineFrigates();
    }

    void Mission_AttackPlanet::FinishAndNotify()
    {
        Finish();
        NotifyAllyRequestFinished();
    }

    // Concerns only a planet the mission's owner holds. It is given up when pirates have
    // attackable units there and the owner has none: 3 against 0 gives it up, 3 against 1 does
    // not. A missing record for the pirates means stay, while a missing record for the owner
    // counts as having no units.
    bool Mission_AttackPlanet::ShouldAbandonToPirates() const
    {
        const Galaxy* galaxy = GalaxyOf(this);
        const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        const Entity* pirate = players != nullptr ? players->GetPiratePlayer() : nullptr;
        const Entity* target = GetTarget();
        // Without a pirate player nothing is lost to pirates.
        if (pirate == nullptr || target == nullptr || target->GetIPlanetPtr() == nullptr ||
            IPlayerOwned::GetEntityPlayerOwnerIndex(target) != GetPlayerOwnerIndex())
        {
            return false;
        }
        const PlayerOrbitBodyInfo* pirates = AttackKnowledge(PlayerOf(pirate)->GetPlayerIndex(), target);
        const PlayerOrbitBodyInfo* own = KnowledgeOf(target);
        return pirates != nullptr && pirates->GetAttackableFriendlyChildCount() > 0 &&
               (own == nullptr || own->GetAttackableFriendlyChildCount() == 0);
    }

    void Mission_AttackPlanet::NotifyAllyRequestFinished()
    {
        const Galaxy* galaxy = GalaxyOf(this);
        // Only the active player hears about it, and only if the request came from that player.
        // The taunt is spoken by the ally who owns this mission.
        if (IsAllyRequest() && galaxy != nullptr && GetSourcePlayerIndex() == galaxy->GetActivePlayerIndex())
        {
            if (IPlayer* owner = PlayerOf(GetPlayerOwner()))
            {
                owner->TauntFromPlayer(TauntType::AllyRequestFinished);
            }
        }
    }

    // The order of steps matters. Old orders are cleared first, or clearing would wipe out the
    // retreat orders given next; those in turn need the roster, so it is emptied afterwards. The
    // state goes to -1 before the ally request manager is told, so the manager sees a mission that
    // has already let go of its ships.
    void Mission_AttackPlanet::FinishMission()
    {
        for (Entity* member : GetRoster())
        {
            // Leaving the formation with the orders.
            AttackClearOrders(*member, true);
        }
        if (m_State == Retreat)
        {
            RetreatRoster();
        }
        ClearRoster();
        m_State = -1;
        if (IPlayer* owner = PlayerOf(GetPlayerOwner()))
        {
            owner->GetDiplomacyAI().GetAllyRequestManager().OnMissionFinished(*this);
        }
    }

    void Mission_AttackPlanet::RetreatRoster()
    {
        // Retreat is part of finishing: the mission must already be marked done when this runs.
        VerifyText(IsDone(), u"isDone");
        for (Entity* member : GetRoster())
        {
            IOrder* order = member->GetIOrderPtr();
            // A ship already retreating keeps its present order instead of being given another.
            if (order != nullptr && order->GetCurrentOrderType() != int(Order::Retreat))
            {
                order->PushRetreatOrderIfNeeded();
            }
        }
    }

    // Limits recruiting to once per ROSTER_ASSIGN_PERIOD, as the full pass walks the ships at
    // every detected body. Between passes m_IsRosterComplete keeps its last value, which
    // IsDoneAssembling reads on each assembling update. An ally request passes false and so is not
    // measured against the enemy.
    void Mission_AttackPlanet::UpdateRosterAssignment()
    {
        const float now = AttackMissionNow();
        if (now < m_NextTimeToAssignAttackFleet)
        {
            return;
        }
        m_IsRosterComplete = false;
        m_NextTimeToAssignAttackFleet = now + ROSTER_ASSIGN_PERIOD;
        AssignRoster(!IsAllyRequest());
    }

    // Works in two passes, first over present members and then over possible recruits, adding each
    // to one running fleet sum. The roster becomes complete at the ship whose strength tips the
    // balance, so the order of the walk decides who counts as needed. With checkStrength false
    // there is no sum, and having any ship at all is enough.
    void Mission_AttackPlanet::AssignRoster(bool checkStrength)
    {
        m_IsRosterComplete = false;
        const IPlayer* owner = PlayerOf(GetPlayerOwner());
        const Entity* target = GetTarget();
        if (owner == nullptr || target == nullptr)
        {
            return;
        }
        const FleetInfo* knownEnemy = EnemyFleetAtTarget();
        // Copied, so an unknown target can be handled as an empty fleet and the comparisons below
        // need no null test.
        const FleetInfo enemy = knownEnemy != nullptr ? *knownEnemy : FleetInfo();
        FleetInfo fleet;
        EntityList bodies = owner->GetDetectedOrbitBodies();
        // Nearest bodies come first, so close ships fill the force before distant ones are looked
        // at.
        bodies.Sort([target](const Entity* a, const Entity* b) {
            return GetEntityDistance(*a, *target, true) < GetEntityDistance(*b, *target, true);
        });
        // The need is judged before the ship's own strength is added. The ship that completes the
        // roster is therefore still needed, and ordinary ships after it are not: if the fifth ship
        // tips the balance, the sixth is marked as not needed.
        const auto keep = [&](Entity& ship) {
            UpdateMemberNeed(ship);
            if (checkStrength)
            {
                AddToFleetSummary(ship, fleet, enemy);
            }
        };
        for (const Entity* body : bodies)
        {
            const PlayerOrbitBodyInfo* knowledge = KnowledgeOf(body);
            if (knowledge == nullptr)
            {
                continue;
            }
            for (Entity* ship : PrefetchAheadRange(knowledge->GetOwnedCapitalShipsAndFrigates()))
            {
                if (IsShipOnRosterOf(*ship, *this))
                {
                    keep(*ship);
                }
            }
        }
        // Members in transit belong to no body and were missed by the walk above. They are counted
        // before any recruiting so that their strength is not replaced by new ships.
        for (Entity* member : GetRoster())
        {
            if (AttackMemberBody(*member) == nullptr)
            {
                keep(*member);
            }
        }
        // Recruiting moves units between rosters only, which the needs do not read.
        const RecruitNeeds needs = GetRecruitNeeds();
        for (const Entity* body : bodies)
        {
            const PlayerOrbitBodyInfo* knowledge = KnowledgeOf(body);
            if (knowledge == nullptr)
            {
                continue;
            }
            // Recruiting changes no body's owned list, so it can be walked as it is.
            for (Entity* ship : PrefetchAheadRange(knowledge->GetOwnedCapitalShipsAndFrigates()))
            {
                if (!CanRecruit(*ship, needs))
                {
                    continue;
                }
                // A ship can point at only one mission, so it leaves its present roster before
                // joining this one.
                if (IMission* current = IMission::GetCurrentMission(*ship))
                {
                    current->RemoveFromRoster(*ship);
                }
                // Joining comes before the need is judged, because GetRosterScout searches the
                // roster: a scout that had not joined yet could not be found as the one that is
                // needed.
                AddToRoster(*ship);
                keep(*ship);
            }
        }
        // Set only now, so that the members of an unmeasured roster were all judged while it still
        // counted as incomplete.
        if (!checkStrength)
        {
            m_IsRosterComplete = !GetRoster().IsEmpty();
        }
        // Help is asked for only when the owner's ships fall short, and only above a minimum of
        // known enemy strength. The threshold and the message depend on whether the mission
        // defends or attacks; other attack types ask nobody.
        if (!m_IsRosterComplete)
        {
            if (m_attackType == AIAttackType::DefendPlanet && enemy.GetTotal() > DEFEND_HELP_STRENGTH)
            {
                RequestAllyHelp(TauntType::AllyDefenseRequest);
            }
            else if (m_attackType == AIAttackType::AttackPlanet && enemy.GetTotal() > ATTACK_HELP_STRENGTH)
            {
                RequestAllyHelp(TauntType::AllyAttackRequest);
            }
        }
    }

    // Takes the four answers once for the whole recruiting pass, as they depend on the mission and
    // its target and not on the ship being examined.
    Mission_AttackPlanet::RecruitNeeds Mission_AttackPlanet::GetRecruitNeeds() const
    {
        RecruitNeeds needs;
        needs.bombers = NeedsBombers();
        needs.scout = NeedsScout();
        needs.antiModule = NeedsAntiModule();
        needs.antiMine = NeedsAntiMine();
        return needs;
    }

    // The role is tested first and the move last, so a ship of the wrong kind never gets as far as
    // the movement query. A move status of 0 is the only one accepted, and a ship without a move
    // interface is refused.
    bool Mission_AttackPlanet::CanRecruit(const Entity& ship, const RecruitNeeds& needs) const
    {
        const IMove* move = ship.GetIMovePtr();
        return PlayerAttackAI::IsCombatShip(ship, needs.bombers, needs.scout, needs.antiModule, needs.antiMine) &&
               IMission::CanRecruit(ship, *this, needs.bombers, needs.scout, needs.antiModule, needs.antiMine) &&
               move != nullptr && move->GetCanMoveToStatus(GetTarget(), false, false) == 0;
    }

    // Special roles are judged on their own and not by the strength of the roster. A bomber is
    // kept for an enemy planet even when the roster is complete, but marked as not needed for a
    // defence even when it is incomplete. With two scouts aboard, only the first is needed. A ship
    // with none of these roles is needed until the roster is complete.
    void Mission_AttackPlanet::UpdateMemberNeed(Entity& ship) const
    {
        IMissionRosterMember* member = ship.GetIMissionRosterMemberPtr();
        if (member == nullptr)
        {
            return;
        }
        const bool bomber = CanEntityBombPlanets(&ship);
        const bool scout = DoesFrigateHaveRole(&ship, FrigateRoleType::Scout);
        const bool antiModule = DoesFrigateHaveRole(&ship, FrigateRoleType::AntiModule);
        const bool antiMine = DoesFrigateHaveRole(&ship, FrigateRoleType::AntiMine);
        // A ship with several roles stays needed as long as one of them is wanted, even if the
        // others are not.
        const bool needed = (bomber && NeedsBombers()) || (scout && NeedsScout() && GetRosterScout() == &ship) ||
                            (antiModule && NeedsAntiModule()) || (antiMine && NeedsAntiMine());
        if (needed)
        {
            member->SetIsNotNeededInCurrentRoster(false);
        }
        else if (bomber || scout || antiModule || antiMine)
        {
            member->SetIsNotNeededInCurrentRoster(true);
        }
        else
        {
            member->SetIsNotNeededInCurrentRoster(m_IsRosterComplete);
        }
    }

    // Each ship adds to the sum, but only one that counts as a combat ship under the present needs
    // can complete the roster. After completion the sum still grows while the flag stays set for
    // the rest of the pass.
    void Mission_AttackPlanet::AddToFleetSummary(const Entity& ship, FleetInfo& fleet, const FleetInfo& enemy)
    {
        AttackAddShip(fleet, ship, GetPlayerOwner());
        if (m_IsRosterComplete ||
            !PlayerAttackAI::IsCombatShip(ship, NeedsBombers(), NeedsScout(), NeedsAntiModule(), NeedsAntiMine()))
        {
            return;
        }
        // Two conditions must hold: a kill time ratio above 1.5 in favour of this fleet, and at
        // most 300 to destroy the enemy's non-combat hit points. A ratio of 2 with a time of 240
        // completes the roster; a ratio of exactly 1.5, or a time of 301, does not.
        if (FleetInfo::GetKillTimeRatio(enemy, fleet) > 1.5f && AttackTimeToDestroy(enemy, fleet, true) <= 300.0f)
        {
            m_IsRosterComplete = true;
        }
    }

    // True for the owner's own planet when losing it would be critical and enemy siege or capital
    // ships are known there. The flag chooses the test: the home planet, or the only planet left.
    // Callers use it to commit the ships without asking whether they would win.
    bool Mission_AttackPlanet::IsAllReadyTarget(bool homePlanet) const
    {
        const IPlayer* owner = PlayerOf(GetPlayerOwner());
        const Entity* target = GetTarget();
        const PlayerOrbitBodyInfo* knowledge = KnowledgeOf(target);
        if (owner == nullptr || target == nullptr || target->GetIPlanetPtr() == nullptr || knowledge == nullptr ||
            (knowledge->GetAttackableEnemySiegeShips().IsEmpty() && knowledge->GetEnemyCapitalShips().IsEmpty()))
        {
            return false;
        }
        if (homePlanet)
        {
            return owner->GetHomePlanet() == target;
        }
        return owner->GetOwnedPlanets().Size() == 1 && *owner->GetOwnedPlanets().begin() == target;
    }

    // Tries the reasons from most to least urgent and records the one that applied. Defending the
    // home planet or last planet needs only that every member is ready; after that strength
    // counts. With a factor of 2, a ratio above 2 is enough at once, while a ratio above 0.5 is
    // enough only when all are ready and no more ships can be expected.
    bool Mission_AttackPlanet::IsDoneAssembling(const FleetInfo& fleet, int readyCount, float factor)
    {
        m_DoneAssemblyReason = InvalidReason;
        // Also keeps an empty roster out, which would otherwise have 0 ready of 0 and pass as all
        // ready.
        if (readyCount <= 0)
        {
            return false;
        }
        const bool allReady = readyCount == GetRoster().Size();
        if (allReady && IsAllReadyTarget(true))
        {
            m_DoneAssemblyReason = HomePlanetBomb;
            return true;
        }
        if (allReady && IsAllReadyTarget(false))
        {
            m_DoneAssemblyReason = LastPlanetBomb;
            return true;
        }
        const PlayerOrbitBodyInfo* knowledge = KnowledgeOf(GetTarget());
        const FleetInfo enemy =
            knowledge != nullptr ? knowledge->GetLastDetectedFleetInfoOfEnemyEntities() : FleetInfo();
        // Allied units last seen at the target count as help, but only in this copy. The anti-mine
        // test below looks at the mission's own ships.
        FleetInfo allied = fleet;
        if (knowledge != nullptr)
        {
            allied.Add(knowledge->GetLastDetectedFleetInfoOfAlliedEntities());
        }
        const float ratio = FleetInfo::GetKillTimeRatio(enemy, allied);
        // A complete roster with everyone in place goes ahead whatever the ratio at the target is
        // now. A strong enough ratio goes ahead without the latecomers.
        if ((m_IsRosterComplete && allReady) || ratio > factor)
        {
            m_DoneAssemblyReason = m_IsRosterComplete && allReady ? RosterReady : WillDefeat;
            const float antiMines = fleet.GetFrigateRoleValue(FrigateRoleType::AntiMine);
            const IPlayer* owner = PlayerOf(GetPlayerOwner());
            // The wanted supply draws a frigate, so it is asked last.
            const bool waitForAntiMines =
                NeedsAntiMine() && antiMines < 1.0f && enemy.HasMines() && owner != nullptr &&
                owner->GetBuildAI().GetShipsAI().GetWantedRoleSupply(FrigateRoleType::AntiMine) > antiMines;
            if (!waitForAntiMines)
            {
                return true;
            }
            // The reason is withdrawn while anti-mine frigates are awaited. The test below still
            // applies, so the mission can leave without them once no more ships are to be
            // expected.
            m_DoneAssemblyReason = InvalidReason;
        }
        if (!IsWaitingForShips() && allReady && ratio > 0.25f * factor)
        {
            m_DoneAssemblyReason = WaitForShipTooLong;
            return true;
        }
        return false;
    }

    // True means that holding out for reinforcements still makes sense. Only the first attack
    // mission in the management's list can give up waiting, and the others go on waiting whatever
    // the state of production.
    bool Mission_AttackPlanet::IsWaitingForShips() const
    {
        const MissionManagement* missions = GetManagement();
        EntityList attackMissions;
        if (missions != nullptr)
        {
            missions->CollectMissions(attackMissions, MissionType::AttackPlanet);
        }
        if (!VerifyText(attackMissions.Size() > 0, u"attackMissions.Size() > 0") ||
            *attackMissions.begin() != this)
        {
            return true;
        }
        const IPlayer* owner = PlayerOf(GetPlayerOwner());
        if (owner == nullptr)
        {
            return true;
        }
        const Entity* nextShip = owner->GetBuildAI().GetShipsAI().GetNextShipToBuild();
        const IFrigate* nextFrigate = nextShip != nullptr ? nextShip->GetIFrigatePtr() : nullptr;
        const IFrigateDefinition* nextDef = nextFrigate != nullptr ? nextFrigate->GetFrigateDef() : nullptr;
        // Stays false when nothing is planned or the next ship is no frigate, so price alone then
        // gives no reason to stop waiting.
        bool nextFrigateTooDear = false;
        if (nextDef != nullptr)
        {
            const Price price = PlayerResearch::ApplyPriceModifiers(nextDef->basePrice, *nextShip);
            // The modified price is used, not the base price. A frigate out of reach now but
            // affordable within 300 is worth waiting for; at 301 it is too dear.
            nextFrigateTooDear = !owner->CanMakePurchase(price, false, UISimulationContext::Simulation) &&
                                 owner->GetTimeToAfford(price) > 300.0f;
        }
        // Any one of three causes ends the wait: no supply left, no frigate factory, or a next
        // frigate that is too expensive.
        return !(IsFleetSupplyFull() || owner->CountOwnedPlanetModules(PlanetModuleRoleType::FRIGATEFACTORY, false) == 0 ||
                 nextFrigateTooDear);
    }

    bool Mission_AttackPlanet::IsFleetSupplyFull() const
    {
        const IPlayer* owner = PlayerOf(GetPlayerOwner());
        if (owner == nullptr)
        {
            return false;
        }
        // The economy keeps the largest supply a capital ship and a frigate of the race take.
        const PlayerEconomyShipSlots slots = owner->GetShipSlotRecord();
        const float freeSupply =
            slots.maxSupplySlots - (slots.supplySlotsUsedByFrigates + slots.supplySlotsUsedByCapitalShips);
        // With 200 slots, 120 used by frigates and 50 by capital ships, 30 are free. A capital
        // ship costing 50 does not fit, so supply counts as full even if a small frigate would.
        // When the capital ship does fit, a frigate that does not makes supply full only if the
        // capital ships' share is low.
        return owner->GetHighestCapitalShipSlotCost() > freeSupply ||
               (freeSupply < owner->GetHighestFrigateSlotCost() &&
                owner->GetBuildAI().IsCapitalShipSupplyShareLow());
    }

    // Appends to the list without clearing it. A null body means no filter and collects the whole
    // roster, including ships in transit.
    void Mission_AttackPlanet::CollectRosterAt(const Entity* orbitBody, EntityList& out) const
    {
        for (Entity* member : GetRoster())
        {
            if (orbitBody == nullptr || AttackMemberBody(*member) == orbitBody)
            {
                out.PushBack(member);
            }
        }
    }

    // Answers whether the members at the target should go on fighting. It holds if a friendly star
    // base is there, if the fight is going well enough, if the bombers can finish the planet in
    // time, or if the planet is the owner's home or last one. With no fighter or bomber there it
    // is false.
    bool Mission_AttackPlanet::IsAttackUnderway() const
    {
        const Entity* target = GetTarget();
        if (target == nullptr || GetRoster().IsEmpty())
        {
            return false;
        }
        FleetInfo fighters;
        FleetInfo bombers;
        bool anyThere = false;
        for (const Entity* member : GetRoster())
        {
            if (!IsAtTarget(*member))
            {
                continue;
            }
            // All special roles are admitted here, whatever the mission needs at present, because
            // any such ship at the target takes part in the fight. A bomber may count in both
            // sums: one weighs the battle, the other the survival of the siege force.
            if (PlayerAttackAI::IsCombatShip(*member, true, true, true, true))
            {
                AttackAddShip(fighters, *member, GetPlayerOwner());
                anyThere = true;
            }
            if (IsAttackBomber(*member))
            {
                AttackAddShip(bombers, *member, GetPlayerOwner());
                anyThere = true;
            }
        }
        if (!anyThere)
        {
            return false;
        }
        const PlayerOrbitBodyInfo* knowledge = KnowledgeOf(target);
        const FleetInfo enemy =
            knowledge != nullptr ? knowledge->GetLastDetectedFleetInfoOfEnemyEntities() : FleetInfo();
        if (knowledge != nullptr)
        {
            // Added only after the test for own ships, so allies alone do not put the mission into
            // its attack state.
            fighters.Add(knowledge->GetLastDetectedFleetInfoOfAlliedEntities());
        }
        // Stands in when there is no galaxy or no constants, so a threshold is still available.
        static const GameplayConstants neutral;
        const Galaxy* galaxy = GalaxyOf(this);
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        const float retreatThreshold = (constants != nullptr ? constants : &neutral)->GetAIRetreatThreshold();
        // Reaching the threshold is enough: with a threshold of 0.8, a ratio of 0.8 keeps the
        // fight going and 0.79 leaves it to the siege and home planet tests.
        const bool winning = FleetInfo::GetKillTimeRatio(enemy, fighters) >= retreatThreshold;
        // A star base or a won fight decides without the siege test; its
        // defence sum still draws what it would have.
        if (!(fighters.GetRoleValue(FleetInfoRole::StarBase) <= 0.0f) || winning)
        {
            if (IsTargetEnemy())
            {
                SumDefenceAgainstBombers(*target, nullptr);
            }
            return true;
        }
        // The siege test also lists the bombers it finds; that list is of no use here and is
        // dropped.
        EntityList scratch;
        const bool siege = CanSiegeTakeOutPlanet(scratch, bombers, *target);
        return siege || IsAllReadyTarget(true) || IsAllReadyTarget(false);
    }

    // Adds up the known enemy units that can act against bombers at the planet. A null sum does
    // not make the call pointless: the defenders that may draw are still passed to
    // MakeAddEntityDraws, so a caller that does not need the total can still make its draws.
    void Mission_AttackPlanet::SumDefenceAgainstBombers(const Entity& target, FleetInfo* defence) const
    {
        const PlayerOrbitBodyInfo* knowledge = KnowledgeOf(&target);
        if (knowledge == nullptr)
        {
            return;
        }
        const ISpatial* planetSpatial = target.GetISpatialPtr();
        // Valuing the defenders changes no player, so the owner is looked up once.
        const Entity* owner = GetPlayerOwner();
        for (const Entity* defender : knowledge->GetAttackableEnemyChildren())
        {
            // Without a sum only the defenders that may draw or report
            // matter: the others' weapons, range and state go unread.
            if (defence == nullptr && !FleetInfo::MayMakeDraws(*defender, owner))
            {
                continue;
            }
            if (!AttackDefenderCounts(*defender, planetSpatial))
            {
                continue;
            }
            if (defence != nullptr)
            {
                AttackAddShip(*defence, *defender, owner);
            }
            else
            {
                FleetInfo::MakeAddEntityDraws(*defender, owner, true);
            }
        }
    }

    // Compares two times: how long the bombers at the target need to bring the planet down, and
    // how long the defenders need to destroy bomberFleet. The bombers found are appended to the
    // caller's list, which may already hold others. A target that is not an enemy fails at once
    // and leaves the list as it was.
    bool Mission_AttackPlanet::CanSiegeTakeOutPlanet(EntityList& bombers, const FleetInfo& bomberFleet,
                                                     const Entity& target) const
    {
        if (!IsTargetEnemy())
        {
            return false;
        }
        float rate = 0.0f;
        for (Entity* member : GetRoster())
        {
            if (!IsAtTarget(*member) || !IsAttackBomber(*member))
            {
                continue;
            }
            bombers.PushBack(member);
            const IBombPlanet* bomb = member->GetIBombPlanetPtr();
            const IBombPlanetDefinition* def = bomb != nullptr ? bomb->GetBombPlanetDefinition() : nullptr;
            if (def != nullptr && def->bombingFreqTime > 0.0f)
            {
                // Damage per drop divided by the time between drops gives a rate, and the rates
                // add up. Two ships dealing 30 every 10 give 3 + 3 = 6, so a planet with 1200
                // health needs 200. The test above keeps a zero interval out of the division.
                rate += bomb->GetBombingDamage() / def->bombingFreqTime;
            }
        }
        const IPlanet* planet = target.GetIPlanetPtr();
        // No bombing rate, or a target that is not a planet, gives the largest float instead of a
        // division by zero.
        const float timeToBomb = rate > 0.0f && planet != nullptr ? planet->GetHealth() / rate : FLT_MAX;
        // Bombers with no fighting hit points are gone at once, whatever
        // defends the planet: then only the draws of the defence sum are made.
        if (!bomberFleet.HasCombatHitPoints())
        {
            SumDefenceAgainstBombers(target, nullptr);
            return timeToBomb <= 0.0f;
        }
        FleetInfo defence;
        SumDefenceAgainstBombers(target, &defence);
        return timeToBomb <= bomberFleet.GetTimeToDestroy(defence);
    }

    // Speaks only to the active player, and only if that player is someone else, has a peace
    // treaty with the owner, and the owner detects the target. Without an active player the index
    // is -1 and nothing is sent.
    void Mission_AttackPlanet::RequestAllyHelp(int tauntType)
    {
        Entity* target = GetTarget();
        const Galaxy* galaxy = GalaxyOf(this);
        IPlayer* owner = PlayerOf(GetPlayerOwner());
        if (target == nullptr || galaxy == nullptr || owner == nullptr)
        {
            return;
        }
        const int active = galaxy->GetActivePlayerIndex();
        if (active == -1 || active == owner->GetPlayerIndex() ||
            !owner->IsAllied(active, AllianceType::PeaceTreaty, UISimulationContext::Simulation) ||
            !owner->IsDetected(*target))
        {
            return;
        }
        // The ping marks the request the local player was told of: a taunt
        // held back by its interval or by the players' states pings nothing.
        if (!owner->GetDiplomacyAI().SendTaunt(TauntType::Enum(tauntType), nullptr))
        {
            return;
        }
        if (IPing* ping = target->GetIPingPtr())
        {
            ping->Ping(*target, true, GetPlayerOwner());
        }
    }

    // ---- staging and movement ----

    int Mission_AttackPlanet::GetThreatLevel(const Entity* playerEntity, const Entity* orbitBody, const Entity* target)
    {
        const IPlayer* player = PlayerOf(playerEntity);
        // A result of -1 means the body is unsuitable for staging, not that it is dangerous: the
        // target itself, a star, or no body at all. Callers must keep it apart from level 0, since
        // a plain "below 1" test lets it through.
        if (!VerifyText(player != nullptr, u"player->GetIPlayerPtr() != NULL") || orbitBody == nullptr ||
            orbitBody == target || orbitBody->GetIStarPtr() != nullptr)
        {
            return -1;
        }
        const PlayerOrbitBodyInfo* knowledge = AttackKnowledge(player->GetPlayerIndex(), orbitBody);
        if (knowledge == nullptr || !knowledge->GetLastDetectedFleetInfoOfEnemyEntities().HasAny())
        {
            return 0;
        }
        const float ratio = FleetInfo::GetKillTimeRatio(knowledge->GetLastDetectedFleetInfoOfOwnedEntities(),
                                                        knowledge->GetLastDetectedFleetInfoOfEnemyEntities());
        // The enemy is the second argument, so a higher ratio means more danger to the owner's own
        // ships there; allied ships are not counted. A ratio of 0.1 is level 0, 4 is still level
        // 1, and 4.1 is level 2.
        return ratio <= 0.1f ? 0 : ratio <= 4.0f ? 1 : 2;
    }

    // Goes along the route from its start and returns the last body before the first one that is a
    // star, the target or at level 2. For levels 0, 1, 0, 2, 0 that is the third body; nothing
    // beyond the blocked one is considered. Null means the very first body was already unsuitable.
    Entity* Mission_AttackPlanet::PickStagingPoint(const EntityList& route) const
    {
        Entity* last = nullptr;
        for (Entity* body : route)
        {
            const int level = GetThreatLevel(GetPlayerOwner(), body, GetTarget());
            if (level == -1 || level == 2)
            {
                break;
            }
            last = body;
        }
        return last;
    }

    // Fallback for ships whose own route offers no staging point. The search starts strict and is
    // relaxed step by step: contested planets are admitted first, then enemy planets on the route,
    // then both. The first try that yields a usable point wins, so the loosest search is used only
    // when the others fail.
    Entity* Mission_AttackPlanet::PickStagingPointNearOwnedPlanets(const IPlayer& owner, const Entity& target) const
    {
        static constexpr bool CLOSEST_TRIES[4][2] = {{false, false}, {false, true}, {true, false}, {true, true}};
        for (const auto& [allowEnemyPlanetsOnRoute, includeContestedPlanets] : CLOSEST_TRIES)
        {
            EntityList closestRoute;
            if (Entity* planet =
                    owner.FindClosestOwnedPlanet(&target, &closestRoute, allowEnemyPlanetsOnRoute, includeContestedPlanets))
            {
                // The planet itself goes to the front so that it can be the staging point when the
                // next body on the way is unsuitable.
                closestRoute.PushFront(planet);
                if (Entity* staging = PickStagingPoint(closestRoute))
                {
                    return staging;
                }
            }
        }
        return nullptr;
    }

    // Picks one staging point for each body where members are, adds it to the list once, and
    // returns how many members are already at theirs. The fleet sum also takes in ships at the
    // target. Members in transit are neither counted nor ordered, so the ready count stays below
    // the roster size until they arrive.
    int Mission_AttackPlanet::ChooseStagingPoints(EntityList& stagingPoints, FleetInfo& fleet, bool issueOrders)
    {
        Entity* target = GetTarget();
        Galaxy* galaxy = GalaxyOf(this);
        const IPlayer* owner = PlayerOf(GetPlayerOwner());
        if (target == nullptr || galaxy == nullptr || owner == nullptr)
        {
            return 0;
        }
        // The members at each position, in the positions' order: the walk
        // over a position's ships below ends once it has met them all. A ship
        // there on this roster is a member whose body is that position: the
        // owned list of a body holds its direct children, whose nearest orbit
        // body is that body, and a ship points at this mission only while on
        // its roster. Nothing in the walk moves a ship or changes a roster
        // (orders take effect later). A member the walk cannot meet (one
        // that changed owner, so listed under another player) only keeps the
        // walk going to the end, as before.
        EntityList positions;
        // Runs parallel to the positions list: entry n counts the members at position n, so both
        // lists must grow together.
        InlineVector<int, 8> membersAt;
        for (Entity* member : GetRoster())
        {
            Entity* body = AttackMemberBody(*member);
            if (body == nullptr)
            {
                continue;
            }
            int index = 0;
            for (auto position = positions.ConstBegin(); position != positions.ConstEnd() && *position != body; ++position)
            {
                ++index;
            }
            if (index == positions.Size())
            {
                positions.PushBack(body);
                membersAt.PushBack(0);
            }
            ++membersAt[index];
        }
        int readyCount = 0;
        bool isNearOwnedPlanetsPicked = false;
        Entity* nearOwnedPlanets = nullptr;
        int positionIndex = -1;
        for (Entity* position : positions)
        {
            ++positionIndex;
            EntityList route;
            if (target->GetIOrbitBodyPtr() != nullptr)
            {
                PathFinderParams params(position, target, GetPlayerOwner());
                // The path must not lead through enemy planets or those the assembly would retreat
                // from. If no path comes back, the route holds only the present position, which is
                // then the only candidate.
                params.failIfEnemyPlanetFound = true;
                params.failIfAssemblyStateRetreatPlanetFound = true;
                galaxy->FindPath(route, params);
            }
            // The present position comes first, so a ship can stage where it is when the next step
            // is too dangerous.
            route.PushFront(position);
            Entity* staging = PickStagingPoint(route);
            if (staging == nullptr)
            {
                // The same for every position: nothing this loop does (orders,
                // the fleet sum) changes what it reads.
                if (!isNearOwnedPlanetsPicked)
                {
                    nearOwnedPlanets = PickStagingPointNearOwnedPlanets(*owner, *target);
                    isNearOwnedPlanetsPicked = true;
                }
                // As a last resort the ships stay where they are, which also makes them count as
                // ready.
                staging = nearOwnedPlanets != nullptr ? nearOwnedPlanets : position;
            }
            if (!stagingPoints.Contains(staging))
            {
                stagingPoints.PushBack(staging);
            }
            const PlayerOrbitBodyInfo* knowledge = KnowledgeOf(position);
            if (knowledge == nullptr)
            {
                continue;
            }
            // Counts down to the last member expected here, so the walk over a long ship list can
            // stop early.
            int unmet = membersAt[positionIndex];
            for (Entity* ship : PrefetchAheadRange(knowledge->GetOwnedCapitalShipsAndFrigates()))
            {
                if (!IsShipOnRosterOf(*ship, *this))
                {
                    continue;
                }
                if (staging == position)
                {
                    ++readyCount;
                }
                if (issueOrders)
                {
                    MoveShipToTarget(*this, *ship, staging, false);
                }
                // Being ready and being counted in strength are different things. Of five members,
                // three at their staging point and one at the target but due to stage elsewhere
                // give a ready count of 3 and a sum over four ships; the fifth, on its way, adds
                // to neither.
                if (staging == position || position == target)
                {
                    AttackAddShip(fleet, *ship, GetPlayerOwner());
                }
                if (--unmet == 0)
                {
                    break;
                }
            }
        }
        return readyCount;
    }

    // Stricter than the choice of the points: PickStagingPoint accepts level 1, but a launch waits
    // until every point is down to level 0. So ships may gather where there is some resistance,
    // yet must deal with it first. The target and stars do not hold up a launch.
    bool Mission_AttackPlanet::AreStagingPointsSafe(const EntityList& stagingPoints) const
    {
        for (const Entity* point : stagingPoints)
        {
            if (point != GetTarget() && GetThreatLevel(GetPlayerOwner(), point, GetTarget()) >= 1)
            {
                return false;
            }
        }
        return true;
    }

    bool Mission_AttackPlanet::IsReadyToLaunch(const EntityList& stagingPoints) const
    {
        if (!AreStagingPointsSafe(stagingPoints))
        {
            return false;
        }
        int arrived = 0;
        int stray = 0;
        for (const Entity* member : GetRoster())
        {
            const Entity* body = AttackMemberBody(*member);
            if (body != nullptr && body == GetTarget())
            {
                ++arrived;
            }
            else if (body == nullptr || !stagingPoints.Contains(const_cast<Entity*>(body)))
            {
                ++stray;
            }
        }
        return !(arrived > 0 && stray == 0);
    }

    // Treats the members at each staging point as a group of their own. Only ships that are there
    // are handled; those under way were already given their move by ChooseStagingPoints and are
    // picked up after arrival.
    void Mission_AttackPlanet::GatherAtStagingPoints(const EntityList& stagingPoints)
    {
        for (Entity* point : stagingPoints)
        {
            EntityList group;
            CollectRosterAt(point, group);
            if (group.IsEmpty())
            {
                continue;
            }
            // The scout may be a member already bound for the target from
            // another staging point: this group then keeps every member.
            if (Entity* scout = SendScout(group))
            {
                group.RemoveIfPresent(scout);
            }
            ControlGroupAt(*point, group);
        }
    }

    // Returns the ship that scouts the target, or null if none does. The scout is taken out of the
    // group before fleets are formed, so that the group does not follow it or hold it back.
    Entity* Mission_AttackPlanet::SendScout(const EntityList& group)
    {
        Entity* target = GetTarget();
        for (Entity* member : GetRoster())
        {
            const IOrder* order = member->GetIOrderPtr();
            // Both the destination and the last order are looked at, as an order may have been
            // given while the ship has not set off yet. A member already bound for the target is
            // returned without a new order, which prevents a second scout on the next update.
            if (UnitQueries::DestinationOrbitBodyOf(*member) == target ||
                (order != nullptr && order->GetLastOrderTarget() == target))
            {
                return member;
            }
        }
        FleetInfo roster;
        for (const Entity* member : GetRoster())
        {
            AttackAddShip(roster, *member, GetPlayerOwner());
        }
        const FleetInfo* enemy = EnemyFleetAtTarget();
        // Without knowledge of the enemy the ratio is the largest float, so an unknown target does
        // not stop scouting on grounds of strength.
        const float ratio = enemy != nullptr ? FleetInfo::GetKillTimeRatio(*enemy, roster) : FLT_MAX;
        const PlayerOrbitBodyInfo* knowledge = KnowledgeOf(target);
        // No scout goes out if the roster is clearly too weak, if the target was seen no more than
        // 180 ago, or if the player already has it covered.
        if (ratio <= 0.5f || (knowledge != nullptr && knowledge->GetTimeSinceDetected() <= 180.0f) ||
            ExploreTargets::IsOrbitBodyCoveredByPlayer(GetPlayerOwnerIndex(), *target, nullptr))
        {
            return nullptr;
        }
        Entity* scout = nullptr;
        for (Entity* member : group)
        {
            if (DoesFrigateHaveRole(member, FrigateRoleType::Scout))
            {
                scout = member;
                break;
            }
        }
        // Without a proper scout a small frigate may go instead, but only at better odds. At a
        // ratio of 0.6 only a scout is sent; at 0.8 a frigate of 5 slots will do, while one of 6
        // is held back.
        if (scout == nullptr && ratio > 0.75f)
        {
            for (Entity* member : group)
            {
                const IFrigate* frigate = member->GetIFrigatePtr();
                const IFrigateDefinition* def = frigate != nullptr ? frigate->GetFrigateDef() : nullptr;
                if (def != nullptr && def->slotCount <= 5.0f)
                {
                    scout = member;
                    break;
                }
            }
        }
        IOrder* order = scout != nullptr ? scout->GetIOrderPtr() : nullptr;
        const IMove* move = scout != nullptr ? scout->GetIMovePtr() : nullptr;
        // Also covers the case that no scout was found, because the order pointer is null then
        // too. A ship that cannot take orders stays with its group.
        if (order == nullptr)
        {
            return nullptr;
        }
        order->PushMoveToleranceOrder(target, move != nullptr ? move->GetArrivalDistance(target) : 0.0f, 1);
        return scout;
    }

    // Handles two situations at a staging point. With enemies known there, the bombers are sent
    // ahead or withdrawn and the other ships stay to fight. At a quiet point, a newly formed fleet
    // is placed once in a good waiting position.
    void Mission_AttackPlanet::ControlGroupAt(Entity& stagingPoint, const EntityList& group)
    {
        Entity* target = GetTarget();
        bool formedFleet = false;
        if (group.Size() > 1 && !IFleet::AreAllInOneFleet(group))
        {
            // True only in the update that creates the fleet. The placing below depends on it, so
            // a group already in one fleet is not ordered about again on each update.
            formedFleet = IFleet::CreateFleetAt(group, &stagingPoint) != nullptr;
        }
        const PlayerOrbitBodyInfo* knowledge = KnowledgeOf(&stagingPoint);
        if (knowledge != nullptr && knowledge->GetLastDetectedFleetInfoOfEnemyEntities().HasAny())
        {
            const int level = GetThreatLevel(GetPlayerOwner(), &stagingPoint, target);
            // Level -1 is left out here: at a star or at the target itself the bombers are neither
            // sent on nor withdrawn.
            const bool threatened = level == 1 || level == 2;
            if (threatened)
            {
                EntityList bombers;
                FleetInfo bomberFleet;
                for (Entity* member : GetRoster())
                {
                    if (IsAttackBomber(*member) && AttackMemberBody(*member) == &stagingPoint)
                    {
                        bombers.PushBack(member);
                        AttackAddShip(bomberFleet, *member, GetPlayerOwner());
                    }
                }
                FleetInfo defended = knowledge->GetLastDetectedFleetInfoOfOwnedEntities();
                defended.Add(knowledge->GetLastDetectedFleetInfoOfAlliedEntities());
                // The bombers at this point are already in the list, and the call appends those at
                // the target, so both go on together. The survival time is that of the owned and
                // allied units at this staging point.
                if (target != nullptr && CanSiegeTakeOutPlanet(bombers, defended, *target))
                {
                    SendGroupToTarget(*this, target, false, bombers);
                }
                else
                {
                    for (Entity* bomber : bombers)
                    {
                        IOrder* order = bomber->GetIOrderPtr();
                        if (order != nullptr && order->GetCurrentOrderType() != int(Order::Retreat))
                        {
                            order->PushRetreatOrderIfNeeded();
                        }
                    }
                }
            }
            for (Entity* member : group)
            {
                // Ships with no destination, or bound for this very point, are left alone. The
                // rest have their orders cleared so that they do not leave during the fight. Under
                // threat the bombers are skipped, because clearing would cancel the orders they
                // were just given.
                if (UnitQueries::DestinationOrbitBodyOf(*member) == nullptr ||
                    UnitQueries::DestinationOrbitBodyOf(*member) == &stagingPoint || (threatened && IsAttackBomber(*member)))
                {
                    continue;
                }
                AttackClearOrders(*member, true);
                if (stagingPoint.GetIStarPtr() != nullptr)
                {
                    // Applies to all group members at the star, not just to the one whose orders
                    // were cleared, and overrides the setting of ships in combat.
                    SetAutoAttackRangeAt(group, &stagingPoint, AutoAttackRange::LocalArea, true);
                }
            }
            return;
        }
        if ((knowledge != nullptr && knowledge->GetAttackableEnemyChildCount() > 0) || !formedFleet)
        {
            return;
        }
        // The group cannot be empty here, since a fleet is formed only from more than one ship.
        // The first ship stands in if the fleet names no leader.
        Entity* leader = *group.begin();
        if (const IFleetMember* member = leader->GetIFleetMemberPtr())
        {
            if (Entity* fleetLeader = member->GetFleetLeader())
            {
                leader = fleetLeader;
            }
        }
        IOrder* leaderOrder = leader->GetIOrderPtr();
        if (leaderOrder == nullptr || !leaderOrder->CanReceiveOrders() || leader->GetIMovePtr() == nullptr)
        {
            return;
        }
        EntityList candidates;
        if (stagingPoint.GetIPlanetPtr() != nullptr)
        {
            if (knowledge != nullptr)
            {
                candidates = knowledge->GetOwnedStarBases();
            }
            // Defence modules are looked at only when the owner has no star base here, so a star
            // base is preferred even if a module lies closer to the target.
            if (candidates.IsEmpty())
            {
                for (Entity* module : stagingPoint.GetIPlanetPtr()->GetPlanetModules())
                {
                    if (IPlanetModule::HasRole(module, PlanetModuleRoleType::WEAPONDEFENSE))
                    {
                        candidates.PushBack(module);
                    }
                }
            }
        }
        Entity* nearest = nullptr;
        float nearestDistance = 0.0f;
        for (Entity* candidate : candidates)
        {
            const float distance = target != nullptr ? GetEntityDistance(*candidate, *target, false) : 0.0f;
            // The structure closest to the target wins, and on equal distance the earlier one
            // stays. Without a target every distance is 0, so the first candidate is kept.
            if (nearest == nullptr || distance < nearestDistance)
            {
                nearest = candidate;
                nearestDistance = distance;
            }
        }
        const ISpatial* nearestSpatial = nearest != nullptr ? nearest->GetISpatialPtr() : nullptr;
        const ISpatial* targetSpatial = target != nullptr ? target->GetISpatialPtr() : nullptr;
        if (nearestSpatial != nullptr && targetSpatial != nullptr)
        {
            // The offset has twice the structure's radius as its length: with a radius of 50 the
            // leader is sent 100 from its centre, on the line between structure and target.
            const Vector3 offset = UnitQueries::UnitVector(nearestSpatial->GetPosition(), targetSpatial->GetPosition()) *
                                   (2.0f * nearestSpatial->GetRadius());
            leaderOrder->PushMoveArbitraryOrder(offset, nearest, 1);
        }
        else if (target != nullptr)
        {
            // With no structure to wait beside, the leader gets an order to leave this gravity
            // well with the target as the other end.
            leaderOrder->PushExitGravityWellOrder(&stagingPoint, target);
        }
        for (Entity* member : group)
        {
            IOrder* order = member->GetIOrderPtr();
            if (member != leader && order != nullptr)
            {
                // The others are sent to the leader with a zero offset, so only the leader's
                // position has to be worked out.
                order->PushMoveArbitraryOrder(Vector3(), leader, 1);
            }
        }
    }

    // Without attack mode each ship is sent on its own. In attack mode the group is first joined
    // into a fleet if it is not one yet, judged by where its first ship is.
    void Mission_AttackPlanet::SendGroupToTarget(const IMission& mission, Entity* target, bool attackMode,
                                                 const EntityList& group)
    {
        if (!attackMode)
        {
            for (Entity* member : group)
            {
                MoveShipToTarget(mission, *member, target, false);
            }
            return;
        }
        // Ships in transit form no fleet.
        Entity* here = group.IsEmpty() ? nullptr : AttackMemberBody(**group.begin());
        if (group.Size() > 1 && here != nullptr && !IFleet::AreAllInOneFleet(group))
        {
            IFleet::CreateFleetAt(group, here);
        }
        // Leaders get their orders before the other ships. The fleet is formed above this loop, so
        // a leader that has only just been made is already recognised in the first pass.
        for (const bool leaders : {true, false})
        {
            for (Entity* member : group)
            {
                if (IFleetMember::IsEntityFleetLeader(member) == leaders)
                {
                    MoveShipToTarget(mission, *member, target, true);
                }
            }
        }
    }

    // Gives a move only when something has to change, so it can be called on each update without
    // piling up orders. Ships in hyperspace are left untouched.
    void Mission_AttackPlanet::MoveShipToTarget(const IMission& mission, Entity& ship, Entity* target,
                                                bool attackMode)
    {
        IOrder* order = ship.GetIOrderPtr();
        if (order == nullptr || target == nullptr || IHyperspace::IsHyperspaceActive(&ship))
        {
            return;
        }
        const IFormationMember* member = ship.GetIFormationMemberPtr();
        Entity* formationEntity = member != nullptr ? member->GetFormation() : nullptr;
        if (IFormation* formation = formationEntity != nullptr ? formationEntity->GetIFormationPtr() : nullptr)
        {
            formation->SetAttackMode(attackMode);
        }
        if (Galaxy* galaxy = ship.GetGalaxy())
        {
            galaxy->GetSelectionNotices().RefreshActionGrid();
        }
        Entity* lastTarget = order->GetLastOrderTarget();
        if (AttackMemberBody(ship) == target)
        {
            // The ship has arrived. Its orders are cleared only if the last one points to
            // something at another body and would take it away again; orders for things at the
            // target itself are kept.
            if (lastTarget != nullptr && UnitQueries::CurrentOrbitBodyOf(*lastTarget) != target)
            {
                AttackClearOrders(ship, !attackMode);
            }
            return;
        }
        bool go = true;
        const IPlayer* owner = OwnerPlayerOf(&ship);
        // Pirate raiders skip the check for blocked departure and always go.
        if (owner == nullptr || !owner->IsPirateRaider())
        {
            const IBuffContainer* buffs = ship.GetIBuffContainerPtr();
            const bool slowed =
                buffs != nullptr && buffs->GetFloatModifierAsMultiplier(BuffEntityModifierType::HyperspaceChargeUpRate) < 1.0f;
            const PlayerOrbitBodyInfo* knowledge =
                AttackKnowledge(mission.GetPlayerOwnerIndex(), AttackMemberBody(ship));
            const bool guarded = knowledge != nullptr &&
                                 knowledge->GetLastDetectedFleetInfoOfEnemyEntities().GetRoleValue(FleetInfoRole::StarBase) > 0.0f;
            // Leaving is held up by a slowed hyperspace charge and by an enemy star base at the
            // ship's present body. With both the ship stays and fights; with neither it goes.
            if (slowed && guarded)
            {
                go = false;
            }
            else if (slowed || guarded)
            {
                const IMission* mission = IMission::GetCurrentMission(ship);
                const Entity* deciding = mission != nullptr ? mission->GetOwner() : AttackMemberBody(ship);
                // With just one obstacle the parity of an entity ID decides: 42 goes, 43 stays.
                // The mission's ID is used if there is one, so all its ships choose alike and
                // choose the same on every update; others go by the ID of the body they are at.
                go = deciding != nullptr && deciding->GetEntityID() % 2 == 0;
            }
        }
        if (lastTarget != target)
        {
            if (go)
            {
                const IMove* move = ship.GetIMovePtr();
                order->PushMoveToleranceOrder(target, move != nullptr ? move->GetArrivalDistance(target) : 0.0f,
                                              attackMode ? 1 : 0);
            }
        }
        else if (!go)
        {
            AttackClearOrders(ship, !attackMode);
        }
    }

    void Mission_AttackPlanet::AttackStep()
    {
        Entity* target = GetTarget();
        // Repeated on each attack update, so members who joined later or were left behind are
        // brought in too. It runs before the bombing orders because it may clear orders, which
        // would otherwise remove a bombing run just given.
        SendGroupToTarget(*this, target, true, GetRoster());
        if (target == nullptr)
        {
            return;
        }
        const bool enemy = IsTargetEnemy();
        for (Entity* member : GetRoster())
        {
            if (!IsAtTarget(*member) || !IsAttackBomber(*member))
            {
                continue;
            }
            IOrder* order = member->GetIOrderPtr();
            const IBombPlanet* bomb = member->GetIBombPlanetPtr();
            if (order == nullptr)
            {
                continue;
            }
            // A bomber already working on this planet is left alone, so its run is not restarted
            // on each update.
            if (enemy && (bomb == nullptr || bomb->GetTarget() != target))
            {
                order->PushBombOrder(target, 1);
            }
            else if (!enemy && order->GetCurrentOrderType() == int(Order::BOMB))
            {
                order->ClearOrdersAndLeaveFormation();
            }
        }
        if (enemy)
        {
            BombStep();
        }
    }

    // Capital ships bomb only when the target is a planet and no enemy strength is known there; as
    // soon as some is detected they break off and are free to fight. Call it only with a target
    // set, since the pointer is used without a test; AttackStep has made sure of that.
    void Mission_AttackPlanet::BombStep()
    {
        Entity* target = GetTarget();
        const FleetInfo* enemy = EnemyFleetAtTarget();
        const bool noEnemyUnits = target->GetIPlanetPtr() != nullptr && (enemy == nullptr || !(enemy->GetTotal() > 0.0f));
        for (Entity* member : GetRoster())
        {
            IOrder* order = member->GetIOrderPtr();
            if (member->GetICapitalShipPtr() == nullptr || !IsAtTarget(*member) || order == nullptr)
            {
                continue;
            }
            if (noEnemyUnits)
            {
                if (order->GetCurrentOrderType() != int(Order::BOMB))
                {
                    order->PushBombOrder(target, 1);
                }
            }
            else if (order->GetCurrentOrderType() == int(Order::BOMB))
            {
                order->ClearOrdersAndLeaveFormation();
            }
        }
    }

    // Takes anti-mine frigates out of their fleet when the body they are at is known to hold enemy
    // mines. That is judged where each ship is, so it applies at a staging point as well as at the
    // target.
    void Mission_AttackPlanet::DetachAntiMineFrigates()
    {
        EntityList leaving;
        for (Entity* member : GetRoster())
        {
            const IFleetMember* fleetMember = member->GetIFleetMemberPtr();
            const PlayerOrbitBodyInfo* knowledge = KnowledgeOf(AttackMemberBody(*member));
            if (IsFrigateAntiMine(member) && fleetMember != nullptr && fleetMember->GetFleet() != nullptr &&
                knowledge != nullptr && knowledge->GetLastDetectedFleetInfoOfEnemyEntities().HasMines())
            {
                leaving.PushBack(member);
            }
        }
        // The ships are gathered first and removed afterwards, so no fleet changes while the
        // roster is still being examined.
        for (Entity* member : leaving)
        {
            if (IFleet* fleet = member->GetIFleetMemberPtr()->GetFleet()->GetIFleetPtr())
            {
                fleet->RemoveShip(member, true);
            }
        }
    }

    // A null body means the whole group wherever it is. Without force, ships in combat keep their
    // present range, so a fight already begun is not broken off by the change.
    void Mission_AttackPlanet::SetAutoAttackRangeAt(const EntityList& group, const Entity* orbitBody,
                                                    AutoAttackRange::Enum range, bool force)
    {
        for (Entity* member : group)
        {
            IAttacker* attacker = member->GetIAttackerPtr();
            if (attacker == nullptr || (orbitBody != nullptr && AttackMemberBody(*member) != orbitBody))
            {
                continue;
            }
            if (force || !attacker->IsInCombat())
            {
                attacker->SetAutoAttackRange(GetPlayerOwnerIndex(), range);
            }
        }
    }

    // Shows for each armor type the defenders' hit points and the time the roster needs to destroy
    // them, then the same for the roster against the defenders. Each type is put alone into an
    // otherwise empty fleet, so the time printed belongs to that type only.
    void Mission_AttackPlanet::GetArmorDebugLines(DebugTextRender::StringList& lines) const
    {
        const PlayerOrbitBodyInfo* knowledge = KnowledgeOf(GetTarget());
        const FleetInfo defenders =
            knowledge != nullptr ? knowledge->GetLastDetectedFleetInfoOfEnemyEntities() : FleetInfo();
        FleetInfo roster;
        for (const Entity* member : GetRoster())
        {
            AttackAddShip(roster, *member, GetPlayerOwner());
        }
        for (int armor = 0; armor < ArmorType::EnumSize; ++armor)
        {
            FleetInfo defenderArmor;
            defenderArmor.SetCombatHitPoints(ArmorType::Enum(armor), defenders.GetCombatHitPoints(ArmorType::Enum(armor)));
            FleetInfo rosterArmor;
            rosterArmor.SetCombatHitPoints(ArmorType::Enum(armor), roster.GetCombatHitPoints(ArmorType::Enum(armor)));
            const auto time = [](const FleetInfo& hp, const FleetInfo& attacker) {
                const float t = hp.GetTimeToDestroy(attacker);
                // The largest float stands for "cannot be destroyed" and would fill the line with
                // digits, so 9999 is printed instead.
                return t == FLT_MAX ? 9999.0f : t;
            };
            DebugTextRender::PrintWithColors(lines, u"Armor %s HpD %.02f TkD %.02f HpA %.02f TkA %.02f",
                                             ArmorType::ToName(armor),
                                             double(defenderArmor.GetCombatHitPoints(ArmorType::Enum(armor))),
                                             double(time(defenderArmor, roster)),
                                             double(rosterArmor.GetCombatHitPoints(ArmorType::Enum(armor))),
                                             double(time(rosterArmor, defenders)));
        }
    }

    void Mission_AttackPlanet::RenderDebug() const
    {
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(CameraID::Main);
        const ISpatial* spatial = GetTarget() != nullptr ? GetTarget()->GetISpatialPtr() : nullptr;
        if (camera == nullptr || !camera->IsActive() || spatial == nullptr)
        {
            return;
        }
        // The target's position is taken relative to the camera before it is projected, and a
        // target off the screen draws nothing.
        const GalaxyViewCamera::Projection projection =
            camera->Project(camera->GetPosition().GetVectorToPrecise(spatial->GetPosition()));
        if (!projection.isOnScreen)
        {
            return;
        }
        DebugTextRender::StringList lines;
        GetArmorDebugLines(lines);
        DebugTextRender::RenderStrings(lines, projection.screenPoint, DebugTextRender::Placement::TopLeft, false,
                                       u'\t');
    }
}

KVAR_ENTITY_CLASS_FACTORY(MissionAttackPlanet, Mission_AttackPlanet, Mission_AttackPlanetDef)
