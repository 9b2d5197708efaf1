#pragma once
// The constraints of a target filter, one row each in one table: the test of
// the target, and the game message an unmet constraint posts when messages
// are on (some post none, the colonisation test posts the message of the
// planet's answer). A row whose interface comes with a later subsystem
// (hull and shields, construction progress, the move queue, abilities,
// antimatter, weapons, squads, cargo ships, homeworlds) is not met.

#include "Game/Entity/Support/TargetConstraint.h"
#include "Game/Player/UISimulationContext.h"

namespace Kvar
{
    class Entity;

    struct TargetConstraintQuery
    {
        const Entity& target;
        // May be NULL.
        const Entity* targetter;
        const Entity* targetterPlayerOwner;
        UISimulationContext::Enum colonizeContext;
        bool postMessages;
    };

    // A value outside the list is reported and skipped (met).
    bool IsTargetConstraintMet(TargetConstraint::Enum constraint, const TargetConstraintQuery& query);
    // The messages of the planet's colonisation answers 1 to 7 for the
    // player (4 names the research it lacks); the others post nothing.
    void PostColonizeStatusMessage(int status, const Entity& planet, int playerIndex);
}
