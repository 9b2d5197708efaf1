// A galaxy holding one entity of every class the game builds: saved in both
// archive forms, loaded into a fresh galaxy and saved again, it gives the
// same bytes, the same checksum and the same sync log.

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityInterfaces.h"
#include "Game/Entity/Types/Ability.h"
#include "Game/Entity/Types/AbilityDef.h"
#include "Game/Entity/Types/Buff.h"
#include "Game/Entity/Types/BuffDef.h"
#include "Game/Entity/Types/CannonShell.h"
#include "Game/Entity/Types/CannonShellDef.h"
#include "Game/Entity/Types/CapitalShip.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/Entity/Types/Debris.h"
#include "Game/Entity/Types/DebrisDef.h"
#include "Game/Entity/Types/EmpireWindowNode.h"
#include "Game/Entity/Types/EmpireWindowNodeDef.h"
#include "Game/Entity/Types/EntryVehicle.h"
#include "Game/Entity/Types/EntryVehicleDef.h"
#include "Game/Entity/Types/Fighter.h"
#include "Game/Entity/Types/FighterDef.h"
#include "Game/Entity/Types/Fleet.h"
#include "Game/Entity/Types/FleetDef.h"
#include "Game/Entity/Types/Formation.h"
#include "Game/Entity/Types/FormationDef.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/MissionDef.h"
#include "Game/Entity/Types/Mission_AttackPlanet.h"
#include "Game/Entity/Types/Mission_BuildMines.h"
#include "Game/Entity/Types/Mission_BuildStarBase.h"
#include "Game/Entity/Types/Mission_CaptureResources.h"
#include "Game/Entity/Types/Mission_Colonize.h"
#include "Game/Entity/Types/Mission_Explore.h"
#include "Game/Entity/Types/Mission_FosterRelationships.h"
#include "Game/Entity/Types/Mission_Raid.h"
#include "Game/Entity/Types/PipCloud.h"
#include "Game/Entity/Types/PipCloudDef.h"
#include "Game/Entity/Types/Planet.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Game/Entity/Types/PlanetBonus.h"
#include "Game/Entity/Types/PlanetBonusDef.h"
#include "Game/Entity/Types/PlanetConnection.h"
#include "Game/Entity/Types/PlanetConnectionDef.h"
#include "Game/Entity/Types/Quest.h"
#include "Game/Entity/Types/QuestDef.h"
#include "Game/Entity/Types/ResourceAsteroid.h"
#include "Game/Entity/Types/ResourceAsteroidDef.h"
#include "Game/Entity/Types/SpaceMine.h"
#include "Game/Entity/Types/SpaceMineDef.h"
#include "Game/Entity/Types/Squad.h"
#include "Game/Entity/Types/SquadDef.h"
#include "Game/Entity/Types/Star.h"
#include "Game/Entity/Types/StarDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_HangarDefense.h"
#include "Game/Entity/Types/PlanetModuleOrbit_HangarDefenseDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_Refinery.h"
#include "Game/Entity/Types/PlanetModuleOrbit_RefineryDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_ShipFactory.h"
#include "Game/Entity/Types/PlanetModuleOrbit_ShipFactoryDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_Standard.h"
#include "Game/Entity/Types/PlanetModuleOrbit_StandardDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_TradePort.h"
#include "Game/Entity/Types/PlanetModuleOrbit_TradePortDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_WeaponDefense.h"
#include "Game/Entity/Types/PlanetModuleOrbit_WeaponDefenseDef.h"
#include "Game/Entity/Types/StarBase.h"
#include "Game/Entity/Types/StarBaseDef.h"
#include "Game/Entity/Types/StarBaseUpgrade.h"
#include "Game/Entity/Types/StarBaseUpgradeDef.h"
#include "Game/Entity/Types/Weapon.h"
#include "Game/Entity/Types/WeaponDef.h"
#include "Game/Research/ResearchField.h"

