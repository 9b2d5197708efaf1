// The galaxy's saved form, checksums, dump and bounds, on the game's own
// classes in the real galaxy.

#include "Game/Galaxy/Galaxy.h"

#include "Engine/Math/Vector3.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IStar.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Galaxy/PathFinder.h"
#include "Game/Render/SkyboxRenderer.h"
#include "Game/Space/GalaxyBasis.h"

#include "Support/ReportCapture.h"
#include "Support/TestGalaxy.h"
#include "Support/TestGalaxyRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The scenes' records: players, stars, planets, frigates and a buff.
        class GalaxySavedForm : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                g_TimeSystem.SetGameTime(0, 0.0);
                capture.TakeAll();
            }

            static Entity& Place(TestGalaxy& galaxy, const char16_t* definition, const GalaxyPosition& position)
            {
                return TestGalaxyRecords::Place(galaxy, definition, position);
            }

            static GalaxyPosition At(float x) { return GalaxyPosition(0, 0, 0, Vector3(x, 0.0f, 0.0f)); }

            // The two players, a star with a planet, and frigates of both
            // players: one buffed, one dead, one in hyperspace towards the
            // planet; ticked until the research and the damage updater's
            // cursors are mid-way.
            void BuildScene(TestGalaxy& galaxy)
            {
                TestGalaxyRecords::AddPlayers(galaxy, 2);
                Place(galaxy, u"StarA", At(100.0f)).GetIStarPtr()->SetPlanetExtentsRadius(500.0f);
                Entity& planet = Place(galaxy, u"PlanetA", At(300.0f));
                std::vector<Entity*> frigates;
                for (int i = 0; i < 5; ++i)
                {
                    frigates.push_back(&TestGalaxyRecords::PlaceFrigate(galaxy, i % 2, At(10.0f * float(i))));
                }
                galaxy.FlushCreatedEntities();
                frigates[0]->GetIBuffContainerPtr()->ApplyBuff(EntityDefName(u"BuffA"), nullptr, nullptr, nullptr,
                                                                nullptr, 0, 0.0f, 0.0f);
                galaxy.AddShipInHyperspace(*frigates[2], &planet);
                for (int tick = 0; tick < 103; ++tick)
                {
                    Step(galaxy);
                }
                // A death between ticks: its detachment and release are the next tick's.
                frigates[1]->GetIDamagePtr()->Kill(nullptr, false);
                capture.TakeAll();
            }

            static void Step(Galaxy& galaxy)
            {
                galaxy.Update();
                g_TimeSystem.AdvanceGameTime();
            }

            static std::vector<int> IDsOf(const EntityList* list)
            {
                std::vector<int> ids;
                for (const Entity* entity : *list)
                {
                    ids.push_back(entity->GetEntityID());
                }
                return ids;
            }

            ReportCapture capture;
            TestGalaxyRecords records;
        };

        // The lines at the depth (leading tabs) that start with start, without
        // their tabs and line ends: a galaxy's own keys are at depth 1 of its
        // file, the dump's lines at 0.
        std::vector<std::string> SavedLinesAt(const std::string& text, size_t depth, const std::string& start = "")
        {
            std::vector<std::string> found;
            std::istringstream lines(text);
            std::string line;
            while (std::getline(lines, line))
            {
                if (!line.empty() && line.back() == '\r')
                {
                    line.pop_back();
                }
                if (line.find_first_not_of('\t') == depth && line.compare(depth, start.size(), start) == 0)
                {
                    found.push_back(line.substr(depth));
                }
            }
            return found;
        }

        std::vector<std::string> SavedTopLevelKeys(const std::string& text)
        {
            std::vector<std::string> keys;
            for (const std::string& line : SavedLinesAt(text, 1))
            {
                keys.push_back(line.substr(0, line.find(' ')));
            }
            return keys;
        }
    }

    // Rows in their fixed order, the entity rows between "entityCount" and
    // "nextEntityID"; the rows of later subsystems are there, empty.
    TEST_F(GalaxySavedForm, AnEmptyGalaxyWritesEveryRowInOrder)
    {
        TestGalaxy galaxy;
        const std::string text = SaveGalaxy(galaxy, ArchiveForm::Text);
        const std::vector<std::string> expected = {
            "galaxySetup", "playerSystem", "market", "marketStats", "PlanetModuleSystem", "CapitalShipSystem",
            "FrigateSystem", "pirateRaidSystem", "pipCloudContainerSystem", "spatialRadius", "Center", "entityCount",
            "nextEntityID", "orbitSystem", "sensorSystem", "PlanetSystem", "AIUpdateSystem", "damageSystem",
            "debrisSystem", "skyboxRenderer"};
        EXPECT_EQ(expected, SavedTopLevelKeys(text)) << text;
        capture.ExpectNone();
    }

    // Entities registered out of ID order are written in ID order and load
    // in it. The full checksum does not see the order within a type list;
    // the dump's entity lines follow it.
    TEST_F(GalaxySavedForm, EntitiesAreWrittenInIDOrderWhateverTheirListOrder)
    {
        TestGalaxy galaxy;
        std::vector<Entity*> frigates;
        for (int i = 0; i < 10; ++i)
        {
            frigates.push_back(galaxy.Make(u"FrigateA"));
        }
        galaxy.FlushCreatedEntities();
        for (int id : {5, 2, 9})
        {
            galaxy.ReleaseEntity(*frigates[size_t(id)]);
        }
        galaxy.ProcessReleases();
        // The saved-game path gives IDs; the next created ones are 10 on.
        galaxy.SetInReadContents(true);
        for (int id : {5, 2, 9})
        {
            Entity* frigate = galaxy.Make(u"FrigateA");
            frigate->SetEntityID(id);
            frigate->SetGalaxy(&galaxy);
        }
        galaxy.SetInReadContents(false);
        galaxy.FlushCreatedEntities();
        const std::vector<int> listed = {0, 1, 3, 4, 6, 7, 8, 5, 2, 9};
        ASSERT_EQ(listed, IDsOf(galaxy.GetEntityListOfType(EntityType::Frigate)));

        const std::string text = SaveGalaxy(galaxy, ArchiveForm::Text);
        std::vector<std::string> written;
        for (int id = 0; id < 10; ++id)
        {
            written.push_back("entityID " + std::to_string(id));
        }
        EXPECT_EQ(written, SavedLinesAt(text, 1, "entityID "));

        TestGalaxy loaded(false);
        ASSERT_TRUE(LoadGalaxy(SaveGalaxy(galaxy, ArchiveForm::Binary), loaded));
        galaxy.RefreshBoundingSpheres();
        const std::vector<int> inOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        EXPECT_EQ(inOrder, IDsOf(loaded.GetEntityListOfType(EntityType::Frigate)));
        EXPECT_EQ(galaxy.GetCheckSum(true), loaded.GetCheckSum(true));
        EXPECT_EQ(galaxy.GetCheckSum(false), loaded.GetCheckSum(false));
        const std::string dump = galaxy.CaptureDump();
        const std::string loadedDump = loaded.CaptureDump();
        EXPECT_NE(dump, loadedDump);
        std::vector<std::string> lines = SavedLinesAt(dump, 0, "[");
        std::vector<std::string> loadedLines = SavedLinesAt(loadedDump, 0, "[");
        EXPECT_NE(lines, loadedLines);
        std::sort(lines.begin(), lines.end());
        std::sort(loadedLines.begin(), loadedLines.end());
        EXPECT_EQ(lines, loadedLines);
        capture.ExpectNone();
    }

    // A dead frigate, one in hyperspace, a buffed one, players mid-research
    // and the damage updater's cursors mid-list come back alike: the same
    // full and short checksums, the same dump, the same bytes saved again.
    TEST_F(GalaxySavedForm, StateComesBackAcrossALoad)
    {
        TestGalaxy galaxy;
        BuildScene(galaxy);
        const GalaxySystems& systems = *galaxy.GetSystems();
        ASSERT_EQ(1, systems.damage.GetDeadEntities().Size());
        ASSERT_EQ(1, systems.orbit.GetShipsInHyperspace().Size());
        ASSERT_GT(systems.damage.GetDamageUpdater().GetSlowCursorIndex(), 0);
        galaxy.GetGalaxySetup().scenarioFileName = u"MapA";
        galaxy.GetGalaxySetup().gameOptions.numberOfVictors = NumberOfVictors::Three;
        // A load refreshes the cached bounding spheres the checksums read.
        galaxy.RefreshBoundingSpheres();
        const std::string dump = galaxy.CaptureDump();
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            SCOPED_TRACE(form == ArchiveForm::Text ? "text" : "binary");
            const std::string saved = SaveGalaxy(galaxy, form);
            TestGalaxy loaded(false);
            ASSERT_TRUE(LoadGalaxy(saved, loaded));
            EXPECT_TRUE(loaded.IsStartedUp());
            // The route finder's storage is sized by the load, before any search.
            EXPECT_EQ(loaded.GetOrbitBodyEntities()->Size(), loaded.GetPathFinder().GetOpenNodeCapacity());
            EXPECT_EQ(saved, SaveGalaxy(loaded, form));
            EXPECT_EQ(std::u16string(u"MapA"), loaded.GetGalaxySetup().scenarioFileName.Get());
            EXPECT_EQ(NumberOfVictors::Three, loaded.GetGalaxySetup().gameOptions.numberOfVictors);
            EXPECT_EQ(galaxy.GetCheckSum(true), loaded.GetCheckSum(true));
            EXPECT_EQ(galaxy.GetCheckSum(false), loaded.GetCheckSum(false));
            EXPECT_EQ(dump, loaded.CaptureDump());
            const GalaxySystems& loadedSystems = *loaded.GetSystems();
            EXPECT_EQ(IDsOf(&systems.damage.GetDeadEntities()), IDsOf(&loadedSystems.damage.GetDeadEntities()));
            EXPECT_EQ(IDsOf(&systems.orbit.GetShipsInHyperspace()), IDsOf(&loadedSystems.orbit.GetShipsInHyperspace()));
            EXPECT_EQ(systems.damage.GetDamageUpdater().GetSlowCursorIndex(),
                      loadedSystems.damage.GetDamageUpdater().GetSlowCursorIndex());
            capture.TakeAll();
        }
        capture.ExpectNone();
    }

    // A loaded ship that aims at another (its attack target, its order and
    // the move the order made) lets go of it when that one is released: the
    // load tells the systems who holds what.
    TEST_F(GalaxySavedForm, ALoadedHolderLetsGoOfAReleasedTarget)
    {
        TestGalaxy galaxy;
        TestGalaxyRecords::AddPlayers(galaxy, 2);
        Place(galaxy, u"StarA", At(100.0f)).GetIStarPtr()->SetPlanetExtentsRadius(500.0f);
        Entity& holder = TestGalaxyRecords::PlaceFrigate(galaxy, 0, At(0.0f));
        Entity& target = TestGalaxyRecords::PlaceFrigate(galaxy, 1, At(50.0f));
        galaxy.FlushCreatedEntities();
        holder.GetIOrderPtr()->PushMoveToleranceOrder(&target, 10.0f, 1);
        holder.GetIMovePtr()->PushGoToPosition(Vector3(0.0f, 0.0f, 0.0f), &target);
        holder.GetIAttackerPtr()->SetUserTarget(&target);
        ASSERT_TRUE(holder.GetIOrderPtr()->HoldsTarget(&target));
        ASSERT_TRUE(holder.GetIMovePtr()->HoldsTarget(&target));
        ASSERT_TRUE(holder.GetIAttackerPtr()->HoldsTarget(&target));
        capture.TakeAll();

        const std::string saved = SaveGalaxy(galaxy, ArchiveForm::Binary);
        TestGalaxy loaded(false);
        ASSERT_TRUE(LoadGalaxy(saved, loaded));
        Entity* loadedHolder = loaded.GetEntityByID(holder.GetEntityID());
        Entity* loadedTarget = loaded.GetEntityByID(target.GetEntityID());
        ASSERT_NE(nullptr, loadedHolder);
        ASSERT_NE(nullptr, loadedTarget);
        ASSERT_TRUE(loadedHolder->GetIOrderPtr()->HoldsTarget(loadedTarget));
        ASSERT_TRUE(loadedHolder->GetIMovePtr()->HoldsTarget(loadedTarget));
        ASSERT_TRUE(loadedHolder->GetIAttackerPtr()->HoldsTarget(loadedTarget));
        capture.TakeAll();

        loaded.ReleaseEntity(*loadedTarget);
        loaded.ProcessReleases();
        EXPECT_FALSE(loadedHolder->GetIOrderPtr()->HoldsTarget(loadedTarget));
        EXPECT_FALSE(loadedHolder->GetIMovePtr()->HoldsTarget(loadedTarget));
        EXPECT_FALSE(loadedHolder->GetIAttackerPtr()->HoldsTarget(loadedTarget));
        TestGalaxyRecords::TakeMeshReports(capture);
    }

    // The four system lines and the player system's own line are 0 whatever
    // the galaxy holds; the entity lines add up to "CombinedEntities".
    TEST_F(GalaxySavedForm, TheDumpsFixedLinesAreZero)
    {
        TestGalaxy galaxy;
        BuildScene(galaxy);
        const std::string dump = galaxy.CaptureDump();
        EXPECT_EQ(0u, dump.find("Galaxy:" + std::to_string(int(galaxy.GetCheckSum(true))) + "\n")) << dump;
        for (const char* line : {"PlayerSystem:0\n", "m_planetModuleSystem:0\n", "m_PlanetSystem:0\n",
                                 "m_CapitalShipSystem:0\n", "m_FrigateSystem:0\n"})
        {
            EXPECT_NE(std::string::npos, dump.find(line)) << line;
        }
        uint32_t entities = 0;
        uint32_t transforms = 0;
        uint32_t damage = 0;
        uint32_t orders = 0;
        galaxy.GetCheckSumDetail(entities, transforms, damage, orders);
        EXPECT_NE(std::string::npos, dump.find("CombinedEntities:" + std::to_string(int(entities)) + "\n"));
        capture.ExpectNone();
    }

    // No star: radius 0 and the centre kept; one star: its position and its
    // system radius; three stars across a sector edge: their mean, and the
    // farthest star's distance from it plus its radius.
    TEST_F(GalaxySavedForm, TheBoundsComeFromTheStars)
    {
        TestGalaxy galaxy;
        Entity& only = Place(galaxy, u"StarA", GalaxyPosition(1, 0, 0, Vector3(10.0f, 20.0f, 30.0f)));
        only.GetIStarPtr()->SetPlanetExtentsRadius(700.0f);
        galaxy.FlushCreatedEntities();
        // A star without its mesh says so as it registers.
        capture.Expect({u"m_pMesh != NULL"});
        galaxy.UpdateSpatialBounds();
        EXPECT_EQ(GalaxyPosition(1, 0, 0, Vector3(10.0f, 20.0f, 30.0f)), galaxy.GetCenter());
        EXPECT_EQ(700.0f, galaxy.GetSpatialRadius());

        galaxy.ReleaseEntity(only);
        galaxy.ProcessReleases();
        galaxy.UpdateSpatialBounds();
        EXPECT_EQ(0.0f, galaxy.GetSpatialRadius());
        EXPECT_EQ(GalaxyPosition(1, 0, 0, Vector3(10.0f, 20.0f, 30.0f)), galaxy.GetCenter());

        constexpr float EDGE = GalaxyPosition::SECTOR_SIZE;
        Place(galaxy, u"StarA", GalaxyPosition(0, 0, 0, Vector3(EDGE - 100.0f, 0.0f, 0.0f)))
            .GetIStarPtr()
            ->SetPlanetExtentsRadius(10.0f);
        Place(galaxy, u"StarA", GalaxyPosition(1, 0, 0, Vector3(200.0f, 0.0f, 0.0f)))
            .GetIStarPtr()
            ->SetPlanetExtentsRadius(20.0f);
        Place(galaxy, u"StarA", GalaxyPosition(1, 0, 0, Vector3(200.0f, 300.0f, 0.0f)))
            .GetIStarPtr()
            ->SetPlanetExtentsRadius(30.0f);
        galaxy.FlushCreatedEntities();
        capture.Expect({u"m_pMesh != NULL", u"m_pMesh != NULL", u"m_pMesh != NULL"});
        galaxy.UpdateSpatialBounds();
        // Offsets from the first star: (0, 0), (300, 0), (300, 300); mean (200, 100).
        EXPECT_EQ(GalaxyPosition(1, 0, 0, Vector3(100.0f, 100.0f, 0.0f)), galaxy.GetCenter());
        const float farthest = std::max({Vector3(-200.0f, -100.0f, 0.0f).GetLength() + 10.0f,
                                         Vector3(100.0f, -100.0f, 0.0f).GetLength() + 20.0f,
                                         Vector3(100.0f, 200.0f, 0.0f).GetLength() + 30.0f});
        EXPECT_EQ(farthest, galaxy.GetSpatialRadius());
        capture.ExpectNone();
    }

    namespace
    {
        std::string ReplaceFirstSaved(std::string text, const std::string& from, const std::string& to)
        {
            const size_t at = text.find(from);
            EXPECT_NE(std::string::npos, at) << from;
            if (at != std::string::npos)
            {
                text.replace(at, from.size(), to);
            }
            return text;
        }
    }

    // A saved galaxy that names no loaded definition, gives an ID that is
    // negative, repeated or not below "nextEntityID", or counts more entities
    // than the file can hold, or whose setup is refused, is refused with one report: no entity is left,
    // no pointer is filled into one that went, the galaxy is not started.
    TEST_F(GalaxySavedForm, ARefusedLoadLeavesNothing)
    {
        std::string saved;
        std::string savedWithRefusedSetup;
        {
            TestGalaxy galaxy;
            for (int i = 0; i < 3; ++i)
            {
                galaxy.Make(u"FrigateA");
            }
            galaxy.FlushCreatedEntities();
            saved = SaveGalaxy(galaxy, ArchiveForm::Text);
            galaxy.GetGalaxySetup().tutorialType = 9;
            savedWithRefusedSetup = SaveGalaxy(galaxy, ArchiveForm::Text);
        }
        ASSERT_EQ(1u, SavedLinesAt(saved, 1, "nextEntityID 3").size()) << saved;
        const struct
        {
            const char* name;
            std::string text;
        } cases[] = {
            {"unknown definition",
             ReplaceFirstSaved(saved, "\n\tentityDefName \"FrigateA\"", "\n\tentityDefName \"FrigateZ\"")},
            // The game's galaxy makes nothing without a definition.
            {"no definition name",
             ReplaceFirstSaved(saved, "\n\tentityDefName \"FrigateA\"", "\n\tentityDefName \"\"")},
            {"negative ID", ReplaceFirstSaved(saved, "\n\tentityID 1\r", "\n\tentityID -1\r")},
            {"repeated ID", ReplaceFirstSaved(saved, "\n\tentityID 2\r", "\n\tentityID 0\r")},
            {"ID not below the next", ReplaceFirstSaved(saved, "\n\tnextEntityID 3\r", "\n\tnextEntityID 2\r")},
            {"count beyond the input", ReplaceFirstSaved(saved, "\n\tentityCount 3\r", "\n\tentityCount 3000\r")},
            {"refused setup", savedWithRefusedSetup},
        };
        for (const auto& refused : cases)
        {
            SCOPED_TRACE(refused.name);
            capture.TakeAll();
            TestGalaxy loaded(false);
            EXPECT_FALSE(LoadGalaxy(refused.text, loaded));
            EXPECT_EQ(1u, capture.TakeAll().size());
            EXPECT_FALSE(loaded.IsStartedUp());
            EXPECT_EQ(-1, loaded.GetGalaxySetup().tutorialType);
            EXPECT_EQ(0, loaded.GetCreatedEntityCount());
            EXPECT_EQ(0, loaded.GetPool().GetNumEntitiesCreated());
            const EntityList* frigates = loaded.GetEntityListOfType(EntityType::Frigate);
            EXPECT_TRUE(frigates == nullptr || frigates->IsEmpty());
        }
        capture.ExpectNone();
    }
}

