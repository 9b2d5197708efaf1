#pragma once
// Stands in for the game's entity classes (Frigate, CapitalShip, Planet,
// Star, Squad, Fighter, StarBase, SpaceMine, the planet modules...) where a
// test isolates one interface; a test of behaviour between classes builds
// the real ones. It has used all 32 kind bits: add no kind.
//
// One test entity class for every kind the gravity-well tree, the orbit
// bodies and the rigid bodies meet: the kinds it is made with decide which
// interface accessors answer (a frigate answers IFrigate, a planet IPlanet
// and IOrbitBody...). Every entity has a place (ISpatial), an owner
// (IPlayerOwned), a link to a parent (IChild) and damage; the rest follow
// the kinds. State the tests set is public.
//
// A test entity is made from its kinds (TestWorld::Create(kinds)) or from a
// definition: a TestEntityDef record ("mass", "radius") whose type gives the
// kinds (a frigate is a frigate with a rigid body and orders; see KindsOf).

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAbilityContainerDef.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IAttackerDefinition.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/ICapitalShipDefinition.h"
#include "Game/Entity/Interfaces/ICargoShip.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/ICultureRepel.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IDamageDef.h"
#include "Game/Entity/Interfaces/IDebris.h"
#include "Game/Entity/Interfaces/IDebrisDef.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IBuildOverTimeDefinition.h"
#include "Game/Entity/Interfaces/IExperience.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Interfaces/IStats.h"
#include "Game/Entity/Interfaces/IEntryVehicle.h"
#include "Game/Entity/Interfaces/IEntryVehicleDefinition.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IFleetMemberDefinition.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IFormationMemberDefinition.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/ILinearVelocity.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IOrbiter.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetConnection.h"
#include "Game/Entity/Interfaces/IPlanetDefinition.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/IRenderDefinition.h"
#include "Game/Entity/Interfaces/IResourceAsteroid.h"
#include "Game/Entity/Interfaces/IResourceAsteroidDef.h"
#include "Game/Entity/Interfaces/IModuleConstructor.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Support/PlanetResources.h"
#include "Game/Entity/Interfaces/IRigidBody.h"
#include "Game/Entity/Interfaces/IRigidBodyDefinition.h"
#include "Game/Entity/Interfaces/IShield.h"
#include "Game/Entity/Interfaces/ICollidable.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/IShipPhysicsDefinition.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Interfaces/IShipBuilderFactory.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadDef.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/ISquadOwnerDef.h"
#include "Game/Entity/Interfaces/IFighterDef.h"
#include "Game/Entity/Interfaces/IStar.h"
#include "Game/Entity/Interfaces/IStarBase.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IAutoRotate.h"
#include "Game/Entity/Interfaces/IAutoRotateDef.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"
#include "Game/Entity/Interfaces/IBombPlanetDefinition.h"
#include "Game/Entity/Interfaces/ICannonShell.h"
#include "Game/Entity/Interfaces/ICannonShellDefinition.h"
#include "Game/Entity/Interfaces/IMovingSound.h"
#include "Game/Entity/Interfaces/ISpaceMine.h"
#include "Game/Entity/Interfaces/ISpaceMineDef.h"
#include "Game/Entity/Interfaces/IRefinery.h"
#include "Game/Entity/Interfaces/ITradePort.h"
#include "Game/Entity/Support/CargoShipControllerDef.h"
#include "Game/Entity/Interfaces/IStarBaseDef.h"
#include "Game/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Game/Entity/Interfaces/IStarBaseUpgradeDef.h"
#include "Game/Entity/EntityDef.h"
#include "Support/TestSavedState.h"
#include "Game/Entity/Interfaces/IStarDefinition.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IUnitSound.h"
#include "Game/Entity/Interfaces/IUnitSoundDefinition.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Interfaces/IWeaponOwnerDefinition.h"
#include "Game/Entity/Interfaces/IWeaponOwnerMeshDefData.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Interfaces/IPipCloudContainer.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Entity/Support/PipCloudContainer.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <cstdint>
#include <string>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Kvar
{
    class Archive;
    class CannonShellDef;
    class StarBaseDef;
    class StarBaseUpgradeDef;
}

namespace Kvar::Test
{
    namespace TestKind
    {
        enum : unsigned
        {
            Star = 1u << 0,
            Planet = 1u << 1,
            CapitalShip = 1u << 2,
            Frigate = 1u << 3,
            StarBase = 1u << 4,
            ResourceAsteroid = 1u << 5,
            PlanetModule = 1u << 6,
            Squad = 1u << 7,
            CargoShip = 1u << 8,
            Connection = 1u << 9,
            Parent = 1u << 10,
            Orbiter = 1u << 11,
            RigidBody = 1u << 12,
            CultureRepel = 1u << 13,
            Orders = 1u << 14,
            Mesh = 1u << 15,
            ShipPhysics = 1u << 16,
            EntryVehicle = 1u << 17,
            // Carries buffs (IBuffContainer), saved with its state.
            Buffs = 1u << 18,
            // Carries hull and shields (IDamage) and unit statistics (IStats),
            // saved with its state and updated by the world's damage step.
            Damage = 1u << 19,
            // A wreck piece (IDebris), saved with its state.
            Debris = 1u << 20,
            // Has a shield mesh (IShield: shieldMesh, isShieldMeshReady).
            Shield = 1u << 21,
            // A move queue (IMove), saved with its state, as is the steering.
            Move = 1u << 24,
            // A hyperspace drive whose state the test sets.
            Hyperspace = 1u << 25,
            Fighter = 1u << 26,
            // An antimatter pool (IAntiMatterPool: baseMaxAntiMatter...), its
            // amount saved with the state.
            AntiMatter = 1u << 29,
            // Five ability slots (IAbilityContainer) named by
            // abilityContainerDefinition, saved with the state.
            Abilities = 1u << 30,
            // Guns (IWeaponOwner over weaponOwnerDefinition) and targeting
            // (IAttacker over attackerDefinition, not moving to attack),
            // saved with their state.
            Armed = 1u << 31,
            // A star base upgrade (IStarBaseUpgrade over upgradeDefinition),
            // saved with its state.
            StarBaseUpgrade = 1u << 27,
            // A planet cannon's shell, saved with its state.
            CannonShell = 1u << 28,
            // Bombs planets (IBombPlanet over bombPlanetDefinition), saved
            // with its state.
            Bomber = 1u << 22,
            // A space mine: Init gives it its player.
            SpaceMine = 1u << 23,
        };
    }

