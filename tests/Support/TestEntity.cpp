/*
 * Builds a single entity class that carries the game's interfaces all at once, with kind bits and
 * a few flags deciding which of them take part. The constructors reduce a game definition to
 * kinds, mass, radius and definition parts, which the interface bases then point to. Save and Load
 * walk the active parts in one shared order, and GetCheckSum adds up many of the same parts. The
 * remaining methods answer game queries from values the test sets or from the real records, and
 * log the calls a test wants to see.
 */
#include "Support/TestEntity.h"

#include "Engine/Window/PaintItems.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/OrbitBodyConnectionIndex.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Galaxy/Galaxy.h"
#include "Support/StandInEntities.h"
#include "Support/TestWorld.h"
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Entity/Types/CannonShellDef.h"
#include "Game/Entity/Types/StarBaseDef.h"
#include "Game/Entity/Types/StarBaseUpgradeDef.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Support/TaxIncomeFactors.h"
#include "Game/Entity/Support/PlanetModuleRoleType.h"

#include <algorithm>

namespace Kvar::Test
{
    namespace
    {
        // Entities built from kinds alone share this single definition. It is made on the first
        // call and lives to the end of the program, so a change to it would show in all of them.
        EntityDef& TestDef()
        {
            static StandInDef def;
            return def;
        }

        // One slow bit is enough: Star with RigidBody gives 50, RigidBody alone gives 10, and so
        // does a kinds value of 0. The constructor asks once, so kinds added later do not change
        // the rate.
        int TicksPerBasisSample(unsigned kinds)
        {
            const unsigned slow = TestKind::Star | TestKind::Planet | TestKind::StarBase | TestKind::PlanetModule;
            return (kinds & slow) != 0 ? 50 : 10;
        }

    }

    // Exactly one source of parts is used. Without shared parts the entity makes and owns its own;
    // with them nothing is allocated, the mass argument goes unused and the shared object must
    // outlive the entity. The other members are references into the chosen parts, so a test that
    // edits one edits what the interface reads. Members are initialized in declaration order, so
    // m_pOwnParts and m_Parts have to be declared before those references.
    TestEntityDefinitions::TestEntityDefinitions(float mass, TestEntityDefinitionParts* shared)
        : m_pOwnParts(shared == nullptr ? std::make_unique<TestEntityDefinitionParts>(mass) : nullptr)
        , m_Parts(shared != nullptr ? *shared : *m_pOwnParts)
        , orbitBodyDefinition(m_Parts.orbitBodyDefinition)
        , rigidBodyDefinition(m_Parts.rigidBodyDefinition)
        , planetModuleDefinition(m_Parts.planetModuleDefinition)
        , starDefinition(m_Parts.starDefinition)
        , renderDefinition(m_Parts.renderDefinition)
        , damageDefinition(m_Parts.damageDefinition)
        , buildOverTimeDefinition(m_Parts.buildOverTimeDefinition)
        , debrisDefinition(m_Parts.debrisDefinition)
        , shipPhysicsDefinition(m_Parts.shipPhysicsDefinition)
        , unitSoundDefinition(m_Parts.unitSoundDefinition)
        , entryVehicleDefinition(m_Parts.entryVehicleDefinition)
        , abilityContainerDefinition(m_Parts.abilityContainerDefinition)
        , weaponOwnerDefinition(m_Parts.weaponOwnerDefinition)
        , attackerDefinition(m_Parts.attackerDefinition)
        , ownWeaponPointsData(m_Parts.ownWeaponPointsData)
        , capitalShipDefinition(m_Parts.capitalShipDefinition)
        , frigateDefinition(m_Parts.frigateDefinition)
        , starBaseDefinition(m_Parts.starBaseDefinition)
        , starBaseUpgradeDefinition(m_Parts.starBaseUpgradeDefinition)
        , autoRotateDefinition(m_Parts.autoRotateDefinition)
        , cannonShellDefinition(m_Parts.cannonShellDefinition)
        , bombPlanetDefinition(m_Parts.bombPlanetDefinition)
        , spaceMineDefinition(m_Parts.spaceMineDefinition)
        , planetDefinition(m_Parts.planetDefinition)
        , formationMemberDefinition(m_Parts.formationMemberDefinition)
        , fleetMemberDefinition(m_Parts.fleetMemberDefinition)
        , cargoShipControllerDefinition(m_Parts.cargoShipControllerDefinition)
        , squadDefinition(m_Parts.squadDefinition)
        , fighterDefinition(m_Parts.fighterDefinition)
        , squadOwnerDefinition(m_Parts.squadOwnerDefinition)
        , resourceAsteroidDefinition(m_Parts.resourceAsteroidDefinition)
    {
    }

