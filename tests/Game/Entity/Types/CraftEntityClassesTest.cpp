// The cannon shell, entry vehicle, squad and debris classes over their
// records: saved keys and sync-log lines, what construction binds and takes,
// and the slots these classes answer in their own way.

#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/MeshData.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntityPool.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Types/CannonShell.h"
#include "Game/Entity/Types/CannonShellDef.h"
#include "Game/Entity/Types/Debris.h"
#include "Game/Entity/Types/DebrisDef.h"
#include "Game/Entity/Types/EntityTypeCatalogue.h"
#include "Game/Entity/Types/EntryVehicle.h"
#include "Game/Entity/Types/EntryVehicleDef.h"
#include "Game/Entity/Types/Fighter.h"
#include "Game/Entity/Types/FighterDef.h"
#include "Game/Entity/Types/Squad.h"
#include "Game/Entity/Types/SquadDef.h"
#include "Game/Window/HUDColor.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/RecordDefinitions.h"
#include "Support/StandInEntities.h"
#include "Support/ReportCapture.h"
#include "Support/SavedEntityState.h"
#include "Support/TempFolder.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Whether a text save holds the key as a line of its own, at any depth.
        bool HasKeyLine(const std::string& text, const std::string& key)
        {
            // The key goes into the pattern unescaped, so it must be free of regex signs. It has
            // to follow a line start and tabs, and be followed by a space or a line end, and case
            // counts: "basis" matches neither "Basis" nor a longer key that begins with it.
            return std::regex_search(text, std::regex("(^|\n)\t*" + key + "(\r|\n| )"));
        }

        // Meshes of the given bounding radii that the data file search finds
        // by name; the global mesh system lets them go at the end (reporting
        // any still held), as the game's shut-down does.
        class MeshFiles
        {
        public:
            struct File
            {
                const char* name;
                float radius;
                // One mesh point of this name, when given.
                const char16_t* point = nullptr;
            };

            // Each mesh is written as a binary file named after it, in a folder added to the data
            // search path. That lets a record's mesh name find it later through the normal
            // look-up.
            MeshFiles(std::initializer_list<File> meshes)
            {
                g_Core.GetDataFileSystem()->AddSearchPath(m_Folder.Path().c_str());
                for (const auto& [name, radius, point] : meshes)
                {
                    MeshData data;
                    data.SetBoundingRadius(radius);
                    // Only a mesh given a point name gets a mesh point, and then exactly one, at
                    // index 0. The flair test depends on that index.
                    if (point != nullptr)
                    {
                        data.GetPoints().SetSize(1);
                        data.GetPoints()[0].m_Name = point;
                        data.GetPoints()[0].m_Orientation = Matrix33();
                    }
                    const std::u16string path = m_Folder.Path(std::string(name) + ".mesh");
                    EXPECT_TRUE(data.SaveToFile(ArchiveForm::Binary, path.c_str()));
                }
            }
            // The destructor's body runs before m_Folder is destroyed, so the mesh system shuts
            // down while the files are still there.
            ~MeshFiles() { g_MeshSystem.Shutdown(); }

        private:
            TempFolder m_Folder;
        };

        // The planet has no mesh: its atmosphere reaches 75 from its centre,
        // and its ground is taken at 40.
        const GalaxyPositionOffset GROUND(GalaxyPositionOffset::LOCAL_SPACE, Vector3(40.0f, 0.0f, 0.0f));

        // The four classes (and the fighter a squad holds) over records filled
        // in code, in a world of two players with a planet of radius 100.
        class CraftEntityClassesTest : public ::testing::Test
        {
        public:
            // The order matters: types are registered, their records are added, all of them are
            // loaded, and only then is a world built. Later calls to NewWorld replace the world
            // but keep these records.
            void SetUp() override
            {
                records->Register<CannonShell, CannonShellDef>(EntityType::CannonShell);
                records->Register<EntryVehicle, EntryVehicleDef>(EntityType::EntryVehicle);
                records->Register<Squad, SquadDef>(EntityType::Squad);
                records->Register<Fighter, FighterDef>(EntityType::Fighter);
                records->Register<Debris, DebrisDef>(EntityType::Debris);
                // ShellA and ShellUnseen share one mesh and differ only in renderMesh, so a
                // difference between them comes from that flag. ShellNoMesh names a mesh that
                // MeshFiles does not write, which gives the missing-mesh test its case.
                for (const auto& [name, mesh, renderMesh] :
                     {std::tuple{u"ShellA", u"ShellMesh", true}, std::tuple{u"ShellUnseen", u"ShellMesh", false},
                      std::tuple{u"ShellNoMesh", u"NoSuchMesh", true}})
                {
                    CannonShellDef& shell = records->Add<CannonShellDef>(EntityType::CannonShell, name);
                    shell.cannonShellDef.meshName = mesh;
                    shell.cannonShellDef.renderMesh = renderMesh;
                    // The checksum test relies on this 5: firing takes the shell's speed from 0 to
                    // it.
                    shell.cannonShellDef.startingSpeed = 5.0f;
                    shell.cannonShellDef.maxSpeed = 20.0f;
                }
                for (const auto& [name, mesh, entrySound, travelSound] :
                     {std::tuple{u"VehicleA", u"VehicleMesh", u"EntrySoundA", u"TravelSoundA"},
                      std::tuple{u"VehicleQuiet", u"VehicleMesh", u"", u""},
                      std::tuple{u"VehicleNoMesh", u"NoSuchMesh", u"", u""}})
                {
                    EntryVehicleDef& vehicle = records->Add<EntryVehicleDef>(EntityType::EntryVehicle, name);
                    vehicle.meshName = mesh;
                    vehicle.atmosphereEntrySoundID = SoundID(entrySound);
                    vehicle.spaceTravelSoundID = SoundID(travelSound);
                    // With these limits the way from 300 to 40 fits well inside the flight test's
                    // loop. Covering 260 by speeding up at 50 for half the way and braking at 50
                    // for the rest takes about 4.6, against 2000 steps of 0.01, which make 20. The
                    // top speed of 200 is not reached, as the peak is about 114.
                    vehicle.shipPhysicsDef.maxAccelerationLinear = 50.0f;
                    vehicle.shipPhysicsDef.maxDecelerationLinear = 50.0f;
                    vehicle.shipPhysicsDef.maxSpeedLinear = 200.0f;
                    vehicle.shipPhysicsDef.maxAccelerationAngular = 10.0f;
                    vehicle.shipPhysicsDef.maxDecelerationAngular = 10.0f;
                }
                // The two squad records differ only in the fighter they name, which is what the
                // grouping test tells them apart by.
                records->Add<SquadDef>(EntityType::Squad, u"SquadA").squadDef.fighterEntityDef =
                    EntityDefName(u"FighterA");
                records->Add<SquadDef>(EntityType::Squad, u"SquadB").squadDef.fighterEntityDef =
                    EntityDefName(u"FighterB");
                for (const char16_t* name : {u"FighterA", u"FighterB"})
                {
                    records->Add<FighterDef>(EntityType::Fighter, name).maxHullPoints = 10.0f;
                }
                DebrisDef& debris = records->Add<DebrisDef>(EntityType::Debris, u"DebrisA");
                debris.debrisDef.averageLifetime = 30.0f;
                debris.debrisDef.minLinearSpeed = 1.0f;
                debris.debrisDef.maxLinearSpeed = 2.0f;
                records->Load();
                NewWorld();
            }

            // The reference vehicle of the record without a mesh reports its
            // missing mesh again as it goes.
            void TearDown() override
            {
                // The world goes first because its entities are built over the records. The
                // expectation comes last because the report is made during these resets. A test
                // that leaves reports of its own in the capture would upset this check, so tests
                // take or check theirs before they end.
                world.reset();
                records.reset();
                capture.Expect({u"m_pMesh != NULL"});
            }

            void NewWorld()
            {
                // Resetting first destroys the old world before the new one is built. Assigning
                // alone would construct the second world while the first still existed. The planet
                // and launcher pointers, and any entity reference a test still holds, are stale
                // from here on.
                world.reset();
                world = std::make_unique<TestWorld>(2);
                planet = &world->Create(TestKind::Planet);
                planet->radius = 100.0f;
                launcher = &world->Create(TestKind::Frigate);
                // The launcher belongs to player 1, so a vehicle's exhaust colour can be checked
                // against that player's colour.
                launcher->SetPlayerIndex(1, 0);
                launcher->basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(300.0f, 0.0f, 0.0f));
                launcher->SetParent(planet);
                // Reports made while the world was built are dropped, so a test starts with an
                // empty capture and ExpectNone speaks only of what the test did.
                capture.TakeAll();
            }

            template <class Class>
            Class& Make(const char16_t* name)
            {
                return world->Create<Class>(name);
            }

            // Goes through the game's own creation call instead of Make, so the vehicle gets its
            // launcher, target planet and landing place as it would in play. The zero offset
            // starts it where the launcher stands, 300 out from the planet's centre.
            EntryVehicle& Launch(const char16_t* name)
            {
                Entity* made = IEntryVehicle::CreateEntryVehicle(
                    EntityDefName(name), *launcher, planet,
                    GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, Vector3(0.0f, 0.0f, 0.0f)), Matrix33(),
                    GROUND);
                EXPECT_NE(nullptr, dynamic_cast<EntryVehicle*>(made));
                return *dynamic_cast<EntryVehicle*>(made);
            }

            // The order of these members is also their lifetime. They are destroyed in reverse, so
            // the capture, declared first, outlives the meshes and still catches what the mesh
            // system reports as it shuts down. The meshes in turn outlive the records and the
            // world that use them.
            ReportCapture capture;
            // Tests read these radii back from the entities: 3 from a shell, 2 from a vehicle and
            // 1.5 from debris. NoSuchMesh is left out on purpose, since two records name it to get
            // a failed look-up.
            MeshFiles meshes{{"ShellMesh", 3.0f, u"Flair-Glow"}, {"VehicleMesh", 2.0f}, {"WreckMesh", 1.5f}};
            std::unique_ptr<RecordDefinitions> records = std::make_unique<RecordDefinitions>();
            std::unique_ptr<TestWorld> world;
            TestEntity* planet = nullptr;
            TestEntity* launcher = nullptr;
        };
    }

    // A plain test without the fixture, so a creator found here cannot come from the fixture's own
    // Register calls.
    TEST(CraftEntityClasses, TheGameBuildsEachClass)
    {
        for (EntityType::Enum type :
             {EntityType::CannonShell, EntityType::EntryVehicle, EntityType::Squad, EntityType::Debris})
        {
            EXPECT_NE(nullptr, EntityClassFactory::GetCreateFunction(type)) << type;
        }
    }

    TEST_F(CraftEntityClassesTest, EachComesFromItsPoolAndGoesBack)
    {
        // The pools are sized from every type's class: stand-ins for the
        // types without one, these four classes for theirs.
        ScopedStandInClasses standIns;
        // Replace is handed the address of each row, so the rows are static and stay valid after
        // the test's scope has ended.
        static constexpr EntityClassFactory::Row SHELL = EntityClassFactory::MakeRow<CannonShell, CannonShellDef>();
        static constexpr EntityClassFactory::Row VEHICLE = EntityClassFactory::MakeRow<EntryVehicle, EntryVehicleDef>();
        static constexpr EntityClassFactory::Row SQUAD = EntityClassFactory::MakeRow<Squad, SquadDef>();
        static constexpr EntityClassFactory::Row DEBRIS = EntityClassFactory::MakeRow<Debris, DebrisDef>();
        EntityClassFactory::Replace(EntityType::CannonShell, &SHELL);
        EntityClassFactory::Replace(EntityType::EntryVehicle, &VEHICLE);
        EntityClassFactory::Replace(EntityType::Squad, &SQUAD);
        EntityClassFactory::Replace(EntityType::Debris, &DEBRIS);
        EntityPool pools;
        pools.SetPoolCapacities();
        struct Case
        {
            const char16_t* name;
            EntityType::Enum type;
            std::function<bool(Entity*)> isOfClass;
        };
        const Case cases[] = {
            {u"ShellA", EntityType::CannonShell, [](Entity* e) { return dynamic_cast<CannonShell*>(e) != nullptr; }},
            {u"VehicleA", EntityType::EntryVehicle, [](Entity* e) { return dynamic_cast<EntryVehicle*>(e) != nullptr; }},
            {u"SquadA", EntityType::Squad, [](Entity* e) { return dynamic_cast<Squad*>(e) != nullptr; }},
            {u"DebrisA", EntityType::Debris, [](Entity* e) { return dynamic_cast<Debris*>(e) != nullptr; }},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.type);
            const Pool& pool = pools.GetPool(EntityTypeCatalogue::Find(c.type)->pool);
            // The test compares against the count found beforehand, not against zero. One more
            // after creation shows that the entity came from the pool the catalogue names for its
            // type, and the old count after destruction shows that it went back there.
            const uint32_t before = pool.GetFixedElementCount();
            Entity* entity = pools.CreateEntity(EntityDefName(c.name));
            ASSERT_NE(nullptr, entity);
            EXPECT_TRUE(c.isOfClass(entity));
            EXPECT_EQ(before + 1, pool.GetFixedElementCount());
            pools.DestroyEntity(entity);
            EXPECT_EQ(before, pool.GetFixedElementCount());
        }
        pools.FreeAll();
        capture.ExpectNone();
    }

    // Each class's own keys in a text save, its sync-log line, and the same
    // bytes, checksum and lines after a load.
    TEST_F(CraftEntityClassesTest, EachSavesItsKeysAndWritesItsLine)
    {
        struct Case
        {
            const char* label;
            std::vector<const char*> keys;
            // The spelling of a key differs between classes: the shell saves "basis" and the entry
            // vehicle "Basis". Each lists the other's spelling here, so a key written in the wrong
            // case fails the test even when the right one is present too.
            std::vector<const char*> absentKeys;
            // The maker is given the test and captures nothing. NewWorld replaces the world,
            // planet and launcher before each case, so they must be read when the maker is called,
            // not when the table is built.
            std::function<Entity&(CraftEntityClassesTest&)> make;
            // The start of the line after the class's own.
            const char* followedBy = nullptr;
        };
        const Case cases[] = {
            {"CannonShell", {"basis", "playerIndex"}, {"Basis"},
             [](CraftEntityClassesTest& t) -> Entity&
             {
                 CannonShell& shell = t.Make<CannonShell>(u"ShellA");
                 GalaxyBasis start;
                 start.m_Position = GalaxyPosition(0, 0, 0, Vector3(500.0f, 10.0f, 0.0f));
                 shell.Fire(start, 1, t.planet, t.launcher);
                 return shell;
             }},
            {"EntryVehicle", {"Basis", "EntryState", "moveSegmentCount", "failSafeTimerStarted"}, {"basis"},
             [](CraftEntityClassesTest& t) -> Entity& { return t.Launch(u"VehicleA"); }},
            {"Squad", {"playerIndex", "IsScuttled", "ScuttleTimer", "moveSegmentCount"}, {"Basis", "basis"},
             [](CraftEntityClassesTest& t) -> Entity&
             {
                 Squad& squad = t.Make<Squad>(u"SquadA");
                 squad.SetPlayerIndex(1, 0);
                 squad.AddFighter(&t.Make<Fighter>(u"FighterA"));
                 return squad;
             },
             "FailSafe"},
            {"Debris", {"OrbitVelocity"}, {"Basis"},
             [](CraftEntityClassesTest& t) -> Entity&
             {
                 Debris& debris = t.Make<Debris>(u"DebrisA");
                 debris.GetDebrisBasis() = t.launcher->basis;
                 debris.Start(u"WreckMesh", *t.launcher);
                 debris.SetParent(t.planet);
                 debris.SetOrbitVelocity(Vector3(0.5f, 0.0f, -0.25f));
                 return debris;
             }},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.label);
            // A fresh world for each case keeps the entities of earlier cases out of the sync log
            // and out of the save and load at the end.
            NewWorld();
            Entity& entity = c.make(*this);
            capture.TakeAll();

            SavedEntityState saved(*entity.GetIArchivePtr());
            const std::string text = WriteArchiveFile(saved, u"entity", ArchiveForm::Text, false);
            for (const char* key : c.keys)
            {
                EXPECT_TRUE(HasKeyLine(text, key)) << key;
            }
            for (const char* key : c.absentKeys)
            {
                EXPECT_FALSE(HasKeyLine(text, key)) << key;
            }
            // The checksum is unsigned but the log line holds it as a signed number, hence the
            // cast: 4294967295 would be expected as -1.
            const std::string line =
                std::string(c.label) + ":" + std::to_string(int(entity.GetICheckSumPtr()->GetCheckSum())) + "\n";
            const std::string log = world->CaptureSyncLog();
            // The line must begin the log or follow a line break. The first test looks at position
            // 0 only, the second anywhere after a break, so a longer label that merely ends in
            // this one does not count.
            EXPECT_TRUE(log.rfind(line, 0) == 0 || log.find("\n" + line) != std::string::npos) << log;
            if (c.followedBy != nullptr)
            {
                EXPECT_NE(std::string::npos, log.find(line + c.followedBy)) << log;
            }
            // This covers the whole world, so the planet, the launcher and a squad's fighter are
            // saved and loaded along with the entity of the case.
            ExpectSaveLoadSave(*world);
            capture.TakeAll();
        }
    }

    TEST_F(CraftEntityClassesTest, TheShellCountsItsFlightTargetParentAndOwner)
    {
        CannonShell& shell = Make<CannonShell>(u"ShellA");
        // Read before firing, so what has not changed cancels out of the comparison below. The
        // start basis is default-built for the same reason: the position adds nothing to the
        // difference.
        const uint32_t unfired = shell.GetCheckSum();
        GalaxyBasis start;
        shell.Fire(start, 1, planet, launcher);
        capture.TakeAll();
        // Fired from where it stood: the speed, the planet twice (target and
        // parent) and the owner are new.
        EXPECT_EQ(unfired + CalculateCheckSum(5.0f) - CalculateCheckSum(0.0f) + 2u * uint32_t(planet->GetEntityID()) +
                      2u,
                  shell.GetCheckSum());
    }

    TEST_F(CraftEntityClassesTest, ConstructionTakesNoDeterministicDraw)
    {
        for (const char16_t* name : {u"ShellA", u"VehicleA", u"SquadA", u"DebrisA"})
        {
            // This is a copy, so its seed stays as it was before construction. Any draw from the
            // global stream during Create would make the two seeds differ.
            RandomStream expected = g_Core.GetDeterministicRandomStream();
            ASSERT_NE(nullptr, world->Create(name));
            EXPECT_EQ(expected.GetSeed(), g_Core.GetDeterministicRandomStream().GetSeed());
        }
        capture.ExpectNone();
    }

    TEST_F(CraftEntityClassesTest, ShellsAndVehiclesBindTheirMeshAtConstructionAndReleaseItAtDestruction)
    {
        CannonShell& shell = Make<CannonShell>(u"ShellA");
        EntryVehicle& vehicle = Make<EntryVehicle>(u"VehicleA");
        // The mesh pointers are kept because the counts are read again once both entities are
        // gone, so the meshes themselves must outlive them. Comparing differences leaves room for
        // other holders of the same mesh.
        Mesh* shellMesh = shell.GetMesh();
        Mesh* vehicleMesh = vehicle.GetMesh();
        ASSERT_NE(nullptr, shellMesh);
        ASSERT_NE(nullptr, vehicleMesh);
        const int shellReferences = shellMesh->GetRefCount();
        const int vehicleReferences = vehicleMesh->GetRefCount();

        EXPECT_EQ(3.0f, shell.GetRadius());
        EXPECT_EQ(3.0f, shell.GetRenderRadius());
        // The closest zoom is 4.5 radii, which is 13.5 for this mesh.
        EXPECT_FLOAT_EQ(3.0f * 4.5f, shell.GetMinZoomDistance());
        EXPECT_EQ(2.0f, vehicle.GetRadius());
        EXPECT_EQ(4.0f, vehicle.GetSteeringArrivalDistance());

        world->ReleaseEntity(shell);
        world->ReleaseEntity(vehicle);
        // ReleaseEntity alone is not enough to look at the counts; they are read only after the
        // pending releases have been processed.
        world->ProcessReleases();
        EXPECT_EQ(shellReferences - 1, shellMesh->GetRefCount());
        EXPECT_EQ(vehicleReferences - 1, vehicleMesh->GetRefCount());
        capture.ExpectNone();
    }

    // The record's flair list is filled from the mesh by the first shell
    // that sets it up, counts every shell that uses it and is emptied by
    // the last.
    TEST_F(CraftEntityClassesTest, AShellSetsItsFlairUpFromItsMeshAndLetsItGo)
    {
        CannonShellDef& def = static_cast<CannonShellDef&>(*g_EntitySystem->GetDef(EntityDefName(u"ShellA")));
        // Other shells of this record may already use the list, so the test works from the count
        // it finds. If it finds 1, the count goes to 2 and back to 1, and the list keeps its
        // single entry. If it finds 0, the release empties the list.
        const int users = def.flair.setupReferenceCount;
        CannonShell& shell = Make<CannonShell>(u"ShellA");
        EXPECT_EQ(1, shell.GetFlair().GetCount());
        EXPECT_EQ(users + 1, def.flair.setupReferenceCount);
        ASSERT_EQ(1, def.flair.effectDefs.Size());
        EXPECT_EQ(0, def.flair.effectDefs[0].meshPointIndex);

        world->ReleaseEntity(shell);
        world->ProcessReleases();
        EXPECT_EQ(users, def.flair.setupReferenceCount);
        EXPECT_EQ(users == 0 ? 0 : 1, def.flair.effectDefs.Size());
        capture.ExpectNone();
    }

    TEST_F(CraftEntityClassesTest, AMissingMeshIsReportedAndConstructionGoesOn)
    {
        const std::vector<std::u16string> lookUp = {u"NoSuchMesh.mesh", u"Could not find Mesh: NoSuchMesh"};
        {
            CannonShell& shell = Make<CannonShell>(u"ShellNoMesh");
            EXPECT_EQ(nullptr, shell.GetMesh());
            EXPECT_EQ(0.0f, shell.GetRadius());
            EXPECT_EQ(nullptr, shell.UpdateMeshState(CameraID::Main));
            // Taking the texts also clears them, so the check after the release sees only what
            // destruction reports. The size is asserted first because the lines below index into
            // the list.
            const std::vector<std::u16string> reports = capture.TakeTexts();
            ASSERT_EQ(2u, reports.size());
            EXPECT_NE(std::u16string::npos, reports[0].find(lookUp[0]));
            EXPECT_NE(std::u16string::npos, reports[1].find(lookUp[1]));
            world->ReleaseEntity(shell);
            world->ProcessReleases();
            capture.ExpectNone();
        }
        {
            EntryVehicle& vehicle = Make<EntryVehicle>(u"VehicleNoMesh");
            EXPECT_EQ(nullptr, vehicle.GetMesh());
            EXPECT_EQ(0.0f, vehicle.GetRadius());
            const std::vector<std::u16string> reports = capture.TakeTexts();
            // A vehicle makes the two look-up reports a shell makes, and then a third from its
            // failed mesh check. That same check reports once more when the vehicle is destroyed.
            ASSERT_EQ(3u, reports.size());
            EXPECT_NE(std::u16string::npos, reports[0].find(lookUp[0]));
            EXPECT_NE(std::u16string::npos, reports[1].find(lookUp[1]));
            EXPECT_EQ(u"m_pMesh != NULL", reports[2]);
            world->ReleaseEntity(vehicle);
            world->ProcessReleases();
            capture.Expect({u"m_pMesh != NULL"});
        }
    }

    TEST_F(CraftEntityClassesTest, AShellWithRenderMeshOffDrawsNoMeshYetShowsItsIcon)
    {
        for (const auto& [name, drawsMesh] : {std::pair{u"ShellA", true}, std::pair{u"ShellUnseen", false}})
        {
            SCOPED_TRACE(drawsMesh);
            CannonShell& shell = Make<CannonShell>(name);
            shell.SetParent(planet);
            // Both shells hold the mesh, and only what is handed over for drawing differs: the
            // shell's own mesh for ShellA, null for ShellUnseen.
            EXPECT_EQ(drawsMesh ? shell.GetMesh() : nullptr, shell.UpdateMeshState(CameraID::Main));
            EXPECT_TRUE(shell.IsIconVisible(CameraID::Main));
            // The empire window keeps its defaults.
            EXPECT_FALSE(shell.CanGroupWith(&shell));
            EXPECT_FALSE(shell.IsListed());
        }
        capture.ExpectNone();
    }

    TEST_F(CraftEntityClassesTest, AVehicleWithoutSoundNamesFliesSilently)
    {
        struct Case
        {
            const char16_t* name;
            bool hasSounds;
        };
        for (const Case& c : {Case{u"VehicleA", true}, Case{u"VehicleQuiet", false}})
        {
            SCOPED_TRACE(c.hasSounds);
            EntryVehicle& vehicle = Launch(c.name);
            EXPECT_EQ(c.hasSounds, vehicle.HasSpaceTravelSound());
            EXPECT_EQ(c.hasSounds, vehicle.HasAtmosphereEntrySound());
            ASSERT_EQ(IEntryVehicle::APPROACHING, vehicle.GetEntryState());
            Sound3D* travel = vehicle.GetMovingSound();
            EXPECT_EQ(c.hasSounds, travel != nullptr);
            // At 60 the vehicle is inside the atmosphere, which reaches 75, and still above the
            // ground at 40. One step is then enough to change its state without flying the whole
            // way.
            vehicle.GetModifiableBasis().m_Position = GalaxyPosition(0, 0, 0, Vector3(60.0f, 0.0f, 0.0f));
            world->EntryVehicleStep();
            ASSERT_EQ(IEntryVehicle::IN_ATMOSPHERE, vehicle.GetEntryState());
            Sound3D* entry = vehicle.GetMovingSound();
            EXPECT_EQ(c.hasSounds, entry != nullptr);
            // The silent vehicle has null for both sounds, which would compare equal, so only the
            // other one is checked for a change of sound.
            if (c.hasSounds)
            {
                EXPECT_NE(travel, entry);
            }
        }
        capture.TakeAll();
    }

    // Launched at 300 from the planet's centre towards its ground at 40: the
    // exhaust takes the launcher's owner colour, the vehicle enters the
    // atmosphere on its way, and at the end of its way it lands and is
    // released.
    TEST_F(CraftEntityClassesTest, AnEntryVehicleFliesToItsPlanetAndLands)
    {
        EntryVehicle& vehicle = Launch(u"VehicleA");
        // The ID is kept because the reference is no longer valid once the vehicle has landed and
        // been released. From then on the world is asked by ID.
        const int id = vehicle.GetEntityID();
        EXPECT_EQ(planet, vehicle.GetParent());
        EXPECT_EQ(planet, vehicle.GetTargetEntity());
        EXPECT_EQ(g_HUDColor.GetPlayerColor(1, 1.0f), vehicle.GetExhaustTrail().m_Color);

        std::vector<int> states;
        // The tick limit ends the loop if the vehicle does not arrive, and the check after it then
        // fails instead of the test hanging.
        for (int tick = 0; tick < 2000 && world->Find(id) != nullptr; ++tick)
        {
            world->MotionStep(0.01f, false);
            world->EntryVehicleStep();
            // The look-up comes first so that the reference is not touched after the vehicle has
            // gone. A vehicle already being released is skipped as well, and a state is noted only
            // when it changes, so many ticks of approach leave one entry.
            if (world->Find(id) != nullptr && !world->IsEntityBeingReleased(vehicle) &&
                (states.empty() || states.back() != vehicle.GetEntryState()))
            {
                states.push_back(vehicle.GetEntryState());
            }
            world->Tick();
        }
        EXPECT_EQ(nullptr, world->Find(id));
        EXPECT_EQ((std::vector<int>{IEntryVehicle::APPROACHING, IEntryVehicle::IN_ATMOSPHERE}), states);
        EXPECT_TRUE(planet->GetIncomingEntryVehicles().IsEmpty());
        capture.TakeAll();
    }

    TEST_F(CraftEntityClassesTest, ASquadWithoutFightersShowsNoIconAndNoEntry)
    {
        TestCamera camera;
        world->constants.maxFighterMeshDistanceToCamera = 1000.0f;
        Squad& squad = Make<Squad>(u"SquadA");
        squad.SetParent(planet);
        RenderVisibility& visibility = squad.IRender::GetVisibility(CameraID::Main);
        // The distance is set by hand and stamped with the camera's current frame. At 5000 it lies
        // beyond the mesh limit of 1000, so only the lack of fighters keeps the icon hidden; at
        // 10, further down, the nearness does.
        visibility.m_DistanceFrame = camera.frame;
        visibility.m_DistanceToCamera = 5000.0f;
        EXPECT_FALSE(squad.IsIconVisible(CameraID::Main));
        EXPECT_FALSE(squad.IsListed());
        EXPECT_EQ(ISquad::DEFAULT_RADIUS, squad.GetMinZoomDistance());

        squad.AddFighter(&Make<Fighter>(u"FighterA"));
        EXPECT_TRUE(squad.IsIconVisible(CameraID::Main));
        EXPECT_TRUE(squad.IsListed());
        // Near the camera the fighters are drawn themselves.
        visibility.m_DistanceToCamera = 10.0f;
        EXPECT_FALSE(squad.IsIconVisible(CameraID::Main));
        capture.ExpectNone();
    }

    TEST_F(CraftEntityClassesTest, SquadsOfOneFighterTypeAndOwnerGroupAndPassTheirOwnerOn)
    {
        Squad& a = Make<Squad>(u"SquadA");
        Squad& sameType = Make<Squad>(u"SquadA");
        Squad& otherType = Make<Squad>(u"SquadB");
        Squad& otherOwner = Make<Squad>(u"SquadA");
        Fighter& fighter = Make<Fighter>(u"FighterA");
        a.AddFighter(&fighter);
        otherOwner.SetPlayerIndex(1, 0);
        // One squad has a fighter and the other has none, yet they group: the type comes from the
        // record, not from the fighters at hand.
        EXPECT_TRUE(a.CanGroupWith(&sameType));
        EXPECT_FALSE(a.CanGroupWith(&otherType));
        EXPECT_FALSE(a.CanGroupWith(&otherOwner));
        EXPECT_FALSE(a.CanGroupWith(&fighter));

        // This has to follow the grouping checks, since it gives the squad the same owner as
        // otherOwner and would turn their results round.
        a.SetPlayerIndex(1, 0);
        EXPECT_EQ(1, fighter.GetPlayerIndex());
        capture.TakeAll();
    }

    TEST_F(CraftEntityClassesTest, DebrisIsDrawnOnlyWhileShowDebrisIsOn)
    {
        Debris& debris = Make<Debris>(u"DebrisA");
        debris.GetDebrisBasis() = launcher->basis;
        // The debris record names no mesh; the mesh comes from this call, so the radius is only
        // meaningful after it.
        debris.Start(u"WreckMesh", *launcher);
        EXPECT_EQ(1.5f, debris.GetRadius());
        EXPECT_EQ(&debris.GetBasis(), &debris.GetModifiableBasis());
        for (const auto& [shown, category] : {std::pair{true, 2}, std::pair{false, 0}})
        {
            g_Settings.SetBool(Settings::Index::ShowDebris, shown);
            EXPECT_EQ(category, debris.GetMeshCategory()) << shown;
        }
        // The setting is global and outlives the fixture, so it is switched back on for whatever
        // runs next.
        g_Settings.SetBool(Settings::Index::ShowDebris, true);
        EXPECT_NE(nullptr, debris.GetMesh());
        EXPECT_FALSE(debris.IsAffectedByGravity());
        capture.ExpectNone();
    }
}
