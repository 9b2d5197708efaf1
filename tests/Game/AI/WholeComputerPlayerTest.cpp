// The whole computer player: nine computer players of every style and
// difficulty the player setup offers, and one human who does nothing, play
// the content set of samples/Game on its large random map. Every record
// comes from the set's files through the program's own start-up (the
// entity system, the constants system, the scenario files) and the game
// starts as a user's skirmish does, in this process, so that a failure can
// be looked at here. Two games started alike stay in lockstep, a game saved
// (text and binary) and loaded goes on as the game that never saved, and a
// damaged save whose planet upgrade list holds eight entries is refused.
// The run must show the players at work (missions of several kinds,
// colonies, modules, planet upgrades, research and ships bought), so that
// idle players cannot pass; the thresholds leave the set's pace free to
// change.
//
// A tick of ten players costs over a millisecond under the sanitizers: the
// games are as short as their checks allow. The longer
// games of the set are the headless player's (tests/HeadlessPlayer).

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/AI/BuildAI.h"
#include "Game/AI/BuildPlanetUpgradesAI.h"
#include "Game/Core/GameSaveType.h"
#include "Game/Core/GameStats.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Support/PlanetUpgrade.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxyScenarioFileLocation.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Network/ControlCommands.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/MissionManagement.h"
#include "Game/Player/PlayerAIDifficulty.h"
#include "Game/Player/PlayerAIStyle.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Program/Game.h"
#include "Support/ReportCapture.h"
#include "Support/ContentSetProcess.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Slot 0 is the human, the other nine the computer's.
        constexpr int WHOLE_PLAYERS = 10;
        constexpr int WHOLE_SEED = 7;
        // A minute of game time: every computer player has researched,
        // bought a frigate, modules and a planet upgrade, and the quicker
        // ones have settled a second world.
        constexpr int WHOLE_TICKS = 6000;
        // The repeat of a game's start that must agree with it.
        constexpr int REPEAT_TICKS = 1500;
        // The game's own sync interval, at which the runs are compared.
        constexpr int CHECK_TICKS = 100;
        // How far a loaded game plays on past its save: past the first
        // steps of the computer players' planners, which run every few
        // seconds.
        constexpr int CONTINUE_TICKS = 1000;

        // A checksum of the galaxy every CHECK_TICKS ticks, by tick.
        using Checks = std::map<int, uint32_t>;

        // The checks both runs made, and how many of them agree.
        int CountAgreeing(const Checks& one, const Checks& two)
        {
            int agreeing = 0;
            for (const auto& [tick, sum] : one)
            {
                const auto found = two.find(tick);
                agreeing += found != two.end() && found->second == sum ? 1 : 0;
            }
            return agreeing;
        }

        // What the players did by a moment of the game: a galaxy's counts,
        // each computer player's statistics and build spending.
        struct WholeDeeds
        {
            std::set<std::u16string> missionKinds;
            int frigates = 0;
            int modules = 0;
            int upgradeStages = 0;
            int colonised = 0;
            struct Player
            {
                bool isComputer = false;
                int colonised = 0;
                int research = 0;
                float spending[BuildSpendingType::EnumSize] = {};
            };
            std::vector<Player> players;
        };

        WholeDeeds TallyDeeds(Galaxy& galaxy)
        {
            WholeDeeds deeds;
            deeds.frigates = galaxy.GetEntityListOfType(EntityType::Frigate)->Size();
            deeds.modules = galaxy.GetEntityListOfType(EntityType::PlanetModuleStandard)->Size() +
                            galaxy.GetEntityListOfType(EntityType::PlanetModuleShipFactory)->Size();
            for (Entity* planet : *galaxy.GetPlanetEntities())
            {
                for (int path = 0; path < PlanetUpgradePathType::EnumSize; ++path)
                {
                    const PlanetUpgrade& upgrade = *planet->GetIPlanetPtr()->GetPlanetUpgrade();
                    deeds.upgradeStages += upgrade.GetPath(PlanetUpgradePathType::Enum(path)).GetCurrentStage();
                }
            }
            for (int p = 0; p < WHOLE_PLAYERS; ++p)
            {
                IPlayer& player = *galaxy.GetPlayer(p)->GetIPlayerPtr();
                for (const Entity* mission : player.GetMissionManagement().GetMissions())
                {
                    deeds.missionKinds.insert(mission->GetDef()->name.GetText());
                }
                // Read from a copy: filling the values refreshes the derived
                // entries, which the game's own samples keep.
                PlayerStats watched = player;
                GameStats::StatValues values;
                GameStats::FillPlayerValues(watched, values);
                using S = GameStatType;
                WholeDeeds::Player& deed = deeds.players.emplace_back();
                deed.isComputer = player.IsComputerPlayerOn();
                deed.colonised = int(values.values[S::PlanetsAcquiredWithColonization]);
                deed.research = int(values.values[S::CombatResearchUpgradesDone] +
                                    values.values[S::DefenseResearchUpgradesDone] +
                                    values.values[S::NonCombatResearchUpgradesDone] +
                                    values.values[S::ArtifactResearchUpgradesDone] +
                                    values.values[S::FleetResearchUpgradesDone]);
                deeds.colonised += deed.colonised;
                for (int type = 0; type < BuildSpendingType::EnumSize; ++type)
                {
                    deed.spending[type] = player.GetBuildAI().GetSpending(BuildSpendingType::Enum(type));
                }
            }
            return deeds;
        }

        // What the set's game reports, without the program's progress lines.
        std::vector<std::u16string> OtherReports(ReportCapture& capture)
        {
            std::vector<std::u16string> kept;
            for (CapturedReport& report : capture.TakeAll())
            {
                if (report.isError)
                {
                    kept.push_back(std::move(report.text));
                }
            }
            return kept;
        }

        // Where the first planet upgrade list of a text save (player 0's
        // priority list) stands: from its count's key to its last entry.
        struct ListSpan
        {
            size_t at = std::string::npos;
            size_t end = std::string::npos;
            std::string indent;
        };

        ListSpan FindFirstUpgradeList(const std::string& saved)
        {
            const std::string key = "NumPlanetUpgradePathTypes ";
            ListSpan span;
            span.at = saved.find(key);
            if (span.at == std::string::npos)
            {
                ADD_FAILURE() << "the save holds no planet upgrade list";
                return span;
            }
            const size_t lineStart = saved.rfind('\n', span.at) + 1;
            span.indent = saved.substr(lineStart, span.at - lineStart);
            const int count = std::stoi(saved.substr(span.at + key.size()));
            span.end = saved.find("\r\n", span.at);
            for (int i = 0; i < count; ++i)
            {
                span.end = saved.find("\r\n", span.end + 2);
            }
            return span;
        }

        // A text save's game from its tick on, without the view: the camera
        // and the selection are this machine's, and a loaded game whose
        // camera follows no entity opens on the home planet again.
        std::string GameStateOf(const std::string& saved)
        {
            const size_t tick = saved.find("\r\ngameTick ");
            const size_t view = saved.find("\r\ncameraSystem\r\n");
            const size_t rest = saved.find("\r\nuserInterface\r\n");
            if (tick == std::string::npos || view == std::string::npos || rest == std::string::npos || view > rest)
            {
                ADD_FAILURE() << "the save's sections are not where a text save has them";
                return {};
            }
            return saved.substr(tick, view - tick) + saved.substr(rest);
        }

        std::string UpgradeList(const std::string& indent, const std::vector<const char*>& names)
        {
            std::string text = "NumPlanetUpgradePathTypes " + std::to_string(names.size());
            for (const char* name : names)
            {
                text += "\r\n" + indent + "PlanetUpgradePathType \"" + name + "\"";
            }
            return text;
        }

        const std::vector<const char*> EIGHT_PATHS = {"Population",    "CivilianModules", "TacticalModules", "Home",
                                                      "ArtifactLevel", "Infrastructure",  "Home",            "Population"};

        // The first list of the save replaced by the eight entries above.
        void DamageFirstUpgradeList(std::string& saved)
        {
            const ListSpan span = FindFirstUpgradeList(saved);
            if (span.at != std::string::npos)
            {
                saved.replace(span.at, span.end - span.at, UpgradeList(span.indent, EIGHT_PATHS));
            }
        }

        // The program started on a copy of the set (search paths are never
        // removed, and a later test of this process must not find the set),
        // with a user folder of its own for the saved games.
        class WholeComputerPlayerTest : public ::testing::Test
        {
        protected:
            WholeComputerPlayerTest()
            {
                ReportCapture quiet;
                m_IsStarted = g_Game.StartUp();
                quiet.TakeAll();
            }

            ~WholeComputerPlayerTest() override
            {
                ReportCapture quiet;
                g_Game.ShutDown();
                g_MeshSystem.Shutdown();
                quiet.TakeAll();
            }

            // A skirmish on the large random map as the single player's setup
            // starts one: the human in slot 0, each computer player with a
            // style and difficulty of its own (every one of both among the
            // nine), the two races in turn, every player on a team of its
            // own. A new game takes the deterministic stream's state as its
            // seed.
            void StartGame()
            {
                GalaxySetup galaxy;
                galaxy.scenarioFileName = u"Random-Large";
                galaxy.scenarioFileLocation = GalaxyScenarioFileLocation::BuiltInLarge;
                PlayerSetup players;
                players.SetUpRandomizerPreview(u"Host", 0, 0, 0);
                players.SetType(PlayerSetupType::SinglePlayerSkirmish);
                for (int i = 0; i < WHOLE_PLAYERS; ++i)
                {
                    PlayerSetupSlot& slot = players.GetSlot(i);
                    ContentSetProcess::PlaceInTurn(slot, i);
                    // The setup draws themes and pictures from a stream the
                    // seed does not govern; a game of a given seed needs
                    // fixed ones.
                    slot.themeIndex = 0;
                    slot.pictureIndex = 0;
                    slot.aiStyle = i % PlayerAIStyle::EnumSize;
                    slot.aiDifficulty = i % PlayerAIDifficulty::EnumSize;
                }
                g_Core.GetDeterministicRandomStream().Seed(WHOLE_SEED);
                g_Game.gameSetup.SetupAndStartGame(galaxy, players);
                ASSERT_TRUE(g_Game.isSimulationStarted);
                ASSERT_EQ(WHOLE_PLAYERS, g_Game.galaxy.GetPlayerSystem()->GetPlayerCount());
            }

            // The game's ticks up to the given one, a check at each interval.
            static void PlayTo(int tick, Checks& checks)
            {
                while (g_TimeSystem.GetGameTimeTick() < tick)
                {
                    const int before = g_TimeSystem.GetGameTimeTick();
                    g_Game.SimulationStep();
                    const int now = g_TimeSystem.GetGameTimeTick();
                    if (now == before)
                    {
                        ADD_FAILURE() << "the game stopped at tick " << now;
                        return;
                    }
                    if (now % CHECK_TICKS == 0)
                    {
                        checks[now] = g_Game.galaxy.GetCheckSum(true);
                    }
                }
            }

            // Asked as the escape menu asks: the command runs in a later tick.
            static void AskToSave(const char16_t* name, ArchiveForm form)
            {
                g_Settings.SetInt(Settings::Index::SavedGameFileFormat, form == ArchiveForm::Binary ? 1 : 0);
                SaveGameCommand save(name);
                g_Game.commandSystem.SendCommand(save);
            }

            // The saved game started as the load page starts it.
            static void Load(const char16_t* name)
            {
                PlayerSetup header;
                ASSERT_TRUE(g_Game.gameSaveSystem.ReadSaveHeader(GameSaveType::SavedSinglePlayer, name, header));
                PlayerSetup players;
                players.SetUpSinglePlayerSavedGame(header, u"Host");
                GalaxySetup galaxy;
                g_Game.gameSaveSystem.MakeLoadGameSetup(GameSaveType::SavedSinglePlayer, name, galaxy);
                g_Game.ReleaseGame(false);
                g_Game.gameSetup.SetupAndStartGame(galaxy, players);
                ASSERT_TRUE(g_Game.isSimulationStarted);
            }

            std::string SavePath(const std::string& name) const
            {
                for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Folder.Native("user")))
                {
                    if (entry.is_regular_file() && entry.path().filename() == name + ".save")
                    {
                        return entry.path().string();
                    }
                }
                return {};
            }

            std::string SaveBytes(const std::string& name) const
            {
                const std::string path = SavePath(name);
                EXPECT_FALSE(path.empty()) << "no saved game " << name;
                return path.empty() ? std::string()
                                    : m_Folder.ReadBytes(std::filesystem::relative(path, m_Folder.Native()).string());
            }

            // The running game saved at once in text, as it was loaded: its bytes.
            std::string Resave()
            {
                g_Settings.SetInt(Settings::Index::SavedGameFileFormat, 0);
                EXPECT_TRUE(
                    g_Game.gameSaveSystem.Save(u"Resaved", GameSaveType::SavedSinglePlayer, g_Game.galaxy, false));
                return SaveBytes("Resaved");
            }

            ContentSetProcess m_Process;
            TempFolder& m_Folder = m_Process.GetFolder();
            bool m_IsStarted = false;
        };
    }

    TEST_F(WholeComputerPlayerTest, TwoGamesStartedAlikeAgreeAndTheComputerPlayersWork)
    {
        ASSERT_TRUE(m_IsStarted);
        ReportCapture capture;
        ASSERT_NO_FATAL_FAILURE(StartGame());
        const WholeDeeds start = TallyDeeds(g_Game.galaxy);
        Checks whole;
        PlayTo(WHOLE_TICKS, whole);
        const WholeDeeds deeds = TallyDeeds(g_Game.galaxy);
        EXPECT_EQ(WHOLE_TICKS / CHECK_TICKS, int(whole.size()));

        // The same seed in the same process, after a game: the same game.
        g_Game.ReleaseGame(false);
        ASSERT_NO_FATAL_FAILURE(StartGame());
        Checks repeat;
        PlayTo(REPEAT_TICKS, repeat);
        EXPECT_EQ(REPEAT_TICKS / CHECK_TICKS, CountAgreeing(repeat, whole));

        // The players were at work: scouts flew explore missions and found
        // planets that colony ships settled, frigates came off the
        // factories, modules went up and planets were upgraded, every
        // purchase counted in the build AIs' spending. The human did
        // nothing, and the computer left it alone.
        EXPECT_TRUE(deeds.missionKinds.count(u"MissionExplore"));
        EXPECT_TRUE(deeds.missionKinds.count(u"MissionColonize"))
            << "scouts explore planets the colony ships can settle";
        EXPECT_GE(deeds.colonised, 2) << "colony ships settled planets";
        EXPECT_GT(deeds.frigates, start.frigates);
        EXPECT_GT(deeds.modules, start.modules);
        EXPECT_GT(deeds.upgradeStages, start.upgradeStages);
        ASSERT_EQ(size_t(WHOLE_PLAYERS), deeds.players.size());
        EXPECT_FALSE(deeds.players[0].isComputer);
        EXPECT_EQ(0, deeds.players[0].research);
        EXPECT_EQ(0.0f, deeds.players[0].spending[BuildSpendingType::Frigate]);
        int research = 0;
        for (int p = 1; p < WHOLE_PLAYERS; ++p)
        {
            SCOPED_TRACE("player " + std::to_string(p));
            const WholeDeeds::Player& player = deeds.players[size_t(p)];
            research += player.research;
            EXPECT_TRUE(player.isComputer);
            EXPECT_GT(player.spending[BuildSpendingType::Frigate], 0.0f);
            EXPECT_GT(player.spending[BuildSpendingType::PlanetModuleLogistics], 0.0f);
            EXPECT_GT(player.spending[BuildSpendingType::PlanetUpgrade], 0.0f);
            EXPECT_GT(player.spending[BuildSpendingType::Research], 0.0f);
        }
        // Every player paid for research; the slower ones are still at it.
        EXPECT_GE(research, WHOLE_PLAYERS);
        EXPECT_EQ(OtherReports(capture), std::vector<std::u16string>{});
    }

    // The game saved at three ticks, in both forms, each save loaded into a
    // fresh game and gone on with: every check from there gives what the
    // game that never saved gave. A text save, loaded and saved again at
    // once, holds the same game to the byte: nothing is lost or worked out
    // anew by the load.
    TEST_F(WholeComputerPlayerTest, ASavedGameGoesOnAsTheGameThatNeverSaved)
    {
        ASSERT_TRUE(m_IsStarted);
        ReportCapture capture;
        struct Save
        {
            int tick;
            const char16_t* name;
            ArchiveForm form;
        };
        const Save saves[] = {{1000, u"Whole1000", ArchiveForm::Text},
                              {2000, u"Whole2000", ArchiveForm::Binary},
                              {3000, u"Whole3000", ArchiveForm::Text}};
        ASSERT_NO_FATAL_FAILURE(StartGame());
        Checks whole;
        for (const Save& save : saves)
        {
            PlayTo(save.tick, whole);
            AskToSave(save.name, save.form);
        }
        PlayTo(saves[2].tick + CONTINUE_TICKS, whole);
        for (const Save& save : saves)
        {
            const std::string name = Narrow(save.name);
            SCOPED_TRACE(name);
            ASSERT_NO_FATAL_FAILURE(Load(save.name));
            // The command ran in a tick after it was asked for.
            EXPECT_GT(g_TimeSystem.GetGameTimeTick(), save.tick);
            EXPECT_LT(g_TimeSystem.GetGameTimeTick(), save.tick + CHECK_TICKS);
            if (save.form == ArchiveForm::Text)
            {
                const std::string resaved = GameStateOf(Resave());
                const std::string saved = GameStateOf(SaveBytes(name));
                const auto [at, _] = std::mismatch(saved.begin(), saved.end(), resaved.begin(), resaved.end());
                const size_t from = saved.rfind("\r\n", size_t(at - saved.begin()));
                EXPECT_TRUE(resaved == saved)
                    << "first difference, as saved:" << saved.substr(from == std::string::npos ? 0 : from, 300);
            }
            Checks loaded;
            PlayTo(save.tick + CONTINUE_TICKS, loaded);
            EXPECT_EQ(CONTINUE_TICKS / CHECK_TICKS, int(loaded.size()));
            EXPECT_EQ(int(loaded.size()), CountAgreeing(loaded, whole));
        }
        EXPECT_EQ(OtherReports(capture), std::vector<std::u16string>{});
    }

    // A list longer than any the game writes (a damaged save) is refused:
    // the game does not start from it, and the refusal is one worded report,
    // no assertion. The same save undamaged still loads afterwards.
    TEST_F(WholeComputerPlayerTest, ASavedUpgradeListOfEightIsRefusedWithOneReport)
    {
        ASSERT_TRUE(m_IsStarted);
        ReportCapture capture;
        ASSERT_NO_FATAL_FAILURE(StartGame());
        Checks whole;
        PlayTo(1000, whole);
        AskToSave(u"Damaged", ArchiveForm::Text);
        PlayTo(1000 + CHECK_TICKS, whole);
        const std::string saved = SaveBytes("Damaged");
        std::string damaged = saved;
        DamageFirstUpgradeList(damaged);
        ASSERT_NE(saved, damaged);
        const std::string path = std::filesystem::relative(SavePath("Damaged"), m_Folder.Native()).string();
        m_Folder.WriteBytes(path, damaged);
        EXPECT_EQ(OtherReports(capture), std::vector<std::u16string>{});

        PlayerSetup header;
        ASSERT_TRUE(g_Game.gameSaveSystem.ReadSaveHeader(GameSaveType::SavedSinglePlayer, u"Damaged", header));
        PlayerSetup players;
        players.SetUpSinglePlayerSavedGame(header, u"Host");
        GalaxySetup galaxy;
        g_Game.gameSaveSystem.MakeLoadGameSetup(GameSaveType::SavedSinglePlayer, u"Damaged", galaxy);
        g_Game.ReleaseGame(false);
        g_Game.gameSetup.SetupAndStartGame(galaxy, players);
        EXPECT_FALSE(g_Game.isSimulationStarted);
        EXPECT_TRUE(g_Game.gameSetup.HasStartFailed());
        std::vector<std::u16string> reports;
        for (const std::u16string& text : OtherReports(capture))
        {
            reports.push_back(WithoutWhere(text));
        }
        EXPECT_EQ(reports, std::vector<std::u16string>{u"More items than the list holds.\n"});

        m_Folder.WriteBytes(path, saved);
        ASSERT_NO_FATAL_FAILURE(Load(u"Damaged"));
        Checks loaded;
        PlayTo(1000 + CHECK_TICKS, loaded);
        ASSERT_EQ(1u, loaded.size());
        EXPECT_EQ(whole.at(1000 + CHECK_TICKS), loaded.begin()->second);
        EXPECT_EQ(OtherReports(capture), std::vector<std::u16string>{});
    }
}
