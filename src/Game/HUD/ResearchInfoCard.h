#pragma once
// The research lines of a card: what a research subject does now and after
// its next level (one line per float modifier), which of the local player's
// ships, modules, fighters, star bases and planets it improves, what it
// unlocks, and the one-line status of a subject in the research queue.
//
// The record is built on the stack for one fill. The improved-entity lists
// read the local player's race, so without a local player they write
// nothing. The pact bonus lines of the player screen card reuse the
// grouping (BuildFilter) and the list writers.

#include "Game/Entity/EntityDefName.h"
#include "Game/HUD/ResearchImprovedEntityFilter.h"
#include "Game/HUD/InfoCardStringInfo.h"

namespace Kvar
{
    class Color;
    class Entity;
    class InfoCard;
    class IPlayer;
    class ResearchFloatModifierTable;

    class ResearchInfoCard
    {
    public:
        // A run of definition names: a race list or the planet list.
        struct NameList
        {
            const EntityDefName* names = nullptr;
            int count = 0;
        };

        // Collects the improved-entity filter from a subject's modifiers in
        // definition order.
        class FilterBuilder
        {
        public:
            void Add(const ResearchFloatModifierTable& modifier);
            // False when nothing sets a filter.
            bool Build(ResearchImprovedEntityFilter& filter) const;

        private:
            int m_PendingKind = -1;
            int m_WeaponClass = -1;
            int m_Roles[ResearchImprovedEntityFilter::ROLE_COUNT] = {-1, -1, -1, -1};
            int m_RoleCount = 0;
        };

        // The joined names of a list are cut at this many characters.
        static constexpr int MAX_JOINED_NAME_LENGTH = 511;

        ResearchInfoCard(InfoCard& card, Entity& subject);

        void AddModifierLines();
        void AddModifierLine(const char16_t* labelStringID, const ResearchFloatModifierTable& modifier, int formatKind);
        void AddUnlockLines();
        // The six lists; true when any entity passed.
        bool AddImprovedEntitiesLines(const ResearchImprovedEntityFilter& filter);

        // One list each, written when at least one entity passes.
        bool AddImprovedCapitalShipsLines(const NameList& names, const ResearchImprovedEntityFilter& filter,
                                          bool allUniform);
        bool AddImprovedEntityListLines(const char16_t* keyStringID, const NameList& names,
                                        const ResearchImprovedEntityFilter& filter, bool allUniform);
        bool AddImprovedPlanetsLines(const NameList& names, const ResearchImprovedEntityFilter& filter,
                                     bool allUniform);

        // The subject's value at a level: its own and the full value of the
        // same modifier along its prerequisites (each once).
        float GetModifierValue(const ResearchFloatModifierTable& modifier, int level) const;
        // What the prerequisites add to the subject's modifier (one more
        // for the trainable level).
        static float GetPrerequisiteBonus(const Entity& subject, const ResearchFloatModifierTable& modifier);
        // Levels held plus queued as the interface sees them.
        static int GetShownLevel(const Entity& subject);
        // A value's colour: positive when it helps, negative when it hurts.
        static Color GetValueColour(int modifierType, float value, float alpha);

        // The local player's reference entities of the names that pass, in
        // list order (into a list kept for the run), and their number.
        int CountImprovedEntities(const ResearchImprovedEntityFilter& filter, const NameList& names) const;
        static bool IsEntityImproved(const Entity& entity, const ResearchImprovedEntityFilter& filter);

        static void AddQueuedStatusLine(InfoCard& card, Entity& subject, bool showProgress);

        // The local player's race lists (empty without one), in card order:
        // capital ships, frigates, planet modules, fighters, star bases,
        // planets.
        static constexpr int LIST_COUNT = 6;
        void GetLists(NameList (&lists)[LIST_COUNT]) const;

        InfoCard& GetCard() const { return m_Card; }
        IPlayer* GetPlayer() const { return m_pPlayer; }

    private:
        bool AddList(const char16_t* keyStringID, const NameList& names, const ResearchImprovedEntityFilter& filter,
                     bool allUniform);
        Entity* GetReference(const EntityDefName& name) const;

        InfoCard& m_Card;
        float m_Alpha;
        Entity& m_Subject;
        IPlayer* m_pPlayer;
        int m_PlayerIndex;
    };
}
