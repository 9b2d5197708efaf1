/*
 * Turns one attack type at a time into missions for a player. UpdateAttackType has CollectTargets
 * gather candidates, IsValidAttackTarget filter them and IsBetterTarget sort them, then starts a
 * mission for each target unless one with at least the same priority already runs. The judgements
 * rest largely on what the player last detected at the target's orbit body, not on the true state
 * there. Apart from this, UpdateIdleFrigates and ResetAutoAttackRanges set how far ships attack by
 * themselves, and the first also sends endangered non-combat frigates into retreat, with
 * IsCombatShip drawing the line.
 */
#include "Game/AI/PlayerAttackAI.h"

#include "Engine/DataStructures/PrefetchAheadRange.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/FrigateRoles.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IMissionAttackPlanet.h"
#include "Game/Entity/Interfaces/IMissionRosterMember.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/PlanetPredicates.h"
#include "Game/Entity/Support/AutoAttackRange.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Support/PlanetUpgrade.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/PathFinder.h"
#include "Game/Player/HasPlayerSide.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/MissionManagement.h"
#include "Game/Player/PlayerSystem.h"

#include <utility>

namespace Kvar
{
    namespace
    {
        // The galaxy's route finder, NULL without a galaxy.
        PathFinder* RouteFinderOf(const Entity* playerEntity)
        {
            Galaxy* galaxy = playerEntity != nullptr ? GalaxyOf(playerEntity) : nullptr;
            return galaxy != nullptr ? &galaxy->GetPathFinder() : nullptr;
        }

        // What the player knows of the body the target sits at (the target
        // itself for an orbit body); NULL for none.
        const PlayerOrbitBodyInfo* AttackKnowledgeOf(const Entity& target, int playerIndex)
        {
            const Entity* body = &target;
            if (target.GetIOrbitBodyPtr() == nullptr)
            {
                const IChild* child = target.GetIChildPtr();
                body = child != nullptr ? child->GetOrbitBody() : nullptr;
            }
            const IOrbitBody* orbitBody = body != nullptr ? body->GetIOrbitBodyPtr() : nullptr;
            return orbitBody != nullptr ? orbitBody->GetConstPlayerOrbitBodyInfo(playerIndex) : nullptr;
        }

        // Modules have owners of their own, so a player can hold some at a planet that is not his.
        // IsValidAttackTarget uses this to let him defend such a planet.
        bool HasAttackPlanetModulesOf(const Entity& planet, int playerIndex)
        {
            const IPlanet* part = planet.GetIPlanetPtr();
            if (part == nullptr)
            {
                return false;
            }
            for (const Entity* module : part->GetPlanetModules())
            {
                if (IPlayerOwned::GetEntityPlayerOwnerIndex(module) == playerIndex)
                {
                    return true;
                }
            }
            return false;
        }

        // A mission entity stands for its target.
        const Entity* AttackTargetOfEntity(const Entity* entity)
        {
            // Lets IsBetterTarget compare missions and planets alike. NULL passes through as NULL.
            const IMission* mission = entity != nullptr ? entity->GetIMissionPtr() : nullptr;
            return mission != nullptr ? mission->GetTarget() : entity;
        }

        // Read from the home path flag of the planet's upgrades; an entity without a planet part
        // or upgrades is no homeworld.
        bool IsAttackHomeworld(const Entity& planet)
        {
            const IPlanet* part = planet.GetIPlanetPtr();
            const PlanetUpgrade* upgrade = part != nullptr ? part->GetPlanetUpgrade() : nullptr;
            return upgrade != nullptr && upgrade->GetHomePathFlag();
        }

        // Here the candidates come from the player's running missions of another type, so an orbit
        // is cleared where a capture or colonize mission is already heading.
        void AppendAttackMissionTargets(EntityList& out, const Entity& playerEntity, const MissionManagement& missions,
                                  MissionType::Enum missionType, AIAttackType::Enum type)
        {
            EntityList found;
            missions.CollectMissions(found, missionType);
            for (const Entity* entity : found)
            {
                // The mission part is used unchecked, which relies on CollectMissions delivering
                // mission entities. A NULL target is refused by IsValidAttackTarget, so none gets
                // into the output.
                Entity* target = entity->GetIMissionPtr()->GetTarget();
                if (PlayerAttackAI::IsValidAttackTarget(playerEntity, target, type))
                {
                    out.PushBack(target);
                }
            }
        }
    }

