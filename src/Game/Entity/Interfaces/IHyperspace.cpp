/*
 * Takes an entity from one gravity well to another and answers questions about such jumps.
 * BeginHyperspace sets the state and Update advances it: Charging leads to Hyperspace,
 * WormholeBegun to Wormhole, and both end in None. EnterHyperspace and ExitHyperspace do the work
 * at the two ends, and Arrive follows the exit. Source, target and destination come from the first
 * move segment of IMove, so that segment must stay in place while a jump runs. The remaining code
 * works out timings, speed, exit and arrival points, posts notices to the local player, and offers
 * static queries about other entities.
 */
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IModuleConstructor.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/AI/TauntType.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/EntityWarUnit.h"
#include "Game/Entity/Interfaces/FrigateRoles.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/ICargoShip.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/IUnitSound.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Interaction/Selection.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerDataDef.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Render/Particle/ParticleSimulation.h"
#include "Game/Space/GalaxyOrientation.h"
#include "Game/Space/GalaxyPositionOffset.h"
#include "Game/Tutorial/GalaxyTutorialNotices.h"

namespace Kvar
{
    namespace
    {
        using BuffFloat = BuffEntityModifierType;
        using BuffBool = BuffEntityBoolModifierType;
        using Research = ResearchFloatModifierType;

        // Turns a signed adjustment into a factor above 0: 0.5 gives 1.5, and -0.5 gives 1 / 1.5,
        // about 0.67. A rise and a cut of the same size cancel out, and no finite cut reaches 0,
        // which GetChargeUpTime needs because it divides by the result.
        float MultiplierOf(float x) { return x >= 0.0f ? 1.0f + x : 1.0f / (1.0f - x); }

        // A formation's leader is met where it is, not where it goes.
        bool IsFormationLeaderOf(const Entity& target, const Entity& entity)
        {
            const IFormationMember* member = entity.GetIFormationMemberPtr();
            return member != nullptr && member->GetFormationLeader() == &target;
        }

        // Finds the well an entity belongs to. An entity with a child part gets the answer of the
        // ancestor search, even if that is null; the test for being an orbit body itself is
        // reached just by entities without one. The const_cast lets const queries hand back a well
        // the caller may change.
        Entity* OrbitBodyOf(const Entity* entity)
        {
            if (entity == nullptr)
            {
                return nullptr;
            }
            if (const IChild* child = entity->GetIChildPtr())
            {
                return child->FindAncestorOfType(ChildAncestorType::OrbitBody, true);
            }
            return entity->GetIOrbitBodyPtr() != nullptr ? const_cast<Entity*>(entity) : nullptr;
        }

        // Null for a null entity or one without a child part, so two such entities compare as
        // being at the same star.
        Entity* StarOf(const Entity* entity)
        {
            const IChild* child = entity != nullptr ? entity->GetIChildPtr() : nullptr;
            return child != nullptr ? child->GetStar() : nullptr;
        }

        // A missing entity or spatial part counts as a point of radius 0, so distance tests then
        // work from the centres.
        float RadiusOf(const Entity* entity)
        {
            const ISpatial* spatial = entity != nullptr ? entity->GetISpatialPtr() : nullptr;
            return spatial != nullptr ? spatial->GetRadius() : 0.0f;
        }

        Matrix33 OrientationOf(const Entity* entity)
        {
            const ISpatial* spatial = entity != nullptr ? entity->GetISpatialPtr() : nullptr;
            return spatial != nullptr ? spatial->GetOrientation() : Matrix33();
        }

        const IOrbitBodyDefinition* DefinitionOf(const Entity& orbitBody)
        {
            const IOrbitBody* body = orbitBody.GetIOrbitBodyPtr();
            return body != nullptr ? body->GetDefinition() : nullptr;
        }

        // The plain radius of the definition, before research and buffs; GetHyperspaceExitRadius
        // adds those. It is 0 without a definition.
        float ExitRadiusOf(const Entity& orbitBody)
        {
            const IOrbitBodyDefinition* definition = DefinitionOf(orbitBody);
            return definition != nullptr ? definition->hyperspaceExitRadius : 0.0f;
        }

        float MoveAreaRadiusOf(const Entity& orbitBody)
        {
            const IOrbitBodyDefinition* definition = DefinitionOf(orbitBody);
            return definition != nullptr ? definition->moveAreaRadius : 0.0f;
        }

        // A negative index, which stands for no owner or no local player, answers null, so callers
        // can pass on what PlayerIndexOf and LocalPlayerIndexOf return without a test of their
        // own.
        IPlayer* PlayerByIndex(const Galaxy* galaxy, int index)
        {
            Entity* player = galaxy != nullptr && index >= 0 ? galaxy->GetPlayer(index) : nullptr;
            return player != nullptr ? player->GetIPlayerPtr() : nullptr;
        }

        int PlayerIndexOf(const Entity* entity) { return IPlayerOwned::GetEntityPlayerOwnerIndex(entity); }

        int LocalPlayerIndexOf(const Galaxy* galaxy)
        {
            return galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
        }

        bool IsBuffOn(const Entity* entity, BuffBool::Enum type)
        {
            const IBuffContainer* buffs = entity != nullptr ? entity->GetIBuffContainerPtr() : nullptr;
            return buffs != nullptr && buffs->IsBoolModifierOn(type);
        }

        // Without a buff container the answer is the neutral 1, so callers can multiply by it
        // unconditionally.
        float BuffMultiplier(const Entity* entity, BuffFloat::Enum type)
        {
            const IBuffContainer* buffs = entity != nullptr ? entity->GetIBuffContainerPtr() : nullptr;
            return buffs != nullptr ? buffs->GetFloatModifierAsMultiplier(type) : 1.0f;
        }

        // The neutral value here is 0, not 1, because these are adjustments: MultiplierOf(0) is 1,
        // and sums of several adjustments stay unchanged.
        float ResearchOf(const IPlayer* player, Research::Enum type)
        {
            return player != nullptr ? player->GetResearchFloatModifier(type) : 0.0f;
        }

        // The part of v perpendicular to up.
        Vector3 Flat(const Vector3& v, const Vector3& up)
        {
            // Dividing by the squared length means up need not be a unit vector. With v (3, 4, 0)
            // and up (0, 2, 0) the dot product is 8, 8 / 4 is 2, and v - up * 2 leaves (3, 0, 0).
            const float upLengthSquared = Vector3::Dot(up, up);
            // Written as a negation so that a NaN length is caught along with 0; either way there
            // is no plane to project on and v comes back as it was.
            if (!(upLengthSquared > 0.0f))
            {
                return v;
            }
            return v - up * (Vector3::Dot(v, up) / upLengthSquared);
        }

        // The unit horizontal direction of v in the well's plane; a direction
        // straight above or below the well takes the well's forward row.
        Vector3 FlatUnit(const Vector3& v, const Matrix33& wellOrientation)
        {
            const Vector3 up = wellOrientation.GetUp();
            const Vector3 flat = Flat(v, up).GetNormalized();
            // Counts on GetNormalized giving a zero vector for a zero one, which is how a purely
            // vertical v is recognised.
            if (flat.GetLengthSquared() > 0.0f)
            {
                return flat;
            }
            const Vector3 forward = Flat(wellOrientation.GetForward(), up).GetNormalized();
            // The fixed axis covers a well whose forward row has no horizontal part either, so the
            // caller gets a usable direction in this case too.
            return forward.GetLengthSquared() > 0.0f ? forward : Vector3(0.0f, 0.0f, 1.0f);
        }

        Vector3 Turned(Vector3 v, const Vector3& axis, float angle)
        {
            v.Transform(Matrix33::CreateRotationAxisAngle(axis, angle));
            return v;
        }

        // Without a galaxy or its constants the angle is 0. The tests against it use a strict
        // less-than, so no position then counts as aligned for a jump.
        float JumpAngleOf(const Galaxy* galaxy)
        {
            const GameplayConstants* constants =
                galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
            return constants != nullptr ? constants->GetJumpAngle() : 0.0f;
        }

        // A cargo ship on a trade run: its cargo type is set.
        bool IsTradeCargoShip(const Entity& entity)
        {
            const ICargoShip* cargo = entity.GetICargoShipPtr();
            return cargo != nullptr && cargo->GetCargoType() != CargoType::Invalid;
        }

        const char16_t* NameOf(const Entity& entity)
        {
            const IName* name = entity.GetINamePtr();
            return name != nullptr ? name->GetName().Get() : u"";
        }

        // The two entities play different parts: named supplies the name put into the text,
        // subject is the entity the event is about. The notice of hostile ships on their way names
        // the target well but has the ship as its subject. Without a galaxy or an event system
        // nothing is posted.
        void PostEvent(const Galaxy* galaxy, GameEventType::Enum type, const char16_t* key, const Entity& named,
                       Entity& subject)
        {
            GameEventSystem* events = galaxy != nullptr ? galaxy->GetGameEventSystem() : nullptr;
            if (events != nullptr)
            {
                events->AddGameEvent(GameEvent(type, String::FormatTemp(g_StringSystem.GetString(key), NameOf(named)),
                                               &subject));
            }
        }

