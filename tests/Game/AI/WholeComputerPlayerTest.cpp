// The whole computer player: ten computer players of every style and
// difficulty the player setup offers play a generated galaxy on their own.
// Two galaxies built alike stay in lockstep, a save taken midway loads twice
// into galaxies that stay in step, and a damaged save whose planet upgrade
// list holds eight entries loads with six and stays in step.
// The run must show the players at work (missions of several kinds, modules,
// planet upgrades, research and ships bought), so that idle players cannot
// pass.

#include "Game/AI/BuildAI.h"
#include "Game/AI/BuildPlanetModulesAI.h"
#include "Game/AI/BuildPlanetUpgradesAI.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/FrigateRoleType.h"
#include "Game/Entity/Support/PlanetModuleRoleType.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Support/PlanetUpgradeModuleSlotType.h"
#include "Game/Entity/Support/PlanetUpgrade.h"
#include "Game/Entity/Support/TargetFilter.h"
#include "Game/Entity/Types/Ability.h"
#include "Game/Entity/Types/AbilityDef.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_ShipFactory.h"
#include "Game/Entity/Types/PlanetModuleOrbit_ShipFactoryDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_StandardDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxyGenerator.h"
#include "Game/Galaxy/MarketDef.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/MissionManagement.h"
#include "Game/Player/PlayerAIDifficulty.h"
#include "Game/Player/PlayerAIStyle.h"
#include "Game/Player/PlayerAIStyleEntry.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Player/Price.h"
#include "Game/Research/ResearchFloatModifierType.h"
#include "Game/Research/ResearchModifierTable.h"
#include "Support/DeterminismHarness.h"
#include "Support/MiniGalaxy.h"
#include "Support/MissionRecords.h"
#include "Support/PointMeshFolder.h"
#include "Support/ReportCapture.h"
#include "Support/RingGalaxyScenario.h"
#include "Support/SanitizerBuild.h"
#include "Support/TestGalaxy.h"
#include "Support/TestGameOptions.h"
#include "Support/TestMarketDef.h"
#include "Support/UnitRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Thirty minutes of game time, 0.01 s a tick, in an optimised build.
        // Under the sanitizers (and in debug builds) a tick costs about a
        // millisecond here and the six runs of this program must stay
        // within a minute: 65 seconds there, by when every player has been
        // through the build cycle at its difficulty's pace (50 s at Easy)
        // and bought ships, modules and planet upgrades, and its scout is
        // out exploring.
#if defined(NDEBUG)
        constexpr int WHOLE_TICKS = UNDER_SANITIZERS ? 6500 : 180000;
#else
        constexpr int WHOLE_TICKS = 6500;
