/*
 * Exercises star bases in a small test world: their figures, trade port listing, research bonuses,
 * construction, death, saving and choice of mesh. The fixture first adds the definitions, then
 * loads them, and only then creates the world and its planet. Most tests get a finished star base
 * from a helper that creates it at that planet for a chosen owner. The values of one upgrade stage
 * feed the expected numbers, so a change to the stage shifts results in several tests.
 */
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Game/Entity/Types/Ability.h"
#include "Game/Entity/Types/AbilityDef.h"
#include "Game/Entity/Types/StarBase.h"
#include "Game/Entity/Types/StarBaseDef.h"
#include "Game/Entity/Types/StarBaseUpgrade.h"
#include "Game/Entity/Types/StarBaseUpgradeDef.h"
#include "Game/Render/Effect/ExplosionEffectDef.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/InstalledExplosions.h"
#include "Support/PointMeshFolder.h"
#include "Support/RecordDefinitions.h"
#include "Support/ReportCapture.h"
#include "Support/SavedEntityState.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace Kvar::Test::StarBaseEntityTests
{
    namespace
    {
        using Property = StarBaseUpgradePropertyType;

        // "Blast": one alternative of 4 s that hides the wreck after 1 s;
        // "Silent": a group with no alternative.
        const char* const EXPLOSIONS =
            "explosionEffectGroupCount 2\r\n"
            "explosionEffectGroup\r\n\tgroupName \"Blast\"\r\n\texplosionEffectDefCount 1\r\n"
            "\texplosionEffectDef\r\n\t\ttotalPlayTime 4.000000\r\n\t\tmakeMeshInvisibleTime 1.000000\r\n"
            "\t\tsubExplosionCount 0\r\n"
            "explosionEffectGroup\r\n\tgroupName \"Silent\"\r\n\texplosionEffectDefCount 0\r\n";

        // Star bases: "StarBaseBare" without upgrades, "StarBaseA" with one
        // upgrade line whose first stage (bought with the base) sets the
        // values below, "StarBaseNoGroup" naming an explosion group that does
        // not exist. A planet holds them; player 0 is the local player.
        class StarBaseEntityTest : public ::testing::Test
        {
        protected:
            // GoogleTest constructs the members before this runs, so the explosions are already
            // installed and stageValues already filled. Definitions go in first, are loaded
            // together, and the world comes last because its entities are created from them.
            void SetUp() override
            {
                // A fatal failure here skips the test body but not TearDown, which then resets a
                // world that is still null; that does nothing.
                ASSERT_TRUE(m_Explosions.IsLoaded());
                // The star base names its upgrade and its ability by definition, so the classes of
                // those two are registered along with its own.
                records.Register<StarBase, StarBaseDef>(EntityType::StarBase);
                records.Register<StarBaseUpgrade, StarBaseUpgradeDef>(EntityType::StarBaseUpgrade);
                records.Register<Ability, AbilityDef>(EntityType::Ability);
                // An ability whose level is the "AbilityALevel" value less one.
                IAbilityDef& ability = records.Add<AbilityDef>(EntityType::Ability, u"AbilityLevelled").abilityDef;
                ability.m_buffApplyAction.buffInstantActionType = BuffInstantActionType::ApplyBuffToSelf;
                ability.m_buffApplyAction.instantActionTriggerType = InstantActionTriggerType::AlwaysPerform;
                ability.m_maxNumLevels = 3;
                // These two lines tie the ability to the star base's upgrades: the level is looked
                // up under AbilityALevel, which the stage below sets to 2.
                ability.m_levelSourceType = LevelSourceType::StarBaseUpgradeLevel;
                ability.m_sourcePropertyType = Property::AbilityALevel;
                ability.m_useCostType = UseCostType::None;
                ability.m_orderAcknowledgementType = UnitSoundType::Invalid;
                StarBaseUpgradeDef& upgrade = records.Add<StarBaseUpgradeDef>(EntityType::StarBaseUpgrade, u"UpgradeA");
                StarBaseUpgradeStageDef& stage = upgrade.starBaseUpgradeDef.stages.AddEmpty();
                // Assigning a fresh value gives the members their defaults, whatever state
                // AddEmpty left the element in.
                stage = StarBaseUpgradeStageDef();
                // The salvage test relies on this price: at a full rate its 100 and 20 are what
                // the salvaging player receives.
                stage.price = Price(100.0f, 20.0f, 0.0f);
                // The values are copied into the definition here, so a test body that changes
                // stageValues afterwards has no effect on the star bases.
                for (const auto& [type, value] : stageValues)
                {
                    stage.propertyValues[type] = value;
                }
                // The deduced tuples hold plain pointers, not arrays, so names of different
                // lengths still give one tuple type, which the braced list needs.
                for (const auto& [name, group, upgrades] :
                     {std::tuple{u"StarBaseBare", u"Blast", false}, std::tuple{u"StarBaseA", u"Blast", true},
                      std::tuple{u"StarBaseNoGroup", u"NoSuchGroup", true}})
                {
                    StarBaseDef& def = records.Add<StarBaseDef>(EntityType::StarBase, name);
                    def.explosionName = ExplosionEffectDefGroupRef(group);
                    // Tests do not wait for this build time; Make ends the construction directly.
                    def.buildOverTimeDef.baseBuildTime = 10.0f;
                    if (upgrades)
                    {
                        // Upgrade and ability are given together, so StarBaseBare has neither,
                        // while the other two entries of this list share the same pair.
                        def.starBaseDef.upgradeTypes.Add(EntityDefName(u"UpgradeA"));
                        def.abilityContainerDef.abilities[0] = EntityDefName(u"AbilityLevelled");
                    }
                }
                // A star base with a mesh of its own, whose size is its mesh's.
                meshes.Add("BaseHull", {}, 300.0f);
                StarBaseDef& hulled = records.Add<StarBaseDef>(EntityType::StarBase, u"StarBaseHulled");
                hulled.explosionName = ExplosionEffectDefGroupRef(u"Blast");
                MeshNameInfo<StarBaseDef::MESH_FLAIR_POINTS>& hull = hulled.changeMeshDef.meshNameInfos.AddEmpty();
                hull.meshName = u"BaseHull";
                // With no level criterion the entry applies whatever the upgrades are, which
                // matters because this star base has none.
                hull.criteriaType = MeshLevelSourceType::None;
                records.Load();
                // Drops what loading reported, so that later reads of the capture begin with the
                // test's own reports.
                capture.TakeAll();
                world = std::make_unique<TestWorld>(3);
                world->localPlayerIndex = 0;
                // The world owns the planet; this pointer is good only until TearDown resets the
                // world.
                planet = &world->Create(TestKind::Planet);
            }

            void TearDown() override
            {
                // m_Explosions is declared last and would otherwise be destroyed before the world.
                // Resetting here lets the entities go while explosions, definitions and mesh
                // folder still exist.
                world.reset();
            }

            // Made by a constructor of the owner (-1: none) at the planet, built.
            StarBase& Make(const char16_t* name, int owner)
            {
                StarBase& starBase = world->Create<StarBase>(name);
                TestEntity& constructor = world->Create(TestKind::Frigate);
                // The star base takes its place and its owner from the constructor, so parent and
                // player must be set before OnCreated is called.
                constructor.SetParent(planet);
                // For -1 the constructor keeps the player state it was created with, and the star
                // base ends up without an owner.
                if (owner != -1)
                {
                    constructor.SetPlayerIndex(owner, 0);
                }
                starBase.OnCreated(&constructor);
                // Without this call the star base would stay unbuilt, and an unbuilt one launches
                // no squads and restores no antimatter.
                starBase.FinishConstruction(nullptr);
                return starBase;
            }

            // The fractions are deliberate test input: 2.5 must survive as a weapon level, while
            // 2.7 must come out as 2 whole squads.
            std::vector<std::pair<Property::Enum, float>> stageValues = {
                {Property::MaxHullPoints, 1500.0f},     {Property::WeaponDamage, 0.5f},
                {Property::FrigateBuildRate, 2.0f},     {Property::WeaponUpgradeLevel, 2.5f},
                {Property::MaxNumSquads, 2.7f},         {Property::BaseTradeIncomeRate, 3.0f},
                {Property::MaxAntiMatterPoints, 80.0f}, {Property::AbilityALevel, 2.0f},
            };
            // Made first, gone last: the mesh system lets go after the entities.
            PointMeshFolder meshes;
            // Declared before records and world, so it is destroyed after them and still exists
            // while they shut down.
            ReportCapture capture;
            // Must outlive the world, whose entities refer to these definitions through GetDef.
            RecordDefinitions records;
            std::unique_ptr<TestWorld> world;
            TestEntity* planet = nullptr;

        private:
            InstalledExplosions m_Explosions{EXPLOSIONS};
        };

        // One row of the table below. The getter turns counts and flags into float as well, so a
        // single comparison serves each figure, and the label names the row when it fails.
        struct ValueCase
        {
            const char* what;
            std::function<float(StarBase&)> get;
            float bare;
            float upgraded;
        };
    }

    // Reads each figure from two star bases of the same owner, one without upgrades and one with
    // the stage. Additive figures fall back to 0 and multipliers to 1, so a missing upgrade never
    // scales anything to nothing.
    TEST_F(StarBaseEntityTest, ItsFiguresAreItsUpgradesValuesAndWithoutUpgradesNeutral)
    {
        // The multipliers are derived: weapon damage 0.5 gives 1 + 0.5 = 1.5, and build rate 2
        // gives 1 / 2 = 0.5 of the time. The stage sets no shield mitigation, so that row is 0 in
        // both columns.
        const std::vector<ValueCase> cases = {
            {"max hull", [](StarBase& s) { return s.GetBaseMaxHullPoints(); }, 0.0f, 1500.0f},
            {"max antimatter", [](StarBase& s) { return s.GetBaseMaxAntiMatter(); }, 0.0f, 80.0f},
            {"shield mitigation", [](StarBase& s) { return s.GetBaseMaxShieldMitigation(); }, 0.0f, 0.0f},
            {"damage multiplier", [](StarBase& s) { return s.GetDamageMultiplier(); }, 1.0f, 1.5f},
            {"frigate build time multiplier", [](StarBase& s) { return s.GetBuildTimeMultiplier(); }, 1.0f, 0.5f},
            {"weapon level", [](StarBase& s) { return s.GetStarBaseWeaponLevel(); }, 0.0f, 2.5f},
            {"command points", [](StarBase& s) { return float(s.GetMaxNumSquads()); }, 0.0f, 2.0f},
            {"trade income rate", [](StarBase& s) { return s.GetBaseTradeIncomeRate(); }, 0.0f, 3.0f},
            {"trades", [](StarBase& s) { return s.CanTrade() ? 1.0f : 0.0f; }, 0.0f, 1.0f},
            // Construction finished gave half of the maximum.
            {"antimatter", [](StarBase& s) { return s.GetAntiMatter(); }, 0.0f, 40.0f},
        };
        StarBase& bare = Make(u"StarBaseBare", 1);
        StarBase& upgraded = Make(u"StarBaseA", 1);
        for (const ValueCase& c : cases)
        {
            EXPECT_FLOAT_EQ(c.bare, c.get(bare)) << c.what;
            EXPECT_FLOAT_EQ(c.upgraded, c.get(upgraded)) << c.what;
        }
        capture.TakeAll();
    }

    // Make already lists the trader, because its stage has a trade income rate of 3. The test then
    // drives the stop and start notifications by hand and watches both the port list and the list
    // of orbit bodies.
    TEST_F(StarBaseEntityTest, ItIsOneOfItsOwnersTradePortsWhileItsUpgradesGiveItTradeIncome)
    {
        StarBase& bare = Make(u"StarBaseBare", 1);
        StarBase& trader = Make(u"StarBaseA", 1);
        // The player's own list, not the test player's stand-in.
        const auto ports = [&] { return world->Player(1).PlayerEntities::GetOwnedTradePorts(); };
        const PlayerEntities& owner = world->Player(1);
        EXPECT_FALSE(ports().Contains(&bare)) << "no trade income, no trade port";
        EXPECT_TRUE(ports().Contains(&trader)) << "its first stage trades already";
        EXPECT_TRUE(owner.GetOwnedTradePortOrbitBodies().Contains(planet));
        trader.OnTradePortStopped();
        EXPECT_FALSE(ports().Contains(&trader));
        // The planet goes as well because the trader was its only trade port; the bare star base
        // there does not count as one.
        EXPECT_FALSE(owner.GetOwnedTradePortOrbitBodies().Contains(planet));
        trader.OnTradePortStarted();
        // The repeated start is the point: joining must check for an existing entry, or the list
        // would hold the trader twice.
        trader.OnTradePortStarted();
        EXPECT_EQ(1, ports().Size()) << "listed once";
        // Without an owner there is no list to join.
        StarBase& stray = Make(u"StarBaseA", -1);
        // Nothing is compared for the stray; the two calls only have to cope with a missing owner.
        stray.OnTradePortStarted();
        stray.OnTradePortStopped();
        capture.TakeAll();
    }

    // Both star bases carry the same stage, so the differences between them come from the research
    // of player 1 alone.
    TEST_F(StarBaseEntityTest, TheOwnersResearchAddsToTheWeaponsAndNoOwnerAddsNothing)
    {
        TestPlayer& player = world->Player(1);
        player.research[size_t(ResearchFloatModifierType::StarBaseWeaponDamageAdjustment)] = -1.5f;
        player.research[size_t(ResearchFloatModifierType::StarBaseWeaponTargetPerBankAdjustment)] = 1.6f;
        player.research[size_t(ResearchFloatModifierType::WeaponTargetsPerBankAdjustmentCapitalShipsOrStarbases)] = 1.0f;
        player.research[size_t(ResearchFloatModifierType::CarrierFightersPerSquadAdjustment)] = 2.0f;
        StarBase& owned = Make(u"StarBaseA", 1);
        StarBase& unowned = Make(u"StarBaseA", -1);
        // 0.5 - 1.5 = -1: a decrease halves the damage rather than ending it.
        EXPECT_FLOAT_EQ(0.5f, owned.GetDamageMultiplier());
        // 1.6 and 1.0 from two separate research modifiers give 2: the fraction is dropped, where
        // rounding would give 3.
        EXPECT_EQ(2, owned.GetExtraTargetsPerBank());
        EXPECT_FLOAT_EQ(2.0f, owned.GetBonusFightersPerSquad());
        // The stage's own 0.5 still counts without an owner, hence 1 + 0.5; only the research part
        // is missing.
        EXPECT_FLOAT_EQ(1.5f, unowned.GetDamageMultiplier());
        EXPECT_EQ(0, unowned.GetExtraTargetsPerBank());
        EXPECT_FLOAT_EQ(0.0f, unowned.GetBonusFightersPerSquad());
        capture.TakeAll();
    }

    // Creates the star base directly instead of through Make, so it starts with no construction
    // done and has been given neither a planet nor an owner.
    TEST_F(StarBaseEntityTest, UnbuiltItGivesAShareOfItsExperienceNoScuttleTimeAndLaunchesNothing)
    {
        StarBase& starBase = world->Create<StarBase>(u"StarBaseA");
        // Written to the definition after loading, which works because the star base reads the
        // figure from there when asked. The definition is shared by name but lasts only for this
        // test.
        static_cast<StarBaseDef*>(starBase.GetDef())->starBaseDef.experiencePointsForDestroying = 150.0f;
        // The reward follows the share built: none of 150 now, the full 150 once construction is
        // finished.
        EXPECT_FLOAT_EQ(0.0f, starBase.GetExperienceForDestroying());
        EXPECT_FLOAT_EQ(0.0f, starBase.GetBaseScuttleTime());
        EXPECT_FALSE(starBase.CanBuildSquads());
        EXPECT_FALSE(starBase.CanRestoreAntiMatter());
        starBase.FinishConstruction(nullptr);
        EXPECT_FLOAT_EQ(150.0f, starBase.GetExperienceForDestroying());
        EXPECT_TRUE(starBase.CanBuildSquads());
        EXPECT_TRUE(starBase.CanRestoreAntiMatter());
        capture.TakeAll();
    }

    // Runs a whole life, built and then killed, for the local player, another player and no owner.
    // Only the first may produce events, one for each of the two moments.
    TEST_F(StarBaseEntityTest, FinishingAndLosingAStarBaseAreToldToTheLocalPlayerOnly)
    {
        TestStringTable strings(std::vector<std::pair<std::string, std::string>>{
            {"IDS_GAMEMESSAGE_MODULECOMPLETE", "Built %s at %s"},
            {"IDS_GAMEMESSAGE_PLAYERSTARBASELOST", "Lost %s"},
            {"IDS_GAMEMESSAGE_PLAYERSTARBASELOSTDETAILS", "%s at %s"}});
        struct Case
        {
            int owner;
            size_t events;
        };
        for (const Case& c : {Case{0, 2}, Case{1, 0}, Case{-1, 0}})
        {
            // The recorder keeps its entries between rounds, so without clearing, the two lines of
            // the first case would be counted again in the next.
            world->GameEvents().lines.clear();
            world->GameEvents().events.clear();
            StarBase& starBase = Make(u"StarBaseA", c.owner);
            starBase.Kill(nullptr, false);
            const std::vector<std::string>& lines = world->GameEvents().lines;
            ASSERT_EQ(c.events, lines.size()) << c.owner;
            if (c.events != 0)
            {
                // A result of 0 means the line starts with this event name; the text behind it is
                // not compared.
                EXPECT_EQ(0u, lines[0].find("ModuleComplete")) << lines[0];
                EXPECT_EQ(0u, lines[1].find("PlayerStarbaseLost")) << lines[1];
            }
        }
        capture.TakeAll();
    }

    // The second argument of Kill turns the effects off. The wreck then plays no explosion, but
    // the salvage must be paid all the same.
    TEST_F(StarBaseEntityTest, ADeathWithoutEffectsStillPaysSalvageAndEndsTheBuffs)
    {
        // Player 1 has a ship at the planet and salvages at full rate.
        TestEntity& witness = world->Create(TestKind::Frigate | TestKind::Damage);
        witness.SetParent(planet);
        witness.SetPlayerIndex(1, 0);
        // A rate of 1 pays the whole stage price: 100 x 1 into the first stock and 20 x 1 into the
        // second.
        world->Player(1).research[size_t(ResearchFloatModifierType::SalvageWreckagePercent)] = 1.0f;
        StarBase& starBase = Make(u"StarBaseA", 0);
        starBase.Kill(nullptr, false);
        EXPECT_FALSE(starBase.GetExplosion().IsStarted());
        EXPECT_FLOAT_EQ(100.0f, world->Player(1).stocks[0]);
        EXPECT_FLOAT_EQ(20.0f, world->Player(1).stocks[1]);
        capture.TakeAll();
    }

    // Counts the time from death to release in steps of 0.5. The explosion's total of 4 s decides,
    // not the 1 s after which the mesh is hidden; with effects off or an unknown group the first
    // step already releases.
    TEST_F(StarBaseEntityTest, TheDeathStepReleasesWhenTheExplosionHasRunOrAtOnceWhenThereIsNoneToPlay)
    {
        struct Case
        {
            const char16_t* name;
            bool showEffects;
            float releasedAfter;
        };
        for (const Case& c : {Case{u"StarBaseA", true, 4.0f}, Case{u"StarBaseA", false, 0.5f},
                              Case{u"StarBaseNoGroup", true, 0.5f}})
        {
            StarBase& starBase = Make(c.name, 1);
            // Taken before the kill, because the reference dangles once the star base is released;
            // from then on only the id may be used.
            const int id = starBase.GetEntityID();
            starBase.Kill(nullptr, c.showEffects);
            float elapsed = 0.0f;
            // The limit of 10 ends the loop if no release comes, and the comparison below then
            // fails instead of the test hanging.
            while (world->Find(id) != nullptr && elapsed < 10.0f)
            {
                world->DamageStep(0.5f);
                // The damage step only asks for the release; the entity disappears from the world
                // here, so both calls belong in each round.
                world->ProcessReleases();
                // Halves add up exactly in binary floating point, so eight steps give precisely
                // 4.0.
                elapsed += 0.5f;
            }
            EXPECT_FLOAT_EQ(c.releasedAfter, elapsed) << Narrow(c.name) << " " << c.showEffects;
        }
        capture.TakeAll();
    }

    // Checks the sync log in two places, the labelled line and the star base's own checksum line,
    // and then has the world saved, loaded and saved again.
    TEST_F(StarBaseEntityTest, SaveLoadSaveKeepsTheStarBaseAndItsSyncLogEndsWithTheUpgrades)
    {
        StarBase& starBase = Make(u"StarBaseA", 1);
        starBase.SetName(u"BaseNameA");
        capture.TakeAll();
        const std::string log = world->CaptureSyncLog();
        // The qualified call picks the checksum of the IStarBase part, not that of the whole
        // entity. The cast to int matches the log, which prints checksums as signed numbers.
        const std::string line = "ISB:" + std::to_string(int(starBase.IStarBase::GetCheckSum())) + "\n";
        // The labelled line keeps its labels, order and separators; the build
        // effects' term is always 0 and the owner is player 1.
        const std::regex labelled("(^|\n)Ba=-?\\d+ , AC=-?\\d+, AM=-?\\d+ , AT=-?\\d+ , BOT=-?\\d+ , BC=-?\\d+ , BE=0 , "
                                  "DA=-?\\d+ , NA=-?\\d+ , OR=-?\\d+ , OD=-?\\d+ , PL=1 , SPa=-?\\d+, SC=-?\\d+ , "
                                  "ST=-?\\d+, SqO=-?\\d+ , TP=-?\\d+ , WO=-?\\d+ , IM=-?\\d+ , IS=-?\\d+ , IR=-?\\d+ , "
                                  "IF=-?\\d+\n");
        // The log holds other lines too, so the pattern is searched for, and its first group lets
        // the line begin at the start of the log or after a line break.
        EXPECT_TRUE(std::regex_search(log, labelled)) << log;
        EXPECT_NE(std::string::npos, log.find(line)) << log;
        ExpectSaveLoadSave(*world);
        capture.TakeAll();
    }
}

