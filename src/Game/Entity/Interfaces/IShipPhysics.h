#pragma once
// The steering of a self-propelled entity. The move queue gives it one goal
// at a time (arrive at a point, pass through it, follow it at a speed, face a
// direction); each physics step turns the goal into a force and a torque on
// the owner's rigid body, sets the hull's roll directly and reports when the
// linear and the angular part of the goal are done. Fighters fly their own
// tight arcs (SteerFighter); the death motions and the debug texts are here
// too.
//
// Limits read the definition afresh at every use. A zero acceleration,
// deceleration or turn limit (an immobile star base still steers) never
// divides: the times and distances that would divide by it are the largest
// float, and no step lets a NaN or an infinity into the steering state or
// the rigid body.
//
// Saved: the goal, the two done flags, the speed cap and the roll; every
// other field is recomputed each step.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/PrefetchLines.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Math/Matrix33.h"
#include "Game/Space/GalaxyPosition.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    class GalaxyBasis;
    class IRigidBody;
    class IShipPhysicsDefinition;
    class PlayerMassFactors;
    struct StringBuffer;

    struct SteeringGoal
    {
        enum Enum
        {
            None = 0,
            Arrive = 1,
            PassThrough = 2,
            Follow = 3,
            FaceDirection = 4,
        };
    };

    // A squad, or an entity with steering whose definition can accelerate.
    bool IsEntityMobile(const Entity& entity);

    class IShipPhysics
    {
    public:
        static constexpr float MAX_FLOAT = 3.4028235e38f;
        static constexpr float ONE_DEGREE = 0.017453292f;
        static constexpr float TURN_RADIUS_HACK_FACTOR = 2.5f;

        struct DestinationState : public Archivable
        {
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;
            uint32_t GetCheckSum() const;

            SteeringGoal::Enum m_goal = SteeringGoal::None;
            GalaxyPosition m_position;
            Vector3 m_forward;
            float m_angleTolerance = ONE_DEGREE;
            float m_speed = 0.0f;
        };

        // What every step reads comes first: the goal's two done parts,
        // the roll and the speed cap (the turn's error fills the head to the
        // goal's alignment). A unit waiting where its last goal
        // left it is settled from these, so they share the part's first
        // line with the owner link instead of lying past the rest.
        struct State
        {
            float Roll = 0.0f;
            bool DoneLinear = true;
            bool DoneAngular = true;
            bool RestrictMaxSpeedLinear = false;
            float MaxSpeedLinearRestriction = 0.0f;
            float m_rotationError = 0.0f;
            DestinationState destination;
            Vector3 m_lastLinearDemand;
            Vector3 m_lastAngularDemand;
            GalaxyPosition m_turnCentre;
            Vector3 m_turnCentreOffset;
            float TurnRadius = 0.0f;
            float m_arcRadius = 0.0f;
            float Desired = 0.0f;
            bool CanReachTargetAtCurrentSpeed = false;
            Matrix33 m_desiredOrientation{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
            Vector3 m_forwardVelocity;
            Vector3 m_lateralVelocity;
            float TimeForRotation = 0.0f;
            float TimeInCycle = 0.0f;
            float Stopping = 0.0f;
            bool TimeToStop = true;
            float m_dotToDest = 0.0f;
        };

        // A stand-in without owner steers nothing until the entity type gives one.
        explicit IShipPhysics(Entity* owner = nullptr, const IShipPhysicsDefinition* definition = nullptr)
            : m_pOwnerEntity(owner), m_pDefinition(definition)
        {
        }
        virtual ~IShipPhysics() = default;
        IShipPhysics(const IShipPhysics&) = delete;
        IShipPhysics& operator=(const IShipPhysics&) = delete;

        // The entity types answer from a size of their own: a quarter of it
        // for capital ships, frigates, star bases and mines, twice it for
        // fighters and entry vehicles.
        virtual float GetSteeringArrivalDistance() const { return 0.0f; }

        // Goals.
        void SetArriveGoal(const GalaxyPosition& position);
        void SetPassThroughGoal(const GalaxyPosition& position);
        void SetFollowGoal(const GalaxyPosition& position, float speed);
        void SetFaceDirectionGoal(const Vector3& direction, float tolerance);
        void ClearGoal();
        // Stopped where it is: both parts done, no cap, no goal.
        void StopSteering();
        bool HasReachedGoal() const { return m_State.DoneLinear && m_State.DoneAngular; }
        void SetSpeedRestriction(float maxSpeed);
        // Ends the linear part (a collision put the goal within the owner).
        void SetDoneLinear(bool keepFaceGoal);

        // Effective limits.
        float GetMaxSpeedLinear() const;
        float GetMaxAccelerationLinear() const;
        float GetMaxDecelerationLinear() const;
        float GetMaxAccelerationAngular() const;
        float GetMaxDecelerationAngular() const;
        bool IsOwnerInSafeZone() const;
        float GetStoppingDistance(float speed) const;
        bool ShouldStartBraking(float speed, float targetSpeed, float distance) const;
        float GetTimeToTurn(float angle) const;
        float GetTimeToReach(const GalaxyPosition& position) const;
        float GetGoalSpeed() const;
        // The hull faces the goal's direction within the tolerance (the face
        // test of a done linear part).
        bool IsFacingGoalDirection() const;

        // The physics step; the owner's jump drive steps first.
        void Update(float dt);
        // The same within a pass over many units, which keeps the players'
        // mass factors for all of them.
        void Update(float dt, PlayerMassFactors& massFactors);
        // The owner's travel speed through hyperspace (0 without a drive).
        float GetHyperspaceSpeed() const;
        // Straight at the goal at that speed, facing it; done on arrival.
        void TravelThroughHyperspace(GalaxyBasis& basis, float dt);

        // Fighters, and the hold-orientation helper.
        void SteerFighter(GalaxyBasis& basis, float dt, bool linearOn, bool angularOn);
        void SteerToOrientation(const Matrix33& desired, float dt, GalaxyBasis& basis);
        void HoldOrientationToCarrier(const Vector3& direction, float dt, GalaxyBasis& basis);
        // Death motions, drawn from the deterministic game stream.
        void ApplyDeathDrift();
        void ApplyDeathSink();

        // The developer's drifting test bed: three switches and a drift
        // velocity that it sets and clears. This machine's alone: neither
        // saved nor in the checksum.
        static constexpr int TEST_FLAG_COUNT = 3;
        void SetTestFlags(bool first, bool second, bool third)
        {
            m_TestFlags[0] = first;
            m_TestFlags[1] = second;
            m_TestFlags[2] = third;
        }
        // False for a switch outside 0 to 2.
        bool GetTestFlag(int which) const { return which >= 0 && which < TEST_FLAG_COUNT && m_TestFlags[which]; }
        const Vector3& GetDrift() const { return m_Drift; }
        void SetDrift(const Vector3& drift) { m_Drift = drift; }
        void ClearDrift() { m_Drift = Vector3(); }

        // Hints for a pass over many units, one stage each: the first
        // lines (the owner link and the state's head), which every step
        // reads; then, once those are in, the rest of the state, which only
        // a unit with a goal still to reach reads. True for such a unit.
        void PrefetchStepHead() const
        {
            __builtin_prefetch(&m_pOwnerEntity);
            __builtin_prefetch(&m_State.RestrictMaxSpeedLinear);
        }
        bool PrefetchSteeringState() const
        {
            if (m_State.DoneLinear && m_State.DoneAngular)
            {
                return false;
            }
            PrefetchObject(m_State);
            return true;
        }

        const State& GetState() const { return m_State; }
        const DestinationState& GetDestination() const { return m_State.destination; }
        const IShipPhysicsDefinition* GetDefinition() const { return m_pDefinition; }

        // The keys stand directly among the entity's own.
        void Load(Archive& archive);
        void Save(Archive& archive) const;
        uint32_t GetCheckSum() const;
        // "SP: ..." and "DS: ..." lines.
        void WriteCheckSumText() const;
        // The four lines of the steering's debug text.
        void GetDebugText(StringBuffer line1, StringBuffer line2, StringBuffer line3, StringBuffer line4) const;
        // The developer's views, drawn relative to camera 0; they change
        // nothing. RenderDebugText adds the four lines while the owner is on
        // screen and draws the demand and velocity vectors from the owner;
        // RenderDebugDestination the line to the goal (named colour 112) and,
        // unless only facing, the arrival sphere around it; RenderDebugTurn
        // the turn centre (2), the arc's circle (137), the arrival distance
        // (9) and the owner's radius (98), all around the turn centre.
        void RenderDebugText(DebugTextRender::StringList& lines) const;
        void RenderDebugDestination() const;
        void RenderDebugTurn() const;

    private:
        // What one step reads of its owner more than once (the mass, the
        // limits, the safe-zone answer), each looked up at its first use.
        class StepReads;

        void SteerShip(GalaxyBasis& basis, float dt, bool linearOn, bool angularOn, StepReads& reads);
        void SteerFighter(GalaxyBasis& basis, float dt, bool linearOn, bool angularOn, StepReads& reads);
        void SteerToOrientation(const Matrix33& desired, float dt, GalaxyBasis& basis, StepReads& reads);
        void HoldOrientationToCarrier(const Vector3& direction, float dt, GalaxyBasis& basis, StepReads& reads);
        bool ShouldStartBraking(float speed, float targetSpeed, float distance, StepReads& reads) const;
        void StopLinear(float dt, StepReads& reads);
        void StopAngular(float dt, StepReads& reads);
        void ApplyAngularSteering(const Vector3& r, float threshold, float dt, bool angularOn, StepReads& reads);
        IRigidBody* GetRigidBody() const;

        Entity* m_pOwnerEntity;
        const IShipPhysicsDefinition* m_pDefinition;
        State m_State;
        bool m_TestFlags[TEST_FLAG_COUNT] = {};
        Vector3 m_Drift;
    };
}
