#pragma once
// Which entities an ability, a buff action or an order may aim at: allowed
// ownerships, object kinds and spaces, and constraints that must all hold.
// Stored as the sub-object "targetFilter" of its owner record.
//
// Each list holds at most one entry per value of its enumeration. A file that
// lists more keeps the first ones; the rest are read and dropped so the keys
// after them stay in place, the limit is reported and the read counts as
// failed (writing the record back would lose the surplus).

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Game/Entity/Support/TargetConstraint.h"
#include "Game/Entity/Support/TargetObject.h"
#include "Game/Entity/Support/TargetOwnership.h"
#include "Game/Entity/Support/TargetSpace.h"

namespace Kvar
{
    class TargetFilter : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        bool HasPlanetObject() const;

        // Set by a read, never stored: a filter nobody read accepts nothing.
        bool m_IsLoaded = false;
        FixedVector<TargetOwnership::Enum, TargetOwnership::EnumSize> ownerships;
        FixedVector<TargetObject::Enum, TargetObject::EnumSize> objects;
        FixedVector<TargetSpace::Enum, TargetSpace::EnumSize> spaces;
        FixedVector<TargetConstraint::Enum, TargetConstraint::EnumSize> constraints;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    // The range part of a target test: none, a surface distance (a range
    // within 0.01 of -1 is unlimited) or reachability by moving.
    struct TargetRangeCheckType
    {
        enum Enum
        {
            None = 0,
            Distance = 1,
            CanMoveTo = 2,
        };
    };

    struct TargetFilterRange
    {
        float m_Range = 0.0f;
        TargetRangeCheckType::Enum m_RangeCheckType = TargetRangeCheckType::None;
    };
}
