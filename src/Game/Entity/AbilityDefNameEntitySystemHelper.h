#pragma once
// The abilities that do one of a few special things, found once per load
// from the abilities that capital ships, frigates and squads carry: colonize,
// create a star base, and make mines. A name appears once per carrier (a
// colonize ability carried by a capital ship and a frigate is listed twice).
// The lookups answer which of an entity's abilities is the one of its kind.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Support/BuffInstantActionType.h"

namespace Kvar
{
    class Entity;
    class EntitySystem;

    class AbilityDefNameEntitySystemHelper
    {
    public:
        struct List
        {
            enum : int
            {
                Colonize = 0,
                BuildStarBase = 1,
                Mine = 2,
                // Filled by nothing; kept so the lists keep their places.
                Unused = 3,
                Count = 4,
            };
        };
        using NameList = DynamicVector<EntityDefName, 1>;

        // The five builds after loading, over the classified lists.
        void Build(EntitySystem& system, const NameList& capitalShips, const NameList& frigates,
                   const NameList& squads);
        void Clear();

        // Appends each ability of each source entity whose applied action is
        // of the type.
        void AddAbilitiesWithAction(EntitySystem& system, NameList& destination, const NameList& source,
                                    BuffInstantActionType::Enum actionType);

        // Empty when the entity is NULL or carries none of the list; the
        // last of the list that it carries otherwise.
        EntityDefName GetColonizeAbility(const Entity* entity) const;
        EntityDefName GetBuildStarBaseAbility(const Entity* entity) const;
        EntityDefName GetMineAbility(const Entity* entity) const;

        const NameList& GetAbilityNames(int list) const { return m_Lists[list]; }

    protected:
        ~AbilityDefNameEntitySystemHelper() = default;

    private:
        EntityDefName FindCarried(const NameList& list, const Entity* entity) const;

        FixedArray<NameList, List::Count> m_Lists;
    };
}