namespace Kvar::Test::StarBaseEntityTests
{
    // A star base's size is its mesh's, and simulation state: a loaded one
    // binds the mesh its save names as the galaxy's read asks it to, before
    // the loaded game's first tick.
    TEST_F(StarBaseEntityTest, ALoadedStarBaseBindsTheMeshItsSaveNames)
    {
        StarBase& running = Make(u"StarBaseHulled", 1);
        // Binds the hull mesh, so the radius becomes the 300 the mesh was added with. The check
        // after it is fatal because the rest compares against this state.
        running.UpdateMesh(running);
        ASSERT_EQ(300.0f, running.GetRadius());
        SavedEntityState saved(running);
        const std::string file = WriteArchiveFile(saved, u"starBase", ArchiveForm::Text, true);
        // A second entity of the same definition that has not had UpdateMesh called, so its mesh
        // has to come from the saved state.
        StarBase& loaded = world->Create<StarBase>(u"StarBaseHulled");
        SavedEntityState state(loaded);
        ReadArchiveFile(file, state, u"starBase", true);
        // Reading brings in the saved state; this call then binds the mesh, and the radius is
        // compared only after it.
        loaded.ResetMesh();
        EXPECT_EQ(running.GetMeshIndexInUse(), loaded.GetMeshIndexInUse());
        EXPECT_EQ(300.0f, loaded.GetRadius());
        capture.TakeAll();
    }

