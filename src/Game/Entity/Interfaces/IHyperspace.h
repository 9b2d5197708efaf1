#pragma once
// The jump drive of capital ships and frigates. A jump between two gravity
// wells charges the drive while the ship turns to its target, travels through
// hyperspace at a speed from its player's race data and research, and drops
// out at the destination; a wormhole jump skips the charge and the travel.
//
// The move queue decides when to jump and holds the jump as its segment; the
// drive keeps the state machine, the timings and the speed, moves the ship
// between the wells' bookkeeping (through the galaxy's orbit system) on entry
// and exit, and raises the players' notices. Update runs first in every
// physics step of the owner. While the state is Hyperspace, 3 or Wormhole
// (the locked states) the move queue holds the jump segment; every
// inconsistency between the two is reported and the drive falls back to None.
//
// The race data (charge time, speed, effects) belongs to the owner's player:
// a ship without an owning player cannot begin a jump, on every machine.
//
// The geometry: a ship leaves its well at the exit radius on the side facing
// its destination (GetHyperspaceExitPoint), may jump once the destination
// lies within the jump angle (IsAlignedForJump), and arrives on the side
// facing where it came from, as far out as it left (GetArrivalPosition).
// Neither the exit point nor the arrival ever divides by zero: a degenerate
// source (its move area not beyond its exit radius) counts as t = 0, a jump
// angle of 0 as k = 0, and a direction without horizontal length takes the
// well's forward row.
//
// Saved: "state", "chargeUpTimeProgress", "spawnType" and
// "randomJumpTimeOffset"; the effects come back through
// UpdateHyperspaceEffects once a switch is on again. No checksum.
//
// IHyperspace is the jump drive: the move queue holds a jump as its segment
// and starts it; the drive's Update, first in every physics step, charges (the
// charge time takes one draw of the deterministic stream per jump), enters
// hyperspace, and leaves it when the steering's hyperspace travel step has
// reached the arrival; a wormhole jump takes two updates. While the drive is
// in a locked state (Hyperspace, a begun wormhole jump, Wormhole) the jump
// segment stays reachable and queued whatever the route finder says, and
// IChild::GetOrbitBody answers the destination. A ship leaves and rejoins the
// gravity-well tree only through the galaxy's AddShipInHyperspace and
// RemoveShipInHyperspace (the test world keeps the list and rebuilds it on
// load). The race data comes from the owner's player (IPlayer::
// GetHyperspaceData): a ship without one never begins a jump. The exit and
// arrival geometry never divides by zero: a source without a band between its
// exit radius and its move area counts as leaving at its exit radius, a jump
// angle of 0 turns nothing, and a direction without horizontal length takes
// the well's forward row. The notices reach the players through narrow neutral
// hooks: IPlayer::SendTaunt, PlayerAI::MarkPlayerDiscovered, GameEventSystem's
// repeat interval and the entity's IUnitSound.
//
// A ship bound for another well leaves its own at its exit point
// (IHyperspace::GetHyperspaceExitPoint): on the side facing the destination,
// on the edge of the jump cone while the ship stands outside the cone. A ship
// that arrived on the far side therefore crosses its whole well first, about
// 32 s of game time at the steering's braking (a stopping distance of 1.5
// v²/a); the exit segment's 30 s fail-safe counts only from 3000 units before
// the exit point. A ship without a hull of its own size (radius 0) has no
// arrival distance and no margin: its exit ends once it has crossed the exit
// radius inside the cone. tests/Game/Entity/Types/LeavingAGravityWellTest.cpp
// runs the sides and destinations on the real classes; a test that waits for
// a jump allows it 60 s.

#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Math/Vector3.h"
#include "Game/Entity/Support/HyperspaceSpawnType.h"
#include "Game/Entity/Support/HyperspaceState.h"
#include "Game/Render/Effect/HyperspaceEffectSet.h"
#include "Game/Space/GalaxyPosition.h"

namespace Kvar
{
    class Archive;
    class Entity;
    class PlayerHyperspaceData;

    class IHyperspace
    {
    public:
        // The travel effect starts this long before the charge completes.
        static constexpr float TRAVEL_EFFECT_LEAD_SECONDS = 0.8f;
        // The charging ship faces its target within 0.05 degrees.
        static constexpr float CHARGE_FACE_TOLERANCE = 0.0008726647f;
        // A wormhole arrival lies at this share of the exit radius.
        static constexpr float WORMHOLE_ARRIVAL_SHARE = 0.4f;

        // Without an owner (a mark for tests of other parts) the drive stays at None.
        explicit IHyperspace(Entity* owner = nullptr);
        virtual ~IHyperspace();
        IHyperspace(const IHyperspace&) = delete;
        IHyperspace& operator=(const IHyperspace&) = delete;

        HyperspaceState::Enum GetHyperspaceState() const { return m_state; }
        // A hint for a walk that will ask the state soon.
        void PrefetchState() const { __builtin_prefetch(&m_state); }
        float GetChargeUpTimeProgress() const { return m_chargeUpTimeProgress; }
        float GetRandomJumpTimeOffset() const { return m_randomJumpTimeOffset; }
        HyperspaceSpawnType::Enum GetSpawnType() const { return m_spawnType; }
        void SetSpawnType(HyperspaceSpawnType::Enum type) { m_spawnType = type; }
        const HyperspaceEffectSet& GetEffects() const { return m_effects; }

        // kind 2 for a jump through hyperspace, 4 through a wormhole.
        void BeginHyperspace(int kind, Entity* target);
        void Update(float dt);
        void CancelHyperspace(Entity* target);
        // The owner is released: its effects go and the state is None.
        void ResetForReleasedOwner();

