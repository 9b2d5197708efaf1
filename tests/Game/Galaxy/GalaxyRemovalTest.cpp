// Once the release flush is over, nothing in the galaxy keeps a released
// entity: no type list, no system list, no index entry, and no entity that
// pointed at it. The entities are the game's own classes made from records
// through the galaxy's pool; a read of a destroyed one fails the sanitizer
// build.

#include "Engine/Math/Vector3.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntityPool.h"
#include "Game/Entity/Interfaces/FrigateRoleCounts.h"
#include "Game/Entity/Interfaces/FrigateRoles.h"
#include "Game/Entity/Interfaces/IBuff.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/ICargoShip.h"
#include "Game/Entity/Interfaces/IRefinery.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IResourceAsteroid.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Support/PlanetResourceSetupInfo.h"
#include "Game/Entity/Interfaces/CombatTestSetup.h"
#include "Game/Entity/Types/Ability.h"
#include "Game/Entity/Types/AbilityDef.h"
#include "Game/Entity/Types/Buff.h"
#include "Game/Entity/Types/BuffDef.h"
#include "Game/Entity/Types/Fighter.h"
#include "Game/Entity/Types/FighterDef.h"
#include "Game/Entity/Types/Fleet.h"
#include "Game/Entity/Types/FleetDef.h"
#include "Game/Entity/Types/Formation.h"
#include "Game/Entity/Types/FormationDef.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/Planet.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_Refinery.h"
#include "Game/Entity/Types/PlanetModuleOrbit_RefineryDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_Standard.h"
#include "Game/Entity/Types/PlanetModuleOrbit_StandardDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_TradePort.h"
#include "Game/Entity/Types/PlanetModuleOrbit_TradePortDef.h"
#include "Game/Entity/Types/Player.h"
#include "Game/Entity/Types/PlayerDef.h"
#include "Game/Entity/Types/ResourceAsteroid.h"
#include "Game/Entity/Types/ResourceAsteroidDef.h"
#include "Game/Entity/Types/Squad.h"
#include "Game/Entity/Types/SquadDef.h"
#include "Game/Entity/Types/Star.h"
#include "Game/Entity/Types/StarDef.h"
#include "Game/Entity/Types/Weapon.h"
#include "Game/Entity/Types/WeaponDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSystem.h"

