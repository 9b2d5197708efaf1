#pragma once
// The ten finder kinds of the empire window's selection menu. The names are
// the suffixes of the menu's button keys ("selectionButton-%s") and of the
// skin brushes of their icons; the user inputs that select owned entities
// by kind use the same lists.

#include "Engine/Archive/EnumText.h"
#include "Game/Entity/EntityList.h"

namespace Kvar
{
    class Galaxy;

#define KVAR_EMPIRE_WINDOW_SELECTION_TYPE(X, XN)                                                                    \
    X(OwnedColonyShips) X(OwnedScoutShips) X(OwnedCapitalShips) X(OwnedStarbases) X(OwnedEnvoys)                    \
        X(OwnedPlanetsWithResourceAsteroids) X(OwnedPlanetsWithFactories) X(OwnedPlanetsWithUpgrades)              \
            X(OwnedPlanetsWithCivilianSlots) X(PlanetsWithArtifacts)
    KVAR_NAMED_ENUM_WITH(EmpireWindowSelectionType, KVAR_EMPIRE_WINDOW_SELECTION_TYPE, InvalidName::Unnamed,
                         OutOfRange::Silent)
#undef KVAR_EMPIRE_WINDOW_SELECTION_TYPE

    // The local player's entities of the kind in the galaxy, in their lists'
    // order; nothing for a kind outside the ten, no galaxy or no local player.
    void GetEntitiesForSelectionType(const Galaxy* galaxy, int kind, EntityList& out);
}
