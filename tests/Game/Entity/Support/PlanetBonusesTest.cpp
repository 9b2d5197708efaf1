// A planet's bonus entities: which count by the artifact-level stage, their
// sums and factors, the announcement of a level's bonuses, the refusal of an
// entity that is not a bonus, the draw of a bonus's level, and the saved list.

#include "Game/Entity/Support/PlanetBonuses.h"

#include "Engine/Math/RandomStream.h"
#include "Game/Entity/Interfaces/IPlanetBonus.h"
#include "Game/Entity/Interfaces/IPlanetBonusDefinition.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Game/Entity/Support/PlanetUpgrade.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The smallest entity the bonus list takes: Entity and IPlanetBonus in one object, so that
        // the lookup of the bonus interface finds something. The frigate in
        // OnlyBonusEntitiesAreListed has no such interface and is refused. The definition comes in
        // by pointer, so it has to stay at its address while sums are asked for.
        class BonusEntity final : public Entity, public IPlanetBonus
        {
        public:
            explicit BonusEntity(const IPlanetBonusDefinition* definition)
                : Entity(nullptr)
                , IPlanetBonus(definition)
            {
            }
            KVAR_ENTITY_ACCESSORS(IPlanetBonus)
        };

        // A planet owned by the local player 0 whose artifact-level path has
        // four stages; its bonuses.
        struct BonusPlanet
        {
            // Runs after all members are built, so the upgrade already holds the address of the
            // definition whose stages are filled in here. Giving the planet its first owner leaves
            // no line in the event log; the announcement test counts on this, as it compares the
            // whole log without clearing it first.
            BonusPlanet()
            {
                world.localPlayerIndex = 0;
                PlanetUpgradePathDef& path =
                    planet.planetDefinition.planetUpgradeDef.GetPath(PlanetUpgradePathType::ArtifactLevel);
                for (int i = 0; i < 4; ++i)
                {
                    // Four entries give the stages 0 to 3, the range the stage cases walk through.
                    path.stages.AddEmpty() = PlanetUpgradePathStageDef(PlanetUpgradePathType::ArtifactLevel);
                }
                planet.givenPlanetUpgrade = &upgrade;
                planet.givenPlanetBonuses = &bonuses;
                planet.SetPlayerIndex(0, 0);
            }
            // Members go in reverse order, so the bonuses and the upgrade are destroyed before the
            // world, which still holds the planet. Clearing both pointers first keeps the planet
            // from reaching into destroyed objects while the world is torn down.
            ~BonusPlanet()
            {
                planet.givenPlanetUpgrade = nullptr;
                planet.givenPlanetBonuses = nullptr;
            }
            // The level is set before the list sees the bonus. Ownership moves to the world, and
            // the list gets only a pointer, so the returned reference stays usable by the test
            // after this call.
            Entity& AddBonus(const IPlanetBonusDefinition& definition, int levelNeeded)
            {
                auto bonus = std::make_unique<BonusEntity>(&definition);
                bonus->SetLevelNeeded(levelNeeded);
                Entity& added = world.Adopt(std::move(bonus));
                EXPECT_TRUE(bonuses.AddBonus(&added));
                return added;
            }
            void SetArtifactStage(int stage)
            {
                PlanetUpgradePath& path = upgrade.GetPath(PlanetUpgradePathType::ArtifactLevel);
                // AdvanceStages takes a step, not a target, so the current stage is subtracted:
                // going from stage 1 to stage 2 advances by 1, and asking for the stage already
                // reached advances by 0.
                path.AdvanceStages(stage - path.GetCurrentStage());
            }

            // The order of these members matters. The capture comes first and so is destroyed
            // last, which lets it hear reports from the others' construction and teardown. The
            // planet is created by the world, and the upgrade and the bonuses take the planet's
            // address.
            ReportCapture capture;
            TestStringTable strings{{
                {"IDS_GAMEMESSAGE_BONUSDISCOVERED", "Found %s at %s"},
                {"IDS_BONUS_ORE", "Ore Veins"},
                {"IDS_BONUS_SPRINGS", "Hot Springs"},
                {"IDS_NOTIFY_PLANET_ACQUIRED", "Acquired %s"},
                {"IDS_GAMEMESSAGE_PLAYERPLANETLOST", "Lost %s"},
            }};
            TestWorld world{2};
            TestEntity& planet = world.Create(TestKind::Planet);
            PlanetUpgrade upgrade{&planet, &planet.planetDefinition.planetUpgradeDef};
            PlanetBonuses bonuses{&planet};
        };
    }

    // The threshold is inclusive and there is no partial credit. Ore needs level 2 and springs
    // level 0: at stage 1 only springs count, giving 0.5 and 1; at stage 2 ore joins with its
    // whole share, giving 0.25 + 0.5 = 0.75 and 2 + 1 = 3. Stage 3 adds nothing further.
    TEST(PlanetBonuses, ABonusCountsInFullFromItsLevelNeeded)
    {
        BonusPlanet p;
        IPlanetBonusDefinition ore;
        ore.floatBonuses[PlanetBonusType::MetalIncomePerc] = 0.25f;
        ore.intBonuses[PlanetBonusIntType::ModuleConstructors] = 2;
        IPlanetBonusDefinition springs;
        springs.floatBonuses[PlanetBonusType::MetalIncomePerc] = 0.5f;
        springs.floatBonuses[PlanetBonusType::AdditivePopulation] = 4.0f;
        springs.intBonuses[PlanetBonusIntType::ModuleConstructors] = 1;
        p.AddBonus(ore, 2);
        p.AddBonus(springs, 0);
        struct Case
        {
            int stage;
            float metal;
            int constructors;
        };
        for (const Case& c : {Case{0, 0.5f, 1}, Case{1, 0.5f, 1}, Case{2, 0.75f, 3}, Case{3, 0.75f, 3}})
        {
            SCOPED_TRACE(c.stage);
            p.SetArtifactStage(c.stage);
            EXPECT_FLOAT_EQ(p.bonuses.GetFloatBonus(PlanetBonusType::MetalIncomePerc), c.metal);
            // Comes from springs alone, which count from stage 0, so it must not move with the
            // stage. The two types no definition sets have to read as exactly zero.
            EXPECT_FLOAT_EQ(p.bonuses.GetFloatBonus(PlanetBonusType::AdditivePopulation), 4.0f);
            EXPECT_EQ(p.bonuses.GetFloatBonus(PlanetBonusType::CrystalIncomePerc), 0.0f);
            EXPECT_EQ(p.bonuses.GetIntBonus(PlanetBonusIntType::ModuleConstructors), c.constructors);
            EXPECT_EQ(p.bonuses.GetIntBonus(PlanetBonusIntType::SpacePonies), 0);
        }
        p.capture.ExpectNone();
    }

    TEST(PlanetBonuses, TheSumBecomesAFactorThatNeverReachesZero)
    {
        struct Case
        {
            std::vector<float> bonuses;
            float factor;
        };
        // A sum of zero or more gives 1 + sum; a negative one gives 1 / (1 - sum). So -0.25
        // becomes 1 / 1.25 = 0.8, and -2 becomes 1 / 3, where 1 + sum would be -1. The pair 0.25
        // and -0.5 shows that the values are added first: the sum -0.25 gives 0.8, while a product
        // of single factors would give 1.25 / 1.5, about 0.83.
        const Case cases[] = {
            {{}, 1.0f},
            {{-0.25f}, 0.8f},
            {{0.5f}, 1.5f},
            {{0.25f, -0.5f}, 0.8f},
            {{-1.0f, -1.0f}, 1.0f / 3.0f},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::PrintToString(c.bonuses));
            BonusPlanet p;
            // A list keeps each definition in place while the planet points at it.
            struct Definition final : IPlanetBonusDefinition
            {
            };
            std::list<Definition> definitions;
            for (float value : c.bonuses)
            {
                definitions.emplace_back().floatBonuses[PlanetBonusType::ModuleBuildRatePerc] = value;
                p.AddBonus(definitions.back(), 0);
            }
            EXPECT_FLOAT_EQ(p.bonuses.GetFloatBonusFactor(PlanetBonusType::ModuleBuildRatePerc), c.factor);
            p.capture.ExpectNone();
        }
    }

    // A frigate and a null pointer end the same way: AddBonus returns false, leaves the list as it
    // was and reports the same failed condition, hence two equal texts.
    TEST(PlanetBonuses, OnlyBonusEntitiesAreListed)
    {
        BonusPlanet p;
        TestEntity& ship = p.world.Create(TestKind::Frigate);
        EXPECT_FALSE(p.bonuses.AddBonus(&ship));
        EXPECT_FALSE(p.bonuses.AddBonus(nullptr));
        p.capture.Expect({u"bonus->GetIPlanetBonusPtr() != NULL", u"bonus->GetIPlanetBonusPtr() != NULL"});
        EXPECT_EQ(p.bonuses.GetBonuses().Size(), 0);
        EXPECT_EQ(p.bonuses.GetFloatBonus(PlanetBonusType::AdditiveTaxIncome), 0.0f);
    }

    // The result tells whether some bonus needs exactly this level, not whether anything was
    // announced. Level 3 has none and yields false; level 2 has two and posts them in the order
    // they were added. For another player's planet the result is still true, but the log stays
    // empty.
    TEST(PlanetBonuses, TheBonusesOfALevelAreAnnouncedToTheLocalOwnerOnly)
    {
        BonusPlanet p;
        IPlanetBonusDefinition ore;
        ore.nameStringID = u"IDS_BONUS_ORE";
        IPlanetBonusDefinition springs;
        springs.nameStringID = u"IDS_BONUS_SPRINGS";
        p.AddBonus(ore, 1);
        p.AddBonus(springs, 2);
        p.AddBonus(ore, 2);
        const std::string id = std::to_string(p.planet.GetEntityID());

        EXPECT_FALSE(p.bonuses.DiscoverBonusesAtLevel(3));
        EXPECT_TRUE(p.bonuses.DiscoverBonusesAtLevel(2));
        EXPECT_EQ(p.world.GameEvents().lines,
                  (std::vector<std::string>{"BonusDiscovered " + id + " Found Hot Springs at ",
                                            "BonusDiscovered " + id + " Found Ore Veins at "}));

        // The owner changes post messages of their own; only the bonuses' count here.
        p.planet.SetPlayerIndex(1, 0);
        p.world.GameEvents().lines.clear();
        EXPECT_TRUE(p.bonuses.DiscoverBonusesAtLevel(1));
        EXPECT_TRUE(p.world.GameEvents().lines.empty());
        // Owner and local player are now both -1, so a bare comparison of the two indices would
        // match and announce the bonus to nobody.
        p.world.localPlayerIndex = -1;
        p.planet.SetPlayerIndex(-1, 0);
        p.world.GameEvents().lines.clear();
        EXPECT_TRUE(p.bonuses.DiscoverBonusesAtLevel(1)) << "no local player, no owner";
        EXPECT_TRUE(p.world.GameEvents().lines.empty());
        p.capture.ExpectNone();
    }

    // Both ends of the range can be drawn, and 200 rounds from a fixed seed are enough to meet
    // every level in it. With the ends swapped, 4 and 2, the level is the maximum, 2, and each
    // draw reports the bad range.
    TEST(PlanetBonuses, TheLevelNeededIsOneDrawBetweenTheDefinitionsLevels)
    {
        struct Case
        {
            int minLevel;
            int maxLevel;
            std::set<int> expected;
            bool reported;
        };
        const Case cases[] = {
            {3, 3, {3}, false},
            {1, 3, {1, 2, 3}, false},
            {0, 1, {0, 1}, false},
            {4, 2, {2}, true},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::to_string(c.minLevel) + ".." + std::to_string(c.maxLevel));
            ReportCapture capture;
            IPlanetBonusDefinition definition;
            definition.minUpgradeLevelNeeded = c.minLevel;
            definition.maxUpgradeLevelNeeded = c.maxLevel;
            IPlanetBonus bonus(&definition);
            std::set<int> levels;
            RandomStream random;
            random.Seed(12345);
            for (int i = 0; i < 200; ++i)
            {
                // Exactly one draw, so the streams stay in step across machines.
                RandomStream reference = random;
                // The copy taken before the draw is moved on by one step and must then match the
                // real stream, even for 3..3, where the level is already fixed. The second
                // NextUnit comparison moves the real stream once more, so each round uses up two
                // of its values.
                reference.NextUnit();
                bonus.RandomizeLevelNeeded(random);
                EXPECT_EQ(random.GetSeed(), reference.GetSeed());
                EXPECT_EQ(random.NextUnit(), reference.NextUnit());
                levels.insert(bonus.GetLevelNeeded());
            }
            EXPECT_EQ(levels, c.expected);
            if (c.reported)
            {
                // Taking the 200 texts, one per round, empties the capture, so that the check
                // after it can ask for silence in every case.
                EXPECT_EQ(capture.TakeTexts(), std::vector<std::u16string>(200, u"maxV >= minV"));
            }
            capture.ExpectNone();
        }
    }

    // Entities are saved by ID and found again through the archive's map. The order is fixed:
    // create the map, register null as -1 and each bonus under its own ID, read, resolve the
    // references, and only then destroy the map.
    TEST(PlanetBonuses, TheSavedListLoadsAndSavesAgainToTheSameBytes)
    {
        BonusPlanet p;
        IPlanetBonusDefinition ore;
        ore.floatBonuses[PlanetBonusType::AdditiveTaxIncome] = 2.0f;
        std::vector<Entity*> added = {&p.AddBonus(ore, 0), &p.AddBonus(ore, 3), &p.AddBonus(ore, 1)};
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            const std::string first = WriteArchiveFile(p.bonuses, u"bonuses", form, true);
            PlanetBonuses loaded(&p.planet);
            g_EntityArchive.CreateUIDMap();
            g_EntityArchive.RegisterEntity(nullptr, -1);
            for (Entity* bonus : added)
            {
                g_EntityArchive.RegisterEntity(bonus, bonus->GetEntityID());
            }
            ReadArchiveFile(first, loaded, u"bonuses", true);
            g_EntityArchive.ResolveFixups();
            g_EntityArchive.DestroyUIDMap();
            EXPECT_EQ(IDs(loaded.GetBonuses()), IDs(p.bonuses.GetBonuses()));
            EXPECT_EQ(WriteArchiveFile(loaded, u"bonuses", form, true), first);
            EXPECT_EQ(loaded.GetCheckSum(), p.bonuses.GetCheckSum());
            // The planet is at stage 0 and the three bonuses need levels 0, 3 and 1, so only the
            // first counts: 2.0, not 6.0. Had the levels been lost on the way, this sum would show
            // it.
            EXPECT_FLOAT_EQ(loaded.GetFloatBonus(PlanetBonusType::AdditiveTaxIncome), 2.0f);
        }
        EXPECT_EQ(p.bonuses.GetCheckSum(), 3u);
        const std::string text = WriteArchiveFile(p.bonuses, u"bonuses", ArchiveForm::Text, true);
        EXPECT_NE(text.find("bonusesCount 3"), std::string::npos) << text;
        p.capture.ExpectNone();
    }

    // The second list names the same two entities and dies at the end of its scope, while the
    // first one is still alive. The release seen afterwards therefore comes from the destructor of
    // the second list.
    TEST(PlanetBonuses, TheListHandsItsBonusesToTheGalaxyWhenItGoes)
    {
        BonusPlanet p;
        IPlanetBonusDefinition ore;
        Entity& first = p.AddBonus(ore, 0);
        Entity& second = p.AddBonus(ore, 1);
        {
            PlanetBonuses other(&p.planet);
            other.AddBonus(&first);
            other.AddBonus(&second);
        }
        EXPECT_TRUE(p.world.IsEntityBeingReleased(first));
        EXPECT_TRUE(p.world.IsEntityBeingReleased(second));
        p.capture.ExpectNone();
    }
}
