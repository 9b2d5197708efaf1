/*
 * Picks, guards and sends the one unit a mission works with. Nothing is kept here between calls:
 * the unit lives in the mission's roster and its travel in its own orders, so each step reads both
 * afresh. PrepareRouteSecuredUnit recruits and then clears the way, while PrepareDefenceUnit first
 * checks that the target is still threatened and then recruits. Both end in UnitWithSafeRoute,
 * which returns the unit or holds it back. Once a unit is returned, MoveToTarget can bring it to
 * the target's well. Several steps may finish the mission or empty its roster, so IsDone and the
 * roster are tested again between them.
 */
#include "Game/AI/SingleUnitMission.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/ICapitalShipDefinition.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IMissionAttackPlanet.h"
#include "Game/Entity/Interfaces/IMissionBuildMines.h"
#include "Game/Entity/Interfaces/IMissionBuildStarBase.h"
#include "Game/Entity/Interfaces/IMissionCaptureResources.h"
#include "Game/Entity/Interfaces/IMissionColonize.h"
#include "Game/Entity/Interfaces/IMissionFosterRelationships.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/IsFrigateWithRole.h"
#include "Game/Entity/Support/EntityOrbitBody.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/PathFinderParams.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/MissionManagement.h"

namespace Kvar
{
    namespace
    {
        // NULL for an entity that is no orbit body, so callers must allow for missing knowledge.
        const PlayerOrbitBodyInfo* OwnersKnowledgeOf(const IMission& mission, const Entity& body)
        {
            const IOrbitBody* orbitBody = body.GetIOrbitBodyPtr();
            return orbitBody != nullptr ? orbitBody->GetConstPlayerOrbitBodyInfo(mission.GetPlayerOwnerIndex())
                                        : nullptr;
        }

        // Works from what the mission's player last detected, not from what is really there. A
        // body without knowledge counts as showing no enemies.
        bool ShowsEnemyUnits(const IMission& mission, const Entity& body)
        {
            const PlayerOrbitBodyInfo* knowledge = OwnersKnowledgeOf(mission, body);
            return knowledge != nullptr && knowledge->GetLastDetectedFleetInfoOfEnemyEntities().HasAny();
        }

        Entity* OrderSegmentTargetOf(const IOrder::OrderSegment* segment)
        {
            return segment != nullptr ? segment->m_target : nullptr;
        }
    }

    // The kinds are tried in turn and the first part found is returned. The last one is returned
    // untested, so a mission of another kind yields NULL and callers have to check for it.
    const ISingleUnitMission* SingleUnitMission::RouteSideOf(const IMission& mission)
    {
        const Entity& entity = *mission.GetOwner();
        if (const ISingleUnitMission* colonize = entity.GetIMissionColonizePtr())
        {
            return colonize;
        }
        if (const ISingleUnitMission* capture = entity.GetIMissionCaptureResourcesPtr())
        {
            return capture;
        }
        if (const ISingleUnitMission* starBase = entity.GetIMissionBuildStarBasePtr())
        {
            return starBase;
        }
        if (const ISingleUnitMission* mines = entity.GetIMissionBuildMinesPtr())
        {
            return mines;
        }
        return entity.GetIMissionFosterRelationshipsPtr();
    }

    bool SingleUnitMission::IsBodyDangerous(const IMission& mission, const Entity& body, bool exemptTarget)
    {
        // The target is exempt by identity, and only when the caller asks for it; every other
        // non-star body is judged by the detected enemies.
        if (body.GetIStarPtr() != nullptr || (exemptTarget && &body == mission.GetTarget()))
        {
            return false;
        }
        return ShowsEnemyUnits(mission, body);
    }

