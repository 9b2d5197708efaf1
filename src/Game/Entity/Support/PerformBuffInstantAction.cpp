/*
 * Carries out one buff instant action by looking its kind up in a constant table that pairs a step
 * function with what to show at the owner afterwards. PerformBuffInstantAction checks the owner
 * and the kind, runs the step, then plays the effect if the row asks for one. Steps take their
 * entities from the owner, the target, the last spawner or a list gathered by the action's target
 * filter. They pass these to the shared ApplyBuff helpers at the end, or forward to the damage,
 * creation and motion functions. Those helpers can also be called directly, and several
 * dereference the owner or target unchecked, so callers must supply them.
 */
#include "Game/Entity/Support/PerformBuffInstantAction.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/BuffActionEffects.h"
#include "Game/Entity/Support/BuffInstantAction.h"
#include "Game/Entity/Support/BuffInstantActionParams.h"
#include "Game/Entity/Support/BuffReferenceToEffect.h"
#include "Game/Entity/Support/DamageAndResourceActions.h"
#include "Game/Entity/Support/EntityCreationActions.h"
#include "Game/Entity/Support/MotionAndOwnershipActions.h"

namespace Kvar
{
    namespace
    {
        using Type = BuffInstantActionType;
        using Step = void (*)(const BuffInstantActionParams& params, const BuffInstantAction& action,
                              BuffReferenceToEffect& effectReference);

        // Per-level values are looked up with this clamped level, so -1 reads as 0 while 3 stays
        // 3. There is no upper clamp. The helpers below still hand the raw params.level to
        // ApplyBuff, so a negative level reaches the container unchanged.
        int LevelOf(const BuffInstantActionParams& params) { return params.level < 0 ? 0 : params.level; }

        int MaxTargetCountOf(const BuffInstantActionParams& params, const BuffInstantAction& action)
        {
            // The cast drops any fraction, so a value of 2.9 would allow 2 targets.
            return int(action.maxTargetCount.GetValue(LevelOf(params)));
        }

        // The kinds that act on one entity check it is there first.
        bool HasTarget(const BuffInstantActionParams& params)
        {
            // A null target is reported and answered with false, and the step then leaves out its
            // work on the target.
            return VerifyText(params.target != nullptr, u"params.target != NULL");
        }

        // ApplyBuffToTargetWithoutFilter dereferences its target before any check, so a step that
        // aims at the last spawner has to pass through here first.
        bool HasLastSpawner(const BuffInstantActionParams& params)
        {
            return VerifyText(params.lastSpawner != nullptr, u"params.lastSpawner != NULL");
        }

        // The test of the filtered kinds: for the first spawner's player,
        // the first spawner aiming, from the owner, without messages or range.
        bool AcceptsTarget(const BuffInstantActionParams& params, const BuffInstantAction& action, Entity* target)
        {
            // Callers have already ruled out a null target by the time they ask, either through
            // HasTarget or by finding a buff container on it.
            return action.targetFilter.IsValidTarget(target, params.firstSpawnerPlayerOwner, params.firstSpawner,
                                                     params.owner, UISimulationContext::UserInterface, false,
                                                     TargetFilterRange());
        }

        // Gives null for an entity without an IChild and otherwise hands on whatever the ancestor
        // search returns, so callers test the result before using it.
        Entity* LocalOrbitBodyOf(const Entity& entity)
        {
            const IChild* child = entity.GetIChildPtr();
            return child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
        }

        // Four kinds share this step, the three targetted ones included. No filter or range is
        // tested for any of them, and params.target simply travels on to ApplyBuff.
        void ToSelf(const BuffInstantActionParams& params, const BuffInstantAction& action, BuffReferenceToEffect&)
        {
            ApplyBuffToSelf(params, action);
        }

        void ToSelfWithFilter(const BuffInstantActionParams& params, const BuffInstantAction& action,
                              BuffReferenceToEffect&)
        {
            ApplyBuffToSelfWithFilter(params, action);
        }

        // The row's effect plays both when the buff is put on and when it is taken off, because
        // the step has no way to tell its caller which of the two happened.
        void ToggleOnSelf(const BuffInstantActionParams& params, const BuffInstantAction& action,
                          BuffReferenceToEffect&)
        {
            ApplyOrRemoveBuffToSelf(params, action);
        }

        // Also serves the kind without a range. The filter is tested inside
        // ApplyBuffToTargetWithFilter, so a rejected target is passed over quietly while a null
        // one is reported here.
        void ToTarget(const BuffInstantActionParams& params, const BuffInstantAction& action, BuffReferenceToEffect&)
        {
            if (HasTarget(params))
            {
                ApplyBuffToTargetWithFilter(params, action, params.target, 0.0f);
            }
        }