namespace Kvar::Test
{
    // The sky's row keeps the chosen backdrop's whole name (259 characters
    // at most), and the checksums do not see it.
    TEST_F(GalaxySavedForm, TheSkyRowKeepsALongBackdropNameAndLeavesTheChecksums)
    {
        TestGalaxy galaxy;
        BuildScene(galaxy);
        galaxy.RefreshBoundingSpheres();
        const uint32_t full = galaxy.GetCheckSum(true);
        const std::u16string longName(259, u'k');
        g_SkyboxRenderer.SetSkybox(longName.c_str());
        capture.TakeAll(); // no such mesh; no record
        EXPECT_EQ(full, galaxy.GetCheckSum(true));
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            SCOPED_TRACE(form == ArchiveForm::Text ? "text" : "binary");
            const std::string saved = SaveGalaxy(galaxy, form);
            g_SkyboxRenderer.SetSkybox(u"");
            TestGalaxy loaded(false);
            ASSERT_TRUE(LoadGalaxy(saved, loaded));
            capture.TakeAll();
            EXPECT_EQ(longName, std::u16string(g_SkyboxRenderer.GetBackdropName().Get()));
            EXPECT_EQ(saved, SaveGalaxy(loaded, form));
            EXPECT_EQ(full, loaded.GetCheckSum(true));
        }
        g_SkyboxRenderer.SetSkybox(u"");
        capture.TakeAll();
    }
}