#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Support/PointMeshFolder.h"
#include "Support/RecordDefinitions.h"
#include "Support/ReportCapture.h"
#include "Support/TestGalaxy.h"
#include "Support/TestGalaxyRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // A started galaxy over a pool of the classes the records registered.
        // It goes with every entity released through its own flush.
        class RemovalGalaxy final : public Galaxy
        {
        public:
            RemovalGalaxy() : Galaxy(&pool)
            {
                pool.SetPoolCapacities();
                StartUpSystems();
            }

            ~RemovalGalaxy() override
            {
                FlushCreatedEntities();
                for (int type = 0; type < EntityType::EnumSize; ++type)
                {
                    for (Entity* entity : *GetEntityListOfType(EntityType::Enum(type)))
                    {
                        ReleaseEntity(*entity);
                    }
                }
                ProcessReleases();
                {
                    // The players' shut-down announces the active player's reset.
                    ReportCapture announcement;
                    Shutdown(false);
                    announcement.TakeAll();
                }
                pool.FreeAll();
            }

            // Made and registered at once, as a flush at the end of a tick would.
            template <class Class>
            Class& Make(const char16_t* name)
            {
                Entity* entity = CreateEntity(EntityDefName(name));
                FlushCreatedEntities();
                return dynamic_cast<Class&>(*entity);
            }

            void Release(Entity& entity)
            {
                ReleaseEntity(entity);
                ProcessReleases();
            }

            EntityPool pool;
        };

        // The galaxy's lists that still hold the entity, by name; its address
        // is only compared, never read.
        std::vector<std::string> ListsHolding(const Galaxy& galaxy, const Entity* gone)
        {
            std::vector<std::string> holders;
            const auto check = [&](const std::string& name, const EntityList& list) {
                for (const Entity* entity : list)
                {
                    if (entity == gone)
                    {
                        holders.push_back(name);
                        return;
                    }
                }
            };
            for (int type = 0; type < EntityType::EnumSize; ++type)
            {
                check("type " + std::to_string(type), *galaxy.GetEntityListOfType(EntityType::Enum(type)));
            }
            check("orbit bodies", *galaxy.GetOrbitBodyEntities());
            const GalaxySystems& systems = *galaxy.GetSystems();
            check("attackers", systems.attack.GetAttackerList());
            check("planet bombers", systems.bombPlanet.GetBombPlanetEntities());
            check("buff containers", systems.buffs.GetBuffContainers());
            check("containers with added buffs", systems.buffs.GetContainersWithAddedBuffs());
            check("cannon shells", systems.cannonShells.GetCannonShells());
            check("cargo ships", systems.cargo.GetCargoShips());
            check("dead", systems.damage.GetDeadEntities());
            check("damage updater", systems.damage.GetDamageUpdater().GetEntities());
            check("debris updater", systems.debris.GetDebrisUpdater().GetEntities());
            check("movers", systems.moves.GetEntities());
            check("ships in hyperspace", systems.orbit.GetShipsInHyperspace());
            check("orbiters", systems.orbit.GetOrbitersAffectedByGravity());
            check("orbit system bodies", systems.orbit.GetOrbitBodies());
            check("order holders", systems.orders.GetEntities());
            check("modules", systems.planetModules.GetEntities());
            check("moving sounds", systems.soundPositions.GetEntities());
            check("spatial", systems.spatial.GetEntities());
            check("squad owners", systems.squads.GetSquadOwners());
            check("antimatter pools", systems.antiMatterPools.GetAntiMatterPoolList());
            return holders;
        }

        // A planet "PlanetA" with room for civilian modules "ModuleA" and
        // its resource asteroids "AsteroidA"; a carrier with room for one
        // squad of fighters; a trade port "PortA" and a cargo frigate
        // "CargoA"; frigates of roles "ScoutA", "LightGuardA" and
        // "EnvoyTwiceA"; a frigate "FrigateA" and a buff "BuffAimed" that a unit
        // may hold aimed at another; the game's "Fleet" and "Formation".
        class GalaxyRemovalTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                meshes.Add("HullA", {}, 10.0f);
                records.Register<Frigate, FrigateDef>(EntityType::Frigate);
                records.Register<Squad, SquadDef>(EntityType::Squad);
                records.Register<Fighter, FighterDef>(EntityType::Fighter);
                records.Register<Weapon, WeaponDef>(EntityType::Weapon);
                records.Register<Ability, AbilityDef>(EntityType::Ability);
                records.Register<Buff, BuffDef>(EntityType::Buff);
                records.Register<PlanetModuleOrbit_TradePort, PlanetModuleOrbit_TradePortDef>(
                    EntityType::PlanetModuleTradePort);
                records.Register<Planet, PlanetDef>(EntityType::Planet);
                records.Register<PlanetModuleOrbit_Standard, PlanetModuleOrbit_StandardDef>(
                    EntityType::PlanetModuleStandard);
                records.Register<ResourceAsteroid, ResourceAsteroidDef>(EntityType::ResourceAsteroid);
                records.Register<Fleet, FleetDef>(EntityType::Fleet);
                records.Register<Formation, FormationDef>(EntityType::Formation);
                records.Register<Kvar::Player, PlayerDef>(EntityType::Player);
                records.Register<Star, StarDef>(EntityType::Star);
                records.Register<PlanetModuleOrbit_Refinery, PlanetModuleOrbit_RefineryDef>(
                    EntityType::PlanetModuleRefinery);
                records.Add<PlayerDef>(EntityType::Player, u"RaceA");
                records.Add<StarDef>(EntityType::Star, u"StarA");
                PlanetDef& planet = records.Add<PlanetDef>(EntityType::Planet, u"PlanetA");
                planet.orbitBodyDef.hyperspaceExitRadius = 3000.0f;
                planet.orbitBodyDef.moveAreaRadius = 6000.0f;
                PlanetUpgradePathDef& civilian =
                    planet.planetDef.planetUpgradeDef.GetPath(PlanetUpgradePathType::CivilianModules);
                civilian.stages.AddEmpty() = PlanetUpgradePathStageDef(PlanetUpgradePathType::CivilianModules);
                civilian.stages[0].maxModuleSlotCount[PlanetUpgradeModuleSlotType::Civilian] = 4.0f;
                civilian.stages[0].maxHealth = 1000.0f;
                PlanetModuleOrbit_StandardDef& module =
                    records.Add<PlanetModuleOrbit_StandardDef>(EntityType::PlanetModuleStandard, u"ModuleA");
                module.planetModuleDef.planetUpgradeSlotType = PlanetUpgradeModuleSlotType::Civilian;
                module.planetModuleDef.maxHullPoints = 100.0f;
                module.maxAntiMatter = 0.0f;
                PlanetModuleOrbit_StandardDef& extractor =
                    records.Add<PlanetModuleOrbit_StandardDef>(EntityType::PlanetModuleStandard, u"ExtractorA");
                extractor.planetModuleDef.planetUpgradeSlotType = PlanetUpgradeModuleSlotType::Civilian;
                extractor.planetModuleDef.planetModuleRoleType = PlanetModuleRoleType::METALEXTRACTOR;
                extractor.planetModuleDef.resourceExtractionType = Resource::Metal;
                extractor.planetModuleDef.maxHullPoints = 100.0f;
                PlanetModuleOrbit_RefineryDef& refinery =
                    records.Add<PlanetModuleOrbit_RefineryDef>(EntityType::PlanetModuleRefinery, u"RefineryA");
                refinery.planetModuleDef.planetUpgradeSlotType = PlanetUpgradeModuleSlotType::Civilian;
                refinery.planetModuleDef.planetModuleRoleType = PlanetModuleRoleType::REFINERY;
                refinery.planetModuleDef.maxHullPoints = 100.0f;
                FrigateDef& carrier = records.Add<FrigateDef>(EntityType::Frigate, u"FrigateCarrier");
                carrier.frigateDef.MaxHullPoints.SetAllLevels(100.0f);
                carrier.maxNumCommandPoints = 1;
                carrier.squadOwnerDef.squadTypes[0].squadTypeEntityDef = EntityDefName(u"SquadA");
                MeshNameInfo<10>& mesh = carrier.changeMeshDef.meshNameInfos.AddEmpty();
                mesh.meshName = u"HullA";
                mesh.criteriaType = MeshLevelSourceType::None;
                records.Add<SquadDef>(EntityType::Squad, u"SquadA");
                records.Add<FighterDef>(EntityType::Fighter, u"FighterA");
                records.Add<FighterDef>(EntityType::Fighter, u"FighterArmed").weaponOwnerDef.m_weaponDefs.Add(Gun(5.0f));
                records.Add<WeaponDef>(EntityType::Weapon, u"Weapon");
                records.Add<AbilityDef>(EntityType::Ability, u"AbilityA");
                records.Add<FrigateDef>(EntityType::Frigate, u"FrigateA").frigateDef.MaxHullPoints.SetAllLevels(100.0f);
                // Frigates of roles for the owned frigates' role counts: one
                // role, two, and one listed twice.
                const std::pair<const char16_t*, std::vector<FrigateRoleType::Enum>> roleFrigates[] = {
                    {u"ScoutA", {FrigateRoleType::Scout}},
                    {u"LightGuardA", {FrigateRoleType::Light, FrigateRoleType::AntiFighter}},
                    {u"EnvoyTwiceA", {FrigateRoleType::Envoy, FrigateRoleType::Envoy}},
                };
                for (const auto& [name, roles] : roleFrigates)
                {
                    FrigateDef& frigate = records.Add<FrigateDef>(EntityType::Frigate, name);
                    frigate.frigateDef.MaxHullPoints.SetAllLevels(100.0f);
                    for (FrigateRoleType::Enum role : roles)
                    {
                        frigate.frigateDef.roles.Add(role);
                    }
                }
                FrigateDef& cargo = records.Add<FrigateDef>(EntityType::Frigate, u"CargoA");
                cargo.frigateDef.MaxHullPoints.SetAllLevels(100.0f);
                cargo.cargoShipDef.cargoType = CargoType::TradeCredits;
                records.Add<PlanetModuleOrbit_TradePortDef>(EntityType::PlanetModuleTradePort, u"PortA");
                records.Add<BuffDef>(EntityType::Buff, u"BuffAimed").buffDef = PlainBuff();
                records.Add<ResourceAsteroidDef>(EntityType::ResourceAsteroid, u"AsteroidA")
                    .resourceAsteroidDef.resource = Resource::Metal;
                records.Add<FleetDef>(EntityType::Fleet, u"Fleet");
                records.Add<FormationDef>(EntityType::Formation, u"Formation");
                records.Load();
                // The pool's slots fit the classes registered before it.
                galaxy = std::make_unique<RemovalGalaxy>();
                capture.TakeAll();
            }

            void TearDown() override
            {
                galaxy.reset();
                capture.TakeAll();
            }

            // Normal players 0 to count - 1, computer-run, registered.
            void MakePlayers(int count)
            {
                PlayerSystem& players = *galaxy->GetPlayerSystem();
                TestGalaxyRecords::CreateComputerPlayers(players, count);
                players.OnPlayersCreated();
                galaxy->FlushCreatedEntities();
            }

            // Released and flushed: nothing finds it by ID and no list holds it.
            void ExpectGone(const Entity* gone, int id)
            {
                EXPECT_EQ(nullptr, galaxy->GetEntityByID(id)) << "ID " << id;
                EXPECT_EQ(std::vector<std::string>{}, ListsHolding(*galaxy, gone)) << "ID " << id;
            }

            PointMeshFolder meshes;
            ReportCapture capture;
            RecordDefinitions records;
            std::unique_ptr<RemovalGalaxy> galaxy;
        };
    }

    // The planet's release lets its modules go in the same flush.
    TEST_F(GalaxyRemovalTest, APlanetGoesWithItsModules)
    {
        Planet& planet = galaxy->Make<Planet>(u"PlanetA");
        std::vector<std::pair<const Entity*, int>> modules;
        for (float x : {500.0f, -500.0f})
        {
            Entity* module = planet.GetModules()->TryBuildModule(planet.GetPosition() + Vector3(x, 0.0f, 0.0f), nullptr,
                                                                  EntityDefName(u"ModuleA"), true, true, false, true);
            ASSERT_NE(nullptr, module);
            modules.emplace_back(module, module->GetEntityID());
        }
        galaxy->FlushCreatedEntities();
        ASSERT_EQ(2, planet.GetModules()->GetAllModules().Size());
        ASSERT_EQ(2, galaxy->GetSystems()->planetModules.GetEntities().Size());
        capture.TakeAll();
        const int planetID = planet.GetEntityID();
        const Entity* planetAddress = &planet;

        galaxy->Release(planet);

        ExpectGone(planetAddress, planetID);
        for (const auto& [module, id] : modules)
        {
            ExpectGone(module, id);
        }
        EXPECT_EQ(0, galaxy->GetReleasedEntityCount());
        capture.ExpectNone();
    }

    // A fighter's weapons, entities of their own that name it, go in the
    // flush that lets it go: none outlives the fighter.
    TEST_F(GalaxyRemovalTest, AFighterGoesWithItsWeapons)
    {
        Fighter& fighter = galaxy->Make<Fighter>(u"FighterArmed");
        fighter.CreateWeapons();
        galaxy->FlushCreatedEntities();
        Entity* weapon = fighter.GetWeapon(0);
        ASSERT_NE(nullptr, weapon);
        const int weaponID = weapon->GetEntityID();
        const int fighterID = fighter.GetEntityID();
        const Entity* fighterAddress = &fighter;
        capture.TakeAll();

        galaxy->Release(fighter);

        ExpectGone(fighterAddress, fighterID);
        ExpectGone(weapon, weaponID);
        EXPECT_EQ(0, galaxy->GetReleasedEntityCount());
        capture.ExpectNone();
    }

    // A carrier's release disowns its squads: an empty one goes with it, one
    // with a fighter flies on and no longer names the carrier.
    TEST_F(GalaxyRemovalTest, ACarrierGoesAndItsSquadsForgetIt)
    {
        for (bool manned : {false, true})
        {
            SCOPED_TRACE(manned ? "a fighter in the squad" : "an empty squad");
            Frigate& carrier = galaxy->Make<Frigate>(u"FrigateCarrier");
            carrier.UpdateMesh(carrier);
            Squad& squad = galaxy->Make<Squad>(u"SquadA");
            carrier.AddSquad(&squad);
            if (manned)
            {
                squad.AddFighter(&galaxy->Make<Fighter>(u"FighterA"));
            }
            capture.TakeAll();
            const int carrierID = carrier.GetEntityID();
            const int squadID = squad.GetEntityID();
            const Entity* carrierAddress = &carrier;
            const Entity* squadAddress = &squad;

            galaxy->Release(carrier);

            ExpectGone(carrierAddress, carrierID);
            if (manned)
            {
                ASSERT_EQ(&squad, galaxy->GetEntityByID(squadID));
                EXPECT_EQ(nullptr, squad.GetOwner());
            }
            else
            {
                ExpectGone(squadAddress, squadID);
            }
            capture.ExpectNone();
        }
    }

    // Damage on its way, an ability's target and a squad's illusion owner
    // name a ship: once the ship is released none names it, in the galaxy
    // where they took it and in one loaded from its save.
    TEST_F(GalaxyRemovalTest, NoQueuedHitAbilityOrIllusionSquadKeepsAReleasedShipAlsoAfterALoad)
    {
        Frigate& ship = galaxy->Make<Frigate>(u"FrigateA");
        Frigate& hit = galaxy->Make<Frigate>(u"FrigateA");
        Ability& ability = galaxy->Make<Ability>(u"AbilityA");
        Squad& squad = galaxy->Make<Squad>(u"SquadA");
        const DamageInfo damage(AttackType::ANTIHEAVY, DamageAffectType::AFFECTS_SHIELDS_AND_HULL,
                                DamageApplyType::BACKLOADED, DamageType::PHYSICAL, WeaponClassType::GAUSS, 10.0f);
        hit.GetIDamagePtr()->QueueDamage(nullptr, nullptr, &ship, damage, 5.0f, 0.0f, true);
        ability.GetIAbilityPtr()->SetTarget(&ship);
        squad.GetISquadPtr()->SetIllusionOwner(&ship);
        ASSERT_EQ(1, hit.GetIDamagePtr()->GetDamageAppliers().Size());
        const std::vector<int> ids{ship.GetEntityID(), hit.GetEntityID(), ability.GetEntityID(),
                                   squad.GetEntityID()};
        // Whether each holder names the ship, as a list of four.
        const auto named = [](const Entity& shipNow, const Entity& hitNow, const Entity& abilityNow,
                              const Entity& squadNow) {
            return std::vector<bool>{hitNow.GetIDamagePtr()->GetDamageAppliers()[0].m_DamageDealer == &shipNow,
                                     abilityNow.GetIAbilityPtr()->GetTarget() == &shipNow,
                                     squadNow.GetISquadPtr()->GetIllusionOwner() == &shipNow};
        };
        ASSERT_EQ(std::vector<bool>(3, true), named(ship, hit, ability, squad));
        const std::string saved = SaveGalaxy(*galaxy, ArchiveForm::Binary);
        capture.TakeAll();

        const Entity* shipAddress = &ship;
        galaxy->Release(ship);
        ExpectGone(shipAddress, ids[0]);
        EXPECT_EQ(nullptr, hit.GetIDamagePtr()->GetDamageAppliers()[0].m_DamageDealer);
        EXPECT_EQ(nullptr, ability.GetIAbilityPtr()->GetTarget());
        EXPECT_EQ(nullptr, squad.GetISquadPtr()->GetIllusionOwner());

        TestGalaxy loaded(false);
        ASSERT_TRUE(LoadGalaxy(saved, loaded));
        std::vector<Entity*> again;
        for (int id : ids)
        {
            again.push_back(loaded.GetEntityByID(id));
            ASSERT_NE(nullptr, again.back()) << "ID " << id;
        }
        ASSERT_EQ(std::vector<bool>(3, true), named(*again[0], *again[1], *again[2], *again[3]));
        capture.TakeAll();
        loaded.ReleaseEntity(*again[0]);
        loaded.ProcessReleases();
        EXPECT_EQ(nullptr, again[1]->GetIDamagePtr()->GetDamageAppliers()[0].m_DamageDealer);
        EXPECT_EQ(nullptr, again[2]->GetIAbilityPtr()->GetTarget());
        EXPECT_EQ(nullptr, again[3]->GetISquadPtr()->GetIllusionOwner());
        capture.ExpectNone();
    }

    // The home of a cargo ship goes: the ship lets go of it and dies; its
    // own release later takes it off every list too.
    TEST_F(GalaxyRemovalTest, ACargoShipsHomeGoesAndTheShipLetsGoOfIt)
    {
        PlanetModuleOrbit_TradePort& port = galaxy->Make<PlanetModuleOrbit_TradePort>(u"PortA");
        Frigate& ship = galaxy->Make<Frigate>(u"CargoA");
        ship.ICargoShip::SetDropoffModule(&port);
        ASSERT_TRUE(galaxy->GetSystems()->cargo.GetCargoShips().Contains(&ship));
        capture.TakeAll();
        const int portID = port.GetEntityID();
        const Entity* portAddress = &port;

        galaxy->Release(port);

        ExpectGone(portAddress, portID);
        EXPECT_EQ(nullptr, ship.GetDropoffModule());
        EXPECT_EQ(nullptr, ship.GetPickupModule());
        EXPECT_TRUE(ship.IsDead());
        capture.TakeAll();

        const int shipID = ship.GetEntityID();
        const Entity* shipAddress = &ship;
        galaxy->Release(ship);
        ExpectGone(shipAddress, shipID);
        capture.ExpectNone();
    }

    // A unit that holds a buff and is the target of another unit's buff
    // goes: its own buff goes with it, the other buff no longer aims at it.
    TEST_F(GalaxyRemovalTest, ABuffedTargetGoesWithItsBuffsAndNoBuffAimsAtIt)
    {
        Frigate& target = galaxy->Make<Frigate>(u"FrigateA");
        Frigate& aimer = galaxy->Make<Frigate>(u"FrigateA");
        target.IBuffContainer::ApplyBuff(EntityDefName(u"BuffAimed"), nullptr, nullptr, nullptr, nullptr, 0, 0.0f,
                                         0.0f);
        aimer.IBuffContainer::ApplyBuff(EntityDefName(u"BuffAimed"), &aimer, nullptr, &aimer, &target, 0, 0.0f, 0.0f);
        galaxy->FlushCreatedEntities();
        ASSERT_EQ(1, target.IBuffContainer::GetBuffs().Size());
        ASSERT_EQ(1, aimer.IBuffContainer::GetBuffs().Size());
        const Entity* ownBuff = *target.IBuffContainer::GetBuffs().begin();
        const IBuff& aimed = *(*aimer.IBuffContainer::GetBuffs().begin())->GetIBuffPtr();
        ASSERT_EQ(&target, aimed.GetTarget());
        capture.TakeAll();
        const int targetID = target.GetEntityID();
        const int buffID = ownBuff->GetEntityID();
        const Entity* targetAddress = &target;

        galaxy->Release(target);

        ExpectGone(targetAddress, targetID);
        ExpectGone(ownBuff, buffID);
        ASSERT_EQ(1, aimer.IBuffContainer::GetBuffs().Size());
        EXPECT_EQ(nullptr, aimed.GetTarget());
        capture.ExpectNone();
    }

    // A buff holding an entity in every role lets go of it in each; a buff
    // that went before what it held is not reached when that goes.
    TEST_F(GalaxyRemovalTest, ABuffLetsGoOfEveryRoleAndAGoneBuffIsNotReached)
    {
        Frigate& held = galaxy->Make<Frigate>(u"FrigateA");
        Frigate& holder = galaxy->Make<Frigate>(u"FrigateA");
        Frigate& goneHolder = galaxy->Make<Frigate>(u"FrigateA");
        holder.IBuffContainer::ApplyBuff(EntityDefName(u"BuffAimed"), &held, nullptr, &held, &held, 0, 0.0f, 0.0f);
        goneHolder.IBuffContainer::ApplyBuff(EntityDefName(u"BuffAimed"), &held, nullptr, &held, &held, 0, 0.0f,
                                             0.0f);
        galaxy->FlushCreatedEntities();
        ASSERT_EQ(1, holder.IBuffContainer::GetBuffs().Size());
        const IBuff& aimed = *(*holder.IBuffContainer::GetBuffs().begin())->GetIBuffPtr();
        capture.TakeAll();

        galaxy->Release(goneHolder);
        galaxy->Release(held);

        EXPECT_EQ(nullptr, aimed.GetFirstSpawner());
        EXPECT_EQ(nullptr, aimed.GetLastSpawner());
        EXPECT_EQ(nullptr, aimed.GetTarget());
        capture.ExpectNone();
    }

    // An extractor that goes frees its asteroid, and an asteroid that goes
    // leaves its planet's resources.
    TEST_F(GalaxyRemovalTest, APlanetsResourcesForgetAReleasedExtractorAndAsteroid)
    {
        Planet& planet = galaxy->Make<Planet>(u"PlanetA");
        PlanetResourceAsteroidSetupInfo setup;
        setup.minCount = 2;
        setup.maxCount = 2;
        ASSERT_EQ(2, planet.resources.SpawnResourceAsteroids(EntityDefName(u"AsteroidA"), setup, 0.0f, false, 2));
        Entity* extractor = planet.GetModules()->TryBuildModule(planet.GetPosition() + Vector3(500.0f, 0.0f, 0.0f),
                                                                nullptr, EntityDefName(u"ModuleA"), true, true, false,
                                                                true);
        ASSERT_NE(nullptr, extractor);
        galaxy->FlushCreatedEntities();
        const std::vector<Entity*> asteroids(planet.resources.GetResourceAsteroids().begin(),
                                             planet.resources.GetResourceAsteroids().end());
        IResourceAsteroid& mined = *asteroids[0]->GetIResourceAsteroidPtr();
        mined.AttachExtractor(extractor);
        extractor->GetIPlanetModulePtr()->SetResourceAsteroid(asteroids[0]);
        capture.TakeAll();

        const int extractorID = extractor->GetEntityID();
        galaxy->Release(*extractor);
        ExpectGone(extractor, extractorID);
        EXPECT_EQ(nullptr, mined.GetExtractor());

        const int asteroidID = asteroids[1]->GetEntityID();
        galaxy->Release(*asteroids[1]);
        ExpectGone(asteroids[1], asteroidID);
        EXPECT_EQ(std::vector<Entity*>{asteroids[0]},
                  std::vector<Entity*>(planet.resources.GetResourceAsteroids().begin(),
                                       planet.resources.GetResourceAsteroids().end()));
        capture.ExpectNone();
    }

    // Ship factories (planets and stars) rally at ships and planets and
    // asteroids name their extractors, by a random script of rally orders,
    // attachments and releases: after each release every factory's rally
    // points and every asteroid's extractor are what a walk of every
    // factory and asteroid letting go of the released ship leaves. The script goes on in a galaxy
    // loaded from a save taken midway, whose holders were read, not told.
    TEST_F(GalaxyRemovalTest, RallyPointsAndExtractorsLetGoOfAReleasedShipAsAWalkWould)
    {
        constexpr int PLANETS = 3;
        constexpr int SHIPS = 8;
        std::vector<Entity*> planets;
        std::vector<Entity*> asteroids;
        std::vector<Entity*> ships;
        for (int i = 0; i < PLANETS; ++i)
        {
            Planet& planet = galaxy->Make<Planet>(u"PlanetA");
            PlanetResourceAsteroidSetupInfo setup;
            setup.minCount = 2;
            setup.maxCount = 2;
            ASSERT_EQ(2, planet.resources.SpawnResourceAsteroids(EntityDefName(u"AsteroidA"), setup, 0.0f, false, 2));
            planets.push_back(&planet);
            asteroids.insert(asteroids.end(), planet.resources.GetResourceAsteroids().begin(),
                             planet.resources.GetResourceAsteroids().end());
        }
        for (int i = 0; i < SHIPS; ++i)
        {
            ships.push_back(&galaxy->Make<Frigate>(u"FrigateA"));
        }
        // The factories: the planets, then two stars.
        std::vector<Entity*> factories = planets;
        factories.push_back(&galaxy->Make<Star>(u"StarA"));
        factories.push_back(&galaxy->Make<Star>(u"StarA"));
        galaxy->FlushCreatedEntities();
        capture.TakeAll();

        // Every factory's ten rally targets, then every asteroid's extractor;
        // addresses are only compared.
        const auto held = [&] {
            std::vector<const Entity*> targets;
            for (const Entity* factory : factories)
            {
                for (int player = 0; player < MAX_NORMAL_PLAYERS; ++player)
                {
                    targets.push_back(factory->GetIShipBuilderPtr()->GetRallyPoint(player)->rallyTarget);
                }
            }
            for (const Entity* asteroid : asteroids)
            {
                targets.push_back(asteroid->GetIResourceAsteroidPtr()->GetExtractor());
            }
            return targets;
        };
        std::mt19937 draws(69);
        const auto pick = [&draws](int count) { return int(std::uniform_int_distribution<int>(0, count - 1)(draws)); };
        // Releases that left something to let go of.
        int releases = 0;
        const auto runScript = [&](Galaxy& world, int steps) {
            for (int step = 0; step < steps; ++step)
            {
                const int action = pick(10);
                if (action < 4)
                {
                    const int player = pick(MAX_NORMAL_PLAYERS);
                    const int choice = pick(SHIPS + PLANETS + 1);
                    Entity* target = choice < SHIPS             ? ships[size_t(choice)]
                                     : choice < SHIPS + PLANETS ? planets[size_t(choice - SHIPS)]
                                                                : nullptr;
                    IShipBuilder& builder = *factories[size_t(pick(int(factories.size())))]->GetIShipBuilderPtr();
                    if (action < 2)
                    {
                        builder.SetRallyTarget(player, target, player);
                    }
                    else
                    {
                        builder.SetRallyPoint(player, target, Vector3(10.0f, 0.0f, 0.0f), player);
                    }
                }
                else if (action < 7)
                {
                    const int choice = pick(SHIPS + 1);
                    asteroids[size_t(pick(int(asteroids.size())))]->GetIResourceAsteroidPtr()->AttachExtractor(
                        choice < SHIPS ? ships[size_t(choice)] : nullptr);
                }
                else
                {
                    Entity*& ship = ships[size_t(pick(SHIPS))];
                    const Entity* gone = ship;
                    std::vector<const Entity*> expected = held();
                    releases += std::count(expected.begin(), expected.end(), gone) > 0 ? 1 : 0;
                    std::replace(expected.begin(), expected.end(), gone, static_cast<const Entity*>(nullptr));
                    world.ReleaseEntity(*ship);
                    world.ProcessReleases();
                    ASSERT_EQ(expected, held()) << "step " << step;
                    ship = world.CreateEntity(EntityDefName(u"FrigateA"));
                    world.FlushCreatedEntities();
                    ASSERT_NE(nullptr, ship);
                }
            }
        };
        runScript(*galaxy, 150);
        const std::string saved = SaveGalaxy(*galaxy, ArchiveForm::Binary);
        TestGalaxy loaded(false);
        ASSERT_TRUE(LoadGalaxy(saved, loaded));
        // The records' planets have no mesh: the load says so.
        capture.TakeAll();
        for (std::vector<Entity*>* entities : {&planets, &factories, &asteroids, &ships})
        {
            for (Entity*& entity : *entities)
            {
                const int id = entity->GetEntityID();
                entity = loaded.GetEntityByID(id);
                ASSERT_NE(nullptr, entity) << "ID " << id;
            }
        }
        runScript(loaded, 150);
        EXPECT_GT(releases, 30);
        capture.ExpectNone();
    }

    // A refinery of the player serves the extractor on its planet's asteroid
    // until the extractor goes: the players forget the extractor first, while
    // its asteroid still names it, and the refinery must not list it again.
    TEST_F(GalaxyRemovalTest, ARefineryDoesNotListAReleasedExtractorAgain)
    {
        PlayerSystem& players = *galaxy->GetPlayerSystem();
        PlayerSetup setup;
        setup.GetSlot(0).status = PlayerSetupSlotStatus::AI;
        players.SetPlayerSetup(setup);
        players.CreateNormalPlayer(0, u"RaceA");
        players.OnPlayersCreated();
        galaxy->FlushCreatedEntities();
        Planet& planet = galaxy->Make<Planet>(u"PlanetA");
        planet.SetPlayerIndex(0, 0);
        PlanetResourceAsteroidSetupInfo asteroids;
        asteroids.minCount = 1;
        asteroids.maxCount = 1;
        ASSERT_EQ(1, planet.resources.SpawnResourceAsteroids(EntityDefName(u"AsteroidA"), asteroids, 0.0f, false, 1));
        Entity* asteroid = *planet.resources.GetResourceAsteroids().begin();
        galaxy->FlushCreatedEntities();
        const GalaxyPosition at = planet.GetPosition() + Vector3(500.0f, 0.0f, 0.0f);
        Entity* refinery =
            planet.GetModules()->TryBuildModule(at, nullptr, EntityDefName(u"RefineryA"), true, true, false, true);
        Entity* extractor =
            planet.GetModules()->TryBuildModule(at, asteroid, EntityDefName(u"ExtractorA"), true, true, false, true);
        ASSERT_NE(nullptr, refinery);
        ASSERT_NE(nullptr, extractor);
        galaxy->FlushCreatedEntities();
        const IRefinery& serving = *refinery->GetIRefineryPtr();
        const auto served = [&serving] {
            return std::vector<Entity*>(serving.GetResourceExtractors().begin(), serving.GetResourceExtractors().end());
        };
        ASSERT_EQ(std::vector<Entity*>{extractor}, served());
        capture.TakeAll();

        const int extractorID = extractor->GetEntityID();
        galaxy->Release(*extractor);
        ExpectGone(extractor, extractorID);
        EXPECT_EQ(std::vector<Entity*>{}, served());
        EXPECT_EQ(nullptr, asteroid->GetIResourceAsteroidPtr()->GetExtractor());
        capture.ExpectNone();
    }

    // Three frigates at a planet in a fleet and a formation: a member that
    // goes leaves both, a leader that goes hands the lead on, and the groups
    // released with a ship still in them let it go.
    TEST_F(GalaxyRemovalTest, NoFleetOrFormationKeepsAReleasedShipAndNoShipAReleasedGroup)
    {
        Planet& planet = galaxy->Make<Planet>(u"PlanetA");
        Fleet& fleet = galaxy->Make<Fleet>(u"Fleet");
        Formation& formation = galaxy->Make<Formation>(u"Formation");
        std::vector<Frigate*> ships;
        for (int i = 0; i < 3; ++i)
        {
            ships.push_back(&galaxy->Make<Frigate>(u"FrigateA"));
            ships.back()->SetParent(&planet);
            fleet.AddShip(ships.back());
            formation.AddShip(ships.back());
        }
        fleet.SetLeader(ships[0]);
        formation.SetLeader(ships[0]);
        capture.TakeAll();
        const auto listed = [](const EntityList& list) { return std::vector<const Entity*>(list.begin(), list.end()); };

        const int memberID = ships[1]->GetEntityID();
        galaxy->Release(*ships[1]);
        ExpectGone(ships[1], memberID);
        EXPECT_EQ((std::vector<const Entity*>{ships[0], ships[2]}), listed(fleet.GetShips()));
        EXPECT_EQ((std::vector<const Entity*>{ships[0], ships[2]}), listed(formation.GetShips()));

        const int leaderID = ships[0]->GetEntityID();
        galaxy->Release(*ships[0]);
        ExpectGone(ships[0], leaderID);
        EXPECT_EQ(std::vector<const Entity*>{ships[2]}, listed(fleet.GetShips()));
        EXPECT_EQ(ships[2], fleet.GetLeader());
        EXPECT_EQ(ships[2], formation.GetLeader());

        const int fleetID = fleet.GetEntityID();
        const int formationID = formation.GetEntityID();
        const Entity* fleetAddress = &fleet;
        const Entity* formationAddress = &formation;
        galaxy->ReleaseEntity(fleet);
        galaxy->ReleaseEntity(formation);
        galaxy->ProcessReleases();
        ExpectGone(fleetAddress, fleetID);
        ExpectGone(formationAddress, formationID);
        EXPECT_EQ(nullptr, ships[2]->GetFleet());
        EXPECT_EQ(nullptr, ships[2]->GetFormation());
        capture.ExpectNone();
    }

    // An entity made in a tick takes its owner before the flush registers it.
    // The owner's lists hear of it then (a frigate is owned from the start);
    // a kind no owner lists (a carrier's new fighter) changes no player's
    // lists. Either is registered by the flush as usual, and a later change
    // of side still reaches the players.
    TEST_F(GalaxyRemovalTest, AnOwnerChangeBeforeRegistrationFilesOnlyWhatAnOwnerLists)
    {
        MakePlayers(2);
        const PlayerEntities& first = *galaxy->GetPlayer(0)->GetIPlayerPtr();
        const PlayerEntities& second = *galaxy->GetPlayer(1)->GetIPlayerPtr();
        const auto owned = [](const PlayerEntities& player) {
            const EntityList& frigates = player.GetOwnedFrigates();
            return std::vector<const Entity*>(frigates.begin(), frigates.end());
        };
        capture.TakeAll();

        Entity& frigate = *galaxy->CreateEntity(EntityDefName(u"FrigateA"));
        frigate.GetIPlayerOwnedPtr()->SetPlayerIndex(1, 0);
        EXPECT_EQ(owned(first), std::vector<const Entity*>{});
        EXPECT_EQ(owned(second), std::vector<const Entity*>{&frigate});

        Entity& fighter = *galaxy->CreateEntity(EntityDefName(u"FighterA"));
        const uint32_t firstSum = first.GetCheckSum();
        const uint32_t secondSum = second.GetCheckSum();
        fighter.GetIPlayerOwnedPtr()->SetPlayerIndex(0, 0);
        EXPECT_EQ(firstSum, first.GetCheckSum());
        EXPECT_EQ(secondSum, second.GetCheckSum());
        EXPECT_EQ(nullptr, galaxy->GetEntityByID(fighter.GetEntityID()));

        galaxy->FlushCreatedEntities();
        EXPECT_EQ(&fighter, galaxy->GetEntityByID(fighter.GetEntityID()));
        EXPECT_EQ(owned(second), std::vector<const Entity*>{&frigate});
        const EntityList& attackers = galaxy->GetSystems()->attack.GetAttackerList();
        EXPECT_TRUE(std::find(attackers.begin(), attackers.end(), &fighter) != attackers.end());
        EXPECT_TRUE(std::find(attackers.begin(), attackers.end(), &frigate) != attackers.end());

        frigate.GetIPlayerOwnedPtr()->SetPlayerIndex(0, 0);
        EXPECT_EQ(owned(first), std::vector<const Entity*>{&frigate});
        EXPECT_EQ(owned(second), std::vector<const Entity*>{});
        capture.ExpectNone();
    }

    // The players keep how many owned frigates list each role as frigates
    // change owner and go, and a loaded galaxy's players count their saved
    // lists, before and after those are first changed: every count equals
    // a walk over the owned list.
    TEST_F(GalaxyRemovalTest, TheOwnedFrigatesRoleCountsFollowOwnersReleasesAndALoad)
    {
        MakePlayers(2);
        std::vector<Entity*> ships;
        for (const char16_t* name : {u"ScoutA", u"LightGuardA", u"EnvoyTwiceA", u"FrigateA", u"ScoutA", u"LightGuardA"})
        {
            ships.push_back(&galaxy->Make<Frigate>(name));
            ships.back()->GetIPlayerOwnedPtr()->SetPlayerIndex(int(ships.size() % 2), 0);
        }
        capture.TakeAll();
        const auto expectWalkedCounts = [](const Galaxy& world, const char* when) {
            for (int p = 0; p < 2; ++p)
            {
                const IPlayer& player = *world.GetPlayer(p)->GetIPlayerPtr();
                const FrigateRoleCounts counts = player.GetOwnedFrigateRoleCounts();
                for (int role = 0; role < FrigateRoleType::EnumSize; ++role)
                {
                    EXPECT_EQ(CountFrigatesWithRole(player.GetOwnedFrigates(), FrigateRoleType::Enum(role)),
                              counts.Get(FrigateRoleType::Enum(role)))
                        << when << ", player " << p << ", role " << role;
                }
            }
        };
        const auto scouts = [](const Galaxy& world, int p) {
            return world.GetPlayer(p)->GetIPlayerPtr()->GetOwnedFrigateRoleCounts().Get(FrigateRoleType::Scout);
        };
        expectWalkedCounts(*galaxy, "made");
        EXPECT_EQ(0, scouts(*galaxy, 0));
        EXPECT_EQ(2, scouts(*galaxy, 1));

        for (Entity* ship : {ships[0], ships[1], ships[2]})
        {
            IPlayerOwned& owned = *ship->GetIPlayerOwnedPtr();
            owned.SetPlayerIndex(1 - owned.GetPlayerIndex(), 0);
        }
        expectWalkedCounts(*galaxy, "changed owners");
        EXPECT_EQ(1, scouts(*galaxy, 0));
        galaxy->Release(*ships[4]);
        ships.erase(ships.begin() + 4);
        expectWalkedCounts(*galaxy, "released");
        EXPECT_EQ(0, scouts(*galaxy, 1));
        const std::string saved = SaveGalaxy(*galaxy, ArchiveForm::Binary);
        capture.TakeAll();

        TestGalaxy loaded(false);
        ASSERT_TRUE(LoadGalaxy(saved, loaded));
        capture.TakeAll();
        expectWalkedCounts(loaded, "loaded");
        EXPECT_EQ(1, scouts(loaded, 0));
        Entity& scout = *loaded.GetEntityByID(ships[0]->GetEntityID());
        scout.GetIPlayerOwnedPtr()->SetPlayerIndex(1, 0);
        expectWalkedCounts(loaded, "changed after the load");
        EXPECT_EQ(1, scouts(loaded, 1));
        loaded.ReleaseEntity(*loaded.GetEntityByID(ships[1]->GetEntityID()));
        loaded.ProcessReleases();
        expectWalkedCounts(loaded, "released after the load");
        capture.ExpectNone();
    }

    // The wells' and the players' lists know where each entity stands, so a
    // leaving ship is taken out without a walk: a random script of moves
    // between wells, changes of owner, detection passes and releases, the
    // second half in a galaxy loaded from a save taken midway (its lists
    // indexed after the load). After each step every list equals what a
    // plain list would hold: the list before without the entity acted on,
    // and the entity last when it is listed.
    // Outside a tick (a set-up, a load) a crowd joining a well gives it room
    // at once, so the first tick has none to make. Inside a tick the well
    // asks the galaxy once and gets its room at the tick's end, its lists
    // staying as they were; a well released while it waits is not reached
    // then (a sanitizer build fails on the read of a destroyed one).
    TEST_F(GalaxyRemovalTest, AWellGrowsAtOnceOutsideATickAndAtTheEndOfOne)
    {
        constexpr int SHIPS = 80;
        MakePlayers(2);
        Planet& kept = galaxy->Make<Planet>(u"PlanetA");
        Planet& doomed = galaxy->Make<Planet>(u"PlanetA");
        std::vector<Entity*> ships;
        for (int i = 0; i < SHIPS; ++i)
        {
            Frigate& ship = galaxy->Make<Frigate>(u"FrigateA");
            ship.GetIPlayerOwnedPtr()->SetPlayerIndex(i % 2, 0);
            ships.push_back(&ship);
        }
        capture.TakeAll();
        const IParent& well = *kept.GetIParentPtr();
        const auto join = [&](Planet& planet, int from, int to) {
            for (int i = from; i < to; ++i)
            {
                ships[size_t(i)]->GetIChildPtr()->SetParent(&planet);
            }
        };
        const auto children = [&] {
            return std::vector<const Entity*>(well.GetChildren().begin(), well.GetChildren().end());
        };

        join(kept, 0, SHIPS / 8);
        EXPECT_FALSE(well.IsWaitingForRoom());
        EXPECT_EQ(SHIPS / 8, well.GetChildren().Size());

        // Four times the crowd inside a tick: past any room made, both wells ask.
        struct TickScript final : GalaxyTickObserver
        {
            void OnStep(const char16_t* name, float) override
            {
                if (const auto step = steps.find(name); step != steps.end())
                {
                    step->second();
                }
            }
            std::map<std::u16string, std::function<void()>> steps;
        } script;
        bool wasWaiting = false;
        bool wasDoomedWaiting = false;
        std::vector<const Entity*> before;
        script.steps[u"spatial"] = [&] {
            join(kept, SHIPS / 8, SHIPS / 2);
            join(doomed, SHIPS / 2, SHIPS);
            wasDoomedWaiting = doomed.GetIParentPtr()->IsWaitingForRoom();
            for (int i = SHIPS / 2; i < SHIPS; ++i)
            {
                ships[size_t(i)]->GetIChildPtr()->SetParent(nullptr);
            }
            galaxy->ReleaseEntity(doomed);
        };
        script.steps[u"victoryConditions"] = [&] {
            wasWaiting = well.IsWaitingForRoom();
            before = children();
        };
        galaxy->GetSystems()->SetTickObserver(&script);
        // The next tick of the game time the galaxy started at, which goes back after.
        const int tick = g_TimeSystem.GetGameTimeTick();
        const double seconds = g_TimeSystem.GetGameSeconds();
        const auto setTime = [](int toTick, double toSeconds) {
            ReportCapture announcement;
            g_TimeSystem.SetGameTime(toTick, toSeconds);
            announcement.TakeAll();
        };
        setTime(tick + 1, seconds + 0.01);
        galaxy->Update();
        galaxy->GetSystems()->SetTickObserver(nullptr);
        setTime(tick, seconds);

        EXPECT_TRUE(wasDoomedWaiting);
        EXPECT_TRUE(wasWaiting);
        EXPECT_FALSE(well.IsWaitingForRoom());
        EXPECT_EQ(SHIPS / 2, well.GetChildren().Size());
        EXPECT_EQ(before, children());
        capture.ExpectNone();
    }

    TEST_F(GalaxyRemovalTest, WellsAndPlayersLetGoOfALeavingShipAsAPlainListWould)
    {
        constexpr int PLAYERS = 2;
        constexpr int PLANETS = 3;
        constexpr int SHIPS = 12;
        MakePlayers(PLAYERS);
        std::vector<Entity*> planets;
        std::vector<Entity*> ships;
        for (int i = 0; i < PLANETS; ++i)
        {
            planets.push_back(&galaxy->Make<Planet>(u"PlanetA"));
        }
        for (int i = 0; i < SHIPS; ++i)
        {
            ships.push_back(&galaxy->Make<Frigate>(u"FrigateA"));
        }
        capture.TakeAll();

        using Listed = std::vector<const Entity*>;
        const auto listed = [](const EntityList& list) { return Listed(list.begin(), list.end()); };
        // Every planet's eight lists, then every player's seven indexed lists
        // (the detected ones last).
        const auto snapshot = [&](const Galaxy& world) {
            std::vector<Listed> lists;
            for (const Entity* planet : planets)
            {
                const IParent& well = *planet->GetIParentPtr();
                for (const EntityList* list :
                     {&well.GetChildren(), &well.GetPlanets(), &well.GetCapitalShips(), &well.GetStarBases(),
                      &well.GetShips(), &well.GetSensorShips(), &well.GetResourceAsteroids(), &well.GetDeadChildren()})
                {
                    lists.push_back(listed(*list));
                }
            }
            for (int player = 0; player < PLAYERS; ++player)
            {
                const PlayerEntities& owned = *world.GetPlayer(player)->GetIPlayerPtr();
                for (const EntityList* list :
                     {&owned.GetOwnedFrigates(), &owned.GetOwnedPlanets(), &owned.GetOwnedCapitalShips(),
                      &owned.GetOwnedFleets(), &owned.GetOwnedPlanetModules(), &owned.GetDetectedOrbitBodies(),
                      &owned.GetDetectedShips()})
                {
                    lists.push_back(listed(*list));
                }
            }
            return lists;
        };
        // What a plain list gives after the entity left and maybe came back,
        // for each list the step changed.
        const auto expectPlainListsAfter = [](const std::vector<Listed>& before, const std::vector<Listed>& after,
                                              const Entity* moved, int step) {
            ASSERT_EQ(before.size(), after.size());
            for (size_t i = 0; i < before.size(); ++i)
            {
                // A list the step did not touch keeps the entity where it stood.
                if (after[i] == before[i])
                {
                    continue;
                }
                Listed kept = before[i];
                kept.erase(std::remove(kept.begin(), kept.end(), moved), kept.end());
                Listed now = after[i];
                if (!now.empty() && now.back() == moved)
                {
                    now.pop_back();
                }
                EXPECT_EQ(kept, now) << "step " << step << ", list " << i;
            }
        };
        std::mt19937 draws(4);
        const auto pick = [&draws](int count) { return int(std::uniform_int_distribution<int>(0, count - 1)(draws)); };
        int releasedFromWells = 0;
        const auto runScript = [&](Galaxy& world, int steps) {
            for (int step = 0; step < steps; ++step)
            {
                const std::vector<Listed> before = snapshot(world);
                const int action = pick(10);
                Entity* moved = nullptr;
                if (action < 3)
                {
                    moved = ships[size_t(pick(SHIPS))];
                    const int well = pick(PLANETS + 1);
                    moved->GetIChildPtr()->SetParent(well < PLANETS ? planets[size_t(well)] : nullptr);
                }
                else if (action < 6)
                {
                    // Ships only: a planet's change of owner moves others with it.
                    moved = ships[size_t(pick(SHIPS))];
                    // Another owner (or none): the same one is refused with a report.
                    const int current = IPlayerOwned::GetEntityPlayerOwnerIndex(moved);
                    int owner = pick(PLAYERS) - 1;
                    owner += owner >= current ? 1 : 0;
                    moved->GetIPlayerOwnedPtr()->SetPlayerIndex(owner, 0);
                }
                else if (action < 8)
                {
                    // A detection pass: both lists anew, in the pass's order.
                    PlayerEntities& detecting = *world.GetPlayer(pick(PLAYERS))->GetIPlayerPtr();
                    detecting.ClearDetected();
                    Listed bodies;
                    Listed seen;
                    for (Entity* planet : planets)
                    {
                        if (pick(2) == 0)
                        {
                            detecting.AppendDetectedOrbitBody(*planet);
                            bodies.push_back(planet);
                        }
                    }
                    for (Entity* ship : ships)
                    {
                        if (pick(3) == 0)
                        {
                            detecting.AppendDetectedShip(*ship);
                            seen.push_back(ship);
                        }
                    }
                    EXPECT_EQ(bodies, listed(detecting.GetDetectedOrbitBodies())) << "step " << step;
                    EXPECT_EQ(seen, listed(detecting.GetDetectedShips())) << "step " << step;
                    continue;
                }
                else
                {
                    Entity*& ship = ships[size_t(pick(SHIPS))];
                    moved = ship;
                    releasedFromWells += ship->GetIChildPtr()->GetParent() != nullptr ? 1 : 0;
                    world.ReleaseEntity(*ship);
                    world.ProcessReleases();
                    const std::vector<Listed> after = snapshot(world);
                    for (const Listed& list : after)
                    {
                        ASSERT_EQ(0, std::count(list.begin(), list.end(), moved)) << "step " << step;
                    }
                    expectPlainListsAfter(before, after, moved, step);
                    ship = world.CreateEntity(EntityDefName(u"FrigateA"));
                    world.FlushCreatedEntities();
                    ASSERT_NE(nullptr, ship);
                    continue;
                }
                expectPlainListsAfter(before, snapshot(world), moved, step);
            }
        };
        runScript(*galaxy, 200);
        const std::string saved = SaveGalaxy(*galaxy, ArchiveForm::Binary);
        TestGalaxy loaded(false);
        ASSERT_TRUE(LoadGalaxy(saved, loaded));
        // The records' planets have no mesh: the load says so.
        capture.TakeAll();
        for (std::vector<Entity*>* entities : {&planets, &ships})
        {
            for (Entity*& entity : *entities)
            {
                const int id = entity->GetEntityID();
                entity = loaded.GetEntityByID(id);
                ASSERT_NE(nullptr, entity) << "ID " << id;
            }
        }
        runScript(loaded, 200);
        EXPECT_GT(releasedFromWells, 20);
        capture.ExpectNone();
    }

    // A player looks a leaving entity up only in the lists its kinds may
    // stand on: a random script of owner changes, detection passes and
    // releases of frigates, fighters, planets and trade ports, the second
    // half in a galaxy loaded from a save taken midway (its lists indexed
    // after the load). After a release no list of any player holds the
    // entity and every other entry stays where it stood, as a look in every
    // list would leave them; after an owner change only its owner lists it
    // under ownership.
    TEST_F(GalaxyRemovalTest, PlayersLetGoOfEveryKindOfLeavingEntityAsAWalkWould)
    {
        constexpr int PLAYERS = 3;
        MakePlayers(PLAYERS);
        const char16_t* const kinds[] = {u"FrigateA", u"FighterA", u"PlanetA", u"PortA"};
        constexpr int EACH = 4;
        std::mt19937 draws(11);
        const auto pick = [&draws](int count) { return int(std::uniform_int_distribution<int>(0, count - 1)(draws)); };
        const auto giveTo = [](Entity& entity, int owner) {
            if (IPlayerOwned::GetEntityPlayerOwnerIndex(&entity) != owner)
            {
                entity.GetIPlayerOwnedPtr()->SetPlayerIndex(owner, 0);
            }
        };
        const auto make = [&](Galaxy& world, int kind) {
            Entity* entity = world.CreateEntity(EntityDefName(kinds[kind]));
            world.FlushCreatedEntities();
            if (entity != nullptr)
            {
                giveTo(*entity, pick(PLAYERS + 1) - 1);
            }
            return entity;
        };
        std::vector<Entity*> entities;
        for (int i = 0; i < EACH * 4; ++i)
        {
            entities.push_back(make(*galaxy, i % 4));
            ASSERT_NE(nullptr, entities.back());
        }
        capture.TakeAll();

        using Listed = std::vector<const Entity*>;
        const auto snapshot = [](const Galaxy& world) {
            std::vector<Listed> lists;
            for (int player = 0; player < PLAYERS; ++player)
            {
                const PlayerEntities& owned = *world.GetPlayer(player)->GetIPlayerPtr();
                for (const EntityList* list :
                     {&owned.GetOwnedFrigates(), &owned.GetOwnedPlanets(), &owned.GetOwnedCapitalShips(),
                      &owned.GetOwnedFleets(), &owned.GetOwnedPlanetModules(), &owned.GetOwnedTradePorts(),
                      &owned.GetOwnedStarBases(), &owned.GetDetectedOrbitBodies(), &owned.GetDetectedShips()})
                {
                    lists.push_back(Listed(list->begin(), list->end()));
                }
            }
            return lists;
        };
        // Every list without the entity is the list before without it.
        const auto expectOthersKept = [](const std::vector<Listed>& before, const std::vector<Listed>& after,
                                         const Entity* acted, int step) {
            ASSERT_EQ(before.size(), after.size());
            for (size_t i = 0; i < before.size(); ++i)
            {
                Listed kept = before[i];
                kept.erase(std::remove(kept.begin(), kept.end(), acted), kept.end());
                Listed now = after[i];
                now.erase(std::remove(now.begin(), now.end(), acted), now.end());
                EXPECT_EQ(kept, now) << "step " << step << ", list " << i;
            }
        };
        int released = 0;
        const auto runScript = [&](Galaxy& world, int steps) {
            for (int step = 0; step < steps; ++step)
            {
                const std::vector<Listed> before = snapshot(world);
                const int action = pick(10);
                const size_t index = size_t(pick(int(entities.size())));
                Entity*& entity = entities[index];
                const Entity* acted = entity;
                if (action < 4)
                {
                    giveTo(*entity, pick(PLAYERS + 1) - 1);
                    const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(entity);
                    const std::vector<Listed> after = snapshot(world);
                    expectOthersKept(before, after, acted, step);
                    // Only the owner lists it under ownership (seven lists a player).
                    for (size_t list = 0; list < after.size(); ++list)
                    {
                        if (list % 9 < 7 && int(list / 9) != owner)
                        {
                            EXPECT_EQ(0, std::count(after[list].begin(), after[list].end(), acted))
                                << "step " << step << ", list " << list;
                        }
                    }
                }
                else if (action < 6)
                {
                    // A detection pass: the planets and the frigates a player sees.
                    PlayerEntities& detecting = *world.GetPlayer(pick(PLAYERS))->GetIPlayerPtr();
                    detecting.ClearDetected();
                    for (Entity* seen : entities)
                    {
                        if (pick(2) == 0 && seen->GetIOrbitBodyPtr() != nullptr)
                        {
                            detecting.AppendDetectedOrbitBody(*seen);
                        }
                        else if (pick(2) == 0 && seen->GetIHyperspacePtr() != nullptr)
                        {
                            detecting.AppendDetectedShip(*seen);
                        }
                    }
                }
                else
                {
                    world.ReleaseEntity(*entity);
                    world.ProcessReleases();
                    ++released;
                    const std::vector<Listed> after = snapshot(world);
                    for (const Listed& list : after)
                    {
                        ASSERT_EQ(0, std::count(list.begin(), list.end(), acted)) << "step " << step;
                    }
                    expectOthersKept(before, after, acted, step);
                    entity = make(world, int(index % 4));
                    ASSERT_NE(nullptr, entity);
                }
            }
        };
        runScript(*galaxy, 150);
        const std::string saved = SaveGalaxy(*galaxy, ArchiveForm::Binary);
        TestGalaxy loaded(false);
        ASSERT_TRUE(LoadGalaxy(saved, loaded));
        capture.TakeAll();
        for (Entity*& entity : entities)
        {
            const int id = entity->GetEntityID();
            entity = loaded.GetEntityByID(id);
            ASSERT_NE(nullptr, entity) << "ID " << id;
        }
        runScript(loaded, 150);
        EXPECT_GT(released, 60);
        capture.ExpectNone();
    }
}