        // What one player knows about an orbit body. It is null for an entity that is no orbit
        // body, for a negative index and while the body has no table of player infos; callers take
        // null as nothing known there and skip their marking or notice.
        PlayerOrbitBodyInfo* InfoOf(Entity& orbitBody, int playerIndex)
        {
            IOrbitBody* body = orbitBody.GetIOrbitBodyPtr();
            if (body == nullptr || playerIndex < 0 || body->GetAllPlayerOrbitBodyInfo() == nullptr)
            {
                return nullptr;
            }
            return body->GetPlayerOrbitBodyInfo(playerIndex);
        }

        // Another player that the local player counts among its friends.
        bool IsVisibleAlly(const Galaxy* galaxy, int playerIndex)
        {
            const int local = LocalPlayerIndexOf(galaxy);
            const IPlayer* localPlayer = PlayerByIndex(galaxy, local);
            return localPlayer != nullptr && playerIndex != -1 && playerIndex != local &&
                   localPlayer->IsFriendlyPlayer(playerIndex);
        }

        const char16_t* StateText(HyperspaceState::Enum state)
        {
            switch (state)
            {
            case HyperspaceState::None:
                return u"None";
            case HyperspaceState::Charging:
                return u"Charging";
            case HyperspaceState::Hyperspace:
                return u"Hyperspace";
            case HyperspaceState::Wormhole:
                return u"Wormhole";
            default:
                Verify(false);
                return u"";
            }
        }
    }

    // The owner is borrowed: the destructor resets the effects tied to it but does not delete it.
    IHyperspace::IHyperspace(Entity* owner) : m_owner(owner) { m_effects.Init(owner); }

    IHyperspace::~IHyperspace() { m_effects.Reset(); }

    // Looked up through the owning player on each call, so a change of owner changes the drive's
    // values at once, even in the middle of a jump. Null without an owning player; charge time,
    // cost and speed then come out as 0.
    const PlayerHyperspaceData* IHyperspace::GetRaceData() const
    {
        const IPlayer* player = OwnerPlayerOf(m_owner);
        return player != nullptr ? player->GetHyperspaceData() : nullptr;
    }

    // ---- the state machine

    void IHyperspace::BeginHyperspace(int kind, Entity* target)
    {
        // A jump can start only from None. A second call during a jump is reported by VerifyText
        // and changes nothing.
        if (m_owner == nullptr ||
            !VerifyText(m_state == HyperspaceState::None, u"m_state == HyperspaceState::None"))
        {
            return;
        }
        if (kind != HyperspaceState::Hyperspace && kind != HyperspaceState::Wormhole)
        {
            return;
        }
        // Without an owning player there is no race to take the drive's
        // values from; every machine refuses the jump alike, before any draw.
        if (GetRaceData() == nullptr)
        {
            return;
        }
        // A wormhole jump has no charge, no random offset and no effects. It just notes the state
        // here, and the next Update does the entering. IsHyperspaceBlocked is not asked on this
        // path; CanTravelThroughWormhole holds the conditions for it.
        if (kind == HyperspaceState::Wormhole)
        {
            m_state = HyperspaceState::WormholeBegun;
            return;
        }
        // Tested ahead of the draw below, so a refused jump leaves the state at None and takes
        // nothing from the random stream.
        if (IsHyperspaceBlocked())
        {
            return;
        }
        m_state = HyperspaceState::Charging;
        // Shifts the charge time by up to one second either way, so ships ordered together do not
        // all leave at the same instant. The draw comes from the deterministic stream, so adding,
        // dropping or moving one changes the later draws from that stream as well.
        m_randomJumpTimeOffset = g_Core.GetDeterministicRandomStream().RandomFloat(-1.0f, 1.0f);
        StartCharge(target);
    }

    void IHyperspace::StartCharge(Entity* target)
    {
        m_chargeUpTimeProgress = 0.0f;
        g_Selection.OnEntityStateChanged(m_owner);
        PlayDepartureVoice();
        // The charge-up effect is attached to the well and placed by the ship's offset from the
        // well's centre, both in galaxy space. A ship outside any well gets no charge-up effect
        // placed.
        if (Entity* well = OrbitBodyOf(m_owner))
        {
            const Matrix33 orientation = OrientationOf(m_owner);
            Vector3 direction = orientation.GetForward();
            if (target != nullptr)
            {
                const Vector3 towards = ISpatial::PositionOf(m_owner).GetVectorTo(ISpatial::PositionOf(target)).GetNormalized();
                // A target at the ship's own position gives no direction, so the effect keeps
                // facing along the ship's forward axis.
                if (towards.GetLengthSquared() > 0.0f)
                {
                    direction = towards;
                }
            }
            const Matrix33 effectOrientation = Matrix33::CreateOrientation(direction, orientation.GetUp());
            m_effects.SetFirst(well,
                               GalaxyPositionOffset(GalaxyPositionOffset::GALAXY_SPACE,
                                                    ISpatial::PositionOf(well).GetVectorTo(ISpatial::PositionOf(m_owner))),
                               GalaxyOrientation(GalaxyOrientation::GALAXY_SPACE, effectOrientation));
        }
        if (Galaxy* galaxy = GalaxyOf(m_owner))
        {
            galaxy->GetTutorialNotices().OnTutorialHyperspaceBegun(PlayerIndexOf(m_owner));
        }
        // The state is already Charging at this point, because BeginHyperspace sets it before
        // calling here, so the check compares the mover with the new state.
        const IMove* move = m_owner->GetIMovePtr();
        VerifyText(move != nullptr && move->IsIHyperspaceSynced(), u"m_owner->GetIMovePtr()->IsIHyperspaceSynced()");
    }

    // Leaves m_state alone: Update and CancelHyperspace set it to None afterwards. The selection
    // is therefore told of the change while the state is still Charging.
    void IHyperspace::CancelCharge()
    {
        m_effects.Reset();
        m_chargeUpTimeProgress = 0.0f;
        g_Selection.OnEntityStateChanged(m_owner);
    }

    bool IHyperspace::IsHyperspaceSyncedToIMove() const
    {
        const IMove* move = m_owner->GetIMovePtr();
        return move != nullptr && move->GetHyperspaceMoveSegment() != nullptr;
    }