    // Fills route with the bodies the path finder returns for the unit's way to the mission's
    // target. False means that a needed part is missing, that the unit is in no well or that the
    // search failed; in the first two cases route is left as it was passed in.
    bool SingleUnitMission::FindRoute(const IMission& mission, const Entity& unit, bool avoid, EntityList& route)
    {
        Entity* target = mission.GetTarget();
        Galaxy* galaxy = GalaxyOf(mission.GetOwner());
        if (target == nullptr || target->GetIOrbitBodyPtr() == nullptr || galaxy == nullptr ||
            unit.GetIHyperspacePtr() == nullptr || unit.GetIOrderPtr() == nullptr)
        {
            return false;
        }
        PathFinderParams params(target, const_cast<Entity*>(&unit));
        params.player = mission.GetPlayerOwner();
        params.requestKind = 2;
        params.usePhaseGates = true;
        params.useTravelledWormHoles = true;
        params.failIfUnexplored = true;
        params.failIfStarTravelResearchNeeded = true;
        // With avoid set, the search fails on enemy planets and on those marked for retreat.
        // SecureRoute passes false, because it needs the route that leads through such bodies in
        // order to have them cleared.
        params.failIfEnemyPlanetFound = avoid;
        params.failIfAssemblyStateRetreatPlanetFound = avoid;
        // A unit in no gravity well has no route.
        return params.GetSource() != nullptr && galaxy->FindPath(route, params) == PathFindResult::Success;
    }

    // False has two meanings: a route without danger, or no route at all. A caller that needs a
    // usable route must establish separately that one exists.
    bool SingleUnitMission::IsRouteDangerous(const IMission& mission, const Entity& unit, bool avoid,
                                             bool exemptTarget)
    {
        EntityList route;
        if (!FindRoute(mission, unit, avoid, route))
        {
            return false;
        }
        for (const Entity* body : route)
        {
            if (IsBodyDangerous(mission, *body, exemptTarget))
            {
                return true;
            }
        }
        return false;
    }

    // A dead unit is refused before its mission is looked at, while a unit without a damage part
    // passes this test. A unit with no mission is free.
    bool SingleUnitMission::IsFreeOrRecruitable(const IMission& mission, const Entity& unit)
    {
        const IDamage* damage = unit.GetIDamagePtr();
        if (damage != nullptr && damage->IsDead())
        {
            return false;
        }
        const IMission* current = IMission::GetCurrentMission(unit);
        if (current == nullptr)
        {
            return true;
        }
        const bool mayLeave = IMission::IsOnPirateDuty(unit, mission) || IMission::IsAtHotTarget(mission, unit) ||
                              IMission::Outranks(unit, mission) || IMission::IsSpareMember(unit, mission);
        // One reason to leave is enough, but each of the three bars is final. For example, a unit
        // that this mission outranks still stays where it is while it is at the hot target of its
        // current mission.
        return mayLeave && !IMission::AttacksPirates(mission) && !IMission::HoldsDefence(unit, mission) &&
               !IMission::IsAtHotTarget(*current, unit);
    }

    bool SingleUnitMission::IsCandidate(const IMission& mission, const Entity& unit)
    {
        if (IsFreeOrRecruitable(mission, unit))
        {
            return true;
        }
        // The way that does not look at the dead flag: a unit stuck on a
        // same-kind mission without a safe route moves to one with a route.
        const IMission* current = IMission::GetCurrentMission(unit);
        // The unit must serve a different mission of the same kind; without the identity test a
        // mission could recruit its own member.
        if (current == nullptr || current == &mission || current->GetMissionType() != mission.GetMissionType())
        {
            return false;
        }
        const ISingleUnitMission* theirs = RouteSideOf(*current);
        const ISingleUnitMission* mine = RouteSideOf(mission);
        return theirs != nullptr && mine != nullptr && !theirs->HasSafeRoute(unit) && mine->HasSafeRoute(unit);
    }

    // Index -1 is caught before the lookup, so a body without a known owner can be passed on with
    // that index directly. Known but unexplored bodies give NULL as well.
    const PlayerOrbitBodyInfo* SingleUnitMission::ExploredKnowledge(int playerIndex, const Entity* body)
    {
        const IOrbitBody* orbitBody = body != nullptr ? body->GetIOrbitBodyPtr() : nullptr;
        const PlayerOrbitBodyInfo* knowledge =
            orbitBody != nullptr && playerIndex != -1 ? orbitBody->GetConstPlayerOrbitBodyInfo(playerIndex) : nullptr;
        return knowledge != nullptr && knowledge->IsExplored() ? knowledge : nullptr;
    }

    // Without an entity system the default name is returned, which callers have to test with
    // IsValid before they search for the ability.
    EntityDefName SingleUnitMission::GetColonizeAbility(const Entity& ship)
    {
        return g_EntitySystem != nullptr ? g_EntitySystem->GetColonizeAbility(&ship) : EntityDefName();
    }

