#pragma once
// The common steps of the missions that work with one unit (colonize,
// capture resources, star base, mines, foster relationships).
//
// Recruiting runs while the roster is empty. A candidate is a frigate of the
// owner with the kind's role that can move to the target and is either free
// and alive, or may leave its mission by the recruitment rule without its
// bomber, scout, anti-module and anti-mine clauses, or serves another
// mission of the same kind with no safe route there while it has one here.
// The candidate nearest to the target (surface distance) wins, the first of
// equals in the owner's frigate list.
//
// A body counts as dangerous when the owner's knowledge of it shows armed
// enemies; stars never do, and for the star base and mines the mission's own
// target never does either (exemptTarget).
//
// Securing the route (colonize, capture resources): a route body last seen
// owned by a non-friendly player ends the mission; a friendly body with
// enemies, or one another mission of the same kind already aims at, gets an
// attack mission of the kind's clearing type.
//
// The colonize mission also takes a capital ship of the colony role that
// carries a usable colonize ability, is free or recruitable and has a safe
// route; frigates and capital ships then compete by distance alike.

#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/AIAttackType.h"
#include "Game/Entity/Support/FrigateRoleType.h"

namespace Kvar
{
    class Entity;
    class IMission;
    class ISingleUnitMission;
    class PlayerOrbitBodyInfo;

    class SingleUnitMission
    {
    public:
        // The kind's route side of a mission; NULL for the other kinds.
        static const ISingleUnitMission* RouteSideOf(const IMission& mission);

        static bool IsBodyDangerous(const IMission& mission, const Entity& body, bool exemptTarget);
        static bool IsRouteDangerous(const IMission& mission, const Entity& unit, bool avoid, bool exemptTarget);

        static void RecruitSingleUnit(IMission& mission, FrigateRoleType::Enum role);
        // Keeps the single unit out of danger. starBaseOrMines: the kinds whose
        // target is exempt and whose first-order target without a parent is
        // left alone; releaseCapitalShip: the colonize mission lets a capital
        // ship go.
        static void HoldUnit(IMission& mission, bool starBaseOrMines, bool releaseCapitalShip);
        static void SecureRoute(IMission& mission, AIAttackType::Enum clearingType);
        // True when the mission must end.
        static bool SecureOrbitBody(IMission& mission, Entity& body, AIAttackType::Enum clearingType);
        static void FinishSingleUnitMission(IMission& mission);

        // The common head of the colonize and capture-resources updates, once
        // the target test passed: recruit, secure the route, hold back a unit
        // without a safe route. The unit to go on with, NULL when the
        // mission waits or ended.
        static Entity* PrepareRouteSecuredUnit(IMission& mission, FrigateRoleType::Enum role,
                                               AIAttackType::Enum clearingType, bool releaseCapitalShip);
        // The common head of the star base and mines updates: allowed says
        // the research and the target test hold. The mission ends without
        // it or once nothing threatens the target; otherwise as above
        // without route securing.
        static Entity* PrepareDefenceUnit(IMission& mission, bool allowed, FrigateRoleType::Enum role);
        // Sends the unit to the target's well unless it is there or already
        // on its way; true when it is there.
        static bool MoveToTarget(const IMission& mission, Entity& unit);
        // The player's knowledge of an orbit body it has explored; NULL for
        // another entity, player -1 or a body not explored.
        static const PlayerOrbitBodyInfo* ExploredKnowledge(int playerIndex, const Entity* body);
        // The colonize ability the ship carries (the first of the game's
        // list), invalid for none.
        static EntityDefName GetColonizeAbility(const Entity& ship);

    private:
        static bool FindRoute(const IMission& mission, const Entity& unit, bool avoid, EntityList& route);
        static bool IsCandidate(const IMission& mission, const Entity& unit);
        static bool IsFreeOrRecruitable(const IMission& mission, const Entity& unit);
        static bool IsColonyCapitalShipCandidate(const IMission& mission, const Entity& ship);
        // The roster's unit when it has a safe route; otherwise it is held back and NULL.
        static Entity* UnitWithSafeRoute(IMission& mission, bool starBaseOrMines, bool releaseCapitalShip);
    };
}