    // Makes at most one change of state per call. A wormhole jump is entered in one call and left
    // in the next, and a charged drive waits at least one more call before it can exit. The time
    // step matters to the charge alone; the flight itself is run by the ship's physics.
    void IHyperspace::Update(float dt)
    {
        if (m_state == HyperspaceState::None || m_owner == nullptr)
        {
            return;
        }
        VerifyText(IsHyperspaceSyncedToIMove(), u"IsHyperspaceSyncedToIMove()");
        IMove* move = m_owner->GetIMovePtr();
        // Uses the front segment of the move queue, not the first one that is a jump, so the jump
        // has to be at the front by the time the drive is active.
        const IMove::MoveSegment* segment = move != nullptr ? move->GetFirstMoveSegment() : nullptr;
        // Going back to None makes later calls return at the top, so the failure is reported once
        // and not on each update.
        if (!VerifyText(segment != nullptr, u"segment != 0"))
        {
            m_effects.Reset();
            m_state = HyperspaceState::None;
            return;
        }
        Entity* target = segment->m_hyperspaceTarget;
        if (!VerifyText(target != nullptr, u"hyperspaceTarget != NULL") ||
            !VerifyText(target->GetIOrbitBodyPtr() != nullptr, u"hyperspaceTarget->GetIOrbitBodyPtr() != NULL"))
        {
            // A jump to nowhere cannot go on; the ship stays where it is.
            m_effects.Reset();
            m_state = HyperspaceState::None;
            return;
        }
        const Entity* source = segment->m_hyperspaceSource;
        const GalaxyPosition destination = segment->GetDestinationPosition(false);

        // After the charge the first effect is left to fade. EnterHyperspace cuts off its
        // emission, and here it is stopped once its last particle is gone or it has no simulation.
        if (m_state != HyperspaceState::Charging)
        {
            const ParticleSimulation* chargeUp = m_effects.GetFirst().GetSimulation();
            if (chargeUp == nullptr || chargeUp->GetParticleCount() == 0)
            {
                m_effects.GetFirst().Stop();
            }
        }

        IShipPhysics* physics = m_owner->GetIShipPhysicsPtr();
        switch (m_state)
        {
        case HyperspaceState::Charging:
        {
            // Asked on each update of the charge, so a jump-disabling buff that lands halfway
            // cancels it. Once the state is Hyperspace the test is no longer made and such a buff
            // comes too late.
            if (IsHyperspaceBlocked())
            {
                CancelCharge();
                m_state = HyperspaceState::None;
                return;
            }
            if (physics != nullptr)
            {
                // The old goal is dropped first, so the ship stops following it and just turns
                // towards the target while it charges.
                physics->ClearGoal();
                physics->SetFaceDirectionGoal(ISpatial::PositionOf(m_owner).GetVectorTo(ISpatial::PositionOf(target)).GetNormalized(),
                                              CHARGE_FACE_TOLERANCE);
            }
            m_chargeUpTimeProgress += dt;
            // Switches on the travel effect shortly before the jump. With a charge time of 5 and a
            // lead of 1, for example, it would start at a progress of 4.
            if (GetChargeUpTime() <= m_chargeUpTimeProgress + TRAVEL_EFFECT_LEAD_SECONDS)
            {
                m_effects.m_IsSecondEnabled = true;
            }
            if (IsCharged())
            {
                // The state changes before the entering work, because GetHyperspaceSpeed looks at
                // the route just in the Hyperspace state; anything below that asks for the speed
                // must get the one for this jump.
                m_state = HyperspaceState::Hyperspace;
                EnterHyperspace(HyperspaceState::Hyperspace, destination, target);
            }
            break;
        }
        case HyperspaceState::Hyperspace:
            // Repeated on each update of the flight because the local player may detect the ship
            // only partway. After the notice has gone out the call returns at once.
            NotifyHostileEnRoute(*target);
            if (physics != nullptr && physics->HasReachedGoal())
            {
                // The exit work still sees the Hyperspace state, while Arrive, and with it the
                // joining of a fleet, runs when the state is None again.
                ExitHyperspace(HyperspaceState::Hyperspace, target);
                m_state = HyperspaceState::None;
                Arrive();
            }
            break;
        // Takes the place of the charge for a wormhole. The state moves on after the entering work
        // here, not before it, and the next update exits without asking whether the physics has
        // reached its goal.
        case HyperspaceState::WormholeBegun:
            EnterHyperspace(HyperspaceState::Wormhole, destination, target);
            m_state = HyperspaceState::Wormhole;
            break;
        case HyperspaceState::Wormhole:
        {
            IPlayer* player = OwnerPlayerOf(m_owner);
            const IOrbitBody* sourceBody = source != nullptr ? source->GetIOrbitBodyPtr() : nullptr;
            Entity* connection = sourceBody != nullptr ? sourceBody->GetWormholeConnection() : nullptr;
            // Notes the passage for the owning player before the exit work. It is the connection
            // of the source body that is recorded; a source without one leaves no record.
            if (player != nullptr && connection != nullptr)
            {
                player->AddTravelledWormHole(*connection);
            }
            ExitHyperspace(HyperspaceState::Wormhole, target);
            m_state = HyperspaceState::None;
            Arrive();
            break;
        }
        default:
            break;
        }
    }

    // The departure work for both kinds of jump. Switching the effects and telling allies belong
    // to Hyperspace alone; docking, antimatter, targets, the galaxy's list and the arrival goal
    // apply to wormholes too.
    void IHyperspace::EnterHyperspace(int kind, const GalaxyPosition& destination, Entity* target)
    {
        m_chargeUpTimeProgress = 0.0f;
        if (IBuffContainer* buffs = m_owner->GetIBuffContainerPtr())
        {
            buffs->OnHyperspaceEnter();
        }
        // The squads dock before the jump and fly in their carrier.
        if (ISquadOwner* squadOwner = m_owner->GetISquadOwnerPtr(); squadOwner != nullptr && squadOwner->HasSquads())
        {
            squadOwner->DockAllSquads();
        }
        Entity* ownWell = OrbitBodyOf(m_owner);
        Entity* targetWell = OrbitBodyOf(target);
        // Counts just for jumps that start at one star and end at another. Leaving from a planet
        // for another system's star does not set the mark.
        if (ownWell != nullptr && targetWell != nullptr && ownWell != targetWell && ownWell->GetIStarPtr() != nullptr &&
            targetWell->GetIStarPtr() != nullptr)
        {
            if (IPlayer* player = OwnerPlayerOf(m_owner))
            {
                player->SetHasJumpedBetweenStars();
            }
        }
        Galaxy* galaxy = GalaxyOf(m_owner);
        // Depends on the same IOrbiter test as the removal in ExitHyperspace. Keep the two alike,
        // or ships would stay listed as travelling or be removed without having been added.
        if (m_owner->GetIOrbiterPtr() != nullptr && galaxy != nullptr)
        {
            galaxy->AddShipInHyperspace(*m_owner, targetWell);
        }
        // The jump costs antimatter, and the attacker forgets its AI and
        // taunt targets (its fighters follow once squads exist).
        RemoveEntityAntiMatter(*m_owner, GetJumpAntiMatterCost());
        if (IAttacker* attacker = m_owner->GetIAttackerPtr())
        {
            attacker->ClearTargetsForJump();
        }
        // Hands over from the charge-up effect to the travel effect. The emission limit of 0 stops
        // new particles while those in flight live on, and Update stops the effect when they are
        // gone.
        if (kind == HyperspaceState::Hyperspace)
        {
            if (ParticleSimulation* chargeUp = m_effects.GetFirst().GetSimulation())
            {
                chargeUp->SetEmissionLimit(true, 0);
            }
            m_effects.m_IsSecondEnabled = true;
            m_effects.m_IsFirstEnabled = false;
        }
        if (IShipPhysics* physics = m_owner->GetIShipPhysicsPtr())
        {
            // This is the goal that Update waits for with HasReachedGoal before it ends a jump of
            // the Hyperspace kind.
            physics->SetArriveGoal(destination);
        }
        if (kind == HyperspaceState::Hyperspace && target != nullptr)
        {
            NotifyAllyEnRoute(*target);
        }
        g_Selection.DeselectIfUndetected(m_owner);
        const IMove* move = m_owner->GetIMovePtr();
        VerifyText(move != nullptr && move->IsIHyperspaceSynced(), u"m_owner->GetIMovePtr()->IsIHyperspaceSynced()");
    }

    // The arrival work for both kinds, also used when a running jump is cancelled. It does not
    // touch m_state; callers set that to None afterwards and then call Arrive. A null target skips
    // the steps that concern the target well.
    void IHyperspace::ExitHyperspace(int kind, Entity* target)
    {
        Galaxy* galaxy = GalaxyOf(m_owner);
        if (kind == HyperspaceState::Hyperspace && galaxy != nullptr)
        {
            galaxy->GetTutorialNotices().OnTutorialHyperspaceExited(PlayerIndexOf(m_owner));
        }
        if (target != nullptr)
        {
            MarkArrivalDiscovered(*target);
        }
        // Lets NotifyHostileEnRoute speak again on the next jump.
        m_enRouteMessageSent = false;
        g_Selection.OnEntityStateChanged(m_owner);
        if (kind == HyperspaceState::Hyperspace && target != nullptr)
        {
            PostArrivalMessages(*target);
        }
        if (m_owner->GetIOrbiterPtr() != nullptr && galaxy != nullptr && target != nullptr)
        {
            galaxy->RemoveShipInHyperspace(*m_owner, *target);
        }
        const int playerIndex = PlayerIndexOf(m_owner);
        // Null also when there is no galaxy, so the non-null test below covers the use of galaxy
        // in the loop.
        const IPlayer* player = PlayerByIndex(galaxy, playerIndex);
        if (player != nullptr && target != nullptr && IsEntityWarUnit(*m_owner))
        {
            if (PlayerOrbitBodyInfo* info = InfoOf(*target, playerIndex))
            {
                info->MarkDetected();
            }
            for (int other = 0; other < galaxy->GetPlayerCount(); ++other)
            {
                // A warship reveals the target well to its owner and to the other players its
                // owner shares vision with; the sharing is asked from the owner's side.
                if (other == playerIndex || !player->HasExternalVisionWith(other))
                {
                    continue;
                }
                if (PlayerOrbitBodyInfo* info = InfoOf(*target, other))
                {
                    info->MarkDetected();
                }
            }
        }
        if (IBuffContainer* buffs = m_owner->GetIBuffContainerPtr())
        {
            buffs->OnHyperspaceExit();
        }
        if (kind == HyperspaceState::Hyperspace)
        {
            m_effects.Reset();
            if (player != nullptr)
            {
                HyperspaceEffectSet::PlayPlayerEffect(m_owner);
            }
        }
        // The squads docked for the jump launch again, unless the carrier
        // is only passing through on its way to another well.
        if (ISquadOwner* squadOwner = m_owner->GetISquadOwnerPtr(); squadOwner != nullptr && squadOwner->HasSquads())
        {
            const IOrder* order = m_owner->GetIOrderPtr();
            const Entity* lastTarget = order != nullptr ? order->GetLastOrderTarget() : nullptr;
            // A carrier without a last order target counts as staying. The comparison uses the
            // well the carrier is in now, so it has to come after the ship was taken off the
            // galaxy's travel list.
            if (lastTarget == nullptr || OrbitBodyOf(lastTarget) == OrbitBodyOf(m_owner))
            {
                squadOwner->RelaunchAutoDockedSquads();
            }
        }
    }

