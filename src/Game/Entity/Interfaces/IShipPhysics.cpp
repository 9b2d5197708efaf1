/*
 * Steers a unit toward its stored goal and advances it by one tick. The goal setters fill m_State,
 * and Update then picks one way to move the unit: a hyperspace jump, a ride in a jumping carrier,
 * a buff's own motion, or steering by SteerFighter or SteerShip. The steering adds forces and
 * torques to the rigid body, which Update integrates and clears at the end of a full step.
 * DoneLinear and DoneAngular carry progress from one step to the next: steering sets them, a new
 * goal resets them, and braking starts from them. StepReads keeps the costly lookups for the
 * length of one step, so each is made at most once.
 */
#include "Game/Entity/Interfaces/IShipPhysics.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRigidBody.h"
#include "Game/Entity/Interfaces/IShipPhysicsDefinition.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Interfaces/PlayerMassFactors.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Render/GalaxyDebugDraw.h"
#include "Game/Space/GalaxyBasis.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

namespace Kvar
{
    namespace
    {
        constexpr float PI = 3.14159265f;
        constexpr float HALF_PI = 1.5707964f;
        constexpr int NORMAL_PLAYER_COUNT = 10;

        // Turns a signed modifier into a factor that stays above 0 for every finite input: 0.25
        // gives 1.25, while -0.25 gives 1 / 1.25 = 0.8 and -1 gives 0.5. A negative modifier can
        // thus shrink a limit but never turn its sign.
        float MultiplierOf(float modifier) { return modifier >= 0.0f ? 1.0f + modifier : 1.0f / (1.0f - modifier); }

        // The unit vector, or zero for a vector without length (no division by 0).
        Vector3 UnitOf(const Vector3& v)
        {
            const float length = v.GetLength();
            return length > 0.0f ? v / length : Vector3();
        }

        // Expects unit vectors. The clamp is needed because rounding can push the dot product of
        // two equal unit vectors just past 1, where the arc cosine is not a number. A zero vector
        // gives a dot of 0 and so a quarter turn, which is what SteerShip gets for a destination
        // nearer than 0.1.
        float AngleBetween(const Vector3& a, const Vector3& b)
        {
            return Math::ArcCos(Math::Clamp(Vector3::Dot(a, b), -1.0f, 1.0f));
        }

        const Galaxy* GalaxyOfShip(const Entity& entity)
        {
            return entity.GetGalaxy() != nullptr ? entity.GetGalaxy() : Galaxy::GetRunningGalaxy();
        }

        // Null when the entity is no child or has no orbit body above it. The callers each have an
        // answer for that: no safe zone, the hull's own up in SteerShip, and no sinking in
        // ApplyDeathSink.
        Entity* GravityWellOf(const Entity& entity)
        {
            const IChild* child = entity.GetIChildPtr();
            return child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
        }

        // Asked of every force and torque a step adds: the test inline, not
        // three calls.
        bool IsFiniteVector(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

        // An in-sector coordinate that adding +0 and settling into a sector
        // leave bit for bit as it is.
        bool IsSettledCoordinate(float c)
        {
            // The bit test tells +0 from -0, which compare equal as floats. Adding +0 to -0 gives
            // +0, so a -0 coordinate would change its bits and must not count as settled.
            return (c > 0.0f && c <= GalaxyPosition::SECTOR_SIZE) || std::bit_cast<uint32_t>(c) == 0;
        }

        // The safe-zone test, made at most once for the limits that one
        // steering step reads together (a fighter's acceleration and
        // deceleration, a ship's top speed and acceleration). Between them
        // nothing moves the owner to another well, changes its owner or the
        // well's, or the alliances and detected fleets the test reads.
        class SafeZoneTest
        {
        public:
            // Keeps only a reference to the physics, so a test must not outlive it. It is made on
            // the stack for one call or as part of one StepReads, because its answer goes stale
            // once the owner moves to another well.
            explicit SafeZoneTest(const IShipPhysics& physics) : m_Physics(physics) {}
            bool IsOwnerInSafeZone()
            {
                if (m_Answer < 0)
                {
                    m_Answer = m_Physics.IsOwnerInSafeZone() ? 1 : 0;
                }
                return m_Answer != 0;
            }

        private:
            const IShipPhysics& m_Physics;
            // -1 until the first question, then 0 or 1. A "no" is kept just as a "yes" is, so the
            // walk to the well is not repeated for a unit outside a safe zone.
            int m_Answer = -1;
        };

        // A linear limit scaled for the game speed (all but fighters) and for
        // a safe zone.
        float ScaleLimitOf(const Entity& owner, float value, int gameSpeedScalar, int safeScalar, SafeZoneTest& safeZone)
        {
            // Without a galaxy or its constants the limit comes back unscaled. The two scalings
            // multiply: a limit of 100 with a game speed modifier of 0.5 and a safe modifier of 1
            // becomes 150 and then 300. A fighter skips the first and still gets the second.
            const Galaxy* galaxy = GalaxyOfShip(owner);
            const GameplayConstants* constants = galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
            if (constants == nullptr)
            {
                return value;
            }
            if (owner.GetIFighterPtr() == nullptr)
            {
                value *= MultiplierOf(
                    constants->GetShipScalar(*galaxy, GameplayConstants::ShipScalar::Enum(gameSpeedScalar)));
            }
            if (safeZone.IsOwnerInSafeZone())
            {
                value *= MultiplierOf(constants->GetShipScalar(*galaxy, GameplayConstants::ShipScalar::Enum(safeScalar)));
            }
            return value;
        }

        using Scalar = GameplayConstants::ShipScalar;

        // A linear limit of the record, scaled by the unit's buffs, the game
        // speed and a safe zone.
        float BuffedLinearLimitOf(const Entity* owner, float base, BuffEntityModifierType::Enum buff,
                                  int gameSpeedScalar, int safeScalar, SafeZoneTest& safeZone)
        {
            float value = base;
            // Without motion modifiers the multiplier is 1 and leaves the value as it is.
            const IBuffContainer* buffs = owner->GetIBuffContainerPtr();
            if (buffs != nullptr && owner->HasMotionBuffModifiers())
            {
                value *= buffs->GetFloatModifierAsMultiplier(buff);
            }
            return ScaleLimitOf(*owner, value, gameSpeedScalar, safeScalar, safeZone);
        }

        float MaxSpeedLinearOf(const Entity* owner, const IShipPhysicsDefinition* definition, SafeZoneTest& safeZone)
        {
            if (definition == nullptr || owner == nullptr)
            {
                return 0.0f;
            }
            return BuffedLinearLimitOf(owner, definition->maxSpeedLinear, BuffEntityModifierType::LinearMaxSpeed,
                                       Scalar::LinearMaxSpeedGameSpeed, Scalar::LinearMaxSpeedWhileSafe, safeZone);
        }

        float MaxAccelerationLinearOf(const Entity* owner, const IShipPhysicsDefinition* definition,
                                      SafeZoneTest& safeZone)
        {
            if (definition == nullptr || owner == nullptr)
            {
                return 0.0f;
            }
            return BuffedLinearLimitOf(owner, definition->maxAccelerationLinear, BuffEntityModifierType::LinearThrust,
                                       Scalar::LinearAccelerationGameSpeed, Scalar::LinearAccelerationWhileSafe,
                                       safeZone);
        }

        // No buff is asked here, unlike for speed and acceleration: a unit whose thrust is buffed
        // keeps the braking power of its definition, scaled only by game speed and safe zone.
        float MaxDecelerationLinearOf(const Entity* owner, const IShipPhysicsDefinition* definition,
                                      SafeZoneTest& safeZone)
        {
            if (definition == nullptr || owner == nullptr)
            {
                return 0.0f;
            }
            return ScaleLimitOf(*owner, definition->maxDecelerationLinear, Scalar::LinearDecelerationGameSpeed,
                                Scalar::LinearDecelerationWhileSafe, safeZone);
        }

        // The distance to stop from speed at the ship's greatest linear
        // acceleration a.
        float StoppingDistanceAt(float speed, float a)
        {
            if (speed == 0.0f)
            {
                return 0.0f;
            }
            // Written as a negated comparison so that an acceleration that is not a number ends
            // here too. The huge answer makes SteerShip see each Arrive or Follow destination as
            // within stopping distance for a ship that moves but has no acceleration.
            if (!(a > 0.0f))
            {
                return IShipPhysics::MAX_FLOAT;
            }
            const float t = speed / a;
            // The two terms add up to 1.5 * speed * speed / a. With speed 100 and a 50, t is 2 and
            // the result is 200 + 100 = 300. A speed large enough to overflow yields MAX_FLOAT
            // instead of infinity, so later comparisons stay well defined.
            const float distance = speed * t + 0.5f * a * t * t;
            return Math::IsFinite(distance) ? distance : IShipPhysics::MAX_FLOAT;
        }
    }

