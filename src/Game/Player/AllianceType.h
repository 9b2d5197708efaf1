#pragma once
// The kinds of agreement between two players. The first five are alliances
// proper; from ResearchPact on they are pacts, unlocked by research. The
// names are stored in entity files (a research table's "allianceType").

#include "Engine/Archive/EnumText.h"

#define KVAR_ALLIANCE_TYPE(X, XN) \
    X(Trade)                      \
    X(ExternalVision)             \
    X(InternalVision)             \
    X(CeaseFire)                  \
    X(PeaceTreaty)                \
    X(ResearchPact)               \
    X(EfficiencyPact)             \
    X(AntimatterPact)             \
    X(ArmorPact)                  \
    X(BeamWeaponPact)             \
    X(CulturePact)                \
    X(MetalCrystalPact)           \
    X(ThrusterPact)               \
    X(PhaseJumpPact)              \
    X(PlanetBombingPact)          \
    X(ShieldPact)                 \
    X(MarketPact)                 \
    X(EnergyWeaponCooldownPact)   \
    X(MassReductionPact)          \
    X(SupplyPact)                 \
    X(TacticalSlotsPact)          \
    X(WeaponCooldownPact)         \
    X(TradeIncomePact)

#define KVAR_ALLIANCE_OFFER_STATUS(X, XN)\
    X(MutualAlliance)                \
    X(AllianceOfferedByActiveOnly)   \
    X(AllianceOfferedToActiveOnly)   \
    X(NoAlliance)

#define KVAR_CAN_CHANGE_ALLIANCE_STATUS(X, XN)\
    X(CanChange)                             \
    X(DisabledByGameSettings)                \
    X(OneOrMorePlayersHasLost)               \
    X(NeedCeaseFire)                         \
    X(MustGoToWar)                           \
    X(NeedMoreResearch)                      \
    X(TargetPlayerCannotAccept)              \
    X(AlreadyHasPact)                        \
    X(TargetPlayerAlreadyHasPact)            \
    X(NeedsBetterRelationship)               \
    X(TargetPlayerNeedsBetterRelationship)

namespace Kvar
{
    KVAR_NAMED_ENUM_WITH_MEMBERS(AllianceType, KVAR_ALLIANCE_TYPE, InvalidName::Named, OutOfRange::Report,
                                 static bool IsPact(int e);
                                 static const char16_t* GetNameStringID(int e);
                                 static const char16_t* GetDescStringID(int e);)

    // Seen from the local player's side.
    KVAR_NAMED_ENUM(AllianceOfferStatus, KVAR_ALLIANCE_OFFER_STATUS)

    // Why an alliance flag may not change now; 0 means it may.
    KVAR_NAMED_ENUM_WITH_MEMBERS(CanChangeAllianceStatus, KVAR_CAN_CHANGE_ALLIANCE_STATUS, InvalidName::Named,
                                 OutOfRange::Report, static const char16_t* GetStringID(int e);)
}