    void IHyperspace::Arrive()
    {
        // A ship passing through on its way elsewhere joins nothing here.
        const IOrder* orders = m_owner->GetIOrderPtr();
        const IOrder::OrderSegment* last = orders != nullptr ? orders->GetLastOrderSegmentWithTarget() : nullptr;
        // No order with a target at all counts as having arrived for good, so the ship does look
        // for a fleet.
        if (last != nullptr && OrbitBodyOf(last->m_target) != OrbitBodyOf(m_owner))
        {
            return;
        }
        if (IFleetMember* member = m_owner->GetIFleetMemberPtr())
        {
            member->AutoJoinFleet();
        }
    }

    // What a cancel does depends on how far the jump has gone. A charge is dropped with no further
    // effect, while a ship already under way goes through the same exit work and Arrive as one
    // that reached its goal. With the state at None the call does nothing, so it can be repeated.
    void IHyperspace::CancelHyperspace(Entity* target)
    {
        if (m_owner == nullptr)
        {
            return;
        }
        switch (m_state)
        {
        case HyperspaceState::None:
            return;
        case HyperspaceState::Charging:
            CancelCharge();
            break;
        case HyperspaceState::Hyperspace:
            // A last chance for the notice, since the exit below clears the flag that says it was
            // sent.
            if (target != nullptr)
            {
                NotifyHostileEnRoute(*target);
            }
            ExitHyperspace(HyperspaceState::Hyperspace, target);
            m_state = HyperspaceState::None;
            Arrive();
            break;
        case HyperspaceState::Wormhole:
            ExitHyperspace(HyperspaceState::Wormhole, target);
            m_state = HyperspaceState::None;
            Arrive();
            break;
        default:
            Verify(false);
            break;
        }
        m_state = HyperspaceState::None;
    }

    // Drops the jump without any exit work: no notices are posted, no squads relaunch and the
    // galaxy's list is not touched.
    void IHyperspace::ResetForReleasedOwner()
    {
        m_effects.Reset();
        m_state = HyperspaceState::None;
    }

    // ---- timings and speed

    float IHyperspace::GetChargeUpTime() const
    {
        const PlayerHyperspaceData* data = GetRaceData();
        if (data == nullptr)
        {
            return 0.0f;
        }
        // A rate, so it divides the time. A base of 10 with a research adjustment of 0.25 and a
        // neutral buff gives 10 / 1.25 = 8 seconds, and the random offset then puts the result
        // between 7 and 9.
        const float rate = MultiplierOf(ResearchOf(OwnerPlayerOf(m_owner), Research::HyperspaceChargeUpRateAdjustment)) *
                           BuffMultiplier(m_owner, BuffFloat::HyperspaceChargeUpRate);
        const float time = data->baseHyperspaceChargeUpTime / rate + m_randomJumpTimeOffset;
        // The offset can push a very short charge below 0; the floor turns that into a drive that
        // is ready at once.
        return time < 0.0f ? 0.0f : time;
    }

    bool IHyperspace::IsCharged() const
    {
        // EnterHyperspace and CancelCharge both put the progress back to 0, so with a charge time
        // above 0 this is false outside a charge, as the check below expects.
        const bool charged = m_chargeUpTimeProgress >= GetChargeUpTime();
        VerifyText(!charged || m_state == HyperspaceState::Charging, u"!charged || m_state == HyperspaceState::Charging");
        return charged;
    }

    float IHyperspace::GetJumpAntiMatterCost() const
    {
        const PlayerHyperspaceData* data = GetRaceData();
        if (data == nullptr)
        {
            return 0.0f;
        }
        // Added to 1 and floored, not a multiplier: a large cut makes the jump free.
        const float factor = 1.0f + ResearchOf(OwnerPlayerOf(m_owner), Research::HyperspaceAntimatterCostAdjustment);
        // With a base of 100 an adjustment of -0.25 costs 75. At -1.2 the factor would be -0.2 and
        // is raised to 0, where MultiplierOf would still have charged about 45.
        return data->baseHyperspaceAntiMatterCost * (factor > 0.0f ? factor : 0.0f);
    }

    // Combines the owner's buffs with the galaxy's debug switch. The buff half holds for charged
    // jumps alone: CanTravelThroughWormhole tests the switch but not the buff.
    bool IHyperspace::IsHyperspaceBlocked() const
    {
        const IBuffContainer* buffs = m_owner != nullptr ? m_owner->GetIBuffContainerPtr() : nullptr;
        if (buffs != nullptr && buffs->IsPhaseJumpDisabled())
        {
            return true;
        }
        const Galaxy* galaxy = GalaxyOf(m_owner);
        return galaxy != nullptr && galaxy->GetDebugSwitches().IsHyperspaceDisabled();
    }

    bool IHyperspace::CanTravelThroughWormhole(const Entity* target) const
    {
        // The wormhole has to be the very well the ship is in; one elsewhere in the galaxy is
        // refused however close its position is.
        if (target == nullptr || target != OrbitBodyOf(m_owner))
        {
            return false;
        }
        const IOrbitBody* body = target->GetIOrbitBodyPtr();
        const IOrbitBodyDefinition* definition = body != nullptr ? body->GetDefinition() : nullptr;
        if (definition == nullptr || !definition->isWormhole || body->GetWormholeDestination() == nullptr)
        {
            return false;
        }
        const float distance = ISpatial::PositionOf(m_owner).GetVectorTo(ISpatial::PositionOf(target)).GetLength();
        // Near enough means inside the wormhole's radius plus the diameter of the ship: with radii
        // of 500 and 20 the ship must be closer than 540. The negated comparison also refuses a
        // NaN distance.
        if (!(distance < RadiusOf(target) + 2.0f * RadiusOf(m_owner)))
        {
            return false;
        }
        const IPlayer* player = OwnerPlayerOf(m_owner);
        if (player == nullptr || !player->GetResearchBoolModifier(ResearchBoolModifierType::AllowWormHoleTravel))
        {
            return false;
        }
        const Galaxy* galaxy = GalaxyOf(m_owner);
        return galaxy == nullptr || !galaxy->GetDebugSwitches().IsHyperspaceDisabled();
    }

    float IHyperspace::GetHyperspaceSpeed() const
    {
        const PlayerHyperspaceData* data = GetRaceData();
        if (data == nullptr)
        {
            return 0.0f;
        }
        const IPlayer* player = OwnerPlayerOf(m_owner);
        // These defaults hold whenever no jump is running or its segment lacks an end: the speed
        // is then the one between stars, without a phase gate or a friendly target.
        bool betweenStars = true;
        bool phaseGate = false;
        bool friendly = false;
        const IMove* move = m_owner->GetIMovePtr();
        const IMove::MoveSegment* segment = move != nullptr ? move->GetFirstMoveSegment() : nullptr;
        if (m_state == HyperspaceState::Hyperspace && segment != nullptr && segment->m_hyperspaceSource != nullptr &&
            segment->m_hyperspaceTarget != nullptr)
        {
            const Entity* source = segment->m_hyperspaceSource;
            const Entity* target = segment->m_hyperspaceTarget;
            // Both ends need the buff; a single end point gives no gate bonus.
            phaseGate = IsBuffOn(source, BuffBool::IsPhaseGateEndPoint) && IsBuffOn(target, BuffBool::IsPhaseGateEndPoint);
            betweenStars = StarOf(source) != StarOf(target);
            // Friendship is judged by the owner of the target's well, as seen by the ship's own
            // player.
            friendly = player != nullptr && player->IsFriendlyPlayer(PlayerIndexOf(OrbitBodyOf(target)));
        }
        float speed = data->baseHyperspaceSpeed;
        if (betweenStars)
        {
            speed *= data->hyperspaceSpeedBetweenStarsMultiplier;
        }
        // One multiplier of the summed modifiers: a phase gate adds to the
        // route's own adjustment rather than multiplying on top of it.
        float modifier = ResearchOf(player, betweenStars ? Research::HyperspaceBetweenSystemSpeedAdjustment
                                                         : Research::HyperspaceInSystemSpeedAdjustment);
        if (phaseGate)
        {
            modifier += ResearchOf(player, Research::HyperspaceSpeedPhaseGateAdjustment);
        }
        // With a route adjustment of 0.5 and a gate adjustment of 0.5 the sum is 1 and the speed
        // doubles; two separate factors would have given 1.5 * 1.5 = 2.25.
        speed *= MultiplierOf(modifier);
        if (friendly)
        {
            speed *= data->hyperspaceSpeedToFriendlyOrbitBodiesMultiplier;
        }
        speed *= BuffMultiplier(m_owner, BuffFloat::HyperspaceSpeed);
        const Galaxy* galaxy = GalaxyOf(m_owner);
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        // Without constants the scalar is left out, which amounts to a factor of 1.
        if (constants != nullptr)
        {
            speed *= MultiplierOf(constants->GetShipScalar(*galaxy, GameplayConstants::ShipScalar::LinearMaxSpeedGameSpeed));
        }
        return speed;
    }