    // A squad counts as mobile without a look at its physics. For others the raw definition
    // decides, without buffs or scalings, so a unit whose engines are switched off for now still
    // counts as mobile.
    bool IsEntityMobile(const Entity& entity)
    {
        if (entity.GetISquadPtr() != nullptr)
        {
            return true;
        }
        const IShipPhysics* physics = entity.GetIShipPhysicsPtr();
        const IShipPhysicsDefinition* definition = physics != nullptr ? physics->GetDefinition() : nullptr;
        return definition != nullptr &&
               (definition->maxAccelerationLinear > 0.0f || definition->maxAccelerationStrafe > 0.0f);
    }

    // Nothing a step does between two of these reads changes what they
    // read: it moves and turns its owner within the well, and changes
    // neither the owner's player, research and buffs, a fighter's squad or
    // the squad's carrier, nor the well, its owner or its knowledge. A
    // unit's step reads its mass four to six times (each a walk to its
    // player's research), a fighter's limits and its carrier twice.
    class IShipPhysics::StepReads
    {
    public:
        // Takes the caller's mass factors, so units updated with the same PlayerMassFactors can
        // share what it holds. The reference must stay valid for the whole step.
        StepReads(const IShipPhysics& physics, IRigidBody* rigidBody, PlayerMassFactors& massFactors)
            : m_Physics(physics), m_pRigidBody(rigidBody), m_MassFactors(massFactors), m_SafeZone(physics)
        {
        }
        // A step on its own: the mass factor is looked up for it alone.
        StepReads(const IShipPhysics& physics, IRigidBody* rigidBody)
            : m_Physics(physics), m_pRigidBody(rigidBody), m_MassFactors(m_OwnMassFactors), m_SafeZone(physics)
        {
        }

        IRigidBody* GetRigidBody() const { return m_pRigidBody; }
        // A fighter's carrier: the physics step asks it first (does the
        // fighter ride in it?), the steering again for the up to hold to.
        const Entity* GetCarrier()
        {
            // The optional tells "not asked yet" from "asked, and there is no carrier". Testing
            // the pointer alone would repeat the lookup for each unit without a carrier.
            if (!m_Carrier)
            {
                m_Carrier = IFighter::GetFighterSquadOwner(m_Physics.m_pOwnerEntity);
            }
            return *m_Carrier;
        }
        // Uses the rigid body unchecked, so there must be one. StopLinear and StopAngular test for
        // it before they ask. The public ShouldStartBraking may build a StepReads without a body,
        // because braking never asks for the mass.
        float GetMass()
        {
            return Read(m_Mass, [this] { return m_pRigidBody->GetMass(m_MassFactors); });
        }
        float GetMaxSpeedLinear()
        {
            return Read(m_MaxSpeedLinear, [this] {
                return MaxSpeedLinearOf(m_Physics.m_pOwnerEntity, m_Physics.m_pDefinition, m_SafeZone);
            });
        }
        float GetMaxAccelerationLinear()
        {
            return Read(m_MaxAccelerationLinear, [this] {
                return MaxAccelerationLinearOf(m_Physics.m_pOwnerEntity, m_Physics.m_pDefinition, m_SafeZone);
            });
        }
        float GetMaxDecelerationLinear()
        {
            return Read(m_MaxDecelerationLinear, [this] {
                return MaxDecelerationLinearOf(m_Physics.m_pOwnerEntity, m_Physics.m_pDefinition, m_SafeZone);
            });
        }
        float GetMaxAccelerationAngular()
        {
            return Read(m_MaxAccelerationAngular, [this] { return m_Physics.GetMaxAccelerationAngular(); });
        }

    private:
        using Value = std::optional<float>;

        // Runs the lookup on the first request and hands back the stored value after that. The
        // values are never refreshed, so a StepReads must not be kept for a second step: buffs,
        // research or the well may have changed by then.
        template <class Lookup>
        static float Read(Value& kept, Lookup lookup)
        {
            if (!kept)
            {
                kept = lookup();
            }
            return *kept;
        }

        const IShipPhysics& m_Physics;
        IRigidBody* m_pRigidBody;
        // Used only by the constructor that takes no mass factors, which binds m_MassFactors to
        // this member. A copy made of such an object would still refer to the original's member,
        // so StepReads is handed on by reference.
        PlayerMassFactors m_OwnMassFactors;
        PlayerMassFactors& m_MassFactors;
        SafeZoneTest m_SafeZone;
        Value m_Mass;
        Value m_MaxSpeedLinear;
        Value m_MaxAccelerationLinear;
        Value m_MaxDecelerationLinear;
        Value m_MaxAccelerationAngular;
        std::optional<const Entity*> m_Carrier;
    };

    // ---- DestinationState

    void IShipPhysics::DestinationState::Read(Archive& archive)
    {
        // The number is range-checked before it becomes a goal: anything above FaceDirection loads
        // as None, and Verify is told after the field already holds a legal value. Reading then
        // goes on, so the archive keeps its place. A goal added to the enum with a value above
        // FaceDirection would load as None until this bound is moved.
        unsigned int goal = 0;
        archive.ReadUnsignedInt(u"goal", goal);
        m_goal = goal <= unsigned(SteeringGoal::FaceDirection) ? SteeringGoal::Enum(goal) : SteeringGoal::None;
        Verify(goal <= unsigned(SteeringGoal::FaceDirection));
        archive.ReadObject(u"position", m_position);
        archive.ReadVector3(u"forward", m_forward);
        archive.ReadFloat(u"speed", m_speed);
        archive.ReadFloat(u"angleTolerance", m_angleTolerance);
    }

    // Stores the same names in the same order as Read takes them. A field added to one must be
    // added to the other at the same place.
    void IShipPhysics::DestinationState::Write(Archive& archive)
    {
        unsigned int goal = unsigned(m_goal);
        archive.WriteUnsignedInt(u"goal", goal);
        archive.WriteObject(u"position", m_position);
        archive.WriteVector3(u"forward", m_forward);
        archive.WriteFloat(u"speed", m_speed);
        archive.WriteFloat(u"angleTolerance", m_angleTolerance);
    }

    // An unsigned sum, so it wraps on overflow without error. All five fields that Write stores
    // take part, which makes a difference in any one of them able to show.
    uint32_t IShipPhysics::DestinationState::GetCheckSum() const
    {
        return uint32_t(m_goal) + CalculatePositionCheckSum(m_position) + CalculateVector3CheckSum(m_forward) +
               CalculateCheckSum(m_speed) + CalculateCheckSum(m_angleTolerance);
    }

    // ---- goals

    void IShipPhysics::SetArriveGoal(const GalaxyPosition& position)
    {
        // Lifts an earlier speed restriction, so SetSpeedRestriction has to come after the goal is
        // set. The forward, speed and angle tolerance of the previous goal stay as they are, and
        // SteerShip goes on using that old tolerance while it turns the hull.
        m_State.RestrictMaxSpeedLinear = false;
        m_State.DoneLinear = false;
        m_State.DoneAngular = false;
        m_State.destination.m_goal = SteeringGoal::Arrive;
        m_State.destination.m_position = position;
    }

    void IShipPhysics::SetPassThroughGoal(const GalaxyPosition& position)
    {
        // The shared set-up writes Arrive, so the real goal must be stored after this call. The
        // same order holds in SetFollowGoal.
        SetArriveGoal(position);
        m_State.destination.m_goal = SteeringGoal::PassThrough;
    }

    void IShipPhysics::SetFollowGoal(const GalaxyPosition& position, float speed)
    {
        SetArriveGoal(position);
        m_State.destination.m_goal = SteeringGoal::Follow;
        // The speed matters to fighters: GetGoalSpeed returns it as the speed to brake down to,
        // and above 0 it lets the fighter keep flying once it has arrived. SteerShip handles
        // Follow as it does Arrive and does not read it.
        VerifyText(speed >= 0.0f, u"state.m_speed >= 0.f");
        m_State.destination.m_speed = speed;
    }

    void IShipPhysics::SetFaceDirectionGoal(const Vector3& direction, float tolerance)
    {
        // DoneLinear is set at once, so the unit brakes to a halt and only turns. A speed
        // restriction is not touched here, unlike in the setters that take a position.
        m_State.DoneLinear = true;
        m_State.DoneAngular = false;
        m_State.destination.m_goal = SteeringGoal::FaceDirection;
        m_State.destination.m_angleTolerance = tolerance;
        // A direction without length has nothing to face, so the current forward is stored, which
        // the hull already meets. Without an owner the direction is stored as given, even when it
        // is zero.
        if (direction.GetLengthSquared() > 0.0f || m_pOwnerEntity == nullptr)
        {
            m_State.destination.m_forward = direction;
        }
        else if (const ISpatial* spatial = m_pOwnerEntity->GetISpatialPtr())
        {
            m_State.destination.m_forward = spatial->GetOrientation().GetForward();
        }
    }

