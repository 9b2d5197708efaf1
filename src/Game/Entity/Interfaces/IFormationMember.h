#pragma once
// The mark of a unit that can fly in a formation. The order queue asks it
// for the formation's leader and for the unit's place in it; the formations
// complete this interface. Until then a unit is in no formation: it has no
// leader, no formation offset, and leaving does nothing.

#include "Engine/Math/Vector3.h"

namespace Kvar
{
    class Entity;

    class IFormationMember
    {
    public:
        virtual ~IFormationMember() = default;

        // The leader of the unit's formation; NULL outside one.
        virtual Entity* GetFormationLeader() const { return nullptr; }
        // Where the unit flies relative to the formation for an order of that kind.
        virtual Vector3 GetFormationOffsetForOrder(int /*order*/) const { return Vector3(); }
        // The unit leaves its formation.
        virtual void LeaveFormation() {}
    };
}