    // ---- effects, debug text, saved state

    void IHyperspace::UpdateHyperspaceEffects()
    {
        // The enabled flags are set by the state machine; this call just keeps the chosen effects
        // running, and does nothing while both are off or the entity has no owning player.
        if ((!m_effects.m_IsFirstEnabled && !m_effects.m_IsSecondEnabled) || OwnerPlayerOf(m_owner) == nullptr)
        {
            return;
        }
        const PlayerHyperspaceData* data = GetRaceData();
        if (data == nullptr)
        {
            return;
        }
        const IMove* move = m_owner->GetIMovePtr();
        const IMove::MoveSegment* jump = move != nullptr ? move->GetHyperspaceMoveSegment() : nullptr;
        bool betweenStars = false;
        // A missing jump segment is reported, and the effects for a jump within one system are
        // used instead.
        if (VerifyText(jump != nullptr, u"hyperspaceSegment != 0"))
        {
            betweenStars = StarOf(jump->m_hyperspaceSource) != StarOf(jump->m_hyperspaceTarget);
        }
        // The destabilized look is tested first, so it replaces the other two on either kind of
        // route.
        if (IsBuffOn(m_owner, BuffBool::HasDestabilizedHyperspaceEffect))
        {
            m_effects.KeepAlive(data->chargeUpEffectNameDestabilized, data->travelEffectNameDestabilized);
        }
        else if (betweenStars)
        {
            m_effects.KeepAlive(data->chargeUpEffectNameBetweenStars, data->travelEffectNameBetweenStars);
        }
        else
        {
            m_effects.KeepAlive(data->chargeUpEffectName, data->travelEffectName);
        }
    }

    void IHyperspace::RenderDebugText(DebugTextRender::StringList& lines) const
    {
        DebugTextRender::PrintWithColors(lines, u"HyperState: %s", StateText(m_state));
        DebugTextRender::PrintWithColors(lines, u"HyperChargeUpProg: %.2f", double(m_chargeUpTimeProgress));
        DebugTextRender::PrintWithColors(lines, u"Charged: %d", IsCharged() ? 1 : 0);
        DebugTextRender::PrintWithColors(lines, u"");
    }

    void IHyperspace::Load(Archive& archive)
    {
        // A missing key reads as -1.
        unsigned int state = 0xFFFFFFFFu;
        archive.ReadUnsignedInt(u"state", state);
        // The cast turns 0xFFFFFFFF into -1, which is let through as the value of a missing key. A
        // state outside the range is reported and becomes None, so Update does not get a value its
        // switch does not know.
        if (int(state) < -1 || int(state) > HyperspaceState::Wormhole)
        {
            archive.FailRead(u"state", u"The hyperspace state is not one the game plays.");
            state = HyperspaceState::None;
        }
        m_state = HyperspaceState::Enum(int(state));
        archive.ReadFloat(u"chargeUpTimeProgress", m_chargeUpTimeProgress);
        unsigned int spawnType = 0xFFFFFFFFu;
        archive.ReadUnsignedInt(u"spawnType", spawnType);
        m_spawnType = HyperspaceSpawnType::Enum(int(spawnType));
        // Saved because the charge time depends on it. Drawing a new offset on load would end a
        // half-finished charge at another moment and take an extra number from the deterministic
        // stream.
        archive.ReadFloat(u"randomJumpTimeOffset", m_randomJumpTimeOffset);
    }

    // Keys, types and order have to match Load. Both enums go out as unsigned, so -1 is written as
    // 0xFFFFFFFF and turns back into -1 when read. The effects are not part of the saved state.
    void IHyperspace::Save(Archive& archive) const
    {
        unsigned int state = unsigned(int(m_state));
        archive.WriteUnsignedInt(u"state", state);
        float progress = m_chargeUpTimeProgress;
        archive.WriteFloat(u"chargeUpTimeProgress", progress);
        unsigned int spawnType = unsigned(int(m_spawnType));
        archive.WriteUnsignedInt(u"spawnType", spawnType);
        float offset = m_randomJumpTimeOffset;
        archive.WriteFloat(u"randomJumpTimeOffset", offset);
    }

    // ---- the notices

    bool IHyperspace::IsMessageWorthy() const
    {
        if (m_owner == nullptr)
        {
            return false;
        }
        const IFrigate* frigate = m_owner->GetIFrigatePtr();
        // Anything that is not a frigate is worth a message, capital ships among them.
        if (frigate == nullptr)
        {
            return true;
        }
        const IFrigateDefinition* definition = frigate->GetFrigateDef();
        // One of these roles is enough to keep a frigate quiet, even if it has others beside it. A
        // frigate without a definition is announced.
        return definition == nullptr ||
               !(definition->HasRole(FrigateRoleType::Scout) || definition->HasRole(FrigateRoleType::Colony) ||
                 definition->HasRole(FrigateRoleType::Envoy));
    }

    void IHyperspace::PlayDepartureVoice()
    {
        const Galaxy* galaxy = GalaxyOf(m_owner);
        const int local = LocalPlayerIndexOf(galaxy);
        IUnitSound* sound = m_owner->GetIUnitSoundPtr();
        // Just the local player's own ships speak. A local index other than -1 also means that the
        // galaxy exists, which the next line relies on.
        if (local == -1 || PlayerIndexOf(m_owner) != local || sound == nullptr)
        {
            return;
        }
        GameEventSystem* events = galaxy->GetGameEventSystem();
        const IUserInterface* ui = m_owner->GetIUserInterfacePtr();
        const bool selected = ui != nullptr && ui->IsSelected();
        const bool recent = events != nullptr && events->IsEventTypeRecentFor(GameEventType::PlayerFleetDeparted, *m_owner);
        // A selected ship speaks unless the departure event was played recently for it; a capital
        // ship speaks in either case, selected or not.
        if (!((selected && !recent) || m_owner->GetICapitalShipPtr() != nullptr))
        {
            return;
        }
        sound->PickSoundIndex(UnitSoundType::ONSTARTPHASEJUMP);
        if (events != nullptr)
        {
            // Noted even when a capital ship spoke in spite of a recent event, so the recency test
            // above counts from the latest voice.
            events->NoteEventTypePlayedFor(GameEventType::PlayerFleetDeparted, *m_owner);
        }
    }

    void IHyperspace::NotifyAllyEnRoute(Entity& target)
    {
        const Galaxy* galaxy = GalaxyOf(m_owner);
        const int local = LocalPlayerIndexOf(galaxy);
        if (local == -1 || !IsVisibleAlly(galaxy, PlayerIndexOf(m_owner)) || IsTradeCargoShip(*m_owner))
        {
            return;
        }
        const PlayerOrbitBodyInfo* info = InfoOf(target, local);
        // Backup needs a fight to join: the local player must have something of its own at the
        // target and see at least one attackable enemy there. With either count at 0, or no info,
        // nothing is posted and no taunt is sent.
        if (!IsMessageWorthy() || info == nullptr || info->GetAttackableEnemyChildCount() < 1 ||
            info->GetOwnedChildCount() < 1)
        {
            return;
        }
        PostEvent(galaxy, GameEventType::AllyBackUpEnRoute, u"IDS_GAMEMESSAGE_ALLYBACKUPENROUTE", target, target);
        if (IPlayer* player = OwnerPlayerOf(m_owner))
        {
            player->SendTaunt(TauntType::AllyBackUpEnRoute, target);
        }
    }

    void IHyperspace::NotifyHostileEnRoute(Entity& target)
    {
        if (m_enRouteMessageSent || IsTradeCargoShip(*m_owner))
        {
            return;
        }
        const Galaxy* galaxy = GalaxyOf(m_owner);
        const int local = LocalPlayerIndexOf(galaxy);
        const IPlayer* localPlayer = PlayerByIndex(galaxy, local);
        // An observer without a player of its own hears nothing.
        if (localPlayer == nullptr)
        {
            return;
        }
        const int ownerIndex = PlayerIndexOf(m_owner);
        // Own and friendly ships are left out here; friends are announced by NotifyAllyEnRoute at
        // departure instead.
        if (ownerIndex == local || localPlayer->IsFriendlyPlayer(ownerIndex))
        {
            return;
        }
        // The ship must be detected by the local player, and the well it heads for must belong to
        // that player. The sent flag stays clear when this fails, so the question is asked again
        // on the next update.
        if (!localPlayer->IsDetected(*m_owner) || PlayerIndexOf(OrbitBodyOf(&target)) != local)
        {
            return;
        }
        // Set before the test of worth, so a scout or colony ship is judged once per jump and not
        // on each update. ExitHyperspace clears it.
        m_enRouteMessageSent = true;
        if (IsMessageWorthy())
        {
            PostEvent(galaxy, GameEventType::HostileFleetEnRoute, u"IDS_GAMEMESSAGE_HOSTILEFLEETENROUTE", target,
                      *m_owner);
        }
    }

