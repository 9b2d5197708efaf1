#pragma once
// What a mobile entity is doing with its engines: a queue of move goals (go
// to a position, pass through it, follow a moving target, leave the gravity
// well, turn to charge the jump, jump, face a direction, dodge an obstacle).
// The queue is last in, first out: every push goes to the front, so the
// newest segment is the current one and those behind it resume when it is
// done; a route is pushed last leg first.
//
// Update works the front segment once a tick: it decides whether the segment
// is done, hands its goal to the steering, and turns a move into another
// gravity well into a route of exit, turn and jump segments (the jump itself
// belongs to the hyperspace drive). Segment nodes come from one pool shared
// by every queue, so a tick makes no heap allocation for them.
//
// While the owner's drive is in a state other than None every push is
// dropped, and a jump segment stays queued while the ship is in the locked
// states (the sync invariant).
//
// IMove (src/Game/Entity/Interfaces/IMove.h) is a ship's last-in-first-out
// queue of move segments (nodes from a pool of 10,000) and the movement step
// that works its front segment: done rules, routes through Galaxy::FindPath
// into exit, rotate and jump segments, the hand-over to steering and the 30 s
// fail-safe. IShipPhysics turns a goal into forces within the ship's effective
// limits and integrates the rigid body; a zero limit never divides (stopping
// distance and turn time are then the largest float), so no NaN or infinity
// reaches state, checksum or save. ICollidable keeps a few volumes per entity,
// refreshed at each collision pass, and the orbit body groups its units into
// collision bubbles (a pool of 4,035) so only units sharing a bubble are
// tested. The passes run in src/Game/Galaxy/MotionPasses in the galaxy's order
// (movement step, dynamics, collision with its look-ahead on slow passes);
// TestWorld::MotionStep runs them, and its FindPath is the galaxy's route
// finder unless a test scripts the answer. Order targets and carriers answer neutrally until their
// subsystems fill them. bench/MotionBench.cpp measures one tick of 2,000 ships
// in 20 wells.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Matrix33.h"
#include "Game/Entity/PooledNodeLists.h"
#include "Game/Space/GalaxyPosition.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    struct StringBuffer;

    class IMove
    {
    public:
        // 30 s after the ship came within this gap of its destination a
        // segment that waits for arrival counts as arrived.
        static constexpr float FAIL_SAFE_DISTANCE = 3000.0f;
        static constexpr double FAIL_SAFE_SECONDS = 30.0;

        struct MoveSegment : public Archivable
        {
            MoveSegment() = default;
            MoveSegment(const MoveSegment&) = default;
            MoveSegment& operator=(const MoveSegment&) = default;
            virtual ~MoveSegment() = default;

            void Read(Archive& archive) override;
            void Write(Archive& archive) override;
            uint32_t GetCheckSum() const;
            // The first kind flag's member name; empty (reported) without one.
            const char16_t* GetKindName() const;

            // The step.
            void PrepareUpdate();
            void Update(const MoveSegment* next, bool starting);
            // The same with the destination the caller has just worked out,
            // nothing moved since (a segment's start steers to it first).
            void Update(const MoveSegment* next, bool starting, const GalaxyPosition& destination);
            void ApplySteering(const MoveSegment* next, const GalaxyPosition& destination);
            GalaxyPosition GetDestinationPosition(bool useRenderPosition) const;
            bool IsTargetReachable() const;
            bool NeedsHyperspaceRoute() const;
            void BuildHyperspaceRoute();
            // A turned ship waits for its formation and, on an automatic
            // move, for the fleet leader it follows to begin its jump.
            bool IsFormationReadyToJump() const;
            bool HasFleetLeaderGoneAhead() const;
            bool IsFailSafeArrived(const GalaxyPosition& destination) const;
            void Abort();

            Entity* m_owner = nullptr;
            bool m_done = false;
            bool m_goToPosition = false;
            bool m_goThruPosition = false;
            bool m_goToMovingPosition = false;
            bool m_exitGravityWell = false;
            bool m_rotateToCharge = false;
            bool m_hyperspaceToPosition = false;
            bool m_faceDirection = false;
            bool m_avoidCollision = false;
            bool m_travelThroughWormhole = false;
            Entity* m_target = nullptr;
            Entity* m_hyperspaceTarget = nullptr;
            Entity* m_hyperspaceSource = nullptr;
            Entity* m_collisionTarget = nullptr;
            Vector3 m_offset;
            Vector3 m_offsetFromOrbitBodyWhenHyperspaceEntered;
            bool m_acceptCloser = true;
            bool m_useTolerance = false;
            float m_tolerance = 0.0f;
            Vector3 m_direction;
            bool m_follow = false;

        private:
            // False when the segment is done, or ends now as its target is
            // out of reach.
            bool IsStepDue();
            // Update's work on a reachable target.
            void Step(const MoveSegment* next, bool starting, const GalaxyPosition& destination);
            GalaxyPosition GetTargetPosition(bool useRenderPosition, bool& addOffset) const;
            Vector3 GetExitVector() const;
            GalaxyPosition GetArrivalPosition(bool useRenderPosition) const;
        };

        using SegmentList = MoveSegmentList<MoveSegment>;

        // The segments' pool gets its block and first page now (Pool::
        // PrepareBlock), for a galaxy that starts: its first tick's unit
        // steps take the first segments.
        static void PrepareSegmentPool() { SegmentList::Factory::GetPool().PrepareBlock(); }

        explicit IMove(Entity* owner) : m_owner(owner) {}
        ~IMove() = default;
        IMove(const IMove&) = delete;
        IMove& operator=(const IMove&) = delete;

        // Pushes.
        void PushMoveToPosition(Entity* target, bool acceptCloser, float tolerance, bool follow, bool clear,
                                bool start);
        void PushGoToPosition(const Vector3& offset, Entity* target);
        void PushGoThruPosition(const Vector3& offset, Entity* target);
        void PushGoToMovingPosition(const Vector3& offset, Entity* target);
        void PushExitGravityWell(Entity* source, Entity* hyperspaceTarget);
        void PushRotateToCharge(Entity* hyperspaceTarget);
        void PushHyperspaceToPosition(Entity* destination, Entity* source, bool throughWormhole, bool start);
        void PushAvoidCollision(const Vector3& offset, Entity* target, Entity* obstacle);
        void PushFaceDirection(const Vector3& direction);
        void FaceTowardsPosition(const GalaxyPosition& position);
        void PushMoveSegment(const MoveSegment& segment, bool clear, bool start);

        // The step and the queue's upkeep.
        void Update();
        void StartFirstMoveSegment();
        SegmentList::Iterator EraseMoveSegment(SegmentList::Iterator segment);
        void Stop();
        void ClearForReleasedOwner(Entity* entity);
        void RemoveMoveSegmentsWithTarget(const Entity* entity);
        // Whether a segment aims at the entity (its target or its obstacle).
        bool HoldsTarget(const Entity* entity) const;
        void ClearFollow();
        void KeepFinalMoveSegment();
        // The front collision-avoidance segment ends (the obstacle is past).
        void EndCollisionSegment();

        // Queries.
        MoveSegment* GetFirstMoveSegment();
        const MoveSegment* GetFirstMoveSegment() const;
        const MoveSegment* GetSecondMoveSegment() const;
        const MoveSegment* GetHyperspaceMoveSegment() const;
        const MoveSegment* GetFirstExitGravityWellSegment() const;
        bool IsOnCollisionSegment() const;
        bool HasMoveSegments() const { return !m_moveSegments.IsEmpty(); }
        int GetMoveSegmentCount() const { return m_moveSegments.Size(); }
        const SegmentList& GetMoveSegments() const { return m_moveSegments; }
        Entity* GetFinalTarget() const;
        GalaxyPosition GetMoveDestinationPosition() const;
        Matrix33 GetDesiredOrientation() const;
        bool IsChargeRotationDone() const;
        // The front segment is a live go-to with tolerance towards the
        // gravity well (what the "IsMovingToLocalOrbitBody" constraint asks).
        bool IsMovingToOrbitBody(const Entity* gravityWell) const;
        bool AllowsEnemyPlanetsOnRoute() const;

        float GetArrivalDistance(const Entity* target) const;
        // 0 when the owner can move to the target; see the codes in the source.
        int GetCanMoveToStatus(Entity* target, bool postMessage, bool allowEnemyPlanets) const;

        bool IsFailSafeTimerStarted() const { return m_failSafeTimerStarted; }
        float GetFailSafeStartTime() const { return m_failSafeHyperspaceTimerStartTime; }

        void Load(Archive& archive);
        void Save(Archive& archive) const;
        uint32_t GetCheckSum() const;
        // One "MoveSegment ..." line per segment from the front, then "FailSafe ...".
        void WriteCheckSumText() const;
        // Line 0 is the timer's, line i the segment i - 1's; false past the last.
        bool GetDebugText(int line, StringBuffer text) const;

        // The drive is outside the locked states, or the queue holds its jump.
        bool IsIHyperspaceSynced() const;

    private:
        friend struct MoveSegment;

        void VerifySynced() const;
        // A queued segment's target and obstacle are told to the move system,
        // which asks only the movers aiming at an entity when that entity goes.
        void NoteTargets(const MoveSegment& segment);

        bool m_failSafeTimerStarted = false;
        float m_failSafeHyperspaceTimerStartTime = 0.0f;
        Entity* m_owner;
        SegmentList m_moveSegments;
    };
}