    // Unlike a frigate, a capital ship gets no second chance through IsCandidate: it must be free
    // or recruitable, and a safe route is required in each case.
    bool SingleUnitMission::IsColonyCapitalShipCandidate(const IMission& mission, const Entity& ship)
    {
        const ICapitalShip* capitalShip = ship.GetICapitalShipPtr();
        const ICapitalShipDefinition* def = capitalShip != nullptr ? capitalShip->GetCapitalShipDef() : nullptr;
        if (def == nullptr || def->roleType != CapitalShipRoleType::COLONY || !IsFreeOrRecruitable(mission, ship))
        {
            return false;
        }
        const EntityDefName colonize = GetColonizeAbility(ship);
        const IAbilityContainer* abilities = ship.GetIAbilityContainerPtr();
        const Entity* ability = colonize.IsValid() && abilities != nullptr ? abilities->FindAbility(colonize) : nullptr;
        const IAbility* abilityPart = ability != nullptr ? ability->GetIAbilityPtr() : nullptr;
        // Only negative levels are refused; an ability at level 0 still qualifies the ship.
        if (abilityPart == nullptr || abilityPart->GetLevel(UISimulationContext::Simulation) < 0)
        {
            return false;
        }
        const ISingleUnitMission* route = RouteSideOf(mission);
        const IMove* move = ship.GetIMovePtr();
        return route != nullptr && route->HasSafeRoute(ship) && move != nullptr &&
               move->GetCanMoveToStatus(mission.GetTarget(), false, true) == 0;
    }

    // Does nothing while the roster holds a unit, so the unit once chosen is kept and not swapped
    // for a nearer one that turns up later.
    void SingleUnitMission::RecruitSingleUnit(IMission& mission, FrigateRoleType::Enum role)
    {
        Entity* target = mission.GetTarget();
        const Entity* ownerEntity = mission.GetPlayerOwner();
        const IPlayer* owner = PlayerOf(ownerEntity);
        if (!mission.GetRoster().IsEmpty() || target == nullptr || owner == nullptr)
        {
            return;
        }
        Entity* chosen = nullptr;
        float chosenDistance = 0.0f;
        const auto consider = [&](Entity* unit)
        {
            const float distance = GetEntityDistance(*unit, *target, true);
            // The strict comparison keeps the first of equals. With distances 500, 300 and 300 the
            // second unit is chosen and the third does not replace it. Since frigates are
            // considered before capital ships, a frigate also wins a tie against a capital ship.
            if (chosen == nullptr || distance < chosenDistance)
            {
                chosen = unit;
                chosenDistance = distance;
            }
        };
        const IsFrigateWithRole hasRole(role);
        for (Entity* unit : owner->GetOwnedFrigates())
        {
            const IMove* move = unit->GetIMovePtr();
            // The cheap role and movement tests come first; IsCandidate may have to ask two
            // missions for a safe route.
            if (hasRole(unit) && move != nullptr && move->GetCanMoveToStatus(target, false, true) == 0 &&
                IsCandidate(mission, *unit))
            {
                consider(unit);
            }
        }
        if (mission.GetMissionType() == MissionType::Colonize)
        {
            for (Entity* ship : owner->GetOwnedCapitalShips())
            {
                if (IsColonyCapitalShipCandidate(mission, *ship))
                {
                    consider(ship);
                }
            }
        }
        if (chosen == nullptr)
        {
            return;
        }
        // The unit leaves its old roster before it joins the new one, so that two missions do not
        // hold it at once.
        if (IMission* current = IMission::GetCurrentMission(*chosen))
        {
            current->RemoveFromRoster(*chosen);
        }
        mission.AddToRoster(*chosen);
        VerifyText(mission.GetRoster().Size() <= 1, u"GetRoster().Size() <= 1");
    }

