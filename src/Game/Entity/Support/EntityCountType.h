/*
 * Defines the categories under which entities are counted, as a named enum generated from a single
 * list macro. Broad names starting with All come first, followed by narrower ones grouped by
 * prefix: Squad, Fighter, Frigate, CapitalShip, Module and finally StarBase.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

/* Every entry goes through X; XN is part of the signature but no entry here uses it. Each line
   except the last must end in a backslash, or the list is cut short there. A line comment inside
   the list would swallow the entries after it, because lines are joined before comments are
   removed. */
#define KVAR_ENTITY_COUNT_TYPE(X, XN) \
    X(AllSquads)                      \
    X(AllFighters)                    \
    X(AllFrigates)                    \
    X(AllCapitalShips)                \
    X(AllModules)                     \
    X(AllTacticalModules)             \
    X(AllCivilianModules)             \
    X(AllStarbases)                   \
    X(AllMines)                       \
    X(SquadCombat)                    \
    X(SquadBomber)                    \
    X(SquadMineLayer)                 \
    X(FighterCombat)                  \
    X(FighterBomber)                  \
    X(FighterMineLayer)               \
    X(FrigateConstructor)             \
    X(FrigateSpawnedByAbility)        \
    X(FrigateStarBaseConstructor)     \
    X(FrigateColony)                  \
    X(FrigateAntiFighter)             \
    X(FrigateAntiModule)              \
    X(FrigateCarrier)                 \
    X(FrigateHeavy)                   \
    X(FrigateLight)                   \
    X(FrigateLongRange)               \
    X(FrigateTradeShip)               \
    X(FrigateRefineryShip)            \
    X(FrigateScout)                   \
    X(FrigateSiege)                   \
    X(FrigateUtility0)                \
    X(FrigateUtility1)                \
    X(FrigateMineLayer)               \
    X(FrigateEnvoy)                   \
    X(CapitalShipBattleship)          \
    X(CapitalShipCarrier)             \
    X(CapitalShipUtility0)            \
    X(CapitalShipUtility1)            \
    X(CapitalShipUtility2)            \
    X(ModuleCannon)                   \
    X(ModuleCapitalShipFactory)       \
    X(ModuleFrigateFactory)           \
    X(ModuleCombatLab)                \
    X(ModuleNonCombatLab)             \
    X(ModuleCultureCenter)            \
    X(ModuleCrystalExtractor)         \
    X(ModuleMetalExtractor)           \
    X(ModuleHangarDefense)            \
    X(ModulePointDefense)             \
    X(ModuleRepair)                   \
    X(ModuleJumpBlocker)              \
    X(ModuleTradePort)                \
    X(ModuleRefinery)                 \
    X(ModuleUtility)                  \
    X(StarBase)

namespace Kvar
{
    /* The list is handed over by name and expanded inside the enum macro, so a new category needs
       adding only to the list. */
    KVAR_NAMED_ENUM(EntityCountType, KVAR_ENTITY_COUNT_TYPE)
}
