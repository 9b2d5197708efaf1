/*
 * Declares the quest target kinds from one list, which KVAR_NAMED_ENUM expands, so a new kind is
 * added in the list alone.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_QUEST_TARGET_TYPE(X, XN) \
    X(TargetHappiness)                \
    X(TargetCreditIncome)             \
    X(TargetMetalIncome)              \
    X(TargetCrystalIncome)            \
    X(TargetTacticalSlots)            \
    X(TargetCivilianSlots)            \
    X(TargetShipSlots)                \
    X(TargetDist)

namespace Kvar
{
    KVAR_NAMED_ENUM(QuestTargetType, KVAR_QUEST_TARGET_TYPE)
}