        // Both single-target travel kinds run through here and neither consults the filter. The
        // false turns staggering off, so the weapon effect starts without a random delay.
        void ToTargetWithTravel(const BuffInstantActionParams& params, const BuffInstantAction& action,
                                BuffReferenceToEffect& effectReference)
        {
            if (HasTarget(params))
            {
                ApplyBuffWithTravel(effectReference, params, params.target, action, false);
            }
        }

        // Neither the filter nor the range is tested on this path. The range still goes along to
        // ApplyBuff as one of its arguments.
        void ToTargetNoFilterNoRange(const BuffInstantActionParams& params, const BuffInstantAction& action,
                                     BuffReferenceToEffect&)
        {
            if (HasTarget(params))
            {
                ApplyBuffToTargetWithoutFilter(params, params.owner, params.target, 0.0f, action);
            }
        }

        // The buff lands when the fired weapon's shot does.
        void ToTargetOnWeaponFired(const BuffInstantActionParams& params, const BuffInstantAction& action,
                                   BuffReferenceToEffect&)
        {
            // The null check has to stay on the left, since the filter is only asked about a
            // target that exists. The filter is tested now, at the moment of firing, and not again
            // by this code when the delay has run out.
            if (HasTarget(params) && AcceptsTarget(params, action, params.target))
            {
                // For this kind params.value carries the delay: a value of 1.5 applies the buff
                // with a delay of 1.5. Whoever fills the params must put the shot's delay there.
                ApplyBuffToTargetWithoutFilter(params, params.owner, params.target, params.value, action);
            }
        }

        // The lists come from the filter's own searches, so the filter is not run a second time.
        // Entries must not be null, because the helper dereferences them. One without a buff
        // container is reported and skipped, and the rest are still served.
        void ApplyToEach(const EntityList& targets, const BuffInstantActionParams& params,
                         const BuffInstantAction& action)
        {
            for (Entity* target : targets)
            {
                ApplyBuffToTargetWithoutFilter(params, params.owner, target, 0.0f, action);
            }
        }

        // The true turns on staggering: with weapon effects present, each target's effect starts
        // after its own random delay, so a volley does not begin all at once. The delay of the
        // buff itself is not touched by this.
        void TravelToEach(const EntityList& targets, const BuffInstantActionParams& params,
                          const BuffInstantAction& action, BuffReferenceToEffect& effectReference)
        {
            for (Entity* target : targets)
            {
                ApplyBuffWithTravel(effectReference, params, target, action, true);
            }
        }

        void ToTargetsAtOrbitBody(const BuffInstantActionParams& params, const BuffInstantAction& action,
                                  BuffReferenceToEffect&)
        {
            EntityList targets;
            // Passes -1 where CollectInRadius passes the action's range, so action.range plays no
            // part in choosing these targets. The count limit still applies.
            action.targetFilter.GetValidTargetsInRange(targets, params.firstSpawnerPlayerOwner, params.firstSpawner,
                                                       params.owner, -1.0f, MaxTargetCountOf(params, action));
            ApplyToEach(targets, params, action);
        }

        void ToTargetsInColumn(const BuffInstantActionParams& params, const BuffInstantAction& action,
                               BuffReferenceToEffect&)
        {
            EntityList targets;
            // The argument order differs from GetValidTargetsInRange: here the owner follows the
            // list and the player comes after it, while there the player comes first. The owner is
            // passed twice and the first spawner not at all.
            action.targetFilter.GetValidTargetsInColumn(targets, params.owner, params.firstSpawnerPlayerOwner,
                                                        params.owner, params.target,
                                                        action.range.GetValue(LevelOf(params)),
                                                        MaxTargetCountOf(params, action));
            ApplyToEach(targets, params, action);
        }

        // No key sets the cone's direction: it opens along the owner's forward axis.
        constexpr int CONE_FORWARD = 0;

        void ToTargetsInDirectionalCone(const BuffInstantActionParams& params, const BuffInstantAction& action,
                                        BuffReferenceToEffect&)
        {
            EntityList targets;
            // Angle and range are both read at the same clamped level, and the owner is passed in
            // both entity places, as in the column search.
            action.targetFilter.GetValidTargetsInCone(targets, params.owner, params.firstSpawnerPlayerOwner,
                                                      params.owner, action.coneAngle.GetValue(LevelOf(params)),
                                                      action.range.GetValue(LevelOf(params)), CONE_FORWARD,
                                                      MaxTargetCountOf(params, action));
            ApplyToEach(targets, params, action);
        }

        // Moving the centre changes only where the search is made: the player and the first
        // spawner given to the filter stay the same whether the centre is the owner or the target.
        // Callers pass in a fresh, empty list.
        void CollectInRadius(EntityList& targets, const BuffInstantActionParams& params,
                             const BuffInstantAction& action, const Entity* center)
        {
            action.targetFilter.GetValidTargetsInRange(targets, params.firstSpawnerPlayerOwner, params.firstSpawner,
                                                       center, action.range.GetValue(LevelOf(params)),
                                                       MaxTargetCountOf(params, action));
        }

