#pragma once
// An entity that can jump through hyperspace. The move queue asks it for its
// drive's state and hands it the jumps its route needs; the drive itself (the
// charge, the travel, the exit and arrival geometry) completes this
// interface. Until then every answer is that of a drive at rest: state None,
// never blocked, the exit point where the ship stands, the arrival at the
// destination plus the kept offset, and beginning or cancelling a jump does
// nothing.

#include "Game/Entity/Support/HyperspaceState.h"
#include "Game/Galaxy/GalaxyPosition.h"

namespace Kvar
{
    class Entity;

    class IHyperspace
    {
    public:
        virtual ~IHyperspace() = default;

        virtual HyperspaceState::Enum GetHyperspaceState() const { return HyperspaceState::None; }
        virtual bool IsHyperspaceBlocked() const { return false; }
        // kind 2 for a jump through hyperspace, 4 through a wormhole.
        virtual void BeginHyperspace(int, Entity*) {}
        virtual void CancelHyperspace(Entity*) {}
        // The owner is released: its effects go and the state is None.
        virtual void ResetForReleasedOwner() {}
        virtual bool IsBeyondExitRadius(const Entity&) const { return false; }
        virtual bool IsAlignedForJump(const Entity&) const { return false; }
        virtual GalaxyPosition GetHyperspaceExitPoint(const Entity& source, const Entity& target,
                                                      const GalaxyPosition& position) const;
        virtual GalaxyPosition GetArrivalPosition(const Entity* source, const Entity& destination, bool throughWormhole,
                                                  const Vector3& offsetFromOrbitBody) const;

        // Helpers over any entity (NULL or one without a drive: state None).
        static HyperspaceState::Enum StateOf(const Entity* entity);
        static bool IsInLockedHyperspaceState(const Entity* entity);
        // Has a drive, is not a squad, builds no modules and is mobile.
        static bool CanEntityHyperspace(const Entity& entity);
        // Wormhole travel comes with the jump itself; no entity may travel yet.
        static bool CanEntityTravelThroughWormhole(const Entity& owner, const Entity* target);
        // The gravity well of the target as the owner sees it: the target's
        // well, or while the target is on its way through hyperspace the well
        // its jump leads to.
        static Entity* GetOrbitBodyOfTargetForEntity(const Entity& owner, const Entity* target);
        static Entity* GetOrbitBodyOrHyperspaceDestination(const Entity* entity);
        static bool IsTargetInOtherGravityWell(const Entity* target, const Entity& owner);
    };
}