    // The kinds of an entity made from a definition of the type: star, planet,
    // capital ship (rigid body, orders, culture repel), frigate (rigid body,
    // orders), star base, resource asteroid, planet module (every module
    // type), squad, planet connection, entry vehicle (a move queue with
    // steering and a rigid body); none for the other types.
    unsigned KindsOf(EntityType::Enum type);

    // The record of a test entity made from a definition file.
    class TestEntityDef final : public EntityDef
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        float mass = 1.0f;
        float radius = 1.0f;
        // Not in the file: the ship parts every entity of the definition
        // shares, which a test sets after loading.
        ICapitalShipDefinition capitalShipDefinition;
        IFrigateDefinition frigateDefinition;
        // Of a squad or a fighter definition.
        ISquadDef squadDefinition;
        IFighterDef fighterDefinition;
        // Of a planet module definition.
        IPlanetModuleDefinition planetModuleDefinition;
        // Of a resource asteroid definition.
        IResourceAsteroidDef resourceAsteroidDefinition;
    };

    // The definition parts of a test entity (119 KB of fixed-capacity
    // records): an entity's own, or one set that many entities share.
    struct TestEntityDefinitionParts
    {
        explicit TestEntityDefinitionParts(float mass = 1.0f) { rigidBodyDefinition.SetMass(mass); }

        IOrbitBodyDefinition orbitBodyDefinition;
        IRigidBodyDefinition rigidBodyDefinition;
        IPlanetModuleDefinition planetModuleDefinition;
        IStarDefinition starDefinition;
        IRenderDefinition renderDefinition;
        IDamageDef damageDefinition;
        IBuildOverTimeDefinition buildOverTimeDefinition;
        IDebrisDef debrisDefinition;
        IShipPhysicsDefinition shipPhysicsDefinition;
        IUnitSoundDefinition unitSoundDefinition;
        IEntryVehicleDefinition entryVehicleDefinition;
        IAbilityContainerDef abilityContainerDefinition;
        IWeaponOwnerDefinition weaponOwnerDefinition;
        IAttackerDefinition attackerDefinition;
        // The weapon points of an entity that shares none.
        IWeaponOwnerMeshDefData ownWeaponPointsData;
        // A ship's own, when made from kinds (one made from a definition
        // shares the definition's).
        ICapitalShipDefinition capitalShipDefinition;
        IFrigateDefinition frigateDefinition;
        IStarBaseDef starBaseDefinition;
        IStarBaseUpgradeDef starBaseUpgradeDefinition;
        IAutoRotateDef autoRotateDefinition;
        ICannonShellDefinition cannonShellDefinition;
        IBombPlanetDefinition bombPlanetDefinition;
        ISpaceMineDef spaceMineDefinition;
        // A planet's (colonisable by default).
        IPlanetDefinition planetDefinition;
        // The ship's rank in a formation and whether it joins fleets by itself.
        IFormationMemberDefinition formationMemberDefinition;
        IFleetMemberDefinition fleetMemberDefinition;
        // The cargo ships of a trade port or refinery.
        CargoShipControllerDef cargoShipControllerDefinition;
        // A squad's and a fighter's own, when made from kinds; the squad
        // types of an entity with squads (isSquadOwner).
        ISquadDef squadDefinition;
        IFighterDef fighterDefinition;
        ISquadOwnerDef squadOwnerDefinition;
        // A resource asteroid's.
        // A resource asteroid's own, when made from kinds.
        IResourceAsteroidDef resourceAsteroidDefinition;
    };

    // The parts as an entity reaches them, built before the interfaces that
    // point at them. An entity owns its parts unless it is given a shared
    // set: a benchmark's thousands of entities, which no test changes, then
    // cost their interfaces' state alone instead of a copy of every part.
    class TestEntityDefinitions
    {
    protected:
        TestEntityDefinitions(float mass, TestEntityDefinitionParts* shared);

    private:
        std::unique_ptr<TestEntityDefinitionParts> m_pOwnParts;
        TestEntityDefinitionParts& m_Parts;

    public:
        IOrbitBodyDefinition& orbitBodyDefinition;
        IRigidBodyDefinition& rigidBodyDefinition;
        IPlanetModuleDefinition& planetModuleDefinition;
        IStarDefinition& starDefinition;
        IRenderDefinition& renderDefinition;
        IDamageDef& damageDefinition;
        IBuildOverTimeDefinition& buildOverTimeDefinition;
        IDebrisDef& debrisDefinition;
        IShipPhysicsDefinition& shipPhysicsDefinition;
        IUnitSoundDefinition& unitSoundDefinition;
        IEntryVehicleDefinition& entryVehicleDefinition;
        IAbilityContainerDef& abilityContainerDefinition;
        IWeaponOwnerDefinition& weaponOwnerDefinition;
        IAttackerDefinition& attackerDefinition;
        IWeaponOwnerMeshDefData& ownWeaponPointsData;
        ICapitalShipDefinition& capitalShipDefinition;
        IFrigateDefinition& frigateDefinition;
        IStarBaseDef& starBaseDefinition;
        IStarBaseUpgradeDef& starBaseUpgradeDefinition;
        IAutoRotateDef& autoRotateDefinition;
        ICannonShellDefinition& cannonShellDefinition;
        IBombPlanetDefinition& bombPlanetDefinition;
        ISpaceMineDef& spaceMineDefinition;
        IPlanetDefinition& planetDefinition;
        IFormationMemberDefinition& formationMemberDefinition;
        IFleetMemberDefinition& fleetMemberDefinition;
        CargoShipControllerDef& cargoShipControllerDefinition;
        ISquadDef& squadDefinition;
        IFighterDef& fighterDefinition;
        ISquadOwnerDef& squadOwnerDefinition;
        IResourceAsteroidDef& resourceAsteroidDefinition;
    };

    class TestEntity final : public Entity,
                             public TestEntityDefinitions,
                             public ISpatial,
                             public ISpatialModification,
                             public ILinearVelocity,
                             public IPlayerOwned,
                             public IChild,
                             public IParent,
                             public IOrbitBody,
                             public IOrbiter,
                             public IRigidBody,
                             public ICultureRepel,
                             public IDamage,
                             public IStar,
                             public IPlanet,
                             public ICapitalShip,
                             public IFrigate,
                             public IStarBase,
                             public IResourceAsteroid,
                             public IPlanetModule,
                             public ISquad,
                             public ICargoShip,
                             public IPlanetConnection,
                             public IOrder,
                             public IMesh,
                             public IRender,
                             public IShipPhysics,
                             public IEntryVehicle,
                             public IFormationMember,
                             public IFleetMember,
                             public IBuffContainer,
                             public IShield,
                             public IExperience,
                             public IStats,
                             public IScuttle,
                             public IBuildOverTime,
                             public IDebris,
                             public IMove,
                             public ICollidable,
                             public IHyperspace,
                             public IFighter,
                             public IUnitSound,
                             public IAbilityContainer,
                             public IAntiMatterPool,
                             public IWeaponOwner,
                             public IAttacker,
                             public IShipBuilder,
                             public IShipBuilderFactory,
                             public IStarBaseUpgrade,
                             public IAutoRotate,
                             public IMovingSound,
                             public ICannonShell,
                             public IBombPlanet,
                             public ISpaceMine,
                             public ITradePort,
                             public IRefinery,
                             public IMainViewIcon,
                             public IPipCloudContainer,
                             public IUserInterface,
                             public ISquadOwner,
                             public IModuleConstructor,
                             public TestSavedState
    {
    public:
        // The mass must be known at construction (the rigid body's inertia).
        TestEntity(unsigned kinds, float mass = 1.0f);
        // Reaching a set of definition parts it shares with other entities
        // (the parts' mass is its mass); the set must outlive it.
        TestEntity(unsigned kinds, TestEntityDefinitionParts& sharedParts);
        explicit TestEntity(TestEntityDef& def);
        // Of the game's records: a star base (its star base part), an
        // upgrade (its stages) and a cannon shell (its flight).
        explicit TestEntity(StarBaseDef& def);
        explicit TestEntity(StarBaseUpgradeDef& def);
        explicit TestEntity(CannonShellDef& def);
        ~TestEntity() override;

        unsigned GetKinds() const { return m_Kinds; }
        // A part the entity's definition does not give it (a made frigate's
        // cargo part, movement), set before the entity is used. A world
        // saves the added kinds only of an entity made from its kinds.
        void AddKinds(unsigned kinds) { m_Kinds |= kinds; }

#define KVAR_TEST_ACCESSORS(Interface, condition)                                     \
    Interface* Get##Interface##Ptr() override { return (condition) ? this : nullptr; } \
    const Interface* Get##Interface##Ptr() const override { return (condition) ? this : nullptr; }
        KVAR_TEST_ACCESSORS(ISpatial, true)
        KVAR_TEST_ACCESSORS(ISpatialModification, true)
        KVAR_TEST_ACCESSORS(ILinearVelocity, true)
        KVAR_TEST_ACCESSORS(IPlayerOwned, true)
        KVAR_TEST_ACCESSORS(IChild, !Has(TestKind::Connection))
        KVAR_TEST_ACCESSORS(IDamage, !Has(TestKind::Connection))
        KVAR_TEST_ACCESSORS(IParent, Has(TestKind::Parent | TestKind::Star | TestKind::Planet))
        KVAR_TEST_ACCESSORS(IOrbitBody, Has(TestKind::Star | TestKind::Planet))
        KVAR_TEST_ACCESSORS(IOrbiter, Has(TestKind::Orbiter))
        KVAR_TEST_ACCESSORS(IRigidBody, Has(TestKind::RigidBody))
        KVAR_TEST_ACCESSORS(ICultureRepel, Has(TestKind::CultureRepel))
        KVAR_TEST_ACCESSORS(IStar, Has(TestKind::Star))
        KVAR_TEST_ACCESSORS(IPlanet, Has(TestKind::Planet))
        KVAR_TEST_ACCESSORS(ICapitalShip, Has(TestKind::CapitalShip))
        KVAR_TEST_ACCESSORS(IFrigate, Has(TestKind::Frigate))
        KVAR_TEST_ACCESSORS(IStarBase, Has(TestKind::StarBase))
        KVAR_TEST_ACCESSORS(IResourceAsteroid, Has(TestKind::ResourceAsteroid))
        KVAR_TEST_ACCESSORS(IPlanetModule, Has(TestKind::PlanetModule))
        KVAR_TEST_ACCESSORS(ISquad, Has(TestKind::Squad))
        KVAR_TEST_ACCESSORS(ICargoShip, Has(TestKind::CargoShip))
        KVAR_TEST_ACCESSORS(IPlanetConnection, Has(TestKind::Connection))
        KVAR_TEST_ACCESSORS(IOrder, Has(TestKind::Orders))
        KVAR_TEST_ACCESSORS(IMesh, Has(TestKind::Mesh))
        KVAR_TEST_ACCESSORS(IRender, true)
        KVAR_TEST_ACCESSORS(IShipPhysics, Has(TestKind::ShipPhysics))
        KVAR_TEST_ACCESSORS(IEntryVehicle, Has(TestKind::EntryVehicle))
        // Every unit with orders can fly in a formation.
        KVAR_TEST_ACCESSORS(IFormationMember, Has(TestKind::Orders))
        // Capital ships and frigates join fleets.
        KVAR_TEST_ACCESSORS(IFleetMember, Has(TestKind::CapitalShip | TestKind::Frigate))
        KVAR_TEST_ACCESSORS(IBuffContainer, Has(TestKind::Buffs))
        KVAR_TEST_ACCESSORS(IShield, Has(TestKind::Shield))
        KVAR_TEST_ACCESSORS(IExperience, Has(TestKind::CapitalShip))
        KVAR_TEST_ACCESSORS(IStats, Has(TestKind::Damage))
        KVAR_TEST_ACCESSORS(IScuttle, Has(TestKind::Damage))
        KVAR_TEST_ACCESSORS(IDebris, Has(TestKind::Debris))
        KVAR_TEST_ACCESSORS(IBuildOverTime,
                            Has(TestKind::Damage) && Has(TestKind::StarBase | TestKind::PlanetModule))
        KVAR_TEST_ACCESSORS(IMove, Has(TestKind::Move))
        KVAR_TEST_ACCESSORS(IHyperspace, Has(TestKind::Hyperspace))
        KVAR_TEST_ACCESSORS(IFighter, Has(TestKind::Fighter))
        KVAR_TEST_ACCESSORS(IUnitSound, hasUnitSound)
        KVAR_TEST_ACCESSORS(IAbilityContainer, Has(TestKind::Abilities))
        KVAR_TEST_ACCESSORS(IAntiMatterPool, Has(TestKind::AntiMatter))
        KVAR_TEST_ACCESSORS(IWeaponOwner, Has(TestKind::Armed))
        KVAR_TEST_ACCESSORS(IAttacker, Has(TestKind::Armed))
        // Every planet and star builds ships; star bases and modules are
        // factories (a module only with a ship-factory role).
        KVAR_TEST_ACCESSORS(IShipBuilder, Has(TestKind::Planet | TestKind::Star))
        KVAR_TEST_ACCESSORS(IShipBuilderFactory, Has(TestKind::StarBase | TestKind::PlanetModule))
        KVAR_TEST_ACCESSORS(IStarBaseUpgrade, Has(TestKind::StarBaseUpgrade))
        KVAR_TEST_ACCESSORS(IAutoRotate, Has(TestKind::StarBase | TestKind::PlanetModule))
        KVAR_TEST_ACCESSORS(IMovingSound, true)
        KVAR_TEST_ACCESSORS(ICannonShell, Has(TestKind::CannonShell))
        KVAR_TEST_ACCESSORS(IBombPlanet, Has(TestKind::Bomber))
        KVAR_TEST_ACCESSORS(ISpaceMine, Has(TestKind::SpaceMine))
        KVAR_TEST_ACCESSORS(ITradePort, isTradePort)
        KVAR_TEST_ACCESSORS(IRefinery, isRefinery)
        // Main-view icons and the selection flags only when a test asks for
        // them; every orbit body holds pip clouds.
        KVAR_TEST_ACCESSORS(IMainViewIcon, hasMainViewIcon)
        KVAR_TEST_ACCESSORS(IPipCloudContainer, Has(TestKind::Star | TestKind::Planet))
        KVAR_TEST_ACCESSORS(IUserInterface, hasUserInterface)
        KVAR_TEST_ACCESSORS(ISquadOwner, isSquadOwner)
        // A frigate whose definition lists the module-building role, or one
        // the test marks.
        KVAR_TEST_ACCESSORS(IModuleConstructor, isModuleConstructor || (Has(TestKind::Frigate) && IsModuleConstructor()))
        // The kinds that collide in a gravity well.
        KVAR_TEST_ACCESSORS(ICollidable, Has(TestKind::CapitalShip | TestKind::Frigate | TestKind::StarBase |
                                             TestKind::PlanetModule | TestKind::ResourceAsteroid |
                                             TestKind::Planet | TestKind::Star))
#undef KVAR_TEST_ACCESSORS

        // ISpatial, ISpatialModification, ILinearVelocity
        const GalaxyBasis& GetBasis() const override { return basis; }
        float GetRadius() const override { return radius; }
        GalaxyBasis& GetModifiableBasis() override { return basis; }
        Vector3 GetLinearVelocity() const override
        {
            return Has(TestKind::RigidBody) ? IRigidBody::GetLinearVelocity() : linearVelocity;
        }
        // IOrbitBody
        float GetChildIconDistance() const override { return radius * 2.0f; }
        float GetVisibilityDistance() const override { return radius * 4.0f; }
        // IOrbiter, ICultureRepel, IDamage
        bool IsAffectedByGravity() const override { return isAffectedByGravity; }
        float GetBaseCultureRepelRate() const override { return baseCultureRepelRate; }
        // The tree's tests set isDead and playsDeathEffects directly; a unit
        // that died by damage answers from its damage.
        bool IsDead() const override { return isDead || IDamage::IsDead(); }
        bool ShouldPlayDeathEffects() const override
        {
            return IDamage::IsDead() ? IDamage::ShouldPlayDeathEffects() : playsDeathEffects;
        }
        bool CanRegenerate() const override { return canRegenerate && IDamage::CanRegenerate(); }
        // A capital ship whose definition has hull and shield tables takes
        // them at its level; a star base adds its upgrades' values.
        float GetBaseMaxHullPoints() const override;
        float GetBaseMaxShieldPoints() const override;
        float GetBaseHullPointRestoreRate() const override { return baseHullPointRestoreRate; }
        float GetBaseShieldPointRestoreRate() const override { return baseShieldPointRestoreRate; }
        float GetBaseArmorPoints() const override { return baseArmorPoints; }
        float GetBaseMaxShieldMitigation() const override { return baseMaxShieldMitigation; }
        float GetExperienceForDestroying() const override { return experienceForDestroying; }
        // Records the killer's ID (-1 for none).
        void OnDeath(Entity* killer) override;
        // Debris once (with death effects); the release once deathDuration
        // has passed.
        void UpdateDead(float elapsed) override;
        bool HasPersistentDamageEffects() const override { return hasPersistentDamageEffects; }
        void OnDetachedFromGalaxy() override { ++detachedFromGalaxy; }
        // IScuttle, IBuildOverTime
        std::u16string GetScuttleDisplayName() const override { return u"Unit"; }
        float GetBaseScuttleTime() const override { return baseScuttleTime; }
        float GetBaseBuildTime(Entity*) const override { return buildTime; }
        float GetBuildTime() const override { return buildTime; }
        bool CanConstructionProgress() const override { return true; }
        void OnConstructionFinished(Entity*) override { ++constructionsFinished; }
        // IExperience: what the damage model hands out is recorded, and the
        // capital ship gains it. The level the damage model sees is the
        // one the test sets.
        int GetExperienceLevelIndex() const override { return experienceLevelIndex; }
        void AddExperience(float amount) override
        {
            experience += amount;
            ICapitalShip::AddExperience(amount);
        }
        // IPlanet
        const EntityList& GetPlanetModules() const override { return planetModules; }
        const EntityList& GetResourceAsteroids() const override
        {
            return hasPlanetResources ? planetResources.GetResourceAsteroids() : resourceAsteroids;
        }
        // ICargoShip, IPlanetConnection, IMesh
        // With hasPlanetResources the planet's resources and tax factors
        // answer; otherwise the values the test sets (extractionIncome by
        // resource for every player).
        float GetTaxIncome() const override;
        float GetPopulation() const override;
        float GetExtractionIncome(int resource, int playerIndex) const override;
        float GetMaxPopulation() const override { return maxPopulation; }
        // The planet's own allegiance and bombing state unless a test sets them.
        float GetAllegiance() const override { return allegiance.value_or(IPlanet::GetAllegiance()); }
        bool HasBeenBombed() const override { return hasBeenBombed.value_or(IPlanet::HasBeenBombed()); }
        float GetTimeSinceBombed() const override { return timeSinceBombed.value_or(IPlanet::GetTimeSinceBombed()); }
        std::optional<float> allegiance;
        std::optional<bool> hasBeenBombed;
        std::optional<float> timeSinceBombed;
        // One draw: the height along the up axis in [-2000/3, 4000/3), half
        // of that for a space mine.
        float GetPopulationGrowthRate() const override { return populationGrowthRate; }
        float GetUpgradeIncomeBonus(int resource) const override
        {
            return resource >= 0 && resource < 3 ? upgradeIncome[resource] : 0.0f;
        }
        // The bonus sums the test sets, by type.
        float GetPlanetFloatBonus(PlanetBonusType::Enum type) const override
        {
            const auto found = planetFloatBonuses.find(int(type));
            return found != planetFloatBonuses.end() ? found->second : 0.0f;
        }
        float GetResourceFocusScalar(int playerIndex) const override
        {
            return playerIndex >= 0 && playerIndex < 10 ? resourceFocusScalar[playerIndex] : 0.0f;
        }
        // A module of moduleKinds (PlanetModule | Buffs without them), of the
        // planet's well, extracting on the asteroid; recorded as
        // "neutral <type> <asteroid ID>".
        Entity* BuildNeutralModule(const EntityDefName& moduleType, Entity* asteroid) override;
        // IModuleConstructor, ITradePort
        float GetBaseTradeIncomeRate() const override { return baseTradeIncomeRate; }
        // IPlanetModule, ICargoShip, IPlanetConnection, IMesh
        CargoType::Enum GetCargoType() const override { return cargoType; }
        bool CanTrade() const override { return canTrade; }
        float GetMaxCargoCapacity() const override { return maxCargoCapacity; }
        int GetMeshCategory() const override { return meshCategory; }
        Mesh* GetMesh() const override;
        Mesh* UpdateMeshState(CameraID::Enum) override { return GetMesh(); }
        bool IsMeshVisible(CameraID::Enum) const override { return hasMesh; }
        // IRender: 50 ticks a sample for stars, planets, star bases and
        // modules, 10 for the rest.
        float GetRenderRadius() const override { return radius; }
        // IShipPhysics, IHyperspace
        float GetSteeringArrivalDistance() const override { return steeringArrivalDistance; }
        // IAntiMatterPool
        float GetBaseMaxAntiMatter() const override
        {
            return baseMaxAntiMatter + UpgradeValue(StarBaseUpgradePropertyType::MaxAntiMatterPoints);
        }
        float GetBaseAntiMatterRestoreRate() const override { return baseAntiMatterRestoreRate; }
        bool CanRestoreAntiMatter() const override { return canRestoreAntiMatter; }
        // IShield
        Mesh* GetShieldMesh() const override { return shieldMesh; }
        // IFrigate: frigateDefinition (the definition's, for one made from
        // a definition) until a test points it elsewhere.
        const IFrigateDefinition* GetFrigateDef() const override { return m_pFrigateDef; }
        void SetFrigateDef(const IFrigateDefinition* definition) { m_pFrigateDef = definition; }
        // IPlanet: the type name the discovery message shows; the ruined
        // forms asked for, in order; the culture values and culture leaders
        // of the orbit body by player index.
        const char16_t* GetTypeNameStringID() const override { return planetTypeNameStringID; }
        const char16_t* planetTypeNameStringID = u"";
        void MakeRuined(int ruinType) override { ruinedForms.push_back(ruinType); }
        float GetPlayerCulture(int playerIndex) const override
        {
            const auto found = playerCulture.find(playerIndex);
            return found != playerCulture.end() ? found->second : 0.0f;
        }
        bool IsPlayerLeadingCultureOnAConnection(int playerIndex) const override
        {
            return cultureLeaders.count(playerIndex) != 0;
        }
        std::vector<int> ruinedForms;
        std::map<int, float> playerCulture;
        std::set<int> cultureLeaders;
        // A planet's mesh and shield mesh of the radii (owned by the entity).
        void SetPlanetMeshes(float meshRadius, float shieldMeshRadius);
        // A planet's owner changes run the planet's rules.
        void OnPlayerIndexChanged(int oldPlayerIndex, int reason) override;
        // IShipBuilder: a planet's own build time factor; the ships made.
        float GetBuildTimeMultiplier() const override
        {
            return Has(TestKind::Planet | TestKind::Star) ? builderBuildTimeMultiplier : FactoryBuildTimeMultiplier();
        }
        // A planet with a module record hands it the ships it builds.
        void OnShipCreated(Entity& ship) override;
        // IShipBuilderFactory: a star base builds frigates at frigateBuildRate
        // (1 / rate as its build time factor) for its player at any well.
        bool NeedsOwnedWell() const override { return !Has(TestKind::StarBase); }
        float GetFrigateBuildRate(bool) const override { return Has(TestKind::StarBase) ? frigateBuildRate : 0.0f; }
        bool IsShieldMeshReady() const override { return isShieldMeshReady; }
        // IStarBase: the hooks recorded as "trade+", "trade-", "culture", "name <index>".
        const IStarBaseDef* GetStarBaseDef() const override { return starBaseDef; }
        void OnTradePortStarted() override { starBaseEvents.push_back("trade+"); }
        void OnTradePortStopped() override { starBaseEvents.push_back("trade-"); }
        void OnCultureSpreadRateChanged() override
        {
            starBaseEvents.push_back("culture");
            IStarBase::OnCultureSpreadRateChanged();
        }
        void OnNameChosen(int nameIndex) override { starBaseEvents.push_back("name " + std::to_string(nameIndex)); }
        // IMovingSound
        Sound3D* GetMovingSound() override { return movingSound; }
        // IBombPlanet: every salvo effect is kept.
        int GetBombingLevel() const override { return bombingLevel; }
        void SpawnBombEffect(const BombEffect& effect) override { bombEffects.push_back(effect); }
        // IPlanet: upgrade paths and bonuses a test gives the planet in
        // place of its own records (not owned; none by default).
        PlanetUpgrade* GetPlanetUpgrade() override
        {
            return givenPlanetUpgrade != nullptr ? givenPlanetUpgrade : IPlanet::GetPlanetUpgrade();
        }
        const PlanetUpgrade* GetPlanetUpgrade() const override
        {
            return givenPlanetUpgrade != nullptr ? givenPlanetUpgrade : IPlanet::GetPlanetUpgrade();
        }
        PlanetBonuses* GetPlanetBonuses() override
        {
            return givenPlanetBonuses != nullptr ? givenPlanetBonuses : IPlanet::GetPlanetBonuses();
        }
        const PlanetBonuses* GetPlanetBonuses() const override
        {
            return givenPlanetBonuses != nullptr ? givenPlanetBonuses : IPlanet::GetPlanetBonuses();
        }
        PlanetUpgrade* givenPlanetUpgrade = nullptr;
        PlanetBonuses* givenPlanetBonuses = nullptr;
        // IPlanet: the module builds recorded.
        int GetCanBuildModuleStatus(const EntityDefName& moduleType, int playerIndex) const override;
        Entity* TryBuildModule(const EntityDefName& moduleType, int playerIndex, Entity* asteroid) override;
        void AddModuleConstructor(Entity& constructor) override { moduleConstructors.push_back(&constructor); }
        Entity* FindFreeAsteroid(int resourceKind) const override;
        // IFrigate: the player taken, the level kept.
        using ICapitalShip::InitializeNewShip;
        void InitializeNewShip(int playerIndex, int level) override
        {
            SetPlayerIndex(playerIndex, 0);
            newShipLevel = level;
        }
        // ISquadOwner: the command points the test gives.
        int GetMaxNumSquads() const override { return maxNumSquads; }

        // The planet's module record (UsePlanetModules), saved with the
        // planet; the slots, constructors, bonuses and culture penalty its
        // other records would give, as the test sets them; a module's own
        // planet and asteroid links; a resource asteroid's definition part.
        void UsePlanetModules();
        PlanetModules* GetModules() override { return modulesRecord; }
        const PlanetModules* GetModules() const override { return modulesRecord; }
        float GetModuleSlotCount(PlanetUpgradeModuleSlotType::Enum slotType, bool useLastQueued) const override;
        int GetMaxModuleConstructorCount() const override { return maxModuleConstructorCount; }
        float GetEnemyCultureBuildRatePenalty() const override { return enemyCultureBuildRatePenalty; }
        // IModuleConstructor: the frigate's definition lists the role.
        bool IsModuleConstructor() const override;
        using IChild::GetPlanet;
        using IPlanetModule::SetPlanet;
        PlanetModules* modulesRecord = nullptr;
        // Civilian, tactical.
        float moduleSlotCounts[2] = {};
        float lastQueuedModuleSlotCounts[2] = {};
        int maxModuleConstructorCount = 0;
        float enemyCultureBuildRatePenalty = 0.0f;

        // IWeaponOwner: weaponPointsData, else the entity's own.
        IWeaponOwnerMeshDefData* GetWeaponPointsData() override
        {
            return weaponPointsData != nullptr ? weaponPointsData : &ownWeaponPointsData;
        }
        float GetStarBaseWeaponLevel() const override { return starBaseWeaponLevel; }
        // The shared names, answered through the base the test means.
        IShipBuilder& AsShipBuilder() { return *this; }

        // IMainViewIcon: the shared rule and drawing with the switches below;
        // the layered items are one brush over the icon under iconUniqueID.
        bool IsIconVisible(CameraID::Enum cameraID) override
        {
            return IsIconVisibleByRule(*this, cameraID, iconNeedsGalaxyView, iconShownAtCulledOrbitBody);
        }
        void DrawIcon(CameraID::Enum cameraID, const Point& screenCenter, float alpha) override
        {
            DrawIconByRule(*this, cameraID, screenCenter, alpha, iconSize, iconRotates);
        }
        bool IsUnitIcon() const override { return !Has(TestKind::Star | TestKind::Planet | TestKind::ResourceAsteroid); }
        void AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int kind, float alpha) override;
        // The render visibility is the one the tests mean unqualified, and
        // the star keeps its own icon drawing beside the shared one.
        using IRender::GetVisibility;
        using IStar::DrawIcon;
        // IPipCloudContainer, IUserInterface, ISquad
        PipCloudContainer& GetPipCloudContainer() override { return pipClouds; }
        float GetMinZoomDistance() const override { return radius; }
        Brush* GetPicture() const override { return nullptr; }

        // The saved state of every interface the kinds give, in a fixed order.
        KVAR_TEST_SAVED_STATE_ACCESSORS
        using IRefinery::Save;
        using ITradePort::Save;
        void Save(Archive& archive) override;
        void Load(Archive& archive) override;
        uint32_t GetCheckSum() const override;
        void WriteCheckSumText() const override;

        GalaxyBasis basis;
        float radius = 1.0f;
        Vector3 linearVelocity;
        bool isAffectedByGravity = true;
        float baseCultureRepelRate = 0.0f;
        bool isDead = false;
        bool playsDeathEffects = false;
        EntityList planetModules;
        EntityList resourceAsteroids;
        // What a planet earns its owner per second (below 0 an upkeep), its
        // population, and what its extractors earn per resource.
        float taxIncome = 0.0f;
        float population = 0.0f;
        float extractionIncome[3] = {};
        CargoType::Enum cargoType = CargoType::Invalid;
        float maxCargoCapacity = 0.0f;
        // A connection's ends and type (a phase lane until set), the
        // connection's own: Setup sets them with the length, a test may set
        // them without it (the ends through SetEndPoints, which tells the
        // orbit bodies' connection indexes, as Setup does).
        void SetEndPoints(Entity* a, Entity* b);
        PlanetConnectionType::Enum& connectionType = IPlanetConnection::m_Type;
        bool hasMesh = false;
        // The mesh renderer's kind: 2 (a unit) unless set.
        int meshCategory = 2;
        // The mesh GetMesh gives while hasMesh; NULL: one shared by every test entity.
        Mesh* currentMesh = nullptr;
        // What the planet parts answer.
        Mesh* shieldMesh = nullptr;
        bool isShieldMeshReady = false;
        // Damage: the definition's values, what death did.
        bool canRegenerate = true;
        float baseMaxHullPoints = 0.0f;
        float baseMaxShieldPoints = 0.0f;
        float baseHullPointRestoreRate = 0.0f;
        float baseShieldPointRestoreRate = 0.0f;
        float baseArmorPoints = 0.0f;
        float baseMaxShieldMitigation = 0.0f;
        float experienceForDestroying = 0.0f;
        bool hasPersistentDamageEffects = false;
        std::vector<int> deathKillers;
        float deadTime = 0.0f;
        // Run by OnDeath after the killer is recorded.
        std::function<void()> onDeath;
        // How long a dead entity plays out its death before its release.
        float deathDuration = 0.0f;
        bool hasSpawnedDebris = false;
        int detachedFromGalaxy = 0;
        int experienceLevelIndex = 0;
        float baseScuttleTime = 0.0f;
        float buildTime = 0.0f;
        int constructionsFinished = 0;
        float experience = 0.0f;
        float steeringArrivalDistance = 0.0f;
        // The drive's own state, for tests that put a ship in a state
        // without flying there (with TestKind::Hyperspace the drive is
        // real: saved with the entity and stepped by the physics).
        HyperspaceState::Enum& hyperspaceState = IHyperspace::m_state;
        // Answers IUnitSound (its voice lines are unitSoundDefinition's).
        bool hasUnitSound = false;
        // The pool's base maximum (a star base adds its upgrades' values).
        float baseMaxAntiMatter = 0.0f;
        float baseAntiMatterRestoreRate = 0.0f;
        bool canRestoreAntiMatter = true;
        // Weapon points shared with other entities of one definition.
        IWeaponOwnerMeshDefData* weaponPointsData = nullptr;
        float starBaseWeaponLevel = 0.0f;
        // Ship building: the planet's or star's factor, a module's factor,
        // a star base's "FrigateBuildRate"; the ships the builder made.
        float builderBuildTimeMultiplier = 1.0f;
        float factoryBuildTimeMultiplier = 1.0f;
        float frigateBuildRate = 0.0f;
        std::vector<Entity*> shipsCreated;
        // Star bases, upgrades, moving sounds, bombing, planets.
        const IStarBaseDef* starBaseDef = &starBaseDefinition;
        std::vector<std::string> starBaseEvents;
        Sound3D* movingSound = nullptr;
        int bombingLevel = 0;
        std::vector<BombEffect> bombEffects;
        // "module <type> <player> <asteroid ID>".
        std::vector<std::string> planetEvents;
        // What GetCanBuildModuleStatus answers; TryBuildModule makes a planet
        // module of kinds moduleKinds.
        int buildModuleStatus = 1;
        unsigned moduleKinds = 0;
        std::vector<Entity*> moduleConstructors;
        // Free asteroids by kind (index 1 metal, 2 crystal as Resource gives them).
        std::vector<Entity*> freeMetalAsteroids;
        std::vector<Entity*> freeCrystalAsteroids;
        int newShipLevel = -1;
        // A trade port (ITradePort, answering canTrade) or a refinery
        // (IRefinery), its controller over cargoShipControllerDefinition and
        // saved with the state; set before the world is saved.
        bool isTradePort = false;
        bool canTrade = true;
        bool isRefinery = false;
        // Main-view icons, selection flags and pip clouds (saved with an
        // orbit body).
        bool hasMainViewIcon = false;
        bool iconNeedsGalaxyView = true;
        bool iconShownAtCulledOrbitBody = false;
        bool iconRotates = false;
        Point iconSize{24, 24};
        int iconUniqueID = 1;
        bool hasUserInterface = false;
        PipCloudContainer pipClouds;
        // Carries squads (ISquadOwner over squadOwnerDefinition), saved
        // with its state; its command points.
        bool isSquadOwner = false;
        int maxNumSquads = 0;
        // A frigate that builds modules (IModuleConstructor), saved with its state.
        bool isModuleConstructor = false;
        // A trade port's base income per second.
        float baseTradeIncomeRate = 0.0f;
        // A planet whose population, asteroids, extraction and tax come from
        // planetResources and TaxIncomeFactors (saved with its state), and
        // what those ask of the rest of the planet.
        bool hasPlanetResources = false;
        PlanetResources& planetResources = IPlanet::resources;
        float maxPopulation = 0.0f;
        float populationGrowthRate = 0.0f;
        float upgradeIncome[3] = {};
        std::map<int, float> planetFloatBonuses;
        float resourceFocusScalar[10] = {};

    private:
        float FactoryBuildTimeMultiplier() const
        {
            if (Has(TestKind::StarBase))
            {
                return frigateBuildRate != 0.0f ? 1.0f / frigateBuildRate : 1.0f;
            }
            return factoryBuildTimeMultiplier;
        }
        // The parts a made entity takes from its definition instead of its own.
        struct Parts
        {
            const IStarBaseUpgradeDef* upgrade = nullptr;
            const IAutoRotateDef* rotate = nullptr;
            const ICannonShellDefinition* shell = nullptr;
            const ICapitalShipDefinition* capitalShip = nullptr;
            const IFrigateDefinition* frigate = nullptr;
            const ISquadDef* squad = nullptr;
            const IFighterDef* fighter = nullptr;
            const IPlanetModuleDefinition* planetModule = nullptr;
            const IResourceAsteroidDef* resourceAsteroid = nullptr;
        };
        TestEntity(EntityDef* def, unsigned kinds, float mass, float radius, const Parts& parts,
                   TestEntityDefinitionParts* sharedParts = nullptr);

        bool Has(unsigned kinds) const { return (m_Kinds & kinds) != 0; }
        void SaveSquadParts(Archive& archive) const;
        void LoadSquadParts(Archive& archive);
        void SavePlanetModuleParts(Archive& archive) const;
        void LoadPlanetModuleParts(Archive& archive);
        void SaveResourceParts(Archive& archive) const;
        void LoadResourceParts(Archive& archive);
        float UpgradeValue(StarBaseUpgradePropertyType::Enum type) const
        {
            return Has(TestKind::StarBase) ? GetUpgradePropertyValue(type, false) : 0.0f;
        }

        unsigned m_Kinds;
        const IFrigateDefinition* m_pFrigateDef;
        std::unique_ptr<Mesh> m_PlanetMesh;
        std::unique_ptr<Mesh> m_PlanetShieldMesh;
        bool m_IsLoadingOwner = false;
    };
}