        // These buffs are applied with no delay, whatever the distance. The travel version below
        // differs only in how it delivers to the same set of targets.
        void ToTargetsInRadius(const BuffInstantActionParams& params, const BuffInstantAction& action,
                               BuffReferenceToEffect&)
        {
            EntityList targets;
            CollectInRadius(targets, params, action, params.owner);
            ApplyToEach(targets, params, action);
        }

        void ToTargetsInRadiusWithTravel(const BuffInstantActionParams& params, const BuffInstantAction& action,
                                         BuffReferenceToEffect& effectReference)
        {
            EntityList targets;
            CollectInRadius(targets, params, action, params.owner);
            // The travel delay is worked out separately for each target, so with equal radii the
            // nearer ones receive the buff sooner.
            TravelToEach(targets, params, action, effectReference);
        }

        void ToTargetsInRadiusWithChainTravel(const BuffInstantActionParams& params, const BuffInstantAction& action,
                                              BuffReferenceToEffect& effectReference)
        {
            // Nothing is collected here because the chain gathers its own targets and needs their
            // order.
            ApplyBuffWithChainTravel(effectReference, params, action);
        }

        void ToTargetsInRadiusOfTargetWithTravel(const BuffInstantActionParams& params,
                                                 const BuffInstantAction& action,
                                                 BuffReferenceToEffect& effectReference)
        {
            EntityList targets;
            // Only the search is centred on the target. The travel that follows still starts from
            // the owner, so both the delays and the weapon effects are measured from there.
            CollectInRadius(targets, params, action, params.target);
            TravelToEach(targets, params, action, effectReference);
        }

        void ToTargetsLinked(const BuffInstantActionParams& params, const BuffInstantAction& action,
                             BuffReferenceToEffect&)
        {
            EntityList targets;
            // Neither a range nor a count limit is passed, so all the linked targets the filter
            // returns get the buff.
            action.targetFilter.GetValidLinkedTargets(targets, params.owner);
            ApplyToEach(targets, params, action);
        }

        void ToLastSpawnerNoFilterNoRange(const BuffInstantActionParams& params, const BuffInstantAction& action,
                                          BuffReferenceToEffect&)
        {
            if (HasLastSpawner(params))
            {
                // The roles turn round here: the last spawner receives the buff, and the owner is
                // handed to ApplyBuff in the last spawner's place.
                ApplyBuffToTargetWithoutFilter(params, params.owner, params.lastSpawner, 0.0f, action);
            }
        }

        void ToLastSpawnerWithTravel(const BuffInstantActionParams& params, const BuffInstantAction& action,
                                     BuffReferenceToEffect& effectReference)
        {
            if (HasLastSpawner(params))
            {
                ApplyBuffWithTravel(effectReference, params, params.lastSpawner, action, false);
            }
        }

        void ToLocalOrbitBody(const BuffInstantActionParams& params, const BuffInstantAction& action,
                              BuffReferenceToEffect&)
        {
            // An owner without a local orbit body gets no buff placed and no report, unlike the
            // steps that need a target. The body must still pass the action's filter.
            if (Entity* body = LocalOrbitBodyOf(*params.owner))
            {
                ApplyBuffToTargetWithFilter(params, action, body, 0.0f);
            }
        }

        void ToLocalOrbitBodyWithTravel(const BuffInstantActionParams& params, const BuffInstantAction& action,
                                        BuffReferenceToEffect& effectReference)
        {
            if (Entity* body = LocalOrbitBodyOf(*params.owner))
            {
                ApplyBuffWithTravel(effectReference, params, body, action, false);
            }
        }

        void ToIncomingHyperspacers(const BuffInstantActionParams& params, const BuffInstantAction& action,
                                    BuffReferenceToEffect&)
        {
            Entity* body = LocalOrbitBodyOf(*params.owner);
            // The body may be null, or may lack an IOrbitBody. Both end up as a null orbitBody, so
            // the single test below covers them.
            IOrbitBody* orbitBody = body != nullptr ? body->GetIOrbitBodyPtr() : nullptr;
            if (orbitBody == nullptr)
            {
                return;
            }
            for (Entity* arriving : orbitBody->GetIncomingHyperspacers())
            {
                // Arrivals are tested one by one, so one that fails the filter or has no buff
                // container does not stop the others.
                ApplyBuffToTargetWithFilter(params, action, arriving, 0.0f);
            }
        }

        void RemoveOfType(const BuffInstantActionParams& params, const BuffInstantAction& action,
                          BuffReferenceToEffect&)
        {
            IBuffContainer* container = params.owner->GetIBuffContainerPtr();
            // Looking the buff up first makes this a quiet no-op when the owner does not hold one
            // of that type.
            if (container != nullptr && container->GetBuffOfType(action.buffType) != nullptr)
            {
                container->RemoveBuffOfType(action.buffType);
            }
        }