#endif
        constexpr int WHOLE_SAVE_TICK = WHOLE_TICKS / 2;
        // How often the scene looks at the players' missions, and the game's
        // own sync interval, at which the runs are compared.
        constexpr int WHOLE_SAMPLE_TICKS = 100;
        constexpr int WHOLE_CHECK_TICKS = 100;

        const UnitRecordFrigate WHOLE_FRIGATES[] = {
            {u"FrigateScout", FrigateRoleType::Scout},
            {u"FrigateColony", FrigateRoleType::Colony},
            {u"FrigateBuilder", FrigateRoleType::ModuleConstructor},
            {u"FrigateLight", FrigateRoleType::Light},
            {u"FrigateMiner", FrigateRoleType::MineLayer},
        };

        const UnitRecordModule WHOLE_MODULES[] = {
            {u"ModuleFactory", PlanetModuleRoleType::FRIGATEFACTORY, PlanetUpgradeModuleSlotType::Civilian},
            {u"ModulePort", PlanetModuleRoleType::TRADEPORT, PlanetUpgradeModuleSlotType::Civilian},
            {u"ModuleLab", PlanetModuleRoleType::RESEARCHNONCOMBAT, PlanetUpgradeModuleSlotType::Civilian},
            {u"ModuleGun", PlanetModuleRoleType::WEAPONDEFENSE, PlanetUpgradeModuleSlotType::Tactical},
        };

        // What each player starts with besides its factory: a module
        // constructor, a scout and a colony ship.
        constexpr int WHOLE_START_FRIGATES = 3;

        const char16_t* const WHOLE_SUBJECTS[] = {u"Logistics", u"Optics"};

        // What the players did over a run.
        struct WholeDeeds
        {
            std::set<std::u16string> missionKinds;
            int frigates = 0;
            int modules = 0;
            int upgradeStages = 0;
            int researchLevels = 0;
            int ownedPlanets = 0;
            float spending[BuildSpendingType::EnumSize] = {};
        };

        // The ring map with ten stars, one a player, each star with a chain
        // of two planets, one of one and a loose gas planet; every player
        // owns its home alone and starts with a frigate factory there, a
        // module constructor, a scout and a colony ship, whose drives jump
        // between wells as far apart as a game's. The race (both
        // races alike) builds the frigates and modules above and researches
        // two subjects (the first gives the fleet its supply), all for
        // credits, which the players start with. Each player's style and
        // difficulty come through the game's setup, as in a game.
        class WholeGameScene final : public DeterminismScene, public GalaxyGame
        {
        public:
            WholeGameScene()
            {
                meshes.Add("Hull", {}, 40.0f);
                AddRecords();
                RingGalaxyScenario ring;
                ring.starCount = RingGalaxyScenario::PLAYER_COUNT;
                ring.chainLengths = {2, 1};
                ring.ownsItsStars = false;
                ring.firstIsHuman = false;
                ring.startingCredits = 4000;
                // Wells as large as a game's need planets as far apart as a game's.
                ring.planetSpacing = 150;
                ring.Write(mini);
                for (int p = 0; p < RingGalaxyScenario::PLAYER_COUNT; ++p)
                {
                    // Every style (Random among them) and every difficulty.
                    mini.players.GetSlot(p).aiStyle = p % PlayerAIStyle::EnumSize;
                    mini.players.GetSlot(p).aiDifficulty = p % PlayerAIDifficulty::EnumSize;
                }
                m_MarketDef = MakeTestMarketDef();
                m_Options.constants.marketDef = &m_MarketDef;
                // A game's cone of thirty degrees: without one no ship ever lines up to jump.
                m_Options.constants.jumpAngle = 0.5235988f;
                // A planet just settled starts with some health: with none it
                // counts as bombed out at its first update.
                m_Options.constants.planetRules.healthOnColonize = 25.0f;
                SetStyleTables();
                mini.Prepare(mini.setup);
            }

            // The players find their styles and difficulties through the
            // game's setup, in the built galaxy and in a loaded one alike.
            void Prepare(TestGalaxy& galaxy) override
            {
                galaxy.SetGameOptions(&m_Options);
                galaxy.SetGame(this);
                if (onLoaded && galaxy.GetPlayer(0) != nullptr)
                {
                    onLoaded(galaxy);
                }
            }

            void Build(TestGalaxy& galaxy) override
            {
                {
                    // The player system names the active player as it takes the setup.
                    ReportCapture quiet;
                    galaxy.GetPlayerSystem()->SetPlayerSetup(mini.players);
                    quiet.TakeAll();
                }
                GalaxyGenerator generator(galaxy);
                isBuilt = generator.Generate(mini.setup);
                for (int p = 0; p < RingGalaxyScenario::PLAYER_COUNT; ++p)
                {
                    GiveStart(galaxy, p);
                }
                galaxy.FlushCreatedEntities();
                deeds = WholeDeeds();
            }

            void Act(TestGalaxy& galaxy, int tick) override
            {
                if (tick % WHOLE_SAMPLE_TICKS == 0)
                {
                    for (int p = 0; p < RingGalaxyScenario::PLAYER_COUNT; ++p)
                    {
                        for (const Entity* mission : galaxy.GetPlayer(p)->GetIPlayerPtr()->GetMissionManagement().GetMissions())
                        {
                            deeds.missionKinds.insert(mission->GetDef()->name.GetText());
                        }
                    }
                }
                if (tick == WHOLE_TICKS - 1)
                {
                    Tally(galaxy);
                }
            }

            const GalaxyScenarioDef* GetScenarioDef() const override { return &mini.def; }
            std::span<const int> GetStarNames() const override { return mini.starNames; }
            std::span<const int> GetPlanetNames() const override { return mini.planetNames; }
            const PlayerSetup* GetPlayerSetup() const override { return &mini.players; }

            PointMeshFolder meshes;
            MiniGalaxy mini;
            bool isBuilt = false;
            WholeDeeds deeds;
            // Called with a galaxy just loaded, before its first tick.
            std::function<void(TestGalaxy&)> onLoaded;

        private:
            void AddRecords()
            {
                RecordDefinitions& records = mini.Records();
                AddMissionRecords(records, MissionAttackClass::Real);
                // Wells as large as a game's: the modules stand inside them.
                for (PlanetDef* type : mini.planetTypes)
                {
                    type->orbitBodyDef.moveAreaRadius = 6000.0f;
                    type->orbitBodyDef.hyperspaceExitRadius = 3000.0f;
                    // No research stands between a race and a colonisable planet.
                    type->planetDef.planetTypeForResearch = LinkedPlanetType::Terran;
                    // A game's planets mend: the record's own default (-1, for
                    // a rate the file does not give) drains every owned
                    // planet, which then counts as bombed out.
                    type->planetDef.healthRegenRate = 1.0f;
                    for (int path = 0; path < PlanetUpgradePathType::EnumSize; ++path)
                    {
                        for (PlanetUpgradePathStageDef& stage :
                             type->planetDef.planetUpgradeDef.GetPath(PlanetUpgradePathType::Enum(path)).stages)
                        {
                            stage.price = Price(60.0f, 0.0f, 0.0f);
                            stage.upgradeTime = 10.0f;
                        }
                    }
                }
                // The colony ship settles what its owner has explored.
                records.Register<Ability, AbilityDef>(EntityType::Ability);
                IAbilityDef& colonize = records.Add<AbilityDef>(EntityType::Ability, u"AbilityColonize").abilityDef;
                colonize.m_buffApplyAction.buffInstantActionType = BuffInstantActionType::ColonizePlanet;
                colonize.m_maxNumLevels = 1;
                colonize.m_levelSourceType = LevelSourceType::FixedLevel0;
                colonize.m_useCostType = UseCostType::None;
                // Aimed at an unowned planet in normal space that the owner
                // may settle, from close by: an ability whose target test
                // lets nothing through has its order refused as it starts.
                TargetFilter& aim = colonize.m_buffApplyAction.targetFilter;
                aim.ownerships.Add(TargetOwnership::NoOwner);
                aim.spaces.Add(TargetSpace::Normal);
                aim.constraints.Add(TargetConstraint::IsColonizable);
                colonize.m_buffApplyAction.range.SetAllLevels(500.0f);
                UnitRecordCosts costs;
                costs.frigatePrice = Price(80.0f, 0.0f, 0.0f);
                costs.modulePrice = Price(120.0f, 0.0f, 0.0f);
                AddUnitRecords(records, WHOLE_FRIGATES, WHOLE_MODULES, costs, mini.races,
                               [](FrigateDef& frigate, FrigateRoleType::Enum role) {
                                   // A hull with a size, so the ship's steering can arrive.
                                   MeshNameInfo<10>& mesh = frigate.changeMeshDef.meshNameInfos.AddEmpty();
                                   mesh.meshName = u"Hull";
                                   mesh.criteriaType = MeshLevelSourceType::None;
                                   if (role == FrigateRoleType::Colony)
                                   {
                                       frigate.abilityContainerDef.abilities[0] = EntityDefName(u"AbilityColonize");
                                   }
                               });
                for (const char16_t* name : WHOLE_SUBJECTS)
                {
                    ResearchSubjectDef& subject = records.Add<ResearchSubjectDef>(EntityType::ResearchSubject, name);
                    IResearchSubjectDefinition& def = subject.researchSubjectDef;
                    if (name == WHOLE_SUBJECTS[0])
                    {
                        // The fleet's supply: room for a few frigates, more with each level.
                        ResearchFloatModifierTable& supply = def.floatModifierTables.AddNew();
                        supply.modifierType = ResearchFloatModifierType::ShipMaxSlots;
                        supply.baseValue = 24.0f;
                        supply.perLevelValue = 12.0f;
                    }
                    def.researchField = ResearchField::NonCombat;
                    def.maxNumResearchLevels = 3;
                    def.tier = 0;
                    def.baseUpgradeTime = 20.0f;
                    def.perLevelUpgradeTime = 5.0f;
                    def.baseCost = Price(100.0f, 0.0f, 0.0f);
                    def.nameStringID = name;
                }
                for (PlayerDef* race : mini.races)
                {
                    // The race's drive: a ship lined up at the edge of its well jumps.
                    PlayerHyperspaceData& drive = race->playerDef.hyperspaceData;
                    drive.baseHyperspaceChargeUpTime = 2.0f;
                    drive.baseHyperspaceSpeed = 5000.0f;
                    drive.hyperspaceSpeedBetweenStarsMultiplier = 1.0f;
                    drive.hyperspaceSpeedToFriendlyOrbitBodiesMultiplier = 1.0f;
                    PlayerDefEntities& entities = race->playerDef.entities;
                    for (const char16_t* name : WHOLE_SUBJECTS)
                    {
                        entities.researchInfo.names.Add(EntityDefName(name));
                    }
                }
            }

            // The styles lean differently: each style's table is the same
            // weights turned by its index.
            void SetStyleTables()
            {
                const int weights[PlayerAIStyleEntry::EnumSize] = {3, 2, 2, 1, 2, 1, 2, 1, 1, 1, 1};
                for (int style = PlayerAIStyle::Aggressive; style < PlayerAIStyle::EnumSize; ++style)
                {
                    auto& values = m_Options.constants.playerAISharedDef.tables[style].values;
                    for (int entry = 0; entry < PlayerAIStyleEntry::EnumSize; ++entry)
                    {
                        values[entry] = weights[(entry + style) % PlayerAIStyleEntry::EnumSize] + 1;
                    }
                }
            }

            void GiveStart(TestGalaxy& galaxy, int player)
            {
                Entity* home = nullptr;
                const std::u16string name = RingGalaxyScenario::Name("Planet", player, 0);
                for (Entity* planet : *galaxy.GetPlanetEntities())
                {
                    if (name == planet->GetINamePtr()->GetName().Get())
                    {
                        home = planet;
                    }
                }
                ASSERT_NE(home, nullptr);
                const GalaxyPosition at = ISpatial::PositionOf(home) + Vector3(1500.0f, 0.0f, 0.0f);
                Entity* factory = home->GetIPlanetPtr()->GetModules()->TryBuildModule(
                    at, nullptr, EntityDefName(u"ModuleFactory"), true, true, false, true);
                ASSERT_NE(factory, nullptr);
                for (const char16_t* ship : {u"FrigateBuilder", u"FrigateScout", u"FrigateColony"})
                {
                    ASSERT_NE(IShipBuilder::CreateShip(EntityDefName(ship), player, *home, nullptr, true), nullptr);
                }
            }

            void Tally(TestGalaxy& galaxy)
            {
                deeds.frigates = galaxy.GetEntityListOfType(EntityType::Frigate)->Size();
                deeds.modules = galaxy.GetEntityListOfType(EntityType::PlanetModuleStandard)->Size() +
                                galaxy.GetEntityListOfType(EntityType::PlanetModuleShipFactory)->Size();
                for (Entity* planet : *galaxy.GetPlanetEntities())
                {
                    if (IPlayerOwned::GetEntityPlayerOwnerIndex(planet) != -1)
                    {
                        ++deeds.ownedPlanets;
                    }
                    for (int path = 0; path < PlanetUpgradePathType::EnumSize; ++path)
                    {
                        const PlanetUpgradePath& upgrades =
                            planet->GetIPlanetPtr()->GetPlanetUpgrade()->GetPath(PlanetUpgradePathType::Enum(path));
                        deeds.upgradeStages += upgrades.GetCurrentStage();
                    }
                }
                for (int p = 0; p < RingGalaxyScenario::PLAYER_COUNT; ++p)
                {
                    IPlayer& player = *galaxy.GetPlayer(p)->GetIPlayerPtr();
                    for (int type = 0; type < BuildSpendingType::EnumSize; ++type)
                    {
                        deeds.spending[type] += player.GetBuildAI().GetSpending(BuildSpendingType::Enum(type));
                    }
                }
            }

            MarketDef m_MarketDef;
            TestGameOptions m_Options;
        };

        // The reports of a run but the module constructors' orders to build:
        // the race gives them no building ability (the ability system is not
        // this scene's business), so each order names no slot, is reported
        // and left, and the modules bought stay under construction.
        std::vector<std::u16string> WholeOtherReports(ReportCapture& capture)
        {
            std::vector<std::u16string> others;
            for (std::u16string& text : capture.TakeTexts())
            {
                if (text != u"abilityIndex >= 0 && abilityIndex < 5")
                {
                    others.push_back(std::move(text));
                }
            }
            return others;
        }

        std::string WholeUpgradeList(const std::string& indent, const std::vector<const char*>& names)
        {
            std::string text = "NumPlanetUpgradePathTypes " + std::to_string(names.size());
            for (const char* name : names)
            {
                text += "\r\n" + indent + "PlanetUpgradePathType \"" + name + "\"";
            }
            return text;
        }

        // The first planet upgrade list of a text save (player 0's priority
        // list) replaced by eight entries; what a load that keeps six saves.
        std::string WholeEightEntryList(std::string& saved)
        {
            const std::vector<const char*> eight = {"Population",    "CivilianModules", "TacticalModules", "Home",
                                                    "ArtifactLevel", "Infrastructure",  "Home",            "Population"};
            const std::string key = "NumPlanetUpgradePathTypes ";
            const size_t at = saved.find(key);
            if (at == std::string::npos)
            {
                ADD_FAILURE() << "the save holds no planet upgrade list";
                return saved;
            }
            const size_t lineStart = saved.rfind('\n', at) + 1;
            const std::string indent = saved.substr(lineStart, at - lineStart);
            const int count = std::stoi(saved.substr(at + key.size()));
            size_t end = saved.find("\r\n", at);
            for (int i = 0; i < count; ++i)
            {
                end = saved.find("\r\n", end + 2);
            }
            std::string expected = saved;
            expected.replace(at, end - at,
                             WholeUpgradeList(indent, std::vector<const char*>(eight.begin(), eight.begin() + 6)));
            saved.replace(at, end - at, WholeUpgradeList(indent, eight));
            return expected;
        }
    }

    TEST(WholeComputerPlayer, TwoGalaxiesBuiltAlikeAgreeOnEveryChecksum)
    {
        ReportCapture capture;
        WholeGameScene scene;
        DeterminismHarness harness(scene, 5, WHOLE_TICKS, WHOLE_CHECK_TICKS);
        const DeterminismTrace whole = harness.Run();
        ASSERT_TRUE(scene.isBuilt);
        const WholeDeeds deeds = scene.deeds;
        EXPECT_TRUE(whole == harness.Run());

        // The players were at work: scouts flew explore missions and found
        // planets that colony ships settled (and held), frigates
        // came off the factories, modules went up and planets were upgraded,
        // every purchase counted in the build AIs' spending.
        EXPECT_TRUE(deeds.missionKinds.count(u"MissionExplore"));
        EXPECT_TRUE(deeds.missionKinds.count(u"MissionColonize")) << "scouts explore planets the colony ships can settle";
        EXPECT_GT(deeds.ownedPlanets, RingGalaxyScenario::PLAYER_COUNT) << "colony ships settled planets";
        EXPECT_GT(deeds.frigates, WHOLE_START_FRIGATES * RingGalaxyScenario::PLAYER_COUNT);
        EXPECT_GT(deeds.modules, RingGalaxyScenario::PLAYER_COUNT);
        EXPECT_GT(deeds.spending[BuildSpendingType::Frigate], 0.0f);
        EXPECT_GT(deeds.spending[BuildSpendingType::PlanetModuleLogistics], 0.0f);
        EXPECT_GT(deeds.spending[BuildSpendingType::PlanetUpgrade], 0.0f);
        EXPECT_EQ(WholeOtherReports(capture), std::vector<std::u16string>{});
    }
}