    // Tells the owner of the target, and the players with at least one child there, that they have
    // met the arriving player. A target owner with children of its own there is told by both
    // steps.
    void IHyperspace::MarkArrivalDiscovered(Entity& target)
    {
        const int arriving = PlayerIndexOf(m_owner);
        const Galaxy* galaxy = GalaxyOf(m_owner);
        if (arriving == -1 || galaxy == nullptr)
        {
            return;
        }
        if (IPlayer* targetOwner = PlayerByIndex(galaxy, PlayerIndexOf(&target)))
        {
            targetOwner->MarkPlayerDiscovered(arriving);
        }
        for (int index = 0; index < galaxy->GetPlayerCount(); ++index)
        {
            const PlayerOrbitBodyInfo* info = InfoOf(target, index);
            IPlayer* player = PlayerByIndex(galaxy, index);
            if (info != nullptr && player != nullptr && info->GetOwnedChildCount() >= 1)
            {
                player->MarkPlayerDiscovered(arriving);
            }
        }
    }

    // Posts at most one event, chosen by who arrives: the local player's own ship, an ally's, or a
    // detected ship of someone else at a well the local player owns. The child counts are taken
    // from the local player's info on the target, and are 0 without one.
    void IHyperspace::PostArrivalMessages(Entity& target)
    {
        const Galaxy* galaxy = GalaxyOf(m_owner);
        const int local = LocalPlayerIndexOf(galaxy);
        const IPlayer* localPlayer = PlayerByIndex(galaxy, local);
        if (!IsCargoOrConstructorShip(m_owner) && localPlayer != nullptr)
        {
            const int ownerIndex = PlayerIndexOf(m_owner);
            const int targetOwner = PlayerIndexOf(&target);
            const PlayerOrbitBodyInfo* info = InfoOf(target, local);
            const int owned = info != nullptr ? info->GetOwnedChildCount() : 0;
            const int enemies = info != nullptr ? info->GetAttackableEnemyChildCount() : 0;
            const int friends = info != nullptr ? info->GetAttackableFriendlyChildCount() : 0;
            if (ownerIndex == local)
            {
                if (IsMessageWorthy())
                {
                    // Arrival at a fleet beacon outranks the other two messages, even if there is
                    // fighting at the target.
                    if (m_spawnType == HyperspaceSpawnType::FleetBeacon)
                    {
                        PostEvent(galaxy, GameEventType::PlayerFleetArrivedToFleetBeacon,
                                  u"IDS_GAMEMESSAGE_PLAYERFLEETARRIVEDTOFLEETBEACON", target, target);
                    }
                    else if (enemies >= 1 && friends >= 1)
                    {
                        PostEvent(galaxy, GameEventType::PlayerBackUpArrived, u"IDS_GAMEMESSAGE_PLAYERBACKUPARRIVED",
                                  target, target);
                    }
                    else
                    {
                        PostEvent(galaxy, GameEventType::PlayerFleetArrived, u"IDS_GAMEMESSAGE_PLAYERFLEETARRIVED",
                                  target, target);
                    }
                }
            }
            else if (IsVisibleAlly(galaxy, ownerIndex))
            {
                // An ally's arrival is news where the local player owns the well or has something
                // in it; elsewhere it passes in silence.
                if ((owned >= 1 || targetOwner == local) && IsMessageWorthy())
                {
                    // Enemies at the target turn the arrival into backup, which has its own event
                    // and is the one case here where the ally sends a taunt.
                    if (enemies == 0)
                    {
                        PostEvent(galaxy, GameEventType::AllyFleetArrived, u"IDS_GAMEMESSAGE_ALLYFLEETARRIVED", target,
                                  target);
                    }
                    else
                    {
                        PostEvent(galaxy, GameEventType::AllyBackUpArrived, u"IDS_GAMEMESSAGE_ALLYBACKUPARRIVED",
                                  target, target);
                        if (IPlayer* player = OwnerPlayerOf(m_owner))
                        {
                            player->SendTaunt(TauntType::AllyBackUpArrived, target);
                        }
                    }
                }
            }
            else if (localPlayer->IsDetected(*m_owner) && targetOwner == local)
            {
                IPlayer* arriving = OwnerPlayerOf(m_owner);
                if (VerifyText(arriving != nullptr, u"ownerPlayer != NULL"))
                {
                    GameEventType::Enum type = GameEventType::HostileFleetArrived;
                    const char16_t* key = u"IDS_GAMEMESSAGE_HOSTILEFLEETARRIVED";
                    // Pirates get an event type and a text of their own. Rebels change the text
                    // alone and stay under the hostile event type.
                    if (arriving->IsPirateRaider())
                    {
                        type = GameEventType::PirateFleetArrived;
                        key = u"IDS_GAMEMESSAGE_PIRATEFLEETARRIVED";
                    }
                    else if (arriving->IsRebel())
                    {
                        key = u"IDS_GAMEMESSAGE_REBELFLEETARRIVED";
                    }
                    if (IsMessageWorthy())
                    {
                        PostEvent(galaxy, type, key, target, target);
                        const PlayerSystem* players = galaxy->GetPlayerSystem();
                        // A different question from IsPirateRaider above: this compares the
                        // arriving player with the one pirate player of the player system.
                        const bool isPirate = players != nullptr && players->GetPiratePlayer() != nullptr &&
                                              players->GetPiratePlayer()->GetIPlayerPtr() == arriving;
                        const PlayerOrbitBodyInfo* own = InfoOf(target, ownerIndex);
                        // Read from the arriving player's info, so the enemies are the defenders
                        // and the allies its own side. Enemies at 3 against allies at 5 give true,
                        // as does a tie: it is the defenders who are outnumbered. No info counts
                        // as true.
                        const bool outnumbered =
                            own != nullptr ? own->GetLastDetectedEnemyFleetTotal() <= own->GetLastDetectedAlliedFleetTotal()
                                           : true;
                        // The pirate player taunts whatever the balance of forces. Others need
                        // superior or equal numbers and no cease-fire flag towards the local
                        // player.
                        if (isPirate || (!arriving->HasAllianceFlag(local, AllianceType::CeaseFire) && outnumbered))
                        {
                            arriving->SendTaunt(TauntType::HostileFleetArrived, target);
                        }
                    }
                }
            }
        }
        // Stands outside the tests on the local player on purpose: the spawn type is part of the
        // saved state, and clearing it just where a message was considered would leave different
        // values on different machines.
        if (m_spawnType == HyperspaceSpawnType::FleetBeacon)
        {
            m_spawnType = HyperspaceSpawnType::Invalid;
        }
    }

    // ---- the geometry

    float IHyperspace::GetHyperspaceExitRadiusForPlayer(const Entity* player, const Entity& orbitBody)
    {
        float radius = ExitRadiusOf(orbitBody);
        const IPlayer* owner = player != nullptr ? player->GetIPlayerPtr() : nullptr;
        if (owner != nullptr && owner->GetPlayerIndex() != -1)
        {
            // A negative adjustment pulls the exit radius in: 1000 at -0.25 becomes 1000 / 1.25 =
            // 800, so the ship can leave earlier.
            radius *= MultiplierOf(owner->GetResearchFloatModifier(Research::HyperspaceExitDistanceAdjustment));
        }
        return radius;
    }

    // Takes the well's radius through the research of the entity's owner and then through the buff
    // on the entity itself, so two ships in the same well can have different exit radii. Without
    // an owner the plain radius is the starting point.
    float IHyperspace::GetHyperspaceExitRadius(const Entity& orbitBody, const Entity& entity)
    {
        const Entity* player = IPlayerOwned::GetEntityPlayerOwner(&entity);
        float radius = player != nullptr ? GetHyperspaceExitRadiusForPlayer(player, orbitBody) : ExitRadiusOf(orbitBody);
        radius *= BuffMultiplier(&entity, BuffFloat::GravityWellRangeForHyperspace);
        return radius;
    }

    // The position is a parameter of its own, so the test can be made for a planned point as well
    // as for where the entity is now.
    bool IHyperspace::IsEntityBeyondExitRadius(const Entity& entity, const GalaxyPosition& position,
                                               const Entity& orbitBody)
    {
        VerifyText(orbitBody.GetIOrbitBodyPtr() != nullptr, u"orbitBody->GetIOrbitBodyPtr() != NULL");
        const float distance = position.GetVectorTo(ISpatial::PositionOf(&orbitBody)).GetLength();
        // The edge of the ship counts, not its centre: with an exit radius of 1000 and a ship
        // radius of 20, a distance of 980 already passes, since 20 >= 1000 - 980.
        return RadiusOf(&entity) >= GetHyperspaceExitRadius(orbitBody, entity) - distance;
    }