    // Marks both parts as done, which makes the next steps brake the unit and later lets Update
    // take its shortcut for a unit at rest.
    void IShipPhysics::ClearGoal()
    {
        m_State.destination.m_goal = SteeringGoal::None;
        m_State.DoneLinear = true;
        m_State.DoneAngular = true;
        m_State.RestrictMaxSpeedLinear = false;
    }

    void IShipPhysics::StopSteering() { ClearGoal(); }

    // Read only by SteerShip, which takes the smaller of this and the ship's own top speed; the
    // fighter steering ignores it. It lasts until ClearGoal or the next Arrive, PassThrough or
    // Follow goal.
    void IShipPhysics::SetSpeedRestriction(float maxSpeed)
    {
        m_State.RestrictMaxSpeedLinear = true;
        m_State.MaxSpeedLinearRestriction = maxSpeed;
    }

    // Ends the movement but leaves DoneAngular alone, so a turn under way can finish. With
    // keepFaceGoal a FaceDirection goal survives; any other goal becomes None, even though
    // keepFaceGoal is set.
    void IShipPhysics::SetDoneLinear(bool keepFaceGoal)
    {
        m_State.DoneLinear = true;
        if (!(keepFaceGoal && m_State.destination.m_goal == SteeringGoal::FaceDirection))
        {
            m_State.destination.m_goal = SteeringGoal::None;
        }
    }

    // ---- limits

    float IShipPhysics::GetMaxSpeedLinear() const
    {
        // Each public limit makes its own safe-zone test and so walks to the well again. Code
        // inside a step should ask StepReads instead, which shares one test between speed,
        // acceleration and deceleration.
        SafeZoneTest safeZone(*this);
        return MaxSpeedLinearOf(m_pOwnerEntity, m_pDefinition, safeZone);
    }

    float IShipPhysics::GetMaxAccelerationLinear() const
    {
        SafeZoneTest safeZone(*this);
        return MaxAccelerationLinearOf(m_pOwnerEntity, m_pDefinition, safeZone);
    }

    float IShipPhysics::GetMaxDecelerationLinear() const
    {
        SafeZoneTest safeZone(*this);
        return MaxDecelerationLinearOf(m_pOwnerEntity, m_pDefinition, safeZone);
    }

    float IShipPhysics::GetMaxAccelerationAngular() const
    {
        if (m_pDefinition == nullptr || m_pOwnerEntity == nullptr)
        {
            return 0.0f;
        }
        float value = m_pDefinition->maxAccelerationAngular;
        // Only capital ships get the research factor, and it comes before the buff factor that any
        // unit may have. Game speed and safe zone do not touch angular limits, and
        // GetMaxDecelerationAngular returns the bare definition value.
        if (m_pOwnerEntity->GetICapitalShipPtr() != nullptr)
        {
            const Entity* owner = IPlayerOwned::GetEntityPlayerOwner(m_pOwnerEntity);
            if (const IPlayer* player = owner != nullptr ? owner->GetIPlayerPtr() : nullptr)
            {
                value *= MultiplierOf(
                    player->GetResearchFloatModifier(ResearchFloatModifierType::CapitalShipAngularThrustAdjustment));
            }
        }
        const IBuffContainer* buffs = m_pOwnerEntity->GetIBuffContainerPtr();
        if (buffs != nullptr && m_pOwnerEntity->HasMotionBuffModifiers())
        {
            value *= buffs->GetFloatModifierAsMultiplier(BuffEntityModifierType::AngularThrust);
        }
        return value;
    }

    float IShipPhysics::GetMaxDecelerationAngular() const
    {
        return m_pDefinition != nullptr ? m_pDefinition->maxDecelerationAngular : 0.0f;
    }

    bool IShipPhysics::IsOwnerInSafeZone() const
    {
        if (m_pOwnerEntity == nullptr)
        {
            return false;
        }
        Entity* well = GravityWellOf(*m_pOwnerEntity);
        const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pOwnerEntity);
        // The well keeps its knowledge per normal player, so an owner outside 0 to 9 is turned
        // away before the index is used. Having no well also means having no safe zone.
        if (well == nullptr || playerIndex < 0 || playerIndex >= NORMAL_PLAYER_COUNT)
        {
            return false;
        }
        const IOrbitBody* orbitBody = well->GetIOrbitBodyPtr();
        const PlayerOrbitBodyInfo* info =
            orbitBody != nullptr ? orbitBody->GetConstPlayerOrbitBodyInfo(playerIndex) : nullptr;
        // A detected enemy fleet ends the safety even at the player's own well, which is why this
        // is tested before anyone asks who owns the well.
        if (info == nullptr || info->HasDetectedEnemyFleet())
        {
            return false;
        }
        const int wellOwner = IPlayerOwned::GetEntityPlayerOwnerIndex(well);
        // Most units wait at their own planets: the player is looked up only
        // for another's well.
        if (wellOwner == -1 || wellOwner == playerIndex)
        {
            return true;
        }
        const Entity* playerEntity = IPlayerOwned::GetEntityPlayerOwner(m_pOwnerEntity);
        const IPlayer* player = playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr;
        return player != nullptr && player->IsFriendlyPlayer(wellOwner);
    }

    float IShipPhysics::GetStoppingDistance(float speed) const
    {
        return StoppingDistanceAt(speed, GetMaxAccelerationLinear());
    }

    bool IShipPhysics::ShouldStartBraking(float speed, float targetSpeed, float distance) const
    {
        StepReads reads(*this, GetRigidBody());
        return ShouldStartBraking(speed, targetSpeed, distance, reads);
    }

    bool IShipPhysics::ShouldStartBraking(float speed, float targetSpeed, float distance, StepReads& reads) const
    {
        // Nothing to brake when the unit is already at or below the target speed. This also makes
        // a PassThrough goal never brake by itself, because its target speed is MAX_FLOAT.
        if (!(targetSpeed < speed))
        {
            return false;
        }
        const float decel = reads.GetMaxDecelerationLinear();
        if (!(decel > 0.0f))
        {
            return true;
        }
        // Compares the distance left with the one needed to shed the surplus speed. From 100 down
        // to 40 with a deceleration of 30, d is 60 and t is 2, so braking starts once 60 * 2 + 0.5
        // * 30 * 4 = 180 or less is left.
        const float d = speed - targetSpeed;
        const float t = d / decel;
        return distance <= d * t + 0.5f * decel * t * t;
    }

    // The time to sweep the angle from rest under constant angular acceleration, without slowing
    // down at the end: an angle of 0.5 at 0.25 takes sqrt(2 * 0.5 / 0.25) = 2. The zero angle is
    // tested first, so a unit that cannot turn still needs no time for no turn.
    float IShipPhysics::GetTimeToTurn(float angle) const
    {
        const float a = GetMaxAccelerationAngular();
        if (angle == 0.0f)
        {
            return 0.0f;
        }
        if (!(a > 0.0f))
        {
            return MAX_FLOAT;
        }
        return Math::Sqrt(2.0f * Math::Abs(angle) / a);
    }

    float IShipPhysics::GetTimeToReach(const GalaxyPosition& position) const
    {
        const ISpatial* spatial = m_pOwnerEntity != nullptr ? m_pOwnerEntity->GetISpatialPtr() : nullptr;
        if (spatial == nullptr)
        {
            return 0.0f;
        }
        // Straight-line distance at top speed, with no allowance for speeding up, turning or
        // braking, so the real trip takes longer: 3000 units at 600 give 5. Anything within the
        // arrival distance counts as reached.
        const float d = spatial->GetPosition().GetVectorTo(position).GetLength();
        if (GetSteeringArrivalDistance() >= d)
        {
            return 0.0f;
        }
        const float speed = GetMaxSpeedLinear();
        return speed > 0.0f ? d / speed : MAX_FLOAT;
    }

    float IShipPhysics::GetGoalSpeed() const
    {
        switch (m_State.destination.m_goal)
        {
        case SteeringGoal::PassThrough:
            return MAX_FLOAT;
        case SteeringGoal::Follow:
            return m_State.destination.m_speed;
        default:
            return 0.0f;
        }
    }

    bool IShipPhysics::IsFacingGoalDirection() const
    {
        const ISpatial* spatial = m_pOwnerEntity != nullptr ? m_pOwnerEntity->GetISpatialPtr() : nullptr;
        // Compares cosines and so needs no arc cosine: a tolerance of 0.1 asks for a dot product
        // of at least about 0.995. The stored forward must be a unit vector, or its length shifts
        // the result.
        return spatial != nullptr && Vector3::Dot(m_State.destination.m_forward, spatial->GetOrientation().GetForward()) >=
                                         Math::Cos(m_State.destination.m_angleTolerance);
    }

    IRigidBody* IShipPhysics::GetRigidBody() const
    {
        return m_pOwnerEntity != nullptr ? m_pOwnerEntity->GetIRigidBodyPtr() : nullptr;
    }

    // ---- the physics step

    void IShipPhysics::Update(float dt)
    {
        PlayerMassFactors massFactors;
        Update(dt, massFactors);
    }

