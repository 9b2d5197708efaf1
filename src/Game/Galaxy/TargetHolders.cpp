#include "Game/Galaxy/TargetHolders.h"

#include "Game/Entity/IndexedEntityList.h"
#include "Game/Galaxy/Galaxy.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // Below this many notes a target's notes are only pruned by its visits.
        constexpr std::size_t TARGET_HOLDERS_FIRST_PRUNE = 8;
        constexpr std::size_t TARGET_HOLDERS_FIRST_NOTE_BLOCK = 64;
        // Before its notes have grown, a table has room for this many targets
        // (or as many as there are holders, when fewer): the first ticks'
        // fights can take notes many times over within one step.
        constexpr std::size_t TARGET_HOLDERS_FIRST_ROOM = 1024;
    }

    TargetHolders::Notes& TargetHolders::NotesOf(const Entity& target)
    {
        bool isNew = false;
        Notes*& notes = m_Notes.Insert(&target, &isNew);
        if (isNew)
        {
            if (m_FreeNotes.empty())
            {
                notes = &NewNotes();
            }
            else
            {
                notes = m_FreeNotes.back();
                m_FreeNotes.pop_back();
            }
        }
        return *notes;
    }

    TargetHolders::Notes& TargetHolders::NewNotes()
    {
        if (m_NoteBlocks.empty() || m_NoteBlocks.back().size() == m_NoteBlocks.back().capacity())
        {
            const std::size_t count =
                m_NoteBlocks.empty() ? TARGET_HOLDERS_FIRST_NOTE_BLOCK : 2 * m_NoteBlocks.back().capacity();
            m_NoteBlocks.emplace_back().reserve(count);
        }
        // Within its reserved capacity a block never moves its notes.
        return m_NoteBlocks.back().emplace_back(&m_Memory);
    }

    TargetHolders::Notes* TargetHolders::FindNotes(const Entity& target) const
    {
        Notes* const* notes = m_Notes.Find(&target);
        return notes != nullptr ? *notes : nullptr;
    }

    void TargetHolders::ForgetNotes(const Entity& target)
    {
        Notes* notes = nullptr;
        if (m_Notes.Erase(&target, &notes))
        {
            notes->holders.clear();
            notes->pruneAt = 0;
            m_FreeNotes.push_back(notes);
        }
    }

    void TargetHolders::MakeRoom()
    {
        const std::size_t room =
            std::max(2 * m_Notes.Size(), std::min(std::size_t(CountHolders()), TARGET_HOLDERS_FIRST_ROOM));
        if (room <= m_Room)
        {
            return;
        }
        m_Room = room;
        m_Notes.Reserve(room);
        // Every note made is either a target's or free, and the newest
        // block's unused places are the only others NewNotes hands out.
        std::size_t made = 0;
        for (const std::vector<Notes>& block : m_NoteBlocks)
        {
            made += block.size();
        }
        const std::size_t spare = m_NoteBlocks.empty() ? 0 : m_NoteBlocks.back().capacity() - m_NoteBlocks.back().size();
        if (made + spare < room)
        {
            const std::size_t doubled =
                m_NoteBlocks.empty() ? TARGET_HOLDERS_FIRST_NOTE_BLOCK : 2 * m_NoteBlocks.back().capacity();
            // A block of its own or one more doubling, whichever is larger;
            // the newest block's unused places are given up.
            m_NoteBlocks.emplace_back().reserve(std::max(room - made, doubled));
        }
        // Doublings from the first block: a few dozen blocks reach any store.
        constexpr std::size_t BLOCKS_KEPT = 32;
        m_NoteBlocks.reserve(std::max(BLOCKS_KEPT, m_NoteBlocks.size() + 1));
        std::size_t notes = 0;
        for (const std::vector<Notes>& block : m_NoteBlocks)
        {
            notes += block.capacity();
        }
        m_FreeNotes.reserve(notes);
    }

    int TargetHolders::CountHolders() const
    {
        if (m_pList != nullptr)
        {
            return m_pList->Size();
        }
        const EntityList* holders = m_pGalaxy->GetEntityListOfType(m_Type);
        return holders != nullptr ? holders->Size() : 0;
    }

    uint64_t TargetHolders::GetOrder(const Entity* holder) const
    {
        return m_pList != nullptr ? m_pList->GetOrder(holder) : m_pGalaxy->GetTypeListOrder(holder, m_Type);
    }

    bool TargetHolders::IsListed(const Holder& holder) const
    {
        return GetOrder(holder.entity) == holder.order;
    }

    void TargetHolders::Note(Entity& holder, const Entity* target)
    {
        const uint64_t order = target != nullptr ? GetOrder(&holder) : 0;
        if (order == 0)
        {
            return;
        }
        Notes& notes = NotesOf(*target);
        // A holder taking one target into several places is noted once.
        if (!notes.holders.empty() && notes.holders.back().entity == &holder && notes.holders.back().order == order)
        {
            return;
        }
        // A holder that takes again what it was noted for before the last
        // prune adds nothing: units renew the same targets every step, and
        // those notes only grew the list to the next prune and its sort. The
        // last prune left its notes in list order, one per holder, and set the
        // prune mark to twice their number; later notes only go behind them.
        const auto pruned = notes.holders.begin() +
                            std::ptrdiff_t(std::min(notes.pruneAt / 2, notes.holders.size()));
        const auto noted = std::lower_bound(notes.holders.begin(), pruned, order,
                                            [](const Holder& note, uint64_t wanted) { return note.order < wanted; });
        if (noted != pruned && noted->order == order && noted->entity == &holder)
        {
            return;
        }
        notes.holders.push_back({&holder, order});
        if (notes.holders.size() >= std::max(notes.pruneAt, TARGET_HOLDERS_FIRST_PRUNE) && m_Visiting == 0)
        {
            Prune(*target);
        }
    }

    void TargetHolders::NoteEveryHolder()
    {
        const EntityList* holders = m_pList != nullptr ? &m_pList->GetList() : m_pGalaxy->GetEntityListOfType(m_Type);
        if (holders == nullptr)
        {
            return;
        }
        for (Entity* holder : *holders)
        {
            NoteHeld(*holder);
        }
    }

    void TargetHolders::Visit(Entity& target, bool includeTarget, VisitFunction visit)
    {
        // A heap of the holders still to visit, the lowest list number on top.
        const auto later = [](const Holder& a, const Holder& b) { return a.order > b.order; };
        const uint64_t targetOrder = includeTarget ? GetOrder(&target) : 0;
        // Most entities that leave were never taken as a target: with no
        // notes and no own place there is nothing to visit and nothing to prune.
        if (targetOrder == 0 && FindNotes(target) == nullptr)
        {
            return;
        }
        std::vector<Holder> nested;
        std::vector<Holder>& pending = m_Visiting == 0 ? m_Pending : nested;
        pending.clear();
        if (targetOrder != 0)
        {
            pending.push_back({&target, targetOrder});
        }
        uint64_t last = 0;
        std::size_t taken = 0;
        // The notes taken since the last look: those behind the holder just
        // visited join the walk, as a walk of the list would reach them.
        const auto takeNew = [&] {
            const Notes* found = FindNotes(target);
            if (found == nullptr)
            {
                return;
            }
            const std::pmr::vector<Holder>& holders = found->holders;
            for (taken = std::min(taken, holders.size()); taken < holders.size(); ++taken)
            {
                if (holders[taken].order > last)
                {
                    pending.push_back(holders[taken]);
                    std::push_heap(pending.begin(), pending.end(), later);
                }
            }
        };
        takeNew();
        ++m_Visiting;
        while (!pending.empty())
        {
            std::pop_heap(pending.begin(), pending.end(), later);
            const Holder next = pending.back();
            pending.pop_back();
            if (next.order <= last || !IsListed(next))
            {
                continue;
            }
            last = next.order;
            visit(*next.entity, target);
            takeNew();
        }
        if (--m_Visiting == 0)
        {
            Prune(target);
        }
    }

    void TargetHolders::Prune(const Entity& target)
    {
        Notes* found = FindNotes(target);
        if (found == nullptr)
        {
            return;
        }
        std::pmr::vector<Holder>& holders = found->holders;
        std::sort(holders.begin(), holders.end(), [](const Holder& a, const Holder& b) { return a.order < b.order; });
        holders.erase(std::unique(holders.begin(), holders.end(),
                                  [](const Holder& a, const Holder& b) { return a.order == b.order; }),
                      holders.end());
        // A listed holder is alive, so only those are asked.
        std::erase_if(holders, [&](const Holder& holder) { return !IsListed(holder) || !m_Holds(*holder.entity, target); });
        if (holders.empty())
        {
            ForgetNotes(target);
            return;
        }
        found->pruneAt = 2 * holders.size();
    }
}
