/*
 * Keeps the reasons in one list macro, from which KVAR_NAMED_ENUM builds the ResourceChangeContext
 * enum. The order carries meaning: ResourceChangeTotals tells gains from losses by position and
 * sizes its tables by the number of entries.
 */
#pragma once
// Why a stock of credits, metal or crystal changed: every change names one,
// and the player statistics book it under it.

#include "Engine/Archive/EnumText.h"

// Gains must stay together ahead of LostToPlanetIncome, because IsGainedContext compares a value
// with that entry alone: a gain placed after it would be reported as a loss. ResourceChangeTotals
// also saves its amounts as an array indexed by these values, so inserting or moving an entry
// changes which reason an already saved amount belongs to.
#define KVAR_RESOURCE_CHANGE_CONTEXT(X, XN)      \
    X(GainedFromDebug)                           \
    X(GainedFromPlayerTransfer)                  \
    X(GainedFromPlanetIncome)                    \
    X(GainedFromBuff)                            \
    X(GainedFromStealing)                        \
    X(GainedFromBountyRewarded)                  \
    X(GainedFromRefund)                          \
    X(GainedFromCargoShip)                       \
    X(GainedFromCargoShipKilling)                \
    X(GainedFromSalvage)                         \
    X(GainedFromResourceAsteroid)                \
    X(GainedFromCreditTransferDerivatives)       \
    X(GainedFromStockMarketPurchase)             \
    X(GainedFromStockMarketBucketPurchase)       \
    X(GainedFromGameSetup)                       \
    X(GainedFromTutorial)                        \
    X(GainedFromQuest)                           \
    X(GainedFromFailedQuestRefund)               \
    X(LostToPlanetIncome)                        \
    X(LostToPlayerTransfer)                      \
    X(LostToBountyIncrease)                      \
    X(LostToStealing)                            \
    X(LostToStockMarketPurchase)                 \
    X(LostToStockMarketBucket)                   \
    X(LostToCapitalShipLevelPurchase)            \
    X(LostToResearchSubjectPurchase)             \
    X(LostToShipPurchase)                        \
    X(LostToModulePurchase)                      \
    X(LostToPlanetUpgradePurchase)               \
    X(LostToStarBaseUpgradePurchase)             \
    X(LostToPayForQuestReward)

namespace Kvar
{
    KVAR_NAMED_ENUM(ResourceChangeContext, KVAR_RESOURCE_CHANGE_CONTEXT)
}