        // The kinds that only show their effect.
        void Nothing(const BuffInstantActionParams&, const BuffInstantAction&, BuffReferenceToEffect&) {}

        void PersistentBeam(const BuffInstantActionParams& params, const BuffInstantAction& action,
                            BuffReferenceToEffect& effectReference)
        {
            // The result is not used: a failed check is reported and the step carries on.
            VerifyText(action.hasWeaponEffects, u"hasWeaponEffects");
            GalaxyPositionOffset offset;
            GalaxyOrientation orientation;
            // Fills offset and orientation, so it has to run before the spawn below, which reads
            // both.
            GetWeaponEffectSpawnPoint(offset, orientation, params.owner, params.target, action, false);
            SpawnInstantActionWeaponEffect(effectReference, params, params.owner, params.target, true, 0.0f, offset,
                                           orientation, action);
        }

        void DetachedEffectsInRadius(const BuffInstantActionParams& params, const BuffInstantAction& action,
                                     BuffReferenceToEffect&)
        {
            PlayDetachedEffectsInRadius(params, action);
        }

        namespace Pay = DamageAndResourceActions;
        namespace Motion = MotionAndOwnershipActions;
        void ToTargetWithEntryVehicles(const BuffInstantActionParams& params, const BuffInstantAction& action,
                                       BuffReferenceToEffect&)
        {
            if (HasTarget(params))
            {
                ApplyBuffToTargetWithFilter(params, action, params.target, 0.0f);
            }
            // Stands outside the target check, so the vehicles are launched whether or not the
            // buff could be applied.
            LaunchEntryVehicles(params, action);
        }

        // This and the similar steps below are adapters: the function they call takes no effect
        // reference, while a table entry must match Step's three parameters exactly. The Pay and
        // Motion functions already have that shape, so the table points straight at them.
        void Colonize(const BuffInstantActionParams& params, const BuffInstantAction& action, BuffReferenceToEffect&)
        {
            ColonizePlanet(params, action);
        }

        void CloneFrigates(const BuffInstantActionParams& params, const BuffInstantAction& action,
                           BuffReferenceToEffect&)
        {
            // An owner without a definition has no type name to copy, so nothing is created and
            // nothing is reported.
            if (params.owner->GetDef() != nullptr)
            {
                // Cloning is ordinary frigate creation with the owner's own definition name in
                // place of the type named by the action.
                CreateFrigates(params, action, params.owner->GetDef()->name);
            }
        }

        // Creating a frigate and creating one at the target share this step. Nothing here tells
        // them apart, but the action passed along still carries its kind.
        void MakeFrigates(const BuffInstantActionParams& params, const BuffInstantAction& action,
                          BuffReferenceToEffect&)
        {
            CreateFrigates(params, action, action.entityTypeToCreate);
        }

        void MakeSpaceMines(const BuffInstantActionParams& params, const BuffInstantAction& action,
                            BuffReferenceToEffect&)
        {
            CreateSpaceMines(params, action);
        }

        void MakeStarBase(const BuffInstantActionParams& params, const BuffInstantAction& action,
                          BuffReferenceToEffect&)
        {
            CreateStarBase(params, action);
        }

        void MakeSquads(const BuffInstantActionParams& params, const BuffInstantAction& action, BuffReferenceToEffect&)
        {
            CreateSquads(params, action);
        }

        void MakeIllusionFighters(const BuffInstantActionParams& params, const BuffInstantAction& action,
                                  BuffReferenceToEffect&)
        {
            CreateIllusionFighters(params, action);
        }

        void SquadMembersToMines(const BuffInstantActionParams& params, const BuffInstantAction& action,
                                 BuffReferenceToEffect&)
        {
            ConvertSquadMembersToMines(params, action);
        }

        void MakeCannonShell(const BuffInstantActionParams& params, const BuffInstantAction& action,
                             BuffReferenceToEffect&)
        {
            CreateCannonShell(params, action);
        }

        void SpawnShips(const BuffInstantActionParams& params, const BuffInstantAction& action, BuffReferenceToEffect&)
        {
            SpawnShipsAtPlanet(params, action);
        }

        void SpawnExtractors(const BuffInstantActionParams& params, const BuffInstantAction& action,
                             BuffReferenceToEffect&)
        {
            SpawnResourceExtractors(params, action);
        }

        // What a kind shows at its owner after its step.
        enum class Shown
        {
            // The table adds nothing, though the step may have spawned effects of its own, as the
            // travel steps do through ApplyBuffWithTravel.
            None,
            Effect,
            // Becomes the true in the last argument of PlayInstantActionEffect. Effect passes
            // false there.
            PersistentEffect,
        };

