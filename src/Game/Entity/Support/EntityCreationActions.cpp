/*
 * Carries out the buff actions that bring new things into the galaxy: ships, mines, squads, star
 * bases, shells, entry vehicles, colonies and extractors. Each public function combines the
 * run-time params (owner, target, spawner, level) with the action's definition data, and gives up
 * early when something it needs is absent. Callers must pass a non-null params.owner. Frigates and
 * mines are created, given an owner and a lifetime, moved under the gravity well and placed, and
 * only then set moving. Random draws come from the shared deterministic stream, so their number
 * and order are part of the behaviour.
 */
#include "Game/Entity/Support/EntityCreationActions.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/ICannonShell.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IEntryVehicle.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/ILinearVelocity.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRigidBody.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpaceMine.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/IStarBase.h"
#include "Game/Entity/Support/BuffActionEffects.h"
#include "Game/Entity/Support/BuffEffectAttachInfo.h"
#include "Game/Entity/Support/BuffInstantAction.h"
#include "Game/Entity/Support/BuffInstantActionParams.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/Resource.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Render/Effect/SoundAtEntity.h"
#include "Game/Space/GalaxyBasis.h"

#include <cmath>
#include <vector>

namespace Kvar
{
    namespace
    {
        constexpr float DEGREES_TO_RADIANS = 0.017453293f;
        // Entry vehicles leave within 45 degrees of the launcher's forward
        // axis and aim within 55 degrees of the planet's side facing it.
        constexpr float ENTRY_LAUNCH_CONE = 0.7853982f;
        constexpr float ENTRY_AIM_CONE = 0.9599310f;

        // Negative levels read the value tables at level 0, so -1 and 0 give the same numbers.
        int LevelOf(const BuffInstantActionParams& params) { return params.level < 0 ? 0 : params.level; }

        // Rounds the level's value down: 2.9 makes 2. Zero or a negative result makes none, since
        // the callers' loops run only while i is below the count.
        int CountOf(const BuffInstantActionParams& params, const BuffInstantAction& action)
        {
            return int(std::floor(action.spawnCount.GetValue(LevelOf(params))));
        }

        // Finds the orbit body above the entity through its child interface. The result may be
        // NULL, so callers either test it or hand it to helpers that accept NULL, as Reparent and
        // HasRoomForMine do.
        Entity* GravityWellOf(const Entity* entity)
        {
            const IChild* child = entity != nullptr ? entity->GetIChildPtr() : nullptr;
            return child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
        }

        // Turns a player entity into its player index, with -1 standing for no player.
        int PlayerIndexOf(Entity* playerEntity)
        {
            const IPlayer* player = PlayerOf(playerEntity);
            return player != nullptr ? player->GetPlayerIndex() : -1;
        }

        // Takes the lifetime from the action's table at the clamped level. An entity without a
        // damage interface has nowhere to hold one and is left as it is.
        void SetExpiry(Entity& created, const BuffInstantActionParams& params, const BuffInstantAction& action)
        {
            if (IDamage* damage = created.GetIDamagePtr())
            {
                damage->SetExpiryTime(action.expiryTime.GetValue(LevelOf(params)));
            }
        }

        // Changes the parent only when there is a well, the well can be a parent and the body is
        // not already under it. Otherwise the body keeps the parent it was created with.
        void Reparent(Entity& created, Entity* well)
        {
            IChild* child = created.GetIChildPtr();
            if (child != nullptr && well != nullptr && well->GetIParentPtr() != nullptr && child->GetParent() != well)
            {
                child->SetParent(well);
            }
        }

        // The axes are orthonormalized on the way in, because a basis from LaunchBasis holds the
        // product of two orientations and rounding can leave it slightly skewed.
        void PlaceAt(Entity& created, const GalaxyBasis& basis)
        {
            if (ISpatialModification* modification = created.GetISpatialModificationPtr())
            {
                modification->GetModifiableBasis().AssignOrthonormalized(basis);
            }
        }

