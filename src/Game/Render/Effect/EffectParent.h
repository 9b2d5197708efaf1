#pragma once
// An effect that holds up to four child effects, in the order they were
// added. It does not own them: when the parent goes, every child is let go
// as a top-level effect (its delay then runs) and lives on in its own pool.
//
// A child has at most one parent and a parent at most MAX_SIZE children;
// AddChild refuses anything else after its report, and a refused child
// stays top-level, so no effect is ever left waiting on a parent that does
// not list it.

#include "Engine/DataStructures/FixedVector.h"

namespace Kvar
{
    class EffectChild;

    class EffectParent
    {
    public:
        static constexpr int MAX_SIZE = 4;

        EffectParent() = default;
        // ReleaseChildren.
        virtual ~EffectParent();
        EffectParent(const EffectParent&) = delete;
        EffectParent& operator=(const EffectParent&) = delete;

        // False, after the report, when the child is NULL, already listed,
        // has another parent, or the parent is full.
        bool AddChild(EffectChild* child);
        // The others keep their order.
        void RemoveChild(EffectChild* child);
        // Every child becomes top-level; none is destroyed.
        void ReleaseChildren();

        int GetChildCount() const { return m_Children.Size(); }
        EffectChild* GetChild(int index) const { return m_Children[index]; }

    private:
        FixedVector<EffectChild*, MAX_SIZE> m_Children;
    };
}
