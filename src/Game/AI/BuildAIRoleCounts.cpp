/*
 * Keeps one count of frigate roles for as long as a scope object is open on the thread. The
 * constructor and destructor link these objects into a thread-local stack, and Of uses the
 * innermost, recounting when the list no longer matches.
 */
#include "Game/AI/BuildAIRoleCounts.h"

namespace Kvar
{
    namespace
    {
        // The innermost open update of this thread; each thread runs its own galaxy's steps.
        thread_local BuildAIRoleCounts* t_pOpen = nullptr;

        const Entity* FirstOf(const EntityList& list) { return list.IsEmpty() ? nullptr : *list.begin(); }

        const Entity* LastOf(const EntityList& list) { return list.IsEmpty() ? nullptr : *list.ConstLast(); }
    }

    BuildAIRoleCounts::BuildAIRoleCounts() : m_pOuter(t_pOpen) { t_pOpen = this; }

    // Scopes must close in the reverse order of opening, on the thread that opened them, or the
    // stack would point at a destroyed object.
    BuildAIRoleCounts::~BuildAIRoleCounts() { t_pOpen = m_pOuter; }

    bool BuildAIRoleCounts::Holds(const EntityList& frigates) const
    {
        return m_pList == &frigates && m_Size == frigates.Size() && m_pFirst == FirstOf(frigates) &&
               m_pLast == LastOf(frigates);
    }

    FrigateRoleCounts BuildAIRoleCounts::Of(const EntityList& frigates)
    {
        BuildAIRoleCounts* open = t_pOpen;
        if (open == nullptr)
        {
            return FrigateRoleCounts(frigates);
        }
        // A new scope has no list recorded, so its first call counts.
        if (!open->Holds(frigates))
        {
            open->m_Counts = FrigateRoleCounts(frigates);
            open->m_pList = &frigates;
            open->m_Size = frigates.Size();
            open->m_pFirst = FirstOf(frigates);
            open->m_pLast = LastOf(frigates);
        }
        return open->m_Counts;
    }
}