#include "Support/ReportCapture.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace Kvar
{
    using namespace Kvar::Test;

    namespace
    {
        // Ties an entity class and its record class to one entity type, then adds a record of that
        // type under the given name. Both steps take the same type value, so the registration and
        // the record can't drift apart. Neither class can be deduced from the parameters, so
        // callers must spell out both. The returned reference lets a caller fill in the record;
        // the callers below do so before adding the next one.
        template <class Class, class Record>
        Record& AddClass(RecordDefinitions& records, EntityType::Enum type, const char16_t* name)
        {
            records.Register<Class, Record>(type);
            return records.Add<Record>(type, name);
        }

        // One record of every class the game builds, for a game of two players.
        void AddOneOfEachClass(TestPlayerGame& game)
        {
            // The accessor test asks for player 0's SubjectA by this name, so the two must change
            // together. Neither the subject nor the player has an AddClass call: their rows in
            // CLASSES carry no definition, and the tests don't create them by name.
            game.AddSubject(u"SubjectA", ResearchField::Combat, 2);
            RecordDefinitions& records = game.Records();
            // The names given from here on are what the tests create the entities by, so each
            // definition in CLASSES must match one of them letter for letter. Most records are
            // used as they come; a few get fields set right after they are added.
            AddClass<Ability, AbilityDef>(records, EntityType::Ability, u"AbilityA");
            AddClass<Buff, BuffDef>(records, EntityType::Buff, u"BuffA");
            AddClass<Weapon, WeaponDef>(records, EntityType::Weapon, u"Weapon");
            CannonShellDef& shell = AddClass<CannonShell, CannonShellDef>(records, EntityType::CannonShell, u"ShellA");
            shell.cannonShellDef.startingSpeed = 5.0f;
            shell.cannonShellDef.maxSpeed = 20.0f;
            CapitalShipDef& capital =
                AddClass<CapitalShip, CapitalShipDef>(records, EntityType::CapitalShip, u"CapitalShipA");
            capital.capitalShipDef.MaxHullPoints.StartValue = 100.0f;
            FrigateDef& frigate = AddClass<Frigate, FrigateDef>(records, EntityType::Frigate, u"FrigateA");
            frigate.frigateDef.MaxHullPoints.SetValue(0, 100.0f);
            DebrisDef& debris = AddClass<Debris, DebrisDef>(records, EntityType::Debris, u"DebrisA");
            debris.debrisDef.averageLifetime = 30.0f;
            AddClass<EmpireWindowNode, EmpireWindowNodeDef>(records, EntityType::EmpireWindowNode, u"NodeA");
            AddClass<EntryVehicle, EntryVehicleDef>(records, EntityType::EntryVehicle, u"VehicleA");
            AddClass<Fighter, FighterDef>(records, EntityType::Fighter, u"FighterA").maxHullPoints = 10.0f;
            // A squad record refers to its fighter by definition name, so this text must stay the
            // same as the name the fighter record was added under in the call before. Renaming one
            // without the other would leave the squad with a name that no record here bears.
            AddClass<Squad, SquadDef>(records, EntityType::Squad, u"SquadA").squadDef.fighterEntityDef =
                EntityDefName(u"FighterA");
            AddClass<Fleet, FleetDef>(records, EntityType::Fleet, u"Fleet");
            AddClass<Formation, FormationDef>(records, EntityType::Formation, u"Formation");
            AddClass<PipCloud, PipCloudDef>(records, EntityType::PipCloud, u"CloudA");
            PlanetDef& planet = AddClass<Planet, PlanetDef>(records, EntityType::Planet, u"PlanetA");
            // Clearing first makes the result independent of what a new record holds: after
            // AddEmpty there is exactly one mesh entry, with a nullMeshRadius of 5. Without the
            // Clear, an entry already present would stay beside the new one.
            planet.planetDef.meshInfos.Clear();
            planet.planetDef.meshInfos.AddEmpty().nullMeshRadius = 5.0f;
            AddClass<PlanetBonus, PlanetBonusDef>(records, EntityType::PlanetBonus, u"BonusA");
            AddClass<PlanetConnection, PlanetConnectionDef>(records, EntityType::PlanetConnection, u"LaneA");
            AddClass<Quest, QuestDef>(records, EntityType::Quest, u"QuestA");
            AddClass<ResourceAsteroid, ResourceAsteroidDef>(records, EntityType::ResourceAsteroid, u"AsteroidA");
            AddClass<SpaceMine, SpaceMineDef>(records, EntityType::SpaceMine, u"MineA");
            AddClass<Star, StarDef>(records, EntityType::Star, u"StarA");
            // The chain runs from the new record to its stage list, adds one empty stage and sets
            // the upgradeTime of that stage to 1, all on the result of AddClass.
            AddClass<StarBaseUpgrade, StarBaseUpgradeDef>(records, EntityType::StarBaseUpgrade, u"UpgradeA")
                .starBaseUpgradeDef.stages.AddEmpty()
                .upgradeTime = 1.0f;
            // The module classes carry Orbit_ in their names but the entity types don't:
            // PlanetModuleOrbit_HangarDefense goes with EntityType::PlanetModuleHangarDefense.
            // CLASSES lists them by class name, with the short names given here as their
            // definitions.
            AddClass<PlanetModuleOrbit_HangarDefense, PlanetModuleOrbit_HangarDefenseDef>(
                records, EntityType::PlanetModuleHangarDefense, u"HangarA");
            AddClass<PlanetModuleOrbit_Refinery, PlanetModuleOrbit_RefineryDef>(records, EntityType::PlanetModuleRefinery,
                                                                                u"RefineryA");
            AddClass<PlanetModuleOrbit_ShipFactory, PlanetModuleOrbit_ShipFactoryDef>(
                records, EntityType::PlanetModuleShipFactory, u"FactoryA");
            AddClass<PlanetModuleOrbit_Standard, PlanetModuleOrbit_StandardDef>(records, EntityType::PlanetModuleStandard,
                                                                                u"LabA");
            AddClass<PlanetModuleOrbit_TradePort, PlanetModuleOrbit_TradePortDef>(
                records, EntityType::PlanetModuleTradePort, u"PortA");
            AddClass<PlanetModuleOrbit_WeaponDefense, PlanetModuleOrbit_WeaponDefenseDef>(
                records, EntityType::PlanetModuleWeaponDefense, u"GunA");
            AddClass<StarBase, StarBaseDef>(records, EntityType::StarBase, u"StarBaseA");
            // The mission records are named after their entity types, with no letter added at the
            // end. Three spellings meet in each call and must be kept apart: the class
            // Mission_AttackPlanet, the record Mission_AttackPlanetDef, and MissionAttackPlanet
            // for both the type and the definition name.
            AddClass<Mission_AttackPlanet, Mission_AttackPlanetDef>(records, EntityType::MissionAttackPlanet,
                                                                    u"MissionAttackPlanet");
            AddClass<Mission_CaptureResources, Mission_CaptureResourcesDef>(records, EntityType::MissionCaptureResources,
                                                                            u"MissionCaptureResources");
            AddClass<Mission_Colonize, Mission_ColonizeDef>(records, EntityType::MissionColonize, u"MissionColonize");
            AddClass<Mission_BuildStarBase, Mission_BuildStarBaseDef>(records, EntityType::MissionBuildStarBase,
                                                                      u"MissionBuildStarBase");
            AddClass<Mission_BuildMines, Mission_BuildMinesDef>(records, EntityType::MissionBuildMines,
                                                                u"MissionBuildMines");
            AddClass<Mission_Explore, Mission_ExploreDef>(records, EntityType::MissionExplore, u"MissionExplore");
            AddClass<Mission_Raid, Mission_RaidDef>(records, EntityType::MissionRaid, u"MissionRaid");
            AddClass<Mission_FosterRelationships, Mission_FosterRelationshipsDef>(
                records, EntityType::MissionFosterRelationships, u"MissionFosterRelationships");
        }

        // Every class the game builds, with the interfaces it answers. The
        // galaxy makes them from AddOneOfEachClass's records in this order;
        // the player and the research subject are the game's own.
        struct ClassInterfaces
        {
            // Labels the row in failure messages. For a row without a definition it also picks the
            // entity in the accessor test: the text Player selects player 0, and any other text
            // selects the research subject. Another row of that sort would need its own branch
            // there.
            const char* className;
            const char16_t* definition; // NULL: made by the game (player 0's)
            // Compared as one whole string with what AnsweredInterfaces builds, so order and
            // spacing count: one space between names and none at the ends. Capitals sort before
            // small letters, which is why IHUD stands before IHyperspace. Where a row spans
            // several literals they are joined with nothing in between, so every piece but the
            // last must end in a space.
            const char* interfaces;     // sorted by name
        };
        // Both tests walk this table from top to bottom. The first 37 rows have a definition and
        // pair off with the 37 AddClass calls above, though in another order; the last two are
        // reached through the game instead. A class added to the game needs both a call and a row,
        // since the tests look only at what is listed here.
        const ClassInterfaces CLASSES[] = {
            {"Star", u"StarA",
             "IAbilityContainer IArchive IBuffContainer ICheckSum IChild ICollidable IEmpireWindow "
             "IGameEvent IHUD IMainViewIcon IMesh IName IOrbitBody IParent IPing IPipCloudContainer "
             "IRender IShipBuilder ISpatial ISpatialModification IStar IUserInterface"},
            {"Planet", u"PlanetA",
             "IAbilityContainer IArchive IBuffContainer ICheckSum IChild ICollidable IEmpireWindow "
             "IGameEvent IHUD IMainViewIcon IMesh IMovingSound IName IOrbitBody IParent IPing "
             "IPipCloudContainer IPlanet IPlayerOwned IRelease IRender IScuttle IShield IShipBuilder "
             "ISpatial ISpatialModification IUserInterface"},
            {"ResourceAsteroid", u"AsteroidA",
             "IArchive ICheckSum IChild ICollidable IEmpireWindow IHUD IMainViewIcon IMesh IPing "
             "IPlayerOwned IRender IResourceAsteroid ISpatial ISpatialModification IUserInterface"},
            {"PipCloud", u"CloudA",
             "IArchive IMainViewIcon IPipCloud"},
            {"PlanetBonus", u"BonusA",
             "IArchive ICheckSum IHUD IPlanetBonus"},
            {"PlanetConnection", u"LaneA",
             "IArchive ICheckSum IPlanetConnection"},
            {"StarBaseUpgrade", u"UpgradeA",
             "IArchive ICheckSum IHUD IStarBaseUpgrade"},
            {"CapitalShip", u"CapitalShipA",
             "IAbilityContainer IAntiMatterPool IArchive IAttacker IBombPlanet IBuffContainer "
             "ICapitalShip IChangeMeshCapitalShip ICheckSum IChild ICollidable ICultureRepel IDamage "
             "IEmpireWindow IExperience IFleetMember IFormationMember IHUD IHyperspace "
             "ILinearVelocity IMainViewIcon IMesh IMissionRosterMember IMove IMovingSound IName "
             "IOrbiter IOrder IParent IPing IPlayerOwned IRelease IRender IRigidBody IScuttle IShield "
             "IShipPhysics ISpatial ISpatialModification ISquadOwner IStats IUnitSound IUserInterface "
             "IWeaponOwner"},
            {"Frigate", u"FrigateA",
             "IAbilityContainer IAntiMatterPool IArchive IAttacker IBombPlanet IBuffContainer "
             "ICargoShip IChangeMeshFrigate ICheckSum IChild ICollidable IDamage IEmpireWindow IEnvoy "
             "IFleetMember IFormationMember IFrigate IHUD IHyperspace ILinearVelocity IMainViewIcon "
             "IMesh IMissionRosterMember IModuleConstructor IMove IMovingSound IOrbiter IOrder "
             "IParent IPing IPlayerOwned IRelease IRender IRigidBody IScuttle IShield IShipPhysics "
             "ISpatial ISpatialModification ISquadOwner IStats IUnitSound IUserInterface IWeaponOwner"},
            {"Squad", u"SquadA",
             "IAbilityContainer IArchive IAttacker ICheckSum IChild IEmpireWindow IHUD IMainViewIcon "
             "IMove IOrder IParent IPing IPlayerOwned IRender IScuttle ISpatial ISquad IStats "
             "IUnitSound IUserInterface"},
            {"Fighter", u"FighterA",
             "IArchive IAttacker IBuffContainer ICheckSum IChild IDamage IFighter IHUD "
             "ILinearVelocity IMesh IMove IMovingSound IPlayerOwned IRender IRigidBody IShipPhysics "
             "ISpatial ISpatialModification IUserInterface IWeaponOwner"},
            {"CannonShell", u"ShellA",
             "IArchive ICannonShell ICheckSum IChild IEmpireWindow IHUD IMainViewIcon IMesh "
             "IPlayerOwned IRender ISpatial ISpatialModification IUserInterface"},
            {"EntryVehicle", u"VehicleA",
             "IArchive ICheckSum IChild IEntryVehicle ILinearVelocity IMesh IMove IMovingSound "
             "IRender IRigidBody IShipPhysics ISpatial ISpatialModification"},
            {"Debris", u"DebrisA",
             "IArchive ICheckSum IChild IDebris IMesh IOrbiter IPlayerOwned IRender ISpatial "
             "ISpatialModification"},
            {"SpaceMine", u"MineA",
             "IAbilityContainer IAntiMatterPool IArchive IBuffContainer ICheckSum IChild IDamage "
             "IEmpireWindow IHUD ILinearVelocity IMainViewIcon IMesh IMove IOrbiter IOrder "
             "IPlayerOwned IRender IRigidBody IScuttle IShipPhysics ISpaceMine ISpatial "
             "ISpatialModification IUnitSound IUserInterface"},
            {"Ability", u"AbilityA",
             "IAbility IArchive ICheckSum IHUD"},
            {"Buff", u"BuffA",
             "IArchive IBuff ICheckSum"},
            {"Weapon", u"Weapon",
             "IArchive ICheckSum IWeapon"},
            {"Fleet", u"Fleet",
             "IArchive IEmpireWindow IFleet IMainViewIcon IPipCloudContainer IPlayerOwned"},
            {"Formation", u"Formation",
             "IArchive IFormation"},
            {"EmpireWindowNode", u"NodeA",
             "IArchive IEmpireWindow IEmpireWindowNode IPipCloudContainer"},
            {"Quest", u"QuestA",
             "IArchive ICheckSum IQuest IRelease"},
            {"PlanetModuleOrbit_HangarDefense", u"HangarA",
             "IAbilityContainer IAntiMatterPool IArchive IAttacker IAutoRotate IBuffContainer "
             "IBuildOverTime IChangeMeshPlanetModule ICheckSum IChild ICollidable IDamage "
             "IEmpireWindow IFormationMember IHUD ILinearVelocity IMainViewIcon IMesh IOrbiter IOrder "
             "IParent IPing IPlanetModule IPlayerOwned IRelease IRender IScuttle IShield ISpatial "
             "ISpatialModification ISquadOwner IStats IUnitSound IUserInterface IWeaponOwner"},
            {"PlanetModuleOrbit_Refinery", u"RefineryA",
             "IAbilityContainer IAntiMatterPool IArchive IAutoRotate IBuffContainer IBuildOverTime "
             "IChangeMeshPlanetModule ICheckSum IChild ICollidable IDamage IEmpireWindow "
             "IFormationMember IHUD ILinearVelocity IMainViewIcon IMesh IOrbiter IOrder IParent IPing "
             "IPlanetModule IPlayerOwned IRefinery IRelease IRender IScuttle IShield ISpatial "
             "ISpatialModification IStats IUnitSound IUserInterface"},
            {"PlanetModuleOrbit_ShipFactory", u"FactoryA",
             "IAbilityContainer IAntiMatterPool IArchive IAutoRotate IBuffContainer "
             "IBuildEffectHolder IBuildOverTime IChangeMeshPlanetModule ICheckSum IChild ICollidable "
             "IDamage IEmpireWindow IFormationMember IHUD ILinearVelocity IMainViewIcon IMesh "
             "IOrbiter IOrder IParent IPing IPlanetModule IPlayerOwned IRelease IRender IScuttle "
             "IShield IShipBuilderFactory ISpatial ISpatialModification IStats IUnitSound "
             "IUserInterface"},
            {"PlanetModuleOrbit_Standard", u"LabA",
             "IAbilityContainer IAntiMatterPool IArchive IAutoRotate IBuffContainer IBuildOverTime "
             "IChangeMeshPlanetModule ICheckSum IChild ICollidable IDamage IEmpireWindow "
             "IFormationMember IHUD ILinearVelocity IMainViewIcon IMesh IOrbiter IOrder IParent IPing "
             "IPlanetModule IPlayerOwned IRelease IRender IScuttle IShield ISpatial "
             "ISpatialModification IStats IUnitSound IUserInterface"},
            {"PlanetModuleOrbit_TradePort", u"PortA",
             "IAbilityContainer IAntiMatterPool IArchive IAutoRotate IBuffContainer IBuildOverTime "
             "IChangeMeshPlanetModule ICheckSum IChild ICollidable IDamage IEmpireWindow "
             "IFormationMember IHUD ILinearVelocity IMainViewIcon IMesh IOrbiter IOrder IParent IPing "
             "IPlanetModule IPlayerOwned IRelease IRender IScuttle IShield ISpatial "
             "ISpatialModification IStats ITradePort IUnitSound IUserInterface"},
            {"PlanetModuleOrbit_WeaponDefense", u"GunA",
             "IAbilityContainer IAntiMatterPool IArchive IAttacker IAutoRotate IBuffContainer "
             "IBuildOverTime IChangeMeshPlanetModule ICheckSum IChild ICollidable IDamage "
             "IEmpireWindow IFormationMember IHUD ILinearVelocity IMainViewIcon IMesh IOrbiter IOrder "
             "IParent IPing IPlanetModule IPlayerOwned IRelease IRender IScuttle IShield ISpatial "
             "ISpatialModification IStats IUnitSound IUserInterface IWeaponOwner"},
            {"StarBase", u"StarBaseA",
             "IAbilityContainer IAntiMatterPool IArchive IAttacker IAutoRotate IBuffContainer "
             "IBuildEffectHolder IBuildOverTime IChangeMeshStarBase ICheckSum IChild ICollidable "
             "ICultureRepel IDamage IEmpireWindow IFormationMember IHUD ILinearVelocity IMainViewIcon "
             "IMesh IMove IName IOrbiter IOrder IParent IPing IPlayerOwned IRelease IRender "
             "IRigidBody IScuttle IShield IShipBuilderFactory IShipPhysics ISpatial "
             "ISpatialModification ISquadOwner IStarBase IStats ITradePort IUnitSound IUserInterface "
             "IWeaponOwner"},
            {"Mission_AttackPlanet", u"MissionAttackPlanet",
             "IArchive ICheckSum IMission IMissionAttackPlanet"},
            {"Mission_CaptureResources", u"MissionCaptureResources",
             "IArchive ICheckSum IMission IMissionCaptureResources"},
            {"Mission_Colonize", u"MissionColonize",
             "IArchive ICheckSum IMission IMissionColonize"},
            {"Mission_BuildStarBase", u"MissionBuildStarBase",
             "IArchive ICheckSum IMission IMissionBuildStarBase"},
            {"Mission_BuildMines", u"MissionBuildMines",
             "IArchive ICheckSum IMission IMissionBuildMines"},
            {"Mission_Explore", u"MissionExplore",
             "IArchive ICheckSum IMission"},
            {"Mission_Raid", u"MissionRaid",
             "IArchive ICheckSum IMission IMissionRaid"},
            {"Mission_FosterRelationships", u"MissionFosterRelationships",
             "IArchive ICheckSum IMission IMissionFosterRelationships"},
            {"Player", nullptr,
             "IArchive ICheckSum IPlayer"},
            {"ResearchSubject", nullptr,
             "IArchive ICheckSum IHUD IPlayerOwned IResearchSubject"},
        };

        // The interfaces whose accessor answers, sorted by name and
        // space-separated; the const and non-const accessor of each must agree.
        std::string AnsweredInterfaces(Entity& entity)
        {
            // A set sorts the names and holds each one once, so the result doesn't depend on the
            // order in which KVAR_ENTITY_INTERFACES lists them. Rearranging that list leaves the
            // expected strings in CLASSES valid.
            std::set<std::string> names;
// Pastes the interface name into the accessor's name, so IArchive becomes GetIArchivePtr, and
// turns the same name into the text that goes into the set. The cast to a const reference selects
// the const overload, and the plain call selects the other. They are compared before the null
// test, so an accessor that answers in only one of the two forms fails under its name whether or
// not it gets into the set.
#define KVAR_ANSWERS(Name)                                                                   \
    EXPECT_EQ(static_cast<const Entity&>(entity).Get##Name##Ptr(), entity.Get##Name##Ptr()) << #Name; \
    if (entity.Get##Name##Ptr() != nullptr)                                                  \
    {                                                                                        \
        names.insert(#Name);                                                                 \
    }
#define KVAR_X(Interface) KVAR_ANSWERS(Interface)
// Entries of this form bring a name and a type; the accessor is built from the name alone, so the
// type is dropped.
#define KVAR_XN(Name, Type) KVAR_ANSWERS(Name)
            // Expands to one comparison and one null test for each interface in the list. An
            // interface added to the list is checked with no change here, but the row of every
            // class that answers it must then gain its name. The helper macros are undefined
            // straight after, so their short names don't reach the code below.
            KVAR_ENTITY_INTERFACES(KVAR_X, KVAR_XN)
#undef KVAR_XN
#undef KVAR_X
#undef KVAR_ANSWERS
            std::string text;
            for (const std::string& name : names)
            {
                // The separator goes before each name but the first, so IArchive, IBuff and
                // ICheckSum become "IArchive IBuff ICheckSum". The parentheses matter: without
                // them the + would bind to the space first, the empty branch would add nothing,
                // and text would stay empty to the end.
                text += (text.empty() ? "" : " ") + name;
            }
            return text;
        }
    }

    TEST(EveryEntityClass, AGalaxyWithOneOfEachSavesLoadsAndSavesAlike)
    {
        // Locals are destroyed in reverse order, so declaring the capture before the holder keeps
        // it in place until the game is gone, even when a test ends before its explicit reset.
        ReportCapture capture;
        // The game goes first: what its entities say of their missing
        // meshes as they go is not this test's business.
        std::optional<TestPlayerGame> holder(std::in_place);
        // This reference, and world below, may be used only while the optional holds the game;
        // after the reset neither may be touched.
        TestPlayerGame& game = *holder;
        AddOneOfEachClass(game);
        // The records and the subject are in place before the start, and the entities are created
        // after it. Create goes by definition name, so the records have to come first. The rows of
        // CLASSES without a definition are left to the game itself.
        game.Start(2);
        TestWorld& world = game.World();
        for (const ClassInterfaces& row : CLASSES)
        {
            if (row.definition != nullptr)
            {
                // A class that can't be created is reported by name and the loop goes on, so one
                // run shows all that fail. The pointer is only tested against null and not kept:
                // the entity is wanted in the world, for the save below.
                EXPECT_NE(nullptr, world.Create(row.definition)) << row.className;
            }
        }
        // The meshes the records name are not there; what the classes say of
        // that is theirs to test.
        capture.TakeAll();
        ExpectSaveLoadSave(world);
        // Has to come before the last TakeAll; otherwise what the entities report while being
        // destroyed would arrive after the capture had been emptied.
        holder.reset();
        capture.TakeAll();
    }

    // Each class answers exactly the accessors of its interfaces: code asks
    // an entity what it can do only through them. A pip cloud derives from
    // ICheckSum and a star from IRelease, yet neither answers that accessor.
    TEST(EveryEntityClass, EachClassAnswersTheAccessorsOfItsInterfacesAndNoOther)
    {
        // The set-up is that of the test above, but no archive is involved: each row's entity is
        // fetched and its answers are compared at once. The test removes none of the entities it
        // made for earlier rows before it creates the next.
        ReportCapture capture;
        std::optional<TestPlayerGame> holder(std::in_place);
        TestPlayerGame& game = *holder;
        AddOneOfEachClass(game);
        game.Start(2);
        for (const ClassInterfaces& row : CLASSES)
        {
            Entity* entity = nullptr;
            if (row.definition != nullptr)
            {
                entity = game.World().Create(row.definition);
            }
            else if (std::string(row.className) == "Player")
            {
                // The condition above wraps the name in a std::string to compare the text; two
                // plain char pointers would be compared by address.
                entity = game.World().GetPlayer(0);
            }
            else
            {
                // Reached by the ResearchSubject row alone, the one other row without a
                // definition. SubjectEntity gives a reference, so its address is taken to fit the
                // pointer the other branches fill. The name is the one added in AddOneOfEachClass.
                entity = &game.SubjectEntity(0, u"SubjectA");
            }
            // A null entity ends the test here, as the next line reads through the pointer. Rows
            // further down are then not looked at.
            ASSERT_NE(nullptr, entity) << row.className;
            // Comparing whole strings catches a missing interface and an extra one alike. If a pip
            // cloud answered ICheckSum, the left side would read "IArchive ICheckSum IMainViewIcon
            // IPipCloud" and differ from its row, though every listed name was there. A mismatch
            // is noted and the loop moves on to the next class.
            EXPECT_EQ(AnsweredInterfaces(*entity), row.interfaces) << row.className;
        }
        // Takes what was reported while the entities were created and questioned; the call after
        // the reset takes what the game reports as it ends. Neither batch is checked, as this test
        // is about the accessors alone.
        capture.TakeAll();
        holder.reset();
        capture.TakeAll();
    }
}
