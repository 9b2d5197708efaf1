#pragma once
// A committed value's provisional changes: what the local player's sent
// requests add on this machine until their commands execute. The owner keeps
// the committed value (saved, summed, read by the simulation); this keeps the
// pending entries, oldest first, which exist only on the sending machine and
// are never saved or summed.
//
// Two kinds. An additive value (amounts, counts, queued levels) takes signed
// deltas and reads, in the user-interface context, as the committed value
// plus their sum. A replacing value (flags, range settings) takes whole new
// values and reads as the newest one, or the committed value when none waits.
// The simulation context always reads the committed value, and so does the
// user-interface context while the debug switch "Force show simulation
// values" is on or after this machine took part in a host migration (whose
// pending requests may never come back).
//
// The protocol: a command's PreExecute adds one entry to each value it
// affects, whatever its checks decide (0, or the unchanged value, when the
// request would fail); at the command's tick UndoPreExecute removes the
// oldest entry of each, just before Execute changes the committed value. A
// player's commands come back in the order they were sent, so the oldest
// entry is always the executing command's.
//
// The committed-only switch and the host-migration flag
// (GalaxyGame::HasHostMigrated) also make the interface read the committed
// value. Every pending list of the players and entity interfaces is one of
// these, the fleets' cohesion range (IFleet) and the members' auto-join
// switch (IFleetMember) among them.

#include "Engine/DataStructures/DynamicVector.h"
#include "Game/Player/UISimulationContext.h"

namespace Kvar
{
    enum class UISimulationKind
    {
        Additive,
        Replacing,
    };

    // Whether a value asked in the context includes its pending changes.
    bool ShowsPendingChanges(UISimulationContext::Enum context);

    template <class T, UISimulationKind KIND = UISimulationKind::Additive>
    class UISimulationValue
    {
    public:
        T InContext(T committed, UISimulationContext::Enum context) const
        {
            if (m_Pending.IsEmpty() || !ShowsPendingChanges(context))
            {
                return committed;
            }
            if constexpr (KIND == UISimulationKind::Additive)
            {
                return T(committed + GetSum());
            }
            else
            {
                return m_Pending[m_Pending.Size() - 1];
            }
        }

        void Add(const T& change) { m_Pending.Add(change); }
        // The executing command's entry; nothing when none waits.
        void RemoveOldest()
        {
            if (!m_Pending.IsEmpty())
            {
                m_Pending.Erase(m_Pending.begin());
            }
        }
        void Clear() { m_Pending.Clear(); }

        T GetSum() const
            requires(KIND == UISimulationKind::Additive)
        {
            T sum{};
            for (const T& change : m_Pending)
            {
                sum += change;
            }
            return sum;
        }

        int Size() const { return m_Pending.Size(); }
        bool IsEmpty() const { return m_Pending.IsEmpty(); }
        const T& operator[](int i) const { return m_Pending[i]; }
        const T* begin() const { return m_Pending.begin(); }
        const T* end() const { return m_Pending.end(); }

    private:
        DynamicVector<T, 1> m_Pending;
    };

    template <class T>
    using ReplacingUISimulationValue = UISimulationValue<T, UISimulationKind::Replacing>;
}
