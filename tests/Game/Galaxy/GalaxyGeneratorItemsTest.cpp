/*
 * Checks what the generated galaxy puts on its planets: the items of conditional groups and
 * templates, and the bonuses and artifacts that are handed out at random. Each test edits the
 * scenario or the planet types of a MiniGalaxy, calls Start, which builds the world from them, and
 * then reads the planets and frigates back. The edits therefore have to come before Start. The
 * helpers turn definitions and entities into plain strings and ints, so that whole lists can be
 * compared at once. Chance conditions are also checked through the global deterministic random
 * stream, whose seed shows whether a draw was made.
 */
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetBonus.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/PlanetArtifacts.h"
#include "Game/Entity/Support/PlanetBonuses.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Support/MiniGalaxy.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Leaves colonizeChance at the group's own default; a test that depends on the chance sets
        // it on the returned group before adding it to a planet.
        GalaxyScenarioPlanetItemsGroup ItemsGroup(PlanetItemSpawnCondition::Enum condition, const char16_t* param,
                                                 const char16_t* owner, std::initializer_list<const char16_t*> items)
        {
            GalaxyScenarioPlanetItemsGroup group;
            group.condition.type = condition;
            group.condition.param = param;
            group.owner = owner;
            for (const char16_t* item : items)
            {
                group.items.Add(FixedString<256>(item));
            }
            return group;
        }

        // The definition names of the planet's bonuses, in order.
        std::vector<std::u16string> ItemsBonusNames(Entity& planet)
        {
            std::vector<std::u16string> names;
            for (Entity* bonus : planet.GetIPlanetPtr()->GetPlanetBonuses()->GetBonuses())
            {
                names.push_back(bonus->GetDef()->name.GetText());
            }
            return names;
        }

        std::u16string ItemsArtifactOf(Entity& planet)
        {
            return planet.GetIPlanetPtr()->GetPlanetArtifacts()->GetArtifactDefName().GetText();
        }

        // The frigates of the world and their owners, "<owner>".
        std::vector<int> ItemsFrigateOwners(TestWorld& world)
        {
            // The owners stay in the order of the world's entity list, so an expected list fixes
            // the order of the frigates as well as their number.
            std::vector<int> owners;
            for (Entity* entity : world.Entities())
            {
                if (entity->GetIFrigatePtr() != nullptr)
                {
                    owners.push_back(IPlayerOwned::GetEntityPlayerOwnerIndex(entity));
                }
            }
            return owners;
        }

        // Returns a reference into the scenario, so changes made through it reach the planet that
        // is later looked up as "West1".
        GalaxyScenarioPlanet& ItemsWest1(MiniGalaxy& mini) { return mini.scenario.stars[0].planets[1]; }
    }

    // An owner-less group on an unowned planet adds its bonuses and
    // artifacts; a module or a ship needs an owner and is reported.
    TEST(GalaxyGeneratorItems, AnOwnerlessGroupAddsBonusesAndArtifactsOnly)
    {
        // Constructed before the galaxy and so destroyed after it, which keeps the capture in
        // place while the galaxy is set up and torn down.
        ReportCapture capture;
        MiniGalaxy mini;
        ItemsWest1(mini).planetItems.groups.Add(ItemsGroup(PlanetItemSpawnCondition::NoPlanetOwner, u"", u"NoOwner",
                                                     {u"BonusMetal", u"ArtifactLow", u"FrigateA", u"ModuleA"}));
        // A group whose condition fails places nothing.
        ItemsWest1(mini).planetItems.groups.Add(
            ItemsGroup(PlanetItemSpawnCondition::PlanetOwnerIsMilitia, u"", u"NoOwner", {u"BonusWellA"}));
        ASSERT_TRUE(mini.Start());
        Entity& planet = mini.Planet(u"West1");
        EXPECT_EQ(std::vector<std::u16string>{u"BonusMetal"}, ItemsBonusNames(planet));
        EXPECT_EQ(u"ArtifactLow", ItemsArtifactOf(planet));
        EXPECT_TRUE(ItemsFrigateOwners(mini.World()).empty());
        // One report for each item that needs an owner, in the order of the group's list.
        // BonusWellA from the failed group is neither placed nor reported.
        capture.Expect({u"GalaxyGenerator-AddScenarioPlanetItem Error: Unsupported EntityRef found for 'FrigateA'.\n",
                        u"GalaxyGenerator-AddScenarioPlanetItem Error: Unsupported EntityRef found for 'ModuleA'.\n"});
    }

    // "PlanetOwner" places the ships for the planet's owner and does not
    // colonise the planet again, whatever the chance; another owner name
    // colonises an unowned planet with chance 1.
    TEST(GalaxyGeneratorItems, AnOwnedGroupBuildsForTheOwnerAndColonisesOnlyANewOwner)
    {
        ReportCapture capture;
        MiniGalaxy mini;
        GalaxyScenarioPlanetItemsGroup own =
            ItemsGroup(PlanetItemSpawnCondition::Always, u"", u"PlanetOwner", {u"FrigateA", u"FrigateA"});
        // Even a certain chance must leave East0 with the owner it has, since "PlanetOwner" names
        // no new one.
        own.colonizeChance = 1.0f;
        mini.scenario.stars[1].planets[0].planetItems.groups.Add(own);
        GalaxyScenarioPlanetItemsGroup taken =
            ItemsGroup(PlanetItemSpawnCondition::NoPlanetOwner, u"", u"PlayerOne", {u"FrigateA"});
        taken.colonizeChance = 1.0f;
        ItemsWest1(mini).planetItems.groups.Add(taken);
        ASSERT_TRUE(mini.Start());
        EXPECT_EQ(1, IPlayerOwned::GetEntityPlayerOwnerIndex(&mini.Planet(u"East0")));
        EXPECT_EQ(0, IPlayerOwned::GetEntityPlayerOwnerIndex(&mini.Planet(u"West1")));
        // West1 belongs to the first star and East0 to the second, so player 0's single frigate
        // comes before player 1's two, although East0's group was added to the scenario first.
        EXPECT_EQ((std::vector<int>{0, 1, 1}), ItemsFrigateOwners(mini.World()));
    }

    // A chance condition: "0" (and text that is no finite number) never
    // holds and draws nothing; "1" always holds and draws once.
    TEST(GalaxyGeneratorItems, AChanceOfZeroDrawsNothingAndOneDrawsOnce)
    {
        ReportCapture capture;
        // Declared outside the block because it has to outlive the galaxy it is taken from; it is
        // the baseline for the galaxies below.
        RandomStream without;
        {
            MiniGalaxy mini;
            ASSERT_TRUE(mini.Start());
            // The assignment copies the stream's state, so later galaxies that use the global
            // stream do not change the baseline. Comparing with it relies on every mini galaxy
            // starting from the same seed.
            without = g_Core.GetDeterministicRandomStream();
        }
        const int32_t seedWithout = without.GetSeed();
        // "none" is no number, "inf" is not finite, and "-0.5" is a number below zero; all of them
        // must act like "0", without a roll.
        for (const char16_t* never : {u"0", u"none", u"inf", u"-0.5"})
        {
            MiniGalaxy mini;
            ItemsWest1(mini).planetItems.groups.Add(
                ItemsGroup(PlanetItemSpawnCondition::NoPlanetOwnerWithChance, never, u"NoOwner", {u"BonusMetal"}));
            ASSERT_TRUE(mini.Start());
            EXPECT_TRUE(ItemsBonusNames(mini.Planet(u"West1")).empty()) << Narrow(never);
            // An equal seed shows that the condition was turned down before any roll. A roll that
            // merely failed would also leave the planet without a bonus, but would move the seed.
            EXPECT_EQ(seedWithout, g_Core.GetDeterministicRandomStream().GetSeed()) << Narrow(never);
        }
        {
            // An empty group whose roll succeeds: the roll is its only draw.
            MiniGalaxy mini;
            ItemsWest1(mini).planetItems.groups.Add(
                ItemsGroup(PlanetItemSpawnCondition::NoPlanetOwnerWithChance, u"1", u"NoOwner", {}));
            ASSERT_TRUE(mini.Start());
            // Moves the baseline on by exactly one draw, so equal seeds mean that the group cost
            // one draw more than the plain galaxy. This must come after the loop above, which
            // compares with the baseline as it was recorded.
            without.NextUnit();
            EXPECT_EQ(without.GetSeed(), g_Core.GetDeterministicRandomStream().GetSeed());
        }
        {
            MiniGalaxy mini;
            // This planet is East1, which the militia owns, so the owner half of the condition
            // holds and the chance of 1 decides the rest. The bonus is placed although the group
            // itself names no owner.
            mini.scenario.stars[1].planets[1].planetItems.groups.Add(
                ItemsGroup(PlanetItemSpawnCondition::PlanetOwnerIsMilitiaWithChance, u"1", u"NoOwner", {u"BonusMetal"}));
            ASSERT_TRUE(mini.Start());
            EXPECT_EQ(std::vector<std::u16string>{u"BonusMetal"}, ItemsBonusNames(mini.Planet(u"East1")));
        }
        capture.ExpectNone();
    }

    // Templates: the scenario's own first, then the definitions'; one that
    // is already being followed is reported and skipped, so A -> A and
    // A -> B -> A place A's items once.
    TEST(GalaxyGeneratorItems, TemplateCyclesAreReportedAndSkipped)
    {
        struct Case
        {
            const char* name;
            std::vector<std::pair<const char16_t*, const char16_t*>> templates;
            // The template named in the report is the one met again while it is still being
            // followed. In A -> B -> A that is TemplateA, reached the second time through B.
            std::u16string report;
        };
        const Case cases[] = {
            {"A -> A", {{u"TemplateA", u"TemplateA"}}, u"TemplateA"},
            {"A -> B -> A", {{u"TemplateA", u"TemplateB"}, {u"TemplateB", u"TemplateA"}}, u"TemplateA"},
        };
        for (const Case& c : cases)
        {
            ReportCapture capture;
            MiniGalaxy mini;
            for (const auto& [name, sub] : c.templates)
            {
                GalaxyScenarioPlanetItemsTemplate& made = mini.scenario.templates.AddNew();
                made.templateName = name;
                made.subTemplates.Add(FixedString<256>(sub));
                // Only TemplateA carries the metal bonus, so the planet's bonus list shows A's
                // items apart from B's.
                made.groups.Add(ItemsGroup(PlanetItemSpawnCondition::Always, u"", u"NoOwner",
                                          {std::u16string(name) == u"TemplateA" ? u"BonusMetal" : u"ArtifactLow"}));
            }
            ItemsWest1(mini).planetItems.subTemplates.Add(FixedString<256>(u"TemplateA"));
            // An unknown template is reported too, and does not keep the galaxy from starting.
            ItemsWest1(mini).planetItems.subTemplates.Add(FixedString<256>(u"NoSuchTemplate"));
            ASSERT_TRUE(mini.Start()) << c.name;
            EXPECT_EQ(std::vector<std::u16string>{u"BonusMetal"}, ItemsBonusNames(mini.Planet(u"West1"))) << c.name;
            capture.Expect({u"GalaxyGenerator AddTemplate Error: Template '" + c.report + u"' contains itself; skipped.\n",
                            u"GalaxyGenerator AddTemplate Error: No Template 'NoSuchTemplate'found.\n"});
        }
    }

    // The random bonuses go to count x density planets (halves to even) of
    // the candidates: colonisable planets that are no home.
    TEST(GalaxyGeneratorItems, BonusDensityRoundsHalvesToEven)
    {
        const struct
        {
            int extraPlanets;
            // With three candidates in the plain galaxy, 4 extra planets give 7 x 0.5 = 3.5,
            // rounded to 4, and 2 extra give 5 x 0.5 = 2.5, rounded to 2. Both cases are needed:
            // rounding halves up would turn the second into 3, and cutting off the fraction would
            // turn the first into 3.
            int expected;
        } cases[] = {{4, 4}, {2, 2}};
        for (const auto& c : cases)
        {
            ReportCapture capture;
            MiniGalaxy mini;
            // Every type offers the bonus, so whichever candidate is drawn has one to take.
            for (PlanetDef* type : mini.planetTypes)
            {
                type->planetDef.possibleRandomPlanetBonuses.Add(EntityDefName(u"BonusMetal"));
            }
            for (int i = 0; i < c.extraPlanets; ++i)
            {
                // A copy of a planet that is itself a candidate, so each extra raises the
                // candidate count by one.
                GalaxyScenarioPlanet extra = mini.scenario.stars[1].planets[2];
                // The sum gives a single digit, "Extra0", "Extra1" and so on, which works for at
                // most ten extras.
                extra.nameInfo.inGameName = (u"Extra" + std::u16string(1, char16_t(u'0' + i))).c_str();
                extra.nameInfo.designName = extra.nameInfo.inGameName;
                extra.pos = Point(800 + 40 * i, 400);
                mini.scenario.stars[1].planets.Add(extra);
            }
            mini.scenario.planetBonusDensity = 0.5f;
            ASSERT_TRUE(mini.Start());
            int withBonus = 0;
            int candidates = 0;
            for (Entity* planet : *mini.World().GetPlanetEntities())
            {
                // Works out the candidates again from the finished world. Ownership plays no part:
                // the militia's East1 counts, because its home level is 0.
                const bool isCandidate = planet->GetIPlanetPtr()->IsEverColonizable() &&
                                         planet->GetIPlanetPtr()->GetPlanetUpgrade()->GetPath(PlanetUpgradePathType::Home)
                                                 .GetCurrentStage() < 1;
                candidates += isCandidate ? 1 : 0;
                // Counts planets and not bonuses, and looks at all planets, so a bonus on a planet
                // that is no candidate would show up here too.
                withBonus += ItemsBonusNames(*planet).empty() ? 0 : 1;
            }
            EXPECT_EQ(3 + c.extraPlanets, candidates);
            EXPECT_EQ(c.expected, withBonus) << c.extraPlanets;
            capture.ExpectNone();
        }
    }

    // At most one bonus that changes the gravity well's radius per planet:
    // a required one keeps out the random ones that would add another.
    TEST(GalaxyGeneratorItems, ASecondGravityWellBonusIsRefused)
    {
        ReportCapture capture;
        MiniGalaxy mini;
        for (PlanetDef* type : mini.planetTypes)
        {
            type->planetDef.requiredPlanetBonuses.Add(EntityDefName(u"BonusWellA"));
            type->planetDef.possibleRandomPlanetBonuses.Add(EntityDefName(u"BonusWellB"));
            type->planetDef.possibleRandomPlanetBonuses.Add(EntityDefName(u"BonusMetal"));
        }
        // At density 1 every candidate is chosen, so each of the planets checked below is put to
        // the test.
        mini.scenario.planetBonusDensity = 1.0f;
        ASSERT_TRUE(mini.Start());
        for (const char16_t* name : {u"West1", u"East1", u"East2"})
        {
            const std::vector<std::u16string> bonuses = ItemsBonusNames(mini.Planet(name));
            ASSERT_FALSE(bonuses.empty()) << Narrow(name);
            EXPECT_EQ(u"BonusWellA", bonuses.front()) << Narrow(name);
            // The required bonus comes first. The random part may have added nothing, in which
            // case the loop has no rounds; whatever it did add must not be BonusWellB.
            for (size_t i = 1; i < bonuses.size(); ++i)
            {
                EXPECT_EQ(u"BonusMetal", bonuses[i]) << Narrow(name);
            }
        }
        capture.ExpectNone();
    }

    // The random artifacts: count x density candidates, each an artifact
    // that fits its artifact path (three levels: minimum 0 to 2), at a level
    // between the artifact's minimum and 2; none is given twice while
    // others remain.
    TEST(GalaxyGeneratorItems, RandomArtifactsFitTheirPlanetsLevels)
    {
        ReportCapture capture;
        MiniGalaxy mini;
        // Three candidates x 1.0 make three artifacts, as many as there are definitions, so each
        // must be given exactly once.
        mini.scenario.planetArtifactDensity = 1.0f;
        ASSERT_TRUE(mini.Start());
        std::vector<std::u16string> given;
        for (const char16_t* name : {u"West1", u"East1", u"East2"})
        {
            Entity& planet = mini.Planet(name);
            const std::u16string artifact = ItemsArtifactOf(planet);
            const int level = planet.GetIPlanetPtr()->GetPlanetArtifacts()->GetArtifactLevel();
            // Any other name, an empty one included, falls through to 2; the check of the names
            // below is what catches it. For ArtifactTop the two bounds leave only level 2.
            const int minimum = artifact == u"ArtifactLow" ? 0 : artifact == u"ArtifactMid" ? 1 : 2;
            EXPECT_TRUE(artifact == u"ArtifactLow" || artifact == u"ArtifactMid" || artifact == u"ArtifactTop")
                << Narrow(artifact);
            EXPECT_LE(minimum, level) << Narrow(name);
            EXPECT_GE(2, level) << Narrow(name);
            given.push_back(artifact);
        }
        // Which planet gets which artifact depends on the draws, so the names are sorted before
        // they are compared; a repeated or absent artifact still fails.
        std::sort(given.begin(), given.end());
        EXPECT_EQ((std::vector<std::u16string>{u"ArtifactLow", u"ArtifactMid", u"ArtifactTop"}), given);
        capture.ExpectNone();
    }
}