        // Holds only plain constant values, which lets RowsInKindOrder read the whole table at
        // compile time.
        struct Row
        {
            Type::Enum type;
            // Called without a null test, so a kind with no work of its own must point to Nothing
            // and not to nullptr.
            Step step;
            Shown shown;
        };
        // Every kind, in kind order.
        constexpr Row ROWS[] = {
            {Type::ApplyBuffToSelf, &ToSelf, Shown::Effect},
            {Type::ApplyBuffToSelfWithFilter, &ToSelfWithFilter, Shown::None},
            {Type::ApplyOrRemoveBuffToSelf, &ToggleOnSelf, Shown::Effect},
            {Type::ApplyTargettedBuffToSelf, &ToSelf, Shown::Effect},
            {Type::ApplyTargettedBuffToSelfNoRange, &ToSelf, Shown::Effect},
            {Type::ApplyTargettedBuffToSelfNoFilterNoRange, &ToSelf, Shown::Effect},
            {Type::ApplyBuffToTarget, &ToTarget, Shown::Effect},
            {Type::ApplyBuffToTargetWithEntryVehicles, &ToTargetWithEntryVehicles, Shown::None},
            {Type::ApplyBuffToTargetWithTravel, &ToTargetWithTravel, Shown::None},
            {Type::ApplyBuffToTargetWithTravelNoFilterNoRange, &ToTargetWithTravel, Shown::None},
            {Type::ApplyBuffToTargetNoRange, &ToTarget, Shown::Effect},
            {Type::ApplyBuffToTargetNoFilterNoRange, &ToTargetNoFilterNoRange, Shown::Effect},
            {Type::ApplyBuffToTargetOnWeaponFired, &ToTargetOnWeaponFired, Shown::None},
            {Type::ApplyBuffToTargetsAtOrbitBody, &ToTargetsAtOrbitBody, Shown::Effect},
            {Type::ApplyBuffToTargetsInColumn, &ToTargetsInColumn, Shown::Effect},
            {Type::ApplyBuffToTargetsInDirectionalCone, &ToTargetsInDirectionalCone, Shown::Effect},
            {Type::ApplyBuffToTargetsInRadius, &ToTargetsInRadius, Shown::Effect},
            {Type::ApplyBuffToTargetsInRadiusWithTravel, &ToTargetsInRadiusWithTravel, Shown::Effect},
            {Type::ApplyBuffToTargetsInRadiusWithChainTravel, &ToTargetsInRadiusWithChainTravel, Shown::None},
            {Type::ApplyBuffToTargetsInRadiusOfTargetWithTravel, &ToTargetsInRadiusOfTargetWithTravel, Shown::None},
            {Type::ApplyBuffToTargetsLinked, &ToTargetsLinked, Shown::Effect},
            {Type::ApplyBuffToLastSpawnerNoFilterNoRange, &ToLastSpawnerNoFilterNoRange, Shown::None},
            {Type::ApplyBuffToLastSpawnerWithTravelNoFilterNoRange, &ToLastSpawnerWithTravel, Shown::None},
            {Type::ApplyBuffToLocalOrbitBody, &ToLocalOrbitBody, Shown::Effect},
            {Type::ApplyBuffToLocalOrbitBodyWithTravel, &ToLocalOrbitBodyWithTravel, Shown::None},
            {Type::ApplyBuffToIncomingHyperspacers, &ToIncomingHyperspacers, Shown::Effect},
            {Type::ApplyImpulseFromSpawner, &Motion::ApplyImpulseFromSpawner, Shown::None},
            {Type::ApplyForceFromSpawner, &Motion::ApplyForceFromSpawner, Shown::None},
            {Type::AddPopulationToPlanet, &Pay::AddPopulationToPlanet, Shown::None},
            {Type::AttractDebris, &Motion::AttractDebris, Shown::None},
            {Type::ChangePlayerIndexToFirstSpawner, &Motion::ChangePlayerIndexToFirstSpawner, Shown::None},
            {Type::ColonizePlanet, &Colonize, Shown::None},
            {Type::ConvertDamageToAntiMatter, &Pay::ConvertDamageToAntiMatter, Shown::None},
            {Type::ConvertNearbyDebrisToHull, &Pay::ConvertNearbyDebrisToHull, Shown::None},
            {Type::ConvertSquadMembersToMines, &SquadMembersToMines, Shown::None},
            {Type::CreateClonedFrigate, &CloneFrigates, Shown::None},
            {Type::CreateFrigate, &MakeFrigates, Shown::None},
            {Type::CreateFrigateAtTarget, &MakeFrigates, Shown::None},
            {Type::CreateSpaceMine, &MakeSpaceMines, Shown::None},
            {Type::CreateSquad, &MakeSquads, Shown::None},
            {Type::CreateStarBase, &MakeStarBase, Shown::None},
            {Type::CreateIllusionFighters, &MakeIllusionFighters, Shown::Effect},
            {Type::CreateCannonShell, &MakeCannonShell, Shown::Effect},
            {Type::DoDamage, &Pay::DoDamage, Shown::None},
            {Type::DoDamagePercOfCurrentHull, &Pay::DoDamagePercOfCurrentHull, Shown::None},
            {Type::DoDamageToPlanet, &Pay::DoDamageToPlanet, Shown::None},
            {Type::DoInterrupt, &Motion::DoInterrupt, Shown::None},
            {Type::DoInterruptUltimate, &Motion::DoInterruptUltimate, Shown::None},
            {Type::ForceAttackFirstSpawner, &Motion::ForceAttackFirstSpawner, Shown::None},
            {Type::ForceAttackersToRepickAttackTarget, &Motion::ForceAttackersToRepickAttackTarget, Shown::None},
            {Type::InitializeRandomMotion, &Motion::InitializeRandomMotion, Shown::None},
            {Type::InitializeMovementTowardLastSpawner, &Motion::InitializeMovementTowardLastSpawner, Shown::None},
            {Type::MakeDead, &Pay::MakeDead, Shown::None},
            {Type::PropagateWeaponDamageReceivedToTargetsInRadius, &Pay::PropagateWeaponDamage, Shown::None},
            {Type::RecordDamage, &Pay::RecordDamage, Shown::None},
            {Type::RemoveBuffOfType, &RemoveOfType, Shown::None},
            {Type::RemoveAntiMatter, &Pay::RemoveAntiMatter, Shown::None},
            {Type::RemoveAntiMatterPerc, &Pay::RemoveAntiMatterPerc, Shown::None},
            {Type::MatchTargetVelocity, &Motion::MatchTargetVelocity, Shown::None},
            {Type::ResetPhysicsState, &Motion::ResetPhysicsState, Shown::None},
            {Type::RestoreAntiMatter, &Pay::RestoreAntiMatter, Shown::Effect},
            {Type::RestoreHullPoints, &Pay::RestoreHullPoints, Shown::None},
            {Type::RestoreShieldPoints, &Pay::RestoreShieldPoints, Shown::None},
            {Type::RetaliateBounty, &Pay::RetaliateBounty, Shown::None},
            {Type::RetaliateDamage, &Pay::RetaliateDamage, Shown::None},
            {Type::ResurrectCapitalShip, &Pay::ResurrectCapitalShip, Shown::None},
            {Type::SetTauntTargetToLastSpawner, &Motion::SetTauntTargetToLastSpawner, Shown::None},
            {Type::StealAntiMatterForFirstSpawner, &Pay::StealAntiMatterForFirstSpawner, Shown::None},
            {Type::StealResources, &Pay::StealResources, Shown::None},
            {Type::Explore, &Motion::Explore, Shown::None},
            {Type::PlayAttachedEffect, &Nothing, Shown::Effect},
            {Type::PlayPersistantAttachedEffect, &Nothing, Shown::PersistentEffect},
            {Type::PlayPersistantBeamEffect, &PersistentBeam, Shown::None},
            {Type::PlayDetachedEffectsInRadius, &DetachedEffectsInRadius, Shown::None},
            {Type::SpawnShipsAtPlanet, &SpawnShips, Shown::None},
            {Type::SpawnResourceExtractors, &SpawnExtractors, Shown::None},
            {Type::TeleportTowardsMoveTarget, &Motion::TeleportTowardsMoveTarget, Shown::None},
            {Type::TeleportTowardsTarget, &Motion::TeleportTowardsTarget, Shown::None},
            {Type::TiltUpVectorInTargetDirection, &Motion::TiltUpVectorInTargetDirection, Shown::None},
            {Type::ApplyRelationshipModifierToOwnerOfPlanetInCurrentGravityWell, &Pay::ApplyRelationshipModifier,
             Shown::None},
            {Type::GiveCreditsToPlayer, &Pay::GiveCreditsToPlayer, Shown::Effect},
        };

