#include "Game/Interaction/UpgradeUserActions.h"

namespace Kvar
{
    // Neutral until the ability, build and upgrade actions (G10): nothing offered, nothing done.
    bool UpgradeUserActions::IsAvailable(UserInputID::Enum /*id*/, bool /*requireGridState*/)
    {
        return false;
    }

    bool UpgradeUserActions::IsEnabled(UserInputID::Enum /*id*/, bool /*reportReason*/)
    {
        return false;
    }

    void UpgradeUserActions::Execute(UserInputID::Enum /*id*/)
    {
    }
}
