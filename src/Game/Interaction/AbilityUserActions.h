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
        // How the ability in the user's slot aims its instant action
        // (BuffInstantActionTargetting); -1 without an ability there.
        static int GetAbilityTargetting(const Entity* user, int slot);
        // The capital ship spent its last unspent ability point.
        static void OnLastAbilityPointSpent(Entity& capitalShip);
    };
}
