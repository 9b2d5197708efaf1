#pragma once
// The checks of the relations between loaded definitions, run once per
// load: abilities and the buffs they apply (followed five buffs deep),
// abilities that the carrier cannot use, star bases and the abilities that
// create them, planet bonuses, research prerequisites and squad types. Each
// fault is reported (or asserted) and loading goes on.

#include "Game/Entity/AllDefNameEntitySystemHelper.h"

namespace Kvar
{
    struct BuffInstantAction;
    class EntityDefName;
    class EntitySystem;
    class Entity;

    class EntityRelationshipEntitySystemHelper
    {
    public:
        static constexpr int MAX_BUFF_DEPTH = 4;

        void CheckAll(EntitySystem& system);

    protected:
        ~EntityRelationshipEntitySystemHelper() = default;

    private:
        static void CheckAbilities(EntitySystem& system, const EntityDefName& entityName, bool passiveOnly,
                                   bool noSingleTarget);
        static void CheckBuffChain(EntitySystem& system, const EntityDefName& buffName, int depth);
        static void CheckBuffAction(EntitySystem& system, const BuffInstantAction& action, int depth);
        static void CheckStarBase(EntitySystem& system, const EntityDefName& starBaseName);
        static void CheckPlanetBonuses(EntitySystem& system, const EntityDefName& planetName);
        static void CheckResearchPrerequisites(EntitySystem& system, const Entity& ref);
        static void CheckSquadTypes(EntitySystem& system, const Entity& ref);
    };
}
