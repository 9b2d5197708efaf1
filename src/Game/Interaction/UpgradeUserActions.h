#pragma once
// The user actions of upgrades: planet upgrades and their cancels, resource
// extractors and star-base upgrades of the sub-selected entity. Routed by
// UserActionSystem.

#include "Game/Interaction/UserInputID.h"

namespace Kvar
{
    class UpgradeUserActions
    {
    public:
        static bool IsAvailable(UserInputID::Enum id, bool requireGridState);
        static bool IsEnabled(UserInputID::Enum id, bool reportReason);
        static void Execute(UserInputID::Enum id);
    };
}
