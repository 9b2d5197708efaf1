#pragma once
// The other ends of one orbit body's connections, in the order the body
// lists its connections, each with its connection: what the route search
// asks of a body for every step it weighs (the first connection to a given
// end) and for every body it expands (the ends in order), in one contiguous
// array instead of a walk over the linked list and each connection's ends.
// Each entry also holds the other end's first connection back to the body:
// a step is weighed by the arriving body's first connection to the body it
// leaves, so a search expanding the body weighs each step without a look-up.
//
// Invariant: the entries are those the plain walk would give (connections
// without an end here, or NULL ones, are left out; duplicates stay, in
// order), and each back connection what the other end's walk would give,
// for as long as no connection anywhere has changed since they were
// made. Every change that can alter an answer says so through
// NoteConnectionsChanged: a body's list changing (IOrbitBody's own
// operations, a load, OnConnectionsChanged), a connection's ends being set
// (IPlanetConnection's Setup and load), and the entity archive filling saved
// pointers. The count of those changes is process-wide, so one change makes
// every index stale; each is made again at its next use. Changes come while
// a galaxy is built or loaded (and with a phase gate's change, through
// OnConnectionsChanged), so in a running game the indexes are mostly read.

#include <cstdint>
#include <vector>

namespace Kvar
{
    class Entity;
    class IOrbitBody;

    class OrbitBodyConnectionIndex
    {
    public:
        struct End
        {
            Entity* other;
            Entity* connection;
            // other's first connection whose other end is the body (NULL
            // for none, or when other is no orbit body).
            Entity* back;
        };

        static void NoteConnectionsChanged() { ++s_Changes; }
        // The count of those changes so far.
        static uint64_t GetChanges() { return s_Changes; }

        // The entries for body (whose list this index mirrors; self is its
        // entity), made again first when a connection changed since.
        const std::vector<End>& GetEnds(const IOrbitBody& body, const Entity* self)
        {
            if (m_MadeAt != s_Changes)
            {
                Make(body, self);
            }
            return m_Ends;
        }

        // The first connection of body's list whose other end is other;
        // NULL for none (and for a NULL other).
        Entity* FindConnectionTo(const IOrbitBody& body, const Entity* self, const Entity* other)
        {
            for (const End& end : GetEnds(body, self))
            {
                if (end.other == other)
                {
                    return end.connection;
                }
            }
            return nullptr;
        }

    private:
        void Make(const IOrbitBody& body, const Entity* self);

        // Starts above every index's "made at", so a new index is stale.
        static inline uint64_t s_Changes = 1;

        std::vector<End> m_Ends;
        uint64_t m_MadeAt = 0;
    };
}