    // The definition parts are a base as well, and must be declared ahead of the interfaces, since
    // these take the addresses of its references. A null entry in parts falls back to the entity's
    // own definition. The sample rate is worked out from the kinds argument and not from m_Kinds,
    // because members are initialized only after all bases are.
    TestEntity::TestEntity(EntityDef* def, unsigned kinds, float mass, float radius, const Parts& parts,
                           TestEntityDefinitionParts* sharedParts)
        : Entity(def)
        , TestEntityDefinitions(mass, sharedParts)
        , IPlayerOwned(this)
        , IChild(this)
        , IParent(this)
        , IOrbitBody(this, &orbitBodyDefinition)
        , IRigidBody(this, &rigidBodyDefinition)
        , ICultureRepel(this)
        , IDamage(this, &damageDefinition)
        , IStar(this, &starDefinition)
        , IPlanet(this, &planetDefinition)
        , ICapitalShip(this, parts.capitalShip != nullptr ? parts.capitalShip : &capitalShipDefinition)
        , IStarBase(this)
        , IResourceAsteroid(this, parts.resourceAsteroid != nullptr ? parts.resourceAsteroid : &resourceAsteroidDefinition)
        , IPlanetModule(this, parts.planetModule != nullptr ? parts.planetModule : &planetModuleDefinition)
        , ISquad(this, parts.squad != nullptr ? parts.squad : &squadDefinition)
        , ICargoShip(this)
        , IOrder(this)
        , IRender(this, TicksPerBasisSample(kinds), &renderDefinition)
        , IShipPhysics(this, &shipPhysicsDefinition)
        , IEntryVehicle(this, &entryVehicleDefinition)
        , IFormationMember(this, &formationMemberDefinition)
        , IFleetMember(this, &fleetMemberDefinition)
        , IBuffContainer(this)
        , IScuttle(this)
        , IBuildOverTime(this, &buildOverTimeDefinition)
        , IDebris(&debrisDefinition)
        , IMove(this)
        , ICollidable(this)
        , IHyperspace(this)
        , IFighter(this, parts.fighter != nullptr ? parts.fighter : &fighterDefinition)
        , IUnitSound(&unitSoundDefinition)
        , IAbilityContainer(&abilityContainerDefinition, this)
        , IAntiMatterPool(this)
        , IWeaponOwner(this, &weaponOwnerDefinition)
        , IAttacker(this, &attackerDefinition, false)
        , IShipBuilder(this)
        , IStarBaseUpgrade(this, parts.upgrade != nullptr ? parts.upgrade : &starBaseUpgradeDefinition)
        , IAutoRotate(this, parts.rotate != nullptr ? parts.rotate : &autoRotateDefinition)
        , IMovingSound(this)
        , ICannonShell(this, parts.shell != nullptr ? parts.shell : &cannonShellDefinition)
        , IBombPlanet(this, &bombPlanetDefinition)
        , ISpaceMine(this, &spaceMineDefinition)
        , ITradePort(this, &cargoShipControllerDefinition)
        , IRefinery(this, &cargoShipControllerDefinition)
        , ISquadOwner(this, &squadOwnerDefinition)
        , IModuleConstructor(this)
        , radius(radius)
        , m_Kinds(kinds)
        , m_pFrigateDef(parts.frigate != nullptr ? parts.frigate : &frigateDefinition)
    {
        connectionType = PlanetConnectionType::PhaseLane;
    }

    TestEntity::TestEntity(unsigned kinds, float mass) : TestEntity(&TestDef(), kinds, mass, 1.0f, Parts()) {}

    // The mass passed on here only fills the argument: the rigid body definition in the shared
    // parts already holds it.
    TestEntity::TestEntity(unsigned kinds, TestEntityDefinitionParts& sharedParts)
        : TestEntity(&TestDef(), kinds, sharedParts.rigidBodyDefinition.GetMass(), 1.0f, Parts(), &sharedParts)
    {
    }

    // Parts is filled by position, starting with upgrade, rotate and shell, so the auto rotate
    // definition has to stay second. The star base definition is set in the body, because
    // IStarBase takes nothing but the entity in its constructor.
    TestEntity::TestEntity(StarBaseDef& def)
        : TestEntity(&def, TestKind::StarBase | TestKind::Damage | TestKind::Buffs, 1.0f, 1.0f,
                     Parts{nullptr, &def.autoRotateDef, nullptr})
    {
        starBaseDef = &def.starBaseDef;
    }

    TestEntity::TestEntity(StarBaseUpgradeDef& def)
        : TestEntity(&def, TestKind::StarBaseUpgrade, 1.0f, 1.0f, Parts{&def.starBaseUpgradeDef, nullptr, nullptr})
    {
    }

    TestEntity::TestEntity(CannonShellDef& def)
        : TestEntity(&def, TestKind::CannonShell, 1.0f, 1.0f, Parts{nullptr, nullptr, &def.cannonShellDef})
    {
    }

    // Turns a definition's type into the parts its entity starts with. A type not listed gives 0,
    // an entity with no kind switched on, rather than an error.
    unsigned KindsOf(EntityType::Enum type)
    {
        switch (type)
        {
        case EntityType::Star:
            return TestKind::Star;
        case EntityType::Planet:
            return TestKind::Planet;
        case EntityType::CapitalShip:
            return TestKind::CapitalShip | TestKind::RigidBody | TestKind::Orders | TestKind::CultureRepel;
        case EntityType::Frigate:
            return TestKind::Frigate | TestKind::RigidBody | TestKind::Orders;
        case EntityType::StarBase:
            return TestKind::StarBase;
        case EntityType::ResourceAsteroid:
            return TestKind::ResourceAsteroid;
        // The module types all become the same kind, so what sets a trade port or a refinery apart
        // is not carried over here; isTradePort and isRefinery say that.
        case EntityType::PlanetModuleHangarDefense:
        case EntityType::PlanetModuleShipFactory:
        case EntityType::PlanetModuleStandard:
        case EntityType::PlanetModuleTradePort:
        case EntityType::PlanetModuleRefinery:
        case EntityType::PlanetModuleSpaceMine:
        case EntityType::PlanetModuleUserAbilityModule:
        case EntityType::PlanetModuleWeaponDefense:
            return TestKind::PlanetModule;
        case EntityType::Squad:
            return TestKind::Squad | TestKind::Parent | TestKind::Damage | TestKind::Orders;
        case EntityType::Fighter:
            return TestKind::Fighter | TestKind::Damage | TestKind::Armed;
        case EntityType::SpaceMine:
            return TestKind::SpaceMine | TestKind::RigidBody;
        case EntityType::CannonShell:
            return TestKind::CannonShell;
        case EntityType::PlanetConnection:
            return TestKind::Connection;
        case EntityType::EntryVehicle:
            return TestKind::EntryVehicle | TestKind::Move | TestKind::ShipPhysics | TestKind::RigidBody;
        default:
            return 0;
        }
    }