    // The angle between the position and the target as seen from the well's centre, in radians
    // from 0 to Pi. The dot product is clamped because rounding can take it just past 1, where the
    // arc cosine is undefined.
    float IHyperspace::GetAngleAtOrbitBody(const Entity& orbitBody, const Entity& target, const GalaxyPosition& position)
    {
        const GalaxyPosition centre = ISpatial::PositionOf(&orbitBody);
        const Vector3 toPosition = centre.GetVectorTo(position).GetNormalized();
        const Vector3 toTarget = centre.GetVectorTo(ISpatial::PositionOf(&target)).GetNormalized();
        return Math::ArcCos(Vector3::DotClamped(toPosition, toTarget));
    }

    bool IHyperspace::IsBeyondExitRadius(const Entity& orbitBody) const
    {
        return IsEntityBeyondExitRadius(*m_owner, ISpatial::PositionOf(m_owner), orbitBody);
    }

    bool IHyperspace::IsAlignedForJump(const Entity& source, const Entity& target) const
    {
        return GetAngleAtOrbitBody(source, target, ISpatial::PositionOf(m_owner)) < JumpAngleOf(GalaxyOf(m_owner));
    }

    GalaxyPosition IHyperspace::GetHyperspaceExitPoint(const Entity& source, const Entity& target,
                                                       const GalaxyPosition& position) const
    {
        return GetHyperspaceExitPoint(*m_owner, source, target, position, false);
    }

    // Works out where a ship should fly to leave a well for the target. Within the jump angle it
    // goes outward on its own bearing; otherwise it heads for the edge of the cone around the
    // target's direction, on the side where it already is. The ship's height over the well's plane
    // is kept.
    GalaxyPosition IHyperspace::GetHyperspaceExitPoint(const Entity& ship, const Entity& orbitBody,
                                                       const Entity& target, const GalaxyPosition& position,
                                                       bool withoutMargin)
    {
        VerifyText(ship.GetIHyperspacePtr() != nullptr, u"ship->GetIHyperspacePtr() != NULL");
        const float jumpAngle = JumpAngleOf(GalaxyOf(&ship));
        const GalaxyPosition centre = ISpatial::PositionOf(&orbitBody);
        const Matrix33 wellOrientation = OrientationOf(&orbitBody);
        const Vector3 up = wellOrientation.GetUp();
        const Vector3 relative = centre.GetVectorTo(position);
        const Vector3 side = FlatUnit(relative, wellOrientation);

        float radius = GetHyperspaceExitRadius(orbitBody, ship);
        bool addMargin = !withoutMargin;
        Vector3 direction;
        if (GetAngleAtOrbitBody(orbitBody, target, position) < jumpAngle)
        {
            direction = side;
            if (IsEntityBeyondExitRadius(ship, position, orbitBody))
            {
                // The larger value is needed because the hull counts in the test: at a distance of
                // 980 with a radius of 20 and an exit radius of 1000 the ship is beyond, yet the
                // point still lies at 1000. Farther out, the current distance is kept so the ship
                // is not called back.
                radius = Math::Max(radius, relative.GetLength());
                addMargin = false;
            }
        }
        else
        {
            const Vector3 towardsTarget = centre.GetVectorTo(ISpatial::PositionOf(&target)).GetNormalized();
            Vector3 flatTarget = Flat(towardsTarget, up);
            // A target straight above or below the well has no horizontal bearing, so FlatUnit
            // supplies the well's forward direction instead.
            if (flatTarget.GetNormalized().GetLengthSquared() == 0.0f)
            {
                flatTarget = FlatUnit(towardsTarget, wellOrientation);
            }
            const Matrix33 facing = Matrix33::CreateOrientation(flatTarget, up);
            // On the edge of the cone, on the ship's side; straight ahead turns positively.
            const float turn = Vector3::Dot(facing.GetCross(), side) >= 0.0f ? jumpAngle : -jumpAngle;
            direction = Turned(flatTarget, up, turn);
        }
        if (addMargin)
        {
            // Aims past the exit radius, so the ship meets the condition for jumping before it
            // reaches the point and does not stop short of it. An exit radius of 1000 and a ship
            // radius of 20 give 1040.
            radius += 2.0f * RadiusOf(&ship);
        }
        GalaxyPosition exitPoint = centre + direction * radius;
        // What Flat removes from the offset is its vertical part; adding it back keeps the ship at
        // its present height.
        exitPoint += relative - Flat(relative, up);
        return exitPoint;
    }

    // False for a null source, which is what lets GetArrivalPosition dereference the source in the
    // branch guarded by this call.
    bool IHyperspace::AreBothExploredByOwner(const Entity* source, const Entity& target) const
    {
        const int playerIndex = PlayerIndexOf(m_owner);
        if (playerIndex == -1 || source == nullptr)
        {
            return false;
        }
        auto explored = [playerIndex](const Entity& orbitBody) {
            const IOrbitBody* body = orbitBody.GetIOrbitBodyPtr();
            const PlayerOrbitBodyInfo* info = body != nullptr && body->GetAllPlayerOrbitBodyInfo() != nullptr
                                                  ? body->GetConstPlayerOrbitBodyInfo(playerIndex)
                                                  : nullptr;
            return info != nullptr && info->IsExplored();
        };
        return explored(*source) && explored(target);
    }

    // Picks the point where a jump ends, in one of three ways: through a wormhole, by carrying
    // over how the ship left the source, or simply on the side facing the source. The length of
    // entryOffset is taken as the ship's distance from the source's centre.
    GalaxyPosition IHyperspace::GetArrivalPosition(const Entity* source, const Entity& target, bool throughWormhole,
                                                   const Vector3& entryOffset) const
    {
        const GalaxyPosition targetPosition = ISpatial::PositionOf(&target);
        const Matrix33 targetOrientation = OrientationOf(&target);
        const Vector3 upT = targetOrientation.GetUp();
        const float exitRadius = GetHyperspaceExitRadius(target, *m_owner);
        Vector3 direction;
        float radius = exitRadius;
        const float entryLength = entryOffset.GetLength();
        if (throughWormhole)
        {
            // The direction runs from the ship through the source wormhole and is reused at the
            // target. A ship that enters from the east thus comes out to the west, as if it had
            // flown straight through.
            direction = source != nullptr ? ISpatial::PositionOf(m_owner).GetVectorTo(ISpatial::PositionOf(source)).GetNormalized()
                                          : targetPosition.GetVectorTo(ISpatial::PositionOf(m_owner)).GetNormalized();
            radius = WORMHOLE_ARRIVAL_SHARE * exitRadius;
        }
        else if (AreBothExploredByOwner(source, target) && entryLength > 0.0f)
        {
            const float jumpAngle = JumpAngleOf(GalaxyOf(m_owner));
            const Vector3 between = ISpatial::PositionOf(source).GetVectorTo(targetPosition);
            const Vector3 upS = OrientationOf(source).GetUp();

            // How far out between its well's exit radius and the edge of its
            // move area the ship left; a source whose move area does not
            // reach beyond its exit radius (the definitions' defaults) has no
            // such band, and the ship counts as leaving at the exit radius.
            const float sourceExit = ExitRadiusOf(*source);
            const float band = MoveAreaRadiusOf(*source) - sourceExit;
            const float t = band > 0.0f ? Math::Clamp((entryLength - sourceExit) / band, 0.0f, 1.0f) : 0.0f;

            const Vector3 flat = Flat(entryOffset, upS);
            const Vector3 vertical = entryOffset - flat;
            const Vector3 cross = Vector3::Cross(flat, between);
            // The cross product's length is not negative, so this angle lies between 0 and Pi and
            // says nothing about the side. The next steps add the side.
            float angle = Math::ArcTan2(cross.GetLength(), Vector3::Dot(flat, between));
            if (Vector3::Dot(cross, upS) > 0.0f)
            {
                angle = MathConst::TwoPi - angle;
            }
            // Brings the angle into the range from -Pi to Pi. At 0.3 with the cross product along
            // up, the line above gives about 5.98, and this turns it into -0.3.
            const float phi = angle > MathConst::Pi ? angle - MathConst::TwoPi : angle;
            // The share of the jump angle that the ship was off course, limited to a full share on
            // either side. A phi of -0.3 with a jump angle of 0.6 gives -0.5; a jump angle of 0
            // gives 0, which avoids the division.
            const float k = jumpAngle > 0.0f ? Math::Clamp(phi / jumpAngle, -1.0f, 1.0f) : 0.0f;

            // Begins at the side of the target that faces the source and turns by the same share
            // of the jump angle with the sign reversed: a k of -0.5 with 0.6 turns by 0.3. Ships
            // that left side by side therefore arrive spread out.
            direction = Turned((-between).GetNormalized(), upT, -k * jumpAngle);
            const float elevation = Math::ArcTan2(vertical.GetLength(), flat.GetLength());
            // Departures less than 0.1 radians off the source's plane are treated as level.
            if (elevation > 0.1f)
            {
                const Vector3 axis = Vector3::Cross(entryOffset, flat).GetNormalized();
                if (axis.GetLengthSquared() > 0.0f)
                {
                    direction = Turned(direction, axis, elevation);
                }
            }
            const float targetExit = ExitRadiusOf(target);
            // Carries the share t over to the target's own band. Leaving at 2000 from a source
            // with an exit radius of 1000 and a move area of 3000 gives t = 0.5; a target with 800
            // and 1600 then gets 1200. These are the plain definition radii, without research or
            // buffs.
            radius = targetExit + t * (MoveAreaRadiusOf(target) - targetExit);
        }
        else
        {
            // Without a source the ship's own position decides which side of the target it arrives
            // on.
            const GalaxyPosition from = source != nullptr ? ISpatial::PositionOf(source) : ISpatial::PositionOf(m_owner);
            direction = targetPosition.GetVectorTo(from).GetNormalized();
        }
        // The direction is flattened into the target's plane before the radius is applied, so the
        // arrival point lies level with the target's centre at the chosen distance.
        GalaxyPosition arrival = targetPosition + FlatUnit(direction, targetOrientation) * radius;
        arrival.Normalize();
        return arrival;
    }

