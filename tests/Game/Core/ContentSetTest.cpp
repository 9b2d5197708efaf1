// The content set in samples/Game, read by the game's own start-up: every
// file of the set loads without a report, and a skirmish on the medium
// random map starts with every player at home, every planet with its
// background layers.

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/WatchedFileInfo.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Window/BrushSystem.h"
#include "Game/Core/GameSaveType.h"
#include "Game/Core/GameplayConstantsSystem.h"
#include "Game/Debug/WatchedDataFiles.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Types/PlayerDef.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Galaxy/GalaxyScenarioFileLocation.h"
#include "Game/Galaxy/GalaxyScenarioFileSystem.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/HUD/HUDSkinBrush.h"
#include "Game/HUD/HUDSkinBrushID.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Research/ResearchField.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Program/Game.h"
#include "Game/Interaction/BuildUserActions.h"
#include "Game/AI/BuildPlanetModulesAI.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Network/ConstructionCommands.h"
#include "Game/Tutorial/GalaxyTutorial.h"
#include "Game/Tutorial/GalaxyTutorialScripts.h"
#include "Game/Tutorial/GalaxyTutorialSearch.h"
#include "Game/Window/Screens/FrontEnd.h"
#include "Game/Window/Screens/SinglePlayerSetupScreen.h"
#include "Game/Render/AsteroidField.h"
#include "Game/Render/BackgroundLayers.h"
#include "Game/Render/CameraID.h"
#include "Game/Render/GalaxyViewCamera.h"
#include "Game/Render/PlanetLayers.h"
#include "Support/ReportCapture.h"
#include "Support/ContentSetProcess.h"
#include "Support/TempFolder.h"
#include "Support/TestCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Kvar
{
    namespace
    {
        std::vector<std::u16string> ReportsOfTheSet(Kvar::Test::ReportCapture& capture)
        {
            std::vector<std::u16string> kept;
            for (Kvar::Test::CapturedReport& report : capture.TakeAll())
            {
                // The game's progress lines are no fault of a file.
                if (report.isError)
                {
                    kept.push_back(std::move(report.text));
                }
            }
            return kept;
        }

        class ContentSetTest : public ::testing::Test
        {
        protected:
            // The program started on the set and its single-player setup
            // screen, with the known map of the first test's seed (its sky
            // is in the set) drawn next; NULL when the program does not start.
            static SinglePlayerSetupScreen* StartTheProgram()
            {
                Kvar::Test::ContentSetProcess::StopTheLoadScreen();
                if (!g_Game.StartUp())
                {
                    return nullptr;
                }
                auto* frontEnd = dynamic_cast<FrontEnd*>(g_Game.frontEnd);
                g_Core.GetDeterministicRandomStream().Seed(7);
                return frontEnd != nullptr ? dynamic_cast<SinglePlayerSetupScreen*>(
                                                 frontEnd->GetScreen(FrontEndScreenIndex::SinglePlayerSetup))
                                           : nullptr;
            }

            static void ShutDownTheProgram(Kvar::Test::ReportCapture& capture)
            {
                g_Game.ShutDown();
                g_MeshSystem.Shutdown();
                Kvar::Test::ContentSetProcess::StopTheLoadScreen();
                ReportsOfTheSet(capture);
            }

            Kvar::Test::ContentSetProcess m_Process;
            Kvar::Test::TempFolder& m_Folder = m_Process.GetFolder();
        };
    }

    TEST_F(ContentSetTest, EveryFileLoadsWithoutAReportAndTheMediumMapStartsWithEveryPlayerAtHome)
    {
        Kvar::Test::ReportCapture capture;
        ASSERT_TRUE(g_Game.StartUp());
        EXPECT_EQ(std::vector<std::u16string>(), ReportsOfTheSet(capture));
        EXPECT_GT(g_Game.entitySystem.GetManifestCount(), 150);
        // The icon layout comes from the set's "HUDIcon".
        EXPECT_EQ(24, g_Game.hudIconDef.smallIconWidth);
        // The HUD's brushes are read with the start-up: the layout's resolve.
        EXPECT_NE(nullptr, g_Game.hudIconDef.isBusyDef.hudIconUnderlay.GetBrush());
        // The statistics screen is laid out from the set's "StatsScreen".
        EXPECT_EQ(Rectangle(350, 40, 770, 580), g_Game.GetStatsScreen()->sharedDef.graphArea);
        // Every scenario of the manifest reads whole, each listed by its size.
        std::set<std::u16string> listed;
        for (int location : {int(GalaxyScenarioFileLocation::BuiltInSmall), int(GalaxyScenarioFileLocation::BuiltInMedium),
                             int(GalaxyScenarioFileLocation::BuiltInLarge)})
        {
            GalaxyScenarioFileSystem::NameList names;
            GalaxyScenarioFileSystem::GetScenarioList(names, location);
            for (const FixedString<260>& name : names)
            {
                GalaxyScenario scenario(nullptr);
                EXPECT_TRUE(GalaxyScenarioFileSystem::LoadScenario(name.Get(), location, scenario)) << location;
                listed.insert(name.Get());
            }
        }
        EXPECT_EQ((std::set<std::u16string>{u"Crossroads", u"Random-Large", u"Random-Medium", u"Random-Small", u"TwinReach"}),
                  listed);
        EXPECT_EQ(std::vector<std::u16string>(), ReportsOfTheSet(capture));

        ASSERT_EQ(4, Kvar::Test::ContentSetProcess::StartMediumSkirmish(4));
        ASSERT_TRUE(g_Game.isSimulationStarted);
        ASSERT_TRUE(g_Game.galaxy.IsStartedUp());

        // Every player stands on a planet of its own.
        std::set<int> owners;
        int planets = 0;
        for (Entity* planet : *g_Game.galaxy.GetPlanetEntities())
        {
            ++planets;
            owners.insert(IPlayerOwned::GetEntityPlayerOwnerIndex(planet));
        }
        EXPECT_GE(planets, 10);
        for (int player = 0; player < 4; ++player)
        {
            EXPECT_EQ(1u, owners.count(player)) << "player " << player;
        }
        // Each race titles a research page with its own field's name: the titles are found by the field.
        for (int player : {0, 1})
        {
            EXPECT_EQ(std::u16string(u"IDS_RESEARCHFIELD_ARTIFACT"),
                      ResearchField::GetTitleStringID(player, ResearchField::Artifact));
            EXPECT_EQ(std::u16string(u"IDS_RESEARCHFIELD_FLEET"), ResearchField::GetTitleStringID(player, ResearchField::Fleet));
        }
        // The local race dresses the HUD with brushes of the HUD's set, all of them.
        for (int index = 0; index < HUDSkinBrushID::EnumSize; ++index)
        {
            EXPECT_NE(nullptr, GetHUDSkinBrush(index)) << index;
        }
        // The action grid's fills at the start found every slot free: the
        // home planet's shield ability sits beside its upgrade and module pages.
        EXPECT_EQ(std::vector<std::u16string>(), ReportsOfTheSet(capture));

        // The background layers: every planet whose type names a template
        // has its field and cloud, each the same as a second build gives.
        int fields = 0;
        int clouds = 0;
        for (Entity* planet : *g_Game.galaxy.GetPlanetEntities())
        {
            IPlanet* settings = planet->GetIPlanetPtr();
            ASSERT_NE(nullptr, settings);
            const bool hasField = settings->GetAsteroidTemplateName()[0] != u'\0';
            const bool hasCloud = settings->GetDustCloudTemplateName()[0] != u'\0';
            // An owned planet keeps its layers for its stations too.
            const PlanetLayers* layers = settings->GetLayers();
            if (hasField || hasCloud)
            {
                ASSERT_NE(nullptr, layers) << Kvar::Test::Narrow(settings->GetDesignName().Get());
            }
            if (layers == nullptr)
            {
                continue;
            }
            EXPECT_EQ(hasField, layers->asteroidField.Size() > 0);
            EXPECT_EQ(hasCloud, layers->dustCloud.GetParticleCount() > 0);
            fields += hasField ? 1 : 0;
            clouds += hasCloud ? 1 : 0;
            if (hasField)
            {
                // The same stream, the cloud's draws first.
                PlanetLayers again;
                BackgroundLayers& view = g_Game.backgroundLayers;
                RandomStream stream = BackgroundLayers::GetPlanetStream(*planet);
                const float radius = planet->GetISpatialPtr()->GetRadius();
                const float moveArea = planet->GetIOrbitBodyPtr()->GetDefinition()->moveAreaRadius;
                if (hasCloud)
                {
                    view.dustClouds.CreateCloud(settings->GetDustCloudTemplateName(), again.dustCloud, stream,
                                                view.GetDustPool(), radius, moveArea);
                }
                view.asteroids.CreateField(settings->GetAsteroidTemplateName(), again.asteroidField, stream,
                                           view.GetAsteroidPool(), radius, moveArea);
                const AsteroidField& field = again.asteroidField;
                ASSERT_EQ(layers->asteroidField.Size(), field.Size());
                EXPECT_EQ(layers->asteroidField[0].x, field[0].x);
                EXPECT_EQ(layers->asteroidField[field.Size() - 1].angularSpeed, field[field.Size() - 1].angularSpeed);
            }
        }
        EXPECT_GT(fields, 0);
        EXPECT_GT(clouds, 0);
        const uint32_t asteroidsInUse = g_Game.backgroundLayers.GetAsteroidPool().GetFixedElementCount();
        const uint32_t particlesInUse = g_Game.backgroundLayers.GetDustPool().GetFixedElementCount();
        EXPECT_GT(asteroidsInUse, 0u);
        // Built again (as a read galaxy does), every planet gives back what it held.
        for (Entity* planet : *g_Game.galaxy.GetPlanetEntities())
        {
            g_Game.backgroundLayers.BuildPlanetLayers(*planet);
        }
        EXPECT_EQ(asteroidsInUse, g_Game.backgroundLayers.GetAsteroidPool().GetFixedElementCount());
        EXPECT_EQ(particlesInUse, g_Game.backgroundLayers.GetDustPool().GetFixedElementCount());
        EXPECT_EQ(120, g_Game.backgroundLayers.farStars.GetPointCount());
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(CameraID::Main);
        ASSERT_NE(nullptr, camera);
        EXPECT_EQ(size_t(g_Game.backgroundLayers.farStars.points[0].Size()),
                  camera->GetStarRenderSettings().farStarClouds[0].size());

        // Saved and started again from the save: every planet comes back with
        // the same field and cloud (the saved form keeps none; each is built
        // again from the planet's own stream).
        struct Layers
        {
            int asteroids = 0;
            float firstX = 0.0f;
            int particles = 0;
        };
        auto layersById = [] {
            std::map<int, Layers> byId;
            for (Entity* planet : *g_Game.galaxy.GetPlanetEntities())
            {
                if (const PlanetLayers* layers = planet->GetIPlanetPtr()->GetLayers())
                {
                    Layers& kept = byId[planet->GetEntityID()];
                    kept.asteroids = layers->asteroidField.Size();
                    kept.firstX = kept.asteroids > 0 ? layers->asteroidField[0].x : 0.0f;
                    kept.particles = layers->dustCloud.GetParticleCount();
                }
            }
            return byId;
        };
        const std::map<int, Layers> generated = layersById();
        ASSERT_TRUE(g_Game.gameSaveSystem.Save(u"Layers", GameSaveType::SavedSinglePlayer, g_Game.galaxy, false));
        g_Game.ReleaseGame(false);
        EXPECT_EQ(0u, g_Game.backgroundLayers.GetAsteroidPool().GetFixedElementCount());
        PlayerSetup savedPlayers;
        ASSERT_TRUE(g_Game.gameSaveSystem.ReadSaveHeader(GameSaveType::SavedSinglePlayer, u"Layers", savedPlayers));
        g_Game.CreateGame();
        g_Game.galaxy.GetPlayerSystem()->SetPlayerSetup(savedPlayers);
        GalaxySetup savedSetup;
        savedSetup.savedGameType = GameSaveType::SavedSinglePlayer;
        savedSetup.savedGameFileName = u"Layers";
        g_Game.StartSimulation(0, savedSetup);
        ASSERT_TRUE(g_Game.galaxy.IsStartedUp());
        const std::map<int, Layers> loaded = layersById();
        ASSERT_EQ(generated.size(), loaded.size());
        for (const auto& [id, layers] : generated)
        {
            const auto found = loaded.find(id);
            ASSERT_NE(loaded.end(), found) << id;
            EXPECT_EQ(layers.asteroids, found->second.asteroids) << id;
            EXPECT_EQ(layers.firstX, found->second.firstX) << id;
            EXPECT_EQ(layers.particles, found->second.particles) << id;
        }
        // The game saved before its first tick loads into the state it was
        // saved in: the read says nothing, its galaxy checksum the saved one.
        EXPECT_EQ(std::vector<std::u16string>(), ReportsOfTheSet(capture));

        // The game goes as the program ends it: every entity let go (the pip
        // clouds with their planets), then the meshes.
        g_Game.ShutDown();
        EXPECT_EQ(0, g_Game.entityPool.GetNumEntitiesCreated());
        // The brush sets held from the start-up give their textures back.
        for (const char16_t* name : {u"HUD", u"InGameScreens"})
        {
            const BrushSystem::BrushSet* set = g_Core.GetBrushSystem()->FindBrushSet(name);
            ASSERT_NE(nullptr, set) << Kvar::Test::Narrow(name);
            EXPECT_EQ(0, set->brushes.Size()) << Kvar::Test::Narrow(name);
        }
        EXPECT_EQ(0u, g_Game.backgroundLayers.GetAsteroidPool().GetFixedElementCount());
        EXPECT_EQ(0u, g_Game.backgroundLayers.GetDustPool().GetFixedElementCount());
        g_MeshSystem.Shutdown();
        EXPECT_EQ(std::vector<std::u16string>(), ReportsOfTheSet(capture));
    }

    // A module that stands freely around a planet has a ring to stand in
    // around every planet type of the set, wider than the module itself and
    // the margins the placing cursor keeps; on a new game's home planets the
    // placement search finds a free place for every module the race builds,
    // and a user's first order builds its module.
    TEST_F(ContentSetTest, EveryPlanetTypeGivesItsModulesARingAndTheFirstOrderPlacesOne)
    {
        Kvar::Test::ReportCapture capture;
        ASSERT_TRUE(g_Game.StartUp());
        ASSERT_EQ(2, Kvar::Test::ContentSetProcess::StartMediumSkirmish(2));
        ASSERT_TRUE(g_Game.galaxy.IsStartedUp());
        Galaxy& galaxy = g_Game.galaxy;

        std::vector<EntityDefName> planetTypes;
        std::vector<std::pair<EntityDefName, const IPlanetModuleDefinition*>> moduleTypes;
        for (int i = 0; i < g_Game.entitySystem.GetManifestCount(); ++i)
        {
            const EntityManifest& manifest = g_Game.entitySystem.GetManifest(i);
            if (manifest.def != nullptr && manifest.ref != nullptr && manifest.ref->GetIPlanetPtr() != nullptr)
            {
                planetTypes.push_back(manifest.def->name);
            }
            if (manifest.def != nullptr && manifest.ref != nullptr && manifest.ref->GetIPlanetModulePtr() != nullptr)
            {
                moduleTypes.emplace_back(manifest.def->name,
                                         manifest.ref->GetIPlanetModulePtr()->GetPlanetModuleDefinition());
            }
        }
        ASSERT_GE(planetTypes.size(), 7u);
        ASSERT_GE(moduleTypes.size(), 20u);
        // Each planet type as the galaxy builds one, its mesh giving its radius.
        constexpr float CURSOR_MARGINS = 2 * 100.0f;
        int freeModules = 0;
        for (const EntityDefName& type : planetTypes)
        {
            Entity* planet = galaxy.CreateEntity(type);
            ASSERT_NE(nullptr, planet);
            if (IMesh* mesh = planet->GetIMeshPtr())
            {
                mesh->ResetMesh();
            }
            galaxy.FlushCreatedEntities();
            const PlanetModules& modules = *planet->GetIPlanetPtr()->GetModules();
            ASSERT_GT(planet->GetISpatialPtr()->GetRadius(), 0.0f);
            for (const auto& [moduleType, definition] : moduleTypes)
            {
                ASSERT_NE(nullptr, definition);
                if (!modules.DoesModuleNeedPos(moduleType))
                {
                    continue;
                }
                ++freeModules;
                const float ring = modules.GetMaxPlacementDistance(moduleType) - modules.GetMinPlacementDistance(moduleType);
                EXPECT_GT(ring, 2 * definition->placementRadius + CURSOR_MARGINS)
                    << Kvar::Test::Narrow(type.GetText()) << " " << Kvar::Test::Narrow(moduleType.GetText());
            }
        }
        EXPECT_GT(freeModules, 0);

        for (int player = 0; player < 2; ++player)
        {
            SCOPED_TRACE(player);
            Entity* home = nullptr;
            for (Entity* planet : *galaxy.GetPlanetEntities())
            {
                home = home == nullptr && IPlayerOwned::GetEntityPlayerOwnerIndex(planet) == player ? planet : home;
            }
            ASSERT_NE(nullptr, home);
            PlanetModules& modules = *home->GetIPlanetPtr()->GetModules();
            auto* race = dynamic_cast<PlayerDef*>(galaxy.GetPlayer(player)->GetDef());
            ASSERT_NE(nullptr, race);
            const PlayerDefEntities::PlanetModuleInfo& info = race->playerDef.entities.planetModuleInfo;
            int searched = 0;
            for (const PlayerDefEntities::Group& page : info.pages)
            {
                for (const EntityDefName& moduleType : page)
                {
                    if (!modules.DoesModuleNeedPos(moduleType))
                    {
                        continue;
                    }
                    ++searched;
                    GalaxyPosition at;
                    ASSERT_TRUE(BuildPlanetModulesAI::FindModulePosition(*home, moduleType, at,
                                                                         g_Core.GetDeterministicRandomStream()))
                        << Kvar::Test::Narrow(moduleType.GetText());
                    EXPECT_TRUE(modules.IsSpaceAvailable(at, moduleType)) << Kvar::Test::Narrow(moduleType.GetText());
                }
            }
            EXPECT_GE(searched, 8);

            // The laboratory the build page's button orders, placed by the planet.
            const PlayerDefEntities::Group& labs = info.roleGroups[PlanetModuleRoleType::RESEARCHCOMBAT];
            ASSERT_GT(labs.Size(), 0);
            const int before = modules.GetAllModules().Size();
            AddRemovePlanetModuleCommand order;
            order.SetSenderPlayerIndex(player);
            order.planetID = home->GetEntityID();
            order.pos = home->GetISpatialPtr()->GetPosition();
            order.moduleType = labs[0];
            order.count = 1;
            order.assignPositions = true;
            Kvar::Test::RunAsSentAtItsTick(order, galaxy);
            galaxy.FlushCreatedEntities();
            EXPECT_EQ(before + 1, modules.GetAllModules().Size());
        }

        EXPECT_EQ(std::vector<std::u16string>(), ReportsOfTheSet(capture));
        ShutDownTheProgram(capture);
    }

    // With the watched files on, the game's start-up watches the set's files
    // without a word more, and an edited constants file is found by the real
    // worker and read again in a later frame.
    TEST_F(ContentSetTest, TheGameWatchesTheSetAndReloadsAnEditedConstantsFile)
    {
        Kvar::Test::ReportCapture capture;
        g_Settings.SetBool(Settings::Index::IsWatchedFilesOn, true);
        ASSERT_TRUE(g_Game.StartUp());
        EXPECT_EQ(std::vector<std::u16string>(), ReportsOfTheSet(capture));
        const WatchedFiles& table = g_Game.GetWatchedDataFiles().GetTable();
        ASSERT_TRUE(table.IsEnabled());
        std::vector<std::u16string> watched;
        for (int i = 0; i < table.GetWatchedFileCount(); ++i)
        {
            watched.emplace_back(table.GetWatchedFile(i).GetFileName());
        }
        // Every entity file, in manifest order, each once.
        size_t at = 0;
        for (int i = 0; i < g_Game.entitySystem.GetManifestCount(); ++i)
        {
            const std::u16string file = g_Game.entitySystem.GetManifest(i).fileName.Get();
            const auto found = std::find(watched.begin() + std::ptrdiff_t(at), watched.end(), file);
            ASSERT_NE(watched.end(), found) << Kvar::Test::Narrow(file);
            at = size_t(found - watched.begin()) + 1;
        }
        const std::u16string constants = m_Folder.Path("data/GameInfo/Gameplay.constants");
        const auto constantsAt = std::find(watched.begin(), watched.end(), constants);
        ASSERT_NE(watched.end(), constantsAt);
        EXPECT_LT(at, size_t(constantsAt - watched.begin())) << "after the definitions";
        EXPECT_NE(std::u16string::npos, watched.back().find(u"plenthar.camera.setting"));

        const uint32_t checkSum = g_GameplayConstantsSystem.GetCheckSum();
        std::string bytes = m_Folder.ReadBytes("data/GameInfo/Gameplay.constants");
        const size_t key = bytes.find("aiRetreatThreshold 0.300000");
        ASSERT_NE(std::string::npos, key);
        bytes.replace(key, 27, "aiRetreatThreshold 0.650000");
        m_Folder.WriteBytes("data/GameInfo/Gameplay.constants", bytes);
        m_Folder.SetWriteTime("data/GameInfo/Gameplay.constants", 4000000000LL);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (g_GameplayConstantsSystem.GetCheckSum() == checkSum && std::chrono::steady_clock::now() < deadline)
        {
            g_Game.Update(0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_NE(checkSum, g_GameplayConstantsSystem.GetCheckSum());
        EXPECT_FLOAT_EQ(0.65f, g_GameplayConstantsSystem.GetAIRetreatThreshold());
        EXPECT_EQ(std::vector<std::u16string>(), ReportsOfTheSet(capture));

        g_Game.ShutDown();
        EXPECT_FALSE(table.IsEnabled());
        EXPECT_EQ(0, table.GetWatchedFileCount());
        g_MeshSystem.Shutdown();
        capture.TakeAll();
    }

    // The program's tutorial buttons start their tutorial's game on the set:
    // the learner on the tutorial race against one computer player.
    TEST_F(ContentSetTest, ATutorialButtonOfTheProgramStartsTheTutorialsGame)
    {
        Kvar::Test::ReportCapture capture;
        SinglePlayerSetupScreen* screen = StartTheProgram();
        ASSERT_NE(nullptr, screen);
        screen->tutorialPage.OnButtonPressed(&screen->tutorialPage.buttons[0], 0);
        EXPECT_TRUE(g_Game.isSimulationStarted);
        EXPECT_TRUE(g_Game.galaxy.IsStartedUp());
        EXPECT_EQ(0, g_Game.gameSetup.galaxySetup.tutorialType);
        const PlayerSetup& players = g_Game.gameSetup.playerSetup;
        EXPECT_EQ(std::u16string(u"PlayerTech"), players.GetSlot(0).actualRace.GetText());
        EXPECT_EQ(PlayerSetupSlotStatus::AI, players.GetSlot(1).status);
        // Every ship the four tutorials' steps name is one of the set's, and
        // the tutorial race builds it (a frigate) or starts with it (a
        // capital ship), so the later steps find what they point at.
        auto* tech = dynamic_cast<PlayerDef*>(g_Game.entitySystem.GetDef(EntityDefName(u"PlayerTech")));
        ASSERT_NE(nullptr, tech);
        const PlayerDefEntities& lists = tech->playerDef.entities;
        const auto isListed = [&](const EntityDefName& name) {
            const auto in = [&](const PlayerDefEntities::Group& group) {
                return std::find(group.begin(), group.end(), name) != group.end();
            };
            return in(lists.frigateInfo.pages[0]) || in(lists.frigateInfo.pages[1]) ||
                   in(lists.frigateInfo.notOnPage) || in(lists.capitalShipInfo.page[0]);
        };
        std::set<std::u16string> ships;
        for (int type = GalaxyTutorialType::BasicGameplay; type <= GalaxyTutorialType::AdvancedInterface; ++type)
        {
            for (const GalaxyTutorialScripts::Row& row : GalaxyTutorialScripts::GetRows(GalaxyTutorialType::Enum(type)))
            {
                for (const char16_t* name : {row.name0, row.name1})
                {
                    const std::u16string_view text(name);
                    if (text.starts_with(u"Frigate") || text.starts_with(u"CAPITALSHIP"))
                    {
                        ships.insert(name);
                    }
                }
            }
        }
        EXPECT_GE(ships.size(), 6u);
        for (const std::u16string& ship : ships)
        {
            const std::string shown(ship.begin(), ship.end());
            EXPECT_NE(nullptr, g_Game.entitySystem.GetDef(EntityDefName(ship.c_str()))) << shown;
            EXPECT_TRUE(isListed(EntityDefName(ship.c_str()))) << shown;
        }
        EXPECT_EQ(std::vector<std::u16string>(), ReportsOfTheSet(capture));
        ShutDownTheProgram(capture);
    }

    // Each tutorial's button starts a game of the set that holds every planet
    // and definition its steps name: the script is built without a report of
    // a missing planet, a planet type a step looks for stands in the galaxy,
    // the opening steps run, and the buttons the steps press build the
    // modules they explain.
    TEST_F(ContentSetTest, EveryTutorialFindsWhatItsStepsNameInTheSet)
    {
        std::set<int> typesStarted;
        for (int button = 0; button < SinglePlayerTutorialContentWindow::BUTTON_COUNT; ++button)
        {
            SCOPED_TRACE(button);
            Kvar::Test::ReportCapture capture;
            SinglePlayerSetupScreen* screen = StartTheProgram();
            ASSERT_NE(nullptr, screen);
            screen->tutorialPage.OnButtonPressed(&screen->tutorialPage.buttons[button], 0);
            ASSERT_TRUE(g_Game.isSimulationStarted);
            const auto type = GalaxyTutorialType::Enum(g_Game.gameSetup.galaxySetup.tutorialType);
            typesStarted.insert(type);
            const Galaxy& galaxy = g_Game.galaxy;
            const GalaxyTutorial& tutorial = galaxy.GetTutorial();
            const std::span<const GalaxyTutorialScripts::Row> rows = GalaxyTutorialScripts::GetRows(type);
            EXPECT_EQ(int(rows.size()), tutorial.GetStateCount());

            // A name is a planet's design name in this galaxy or a definition
            // of the set; a planet type named is one of a planet here.
            const auto hasPlanetOf = [&](const EntityDefName& name) {
                for (const Entity* planet : *galaxy.GetPlanetEntities())
                {
                    if (planet->GetDef() != nullptr && planet->GetDef()->name == name)
                    {
                        return true;
                    }
                }
                return false;
            };
            for (const GalaxyTutorialScripts::Row& row : rows)
            {
                for (const char16_t* name : {row.name0, row.name1})
                {
                    const std::u16string text(name);
                    if (text.empty())
                    {
                        continue;
                    }
                    const std::string shown(text.begin(), text.end());
                    if (GalaxyTutorialSearch::FindPlanetByDesignName(galaxy, GalaxyTutorialSearch::DesignName(name)) !=
                        nullptr)
                    {
                        continue;
                    }
                    // A name of neither kind is also reported by the lookup.
                    const EntityDef* def = g_Game.entitySystem.GetDef(EntityDefName(name));
                    EXPECT_NE(nullptr, def) << shown;
                    if (def != nullptr && def->type == EntityType::Planet)
                    {
                        EXPECT_TRUE(hasPlanetOf(def->name)) << shown;
                    }
                }
            }

            // The steps before the first text run one per tick (the first
            // tutorial has eleven: raiders and a rival's ships built, the
            // colony ship trained, the camera on the learner's factory).
            int firstText = 0;
            while (firstText < int(rows.size()) && std::u16string_view(rows[firstText].text).empty())
            {
                ++firstText;
            }
            for (int frame = 0; frame < 400 && tutorial.GetCurrentStateIndex() < firstText; ++frame)
            {
                g_Game.Update(0.05f);
            }
            EXPECT_EQ(firstText, tutorial.GetCurrentStateIndex());
            const std::map<int, int> SILENT_OPENINGS = {{GalaxyTutorialType::BasicGameplay, 11},
                                                        {GalaxyTutorialType::Resourcing, 0},
                                                        {GalaxyTutorialType::AdvancedResourcing, 4},
                                                        {GalaxyTutorialType::AdvancedInterface, 2}};
            EXPECT_EQ(SILENT_OPENINGS.at(type), firstText);

            // The module buttons the resourcing steps press (169, 171, 179).
            const struct
            {
                UserInputID::Enum input;
                const char16_t* module;
            } BUTTONS[] = {
                {UserInputID::ActionPlanetBuildPlanetModule0, u"PLANETMODULE_TECHORBITALMETALEXTRACTOR"},
                {UserInputID::ActionPlanetBuildPlanetModule2, u"ModuleKestariCombatLab"},
                {UserInputID::ActionPlanetBuildPlanetModule10, u"PLANETMODULE_TECHORBITALGAUSSDEFENSE"},
            };
            for (const auto& press : BUTTONS)
            {
                EXPECT_EQ(std::u16string(press.module),
                          std::u16string(BuildUserActions::GetBuildTypeOf(press.input).GetText()));
            }
            // The research the resourcing steps queue is the learner's.
            const Entity* learner = galaxy.GetPlayer(0);
            ASSERT_NE(nullptr, learner);
            const EntityDefName siege(u"RESEARCHSUBJECT_FRIGATEACCESS_SIEGETECH");
            bool hasSiegeResearch = false;
            for (const Entity* subject : learner->GetIPlayerPtr()->GetResearchSubjects())
            {
                hasSiegeResearch = hasSiegeResearch || (subject->GetDef() != nullptr && subject->GetDef()->name == siege);
            }
            EXPECT_TRUE(hasSiegeResearch);
            EXPECT_EQ(std::vector<std::u16string>(), ReportsOfTheSet(capture));
            ShutDownTheProgram(capture);
        }
        EXPECT_EQ(4u, typesStarted.size());
    }
}