    // The names and their order mirror Write, so a field added to one has to be added to the
    // other.
    void TestEntityDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Float(u"mass", mass);
        io.Float(u"radius", radius);
    }

    void TestEntityDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        io.Float(u"mass", mass);
        io.Float(u"radius", radius);
    }

    // Mass and radius are taken at this moment, so the definition must have been read before the
    // entity is made. The first three parts stay null and fall back to the entity's own; the
    // others point into def, which therefore has to outlive the entity.
    TestEntity::TestEntity(TestEntityDef& def)
        : TestEntity(&def, KindsOf(def.type), def.mass, def.radius,
                     Parts{nullptr, nullptr, nullptr, &def.capitalShipDefinition, &def.frigateDefinition,
                           &def.squadDefinition, &def.fighterDefinition, &def.planetModuleDefinition,
                           &def.resourceAsteroidDefinition})
    {
    }

    // Both ends are in place before the index hears of the change. An end may be null, and
    // GetCheckSum then counts it as 0.
    void TestEntity::SetEndPoints(Entity* a, Entity* b)
    {
        m_pEndPointA = a;
        m_pEndPointB = b;
        OrbitBodyConnectionIndex::NoteConnectionsChanged();
    }

    // A capital ship takes its hull from the definition's value at its level, but only if the
    // start value is not negative. A start value of 0 still counts as given, while -1 leads to the
    // test's baseMaxHullPoints plus the star base upgrade value, the path the other kinds take as
    // well.
    float TestEntity::GetBaseMaxHullPoints() const
    {
        const ICapitalShipDefinition* def = GetCapitalShipDef();
        return Has(TestKind::CapitalShip) && def->MaxHullPoints.StartValue >= 0.0f
                   ? def->MaxHullPoints.GetValueAtLevel(GetExperienceLevel())
                   : baseMaxHullPoints + UpgradeValue(StarBaseUpgradePropertyType::MaxHullPoints);
    }

    // Decided by the shield's own start value, apart from the hull: a capital ship can have its
    // hull from the definition and its shield from baseMaxShieldPoints.
    float TestEntity::GetBaseMaxShieldPoints() const
    {
        const ICapitalShipDefinition* def = GetCapitalShipDef();
        return Has(TestKind::CapitalShip) && def->MaxShieldPoints.StartValue >= 0.0f
                   ? def->MaxShieldPoints.GetValueAtLevel(GetExperienceLevel())
                   : baseMaxShieldPoints + UpgradeValue(StarBaseUpgradePropertyType::MaxShieldPoints);
    }

    // The interfaces are base classes, and those are destroyed only after this body ends. Cleanup
    // that needs several of them at once therefore belongs here, where one part can still reach
    // another through the entity.
    TestEntity::~TestEntity()
    {
        // The squad links go both ways: they are cut while every part still stands.
        if (GetIFighterPtr() != nullptr)
        {
            IFighter::OnDestroy();
        }
        if (GetISquadPtr() != nullptr)
        {
            ISquad::OnDestroy();
        }
        if (GetISquadOwnerPtr() != nullptr)
        {
            ISquadOwner::OnDestroy();
        }
        // Children still listed leave here, before the interfaces that hold them go.
        RemoveAllChildren();
        // Whatever orders are left go quietly with the entity.
        IOrder::DetachFromEntity(this);
        // The world frees the weapon entities itself.
        ForgetWeapons();
        StopMovingSounds();
    }

    Mesh* TestEntity::GetMesh() const
    {
        // One mesh stands for every test entity's.
        static Mesh mesh{Mesh::TextureOptions()};
        // hasMesh wins over currentMesh: when it is false, a mesh that was set is not returned
        // either. The fallback mesh is shared between entities, so it must not be changed for the
        // sake of one of them; SetPlanetMeshes makes separate meshes for that reason.
        if (!hasMesh)
        {
            return nullptr;
        }
        return currentMesh != nullptr ? currentMesh : &mesh;
    }

    // Common fields come first, then each part that is switched on. The kinds themselves are not
    // written, so the entity that loads must already have been made with the same kinds, or Load
    // will ask for a different run of parts. A new part needs the same condition and the same
    // place in both methods.
    void TestEntity::Save(Archive& archive)
    {
        int playerIndex = GetPlayerIndex();
        archive.WriteInt(u"playerIndex", playerIndex);
        GalaxyBasis savedBasis = basis;
        archive.WriteObject(u"basis", savedBasis);
        float savedRadius = radius;
        archive.WriteFloat(u"radius", savedRadius);
        bool dead = isDead;
        archive.WriteBool(u"isDead", dead);
        if (GetIChildPtr() != nullptr)
        {
            IChild::Save(archive);
        }
        if (GetIParentPtr() != nullptr)
        {
            IParent::Save(archive);
        }
        if (GetIOrbitBodyPtr() != nullptr)
        {
            IOrbitBody::Save(archive);
        }
        if (GetIRigidBodyPtr() != nullptr)
        {
            IRigidBody::Save(archive);
        }
        if (GetIPlanetConnectionPtr() != nullptr)
        {
            IPlanetConnection::Save(archive);
        }
        if (GetIStarPtr() != nullptr)
        {
            IStar::Save(archive);
        }
        if (GetIPlanetPtr() != nullptr)
        {
            IPlanet::Save(archive);
        }
        if (GetIBuffContainerPtr() != nullptr)
        {
            IBuffContainer::Save(archive);
        }
        if (Has(TestKind::Debris))
        {
            IDebris::Save(archive);
        }
        if (Has(TestKind::Damage))
        {
            IDamage::Save(archive);
            IStats::Save(archive);
            ArchiveWriter io{archive};
            // The same transfer is called with a reader in Load, where it has to change the
            // entity, hence the cast in this const method. With a writer it goes the other way.
            const_cast<TestEntity*>(this)->TransferScuttle(io);
            if (GetIBuildOverTimePtr() != nullptr)
            {
                IBuildOverTime::Save(archive);
            }
        }
        // Ship physics has no condition of its own and travels with movement. An entity that has
        // the physics kind but no IMove writes neither, and Load and GetCheckSum follow the same
        // rule.
        if (GetIMovePtr() != nullptr)
        {
            IMove::Save(archive);
            IShipPhysics::Save(archive);
        }
        if (GetIHyperspacePtr() != nullptr)
        {
            IHyperspace::Save(archive);
        }
        if (GetIOrderPtr() != nullptr)
        {
            IOrder::Save(archive);
        }
        if (GetIEntryVehiclePtr() != nullptr)
        {
            IEntryVehicle::Save(archive);
        }
        if (Has(TestKind::AntiMatter))
        {
            // As with scuttling, one transfer serves both directions and the cast lets a const
            // entity call it.
            ArchiveWriter io{archive};
            const_cast<TestEntity*>(this)->TransferAntiMatter(io);
        }
        if (Has(TestKind::Abilities))
        {
            IAbilityContainer::Save(archive);
        }
        if (Has(TestKind::Armed))
        {
            IWeaponOwner::Save(archive);
            IAttacker::Save(archive);
        }
        if (GetIShipBuilderPtr() != nullptr)
        {
            archive.WriteObject(u"shipBuilder", const_cast<TestEntity&>(*this).AsShipBuilder());
        }
        if (GetICapitalShipPtr() != nullptr)
        {
            ICapitalShip::Save(archive);
        }
        if (Has(TestKind::StarBase))
        {
            IStarBase::Save(archive);
        }
        if (Has(TestKind::StarBaseUpgrade))
        {
            IStarBaseUpgrade::Save(archive);
        }
        if (Has(TestKind::CannonShell))
        {
            ICannonShell::Save(archive);
        }
        if (Has(TestKind::Bomber))
        {
            IBombPlanet::Save(archive);
        }
        if (Has(TestKind::SpaceMine))
        {
            ISpaceMine::Save(archive);
        }
        if (GetIFormationMemberPtr() != nullptr)
        {
            IFormationMember::Save(archive);
        }
        if (GetIFleetMemberPtr() != nullptr)
        {
            IFleetMember::Save(archive);
        }
        if (Has(TestKind::CargoShip))
        {
            // The cargo type stands for the definition's: the parent's
            // typed lists file a ship by it.
            int savedCargoType = cargoType;
            archive.WriteInt(u"cargoType", savedCargoType);
            ICargoShip::Save(archive);
        }
        if (Has(TestKind::PlanetModule | TestKind::StarBase))
        {
            // Which ports it has decides which controllers follow.
            unsigned ports = (isTradePort ? 1u : 0u) | (isRefinery ? 2u : 0u);
            // Bit 1 is the trade port and bit 2 the refinery: a refinery alone gives 2, both give
            // 3 and neither gives 0. Load needs this before it can tell which of the two
            // controllers to read.
            archive.WriteUnsignedInt(u"cargoShipPorts", ports);
        }
        if (isTradePort)
        {
            ITradePort::Save(archive);
        }
        if (isRefinery)
        {
            IRefinery::Save(archive);
        }
        // These three go last and in this order, as they do in Load. They hold the parts that hang
        // on flags as well as kinds, and write each flag just before the data it announces.
        SaveSquadParts(archive);
        SavePlanetModuleParts(archive);
        SaveResourceParts(archive);
    }

    // Fills an entity that already exists; no part is switched on here by kind. Flags such as
    // isTradePort, isSquadOwner and isModuleConstructor are overwritten by the saved ones before
    // the part that depends on them is read.
    void TestEntity::Load(Archive& archive)
    {
        int playerIndex = -1;
        archive.ReadInt(u"playerIndex", playerIndex);
        // The owner a save restores is no change of hands.
        m_IsLoadingOwner = true;
        // A change of player index reaches OnPlayerIndexChanged, which for a planet would run the
        // owner change logic. The flag holds that back for this one call, and has to be lowered
        // right after it so that later changes of owner count again.
        SetPlayerIndex(playerIndex, 0);
        m_IsLoadingOwner = false;
        archive.ReadObject(u"basis", basis);
        archive.ReadFloat(u"radius", radius);
        archive.ReadBool(u"isDead", isDead);
        if (GetIChildPtr() != nullptr)
        {
            IChild::Load(archive);
        }
        if (GetIParentPtr() != nullptr)
        {
            IParent::Load(archive);
        }
        if (GetIOrbitBodyPtr() != nullptr)
        {
            IOrbitBody::Load(archive);
        }
        if (GetIRigidBodyPtr() != nullptr)
        {
            IRigidBody::Load(archive);
        }
        if (GetIPlanetConnectionPtr() != nullptr)
        {
            IPlanetConnection::Load(archive);
        }
        if (GetIStarPtr() != nullptr)
        {
            IStar::Load(archive);
        }
        if (GetIPlanetPtr() != nullptr)
        {
            IPlanet::Load(archive);
        }
        if (GetIBuffContainerPtr() != nullptr)
        {
            IBuffContainer::Load(archive);
        }
        if (Has(TestKind::Debris))
        {
            IDebris::Load(archive);
        }
        if (Has(TestKind::Damage))
        {
            IDamage::Load(archive);
            IStats::Load(archive);
            ArchiveReader io{archive};
            TransferScuttle(io);
            if (GetIBuildOverTimePtr() != nullptr)
            {
                IBuildOverTime::Load(archive);
            }
        }
        if (GetIMovePtr() != nullptr)
        {
            IMove::Load(archive);
            IShipPhysics::Load(archive);
        }
        if (GetIHyperspacePtr() != nullptr)
        {
            IHyperspace::Load(archive);
        }
        if (GetIOrderPtr() != nullptr)
        {
            IOrder::Load(archive);
        }
        if (GetIEntryVehiclePtr() != nullptr)
        {
            IEntryVehicle::Load(archive);
        }
        if (Has(TestKind::AntiMatter))
        {
            ArchiveReader io{archive};
            TransferAntiMatter(io);
        }
        if (Has(TestKind::Abilities))
        {
            IAbilityContainer::Load(archive);
        }
        if (Has(TestKind::Armed))
        {
            IWeaponOwner::Load(archive);
            IAttacker::Load(archive);
        }
        if (GetIShipBuilderPtr() != nullptr)
        {
            archive.ReadObject(u"shipBuilder", AsShipBuilder());
        }
        if (GetICapitalShipPtr() != nullptr)
        {
            ICapitalShip::Load(archive);
        }
        if (Has(TestKind::StarBase))
        {
            IStarBase::Load(archive);
        }
        if (Has(TestKind::StarBaseUpgrade))
        {
            IStarBaseUpgrade::Load(archive);
        }
        if (Has(TestKind::CannonShell))
        {
            ICannonShell::Load(archive);
        }
        if (Has(TestKind::Bomber))
        {
            IBombPlanet::Load(archive);
        }
        if (Has(TestKind::SpaceMine))
        {
            ISpaceMine::Load(archive);
        }
        if (GetIFormationMemberPtr() != nullptr)
        {
            IFormationMember::Load(archive);
        }
        if (GetIFleetMemberPtr() != nullptr)
        {
            IFleetMember::Load(archive);
        }
        if (Has(TestKind::CargoShip))
        {
            // The number is checked before it becomes an enum value: anything below Invalid, or
            // from EnumSize upwards, turns into Invalid. The type is in place before the cargo
            // ship part loads, in the same order as it was saved.
            int savedCargoType = CargoType::Invalid;
            archive.ReadInt(u"cargoType", savedCargoType);
            cargoType = savedCargoType >= CargoType::Invalid && savedCargoType < CargoType::EnumSize
                            ? CargoType::Enum(savedCargoType)
                            : CargoType::Invalid;
            ICargoShip::Load(archive);
        }
        if (Has(TestKind::PlanetModule | TestKind::StarBase))
        {
            unsigned ports = 0;
            archive.ReadUnsignedInt(u"cargoShipPorts", ports);
            // Both flags are set from the bits, whatever they were before: a value of 2 clears
            // isTradePort and sets isRefinery, and then only the refinery's data is read below.
            isTradePort = (ports & 1u) != 0;
            isRefinery = (ports & 2u) != 0;
        }
        if (isTradePort)
        {
            ITradePort::Load(archive);
        }
        if (isRefinery)
        {
            IRefinery::Load(archive);
        }
        LoadSquadParts(archive);
        LoadPlanetModuleParts(archive);
        LoadResourceParts(archive);
    }

    void TestEntity::AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int, float alpha)
    {
        // Adds a single centered white brush over the icon rectangle this entity has for the
        // camera, with alpha as its opacity. The key is iconUniqueID, by which a test can
        // recognize the item in the list.
        list.key = iconUniqueID;
        list.AddBrush(Kvar::BrushInfo(nullptr, IMainViewIcon::GetVisibility(cameraID).iconRectangle,
                                      Color(1.0f, 1.0f, 1.0f, alpha),
                                BrushDrawMode::Centered));
    }

    // The constructor and resources flags are no kinds either.
    void TestEntity::SaveResourceParts(Archive& archive) const
    {
        if (Has(TestKind::ResourceAsteroid))
        {
            IResourceAsteroid::Save(archive);
        }
        // Written for every entity, since Load has to know whether constructor data follows. It is
        // the field and not the answer of IsModuleConstructor, so a frigate that builds only by
        // its role writes false here; its constructor data goes with the module parts.
        bool constructor = isModuleConstructor;
        archive.WriteBool(u"isModuleConstructor", constructor);
        if (isModuleConstructor)
        {
            IModuleConstructor::Save(archive);
        }
        if (Has(TestKind::Planet))
        {
            // The resources themselves are saved with the planet.
            bool resources = hasPlanetResources;
            archive.WriteBool(u"hasPlanetResources", resources);
        }
    }

    void TestEntity::LoadResourceParts(Archive& archive)
    {
        if (Has(TestKind::ResourceAsteroid))
        {
            IResourceAsteroid::Load(archive);
        }
        // The saved flag replaces the current one first, and the new value decides whether there
        // is constructor data to read.
        archive.ReadBool(u"isModuleConstructor", isModuleConstructor);
        if (isModuleConstructor)
        {
            IModuleConstructor::Load(archive);
        }
        if (Has(TestKind::Planet))
        {
            archive.ReadBool(u"hasPlanetResources", hasPlanetResources);
        }
    }

    // hasPlanetResources chooses between the game's real calculation and the plain number a test
    // has set. The population and extraction getters switch on the same flag, so the three always
    // answer from the same source.
    float TestEntity::GetTaxIncome() const
    {
        return hasPlanetResources ? TaxIncomeFactors::OfPlanet(*this).GetTotal() : taxIncome;
    }

    float TestEntity::GetPopulation() const
    {
        return hasPlanetResources ? planetResources.GetPopulation() : population;
    }

    float TestEntity::GetExtractionIncome(int resource, int playerIndex) const
    {
        if (hasPlanetResources)
        {
            return planetResources.GetExtractionIncome(resource, playerIndex);
        }
        // Only 0, 1 and 2 index the array; -1 or 3 gives 0 instead of reading outside it. The
        // player index plays no part in this branch, so every player sees the same income.
        return resource >= 0 && resource < 3 ? extractionIncome[resource] : 0.0f;
    }

    // Logs the request and then builds the module for real if the galaxy is a TestWorld. The
    // module becomes a child of this planet and, when a resource asteroid is given, the extractor
    // of that asteroid.
    Entity* TestEntity::BuildNeutralModule(const EntityDefName& moduleType, Entity* asteroid)
    {
        std::string type;
        for (const char16_t* c = moduleType.GetText(); *c != 0; ++c)
        {
            // Each UTF-16 unit is cut down to a char, which keeps ASCII names intact; tests that
            // compare the log need names within that range.
            type += char(*c);
        }
        // Logged before anything can fail, so the request shows even if nothing is built. A type
        // named Mine on the asteroid with ID 7 gives "neutral Mine 7", and without an asteroid
        // "neutral Mine -1".
        planetEvents.push_back("neutral " + type + " " +
                               std::to_string(asteroid != nullptr ? asteroid->GetEntityID() : -1));
        // The cast gives null both for an entity without a galaxy and for a galaxy of another
        // class, so one check covers both.
        TestWorld* world = dynamic_cast<TestWorld*>(GetGalaxy());
        if (world == nullptr)
        {
            return nullptr;
        }
        TestEntity& module = world->Create(moduleKinds != 0 ? moduleKinds : TestKind::PlanetModule | TestKind::Buffs);
        module.SetParent(this);
        // The module extracts what its asteroid holds. With no asteroid, or an entity that is not
        // a resource asteroid, the type is Invalid and the attachment below is skipped as well.
        module.planetModuleDefinition.resourceExtractionType =
            asteroid != nullptr && asteroid->GetIResourceAsteroidPtr() != nullptr
                ? Resource::Enum(asteroid->GetIResourceAsteroidPtr()->GetResource())
                : Resource::Invalid;
        if (IResourceAsteroid* iAsteroid = asteroid != nullptr ? asteroid->GetIResourceAsteroidPtr() : nullptr)
        {
            iAsteroid->AttachExtractor(&module);
        }
        return &module;
    }

    // The owner flag is no kind: it is saved so that a load makes an owner again.
    void TestEntity::SaveSquadParts(Archive& archive) const
    {
        bool owner = isSquadOwner;
        archive.WriteBool(u"isSquadOwner", owner);
        if (isSquadOwner)
        {
            ISquadOwner::Save(archive);
        }
        if (Has(TestKind::Squad))
        {
            ISquad::Save(archive);
        }
        if (Has(TestKind::Fighter))
        {
            IFighter::Save(archive);
        }
    }

    void TestEntity::LoadSquadParts(Archive& archive)
    {
        // The saved flag comes first because it decides whether owner data follows. It replaces
        // whatever the test had set, so an entity made without the flag can become an owner here.
        archive.ReadBool(u"isSquadOwner", isSquadOwner);
        if (isSquadOwner)
        {
            ISquadOwner::Load(archive);
        }
        if (Has(TestKind::Squad))
        {
            ISquad::Load(archive);
        }
        if (Has(TestKind::Fighter))
        {
            IFighter::Load(archive);
        }
    }

    // The module record is no kind either: a flag says whether one follows.
    void TestEntity::SavePlanetModuleParts(Archive& archive) const
    {
        if (Has(TestKind::Planet))
        {
            // The record itself is saved with the planet.
            bool hasModules = modulesRecord != nullptr;
            archive.WriteBool(u"hasModules", hasModules);
        }
        if (Has(TestKind::PlanetModule))
        {
            IPlanetModule::Save(archive);
        }
        // The constructor data of a frigate is written whatever its role, without a flag, so Load
        // needs to know nothing but the kind.
        if (Has(TestKind::Frigate))
        {
            IModuleConstructor::Save(archive);
        }
    }

    void TestEntity::LoadPlanetModuleParts(Archive& archive)
    {
        if (Has(TestKind::Planet))
        {
            bool hasModules = false;
            archive.ReadBool(u"hasModules", hasModules);
            if (hasModules)
            {
                // This only points modulesRecord at the planet's own modules, which the planet
                // part has already loaded by now. A saved false leaves the pointer as it is and
                // does not take a record away.
                UsePlanetModules();
            }
        }
        if (Has(TestKind::PlanetModule))
        {
            IPlanetModule::Load(archive);
        }
        if (Has(TestKind::Frigate))
        {
            IModuleConstructor::Load(archive);
        }
    }

    // Switches the planet from having no module record to the one inside its IPlanet part. The
    // pointer owns nothing, and one that is already set is kept, so a second call does no harm to
    // a record the test chose.
    void TestEntity::UsePlanetModules()
    {
        if (modulesRecord == nullptr)
        {
            modulesRecord = &(IPlanet::modules);
        }
    }

    // Ships are listed in the order they were created, as plain pointers that are good only while
    // the ship lives. The ship is offered to the module record only if the planet uses one.
    void TestEntity::OnShipCreated(Entity& ship)
    {
        shipsCreated.push_back(&ship);
        if (modulesRecord != nullptr)
        {
            modulesRecord->AddModuleConstructor(ship);
        }
    }

    float TestEntity::GetModuleSlotCount(PlanetUpgradeModuleSlotType::Enum slotType, bool useLastQueued) const
    {
        // The slot type is an index into the arrays below, so only the two types that have a count
        // may pass; any other has 0 slots.
        if (slotType != PlanetUpgradeModuleSlotType::Civilian && slotType != PlanetUpgradeModuleSlotType::Tactical)
        {
            return 0.0f;
        }
        return useLastQueued ? lastQueuedModuleSlotCounts[slotType] : moduleSlotCounts[slotType];
    }

    // Either the test's flag or the frigate role is enough. The constructor sets m_pFrigateDef for
    // every entity, not just for frigates, so the role is asked of the definition without a look
    // at the kinds.
    bool TestEntity::IsModuleConstructor() const
    {
        return isModuleConstructor ||
               (m_pFrigateDef != nullptr && m_pFrigateDef->HasRole(FrigateRoleType::ModuleConstructor));
    }

    // A plain sum in unsigned arithmetic, which wraps by rule: a player index of -1 is added as
    // 4294967295 and so lowers the sum by 1. The order of the parts does not matter, but
    // differences in two parts can cancel out. Child, star and hyperspace parts are saved yet not
    // added here, so equal sums do not prove that those agree.
    uint32_t TestEntity::GetCheckSum() const
    {
        uint32_t sum = GetSpatialCheckSum(*this) + uint32_t(GetPlayerIndex());
        if (GetIParentPtr() != nullptr)
        {
            sum += IParent::GetCheckSum();
        }
        if (GetIOrbitBodyPtr() != nullptr)
        {
            sum += IOrbitBody::GetCheckSum();
        }
        if (GetIPipCloudContainerPtr() != nullptr)
        {
            sum += pipClouds.GetCheckSum();
        }
        if (GetIRigidBodyPtr() != nullptr)
        {
            sum += IRigidBody::GetCheckSum();
        }
        if (GetIPlanetConnectionPtr() != nullptr)
        {
            // Swapping the two end entities leaves their share unchanged, as only the sum of the
            // IDs goes in. A missing end adds 0.
            sum += uint32_t(m_pEndPointA != nullptr ? m_pEndPointA->GetEntityID() : 0) +
                   uint32_t(m_pEndPointB != nullptr ? m_pEndPointB->GetEntityID() : 0) +
                   IPlanetConnection::GetCheckSum(IPlanetConnection::Side::A) +
                   IPlanetConnection::GetCheckSum(IPlanetConnection::Side::B);
        }
        if (GetIBuffContainerPtr() != nullptr)
        {
            sum += IBuffContainer::GetCheckSum();
        }
        if (Has(TestKind::Debris))
        {
            sum += IDebris::GetCheckSum();
        }
        if (Has(TestKind::Damage))
        {
            sum += IDamage::GetCheckSum() + IStats::GetCheckSum();
            if (GetIBuildOverTimePtr() != nullptr)
            {
                sum += IBuildOverTime::GetCheckSum();
            }
        }
        if (GetIMovePtr() != nullptr)
        {
            sum += IMove::GetCheckSum() + IShipPhysics::GetCheckSum();
        }
        if (GetIOrderPtr() != nullptr)
        {
            sum += IOrder::GetCheckSum();
        }
        if (GetIEntryVehiclePtr() != nullptr)
        {
            sum += IEntryVehicle::GetCheckSum();
        }
        if (Has(TestKind::AntiMatter))
        {
            sum += IAntiMatterPool::GetCheckSum();
        }
        if (Has(TestKind::Abilities))
        {
            sum += IAbilityContainer::GetCheckSum();
        }
        if (Has(TestKind::Armed))
        {
            sum += IWeaponOwner::GetCheckSum() + IAttacker::GetCheckSum();
        }
        if (GetIShipBuilderPtr() != nullptr)
        {
            sum += IShipBuilder::GetCheckSum();
        }
        if (GetICapitalShipPtr() != nullptr)
        {
            sum += ICapitalShip::GetCheckSum();
        }
        if (GetIPlanetPtr() != nullptr)
        {
            sum += IPlanet::GetCheckSum();
        }
        if (Has(TestKind::StarBase))
        {
            sum += IStarBase::GetCheckSum();
        }
        if (Has(TestKind::StarBaseUpgrade))
        {
            sum += IStarBaseUpgrade::GetCheckSum();
        }
        if (Has(TestKind::CannonShell))
        {
            sum += ICannonShell::GetCheckSum();
        }
        if (Has(TestKind::Bomber))
        {
            sum += IBombPlanet::GetCheckSum();
        }
        if (Has(TestKind::SpaceMine))
        {
            sum += ISpaceMine::GetCheckSum();
        }
        if (GetIFormationMemberPtr() != nullptr)
        {
            sum += IFormationMember::GetCheckSum();
        }
        if (GetIFleetMemberPtr() != nullptr)
        {
            sum += IFleetMember::GetCheckSum();
        }
        if (Has(TestKind::CargoShip))
        {
            sum += ICargoShip::GetCheckSum();
        }
        // From here on flags and kinds are mixed: a squad owner, module constructor or refinery is
        // known by its flag alone and can be of any kind.
        if (isSquadOwner)
        {
            sum += ISquadOwner::GetCheckSum();
        }
        if (Has(TestKind::Squad))
        {
            sum += ISquad::GetCheckSum();
        }
        if (Has(TestKind::Fighter))
        {
            sum += IFighter::GetCheckSum();
        }
        if (Has(TestKind::ResourceAsteroid))
        {
            sum += IResourceAsteroid::GetCheckSum();
        }
        if (isModuleConstructor)
        {
            sum += IModuleConstructor::GetCheckSum();
        }
        if (isRefinery)
        {
            sum += IRefinery::GetCheckSum();
        }
        return sum;
    }

    // Writes text for fewer parts than GetCheckSum adds up, so two sums can differ while this text
    // is the same. The difference then lies in a part that is not listed here.
    void TestEntity::WriteCheckSumText() const
    {
        if (GetIBuffContainerPtr() != nullptr)
        {
            IBuffContainer::WriteCheckSumText();
        }
        if (Has(TestKind::Damage))
        {
            IDamage::WriteCheckSumText();
        }
        if (GetIMovePtr() != nullptr)
        {
            IMove::WriteCheckSumText();
            IShipPhysics::WriteCheckSumText();
        }
        if (GetICapitalShipPtr() != nullptr)
        {
            ICapitalShip::WriteCheckSumText();
        }
    }

    void TestEntity::OnDeath(Entity* killer)
    {
        // Recorded before the callback, which can therefore already read its own death from the
        // list. A death without a killer is listed as -1.
        deathKillers.push_back(killer != nullptr ? killer->GetEntityID() : -1);
        if (onDeath)
        {
            onDeath();
        }
    }

    void TestEntity::UpdateDead(float elapsed)
    {
        // A wreck shows no smoke or fire of the hull it had.
        ClearPersistentDamageEffects();
        // The time runs on without a galaxy too, though debris and release then wait until there
        // is one.
        deadTime += elapsed;
        Galaxy* galaxy = GetGalaxy();
        if (galaxy == nullptr)
        {
            return;
        }
        // Debris comes at most once. The flag is raised before the galaxy is called, so a nested
        // update could not spawn it again, and it stays down while death effects are not to be
        // played, so the question is asked anew on the next step.
        if (!hasSpawnedDebris && ShouldPlayDeathEffects())
        {
            hasSpawnedDebris = true;
            galaxy->SpawnDebris(*this);
        }
        // With a duration of 1.0 and steps of 0.4, the times are 0.4, 0.8 and 1.2, and the third
        // step releases the entity. Debris is handled above, so a duration of 0 still leaves time
        // for it. The release comes last because the galaxy may free the entity, after which no
        // member may be touched.
        if (deadTime >= deathDuration)
        {
            galaxy->ReleaseEntity(*this);
        }
    }

    // Gives the planet two meshes of its own, so that setting their radii does not alter the mesh
    // the entities share. The unique pointers own them, while currentMesh and shieldMesh only
    // point there. A second call frees the earlier pair, so pointers fetched from before it must
    // not be kept.
    void TestEntity::SetPlanetMeshes(float meshRadius, float shieldMeshRadius)
    {
        m_PlanetMesh = std::make_unique<Mesh>(Mesh::TextureOptions());
        m_PlanetMesh->GetData().SetBoundingRadius(meshRadius);
        m_PlanetShieldMesh = std::make_unique<Mesh>(Mesh::TextureOptions());
        m_PlanetShieldMesh->GetData().SetBoundingRadius(shieldMeshRadius);
        currentMesh = m_PlanetMesh.get();
        hasMesh = true;
        // The meshes alone are not enough: the kinds switch on the parts that show them, and
        // hasMesh lets GetMesh return one.
        AddKinds(TestKind::Mesh | TestKind::Shield);
        shieldMesh = m_PlanetShieldMesh.get();
    }

    void TestEntity::OnPlayerIndexChanged(int oldPlayerIndex, int reason)
    {
        // The planet's owner logic runs only for planets, and not while Load restores the owner.
        if (Has(TestKind::Planet) && !m_IsLoadingOwner)
        {
            IPlanet::OnPlayerOwnerChanged(oldPlayerIndex, reason);
        }
    }

    // Answers with the status the test has set, whatever the module type or player.
    int TestEntity::GetCanBuildModuleStatus(const EntityDefName&, int) const { return buildModuleStatus; }

    // Logs the request, then creates the module. Unlike BuildNeutralModule it sets no parent,
    // attaches no extractor and leaves out the buffs kind by default; the player index goes into
    // the log only.
    Entity* TestEntity::TryBuildModule(const EntityDefName& moduleType, int playerIndex, Entity* asteroid)
    {
        std::string type;
        for (const char16_t* c = moduleType.GetText(); *c != 0; ++c)
        {
            type += char(*c);
        }
        // For a type named Mine, player 2 and no asteroid the entry reads "module Mine 2 -1".
        // Without a TestWorld the entry is still made, but the lists of free asteroids stay as
        // they are.
        planetEvents.push_back("module " + type + " " + std::to_string(playerIndex) + " " +
                               std::to_string(asteroid != nullptr ? asteroid->GetEntityID() : -1));
        Galaxy* galaxy = GetGalaxy();
        TestWorld* world = dynamic_cast<TestWorld*>(galaxy);
        if (world == nullptr)
        {
            return nullptr;
        }
        // A built extractor takes its asteroid.
        std::erase(freeMetalAsteroids, asteroid);
        // The asteroid is removed from both lists, so the caller need not say which resource it
        // holds. Where it is not listed nothing happens.
        std::erase(freeCrystalAsteroids, asteroid);
        return &world->Create(moduleKinds != 0 ? moduleKinds : TestKind::PlanetModule);
    }

    Entity* TestEntity::FindFreeAsteroid(int resourceKind) const
    {
        // Any resource other than metal is looked up among the crystal asteroids. The first in the
        // list is returned and not removed, so repeated calls give the same asteroid until
        // TryBuildModule takes it; an empty list gives null.
        const std::vector<Entity*>& free = resourceKind == Resource::Metal ? freeMetalAsteroids : freeCrystalAsteroids;
        return free.empty() ? nullptr : free.front();
    }
}
