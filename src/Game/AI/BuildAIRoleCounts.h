#pragma once
// The owned frigates' role counts of one build AI update, counted once. The
// ships updater draws up its lists at the update's refresh and again each
// time the cycle comes round to it (two or three times an update), and each
// drawing walked every owned frigate to its definition. An update only
// queues purchases: no frigate joins or leaves the owned list during it, so
// the first count holds for the rest of the update.
//
// BuildAI::Update opens the counts on its thread for its own extent (scopes
// nest, the inner one wins until it closes). While open, a count is reused
// only for the list it was made of, and only while that list still has the
// size and the first and last frigate it had: the owned list only appends
// and erases, so a frigate that joined or left shows there. Outside an
// update every caller counts for itself.

#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/FrigateRoleCounts.h"

namespace Kvar
{
    class Entity;

    class BuildAIRoleCounts
    {
    public:
        BuildAIRoleCounts();
        ~BuildAIRoleCounts();
        BuildAIRoleCounts(const BuildAIRoleCounts&) = delete;
        BuildAIRoleCounts& operator=(const BuildAIRoleCounts&) = delete;

        // The role counts of the frigates: those the open update counted
        // when the list is unchanged since, otherwise counted now (and kept
        // by the open update, if any).
        static FrigateRoleCounts Of(const EntityList& frigates);

    private:
        bool Holds(const EntityList& frigates) const;

        BuildAIRoleCounts* m_pOuter;
        const EntityList* m_pList = nullptr;
        int m_Size = 0;
        const Entity* m_pFirst = nullptr;
        const Entity* m_pLast = nullptr;
        FrigateRoleCounts m_Counts;
    };
}
