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
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/TargetSpace.h"
#include "Game/Player/UISimulationContext.h"

namespace Kvar
{
    class Entity;
    struct TargetFilterRange;

    class TargetFilter : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        bool HasPlanetObject() const;

        // The tests in order: space, ownership (only with a targetter
        // player), object, constraints in list order, range. The first that
        // fails ends the test, and with postMessages posts its one message
        // for the local player. A NULL target is never valid.
        bool IsValidTarget(const Entity* target, const Entity* targetterPlayerOwner, const Entity* targetter,
                           const Entity* rangeCheckEntity, UISimulationContext::Enum colonizeContext,
                           bool postMessages, const TargetFilterRange& range) const;

        // The collectors append the valid targets among their candidates, in
        // candidate order, tested without messages and skipping the dead. The
        // gravity well of an entity is its nearest orbit-body ancestor, the
        // entity itself included; its candidates are the well's
        // non-orbit-body descendants. A maxCount of -1 is no limit.
        // The well itself, then its children; targets must be empty.
        void GetValidTargetsInGravityWell(EntityList& targets, const Entity* targetterPlayerOwner,
                                          const Entity* targetter) const;
        // Within a surface distance of center (-1: the whole well); targets must be empty.
        void GetValidTargetsInRange(EntityList& targets, const Entity* targetterPlayerOwner, const Entity* targetter,
                                    const Entity* center, float range, int maxCount) const;
        // Within coneHeight of source's position and less than half the cone
        // angle off its axis: direction 0 forward, 1 backward, 2 and 3 the
        // two sideways axes (up x forward, forward x up); any other
        // direction finds nothing. The well is a candidate only when it is
        // the source.
        void GetValidTargetsInCone(EntityList& targets, const Entity* source, const Entity* targetterPlayerOwner,
                                   const Entity* wellEntity, float coneAngle, float coneHeight, int direction,
                                   int maxCount) const;
        // Touching the segment from source to endEntity widened by the
        // radius: endEntity first, the well when it is the source, then the
        // well's children (endEntity only once). targets must be empty.
        void GetValidTargetsInColumn(EntityList& targets, const Entity* source, const Entity* targetterPlayerOwner,
                                     const Entity* wellEntity, Entity* endEntity, float columnRadius,
                                     int maxCount) const;
        // The entity's own fighters and cargo ships, tested for its owner player.
        void GetValidLinkedTargets(EntityList& targets, const Entity* entity) const;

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