    void PlayerAttackAI::UpdateAttackType(AIAttackType::Enum type)
    {
        IPlayer* player = PlayerOf(m_pOwner);
        if (player == nullptr)
        {
            return;
        }
        EntityList targets;
        CollectTargets(targets, type);
        // CollectTargets has by now done its own mission clean-up, so returning here skips just
        // the starting of new missions.
        if (targets.IsEmpty())
        {
            return;
        }
        const int playerIndex = player->GetPlayerIndex();
        // Missions start in this order, so the better targets are served first.
        targets.Sort([playerIndex, type](const Entity* first, const Entity* second)
                     { return IsBetterTarget(first, second, playerIndex, type); });
        MissionManagement& missions = player->GetMissionManagement();
        for (Entity* target : targets)
        {
            const float priority = GetAttackPriority(*target, type, *m_pOwner);
            // Looked up before the new mission starts, because afterwards a search for the same
            // target and type could find either of the two.
            Entity* existing = missions.FindMission(target, MissionType::AttackPlanet);
            // Equal priority keeps the running mission. One at 10 stays when the new value is 10
            // and gives way at 11, so a target is not restarted on each update without a gain.
            if (existing != nullptr && !(existing->GetIMissionPtr()->GetPriority() < priority))
            {
                continue;
            }
            missions.StartAttackPlanetMission(target, type, playerIndex, false);
            if (existing != nullptr)
            {
                missions.RemoveMission(*existing);
            }
        }
    }

    // Works in two ways. AttackPlanet, AttackQuest and ClearOrbit fill the candidates and go on to
    // the shared filter and mission clean-up at the end; the other types write straight to the
    // output and return, so that clean-up does not run for them.
    void PlayerAttackAI::CollectTargets(EntityList& out, AIAttackType::Enum type)
    {
        IPlayer* player = PlayerOf(m_pOwner);
        if (player == nullptr)
        {
            return;
        }
        const int playerIndex = player->GetPlayerIndex();
        MissionManagement& missions = player->GetMissionManagement();
        EntityList candidates;
        switch (type)
        {
        case AIAttackType::AttackPlanet:
        case AIAttackType::AttackQuest:
        {
            // The nearest non-pirate ring first, the nearest pirate ring after it.
            player->FindPlanetsNearOwnedPlanets(candidates, IsPlanetAttackableExcludePirates(playerIndex), true);
            EntityList pirates;
            player->FindPlanetsNearOwnedPlanets(pirates, IsPlanetAttackableOnlyPirates(playerIndex), true);
            candidates.Append(pirates);
            break;
        }
        case AIAttackType::DefendPlanet:
        {
            // The checks change nothing a route search reads: the
            // reachability searches share what they learn.
            const PathFinder::UnchangedWorld unchanged(RouteFinderOf(m_pOwner));
            // Just the player's own planets are looked at, though IsValidAttackTarget would admit
            // others as well. Being friendly, they need a known threat to pass.
            for (Entity* planet : player->GetOwnedPlanets())
            {
                if (IsValidAttackTarget(*m_pOwner, planet, type))
                {
                    out.PushBack(planet);
                }
            }
            return;
        }
        case AIAttackType::ClearOrbit:
            player->FindPlanetsNearOwnedPlanets(candidates, IsPlanetClearable(playerIndex), true);
            // The player's own planets join the list as well; the filter keeps those with
            // attackable enemies, and GetAttackPriority ranks them above foreign orbits.
            for (Entity* planet : player->GetOwnedPlanets())
            {
                candidates.PushBack(planet);
            }
            break;
        case AIAttackType::ClearOrbitForCaptureResources:
            AppendAttackMissionTargets(out, *m_pOwner, missions, MissionType::CaptureResources, type);
            return;
        case AIAttackType::ClearOrbitForColonize:
            AppendAttackMissionTargets(out, *m_pOwner, missions, MissionType::Colonize, type);
            return;
        default:
            VerifyText(false, u"false");
            return;
        }
        {
            // The extra block ends this promise of an unchanged world before the missions are
            // finished below, as that call may change what the promise covers.
            const PathFinder::UnchangedWorld unchanged(RouteFinderOf(m_pOwner));
            for (Entity* candidate : candidates)
            {
                if (IsValidAttackTarget(*m_pOwner, candidate, type))
                {
                    out.PushBack(candidate);
                }
            }
        }
        // Gets the unfiltered candidates, not the output. A planet that fails the filter for the
        // moment, say because no threat is known there now, is therefore still in the list handed
        // over.
        missions.FinishAttackMissionsNotTargeting(type, candidates);
    }