        // Seconds; 0 without race data.
        float GetChargeUpTime() const;
        bool IsCharged() const;
        // The owner's buffs or the debug switch forbid jumping.
        bool IsHyperspaceBlocked() const;
        bool CanTravelThroughWormhole(const Entity* target) const;
        // Travel speed (the steering's hyperspace speed); 0 without race data.
        float GetHyperspaceSpeed() const;
        // What entering hyperspace costs the antimatter pool: never below 0.
        float GetJumpAntiMatterCost() const;

        // The geometry, from the owner's present place.
        bool IsBeyondExitRadius(const Entity& orbitBody) const;
        bool IsAlignedForJump(const Entity& source, const Entity& target) const;
        GalaxyPosition GetHyperspaceExitPoint(const Entity& source, const Entity& target,
                                              const GalaxyPosition& position) const;
        // entryOffset: the owner's position minus the source's when the jump
        // began; the caller adds any formation offset.
        GalaxyPosition GetArrivalPosition(const Entity* source, const Entity& target, bool throughWormhole,
                                          const Vector3& entryOffset) const;
        bool AreBothExploredByOwner(const Entity* source, const Entity& target) const;

        // From the mesh update of every frame: the effects show the names
        // that fit the jump (destabilised, between stars, or plain).
        void UpdateHyperspaceEffects();
        // "HyperState: %s", "HyperChargeUpProg: %.2f", "Charged: %d", "".
        void RenderDebugText(DebugTextRender::StringList& lines) const;

        void Load(Archive& archive);
        void Save(Archive& archive) const;

        // The notices to the players.
        void PlayDepartureVoice();
        void NotifyAllyEnRoute(Entity& target);
        void NotifyHostileEnRoute(Entity& target);
        void MarkArrivalDiscovered(Entity& target);
        void PostArrivalMessages(Entity& target);
        bool IsMessageWorthy() const;

        // Over any entity (NULL or one without a drive: state None).
        static HyperspaceState::Enum StateOf(const Entity* entity);
        static HyperspaceState::Enum GetEntityHyperspaceState(const Entity* entity) { return StateOf(entity); }
        static bool IsHyperspaceActive(const Entity* entity);
        static bool IsInLockedHyperspaceState(const Entity* entity);
        static bool IsOutsideLockedHyperspaceState(const Entity* entity) { return !IsInLockedHyperspaceState(entity); }
        // Has a drive, is not a squad, builds no modules and is mobile.
        static bool CanEntityHyperspace(const Entity& entity);
        static bool CanEntityTravelThroughWormhole(const Entity& owner, const Entity* target);

        // The well's exit radius for the entity: its player's research and its
        // own buffs widen or narrow the definition's value.
        static float GetHyperspaceExitRadius(const Entity& orbitBody, const Entity& entity);
        static float GetHyperspaceExitRadiusForPlayer(const Entity* player, const Entity& orbitBody);
        static bool IsEntityBeyondExitRadius(const Entity& entity, const GalaxyPosition& position,
                                             const Entity& orbitBody);
        // In [0, pi]: at the orbit body, between the position and the target.
        static float GetAngleAtOrbitBody(const Entity& orbitBody, const Entity& target, const GalaxyPosition& position);
        // Where a ship at the position leaves the well towards the target.
        static GalaxyPosition GetHyperspaceExitPoint(const Entity& ship, const Entity& orbitBody, const Entity& target,
                                                     const GalaxyPosition& position, bool withoutMargin);

        // The gravity well an entity is in as the viewer may know it: while
        // it is on its way through hyperspace, the well its jump leads to,
        // NULL when the viewer may not know that (a stranger's ship heading
        // elsewhere). Without a viewer the destination is always known.
        static Entity* GetOrbitBodyOrHyperspaceDestination(const Entity* entity, const Entity* viewer = nullptr,
                                                           bool ignoreVision = true);
        static Entity* GetOrbitBodyOfTarget(const Entity* target, const Entity* viewer);
        static Entity* GetOrbitBodyOfTargetForEntity(const Entity& owner, const Entity* target);
        static bool IsTargetInOtherGravityWell(const Entity* target, const Entity& owner);
        static bool IsIncomingByHyperspace(const Entity& entity, GalaxyPosition& position, const Entity& target,
                                           bool useRenderPosition);
        // The entity's first order leads into the target's well (the target
        // not being its formation leader): position is the target's, as
        // drawn with useRenderPosition.
        static bool IsIncomingByOrder(const Entity& entity, const Entity& target, GalaxyPosition& position,
                                      bool useRenderPosition);
        // The entity is on its way into the target's well, by jump or by order.
        static bool IsHeadingToEntity(const Entity& target, const Entity& entity);

    protected:
        Entity* m_owner;
        HyperspaceState::Enum m_state = HyperspaceState::None;
        float m_chargeUpTimeProgress = 0.0f;
        HyperspaceEffectSet m_effects;
        bool m_enRouteMessageSent = false;
        HyperspaceSpawnType::Enum m_spawnType = HyperspaceSpawnType::Invalid;
        float m_randomJumpTimeOffset = 0.0f;

    private:
        const PlayerHyperspaceData* GetRaceData() const;
        void StartCharge(Entity* target);
        void CancelCharge();
        void EnterHyperspace(int kind, const GalaxyPosition& destination, Entity* target);
        void ExitHyperspace(int kind, Entity* target);
        void Arrive();
        bool IsHyperspaceSyncedToIMove() const;
    };
}