namespace Kvar::Test
{
    // The game saved at three ticks, in both forms, each save loaded into a
    // fresh galaxy and gone on with: every check from there gives what the
    // game that never saved gave, and every load saves the bytes it read.
    TEST(WholeComputerPlayer, ASavedGameGoesOnAsTheGameThatNeverSaved)
    {
        ReportCapture capture;
        WholeGameScene scene;
        DeterminismHarness harness(scene, 5, WHOLE_TICKS, WHOLE_CHECK_TICKS);
        std::vector<DeterminismSave> saves;
        const int saveTicks[] = {WHOLE_TICKS / 4 + 17, WHOLE_SAVE_TICK, WHOLE_TICKS * 3 / 4 + 41};
        const DeterminismTrace whole = harness.Run(saveTicks, saves);
        ASSERT_EQ(saves.size(), std::size(saveTicks) * 2);
        for (const DeterminismSave& save : saves)
        {
            SCOPED_TRACE(std::to_string(save.tick) + (save.form == ArchiveForm::Text ? " text" : " binary"));
            bool resaved = false;
            const DeterminismTrace loaded = harness.Continue(save, resaved);
            EXPECT_TRUE(resaved);
            ASSERT_EQ(whole.checkSums.size(), loaded.checkSums.size());
            // The first check that parts names where to look (a dump of each
            // run with KVAR_DETERMINISM_DUMPS shows what).
            for (size_t check = 0; check < whole.checkSums.size(); ++check)
            {
                ASSERT_EQ(whole.checkSums[check], loaded.checkSums[check]) << "check " << check;
                ASSERT_EQ(whole.dumps[check], loaded.dumps[check]) << "check " << check;
            }
        }
        EXPECT_EQ(WholeOtherReports(capture), std::vector<std::u16string>{});
    }