        // Puts the body where the source stands, facing the same way. A source without a spatial
        // interface leaves the body where it was.
        void PlaceAt(Entity& created, const Entity& source)
        {
            if (const ISpatial* spatial = source.GetISpatialPtr())
            {
                PlaceAt(created, spatial->GetBasis());
            }
        }

        // Where a created body leaves its owner: at the first mesh point of
        // the action's effect attach info, turned by that point, or at the
        // owner's centre when its mesh has no such point.
        GalaxyBasis LaunchBasis(const Entity& owner, const BuffInstantAction& action)
        {
            const ISpatial* spatial = owner.GetISpatialPtr();
            GalaxyBasis basis = spatial != nullptr ? spatial->GetBasis() : GalaxyBasis();
            if (const MeshPoint* point = GetFirstAttachPoint(owner, action.effectInfo.effectAttachInfo))
            {
                // The position must be worked out before the orientation changes: the point is
                // given in the owner's local space, so it has to be turned by the owner's own axes
                // and not by the combined ones set next.
                basis.m_Position = GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, point->m_Position)
                                       .GetPosition(basis.m_Position, basis.m_Orientation);
                basis.m_Orientation = point->m_Orientation * basis.m_Orientation;
            }
            return basis;
        }

        // The new body moves on as the source moved.
        void StartPhysics(Entity& created, const Entity& source)
        {
            // Any movement goal is dropped first, so the body starts out with only the motion
            // copied below.
            if (IShipPhysics* physics = created.GetIShipPhysicsPtr())
            {
                physics->ClearGoal();
            }
            IRigidBody* body = created.GetIRigidBodyPtr();
            const ISpatial* sourceSpatial = source.GetISpatialPtr();
            if (body == nullptr)
            {
                return;
            }
            const IRigidBody* sourceBody = source.GetIRigidBodyPtr();
            // A source with no linear velocity interface counts as standing still. The velocity is
            // written in either case, so the new body never keeps one of its own.
            body->SetLinearVelocity(sourceSpatial != nullptr && source.GetILinearVelocityPtr() != nullptr
                                        ? source.GetILinearVelocityPtr()->GetLinearVelocity()
                                        : Vector3());
            body->SetAngularVelocity(sourceBody != nullptr ? sourceBody->GetAngularVelocity() : Vector3());
        }

        // Adds the body to its owner's counts. The player is looked up from the body itself, so
        // the body's owner must be set before this call; a body without an owner is not counted.
        void Count(Entity& created)
        {
            if (IPlayer* player = PlayerOf(IPlayerOwned::GetEntityPlayerOwner(&created)))
            {
                player->CountEntity(created);
            }
        }

        void PlaySpawnSound(const BuffInstantAction& action, const Entity& at)
        {
            PlaySoundAtEntity(action.spawnSoundID.GetName(), &at, GalaxyPositionOffset());
        }

        // A mine limit of the well for the player: NULL record means no room.
        bool HasRoomForMine(Entity* well, int playerIndex)
        {
            // A missing well or a negative player index gives no room, which is why
            // ConvertSquadMembersToMines need not test its well.
            IOrbitBody* orbitBody = well != nullptr ? well->GetIOrbitBodyPtr() : nullptr;
            if (orbitBody == nullptr || playerIndex < 0)
            {
                return false;
            }
            const PlayerOrbitBodyInfo* info = orbitBody->GetPlayerOrbitBodyInfo(playerIndex);
            const IOrbitBodyDefinition* def = orbitBody->GetDefinition();
            // A player with no record at this well counts as having zero mines there. With a limit
            // of 5, a count of 4 leaves room for one more and a count of 5 leaves none.
            const int count = info != nullptr ? info->GetSpaceMineCount() : 0;
            return def != nullptr && count < int(def->maxSpaceMineCountPerPlayer);
        }