    // Decides first by side, then by attack type, and asks for a route last. A type missing from
    // the switch of its side is not valid, so an enemy's planet is never one to defend or to clear
    // for colonizing.
    bool PlayerAttackAI::IsValidAttackTarget(const Entity& playerEntity, const Entity* target, AIAttackType::Enum type)
    {
        const IPlayer* player = PlayerOf(&playerEntity);
        if (target == nullptr || player == nullptr)
        {
            return false;
        }
        const int playerIndex = player->GetPlayerIndex();
        // The friendship is asked once: an enemy is a side that is not friendly.
        const bool friendly = player->IsFriendly(target);
        // Leaves three cases: friendly, enemy, and a target without a player side, which is
        // neither. The second switch below handles the first and the last, so !friendly there
        // means that nobody holds the target.
        const bool enemy = !friendly && HasPlayerSide(target);
        const PlayerOrbitBodyInfo* info = AttackKnowledgeOf(*target, playerIndex);
        // Having no knowledge of the body counts as no threat.
        const bool threats = info != nullptr && info->GetAttackableEnemyChildCount() > 0;
        const bool requested = player->GetDiplomacyAI().GetAllyRequestManager().IsServing(target);
        bool valid = false;
        if (enemy)
        {
            switch (type)
            {
            case AIAttackType::AttackPlanet:
                valid = true;
                break;
            case AIAttackType::ClearOrbit:
            case AIAttackType::ClearOrbitForCaptureResources:
                valid = threats;
                break;
            case AIAttackType::AllyRequestAttackPlanet:
                valid = requested;
                break;
            default:
                break;
            }
        }
        else
        {
            const MissionManagement& missions = player->GetMissionManagement();
            switch (type)
            {
            case AIAttackType::AttackPlanet:
                // A friendly target needs a threat in its orbit, while one without a side
                // qualifies as it is.
                valid = threats || !friendly;
                break;
            case AIAttackType::DefendPlanet:
                // Comes down to two cases: a friendly planet needs a known threat, and a planet
                // without a side needs modules of the player but no threat.
                valid = target->GetIPlanetPtr() != nullptr &&
                        (friendly || HasAttackPlanetModulesOf(*target, playerIndex)) && (threats || !friendly);
                break;
            case AIAttackType::ClearOrbit:
                valid = threats;
                break;
            case AIAttackType::ClearOrbitForCaptureResources:
                valid = missions.FindMission(target, MissionType::CaptureResources) != nullptr && threats;
                break;
            case AIAttackType::ClearOrbitForColonize:
                // A friendly target needs a known threat, with or without a colonize mission. One
                // without a side needs the mission and no threat, so it qualifies even with an
                // empty orbit.
                valid = (missions.FindMission(target, MissionType::Colonize) != nullptr || friendly) &&
                        (threats || !friendly);
                break;
            case AIAttackType::AllyRequestAttackPlanet:
                valid = !friendly && threats;
                break;
            case AIAttackType::AllyRequestDefendPlanet:
                valid = requested;
                break;
            default:
                break;
            }
        }
        // The route question comes last and is skipped for a target already refused, which saves a
        // search. CollectTargets wraps its own loops in UnchangedWorld so that these searches can
        // share results.
        return valid && player->IsReachableFromOwnedPlanets(target);
    }

    // Serves as the sort order, so it answers true only if the first is strictly better; a tie
    // gives false both ways round.
    bool PlayerAttackAI::IsBetterTarget(const Entity* planet1, const Entity* planet2, int playerIndex,
                                        AIAttackType::Enum type)
    {
        planet1 = AttackTargetOfEntity(planet1);
        planet2 = AttackTargetOfEntity(planet2);
        const IPlayer* owner1 = planet1 != nullptr ? OwnerPlayerOf(planet1) : nullptr;
        // A target compared with itself must give false for the sort to work. The same test
        // catches two NULLs before the check below would report them. A target owned by a pirate
        // raider is never the better one.
        if ((owner1 != nullptr && owner1->IsPirateRaider()) || planet1 == planet2)
        {
            return false;
        }
        if (!VerifyText(planet1 != nullptr && planet2 != nullptr, u"pPlanet1 != 0 && pPlanet2 != 0"))
        {
            return false;
        }
        const PlayerOrbitBodyInfo* info1 = AttackKnowledgeOf(*planet1, playerIndex);
        const PlayerOrbitBodyInfo* info2 = AttackKnowledgeOf(*planet2, playerIndex);
        switch (type)
        {
        case AIAttackType::AttackPlanet:
        case AIAttackType::ClearOrbit:
        case AIAttackType::ClearOrbitForCaptureResources:
        case AIAttackType::ClearOrbitForColonize:
        {
            // The weaker detected fleet wins. A body without knowledge counts as 0, so it goes
            // ahead of one with a known fleet of 300.
            const float enemy1 = info1 != nullptr ? info1->GetLastDetectedEnemyFleetTotal() : 0.0f;
            const float enemy2 = info2 != nullptr ? info2->GetLastDetectedEnemyFleetTotal() : 0.0f;
            return enemy2 > enemy1;
        }
        case AIAttackType::DefendPlanet:
        {
            const bool isPlanet1Homeworld = IsAttackHomeworld(*planet1);
            const bool isPlanet2Homeworld = IsAttackHomeworld(*planet2);
            VerifyText(!(isPlanet1Homeworld && isPlanet2Homeworld), u"!(isPlanet1Homeworld && isPlanet2Homeworld)");
            const float population1 = info1 != nullptr ? info1->GetLastDetectedMaxPopulation() : 0.0f;
            const float population2 = info2 != nullptr ? info2->GetLastDetectedMaxPopulation() : 0.0f;
            // A homeworld wins whatever its population: one of 100 goes ahead of another planet of
            // 200. Between two ordinary planets the larger detected maximum wins, and equal ones
            // tie.
            return isPlanet1Homeworld || (!isPlanet2Homeworld && population2 < population1);
        }
        default:
            VerifyText(false, u"false");
            return false;
        }
    }