        // Compares neighbouring rows while compiling. Kinds must rise strictly, which rules out
        // duplicates as well as wrong order: 0, 1, 1 fails because 1 >= 1. A gap such as 0, 1, 3
        // passes, so whether a given kind has a row is a question for HasBuffInstantActionStep.
        constexpr bool RowsInKindOrder()
        {
            // Starts at 1 because each row is compared with the one before it.
            for (size_t i = 1; i < sizeof(ROWS) / sizeof(ROWS[0]); ++i)
            {
                if (ROWS[i - 1].type >= ROWS[i].type)
                {
                    return false;
                }
            }
            return true;
        }
        // Turns a misplaced or repeated row into a build error, so a new kind's row must go where
        // its enum value falls.
        static_assert(RowsInKindOrder(), "one row per kind, in kind order");
    }

    // Searches the rows and reports nothing, so it can be asked about any value. One outside the
    // enum simply finds no row and gives false.
    bool HasBuffInstantActionStep(BuffInstantActionType::Enum type)
    {
        for (const Row& row : ROWS)
        {
            if (row.type == type)
            {
                return true;
            }
        }
        return false;
    }

    void PerformBuffInstantAction(const BuffInstantActionParams& params, const BuffInstantAction& action,
                                  BuffReferenceToEffect& effectReference)
    {
        // Steps and helpers dereference params.owner without testing it, so this check has to come
        // before the table is used.
        if (!VerifyText(params.owner != nullptr, u"params.owner != NULL"))
        {
            return;
        }
        const Type::Enum type = action.buffInstantActionType;
        // Accepts 0 up to EnumSize - 1. Anything else is reported and dropped before the search.
        if (!VerifyText(type >= 0 && type < Type::EnumSize, u"false"))
        {
            return;
        }
        // Searches by kind instead of indexing, so a row's position need not equal its enum value.
        // A valid kind without a row would leave the loop with nothing done and nothing reported.
        for (const Row& row : ROWS)
        {
            if (row.type != type)
            {
                continue;
            }
            row.step(params, action, effectReference);
            // Steps return no result, so the effect plays even when the step found no target or
            // the filter refused it. It runs after the step and is given the same effectReference,
            // which the step may already have used.
            if (row.shown != Shown::None)
            {
                PlayInstantActionEffect(effectReference, params, action.effectInfo, params.owner,
                                        row.shown == Shown::PersistentEffect);
            }
            // The table holds no kind twice, so there is nothing further to find.
            return;
        }
    }

