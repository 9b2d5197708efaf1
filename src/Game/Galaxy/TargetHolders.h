#pragma once
// Which entities of one system's list may hold a pointer to a given entity
// (an attacker's targets, a mover's segments, an order queue's targets, a
// damaged entity's dealers; or, of one of the galaxy's type lists, an
// ability's target and a squad's illusion owner), so
// that an entity that leaves, changes sides or can no longer be targeted is
// let go of by those holders alone instead of by a walk of the whole list.
//
// A holder is noted whenever it takes such a pointer while it is listed, and
// once more when it joins the list (or after a load) with what it holds
// then. A note may outlive its pointer: visiting a holder that no longer
// holds the target costs one call that finds nothing to drop. Notes are
// pruned when a target's notes have doubled and after each visit of them, so
// they stay within twice the real holders. Most entities that leave were
// never taken: one lookup finds no notes, and nothing is visited or pruned.
// Notes name holders by their list number (IndexedEntityList::GetOrder,
// Galaxy::GetTypeListOrder), so a holder that left is known without reading
// it.
//
// Holders are visited in the order of the list, as a walk of the whole list
// would visit them: a holder that takes the target while an earlier one is
// visited is visited too, one before the current one is not. The notes are
// looked up by key only, never walked as a whole: a flat AddressMap from each
// target to its notes, which stay where they are while the map moves its
// slots, so that every release asks each holder set with one probe its
// flush can load ahead (Prefetch).
//
// The tables keep what they grew to. MakeRoom, run between ticks, grows them
// ahead to room for twice the targets noted now (and from the start for a
// first thousand, or one per holder when there are fewer holders), so that
// the notes units take inside their steps fit without the tables growing
// there unless the noted targets more than double within one tick; the
// growth is spread over the ticks that come near it, one doubling at a time.

#include "Game/Entity/AddressMap.h"
#include "Game/Entity/IndexedEntityList.h"
#include "Game/Entity/Support/EntityType.h"

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <vector>

namespace Kvar
{
    class Entity;
    class Galaxy;

    class TargetHolders
    {
    public:
        // Whether the holder still has a pointer to the target.
        using HoldsFunction = bool (*)(const Entity& holder, const Entity& target);
        // The holder lets go of the target (and the target of its own, when
        // the target is listed and visited as its own holder).
        using VisitFunction = void (*)(Entity& holder, Entity& target);
        // Notes every target the holder holds now.
        using NoteHeldFunction = void (*)(Entity& holder, TargetHolders& notes);

        TargetHolders(const IndexedEntityList& list, HoldsFunction holds, NoteHeldFunction noteHeld)
            : m_pList(&list)
            , m_Holds(holds)
            , m_NoteHeld(noteHeld)
        {
        }
        // The holders are the galaxy's entities of one type.
        TargetHolders(const Galaxy& galaxy, EntityType::Enum type, HoldsFunction holds, NoteHeldFunction noteHeld)
            : m_pGalaxy(&galaxy)
            , m_Type(type)
            , m_Holds(holds)
            , m_NoteHeld(noteHeld)
        {
        }
        TargetHolders(const TargetHolders&) = delete;
        TargetHolders& operator=(const TargetHolders&) = delete;

        // The holder took a pointer to the target; nothing for an unlisted holder.
        void Note(Entity& holder, const Entity* target);
        // A holder that joined the list: what it holds already is noted.
        void NoteHeld(Entity& holder) { m_NoteHeld(holder, *this); }
        // After a load, whose pointers were filled without notes.
        void NoteEveryHolder();
        // Every listed holder of the target, in list order; with includeTarget
        // a listed target is visited at its own place too.
        void Visit(Entity& target, bool includeTarget, VisitFunction visit);
        // Loads the target's entry ahead of a visit (AddressMap::Prefetch).
        void Prefetch(const Entity& target) const { m_Notes.Prefetch(&target); }
        // Room for notes on twice as many targets as have notes now (at
        // least the first room, TargetHolders.cpp); once grown it costs a
        // comparison. Only between ticks (Galaxy::Update after its
        // flushes): it may allocate.
        void MakeRoom();

    private:
        struct Holder
        {
            Entity* entity;
            uint64_t order;
        };
        struct Notes
        {
            explicit Notes(std::pmr::memory_resource* memory) : holders(memory) {}
            std::pmr::vector<Holder> holders;
            // Pruned when the notes grow to this many.
            std::size_t pruneAt = 0;
        };

        // The target's notes, new ones empty.
        Notes& NotesOf(const Entity& target);
        // Fresh notes from the newest block, a new block when it is full.
        Notes& NewNotes();
        // NULL when the target has no notes.
        Notes* FindNotes(const Entity& target) const;
        // The target's notes go; their block is kept for the next target.
        void ForgetNotes(const Entity& target);
        // The holder's list number; 0 when it is not listed.
        uint64_t GetOrder(const Entity* holder) const;
        int CountHolders() const;
        bool IsListed(const Holder& holder) const;
        // Keeps one note per listed holder that still holds the target; the
        // target's entry goes when none is left.
        void Prune(const Entity& target);

        // One of the two is set.
        const IndexedEntityList* m_pList = nullptr;
        const Galaxy* m_pGalaxy = nullptr;
        EntityType::Enum m_Type = EntityType::Ability;
        HoldsFunction m_Holds;
        NoteHeldFunction m_NoteHeld;
        // The notes' blocks are kept for reuse: units take and drop targets
        // every step, and once the blocks have grown that allocates nothing.
        std::pmr::unsynchronized_pool_resource m_Memory;
        AddressMap<Notes*> m_Notes;
        // Blocks that double and never move, so no notes move and a store
        // that outgrows its last peak asks the heap once per doubling, not
        // once per few targets; forgotten notes are reused.
        std::vector<std::vector<Notes>> m_NoteBlocks;
        std::vector<Notes*> m_FreeNotes;
        // The targets MakeRoom last made room for.
        std::size_t m_Room = 0;
        // Visits under way: notes are not pruned while one walks them.
        int m_Visiting = 0;
        // The outermost visit's heap of holders still to visit, kept so that
        // the visits of every release allocate nothing once it has grown; a
        // visit inside a visit has its own.
        std::vector<Holder> m_Pending;
    };
}