    // The values form a ladder: attack 10, clearing for capture or colonizing 12, the player's own
    // orbit 14, defence 15, ally requests 16, quests 20. The bonus of 1 for a near target reorders
    // within a step but does not reach the next one, as 11 < 12 and 13 < 14. Keep these gaps when
    // changing a value, since UpdateAttackType replaces a mission as soon as the new priority is
    // higher.
    float PlayerAttackAI::GetAttackPriority(const Entity& target, AIAttackType::Enum type, const Entity& playerEntity)
    {
        const IPlayer* player = PlayerOf(&playerEntity);
        const Entity* crowded = player != nullptr ? player->GetSensorInfo().GetStarWithMostShips() : nullptr;
        const IChild* child = target.GetIChildPtr();
        // Near means at the star where the player's sensor info counts the most ships. Without
        // such a star or a child part there is no bonus.
        const bool near = crowded != nullptr && child != nullptr && child->GetStar() == crowded;
        switch (type)
        {
        case AIAttackType::AttackPlanet:
            return near ? 11.0f : 10.0f;
        case AIAttackType::DefendPlanet:
            return 15.0f;
        case AIAttackType::ClearOrbit:
            if (player != nullptr && IPlayerOwned::GetEntityPlayerOwnerIndex(&target) == player->GetPlayerIndex())
            {
                return 14.0f;
            }
            return near ? 11.0f : 10.0f;
        case AIAttackType::ClearOrbitForCaptureResources:
        case AIAttackType::ClearOrbitForColonize:
            return near ? 13.0f : 12.0f;
        case AIAttackType::AllyRequestAttackPlanet:
        case AIAttackType::AllyRequestDefendPlanet:
            return 16.0f;
        case AIAttackType::AttackQuest:
            return 20.0f;
        default:
            VerifyText(false, u"false");
            return -1.0f;
        }
    }

