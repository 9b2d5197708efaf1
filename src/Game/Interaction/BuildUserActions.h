#pragma once
// The user actions of builds: capital ships, frigates and planet modules of
// the sub-selected builder, their cancels, squads, and the module placement
// the user-interface hub calls on a click. Routed by UserActionSystem.

#include "Game/Entity/EntityDefName.h"
#include "Game/Interaction/UserInputID.h"

namespace Kvar
{
    class Entity;

    class BuildUserActions
    {
    public:
        static bool IsAvailable(UserInputID::Enum id, bool requireGridState);
        static bool IsEnabled(UserInputID::Enum id, bool reportReason);
        static void Execute(UserInputID::Enum id);

        // Mode PlaceModule on an entity: validOut given, only whether the
        // click is valid.
        static void PlaceModuleAtEntity(Entity* target, bool* validOut);
        // The open-page actions of a planet's builds: whether the builder
        // finds a factory for the request (with the reason when asked).
        static bool CanOpenBuildPage(UserInputID::Enum id, bool reportReason);
        // ACTION_CAPITALSHIP_OPENMANAGESQUADRONS: some squad owner of the
        // selection has a squad slot.
        static bool HasSquadSlot();
        // The type a build or cancel action of a number names in the local
        // player's race lists (frigates on the page the grid shows); an
        // empty name when the list has none there.
        static EntityDefName GetBuildTypeOf(UserInputID::Enum id);
    };
}