    // A list longer than any the game writes (a damaged save) keeps its
    // first six entries: the rest is read past, the game loads, saves what
    // it kept and plays on alike from each load.
    TEST(WholeComputerPlayer, ASavedUpgradeListOfEightKeepsSixAndStaysInStep)
    {
        ReportCapture capture;
        WholeGameScene scene;
        std::vector<std::vector<PlanetUpgradePathType::Enum>> loadedLists;
        scene.onLoaded = [&loadedLists](TestGalaxy& galaxy) {
            const BuildPlanetUpgradesAI::PathList& list =
                galaxy.GetPlayer(0)->GetIPlayerPtr()->GetBuildAI().GetPlanetUpgradesAI().GetPriorityList();
            loadedLists.emplace_back(list.begin(), list.end());
        };
        DeterminismHarness harness(scene, 5, WHOLE_TICKS, WHOLE_CHECK_TICKS);
        std::vector<DeterminismTrace> traces;
        for (int load = 0; load < 2; ++load)
        {
            bool resaved = false;
            traces.push_back(harness.RunWithReload(WHOLE_SAVE_TICK, ArchiveForm::Text, resaved, WholeEightEntryList));
            EXPECT_TRUE(resaved);
        }
        EXPECT_TRUE(traces[0] == traces[1]);
        using Path = PlanetUpgradePathType;
        const std::vector<Path::Enum> six = {Path::Population, Path::CivilianModules, Path::TacticalModules,
                                             Path::Home,       Path::ArtifactLevel,   Path::Infrastructure};
        EXPECT_EQ(loadedLists, (std::vector<std::vector<Path::Enum>>{six, six}));
        // The list's assertion once a load, and nothing else.
        EXPECT_EQ(WholeOtherReports(capture),
                  (std::vector<std::u16string>{u"m_CurrentSize < MAX_SIZE", u"m_CurrentSize < MAX_SIZE"}));
    }
}