    // ---- queries over any entity

    HyperspaceState::Enum IHyperspace::StateOf(const Entity* entity)
    {
        // An entity without a drive reads as None, so callers need not test for one first.
        const IHyperspace* drive = entity != nullptr ? entity->GetIHyperspacePtr() : nullptr;
        return drive != nullptr ? drive->GetHyperspaceState() : HyperspaceState::None;
    }

    bool IHyperspace::IsHyperspaceActive(const Entity* entity)
    {
        return entity != nullptr && entity->GetIHyperspacePtr() != nullptr && StateOf(entity) != HyperspaceState::None;
    }

    bool IHyperspace::IsInLockedHyperspaceState(const Entity* entity) { return HyperspaceState::IsLocked(StateOf(entity)); }

    // Squads are refused because they travel docked in their carrier; EnterHyperspace sees to
    // that.
    bool IHyperspace::CanEntityHyperspace(const Entity& entity)
    {
        return entity.GetIHyperspacePtr() != nullptr && entity.GetISquadPtr() == nullptr &&
               !IsModuleConstructor(&entity) && IsEntityMobile(entity);
    }

    bool IHyperspace::CanEntityTravelThroughWormhole(const Entity& owner, const Entity* target)
    {
        const IHyperspace* drive = owner.GetIHyperspacePtr();
        return drive != nullptr && drive->CanTravelThroughWormhole(target);
    }

    // Says where an entity counts as being: its well, or the end of its jump once the state is
    // locked. The viewer may be refused that answer and gets null unless ignoreVision is set, so
    // callers must take null as unknown.
    Entity* IHyperspace::GetOrbitBodyOrHyperspaceDestination(const Entity* entity, const Entity* viewer,
                                                            bool ignoreVision)
    {
        if (entity == nullptr)
        {
            return nullptr;
        }
        if (entity->GetIOrbitBodyPtr() != nullptr)
        {
            return const_cast<Entity*>(entity);
        }
        Entity* well = OrbitBodyOf(entity);
        if (!IsInLockedHyperspaceState(entity))
        {
            return well;
        }
        const IMove* move = entity->GetIMovePtr();
        const IMove::MoveSegment* jump = move != nullptr ? move->GetHyperspaceMoveSegment() : nullptr;
        if (!VerifyText(jump != nullptr, u"segment != NULL"))
        {
            return well;
        }
        Entity* destination = jump->m_target;
        if (ignoreVision)
        {
            return destination;
        }
        const int entityIndex = PlayerIndexOf(entity);
        const int viewerIndex = PlayerIndexOf(viewer);
        // With no owner on either side, or the same owner on both, there is nothing to hide.
        if (entityIndex == -1 || viewerIndex == -1 || entityIndex == viewerIndex)
        {
            return destination;
        }
        const Galaxy* galaxy = GalaxyOf(entity);
        const IPlayer* entityPlayer = PlayerByIndex(galaxy, entityIndex);
        const IPlayer* viewerPlayer = PlayerByIndex(galaxy, viewerIndex);
        // Sharing has to hold in both directions; one player granting vision to the other is not
        // enough.
        const bool sharedVision = entityPlayer != nullptr && viewerPlayer != nullptr &&
                                  entityPlayer->HasExternalVisionWith(viewerIndex) &&
                                  viewerPlayer->HasExternalVisionWith(entityIndex);
        // A viewer without shared vision learns the destination just when the jump ends in the
        // well the viewer is in. Otherwise the answer is null, not the well the ship left.
        if (!sharedVision && destination != OrbitBodyOf(viewer))
        {
            return nullptr;
        }
        return destination;
    }

    Entity* IHyperspace::GetOrbitBodyOfTarget(const Entity* target, const Entity* viewer)
    {
        if (!VerifyText(target != nullptr, u"targetToGetOrbitBodyOf != 0"))
        {
            return nullptr;
        }
        // The target of the target's front order takes its place once the
        // order queue holds order targets.
        return GetOrbitBodyOrHyperspaceDestination(target, viewer, false);
    }

    Entity* IHyperspace::GetOrbitBodyOfTargetForEntity(const Entity& owner, const Entity* target)
    {
        const IOrder* order = owner.GetIOrderPtr();
        if (order != nullptr && order->GetCurrentOrder() == Order::MOVEARBITRARYAUTO && target != nullptr)
        {
            return GetOrbitBodyOfTarget(target, &owner);
        }
        return GetOrbitBodyOrHyperspaceDestination(target, &owner, false);
    }

    bool IHyperspace::IsTargetInOtherGravityWell(const Entity* target, const Entity& owner)
    {
        if (target == nullptr)
        {
            return false;
        }
        const Entity* targetWell = GetOrbitBodyOfTargetForEntity(owner, target);
        // A null well, which is also the answer when the viewer may not know the destination,
        // counts as not being elsewhere.
        return targetWell != nullptr && targetWell != OrbitBodyOf(&owner);
    }

    // Asks whether the entity has a jump in its move queue that ends in the target's well. The
    // position is written only when the answer is true, and is then the destination of that jump,
    // not the place of the target.
    bool IHyperspace::IsIncomingByHyperspace(const Entity& entity, GalaxyPosition& position, const Entity& target,
                                             bool useRenderPosition)
    {
        const Entity* targetWell = OrbitBodyOf(&target);
        // Two entities that are both outside any well compare equal here and give false.
        if (targetWell == OrbitBodyOf(&entity) || entity.GetIHyperspacePtr() == nullptr)
        {
            return false;
        }
        const IMove* move = entity.GetIMovePtr();
        const IMove::MoveSegment* jump = move != nullptr ? move->GetHyperspaceMoveSegment() : nullptr;
        if (jump == nullptr || jump->m_hyperspaceTarget != targetWell)
        {
            return false;
        }
        if (IsFormationLeaderOf(target, entity))
        {
            return false;
        }
        position = jump->GetDestinationPosition(useRenderPosition);
        return true;
    }

    bool IHyperspace::IsIncomingByOrder(const Entity& entity, const Entity& target, GalaxyPosition& position,
                                        bool useRenderPosition)
    {
        // An entity without orders (a planet, a ship at rest) is answered
        // before the two ancestor walks.
        const IOrder* orders = entity.GetIOrderPtr();
        const IOrder::OrderSegment* first = orders != nullptr ? orders->GetFirstOrderSegment() : nullptr;
        if (first == nullptr)
        {
            return false;
        }
        const Entity* targetWell = OrbitBodyOf(&target);
        // The first order must have the well itself as its target; an order aimed at something
        // inside that well does not match.
        if (targetWell == OrbitBodyOf(&entity) || first->m_target != targetWell || IsFormationLeaderOf(target, entity))
        {
            return false;
        }
        GalaxyBasis basis;
        // Here the position is that of the target itself, since an order has no arrival point to
        // offer. The rendered basis is preferred so that useRenderPosition can take effect;
        // without a render part the spatial position serves for both.
        if (const IRender* render = target.GetIRenderPtr())
        {
            render->GetCurrentBasis(basis, useRenderPosition);
            position = basis.m_Position;
        }
        else
        {
            position = ISpatial::PositionOf(&target);
        }
        return true;
    }

    // True if either a planned jump or the first order leads the entity to the target's well. The
    // position both tests need for their answer is thrown away here.
    bool IHyperspace::IsHeadingToEntity(const Entity& target, const Entity& entity)
    {
        GalaxyPosition position;
        return IsIncomingByHyperspace(entity, position, target, false) ||
               IsIncomingByOrder(entity, target, position, false);
    }
}
