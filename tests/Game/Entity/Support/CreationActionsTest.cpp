/*
 * Performs instant buff actions that create entities in a small test world, then checks what was
 * made, who owns it, where it stands and which counts or random draws it used. The fixture loads
 * the definitions and sets up a well with an owner ship in it; a test builds an action and its
 * parameters and runs them through Perform. New entities go to the end of the world's list, so
 * tests read the latest with Entities().back(). Reports are captured throughout, and a test must
 * consume the ones it provokes, because the fixture's destructor accepts no leftovers.
 */
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Support/BuffInstantAction.h"
#include "Game/Entity/Support/BuffInstantActionParams.h"
#include "Game/Entity/Support/BuffReferenceToEffect.h"
#include "Game/Entity/Support/PerformBuffInstantAction.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/Mesh/MeshData.h"
#include "Game/Entity/Interfaces/IBuffContainerDef.h"
#include "Game/Entity/Types/EntryVehicle.h"
#include "Game/Entity/Types/EntryVehicleDef.h"
#include "Support/EntityFixtures.h"
#include "Support/PointMeshFolder.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TestDefinitions.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using Type = BuffInstantActionType;

        class CreationActionsTest : public ::testing::Test
        {
        protected:
            CreationActionsTest()
            {
                // These four types are built as TestEntity, which is what lets the tests cast a
                // created body to it. The entry vehicle is registered with its real class further
                // down, so it fails such a cast.
                for (EntityType::Enum type : {EntityType::Frigate, EntityType::SpaceMine, EntityType::StarBase,
                                              EntityType::CannonShell})
                {
                    definitions.UseTestEntity(type);
                }
                definitions.Add("Frigate_Scout", "entityType \"Frigate\"\r\nmass 2.000000\r\nradius 5.000000\r\n");
                definitions.Add("SpaceMine_Spike", "entityType \"SpaceMine\"\r\nmass 1.000000\r\nradius 1.000000\r\n");
                definitions.Add("StarBase_Fort", "entityType \"StarBase\"\r\nmass 9.000000\r\nradius 9.000000\r\n");
                definitions.Add("CannonShell_Slug", "entityType \"CannonShell\"\r\nmass 1.000000\r\nradius 1.000000\r\n");
                // The game's own entry vehicle, from its hand-written file,
                // with its mesh and without its trail texture.
                definitions.Register<EntryVehicle, EntryVehicleDef>(EntityType::EntryVehicle);
                meshes.Add("EntryVehicle_Phase", {}, 2.0f);
                std::string vehicle = ReadFileBytes(EntityFixtureFolder() / "EntryVehicle.entity");
                const std::string trail = "\"trail_entryvehicle\"";
                // If the file no longer names this texture, find returns npos and replace throws,
                // so the setup stops here instead of loading a definition with the trail still in
                // it.
                vehicle.replace(vehicle.find(trail), trail.size(), "\"\"");
                // Drops whatever stands before the entityType key, which gives the text the same
                // start as the definitions added above.
                definitions.Add("EntryVehicle_Pod", vehicle.substr(vehicle.find("entityType")));
                definitions.Load();
                // The test star base names no ability that builds it.
                capture.Expect({u"starBase->GetIStarBasePtr()->GetDef().creationSourceAbility.IsValid()"});
                world.Player(0).playerDef = &race;
                owner.SetPlayerIndex(0, 0);
                owner.SetParent(&well);
                owner.baseMaxHullPoints = 100.0f;
                owner.baseMaxShieldPoints = 40.0f;
                owner.SetCurrentHullPoints(100.0f);
                well.orbitBodyDefinition.maxSpaceMineCountPerPlayer = 10;
                // Created test entities get maxima twice the owner's, so a copied share can be
                // told from a copied amount: 50 of 100 hull must become 100 of 200. The well and
                // the owner were made before this hook was set and keep their own values. The cast
                // leaves entry vehicles alone.
                world.onCreated = [](Entity& created) {
                    if (TestEntity* entity = dynamic_cast<TestEntity*>(&created))
                    {
                        entity->baseMaxHullPoints = 200.0f;
                        entity->baseMaxShieldPoints = 80.0f;
                    }
                };
            }
            ~CreationActionsTest() override { capture.ExpectNone(); }

            // By default the owner stands in for both spawners, player 0 owns the first one, and
            // there is no target. Tests change single fields of the returned copy to isolate one
            // condition.
            BuffInstantActionParams Params(Entity* target = nullptr)
            {
                BuffInstantActionParams params;
                params.owner = &owner;
                params.firstSpawner = &owner;
                params.firstSpawnerPlayerOwner = world.GetPlayer(0);
                params.lastSpawner = &owner;
                params.target = target;
                params.level = 0;
                return params;
            }

            static BuffInstantAction Action(Type::Enum type, const char16_t* created, float count)
            {
                BuffInstantAction action;
                action.buffInstantActionType = type;
                action.entityTypeToCreate = EntityDefName(created);
                // The count is the same at all levels, so the level in the parameters does not
                // affect it. It is a float, and tests pass fractions to check that the action
                // rounds down.
                action.spawnCount.SetAllLevels(count);
                return action;
            }

            void Perform(const BuffInstantActionParams& params, const BuffInstantAction& action)
            {
                // The holder lasts for this one call, so an effect the action put in it would be
                // wound down on return.
                BuffReferenceToEffect reference;
                PerformBuffInstantAction(params, action, reference);
            }

            // The argument is a mask of kinds, and an entity counts once if it has at least one of
            // them. Entities that are not TestEntity, such as entry vehicles, are skipped.
            int CountOf(unsigned kind) const
            {
                int count = 0;
                for (const auto& entity : world.Entities())
                {
                    const TestEntity* test = dynamic_cast<const TestEntity*>(entity);
                    count += test != nullptr && (test->GetKinds() & kind) != 0 ? 1 : 0;
                }
                return count;
            }

            // The order of these members matters, since C++ builds them from top to bottom and
            // destroys them in reverse. The capture is in place before the world exists and
            // outlasts it, and the race outlives the world whose player points at it. The world
            // must come before the well and the owner, which are references to entities it creates
            // and are the first two in its list.
            ReportCapture capture;
            PointMeshFolder meshes;
            TestDefinitions definitions;
            IPlayerDef race;
            TestWorld world{2};
            TestEntity& well = world.Create(TestKind::Planet | TestKind::Buffs);
            TestEntity& owner = world.Create(TestKind::Frigate | TestKind::Damage | TestKind::Buffs);
        };
    }

    TEST_F(CreationActionsTest, MinesStopAtTheWellsLimitForThePlayer)
    {
        // With 9 mines counted and a limit of 10 there is room for one, so a request for three
        // makes one and brings the count to 10.
        world.Knowledge(well).Get(0).SetSpaceMineCount(9);
        Perform(Params(), Action(Type::CreateSpaceMine, u"SpaceMine_Spike", 3.0f));
        EXPECT_EQ(CountOf(TestKind::SpaceMine), 1);
        EXPECT_EQ(world.Knowledge(well).Get(0).GetSpaceMineCount(), 10);
        // No first spawner player: no mine, no per-player record read.
        BuffInstantActionParams orphan = Params();
        orphan.firstSpawnerPlayerOwner = nullptr;
        // The count is set back to 0 to make room for all three mines, which leaves the absent
        // player as the sole reason why none appears.
        world.Knowledge(well).Get(0).SetSpaceMineCount(0);
        Perform(orphan, Action(Type::CreateSpaceMine, u"SpaceMine_Spike", 3.0f));
        EXPECT_EQ(CountOf(TestKind::SpaceMine), 1);
        // The count again of the one mine standing there, which leaves the
        // well with the world.
        world.Knowledge(well).Get(0).SetSpaceMineCount(1);
    }

    TEST_F(CreationActionsTest, AMatchedFrigateTakesTheOwnersShares)
    {
        struct Case
        {
            const char* name;
            float ownerHull;
            float expectedHull;
            bool dies;
        };
        // The hull is matched as a share: 50 of 100 is one half, which gives 100 of the new
        // frigate's 200. At a share of zero the frigate is still created, but it is dead from the
        // start.
        const Case cases[] = {{"half hull", 50.0f, 100.0f, false}, {"no hull", 0.0f, 0.0f, true}};
        for (const Case& c : cases)
        {
            owner.SetCurrentHullPoints(c.ownerHull);
            owner.SetCurrentShieldPoints(0.0f);
            BuffInstantAction action = Action(Type::CreateFrigate, u"Frigate_Scout", 1.0f);
            action.matchOwnerDamageState = true;
            Perform(Params(), action);
            TestEntity& frigate = static_cast<TestEntity&>(*world.Entities().back());
            EXPECT_FLOAT_EQ(frigate.GetCurrentHullPoints(), c.expectedHull) << c.name;
            EXPECT_EQ(frigate.GetCurrentShieldPoints(), 0.0f) << c.name;
            EXPECT_EQ(frigate.IDamage::IsDead(), c.dies) << c.name;
            EXPECT_EQ(frigate.GetPlayerIndex(), 0) << c.name;
            EXPECT_EQ(frigate.GetParent(), &well) << c.name;
        }
    }

    TEST_F(CreationActionsTest, AClonedFrigateIsOfTheOwnersOwnDefinition)
    {
        TestEntity& scout = world.Create<TestEntity>(u"Frigate_Scout");
        scout.SetPlayerIndex(0, 0);
        scout.SetParent(&well);
        BuffInstantActionParams params = Params();
        params.owner = &scout;
        // No definition is named, because the clone takes the one its owner has. The count of 2.9
        // is cut to 2, which with the well, the owner and the scout makes five entities; the
        // clones are at indices 3 and 4.
        Perform(params, Action(Type::CreateClonedFrigate, u"", 2.9f));
        ASSERT_EQ(world.Entities().size(), 5u);
        for (size_t i = 3; i < 5; ++i)
        {
            EXPECT_EQ(world.Entities()[i]->GetDef(), scout.GetDef());
        }
    }

    TEST_F(CreationActionsTest, AStarBaseOfAnotherRaceLeavesTheConstructorAlive)
    {
        // The race lists no star bases yet, so the request is refused with a report. The owner
        // must survive, since it is used up only when a star base is really built.
        Perform(Params(), Action(Type::CreateStarBase, u"StarBase_Fort", 1.0f));
        capture.Expect({u"allStarBases.Find(def.entityTypeToCreate) != allStarBases.ConstEnd()"});
        EXPECT_FALSE(owner.IsDead());
        EXPECT_EQ(CountOf(TestKind::StarBase), 0);

        // Listing the definition is the one thing that changes between the two calls, so the
        // success below comes from the race's list alone.
        race.entities.starBaseInfo.names.Add(EntityDefName(u"StarBase_Fort"));
        Perform(Params(), Action(Type::CreateStarBase, u"StarBase_Fort", 1.0f));
        ASSERT_EQ(CountOf(TestKind::StarBase), 1);
        TestEntity& starBase = static_cast<TestEntity&>(*world.Entities().back());
        EXPECT_EQ(starBase.GetPlayerIndex(), 0);
        EXPECT_EQ(starBase.GetParent(), &well);
        // A successful build consumes the owner, which dies without playing its death effects.
        EXPECT_TRUE(owner.IDamage::IsDead());
        EXPECT_FALSE(owner.ShouldPlayDeathEffects());
        // One update over both calls: the refused attempt must not have asked for any.
        EXPECT_EQ(world.visibilityUpdates, 1);
    }

    // Six fighters, the first two docked, at a well where the player already
    // has some mines: the undocked ones become mines while there is room,
    // leave the squad and die without a wreck.
    TEST_F(CreationActionsTest, ASquadTurnsItsUndockedFightersIntoMinesWhileTheWellHasRoom)
    {
        struct Case
        {
            int minesAlready;
            int converted;
        };
        // The well's limit is 10. With no mines counted there is room for all four undocked
        // fighters; with 8 counted there is room for two.
        for (const Case& c : {Case{0, 4}, Case{8, 2}})
        {
            TestEntity& squad = world.Create(TestKind::Squad | TestKind::Parent | TestKind::Damage);
            squad.SetPlayerIndex(0, 0);
            squad.SetParent(&well);
            std::vector<TestEntity*> fighters;
            for (int i = 0; i < 6; ++i)
            {
                TestEntity& fighter = world.Create(TestKind::Fighter | TestKind::Damage);
                fighter.SetPlayerIndex(0, 0);
                squad.AddFighter(&fighter);
                fighter.SetIsDocked(i < 2);
                fighters.push_back(&fighter);
            }
            // Mines made by the first case are still in the world during the second, so the check
            // uses the difference and not the total.
            const int minesBefore = CountOf(TestKind::SpaceMine);
            world.Knowledge(well).Get(0).SetSpaceMineCount(c.minesAlready);
            BuffInstantActionParams params = Params();
            params.owner = &squad;
            // The spawn count is 0 and yet fighters are converted: the number comes from the
            // undocked fighters and the room left, not from the action.
            Perform(params, Action(Type::ConvertSquadMembersToMines, u"SpaceMine_Spike", 0.0f));
            EXPECT_EQ(c.converted, CountOf(TestKind::SpaceMine) - minesBefore) << c.minesAlready;
            for (int i = 0; i < 6; ++i)
            {
                // Fighters are taken in squad order after the two docked ones. With 8 mines
                // already there, 2 and 3 are converted, while 4 and 5 stay alive in the squad
                // although they are undocked.
                const bool converted = i >= 2 && i < 2 + c.converted;
                EXPECT_EQ(converted, fighters[i]->IDamage::IsDead()) << i;
                EXPECT_EQ(converted ? nullptr : &squad, fighters[i]->GetSquad()) << i;
                EXPECT_FALSE(fighters[i]->ShouldPlayDeathEffects()) << i;
            }
            EXPECT_EQ(6 - c.converted, squad.GetFighters().Size());
        }
        // The mines standing in the well leave it with the world.
        world.Knowledge(well).Get(0).SetSpaceMineCount(CountOf(TestKind::SpaceMine));
    }

    TEST_F(CreationActionsTest, ExtractorsTakeWhatAsteroidsAreFree)
    {
        TestEntity& planet = world.Create(TestKind::Planet);
        TestEntity& crystal = world.Create(TestKind::ResourceAsteroid);
        // This is the planet's one free asteroid. No metal asteroid is offered, so a draw for
        // metal has nothing to use and must not produce an extractor.
        planet.freeCrystalAsteroids.push_back(&crystal);
        planet.buildModuleStatus = 0;
        race.entities.planetModuleInfo.roleGroups[PlanetModuleRoleType::CRYSTALEXTRACTOR].Add(EntityDefName(u"Crystal"));
        race.entities.planetModuleInfo.roleGroups[PlanetModuleRoleType::METALEXTRACTOR].Add(EntityDefName(u"Metal"));
        BuffInstantActionParams params = Params();
        params.owner = &planet;
        // Two asked for, one asteroid free: one extractor whatever kind was drawn.
        Perform(params, Action(Type::SpawnResourceExtractors, u"", 2.0f));
        // The event list has to match as a whole, so it proves both that the crystal module was
        // tied to this asteroid's id and that no second module was requested.
        EXPECT_EQ(planet.planetEvents,
                  std::vector<std::string>{"module Crystal 0 " + std::to_string(crystal.GetEntityID())});
        ASSERT_EQ(CountOf(TestKind::PlanetModule), 1);
        EXPECT_EQ(static_cast<TestEntity&>(*world.Entities().back()).GetPlayerIndex(), 0);
    }

    TEST_F(CreationActionsTest, ARefusedColonisationStillLaunchesAndDrawsForEveryVehicle)
    {
        TestEntity& planet = world.Create(TestKind::Planet | TestKind::Buffs);
        planet.radius = 10.0f;
        planet.planetDefinition.isColonizable = false;
        // Moving the planet along +x makes the direction back from it the plain (-1, 0, 0) that
        // the expected draws below use.
        planet.basis.m_Position = GalaxyPosition() + Vector3(100.0f, 0.0f, 0.0f);
        BuffInstantAction action = Action(Type::ColonizePlanet, u"EntryVehicle_Pod", 2.7f);
        // This is a copy of the game's stream and has to be taken before the action runs. It is
        // later advanced by hand through the draws the action should have made.
        RandomStream expected = g_Core.GetDeterministicRandomStream();
        Perform(Params(&planet), action);
        // The refusal shows only in the colonising player, which stays at -1. The count of 2.7 is
        // still cut to 2 and both vehicles set out.
        EXPECT_EQ(planet.GetColonizingPlayerIndex(), -1);
        // Both vehicles leave from the owner's centre (its mesh has no
        // launch point) and head for the planet, which expects them.
        ASSERT_EQ(planet.GetIncomingEntryVehicles().Size(), 2);
        for (Entity* made : planet.GetIncomingEntryVehicles())
        {
            const EntryVehicle* vehicle = dynamic_cast<const EntryVehicle*>(made);
            ASSERT_NE(vehicle, nullptr);
            EXPECT_EQ(vehicle->GetTargetEntity(), &planet);
            EXPECT_EQ(vehicle->GetEntryState(), IEntryVehicle::APPROACHING);
            EXPECT_EQ(vehicle->GetParent(), &planet);
            EXPECT_EQ(vehicle->GetPosition(), owner.GetPosition());
        }
        // Per vehicle: the unused float, the launch direction, the aim point.
        for (int i = 0; i < 2; ++i)
        {
            // The results are thrown away, because what counts is the state the stream is left in.
            // The calls have to keep the action's own order and arguments to leave the copy in the
            // same state.
            expected.RandomFloat(1.5f, 2.5f);
            expected.GetRandomDeviation(Vector3(0.0f, 0.0f, 1.0f), 0.7853982f);
            expected.GetRandomDeviation(Vector3(-1.0f, 0.0f, 0.0f), 0.9599310f);
        }
        // Equal next values mean that both streams stand at the same place. One draw too many or
        // too few in the action would shift all later deterministic results, and it would show
        // here.
        EXPECT_EQ(expected.RandomFloat(0.0f, 1.0f), g_Core.GetDeterministicRandomStream().RandomFloat(0.0f, 1.0f));

        planet.planetDefinition.isColonizable = true;
        // The same action now goes through, and its delay becomes the planet's time until it is
        // colonised.
        action.delayTime = 4.0f;
        Perform(Params(&planet), action);
        EXPECT_EQ(planet.GetColonizingPlayerIndex(), 0);
        EXPECT_FLOAT_EQ(planet.GetTimeUntilColonized(), 4.0f);
    }

    TEST_F(CreationActionsTest, ShipsSpawnOnlyForALevelTheRecordsReach)
    {
        BuffInstantAction action = Action(Type::SpawnShipsAtPlanet, u"", 1.0f);
        SpawnShipsWithInternalFleetPoints ships;
        ships.minFleetPoints = 5.0f;
        // There is one record, so level 0 is the single level covered. For level 1 the check 1 < 1
        // fails, and the action reports and spawns nothing.
        action.spawnShips.Add(ships);
        action.spawnShipsArrivalDelayTime = 2.0f;
        Perform(Params(), action);
        BuffInstantActionParams high = Params();
        high.level = 1;
        Perform(high, action);
        capture.Expect({u"params.level < def.spawnShips.Size()"});
        // The single entry comes from the first call. With no target given, the ships go to the
        // well that is the owner's parent; the 5 and the 2 are the fleet points and the arrival
        // delay set above.
        EXPECT_EQ(world.creations,
                  std::vector<std::string>{"spawn 0 " + std::to_string(well.GetEntityID()) + " 5 0 2 -1"});
    }

    TEST_F(CreationActionsTest, ACannonShellIsFiredAtAPlanetOnly)
    {
        world.localPlayerIndex = 0;
        TestEntity& planet = world.Create(TestKind::Planet | TestKind::Buffs);
        // The target here is a frigate. The shell is refused quietly: a report would be left in
        // the capture and fail the test in the fixture's destructor.
        Perform(Params(&owner), Action(Type::CreateCannonShell, u"CannonShell_Slug", 1.0f));
        EXPECT_EQ(CountOf(TestKind::CannonShell), 0);
        Perform(Params(&planet), Action(Type::CreateCannonShell, u"CannonShell_Slug", 1.0f));
        ASSERT_EQ(CountOf(TestKind::CannonShell), 1);
        TestEntity& shell = static_cast<TestEntity&>(*world.Entities().back());
        EXPECT_EQ(shell.GetTargetPlanet(), &planet);
        EXPECT_EQ(shell.GetPlayerIndex(), 0);
    }

    // Frigates, mines and shells leave from the first mesh point the action's
    // effect attach info names, turned as that point is; from the owner's
    // centre when the info names none of its points.
    TEST_F(CreationActionsTest, CreatedBodiesLeaveFromTheActionsAttachPoint)
    {
        TempFolder folder;
        MeshData written;
        written.GetPoints().SetSize(1);
        MeshPoint& launcher = written.GetPoints()[0];
        // The name must match what an attach info of type Ability with index 0 produces, since
        // points are looked up by name.
        launcher.m_Name = u"Ability-0";
        launcher.m_Position = Vector3(0.0f, 0.0f, 4.0f);
        // Turned a quarter about the up axis: forward along +x.
        launcher.m_Orientation = Matrix33(0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f);
        ASSERT_TRUE(written.SaveToFile(ArchiveForm::Binary, folder.Path("launcher.mesh").c_str()));
        Mesh mesh{Mesh::TextureOptions()};
        ASSERT_TRUE(mesh.GetData().LoadFromFile(folder.Path("launcher.mesh").c_str()));
        IBuffContainerDef table;
        TestEntity& ship = world.Create(TestKind::Frigate | TestKind::Damage | TestKind::Buffs | TestKind::Mesh);
        ship.SetPlayerIndex(0, 0);
        ship.SetParent(&well);
        ship.hasMesh = true;
        ship.currentMesh = &mesh;
        // The points have to be set up before the first action runs, because the actions look for
        // their launch point among them.
        ship.GetIBuffContainerPtr()->SetupAttachPoints(mesh, &table);
        // The ship is moved off the origin so that a body placed at the world's origin instead of
        // at the ship would show an x offset of -10.
        ship.basis.m_Position = GalaxyPosition() + Vector3(10.0f, 0.0f, 0.0f);
        TestEntity& planet = world.Create(TestKind::Planet | TestKind::Buffs);
        world.localPlayerIndex = 0;

        BuffEffectAttachInfo onPoint;
        onPoint.attachType = BuffEffectAttachType::Ability;
        onPoint.abilityIndex = 0;
        BuffEffectAttachInfo elsewhere;
        elsewhere.attachType = BuffEffectAttachType::Ability;
        // The mesh has no point for ability 2, so this info leads to the fallback at the owner's
        // centre.
        elsewhere.abilityIndex = 2;
        struct Case
        {
            const char* name;
            Type::Enum type;
            const char16_t* created;
            bool usesPoint;
        };
        const Case cases[] = {
            {"frigate", Type::CreateFrigate, u"Frigate_Scout", true},
            {"mine", Type::CreateSpaceMine, u"SpaceMine_Spike", true},
            {"shell", Type::CreateCannonShell, u"CannonShell_Slug", true},
            {"frigate, no such point", Type::CreateFrigate, u"Frigate_Scout", false},
            {"shell, no such point", Type::CreateCannonShell, u"CannonShell_Slug", false},
        };
        for (const Case& c : cases)
        {
            BuffInstantAction action = Action(c.type, c.created, 1.0f);
            action.effectInfo.effectAttachInfo = c.usesPoint ? onPoint : elsewhere;
            // The planet is the target in all five cases because a shell is fired only at a
            // planet; sharing it keeps the cases alike except for the action.
            BuffInstantActionParams params = Params(&planet);
            params.owner = &ship;
            Perform(params, action);
            const GalaxyBasis& placed = world.Entities().back()->GetISpatialPtr()->GetBasis();
            const Vector3 offset = ship.basis.m_Position.GetVectorTo(placed.m_Position);
            // Measured from the ship, whose orientation is left as created. The named point gives
            // an offset of 4 along z and a forward of +x, which is the third row of the launcher's
            // matrix. Without the point the offset is zero and forward is +z, so both position and
            // turn tell the two outcomes apart.
            const Vector3 expectedOffset = c.usesPoint ? Vector3(0.0f, 0.0f, 4.0f) : Vector3();
            const Vector3 expectedForward = c.usesPoint ? Vector3(1.0f, 0.0f, 0.0f) : Vector3(0.0f, 0.0f, 1.0f);
            EXPECT_NEAR(expectedOffset.x, offset.x, 1e-4f) << c.name;
            EXPECT_NEAR(expectedOffset.z, offset.z, 1e-4f) << c.name;
            EXPECT_NEAR(expectedForward.x, placed.m_Orientation.GetForward().x, 1e-4f) << c.name;
            EXPECT_NEAR(expectedForward.z, placed.m_Orientation.GetForward().z, 1e-4f) << c.name;
        }
        // The mesh and the table are locals and are destroyed before the fixture's world, where
        // the ship still lives. The ship has to let go of its attach points and its mesh pointer
        // here, or it would keep pointers to dead objects.
        ship.GetIBuffContainerPtr()->ReleaseAttachPoints();
        ship.currentMesh = nullptr;
    }
}