    void IShipPhysics::Update(float dt, PlayerMassFactors& massFactors)
    {
        if (m_pOwnerEntity != nullptr)
        {
            // Runs before the hyperspace state is read below, so a change of state made by the
            // drive counts in this same step. It also runs for an owner without a rigid body and
            // for a step of no length.
            if (IHyperspace* drive = m_pOwnerEntity->GetIHyperspacePtr())
            {
                drive->Update(dt);
            }
        }
        ISpatialModification* modification =
            m_pOwnerEntity != nullptr ? m_pOwnerEntity->GetISpatialModificationPtr() : nullptr;
        IRigidBody* rb = GetRigidBody();
        // The steering divides by dt and by dt * dt, so a step that is not longer than 0 must stop
        // here.
        if (modification == nullptr || rb == nullptr || !(dt > 0.0f))
        {
            return;
        }
        GalaxyBasis& basis = modification->GetModifiableBasis();
        const HyperspaceState::Enum state = IHyperspace::StateOf(m_pOwnerEntity);
        if (state == HyperspaceState::Hyperspace)
        {
            TravelThroughHyperspace(basis, dt);
            return;
        }
        if (state == HyperspaceState::Wormhole)
        {
            // In a wormhole the unit is set down on its destination at once. Neither done flag is
            // touched, so the steering notices the arrival by itself once the state has changed.
            basis.m_Position = m_State.destination.m_position;
            return;
        }
        StepReads reads(*this, rb, massFactors);
        // A fighter rides in its carrier while the carrier jumps.
        const Entity* carrier = reads.GetCarrier();
        const HyperspaceState::Enum carrierState = IHyperspace::StateOf(carrier);
        // The fighter takes over only the carrier's position. Its orientation, velocities and goal
        // stay as they were, and it goes on from them when the jump is over.
        if (carrier != nullptr && (carrierState == HyperspaceState::Hyperspace || carrierState == HyperspaceState::Wormhole))
        {
            basis.m_Position = ISpatial::PositionOf(carrier);
            return;
        }
        const IDamage* damage = m_pOwnerEntity->GetIDamagePtr();
        bool buffDriven = false;
        // A dead unit gets no steering and no braking, but it is still integrated below, so a
        // wreck keeps drifting with the velocity it had. Only capital ships are pulled down as
        // well.
        if (damage != nullptr && damage->IsDead())
        {
            if (m_pOwnerEntity->GetICapitalShipPtr() != nullptr)
            {
                ApplyDeathSink();
            }
        }
        else
        {
            const IBuffContainer* buffs = m_pOwnerEntity->GetIBuffContainerPtr();
            // Most units carry no buff, and only a buff can drive the owner:
            // the walks for one are not made for them.
            const bool hasBuffs = buffs != nullptr && !buffs->GetBuffs().IsEmpty();
            // Most ships wait where their last goal left them. With both
            // parts of the goal done and the hull level, the steering only
            // stops a body that is not moving (zero forces) and the
            // integration moves it by zero. That zero move changes only a
            // position left outside its sector or on a -0; others are not
            // written (writing them back measured slower).
            if (!hasBuffs && m_State.DoneLinear && m_State.DoneAngular && Math::Abs(m_State.Roll) <= 0.01f &&
                rb->IsStill() && rb->StaysAtRest(basis.m_Orientation, reads.GetMass(), dt))
            {
                const Vector3& at = basis.m_Position.m_SectorPosition;
                if (!(IsSettledCoordinate(at.x) && IsSettledCoordinate(at.y) && IsSettledCoordinate(at.z)))
                {
                    basis.m_Position += Vector3();
                }
                return;
            }
            bool linearOn = true;
            bool angularOn = true;
            if (buffs != nullptr)
            {
                // The engines' switches are off while the owner has no motion modifiers.
                if (m_pOwnerEntity->HasMotionBuffModifiers())
                {
                    linearOn = !buffs->AreLinearEnginesDisabled();
                    angularOn = !buffs->AreAngularEnginesDisabled();
                }
                // Only a buff given physics values drives the owner, and
                // its owner is marked for it.
                const bool mayBeDriven = hasBuffs && m_pOwnerEntity->MayHaveMotionBuff();
                Vector3 velocity;
                if (mayBeDriven && buffs->GetPhysicsVelocity(velocity))
                {
                    // The buff moves the position directly and bypasses the rigid body. Switching
                    // linearOn off keeps the steering from adding a linear force of its own
                    // against that motion.
                    basis.m_Position += velocity * dt;
                    linearOn = false;
                    buffDriven = true;
                }
                Vector3 axis;
                if (mayBeDriven && buffs->GetPhysicsRotationAxis(axis))
                {
                    float speed = 0.0f;
                    // The call inside the check is what fills in speed. It has to be evaluated in
                    // every build, or the turn below would use 0.
                    VerifyText(buffs->GetPhysicsAngularSpeed(speed),
                               u"m_pOwnerEntity->GetIBuffContainerPtr()->GetPhysicsAngularSpeed(&buffAngularSpeed)");
                    const Vector3 unitAxis = UnitOf(axis);
                    // A buff axis without length turns nothing, yet the angular engines still go
                    // off and the owner still counts as driven by the buff. Orthonormalising after
                    // each turn keeps rounding errors from skewing the matrix over many steps.
                    if (unitAxis.GetLengthSquared() > 0.0f)
                    {
                        basis.m_Orientation =
                            basis.m_Orientation * Matrix33::CreateRotationAxisAngle(unitAxis, speed * dt);
                        basis.m_Orientation.Orthonormalize();
                    }
                    angularOn = false;
                    buffDriven = true;
                }
            }
            // With both engines off there is no steering at all, so the goal makes no progress and
            // its done flags stay as they are. With only one off the steering still runs, and the
            // part that is off is braked after it.
            if (!linearOn && !angularOn)
            {
                StopLinear(dt, reads);
                StopAngular(dt, reads);
            }
            else
            {
                if (m_pOwnerEntity->GetIFighterPtr() != nullptr)
                {
                    SteerFighter(basis, dt, linearOn, angularOn, reads);
                }
                else
                {
                    SteerShip(basis, dt, linearOn, angularOn, reads);
                }
                if (!linearOn)
                {
                    StopLinear(dt, reads);
                }
                if (!angularOn)
                {
                    StopAngular(dt, reads);
                }
            }
        }
        // A unit moved by a buff must not be moved a second time by its own velocity. The forces
        // gathered in this step are then dropped by ClearForces without having had any effect.
        if (!buffDriven)
        {
            rb->Integrate(dt, reads.GetMass());
        }
        // The steering adds to force and torque with +=, so they must start the next step at zero
        // or old demands would pile up.
        rb->ClearForces();
    }

    float IShipPhysics::GetHyperspaceSpeed() const
    {
        const IHyperspace* drive = m_pOwnerEntity != nullptr ? m_pOwnerEntity->GetIHyperspacePtr() : nullptr;
        return drive != nullptr ? drive->GetHyperspaceSpeed() : 0.0f;
    }

    void IShipPhysics::TravelThroughHyperspace(GalaxyBasis& basis, float dt)
    {
        const Vector3 toGoal = basis.m_Position.GetVectorTo(m_State.destination.m_position);
        const float distance = toGoal.GetLength();
        // Already on the spot there is no direction to divide by or to face, so the hull keeps its
        // orientation and both parts count as done.
        if (!(distance > 0.0f))
        {
            m_State.DoneLinear = true;
            m_State.DoneAngular = true;
            return;
        }
        // Divided here rather than normalised: the last hundredth of a unit
        // must still arrive.
        const Vector3 direction = toGoal / distance;
        const float step = GetHyperspaceSpeed() * dt;
        // The last step lands exactly on the destination and not beyond it: with 50 units left, a
        // speed of 2000 and dt 0.1, the step of 200 is cut to those 50. Without a drive the speed
        // is 0 and the unit stays where it is.
        if (distance <= step)
        {
            basis.m_Position = m_State.destination.m_position;
            m_State.DoneLinear = true;
        }
        else
        {
            basis.m_Position += direction * step;
            m_State.DoneLinear = false;
        }
        // The hull snaps to the direction of travel with no turning time, keeping its up as far as
        // that direction allows. The angular part is therefore done after every step.
        basis.m_Orientation = Matrix33::CreateOrientation(direction, basis.m_Orientation.GetUp());
        basis.m_Orientation.Orthonormalize();
        m_State.DoneAngular = true;
    }

    void IShipPhysics::StopLinear(float dt, StepReads& reads)
    {
        IRigidBody* rb = reads.GetRigidBody();
        if (rb == nullptr)
        {
            return;
        }
        const Vector3 v = rb->GetLinearVelocity();
        const float s = v.GetLength();
        if (s >= 1.0f)
        {
            // Limited to s / dt so that one step can stop the body but not reverse it. At speed
            // 10, dt 0.1 and a limit of 40, the speed drops by 4; at speed 2 only 20 is needed,
            // and the body stops within the step.
            const float a = Math::Min(reads.GetMaxDecelerationLinear(), s / dt);
            m_State.m_lastLinearDemand = -v / s * a;
            rb->GetForce() += m_State.m_lastLinearDemand * reads.GetMass();
        }
        else
        {
            // Slow enough to stop within the step whatever the mass.
            rb->GetForce() += -v / dt;
        }
    }

