#pragma once
// The entries of a computer-player style table (PlayerAISharedDef): how
// strongly a style leans towards each kind of spending.

#include "Engine/Archive/EnumText.h"

#define KVAR_PLAYER_AI_STYLE_ENTRY(X, XN) \
    X(BuildShip)                          \
    X(BuildModuleTactical)                \
    X(BuildModuleCivilian)                \
    X(BuildModuleResearch)                \
    X(UpgradeResearch)                    \
    X(UpgradePlanetArtifactLevel)         \
    X(UpgradePlanetPopulation)            \
    X(UpgradePlanetInfastructure)         \
    X(MaxBountyBidCount)                  \
    X(UpgradeStarBase)                    \
    X(BuildMines)

namespace Kvar
{
    KVAR_NAMED_ENUM_WITH(PlayerAIStyleEntry, KVAR_PLAYER_AI_STYLE_ENTRY, InvalidName::Unnamed, OutOfRange::Report)
}