    // Handles frigates that no mission has claimed. All of them lose their automatic attack range;
    // those that are not combat ships also retreat from danger and are released once it has
    // passed.
    void PlayerAttackAI::UpdateIdleFrigates()
    {
        IPlayer* player = PlayerOf(m_pOwner);
        if (player == nullptr)
        {
            return;
        }
        const int playerIndex = player->GetPlayerIndex();
        // Orders and ranges change no owner, so the owned list holds still.
        for (Entity* frigate : PrefetchAheadRange(player->GetOwnedFrigates()))
        {
            const IMissionRosterMember* member = frigate->GetIMissionRosterMemberPtr();
            if (IDamage::IsEntityDead(frigate) || (member != nullptr && member->GetMission() != nullptr))
            {
                continue;
            }
            if (IAttacker* attacker = frigate->GetIAttackerPtr())
            {
                // Set ahead of the combat test below, so idle combat frigates get the range None
                // as well. It stays until something sets another, as ResetAutoAttackRanges does.
                attacker->SetAutoAttackRange(playerIndex, AutoAttackRange::None);
            }
            const IChild* child = frigate->GetIChildPtr();
            Entity* body = child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, false) : nullptr;
            IOrder* order = frigate->GetIOrderPtr();
            // With the four allowances off, a frigate that is purely siege, scout, anti-module or
            // anti-mine is no combat ship and goes on to the retreat check. A ship that cannot
            // hyperspace is left where it is.
            if (IsCombatShip(*frigate, false, false, false, false) || !IHyperspace::CanEntityHyperspace(*frigate) ||
                body == nullptr || order == nullptr)
            {
                continue;
            }
            bool danger = false;
            if (body->GetIPlanetPtr() != nullptr)
            {
                // The orbit body part needs no test, because the ancestor was searched for by that
                // very type.
                const PlayerOrbitBodyInfo* info = body->GetIOrbitBodyPtr()->GetConstPlayerOrbitBodyInfo(playerIndex);
                danger = info != nullptr && info->GetLastDetectedFleetInfoOfEnemyEntities().HasAny();
            }
            else
            {
                // Away from a planet the detected fleets are not consulted; recent damage to the
                // ship itself is the sign of danger.
                const IDamage* damage = frigate->GetIDamagePtr();
                danger = damage != nullptr && damage->WasRecentlyDamaged();
            }
            if (danger)
            {
                order->PushRetreatOrderIfNeeded();
            }
            else if (order->GetCurrentOrder() == Order::Retreat)
            {
                // Reached just when the current order is a retreat, so a frigate busy with
                // something else keeps its queue. Without this step a retreat would go on after
                // the danger has ended.
                order->ClearOrdersAndLeaveFormation();
            }
        }
    }

    void PlayerAttackAI::ResetAutoAttackRanges()
    {
        IPlayer* player = PlayerOf(m_pOwner);
        if (player == nullptr)
        {
            return;
        }
        const int playerIndex = player->GetPlayerIndex();
        // Capital ships are included although UpdateIdleFrigates leaves them alone, and ships on
        // missions are not skipped. For an idle frigate the function that ran last decides its
        // range, so the order of the two calls matters.
        for (const EntityList* ships : {&player->GetOwnedFrigates(), &player->GetOwnedCapitalShips()})
        {
            for (Entity* ship : *ships)
            {
                if (IAttacker* attacker = ship->GetIAttackerPtr())
                {
                    attacker->SetAutoAttackRange(playerIndex, AutoAttackRange::GravityWell);
                }
            }
        }
    }

    // The four flags admit frigates of special roles that otherwise do not count as combat ships.
    // They have no effect on capital ships, which need just the ability to attack.
    bool PlayerAttackAI::IsCombatShip(const Entity& entity, bool allowSiege, bool allowScout, bool allowAntiModule,
                                      bool allowAntiMine)
    {
        const IAttacker* attacker = entity.GetIAttackerPtr();
        // Something that cannot move to its target is ruled out before its kind is asked.
        if (attacker == nullptr || !attacker->CanMoveToAttack())
        {
            return false;
        }
        if (entity.GetICapitalShipPtr() != nullptr)
        {
            return CanEntityAttack(&entity);
        }
        const IFrigate* frigate = entity.GetIFrigatePtr();
        const IFrigateDefinition* definition = frigate != nullptr ? frigate->GetFrigateDef() : nullptr;
        if (definition == nullptr)
        {
            return false;
        }
        // Every term is a plain query, so the roles go first and the weapon
        // and cargo tests are asked only of a frigate that a role would admit:
        // the recruitment passes ask this of every ship in sight.
        bool roleAllowed = false;
        // One admitting role is enough. For a frigate with the roles Scout and Light and
        // allowScout off, Scout gives false, the loop goes on, and Light then asks
        // CanEntityAttack. A role not listed leaves the result as it was.
        for (const FrigateRoleType::Enum role : definition->roles)
        {
            switch (role)
            {
            case FrigateRoleType::Light:
            case FrigateRoleType::Lrm:
            case FrigateRoleType::AntiFighter:
            case FrigateRoleType::Heavy:
            case FrigateRoleType::Support:
            case FrigateRoleType::Raider:
                roleAllowed = CanEntityAttack(&entity);
                break;
            case FrigateRoleType::Scout:
                roleAllowed = allowScout;
                break;
            case FrigateRoleType::AntiModule:
                roleAllowed = allowAntiModule;
                break;
            case FrigateRoleType::Carrier:
                // Carriers pass without the attack test that the roles above must meet, so one
                // without weapons of its own still counts.
                roleAllowed = true;
                break;
            case FrigateRoleType::Siege:
                roleAllowed = allowSiege;
                break;
            case FrigateRoleType::AntiMine:
                roleAllowed = allowAntiMine;
                break;
            default:
                break;
            }
            if (roleAllowed)
            {
                break;
            }
        }
        // A cargo or constructor ship is refused even if one of its roles was admitted.
        return roleAllowed && !IsCargoOrConstructorShip(&entity);
    }
}