    void IShipPhysics::StopAngular(float dt, StepReads& reads)
    {
        IRigidBody* rb = reads.GetRigidBody();
        if (rb == nullptr)
        {
            return;
        }
        const Vector3 w = rb->GetAngularVelocity();
        const float length = w.GetLength();
        // Below this rate the spin is set to zero outright and not by a torque. That gives a clean
        // end to the turn, which Update needs before it can treat the unit as resting.
        if (length < ONE_DEGREE)
        {
            rb->SetAngularVelocity(Vector3(), reads.GetMass());
            return;
        }
        const float a = Math::Min(GetMaxDecelerationAngular(), length / dt);
        m_State.m_lastAngularDemand = -w / length * a;
        rb->GetTorque() += m_State.m_lastAngularDemand * reads.GetMass();
    }

    // r is a rotation vector: its direction is the axis to turn about and its length the angle
    // still to go. Spins no faster than the threshold count as none. They get no damping and are
    // taken as fully aligned, so the drive alone corrects them. The caller must have a rigid body.
    void IShipPhysics::ApplyAngularSteering(const Vector3& r, float threshold, float dt, bool angularOn,
                                            StepReads& reads)
    {
        IRigidBody* rb = reads.GetRigidBody();
        const float error = r.GetLength();
        const Vector3 n = error > 0.0f ? r / error : Vector3();
        const Vector3 omega = rb->GetAngularVelocity();
        const float w = omega.GetLength();
        const float beta = GetMaxDecelerationAngular();
        const Vector3 omegaUnit = w > threshold ? omega / w : Vector3();
        bool brake;
        if (beta > 0.0f)
        {
            // Braking starts when the angle left is no more than the angle needed to stop. With a
            // spin of 0.2 and a deceleration of 0.1, tau is 2, so it starts at 0.4 + 0.2 = 0.6
            // radians.
            const float tau = w / beta;
            brake = error <= w * tau + 0.5f * beta * tau * tau;
        }
        else
        {
            // Without deceleration a turning hull can never stop in time.
            brake = w > 0.0f;
        }
        // The share of the present spin that already goes the right way: 1 along the wanted axis,
        // 0 across it or against it.
        const float align = w <= threshold ? 1.0f : Math::Max(0.0f, Vector3::Dot(n, omegaUnit));
        Vector3 drive;
        if (!brake)
        {
            // The acceleration that would cover the whole angle within this step, less what the
            // useful spin already covers. With 0.1 left, dt 0.1 and a useful spin of 0.5 it is (1
            // - 0.5) / 0.1 = 5, which is then cut to what the hull can do.
            drive = n * ((error / dt - w * align) / dt);
            drive.ClampLength(Math::Max(0.0f, reads.GetMaxAccelerationAngular()));
        }
        // While braking, this works against the whole spin. Otherwise it removes only the part
        // that is off the wanted axis, in proportion to 1 - align, so a well-aligned turn is not
        // slowed. Its limit is the deceleration, separate from the drive's.
        Vector3 damp = (brake ? omegaUnit : UnitOf(omegaUnit - n)) * (-(brake ? 1.0f : 1.0f - align) * w / dt);
        damp.ClampLength(Math::Max(0.0f, beta));
        if (angularOn)
        {
            const Vector3 torque = (drive + damp) * reads.GetMass();
            // A torque with a component that is not finite is dropped. Once added, it would spoil
            // the body's spin and orientation for good.
            if (IsFiniteVector(torque))
            {
                rb->GetTorque() += torque;
            }
        }
    }

