#pragma once
// Whether a player may offer a quest to another and, when not, the first
// reason found (QuestManager's offer checks), with the player screen's text
// key of each answer.

#include "Engine/Archive/EnumText.h"

#define KVAR_CAN_OFFER_QUEST_STATUS(X, XN) \
    X(OK)                                  \
    X(LockedTeams)                         \
    X(PlayerHasLost)                       \
    X(InvalidPlayer)                       \
    X(NotEnoughPlayers)                    \
    X(NeedMoreResearch)                    \
    X(HaventDiscoveredPlayer)              \
    X(InvalidTarget)                       \
    X(PlayerNotActive)                     \
    X(PlayerNeedsMoreResearch)             \
    X(AlreadyOfferedQuest)                 \
    X(NoValidTargets)                      \
    X(YouHaveLost)                         \
    X(NotEnoughCredits)                    \
    X(PiratesBusy)                         \
    X(NoTargetPlanetsFound)                \
    X(PiratesHaveLost)                     \
    X(CannotAffordAnyQuest)

namespace Kvar
{
    KVAR_NAMED_ENUM_WITH_MEMBERS(CanOfferQuestStatus, KVAR_CAN_OFFER_QUEST_STATUS, InvalidName::Named,
                                 OutOfRange::Report,
                                 // "IDSPlayerScreen_CanOfferQuest_<name>"; NULL (reported) outside the table.
                                 static const char16_t* ToStringID(int e);)
}