    // Its level meshes and abilities read its upgrade levels: weapon level
    // 2.5 reaches the mesh entry that needs 2 but not the one that needs 3.
    TEST_F(StarBaseEntityTest, ItsLevelMeshAndAbilitiesFollowItsUpgradeLevels)
    {
        StarBase& starBase = Make(u"StarBaseA", 1);
        StarBaseDef& def = *static_cast<StarBaseDef*>(starBase.GetDef());
        // Builds three entries: 0 without a condition, 1 needing weapon level 2 and 2 needing
        // level 3.
        for (unsigned needed : {0u, 2u, 3u})
        {
            MeshNameInfo<StarBaseDef::MESH_FLAIR_POINTS>& info = def.changeMeshDef.meshNameInfos.AddEmpty();
            info.criteriaType = needed == 0 ? MeshLevelSourceType::None : MeshLevelSourceType::StarBaseUpgradeLevel;
            if (needed != 0)
            {
                StarBaseLevelRequirements::StarBaseLevelRequirement requirement;
                requirement.upgradePropertyType = Property::WeaponUpgradeLevel;
                requirement.upgradeLevel = needed;
                info.levelRequirements.requirements.Add(requirement);
            }
        }
        // Entry 0 qualifies as well, but entry 1 must win: 2.5 reaches 2 and falls short of 3.
        EXPECT_EQ(1, starBase.GetMeshIndex(starBase));
        // Its ability: "AbilityALevel" 2 is level 1.
        const Entity* ability = starBase.GetAbility(0);
        ASSERT_NE(nullptr, ability);
        EXPECT_EQ(1, ability->GetIAbilityPtr()->GetLevel(UISimulationContext::Simulation));
        // The entries name no mesh and served only the index check, so they leave the shared
        // definition before teardown.
        def.changeMeshDef.meshNameInfos.Clear();
        capture.TakeAll();
    }
}