        bool HasPlanetTarget(const BuffInstantActionParams& params)
        {
            // Both checks run each time, so a null target fails the two of them; hasTarget in the
            // second keeps the null pointer from being followed. A missing owner also gives false,
            // but without a report.
            const bool hasTarget = VerifyText(params.target != nullptr, u"params.target != NULL");
            const bool isPlanet = VerifyText(hasTarget && params.target->GetIPlanetPtr() != nullptr,
                                             u"params.target->GetIPlanetPtr() != NULL");
            return params.owner != nullptr && hasTarget && isPlanet;
        }
    }

    // Creates the frigates one by one at the owner's launch point. Each takes the owner's player
    // and motion, optionally its share of hull and shield, then a push forward and the action's
    // buff.
    void CreateFrigates(const BuffInstantActionParams& params, const BuffInstantAction& action,
                        const EntityDefName& frigateType)
    {
        Entity* owner = params.owner;
        Galaxy* galaxy = owner->GetGalaxy();
        if (galaxy == nullptr)
        {
            return;
        }
        const int count = CountOf(params, action);
        const IDamage* ownerDamage = owner->GetIDamagePtr();
        Entity* well = GravityWellOf(owner);
        for (int i = 0; i < count; ++i)
        {
            // A failed creation ends the whole action, as the same type would be asked for again;
            // frigates already made stay.
            Entity* frigate = galaxy->CreateEntity(frigateType);
            if (frigate == nullptr)
            {
                return;
            }
            if (IFrigate* iFrigate = frigate->GetIFrigatePtr())
            {
                // The player index is handed over before the planet check further down, which
                // compares the frigate's owner with the planet's.
                iFrigate->InitializeNewShip(IPlayerOwned::GetEntityPlayerOwnerIndex(owner), params.level);
            }
            SetExpiry(*frigate, params, action);
            IDamage* damage = frigate->GetIDamagePtr();
            if (action.matchOwnerDamageState && ownerDamage != nullptr && damage != nullptr)
            {
                // The owner's share of its hull is carried over, not its points: an owner at 0.25
                // gives a frigate with a maximum of 800 a hull of 200. Shields follow the same
                // rule below.
                const float hull = damage->GetMaxHullPoints(galaxy) * ownerDamage->GetHullPointsPerc();
                damage->SetCurrentHullPoints(hull);
                // An owner with no hull left yields a frigate with none, which is marked dead at
                // once so that hull and dead state agree.
                if (hull <= 0.0f)
                {
                    damage->SetIsDead();
                }
                damage->SetCurrentShieldPoints(damage->GetMaxShieldPoints(galaxy) * ownerDamage->GetShieldPointsPerc());
            }
            Reparent(*frigate, well);
            PlaceAt(*frigate, LaunchBasis(*owner, action));
            // The velocities are set before the impulse is applied; in the other order, setting
            // them would wipe out the push.
            StartPhysics(*frigate, *owner);
            if (IRigidBody* body = frigate->GetIRigidBodyPtr(); body != nullptr && frigate->GetISpatialPtr() != nullptr)
            {
                // Read from the frigate after it was placed, so the push follows the launch
                // point's direction and not the owner's nose.
                Vector3 forward = frigate->GetISpatialPtr()->GetOrientation().GetForward();
                forward.Normalize();
                body->ApplyLinearImpulse(forward * action.impulse);
            }
            // A constructor made at its own player's planet counts against
            // that planet's constructor cap like one the planet built.
            IPlanet* planet = well != nullptr ? well->GetIPlanetPtr() : nullptr;
            // The test against -1 is needed because an unowned planet and an unowned frigate would
            // otherwise match as having the same owner.
            if (planet != nullptr && IPlayerOwned::GetEntityPlayerOwnerIndex(well) != -1 &&
                IPlayerOwned::GetEntityPlayerOwnerIndex(well) == IPlayerOwned::GetEntityPlayerOwnerIndex(frigate))
            {
                planet->AddModuleConstructor(*frigate);
            }
            PlaySpawnSound(action, *frigate);
            if (action.buffType.IsValid())
            {
                if (IBuffContainer* buffs = frigate->GetIBuffContainerPtr())
                {
                    // The buff is credited to the spawners of the buff that ran this action, not
                    // to the frigate's new owner.
                    buffs->ApplyBuff(action.buffType, params.firstSpawner, params.firstSpawnerPlayerOwner,
                                     params.lastSpawner, nullptr, params.level, 0.0f, 0.0f);
                }
            }
        }
    }

    // Scatters mines from the owner's launch point across the plane of the gravity well. Unlike
    // frigates they do not take over the owner's motion; the random impulse alone sets them
    // moving.
    void CreateSpaceMines(const BuffInstantActionParams& params, const BuffInstantAction& action)
    {
        Entity* owner = params.owner;
        Galaxy* galaxy = owner->GetGalaxy();
        const IPlayer* player = PlayerOf(params.firstSpawnerPlayerOwner);
        Entity* well = GravityWellOf(owner);
        const ISpatial* ownerSpatial = owner->GetISpatialPtr();
        const ISpatial* wellSpatial = well != nullptr ? well->GetISpatialPtr() : nullptr;
        // No player to count the mines against: no mine.
        if (galaxy == nullptr || player == nullptr || ownerSpatial == nullptr || wellSpatial == nullptr)
        {
            return;
        }
        const int count = CountOf(params, action);
        for (int i = 0; i < count; ++i)
        {
            // Asked again before each mine, since the ones just made may have used up the limit.
            // The action can therefore stop partway with fewer mines than the count.
            if (!HasRoomForMine(well, player->GetPlayerIndex()))
            {
                return;
            }
            Entity* mine = galaxy->CreateEntity(action.entityTypeToCreate);
            if (mine == nullptr)
            {
                return;
            }
            if (ISpaceMine* spaceMine = mine->GetISpaceMinePtr())
            {
                // The owner must be known before Count runs at the end of the loop, because Count
                // finds the player through the mine.
                spaceMine->Init(IPlayerOwned::GetEntityPlayerOwnerIndex(owner));
            }
            SetExpiry(*mine, params, action);
            Reparent(*mine, well);
            PlaceAt(*mine, LaunchBasis(*owner, action));
            RandomStream& random = g_Core.GetDeterministicRandomStream();
            // The definition's angle is in degrees and the stream takes radians: 90 becomes about
            // 1.5708. The draw leans the owner's forward axis by a random amount within that
            // angle.
            Vector3 direction =
                random.GetRandomDeviation(ownerSpatial->GetOrientation().GetForward(), action.angle * DEGREES_TO_RADIANS);
            const Vector3 up = wellSpatial->GetOrientation().GetUp();
            // Removes the part of the direction along the well's up axis so the mines stay in its
            // plane. For example (0.8, 0.6, 0) with up (0, 1, 0) has a dot product of 0.6 and
            // becomes (0.8, 0, 0), which normalizes to (1, 0, 0).
            direction = direction - up * Vector3::Dot(direction, up);
            direction.Normalize();
            // Between a fifth of the impulse and all of it, so an impulse of 50 gives 10 to 50 and
            // the mines spread out in depth. It is drawn before the body is looked up, so the
            // number of draws does not depend on the mine having one.
            const float strength = random.RandomFloat(0.2f * action.impulse, action.impulse);
            if (IRigidBody* body = mine->GetIRigidBodyPtr())
            {
                body->ApplyLinearImpulse(direction * strength);
            }
            PlaySpawnSound(action, *mine);
            Count(*mine);
        }
    }

    // Has the owner's own squad interface make the illusion squads, each with the same lifetime.
    // An owner that holds no squads gets none, and no sound is played.
    void CreateSquads(const BuffInstantActionParams& params, const BuffInstantAction& action)
    {
        Entity* owner = params.owner;
        ISquadOwner* squads = owner->GetISquadOwnerPtr();
        if (squads == nullptr || !squads->HasSquads())
        {
            return;
        }
        const int count = CountOf(params, action);
        const float lifetime = action.expiryTime.GetValue(LevelOf(params));
        for (int i = 0; i < count; ++i)
        {
            squads->CreateIllusionSquad(action.entityTypeToCreate, owner, lifetime);
        }
        // Heard at the owner's first ability point, or at its centre.
        BuffEffectAttachInfo abilityPoint;
        abilityPoint.attachType = BuffEffectAttachType::Ability;
        abilityPoint.abilityIndex = 0;
        // The offset is local to the owner, so the default vector means its centre and a mesh
        // point's position can be used as it stands.
        GalaxyPositionOffset offset(GalaxyPositionOffset::LOCAL_SPACE, Vector3());
        if (const MeshPoint* point = GetFirstAttachPoint(*owner, abilityPoint))
        {
            offset.m_Offset = point->m_Position;
        }
        // Played once after the loop, however many squads were made.
        PlaySoundAtEntity(action.spawnSoundID.GetName(), owner, offset);
    }

    // Adds illusion fighters to the squads the owner already has, and so does nothing when it has
    // none. Both the number and the lifetime are read at the clamped level.
    void CreateIllusionFighters(const BuffInstantActionParams& params, const BuffInstantAction& action)
    {
        ISquadOwner* squads = params.owner->GetISquadOwnerPtr();
        if (squads == nullptr || !squads->HasSquads())
        {
            return;
        }
        const int level = LevelOf(params);
        // The cast drops the fraction, so a table value of 3.7 adds 3 fighters.
        squads->AddIllusionFighters(int(action.numFighters.GetValue(level)), action.expiryTime.GetValue(level));
    }

    // Runs on a squad as the owner and swaps its flying fighters for mines, one for one, for as
    // long as the well has room. The work is done in two passes: first the mines are made, then
    // the replaced fighters are removed.
    void ConvertSquadMembersToMines(const BuffInstantActionParams& params, const BuffInstantAction& action)
    {
        Entity* owner = params.owner;
        ISquad* squad = owner->GetISquadPtr();
        Galaxy* galaxy = owner->GetGalaxy();
        const IPlayer* player = PlayerOf(params.firstSpawnerPlayerOwner);
        Entity* well = GravityWellOf(owner);
        // No player to count the mines against: no mine.
        if (squad == nullptr || galaxy == nullptr || player == nullptr)
        {
            return;
        }
        // Remembers which fighters were replaced. Removing them inside the loop could change the
        // list being walked.
        std::vector<Entity*> converted;
        for (Entity* fighter : squad->GetFighters())
        {
            // Without room the loop ends, and the remaining fighters stay in the squad as they
            // are. A missing well ends it here too.
            if (!HasRoomForMine(well, player->GetPlayerIndex()))
            {
                break;
            }
            const IFighter* member = fighter != nullptr ? fighter->GetIFighterPtr() : nullptr;
            // Docked fighters are passed over and do not end the loop, so flying ones later in the
            // list are still converted.
            if (member == nullptr || member->IsDocked())
            {
                continue;
            }
            Entity* mine = galaxy->CreateEntity(action.entityTypeToCreate);
            if (mine == nullptr)
            {
                break;
            }
            if (ISpaceMine* spaceMine = mine->GetISpaceMinePtr())
            {
                spaceMine->Init(IPlayerOwned::GetEntityPlayerOwnerIndex(owner));
            }
            SetExpiry(*mine, params, action);
            Reparent(*mine, well);
            // The mine takes the fighter's place, facing and velocities, so it drifts on along the
            // path the fighter was flying.
            PlaceAt(*mine, *fighter);
            StartPhysics(*mine, *fighter);
            Count(*mine);
            // Reached only once the mine exists, so no fighter is lost without a mine in return.
            converted.push_back(fighter);
        }
        // The fighters leave the squad, then die without a wreck or a kill
        // to count (their death finds no squad to leave again).
        for (Entity* fighter : converted)
        {
            squad->RemoveFighter(fighter, nullptr);
            if (IDamage* damage = fighter->GetIDamagePtr())
            {
                damage->Kill(nullptr, false);
            }
        }
        // One visibility update covers the whole batch, and it is skipped when nothing was
        // converted.
        if (!converted.empty())
        {
            galaxy->UpdateVisibility();
        }
    }

    // Replaces a constructor, the owner, with a star base on the same spot. The type asked for
    // must appear in the star base list of the spawning player's race.
    void CreateStarBase(const BuffInstantActionParams& params, const BuffInstantAction& action)
    {
        Entity* owner = params.owner;
        Galaxy* galaxy = owner->GetGalaxy();
        const IPlayer* player = PlayerOf(params.firstSpawnerPlayerOwner);
        const IPlayerDef* race = player != nullptr ? player->GetDefinition() : nullptr;
        // GetPlayerDef is asked only when GetDefinition gives nothing; with neither, race stays
        // NULL and the check below refuses the action.
        if (race == nullptr && player != nullptr)
        {
            race = player->GetPlayerDef();
        }
        // One branch is a member and the other a fresh empty list, so the expression yields a
        // temporary. Binding it to a const reference keeps it alive to the end of the function,
        // and the empty list gives the lookup something to search when there is no race.
        const auto& allStarBases = race != nullptr ? race->entities.starBaseInfo.names : EntityDefNameDynamicVector();
        // Only a star base of the builder's race; the constructor stays otherwise.
        if (!VerifyText(race != nullptr && allStarBases.Find(action.entityTypeToCreate) != allStarBases.End(),
                        u"allStarBases.Find(def.entityTypeToCreate) != allStarBases.ConstEnd()") ||
            galaxy == nullptr)
        {
            return;
        }
        Entity* starBase = galaxy->CreateEntity(action.entityTypeToCreate);
        IStarBase* iStarBase = starBase != nullptr ? starBase->GetIStarBasePtr() : nullptr;
        if (iStarBase == nullptr)
        {
            return;
        }
        // Placed before OnCreated runs, so the star base already stands at its final position when
        // it is told of its builder.
        PlaceAt(*starBase, *owner);
        iStarBase->OnCreated(owner);
        if (IDamage* damage = owner->GetIDamagePtr())
        {
            // The owner's damage state is touched only here, after the star base exists; each
            // return above leaves the constructor as it was.
            damage->SetIsDead(false);
        }
        galaxy->UpdateVisibility();
        Count(*starBase);
    }

    // Fires one shell from the owner's launch point at a planet. The spawn count is not used, and
    // a target that is not a planet ends the action without a report.
    void CreateCannonShell(const BuffInstantActionParams& params, const BuffInstantAction& action)
    {
        Entity* owner = params.owner;
        Galaxy* galaxy = owner->GetGalaxy();
        const ISpatial* spatial = owner->GetISpatialPtr();
        if (params.target == nullptr || params.target->GetIPlanetPtr() == nullptr || galaxy == nullptr ||
            spatial == nullptr || !action.entityTypeToCreate.IsValid())
        {
            return;
        }
        Entity* shell = galaxy->CreateEntity(action.entityTypeToCreate);
        ICannonShell* cannonShell = shell != nullptr ? shell->GetICannonShellPtr() : nullptr;
        if (cannonShell == nullptr)
        {
            return;
        }
        GalaxyBasis launch;
        // Fire takes the basis directly and does not go through PlaceAt, so the orthonormalizing
        // that PlaceAt does for other bodies is done here.
        launch.AssignOrthonormalized(LaunchBasis(*owner, action));
        // The shell gets the index of the player who first spawned the buff, or -1 when there is
        // none, while the owner is passed separately as the firing entity.
        cannonShell->Fire(launch, PlayerIndexOf(params.firstSpawnerPlayerOwner), params.target, owner);
    }

    // Sends the level's count of entry vehicles from the owner towards random points on the side
    // of the planet that faces it. ColonizePlanet also calls this, so the target is checked here
    // again.
    void LaunchEntryVehicles(const BuffInstantActionParams& params, const BuffInstantAction& action)
    {
        if (!HasPlanetTarget(params))
        {
            return;
        }
        Entity* owner = params.owner;
        Entity* planetEntity = params.target;
        Galaxy* galaxy = owner->GetGalaxy();
        const ISpatial* spatial = owner->GetISpatialPtr();
        const ISpatial* planetSpatial = planetEntity->GetISpatialPtr();
        const IPlanet* planet = planetEntity->GetIPlanetPtr();
        if (galaxy == nullptr || spatial == nullptr || planetSpatial == nullptr)
        {
            return;
        }
        const int count = CountOf(params, action);
        RandomStream& random = g_Core.GetDeterministicRandomStream();
        for (int i = 0; i < count; ++i)
        {
            // Drawn and not used: the stream stays in step with the peers.
            random.RandomFloat(1.5f, 2.5f);
            random.GetRandomDeviation(spatial->GetOrientation().GetForward(), ENTRY_LAUNCH_CONE);
            // Points from the planet to the owner, which makes the owner's side the middle of the
            // cone the landing points are drawn from.
            const Vector3 towardsOwner = planetSpatial->GetPosition().GetVectorTo(spatial->GetPosition()).GetNormalized();
            const GalaxyPositionOffset aim = planet->GetRandomSurfaceOffset(towardsOwner, ENTRY_AIM_CONE, false);
            GalaxyPositionOffset launchOffset(GalaxyPositionOffset::LOCAL_SPACE, Vector3());
            Matrix33 launchOrientation;
            // Offset and orientation are passed on in the owner's local space, unlike LaunchBasis,
            // which returns them already combined with the owner's. Without a mesh point the
            // defaults above are used.
            if (const MeshPoint* point = GetFirstAttachPoint(*owner, action.effectInfo.effectAttachInfo))
            {
                launchOffset.m_Offset = point->m_Position;
                launchOrientation = point->m_Orientation;
            }
            IEntryVehicle::CreateEntryVehicle(action.entityTypeToCreate, *owner, planetEntity, launchOffset,
                                              launchOrientation, aim);
        }
    }

    // Starts colonising the target for the owner's player, applies the buff that goes with it, and
    // then launches the vehicles.
    void ColonizePlanet(const BuffInstantActionParams& params, const BuffInstantAction& action)
    {
        if (!HasPlanetTarget(params))
        {
            return;
        }
        IPlanet* planet = params.target->GetIPlanetPtr();
        const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(params.owner);
        // Zero means that nothing stands in the way; any other value skips both the colonising and
        // the buff.
        if (planet->CanColonize(playerIndex, false) == 0)
        {
            planet->StartColonizing(playerIndex, action.delayTime, false, true);
            IBuffContainer* buffs = params.target->GetIBuffContainerPtr();
            if (action.buffType.IsValid() && buffs != nullptr)
            {
                // The buff gets the same delay time as the colonising started above, and the owner
                // is named as its last spawner.
                buffs->ApplyBuff(action.buffType, params.firstSpawner, params.firstSpawnerPlayerOwner, params.owner,
                                 nullptr, params.level, 0.0f, action.delayTime);
            }
        }
        // The vehicles fly whether or not the colonisation started.
        LaunchEntryVehicles(params, action);
    }

    // Hands the level's fleet record to the galaxy, which spawns the ships at the owner's gravity
    // well for the player who first spawned the buff.
    void SpawnShipsAtPlanet(const BuffInstantActionParams& params, const BuffInstantAction& action)
    {
        Entity* well = GravityWellOf(params.owner);
        Galaxy* galaxy = params.owner->GetGalaxy();
        const int level = LevelOf(params);
        // A level the records do not reach spawns nothing.
        if (!VerifyText(level < action.spawnShips.Size(), u"params.level < def.spawnShips.Size()") || well == nullptr ||
            galaxy == nullptr)
        {
            return;
        }
        const SpawnShipsWithInternalFleetPoints& ships = action.spawnShips[level];
        // The fleet point range comes from the same record as the ships, so each level sets its
        // own strength. The arrival delay and the spawn type are shared by all levels.
        galaxy->SpawnShips(ships, PlayerIndexOf(params.firstSpawnerPlayerOwner), *well,
                           ships.minFleetPoints, ships.maxFleetPoints, 1.0f, action.spawnShipsArrivalDelayTime,
                           action.spawnShipsHyperspaceSpawnType);
    }

    // Builds extractors on free asteroids of the owner's planet for the spawning player. Each
    // round picks metal or crystal at random, and the count is the number of attempts, not of
    // extractors promised.
    void SpawnResourceExtractors(const BuffInstantActionParams& params, const BuffInstantAction& action)
    {
        IPlanet* planet = params.owner->GetIPlanetPtr();
        IPlayer* player = PlayerOf(params.firstSpawnerPlayerOwner);
        const IPlayerDef* race = player != nullptr ? player->GetDefinition() : nullptr;
        if (race == nullptr && player != nullptr)
        {
            race = player->GetPlayerDef();
        }
        if (planet == nullptr || race == nullptr)
        {
            return;
        }
        // The player needs no test of its own: race can be set only through a player, so a
        // non-null race proves there is one.
        const int playerIndex = player->GetPlayerIndex();
        const int count = CountOf(params, action);
        for (int i = 0; i < count; ++i)
        {
            // An even chance for either kind, drawn once per round before the asteroids are looked
            // at.
            const bool wantsMetal = g_Core.GetDeterministicRandomStream().RandomFloat(0.0f, 1.0f) > 0.5f;
            int kind = wantsMetal ? Resource::Metal : Resource::Crystal;
            Entity* asteroid = planet->FindFreeAsteroid(kind);
            if (asteroid == nullptr)
            {
                // When the drawn kind has no free asteroid, the other is tried. The kind is
                // switched along with it, because the module type is chosen from it below.
                kind = wantsMetal ? Resource::Crystal : Resource::Metal;
                asteroid = planet->FindFreeAsteroid(kind);
            }
            // Neither kind has a free asteroid, so further rounds would find none either and the
            // action ends.
            if (asteroid == nullptr)
            {
                return;
            }
            const auto& group =
                race->entities.planetModuleInfo.roleGroups[kind == Resource::Metal ? PlanetModuleRoleType::METALEXTRACTOR
                                                                                   : PlanetModuleRoleType::CRYSTALEXTRACTOR];
            // A race with no module for this role only loses this round; the next draw may pick
            // the other kind.
            if (group.Size() == 0)
            {
                continue;
            }
            // The first entry of the role group is the one built; later entries are not tried.
            const EntityDefName& type = group[0];
            // Zero means the module may be built. A refusal uses up the round, but the asteroid is
            // not taken and can be found again.
            if (planet->GetCanBuildModuleStatus(type, playerIndex) != 0)
            {
                continue;
            }
            Entity* module = planet->TryBuildModule(type, playerIndex, asteroid);
            if (!VerifyText(module != nullptr, u"module != 0"))
            {
                continue;
            }
            if (IPlayerOwned* owned = module->GetIPlayerOwnedPtr())
            {
                // The module is given to the spawning player, who need not be the owner of the
                // planet.
                owned->SetPlayerIndex(playerIndex, 0);
            }
        }
    }
}