    void IShipPhysics::SteerShip(GalaxyBasis& basis, float dt, bool linearOn, bool angularOn, StepReads& reads)
    {
        State& s = m_State;
        DestinationState& goal = s.destination;
        IRigidBody* rb = reads.GetRigidBody();
        // A reference into the basis: after step 11 has written the rolled hull, it shows the new
        // orientation, while right and forward are copies from the start of the step.
        const Matrix33& orientation = basis.m_Orientation;
        const Vector3 right = orientation.GetCross();
        const Vector3 forward = orientation.GetForward();

        // A ship that has arrived, faces the right way and lies level skips all the steering and
        // goes straight to the braking at the end.
        if (!(s.DoneLinear && s.DoneAngular && Math::Abs(s.Roll) <= 0.01f))
        {
            // 2. The gravity well's up, else the hull's own.
            Vector3 referenceUp = orientation.GetUp();
            if (const Entity* well = GravityWellOf(*m_pOwnerEntity))
            {
                if (const ISpatial* spatial = well->GetISpatialPtr())
                {
                    referenceUp = spatial->GetOrientation().GetUp();
                }
            }
            // 3.
            s.TimeInCycle += dt;
            if (s.TimeInCycle > s.TimeForRotation)
            {
                s.TimeInCycle -= s.TimeForRotation;
            }
            // 4.
            const Vector3 toDest = basis.m_Position.GetVectorTo(goal.m_position);
            const float dist = toDest.GetLength();
            const Vector3 dir = dist > 0.1f ? toDest / dist : Vector3();
            const Vector3 v = rb->GetLinearVelocity();
            const float speed = v.GetLength();
            s.m_forwardVelocity = forward * Vector3::Dot(v, forward);
            s.m_lateralVelocity = right * Vector3::Dot(v, right);
            const float maxSpeed = reads.GetMaxSpeedLinear();
            const float a = reads.GetMaxAccelerationLinear();
            s.Stopping = StoppingDistanceAt(speed, a);
            const float arrival = GetSteeringArrivalDistance();
            const ISpatial* spatial = m_pOwnerEntity->GetISpatialPtr();
            const float radius = spatial != nullptr ? spatial->GetRadius() : 0.0f;
            const float theta = s.DoneLinear ? 0.0f : AngleBetween(forward, dir);
            // 5.
            const Vector3 omega = rb->GetAngularVelocity();
            const float w = omega.GetLength();
            s.TimeForRotation = w > 0.01f ? 2.0f * PI / w : 0.0f;
            // 6.
            const float alpha = reads.GetMaxAccelerationAngular();
            float turn = w * dt;
            if (alpha > 0.0f)
            {
                const float disc = Math::Max(0.0f, w * w - 2.0f * alpha * theta);
                const float t = (Math::Sqrt(disc) - w) / alpha;
                if (t > 0.01f)
                {
                    turn = Math::Max(w * dt, dt * Math::Abs(theta / t));
                }
            }
            // 7.
            const float lateral = Math::Sin(turn) * speed / dt;
            VerifyText(TURN_RADIUS_HACK_FACTOR >= 1.0f, u"TurnRadiusHackFactor >= 1.0f");
            s.TurnRadius = speed * speed > lateral && speed > 0.001f && lateral > 0.001f
                               ? TURN_RADIUS_HACK_FACTOR * speed * speed / lateral
                               : 1.0f;
            // 8.
            const Vector3 desiredDirection = s.DoneLinear || dist < 0.1f ? goal.m_forward : dir;
            s.m_dotToDest = Vector3::Dot(forward, desiredDirection);
            // 9.
            bool gaveUpTurning = false;
            if (s.DoneLinear)
            {
                // Unless a direction was asked for, whatever way the hull points now becomes the
                // goal. The test below is then met and the ship does not turn on after arriving.
                if (goal.m_goal != SteeringGoal::FaceDirection)
                {
                    goal.m_forward = forward;
                }
                if (Vector3::Dot(goal.m_forward, forward) >= Math::Cos(goal.m_angleTolerance))
                {
                    s.DoneAngular = true;
                }
            }
            else if (dist < arrival)
            {
                s.DoneLinear = true;
                if (goal.m_goal != SteeringGoal::FaceDirection)
                {
                    goal.m_forward = forward;
                }
                // Stricter than a loose goal tolerance: 0.9995 is the cosine of about 1.8 degrees.
                // A hull outside it keeps turning in later steps, which then go by the goal's own
                // tolerance.
                if (Vector3::Dot(goal.m_forward, forward) > 0.9995f)
                {
                    s.DoneAngular = true;
                }
            }
            else
            {
                switch (goal.m_goal)
                {
                case SteeringGoal::Arrive:
                case SteeringGoal::Follow:
                    s.TimeToStop = dist <= s.Stopping;
                    break;
                case SteeringGoal::PassThrough:
                    s.TimeToStop = false;
                    // The point counts as passed when this step's travel would cover the rest: at
                    // speed 300 and dt 0.1 that is within 30 units. This keeps a fast ship from
                    // jumping over the point and turning back for it.
                    if (dist < dt * speed)
                    {
                        s.DoneLinear = true;
                    }
                    break;
                case SteeringGoal::FaceDirection:
                    s.TimeToStop = true;
                    break;
                case SteeringGoal::None:
                    break;
                }
                const float speedLimit =
                    s.RestrictMaxSpeedLinear ? Math::Min(maxSpeed, s.MaxSpeedLinearRestriction) : maxSpeed;
                // Only the part of the velocity along the nose counts, and flying backwards counts
                // as 0. Almost standing still, the speed is used as it is, because dividing by it
                // would be unreliable.
                const float headingSpeed =
                    speed < 0.01f ? speed : speed * Math::Max(0.0f, Vector3::Dot(forward, v / speed));
                // Without a course across the way to the destination the hull's up is the turn axis.
                Vector3 axis = UnitOf(Vector3::Cross(v, dir));
                if (axis.GetLengthSquared() == 0.0f)
                {
                    axis = orientation.GetUp();
                }
                // The centre of the turning circle lies a quarter turn from the nose, one radius
                // away. The axis comes from velocity and course, so it falls on the side toward
                // which the ship has to turn.
                Vector3 offset = forward * s.TurnRadius;
                offset.Transform(Matrix33::CreateRotationAxisAngle(axis, HALF_PI));
                s.m_turnCentreOffset = offset;
                const GalaxyPosition turnCentre = basis.m_Position + offset;
                // The cosine here equals the sine of theta, held at a quarter turn. Half the
                // distance divided by it is the radius of an arc that leaves along the nose and
                // meets the destination: 200 away at 30 degrees gives 100 / 0.5 = 200. Straight
                // ahead there is no arc, hence MAX_FLOAT.
                const float arcCos = Math::Cos(HALF_PI - Math::Min(theta, HALF_PI));
                s.m_arcRadius = Math::Abs(arcCos) > 1e-6f ? (dist / 2.0f) / arcCos : MAX_FLOAT;
                // A destination inside the turning circle would be circled without end. It counts
                // as reachable only if flying straight on would miss it by less than the arrival
                // distance; otherwise the ship slows down below, and its circle shrinks.
                if (turnCentre.GetVectorTo(goal.m_position).GetLength() > s.TurnRadius)
                {
                    s.CanReachTargetAtCurrentSpeed = true;
                }
                else
                {
                    s.CanReachTargetAtCurrentSpeed = Math::Sin(theta) * dist < arrival;
                }
                // The wanted speed is one step of full acceleration above or below the present
                // heading speed. The clamp keeps it from going backwards or past the speed limit,
                // whichever side it comes from.
                s.Desired = s.TimeToStop || !s.CanReachTargetAtCurrentSpeed ? headingSpeed - dt * a
                                                                            : headingSpeed + dt * a;
                s.Desired = Math::Clamp(s.Desired, 0.0f, Math::Max(0.0f, speedLimit));
                Vector3 desiredVelocity;
                // More than 60 degrees off course, close by compared with its own radius and
                // hardly moving or hardly turning, the ship stops trying to turn. It slides
                // straight at the destination at a tenth of its top speed, and the angular part
                // counts as done.
                if (theta > 1.0471976f && dist < 1.3f * radius && (speed < 0.1f || w < 0.1f))
                {
                    gaveUpTurning = true;
                    s.DoneAngular = true;
                    desiredVelocity = dir * maxSpeed * 0.1f;
                }
                else
                {
                    desiredVelocity = forward * s.Desired;
                }
                // The change is measured against the whole velocity and not just its forward part,
                // so sideways drift is taken out as well. The acceleration limit decides how much
                // of that happens in one step.
                Vector3 acceleration = (desiredVelocity - v) / dt;
                acceleration.ClampLength(Math::Max(0.0f, a));
                s.m_lastLinearDemand = acceleration * reads.GetMass();
                if (linearOn && IsFiniteVector(s.m_lastLinearDemand))
                {
                    rb->GetForce() += s.m_lastLinearDemand;
                }
            }
            // 10.
            s.m_desiredOrientation = Matrix33::CreateOrientation(desiredDirection, referenceUp);
            // 11.
            float rollTarget = 0.0f;
            if (dist > 0.1f && !gaveUpTurning && m_pDefinition != nullptr)
            {
                const float mapped = Math::LinearMapClamped(0.0f, 0.17453294f, m_pDefinition->maxRollAngle, HALF_PI, theta);
                rollTarget = -Math::Sign(Vector3::Dot(right, dir)) * mapped;
            }
            // The roll moves toward its target by no more than this much: a maxRollRate of 0.5 and
            // dt 0.1 allow 0.05, so 0.3 takes six steps. Without a definition the step is 0 and
            // the roll stays as it is.
            const float maxRollStep = m_pDefinition != nullptr ? m_pDefinition->maxRollRate * dt : 0.0f;
            const float previousRoll = s.Roll;
            s.Roll += Math::Clamp(rollTarget - s.Roll, -maxRollStep, maxRollStep);
            if (s.Roll != previousRoll)
            {
                if (angularOn)
                {
                    // The roll is written straight into the hull and not reached by torque. It is
                    // rebuilt from the forward and the reference up each time, so s.Roll is the
                    // full angle and does not add up in the matrix.
                    Matrix33 rolled = Matrix33::CreateOrientation(forward, referenceUp) *
                                      Matrix33::CreateRotationAxisAngle(forward, s.Roll);
                    rolled.Orthonormalize();
                    basis.m_Orientation = rolled;
                }
                const Vector3 desiredForward = s.m_desiredOrientation.GetForward();
                // The wanted orientation gets the same roll. Without it step 12 would see the roll
                // as an error and turn the hull level again.
                s.m_desiredOrientation =
                    s.m_desiredOrientation * Matrix33::CreateRotationAxisAngle(desiredForward, s.Roll);
            }
            // 12.
            if (!s.DoneAngular)
            {
                // The transpose of an orthonormal matrix is its inverse, so this product is the
                // turn that is left from the present hull to the wanted one.
                const Matrix33 relative = Matrix33::Transpose(basis.m_Orientation) * s.m_desiredOrientation;
                // With the goal almost straight behind, the axis of a half turn is poorly defined
                // and could flip from step to step. A half turn about the reference up gives a
                // steady choice.
                const Vector3 r = Math::Abs(s.m_dotToDest + 1.0f) < 0.001f ? referenceUp * PI : relative.GetRotationAxis();
                s.m_lastAngularDemand = r;
                s.m_rotationError = r.GetLength();
                if (s.m_rotationError <= 0.5f * goal.m_angleTolerance)
                {
                    StopAngular(dt, reads);
                }
                else
                {
                    ApplyAngularSteering(r, 0.5f * goal.m_angleTolerance, dt, angularOn, reads);
                }
            }
        }
        // 13.
        if (goal.m_goal != SteeringGoal::PassThrough)
        {
            if (s.DoneLinear)
            {
                StopLinear(dt, reads);
            }
            if (s.DoneAngular)
            {
                StopAngular(dt, reads);
            }
        }
    }

    // ---- fighters

    void IShipPhysics::SteerFighter(GalaxyBasis& basis, float dt, bool linearOn, bool angularOn)
    {
        StepReads reads(*this, GetRigidBody());
        SteerFighter(basis, dt, linearOn, angularOn, reads);
    }

