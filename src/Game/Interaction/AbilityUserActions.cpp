#include "Game/Interaction/AbilityUserActions.h"

namespace Kvar
{
    // Neutral until the ability, build and upgrade actions (G10): nothing offered, nothing done.
    bool AbilityUserActions::IsAvailable(UserInputID::Enum /*id*/, bool /*requireGridState*/)
    {
        return false;
    }

    bool AbilityUserActions::IsEnabled(UserInputID::Enum /*id*/, bool /*reportReason*/)
    {
        return false;
    }

    void AbilityUserActions::Execute(UserInputID::Enum /*id*/)
    {
    }

    void AbilityUserActions::UseAbilityOnEntity(Entity* /*target*/, bool* validOut)
    {
        if (validOut != nullptr)
        {
            *validOut = false;
        }
    }

    void AbilityUserActions::UseAbilityAtLocation(Entity* /*referenceEntity*/, const Vector3& /*offset*/,
                                                  bool* validOut)
    {
        if (validOut != nullptr)
        {
            *validOut = false;
        }
    }

    void AbilityUserActions::OnLastAbilityPointSpent(Entity& /*capitalShip*/)
    {
    }
}