    // Looks only at the well the unit is in now. In a dangerous well it may be told to retreat; in
    // a quiet one, orders that would take it elsewhere are dropped so that it waits there. A unit
    // in no well, or without orders, is left as it is and its roster is kept.
    void SingleUnitMission::HoldUnit(IMission& mission, bool starBaseOrMines, bool releaseCapitalShip)
    {
        if (mission.GetRoster().IsEmpty())
        {
            return;
        }
        Entity& unit = **mission.GetRoster().begin();
        const IChild* child = unit.GetIChildPtr();
        Entity* here = child != nullptr ? child->GetOrbitBody() : nullptr;
        IOrder* order = unit.GetIOrderPtr();
        if (here == nullptr || order == nullptr)
        {
            return;
        }
        // The two kinds of caller differ here: for star base and mines, stars and the mission's
        // target are exempt, while for the others any body with detected enemies counts, stars and
        // the target included.
        const bool dangerous =
            starBaseOrMines ? IsBodyDangerous(mission, *here, true) : ShowsEnemyUnits(mission, *here);
        if (dangerous)
        {
            const Entity* leavingFor = order->GetLastOrderTarget();
            // A retreat is pushed only when the last order still ends in this well. If it ends in
            // another well the unit is already on its way out, and a further order is not needed.
            if (leavingFor != nullptr && GetEntityOrbitBody(leavingFor) == here)
            {
                order->PushRetreatOrderIfNeeded();
            }
        }
        else if (const Entity* first = OrderSegmentTargetOf(order->GetFirstOrderSegment()))
        {
            const IChild* firstChild = first->GetIChildPtr();
            const bool leftAlone = starBaseOrMines && (firstChild == nullptr || firstChild->GetParent() == nullptr);
            // Only the first order is checked, as it is the one being carried out. An order with a
            // target inside this well goes on.
            if (!leftAlone && GetEntityOrbitBody(first) != here)
            {
                order->ClearOrdersAndLeaveFormation();
            }
        }
        // This has to stay the last step, since it empties the roster that the unit was taken
        // from. A later RecruitSingleUnit can then choose again, among frigates too.
        if (releaseCapitalShip && unit.GetICapitalShipPtr() != nullptr)
        {
            mission.ClearRoster();
        }
    }

    void SingleUnitMission::SecureRoute(IMission& mission, AIAttackType::Enum clearingType)
    {
        Entity* target = mission.GetTarget();
        if (mission.GetRoster().IsEmpty() || target == nullptr)
        {
            return;
        }
        Entity& unit = **mission.GetRoster().begin();
        EntityList route;
        // The result is not needed: if the search could not start, the list is empty and the loop
        // does nothing.
        FindRoute(mission, unit, false, route);
        for (Entity* body : route)
        {
            if (SecureOrbitBody(mission, *body, clearingType))
            {
                // The first body that rules the mission out ends it, and the bodies after it get
                // no attack mission.
                mission.Finish();
                return;
            }
        }
        const IChild* child = unit.GetIChildPtr();
        Entity* here = child != nullptr ? child->GetOrbitBody() : nullptr;
        // The unit's own well is handled apart from the route, and the result is dropped on
        // purpose here: this body may get an attack mission but cannot end this one. The target is
        // skipped.
        if (here != nullptr && here != target)
        {
            SecureOrbitBody(mission, *here, clearingType);
        }
    }

    bool SingleUnitMission::SecureOrbitBody(IMission& mission, Entity& body, AIAttackType::Enum clearingType)
    {
        const Entity* ownerEntity = mission.GetPlayerOwner();
        const IPlayer* owner = PlayerOf(ownerEntity);
        MissionManagement* missions = mission.GetManagement();
        if (body.GetIStarPtr() != nullptr || owner == nullptr || missions == nullptr || owner->IsEnemy(&body))
        {
            return false;
        }
        const bool friendly = owner->IsFriendly(&body);
        const PlayerOrbitBodyInfo* knowledge = OwnersKnowledgeOf(mission, body);
        const int enemies = knowledge != nullptr ? knowledge->GetAttackableEnemyChildren().Size() : 0;
        const Entity* same = missions->FindMission(&body, mission.GetMissionType());
        const bool reachable = owner->IsReachableFromOwnedPlanets(&body);
        // A friendly body needs at least one attackable enemy, any other body a mission of this
        // kind aimed at it, and both must be reachable from owned planets. The lookup gets only
        // the body and the kind, so nothing in it excludes the calling mission itself.
        if ((same == nullptr && !friendly) || (enemies < 1 && friendly) || !reachable)
        {
            return false;
        }
        // A friendly body is judged by its recorded owner, who is friendly:
        // it is cleared, never given up.
        const int lastOwner = knowledge != nullptr ? knowledge->GetLastDetectedPlayerOwnerIndex() : -1;
        // A recorded owner settles the matter for a body that is not friendly: an unfriendly owner
        // ends the mission, a friendly one leaves the body alone. With -1, no recorded owner, the
        // code goes on to the attack mission, even if no enemies are known there.
        if (!friendly && lastOwner != -1)
        {
            return !owner->IsFriendlyPlayer(lastOwner);
        }
        // An attack mission already aimed at the body is reused and given the clearing type, so no
        // second one is started. Its priority becomes 13 when the body's star is the one with most
        // ships, otherwise 12.
        if (Entity* attack = missions->FindMission(&body, MissionType::AttackPlanet))
        {
            if (IMissionAttackPlanet* attackPart = attack->GetIMissionAttackPlanetPtr())
            {
                attackPart->SetAttackType(clearingType);
            }
            const Entity* star = GetEntityStar(&body);
            const bool atBusiestStar = star != nullptr && star == owner->GetSensorInfo().GetStarWithMostShips();
            attack->GetIMissionPtr()->SetPriority(atBusiestStar ? 13.0f : 12.0f);
        }
        else
        {
            missions->StartOwnAttackPlanetMission(clearingType, &body);
        }
        return false;
    }