    // The owner is both the holder and the last spawner of the new buff. Range and delay are 0,
    // and an owner without a buff container is passed over without a report.
    void ApplyBuffToSelf(const BuffInstantActionParams& params, const BuffInstantAction& action)
    {
        if (IBuffContainer* container = params.owner->GetIBuffContainerPtr())
        {
            container->ApplyBuff(action.buffType, params.firstSpawner, params.firstSpawnerPlayerOwner, params.owner,
                                 params.target, params.level, 0.0f, 0.0f);
        }
    }

    // The owner must pass the action's own target filter to get the buff. Unlike ApplyBuffToSelf,
    // this gives ApplyBuff a null in place of params.target.
    void ApplyBuffToSelfWithFilter(const BuffInstantActionParams& params, const BuffInstantAction& action)
    {
        IBuffContainer* container = params.owner->GetIBuffContainerPtr();
        if (container != nullptr && AcceptsTarget(params, action, params.owner))
        {
            container->ApplyBuff(action.buffType, params.firstSpawner, params.firstSpawnerPlayerOwner, params.owner,
                                 nullptr, params.level, 0.0f, 0.0f);
        }
    }

    // Whether the owner already holds a buff of this type decides the direction, so two calls in a
    // row put it on and take it off again, provided the first one took hold.
    void ApplyOrRemoveBuffToSelf(const BuffInstantActionParams& params, const BuffInstantAction& action)
    {
        IBuffContainer* container = params.owner->GetIBuffContainerPtr();
        if (container != nullptr && container->GetBuffOfType(action.buffType) != nullptr)
        {
            container->RemoveBuffOfType(action.buffType);
            // Without this return the buff just removed would be applied again below.
            return;
        }
        // An owner without a container also gets here, and ApplyBuffToSelf then does nothing.
        ApplyBuffToSelf(params, action);
    }

    // Tolerates a null target and one without a buff container, and reports neither. The container
    // is looked up first, so the filter is only asked about an entity that could hold the buff.
    void ApplyBuffToTargetWithFilter(const BuffInstantActionParams& params, const BuffInstantAction& action,
                                     Entity* target, float delay)
    {
        IBuffContainer* container = target != nullptr ? target->GetIBuffContainerPtr() : nullptr;
        if (container != nullptr && AcceptsTarget(params, action, target))
        {
            container->ApplyBuff(action.buffType, params.firstSpawner, params.firstSpawnerPlayerOwner, params.owner,
                                 nullptr, params.level, action.range.GetValue(LevelOf(params)), delay);
        }
    }

    // lastSpawner is a parameter of its own so that a chain can name the previous link where the
    // other callers name the owner. The target must not be null: it is dereferenced at once, and
    // only a missing container is caught and reported.
    void ApplyBuffToTargetWithoutFilter(const BuffInstantActionParams& params, Entity* lastSpawner, Entity* target,
                                        float delay, const BuffInstantAction& action)
    {
        IBuffContainer* container = target->GetIBuffContainerPtr();
        if (!VerifyText(container != nullptr, u"target->GetIBuffContainerPtr() != NULL"))
        {
            return;
        }
        // The level goes to the container as it came, while the range is read at the clamped
        // level. With level -1 the buff gets -1 but the range of level 0.
        container->ApplyBuff(action.buffType, params.firstSpawner, params.firstSpawnerPlayerOwner, lastSpawner,
                             nullptr, params.level, action.range.GetValue(LevelOf(params)), delay);
    }