    void IShipPhysics::SteerFighter(GalaxyBasis& basis, float dt, bool linearOn, bool angularOn, StepReads& reads)
    {
        State& s = m_State;
        DestinationState& goal = s.destination;
        IRigidBody* rb = reads.GetRigidBody();
        // Every thrust and brake force of this method goes through here except StopLinear's, so
        // this one test honours the switched-off engines and keeps out forces that are not finite.
        auto addForce = [&](const Vector3& force) {
            if (linearOn && IsFiniteVector(force))
            {
                rb->GetForce() += force;
            }
        };
        // 1.
        if (s.DoneLinear)
        {
            if (s.DoneAngular)
            {
                StopAngular(dt, reads);
            }
            else if (angularOn)
            {
                HoldOrientationToCarrier(goal.m_forward, dt, basis, reads);
            }
            // Two kinds of goal let an arrived fighter fly on: PassThrough, and Follow with a
            // speed above 0. The others bring it to a stop.
            if (!(goal.m_goal == SteeringGoal::PassThrough || (goal.m_goal == SteeringGoal::Follow && goal.m_speed > 0.0f)))
            {
                StopLinear(dt, reads);
            }
            return;
        }
        // 2.
        const Vector3 toDest = basis.m_Position.GetVectorTo(goal.m_position);
        const float dist = toDest.GetLength();
        const Vector3 v = rb->GetLinearVelocity();
        const float speed = v.GetLength();
        // A point to pass through is reached within the distance the fighter covers in one unit of
        // time at its present speed: at 300 it counts from 300 away. A slow fighter must therefore
        // come closer than a fast one.
        const float arrival = goal.m_goal == SteeringGoal::PassThrough ? speed : GetSteeringArrivalDistance();
        if (arrival > dist)
        {
            s.DoneLinear = true;
            s.DoneAngular = true;
            return;
        }
        // 3.
        const float a = Math::Max(0.0f, reads.GetMaxAccelerationLinear());
        const float decel = Math::Max(0.0f, reads.GetMaxDecelerationLinear());
        const float mass = reads.GetMass();
        const Vector3 dir = dist > 0.0f ? toDest / dist : Vector3();
        const Vector3 forward = basis.m_Orientation.GetForward();
        // Almost standing still, the velocity gives no usable direction, so the fighter just
        // thrusts along its nose. The smaller of the two limits keeps a very near destination from
        // drawing full thrust.
        if (speed <= 1.0f)
        {
            addForce(forward * (mass * Math::Min(dist / (dt * dt), a)));
            return;
        }
        // 4.
        const Vector3 velocityUnit = v / speed;
        // Within 10 degrees of the course the fighter flies straight on and corrects the rest;
        // beyond that it flies the curve in step 5.
        if (AngleBetween(dir, velocityUnit) < 0.17453294f)
        {
            float target = GetGoalSpeed();
            const float maxSpeed = reads.GetMaxSpeedLinear();
            const bool tooFast = speed > maxSpeed;
            if (tooFast)
            {
                target = maxSpeed;
            }
            if (ShouldStartBraking(speed, target, dist, reads) || tooFast)
            {
                // Limited to the surplus speed over dt, so one step cannot brake below the target.
                // A target of MAX_FLOAT never arrives here: it calls for no braking, and a fighter
                // over its top speed has already had the target replaced.
                addForce(velocityUnit * (mass * -Math::Min(decel, (speed - target) / dt)));
            }
            else
            {
                // The thrust toward the destination stops at top speed: at 95 of 100 and dt 0.1 it
                // is at most 50. The correction that bends the path onto the course is added on
                // top and is not held to a.
                Vector3 accel = dir * Math::Min(a, Math::Abs(speed - maxSpeed) / dt);
                const Vector3 n = UnitOf(dir - velocityUnit);
                if (n.GetLengthSquared() > 0.0f)
                {
                    accel += n * v.ProjectOnto(n).GetLength();
                }
                addForce(accel * mass);
            }
            if (!s.DoneAngular)
            {
                if (angularOn)
                {
                    HoldOrientationToCarrier(dir, dt, basis, reads);
                }
            }
            else
            {
                StopAngular(dt, reads);
            }
            return;
        }
        // 5.
        const Vector3 n = UnitOf(dir - velocityUnit * Vector3::Dot(dir, velocityUnit));
        const float nDotDir = Vector3::Dot(n, dir);
        // The circle that touches the present path and runs through the destination: 400 away at
        // 30 degrees gives 200 / 0.5 = 400. The cap of 500 keeps the turning speed moderate for
        // distant destinations.
        float turnRadius = n.GetLengthSquared() > 0.0f && nDotDir > 0.0f ? (dist * 0.5f) / nDotDir : 0.0f;
        turnRadius = Math::Min(turnRadius, 500.0f);
        s.TurnRadius = turnRadius;
        // The speed at which the sideways acceleration a just holds the circle: 50 and a radius of
        // 200 give 100. Above it the fighter brakes, below it thrusts, each time no further than
        // to this speed.
        const float turnSpeed = Math::Sqrt(a * turnRadius);
        if (turnSpeed > speed)
        {
            addForce(forward * (mass * Math::Min(a, (turnSpeed - speed) / dt)));
        }
        else
        {
            addForce(velocityUnit * (mass * -Math::Min(decel, (speed - turnSpeed) / dt)));
        }
        if (a > 0.0f)
        {
            s.m_turnCentre = basis.m_Position + n * (speed * speed / a);
        }
        addForce(n * (mass * Math::Min(a, dist / (dt * dt))));
        if (!s.DoneAngular)
        {
            if (angularOn)
            {
                // In a curve the nose is simply laid along the flight path, without any torque,
                // and the fighter keeps its own up. The carrier's up comes back into play only on
                // the straight.
                Matrix33 turned = Matrix33::CreateOrientation(velocityUnit, basis.m_Orientation.GetUp());
                turned.Orthonormalize();
                basis.m_Orientation = turned;
            }
        }
        else
        {
            StopAngular(dt, reads);
        }
    }

    void IShipPhysics::SteerToOrientation(const Matrix33& desired, float dt, GalaxyBasis& basis)
    {
        StepReads reads(*this, GetRigidBody());
        SteerToOrientation(desired, dt, basis, reads);
    }

    void IShipPhysics::SteerToOrientation(const Matrix33& desired, float dt, GalaxyBasis& basis, StepReads& reads)
    {
        const Matrix33 relative = Matrix33::Transpose(basis.m_Orientation) * desired;
        const Vector3 r = relative.GetRotationAxis();
        m_State.m_rotationError = r.GetLength();
        m_State.m_lastAngularDemand = r;
        // Within one degree the turn is finished, though some spin may be left. SteerFighter
        // brakes that in the following steps, because DoneAngular is now set. The caller must have
        // a rigid body, which ApplyAngularSteering uses unchecked.
        if (m_State.m_rotationError <= ONE_DEGREE)
        {
            m_State.DoneAngular = true;
            return;
        }
        ApplyAngularSteering(r, ONE_DEGREE, dt, true, reads);
    }

    void IShipPhysics::HoldOrientationToCarrier(const Vector3& direction, float dt, GalaxyBasis& basis)
    {
        StepReads reads(*this, GetRigidBody());
        HoldOrientationToCarrier(direction, dt, basis, reads);
    }

    void IShipPhysics::HoldOrientationToCarrier(const Vector3& direction, float dt, GalaxyBasis& basis,
                                                StepReads& reads)
    {
        // A fighter holds to its carrier's up; without a carrier there is nothing to hold to.
        const Entity* carrier = reads.GetCarrier();
        const ISpatial* spatial = carrier != nullptr ? carrier->GetISpatialPtr() : nullptr;
        // The fighter then keeps its orientation and DoneAngular stays false, so the attempt is
        // repeated in the next step.
        if (spatial == nullptr)
        {
            return;
        }
        SteerToOrientation(Matrix33::CreateOrientation(direction, spatial->GetBasis().m_Orientation.GetUp()), dt, basis,
                           reads);
    }

    void IShipPhysics::ApplyDeathDrift()
    {
        IRigidBody* rb = GetRigidBody();
        const float maxSpeed = GetMaxSpeedLinear();
        if (rb == nullptr || !(maxSpeed > 0.0f))
        {
            return;
        }
        // These draws come from the deterministic stream, so their number and order are part of
        // the simulation: five factors and then the spin. The early return above draws nothing, so
        // it has to be decided alike on every machine.
        RandomStream& stream = g_Core.GetDeterministicRandomStream();
        const Vector3 v = rb->GetLinearVelocity();
        const Vector3 w = rb->GetAngularVelocity();
        // The speed used for the new spin is at least a third of top speed, so even a ship killed
        // at rest begins to roll. With a top speed of 300 and a speed of 60, m is 100 and the spin
        // lies within 0.25 * 100 / 300, about 0.083 either way. The old spin about z is dropped.
        const float m = Math::Max(v.GetLength(), maxSpeed / 3.0f);
        Vector3 linear;
        linear.x = v.x * stream.RandomFloat(0.5f, 0.7f);
        linear.y = v.y * stream.RandomFloat(0.5f, 0.7f);
        linear.z = v.z * stream.RandomFloat(0.5f, 0.7f);
        Vector3 angular;
        angular.x = w.x * stream.RandomFloat(0.05f, 0.15f);
        angular.y = w.y * stream.RandomFloat(0.05f, 0.15f);
        const float spin = 0.25f * m / maxSpeed;
        angular.z = stream.RandomFloat(-spin, spin);
        rb->SetLinearVelocity(linear);
        rb->SetAngularVelocity(angular);
    }

    void IShipPhysics::ApplyDeathSink()
    {
        IRigidBody* rb = GetRigidBody();
        const Entity* well = m_pOwnerEntity != nullptr ? GravityWellOf(*m_pOwnerEntity) : nullptr;
        const ISpatial* wellSpatial = well != nullptr ? well->GetISpatialPtr() : nullptr;
        const float maxSpeed = GetMaxSpeedLinear();
        if (rb == nullptr || wellSpatial == nullptr)
        {
            return;
        }
        // Drawn before the speed test on purpose of order: a capital ship without a top speed
        // still uses up one number. Moving the draw below the test would shift each later draw
        // from the stream.
        const float g = g_Core.GetDeterministicRandomStream().RandomFloat(0.0f, 4.0f);
        if (!(maxSpeed > 0.0f))
        {
            return;
        }
        const Vector3 v = rb->GetLinearVelocity();
        const float m = Math::Max(v.GetLength(), maxSpeed / 3.0f);
        // Pushes the wreck down along the well's up a little more in each step, so the fall gets
        // faster. With a draw of 3, a wreck at top speed gains 3, and one at rest gains 1.
        rb->SetLinearVelocity(v - wellSpatial->GetOrientation().GetUp() * (g * m / maxSpeed));
    }

