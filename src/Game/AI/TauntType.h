/*
 * Defines the taunt kinds through one macro list, from which the enum and its names are generated,
 * so the two cannot drift apart. The position of a name in the list is its value, and
 * GetMinInterval uses that value as an index into its own table. A change to the list therefore
 * has to be matched there.
 */
#pragma once
// The kinds of chat line a computer player sends. The names are also the
// kind words inside the string table's taunt IDs.

#include "Engine/Archive/EnumText.h"

// Values count up from 0 in this order: AllianceAcceptCeaseFire is 0 and PirateRaidStart, the last
// of 67, is 66. Inserting a name in the middle shifts all later values, and with them the
// intervals they pick, so the table row must go in at the same place. Renaming an entry changes
// its text as well, which breaks the match with string table IDs built from it. Each line but the
// last needs its trailing backslash, or the list ends early.
#define KVAR_TAUNT_TYPE(X, XN)               \
    X(AllianceAcceptCeaseFire)               \
    X(AllianceAcceptPeaceTreaty)             \
    X(AllianceAcceptTrade)                   \
    X(AllianceAcceptInternalVision)          \
    X(AllianceAcceptExternalVision)          \
    X(AllianceAcceptResearchPact)            \
    X(AllianceAcceptCrystalPact)             \
    X(AllianceAcceptEfficiencyPact)          \
    X(AllianceOfferCeaseFire)                \
    X(AllianceOfferPeaceTreaty)              \
    X(AllianceOfferTrade)                    \
    X(AllianceOfferInternalVision)           \
    X(AllianceOfferExternalVision)           \
    X(AllianceOfferResearchPact)             \
    X(AllianceOfferCrystalPact)              \
    X(AllianceOfferEfficiencyPact)           \
    X(AllianceRejectCeaseFire)               \
    X(AllianceRejectPeaceTreaty)             \
    X(AllianceRejectTrade)                   \
    X(AllianceRejectInternalVision)          \
    X(AllianceRejectExternalVision)          \
    X(AllianceRejectResearchPact)            \
    X(AllianceRejectCrystalPact)             \
    X(AllianceRejectEfficiencyPact)          \
    X(AllianceBreakCeaseFire)                \
    X(AllianceBreakPeaceTreaty)              \
    X(AllianceBreakTrade)                    \
    X(AllianceBreakInternalVision)           \
    X(AllianceBreakExternalVision)           \
    X(AllianceBreakResearchPact)             \
    X(AllianceBreakCrystalPact)              \
    X(AllianceBreakEfficiencyPact)           \
    X(AllianceBreakPact)                     \
    X(AllianceOfferPact)                     \
    X(AllianceRejectPact)                    \
    X(AllianceAcceptPact)                    \
    X(AlliancePlayerBrokenPact)              \
    X(AlliancePactNearBreaking)              \
    X(AllyBackUpArrived)                     \
    X(AllyBackUpEnRoute)                     \
    X(AllyCapitalShipLost)                   \
    X(AllyPlanetLost)                        \
    X(AllyPlanetUnderAttack)                 \
    X(BountyIncreasedOther)                  \
    X(AllyResourcesReceived)                 \
    X(HostileFleetArrived)                   \
    X(HostilePlanetDestroyed)                \
    X(PlayerDetectedEnroute)                 \
    X(HostileFleetEnroute)                   \
    X(HostileFleetEnrouteForAttack)          \
    X(RandomThreat)                          \
    X(RandomFriendly)                        \
    X(AllyDefenseRequest)                    \
    X(AllyAttackRequest)                     \
    X(AllyTradeportRequest)                  \
    X(AllyRequestAccept)                     \
    X(AllyRequestRejectionHasBetterOffer)    \
    X(AllyRequestRejectionNotHappyEnough)    \
    X(AllyRequestRejectionAttackingFriend)   \
    X(AllyRequestRejectionDefendingEnemy)    \
    X(AllyRequestRejectionNoPath)            \
    X(AllyRequestOverridden)                 \
    X(AllyRequestFinished)                   \
    X(RejectQuestLike)                       \
    X(RejectQuestNeutral)                    \
    X(RejectQuestHate)                       \
    X(PirateRaidStart)

namespace Kvar
{
    // The last argument adds GetMinInterval to the generated type, which keeps the lookup beside
    // the values it takes. It accepts an int, so a number that is no valid kind can reach it and
    // is answered with -1.
    KVAR_NAMED_ENUM_WITH_MEMBERS(TauntType, KVAR_TAUNT_TYPE, InvalidName::Named, OutOfRange::Report,
                                 static float GetMinInterval(int e);)
}
