#pragma once
// The definition names of the loaded entity system sorted into fixed lists,
// so that play never searches every definition: each list holds names in
// manifest order, except the selectable players, which are ordered by their
// "selectablePriorty", highest first (equal priorities keep manifest order).
// A definition goes to the list of the first of its parts that classifies it
// (a capital ship that is also a star is a capital ship). Built once per
// load, emptied when the system unloads.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Game/Entity/EntityDefName.h"

namespace Kvar
{
    class EntitySystem;

    class AllDefNameEntitySystemHelper
    {
    public:
        struct List
        {
            enum : int
            {
                Stars = 0,
                Planets = 1,
                CapitalShips = 2,
                Frigates = 3,
                Squads = 4,
                Buffs = 5,
                ResearchSubjects = 6,
                ArtifactResearchSubjects = 7,
                PactBonusResearchSubjects = 8,
                PlanetBonuses = 9,
                Players = 10,
                SelectablePlayers = 11,
                Quests = 12,
                StarBases = 13,
                Count = 14,
            };
        };
        using NameList = DynamicVector<EntityDefName, 1>;

        void Build(EntitySystem& system);
        void Clear();

        const NameList& GetDefNames(int list) const { return m_Lists[list]; }

    protected:
        ~AllDefNameEntitySystemHelper() = default;

    private:
        FixedArray<NameList, List::Count> m_Lists;
    };
}
