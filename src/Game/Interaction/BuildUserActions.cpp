#include "Game/Interaction/BuildUserActions.h"

namespace Kvar
{
    // Neutral until the ability, build and upgrade actions (G10): nothing offered, nothing done.
    bool BuildUserActions::IsAvailable(UserInputID::Enum /*id*/, bool /*requireGridState*/)
    {
        return false;
    }

    bool BuildUserActions::IsEnabled(UserInputID::Enum /*id*/, bool /*reportReason*/)
    {
        return false;
    }

    void BuildUserActions::Execute(UserInputID::Enum /*id*/)
    {
    }

    void BuildUserActions::PlaceModuleAtEntity(Entity* /*target*/, bool* validOut)
    {
        if (validOut != nullptr)
        {
            *validOut = false;
        }
    }

    bool BuildUserActions::CanOpenBuildPage(UserInputID::Enum /*id*/, bool /*reportReason*/)
    {
        return false;
    }

    bool BuildUserActions::HasSquadSlot()
    {
        return false;
    }
}