    // Orders are cleared first because the unit is reached through the roster. The mission itself
    // is not marked as done here.
    void SingleUnitMission::FinishSingleUnitMission(IMission& mission)
    {
        if (!mission.GetRoster().IsEmpty())
        {
            if (IOrder* order = (*mission.GetRoster().begin())->GetIOrderPtr())
            {
                order->ClearOrdersAndLeaveFormation();
            }
        }
        mission.ClearRoster();
    }

    Entity* SingleUnitMission::PrepareRouteSecuredUnit(IMission& mission, FrigateRoleType::Enum role,
                                                       AIAttackType::Enum clearingType, bool releaseCapitalShip)
    {
        RecruitSingleUnit(mission, role);
        if (mission.GetRoster().IsEmpty())
        {
            return nullptr;
        }
        SecureRoute(mission, clearingType);
        // SecureRoute may have finished the mission; without this test a unit would be handed out
        // for a mission that has ended.
        if (mission.IsDone())
        {
            return nullptr;
        }
        return UnitWithSafeRoute(mission, false, releaseCapitalShip);
    }

    // The tests that can end the mission run before recruiting, so no unit is pulled from other
    // work for a target that is gone or no longer threatened.
    Entity* SingleUnitMission::PrepareDefenceUnit(IMission& mission, bool allowed, FrigateRoleType::Enum role)
    {
        if (!mission.IsDone() && !allowed)
        {
            mission.Finish();
        }
        Entity* target = mission.GetTarget();
        if (!mission.IsDone())
        {
            EntityList threats;
            if (target == nullptr || !IOrbitBody::FindThreats(mission.GetPlayerOwner(), threats, *target) ||
                threats.IsEmpty())
            {
                mission.Finish();
            }
        }
        if (mission.IsDone())
        {
            return nullptr;
        }
        RecruitSingleUnit(mission, role);
        if (mission.GetRoster().IsEmpty())
        {
            return nullptr;
        }
        return UnitWithSafeRoute(mission, true, false);
    }

    // The roster must not be empty, as its first entry is read unchecked. After a NULL result it
    // may be empty, because HoldUnit can release a capital ship.
    Entity* SingleUnitMission::UnitWithSafeRoute(IMission& mission, bool starBaseOrMines, bool releaseCapitalShip)
    {
        Entity* unit = *mission.GetRoster().begin();
        const ISingleUnitMission* route = RouteSideOf(mission);
        if (route == nullptr || !route->HasSafeRoute(*unit))
        {
            HoldUnit(mission, starBaseOrMines, releaseCapitalShip);
            return nullptr;
        }
        return unit;
    }

    // False covers both a unit still on its way and one that cannot be sent, so callers cannot
    // tell the two apart.
    bool SingleUnitMission::MoveToTarget(const IMission& mission, Entity& unit)
    {
        Entity* target = mission.GetTarget();
        const IChild* child = unit.GetIChildPtr();
        IOrder* order = unit.GetIOrderPtr();
        const IMove* move = unit.GetIMovePtr();
        if (target == nullptr || order == nullptr || move == nullptr)
        {
            return false;
        }
        if (child != nullptr && child->GetOrbitBody() == target)
        {
            return true;
        }
        // Repeated calls would otherwise push the same move again each time. Only the last order
        // is compared, so a move to the target followed by another order is pushed anew.
        if (order->GetLastOrderTarget() != target)
        {
            order->PushMoveToleranceOrder(target, move->GetArrivalDistance(target), 0);
        }
        return false;
    }
}