    // Applies the buff straight away with a delay equal to the flight time, and spawns the weapon
    // effect separately. Nothing waits for the effect to arrive, so the two agree only through the
    // travel speed. A change to how one is timed has to be matched in the other.
    void ApplyBuffWithTravel(BuffReferenceToEffect& effectReference, const BuffInstantActionParams& params,
                             Entity* target, const BuffInstantAction& action, bool stagger)
    {
        VerifyText(action.travelSpeed > 0.f, u"def.travelSpeed > 0.f");
        // Protects the division below. Written as a negated comparison, the test also turns away a
        // speed that is not a number, which a plain <= 0 would let through.
        if (params.owner == nullptr || target == nullptr || !(action.travelSpeed > 0.0f))
        {
            return;
        }
        GalaxyPositionOffset offset;
        GalaxyOrientation orientation;
        GetWeaponEffectSpawnPoint(offset, orientation, params.owner, target, action, true);
        const ISpatial* targetSpatial = target->GetISpatialPtr();
        // Position and radius are needed for the delay. Leaving here, before anything is applied,
        // means a target without a spatial part gets neither the buff nor the effect.
        if (!Verify(targetSpatial != NULL))
        {
            return;
        }
        const GalaxyPosition start = GetWeaponEffectSpawnPosition(offset, *params.owner, *target, action);
        // The flight ends at the target's surface, not its centre: a start 1000 away from a target
        // of radius 100 at speed 300 gives (1000 - 100) / 300 = 3.
        const float travelDelay =
            (start.GetVectorTo(targetSpatial->GetPosition()).GetLength() - targetSpatial->GetRadius()) /
            action.travelSpeed;
        // A target without a buff container is not an error here: it gets no buff, but the weapon
        // effect is still spawned at it. The range passed is 0, not the action's.
        if (IBuffContainer* container = target->GetIBuffContainerPtr())
        {
            container->ApplyBuff(action.buffType, params.firstSpawner, params.firstSpawnerPlayerOwner, params.owner,
                                 nullptr, params.level, 0.0f, travelDelay);
        }
        // Moves only the start of the effect and leaves the buff's travelDelay alone. The shared
        // random stream is drawn from only when staggering applies, so changing this condition
        // also changes the numbers later users of that stream receive.
        const float effectDelay = stagger && action.hasWeaponEffects
                                      ? g_Core.GetRandomStream().RandomFloat(0.0f, action.effectDelay)
                                      : 0.0f;
        SpawnInstantActionWeaponEffect(effectReference, params, params.owner, target, false, effectDelay, offset,
                                       orientation, action);
    }

    // Passes the buff from entity to entity. With targets A and B and an effectDelay of 0.5, the
    // owner reaches A with delay 0, then A reaches B with delay 0.5. The travel speed is not used:
    // the rhythm comes from effectDelay alone.
    void ApplyBuffWithChainTravel(BuffReferenceToEffect& effectReference, const BuffInstantActionParams& params,
                                  const BuffInstantAction& action)
    {
        EntityList chain;
        // One search around the owner supplies the whole chain. Links follow the order of that
        // list, and no new search is made from the entities reached.
        CollectInRadius(chain, params, action, params.owner);
        // Puts the owner at the head so that the first link has somewhere to start from. This
        // comes after the search, so the owner is not counted against the target limit by being
        // added here.
        chain.PushFront(params.owner);
        Entity* previous = nullptr;
        int link = 0;
        for (Entity* next : chain)
        {
            // Only the first entry comes through here. It becomes the starting point and gets no
            // buff from this pass.
            if (previous == nullptr)
            {
                previous = next;
                continue;
            }
            const float delay = float(link) * action.effectDelay;
            // The search may return the owner itself, which can put it in the list twice in a row.
            // That pair is skipped, as an entity cannot be linked to itself.
            if (next != previous)
            {
                // The previous entity is recorded as the last spawner, so the buff on B names A
                // and not the owner. The effect below gets the same delay, which keeps buff and
                // effect in step.
                ApplyBuffToTargetWithoutFilter(params, previous, next, delay, action);
                GalaxyPositionOffset offset;
                GalaxyOrientation orientation;
                GetWeaponEffectSpawnPoint(offset, orientation, previous, next, action, false);
                SpawnInstantActionWeaponEffect(effectReference, params, previous, next, false, delay, offset,
                                               orientation, action);
            }
            previous = next;
            // Counts skipped pairs too. With the list owner, owner, A and an effectDelay of 0.5,
            // the skipped pair uses up link 0 and A gets a delay of 0.5 instead of 0.
            ++link;
        }
    }
}