    // ---- state

    void IShipPhysics::Load(Archive& archive)
    {
        // Takes the fields in the order in which Save writes them. Only these six are restored;
        // the other fields of the state are not saved, and most of the steering values are worked
        // out anew in SteerShip.
        archive.ReadObject(u"DestinationState", m_State.destination);
        archive.ReadBool(u"DoneLinear", m_State.DoneLinear);
        archive.ReadBool(u"DoneAngular", m_State.DoneAngular);
        archive.ReadBool(u"RestrictMaxSpeedLinear", m_State.RestrictMaxSpeedLinear);
        archive.ReadFloat(u"MaxSpeedLinearRestriction", m_State.MaxSpeedLinearRestriction);
        archive.ReadFloat(u"Roll", m_State.Roll);
    }

    void IShipPhysics::Save(Archive& archive) const
    {
        // Writes from a copy, because DestinationState::Write is not const and this method is.
        DestinationState destination = m_State.destination;
        archive.WriteObject(u"DestinationState", destination);
        archive.WriteBool(u"DoneLinear", m_State.DoneLinear);
        archive.WriteBool(u"DoneAngular", m_State.DoneAngular);
        archive.WriteBool(u"RestrictMaxSpeedLinear", m_State.RestrictMaxSpeedLinear);
        archive.WriteFloat(u"MaxSpeedLinearRestriction", m_State.MaxSpeedLinearRestriction);
        archive.WriteFloat(u"Roll", m_State.Roll);
    }

    // Each done or restriction flag adds 1, so the sum shows how many of them are set and not
    // which. The roll is saved but does not take part.
    uint32_t IShipPhysics::GetCheckSum() const
    {
        return m_State.destination.GetCheckSum() + CalculateCheckSum(m_State.MaxSpeedLinearRestriction) +
               (m_State.DoneLinear ? 1u : 0u) + (m_State.DoneAngular ? 1u : 0u) +
               (m_State.RestrictMaxSpeedLinear ? 1u : 0u);
    }

    void IShipPhysics::WriteCheckSumText() const
    {
        // Writes the parts of the checksum to the sync log one by one, so that two logs can be
        // compared to find the part that differs. Unlike the limits, it does not fall back to the
        // running galaxy: without a galaxy of its own the entity logs nothing.
        const Galaxy* galaxy = m_pOwnerEntity != nullptr ? m_pOwnerEntity->GetGalaxy() : nullptr;
        CheckSumSystem* log = galaxy != nullptr ? galaxy->GetCheckSumSystem() : nullptr;
        if (log == nullptr)
        {
            return;
        }
        const DestinationState& d = m_State.destination;
        FixedString<256> line;
        String::Format(line, u"SP: DS=%d DL=%d DA=%d RM=%d MS=%d\n", int(d.GetCheckSum()), m_State.DoneLinear ? 1 : 0,
                       m_State.DoneAngular ? 1 : 0, m_State.RestrictMaxSpeedLinear ? 1 : 0,
                       int(CalculateCheckSum(m_State.MaxSpeedLinearRestriction)));
        log->WriteSyncLog(line.Get());
        String::Format(line, u"DS: G=%d P=%d F=%d S=%d\n", int(d.m_goal), int(CalculatePositionCheckSum(d.m_position)),
                       int(CalculateVector3CheckSum(d.m_forward)), int(CalculateCheckSum(d.m_speed)));
        log->WriteSyncLog(line.Get());
    }

    void IShipPhysics::GetDebugText(StringBuffer line1, StringBuffer line2, StringBuffer line3,
                                    StringBuffer line4) const
    {
        // Each missing part shows as 0, so the text can be made for an owner without a body or
        // position. In the second line Dist is the angle still to turn, as last stored by the
        // steering.
        const IRigidBody* rb = GetRigidBody();
        const ISpatial* spatial = m_pOwnerEntity != nullptr ? m_pOwnerEntity->GetISpatialPtr() : nullptr;
        const float speed = rb != nullptr ? rb->GetLinearVelocity().GetLength() : 0.0f;
        const float angularSpeed = rb != nullptr ? rb->GetAngularVelocity().GetLength() : 0.0f;
        const float dist =
            spatial != nullptr ? spatial->GetPosition().GetVectorTo(m_State.destination.m_position).GetLength() : 0.0f;
        auto text = [](bool value) { return value ? u"True" : u"False"; };
        String::Format(line1, u"Net = %.2f Dist = %.2f Stopping = %.2f Desired = %.2f Done:%s", double(speed),
                       double(dist), double(m_State.Stopping), double(m_State.Desired), text(m_State.DoneLinear));
        String::Format(line2, u"AngVel = %.2f Dist = %.2f DotToDest = %.2f Roll = %.4f Done:%s", double(angularSpeed),
                       double(m_State.m_rotationError), double(m_State.m_dotToDest), double(m_State.Roll),
                       text(m_State.DoneAngular));
        String::Format(line3, u"ID = %d RestrictedSpeed:%s %.2f CanReachTargetAtCurrentSpeed:%s TimeToStop:%s",
                       m_pOwnerEntity != nullptr ? m_pOwnerEntity->GetEntityID() : -1,
                       text(m_State.RestrictMaxSpeedLinear), double(m_State.MaxSpeedLinearRestriction),
                       text(m_State.CanReachTargetAtCurrentSpeed), text(m_State.TimeToStop));
        String::Format(line4, u"TimeForRotation:%.1f TimeInCycle:%.1f TurnRadius:%.2f", double(m_State.TimeForRotation),
                       double(m_State.TimeInCycle), double(m_State.TurnRadius));
    }

    void IShipPhysics::RenderDebugText(DebugTextRender::StringList& lines) const
    {
        const ISpatial* spatial = m_pOwnerEntity != nullptr ? m_pOwnerEntity->GetISpatialPtr() : nullptr;
        // The order of the two tests matters: a spatial part proves that there is an owner, which
        // the second test then dereferences.
        if (spatial == nullptr || !GalaxyDebugDraw::IsOnScreen(*m_pOwnerEntity))
        {
            return;
        }
        FixedString<256> text[4];
        GetDebugText(text[0], text[1], text[2], text[3]);
        for (const FixedString<256>& line : text)
        {
            DebugTextRender::PrintWithColors(lines, u"%s", line.Get());
        }
        const GalaxyPosition& at = spatial->GetPosition();
        // The two demands are drawn at ten times their length and the two velocities at their true
        // length, so the rays cannot be compared with each other by eye.
        GalaxyDebugDraw::Ray(at, m_State.m_lastLinearDemand * 10.0f, Color::GetNamedColor(112));
        GalaxyDebugDraw::Ray(at, m_State.m_forwardVelocity, Color::GetNamedColor(50));
        GalaxyDebugDraw::Ray(at, m_State.m_lateralVelocity, Color::GetNamedColor(137));
        GalaxyDebugDraw::Ray(at, m_State.m_lastAngularDemand * 10.0f, Color::GetNamedColor(9));
    }

    void IShipPhysics::RenderDebugDestination() const
    {
        const ISpatial* spatial = m_pOwnerEntity != nullptr ? m_pOwnerEntity->GetISpatialPtr() : nullptr;
        if (spatial == nullptr)
        {
            return;
        }
        const DestinationState& destination = m_State.destination;
        const Color red = Color::GetNamedColor(112);
        // This goal has no position of its own, and the stored one may belong to an earlier goal,
        // so a ray along the wanted direction is drawn instead. It is at least 50 long, which
        // keeps it in sight on small units.
        if (destination.m_goal == SteeringGoal::FaceDirection)
        {
            GalaxyDebugDraw::Ray(spatial->GetPosition(),
                                 destination.m_forward * std::max(spatial->GetRadius(), 50.0f), red);
            return;
        }
        GalaxyDebugDraw::Line(spatial->GetPosition(), destination.m_position, red);
        GalaxyDebugDraw::Sphere(destination.m_position, GetSteeringArrivalDistance(), red);
    }

    void IShipPhysics::RenderDebugTurn() const
    {
        const ISpatial* spatial = m_pOwnerEntity != nullptr ? m_pOwnerEntity->GetISpatialPtr() : nullptr;
        if (spatial == nullptr)
        {
            return;
        }
        const GalaxyPosition& centre = m_State.m_turnCentre;
        GalaxyDebugDraw::Line(spatial->GetPosition(), centre, Color::GetNamedColor(2));
        GalaxyDebugDraw::Sphere(centre, m_State.m_arcRadius, Color::GetNamedColor(137));
        GalaxyDebugDraw::Sphere(centre, GetSteeringArrivalDistance(), Color::GetNamedColor(9));
        GalaxyDebugDraw::Sphere(centre, spatial->GetRadius(), Color::GetNamedColor(98));
    }
}
