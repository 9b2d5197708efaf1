#pragma once
// The user actions of abilities: use, auto-cast, ability levels, automatic
// spending and experience levels of the sub-selected entity, and the
// targeted ability handlers the user-interface hub calls on a click. Routed
// by UserActionSystem.

#include "Game/Interaction/UserInputID.h"

namespace Kvar
{
    class Entity;
    class Vector3;

    class AbilityUserActions
    {
    public:
        static bool IsAvailable(UserInputID::Enum id, bool requireGridState);
        static bool IsEnabled(UserInputID::Enum id, bool reportReason);
        static void Execute(UserInputID::Enum id);

        // Mode UseAbility: validOut given, only whether the click is valid.
        static void UseAbilityOnEntity(Entity* target, bool* validOut);
        static void UseAbilityAtLocation(Entity* referenceEntity, const Vector3& offset, bool* validOut);
        // The capital ship spent its last unspent ability point.
        static void OnLastAbilityPointSpent(Entity& capitalShip);
    };
}
