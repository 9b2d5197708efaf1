#pragma once
// Which ship factories of one kind (planets, stars) rally at a given entity,
// so that a released entity is let go of by those factories alone instead
// of by a walk of every factory's ten rally points.

#include "Game/Entity/Support/EntityType.h"
#include "Game/Galaxy/TargetHolders.h"

namespace Kvar
{
    class Entity;
    class Galaxy;

    class RallyTargetHolders
    {
    public:
        // The factories are the galaxy's entities of the type.
        RallyTargetHolders(const Galaxy& galaxy, EntityType::Enum type);
        RallyTargetHolders(const RallyTargetHolders&) = delete;
        RallyTargetHolders& operator=(const RallyTargetHolders&) = delete;

        // A factory that joined the list: its rally targets so far are noted.
        void NoteHeld(Entity& factory) { m_Holders.NoteHeld(factory); }
        // After a load, whose rally points were filled without notes.
        void NoteEveryHolder() { m_Holders.NoteEveryHolder(); }
        // The factory took the rally target; nothing for another kind of factory.
        void Note(Entity& factory, const Entity* target) { m_Holders.Note(factory, target); }
        // No factory of the kind rallies at the target any more.
        void DropTarget(Entity& target);
        // Loads the target's entry ahead of DropTarget (AddressMap::Prefetch).
        void Prefetch(const Entity& target) const { m_Holders.Prefetch(target); }
        // Between ticks: the notes' tables grow ahead (TargetHolders::MakeRoom).
        void MakeRoom() { m_Holders.MakeRoom(); }

    private:
        TargetHolders m_Holders;
    };
}
