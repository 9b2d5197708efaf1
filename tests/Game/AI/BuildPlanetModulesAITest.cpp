/*
 * Drives the AI's module building in a small three-player game and checks what gets listed, where
 * it is built and what is paid. ModuleGame supplies the race, subjects and colonies; a test then
 * shapes the situation with lab counts, style values or a hostile neighbour and asks for an
 * updater by kind. Refresh fills an updater's priority list, Begin its extra list, and Step tries
 * to build and returns true once the updater hands over. Clock and random stream are global, so
 * tests that depend on them set or copy them first.
 */
#include "Game/AI/BuildAI.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/FleetInfo.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_StandardDef.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/Price.h"
#include "Game/Research/ResearchModifierTable.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/MissionGame.h"
#include "Support/ReportCapture.h"
#include "Support/StreamDraws.h"
#include "Support/TestCultureStep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using Role = PlanetModuleRoleType;
        using SlotType = PlanetUpgradeModuleSlotType;

        // Moves the global clock, passing the time both as a whole number at 100 per second and as
        // seconds, so 30.0 becomes 3000 and 30.0. The capture must exist before the call, so that
        // a report raised by the change is taken here and does not end up in a test's own checks.
        void SetModuleTestTime(double seconds)
        {
            ReportCapture announcement;
            g_TimeSystem.SetGameTime(int(seconds * 100.0), seconds);
            announcement.TakeAll();
        }

        // The race's modules besides the mission game's frigate factory
        // "ModuleFactory": each takes no slot and costs nothing unless a
        // test says so.
        struct ModuleRecord
        {
            const char16_t* name;
            PlanetModuleRoleType::Enum role;
            PlanetUpgradeModuleSlotType::Enum slotType;
        };
        // Read twice: AddRecords makes a definition from each row, and the ModuleGame constructor
        // puts the row's name into the race's group for that role. A new row therefore needs no
        // other registration, but it also changes what the race can pick. Each role occurs once,
        // so a pick within one role has a known result even though it draws.
        const ModuleRecord MODULE_RECORDS[] = {
            {u"ModuleLabNonCombat", Role::RESEARCHNONCOMBAT, SlotType::Civilian},
            {u"ModuleLabCombat", Role::RESEARCHCOMBAT, SlotType::Civilian},
            {u"ModulePort", Role::TRADEPORT, SlotType::Civilian},
            {u"ModuleYard", Role::CAPITALSHIPFACTORY, SlotType::Civilian},
            {u"ModuleCulture", Role::CULTURE, SlotType::Civilian},
            {u"ModuleGun", Role::WEAPONDEFENSE, SlotType::Tactical},
            {u"ModuleHangar", Role::HANGARDEFENSE, SlotType::Tactical},
            {u"ModuleShield", Role::SHIELDGENERATOR, SlotType::Tactical},
        };

        // The mission game's three players; player 0's race builds the
        // modules above, a module constructor frigate "FrigateBuilder" and
        // capital ships "CapitalA", and researches "Optics" (NonCombat),
        // "Signals" (Diplomacy), "Rigging" (Fleet) and "Gunnery" (Combat),
        // each of one level with a relationship bonus, so that the research
        // updater lists them. Player 0 plays the Defensive style at Medium
        // and, at the start, without credits.
        class ModuleGame
        {
        public:
            // Runs after m is complete, so the records named here already exist. The role groups
            // hold definition names, and a role that gets no name, such as CANNON, stays without a
            // module, which the tests on missing roles rely on.
            ModuleGame()
            {
                for (const ModuleRecord& record : MODULE_RECORDS)
                {
                    Race().entities.planetModuleInfo.roleGroups[record.role].Add(EntityDefName(record.name));
                }
                Race().entities.planetModuleInfo.roleGroups[Role::FRIGATEFACTORY].Add(EntityDefName(u"ModuleFactory"));
                // Must be the same style whose table SetStyleValue writes, or the values a test
                // sets would have no effect on player 0.
                World().playerSetup.GetSlot(0).aiStyle = PlayerAIStyle::Defensive;
                World().playerSetup.GetSlot(0).aiDifficulty = PlayerAIDifficulty::Medium;
                m.capture.TakeAll();
            }
            // The body runs before m is destroyed, so missions a test has started are released
            // while the world and its players still exist. Reports raised by the release are taken
            // while the capture is still there.
            ~ModuleGame()
            {
                Player().GetMissionManagement().ReleaseAllMissions();
                m.capture.TakeAll();
            }

            TestWorld& World() { return m.World(); }
            IPlayer& Player() { return m.game.Player(0); }
            // Player definitions are handed out as const; the cast lets a test edit the role
            // groups in place, and the change lasts as long as this game's race definition.
            IPlayerDef& Race() { return *const_cast<IPlayerDef*>(Player().GetDefinition()); }
            BuildAI& Build() { return Player().GetBuildAI(); }
            BuildPlanetModulesAI& Modules(BuildPlanetModulesType::Enum type)
            {
                return Build().GetPlanetModulesAI(type);
            }
            // Gives the live definition, not a copy, so a price, slot count or prerequisite set
            // through it applies to lists that were filled earlier too. The name must belong to a
            // standard orbit module, because the cast's result is used without a test for null.
            IPlanetModuleDefinition& Definition(const char16_t* name)
            {
                auto* def = dynamic_cast<PlanetModuleOrbit_StandardDef*>(
                    m.game.Records().GetSystem().GetDef(EntityDefName(name)));
                return def->planetModuleDef;
            }
            // The player's reference entity stands for a module type before one is built. Picks
            // return this same entity, so tests can compare pointers, and FindBuildPlanet takes it
            // to say which type is to be placed.
            Entity* Reference(const char16_t* name)
            {
                return g_EntitySystem->GetEntityRefForPlayer(EntityDefName(name), 0);
            }
            // Appends a demand for level 1 of the subject. Order matters: the updater looks only
            // at the first prerequisite before it tries to build, so the order of two calls
            // decides how a missing subject is noticed.
            void Need(const char16_t* module, const char16_t* subject)
            {
                Definition(module).prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(subject), 1));
            }
            void SetStyleValue(PlayerAIStyleEntry::Enum entry, int value)
            {
                World().constants.playerAISharedDef.tables[PlayerAIStyle::Defensive].values[entry] = value;
            }
            void Give(float credits)
            {
                Player().AddResourceAmount(Resource::Credits, credits, ResourceChangeContext::Invalid);
            }

            // A planet of player 0 at x, explored, with a module constructor.
            Entity& Colony(float x)
            {
                Entity& planet = m.Planet(0, x);
                Entity& builder = m.Ship(u"FrigateBuilder", 0, &planet);
                Modules(planet).AddModuleConstructor(builder);
                Knowledge(planet).SetExplored(true);
                // As the galaxy generator leaves it: modules are placed about its axes.
                planet.GetIOrbitBodyPtr()->SetInitialRot(planet.GetISpatialPtr()->GetOrientation());
                return planet;
            }
            PlanetModules& Modules(Entity& planet) { return *planet.GetIPlanetPtr()->GetModules(); }
            PlayerOrbitBodyInfo& Knowledge(Entity& planet) { return *planet.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0); }
            // Player 1 holds a planet at x next to the colony, which player 0 has seen.
            void Threaten(Entity& colony, float x)
            {
                // The threat comes from three things together: an enemy owner, player 0's
                // knowledge of that planet, and a connection to the colony. Only the colony passed
                // in is connected, so other colonies stay unthreatened.
                Entity& enemy = m.Planet(1, x);
                Knowledge(enemy).SetExplored(true);
                AddPlanetConnection(World(), colony, enemy);
            }
            // A finished module of the type at the planet, built free, each
            // in a place of its own.
            void AddModules(Entity& planet, const char16_t* name, int count)
            {
                for (int i = 0; i < count; ++i)
                {
                    // The height is worked out anew on each pass because the module count grows
                    // with each build: the first stands at 300, the second at 340, the sixth at
                    // 500. Modules of other types count too, so successive calls do not overlap.
                    // The limit of 1000 leaves room for 18 modules, the last at 980.
                    const float height = 300.0f + 40.0f * float(Modules(planet).GetAllModules().Size());
                    Entity* module = Modules(planet).TryBuildModule(
                        ISpatial::PositionOf(&planet) + Vector3(0.0f, 0.0f, height), nullptr, EntityDefName(name),
                        true, true, false, true);
                    // A failed ASSERT leaves only this helper, not the test that called it, so the
                    // test goes on with fewer modules and its later checks may fail as well.
                    ASSERT_NE(module, nullptr);
                }
                World().FlushCreatedEntities();
            }
            void AddCapitalShips(int count)
            {
                for (int i = 0; i < count; ++i)
                {
                    m.Ship(u"CapitalA", 0);
                }
            }

            // The callback is handed over while m is being constructed, and AddRecords itself uses
            // m.game. It may therefore touch only what MissionGame has set up by the time it calls
            // back, and no member declared after m.
            MissionGame m{MissionGame::AttackClass::Real, [this](RecordDefinitions& records) { AddRecords(records); }};

        private:
            void AddRecords(RecordDefinitions& records)
            {
                MissionGame::AddCapitalShipRecords(records);
                for (const ModuleRecord& record : MODULE_RECORDS)
                {
                    auto& def = records.Add<PlanetModuleOrbit_StandardDef>(EntityType::PlanetModuleStandard, record.name);
                    def.planetModuleDef.planetUpgradeSlotType = record.slotType;
                    def.planetModuleDef.planetModuleRoleType = record.role;
                    def.planetModuleDef.maxHullPoints = 100.0f;
                    def.maxAntiMatter = 0.0f;
                    // The planets have no exit radius: a module may stand up to 1000 from the centre.
                    def.planetModuleDef.farPlacementDistOffset = -1000.0f;
                }
                FrigateDef& builder = records.Add<FrigateDef>(EntityType::Frigate, u"FrigateBuilder");
                builder.frigateDef.MaxHullPoints.SetAllLevels(100.0f);
                builder.shipPhysicsDef.maxAccelerationLinear = 10.0f;
                builder.maxAntiMatter = 0.0f;
                builder.antiMatterRestoreRate = 0.0f;
                // The role is what makes the frigate a module constructor; Colony registers one
                // such ship with the modules of each planet it makes.
                builder.frigateDef.roles.Add(FrigateRoleType::ModuleConstructor);
                const std::pair<const char16_t*, ResearchField::Enum> subjects[] = {
                    {u"Optics", ResearchField::NonCombat},
                    {u"Signals", ResearchField::Diplomacy},
                    {u"Rigging", ResearchField::Fleet},
                    {u"Gunnery", ResearchField::Combat},
                };
                for (const auto& [name, field] : subjects)
                {
                    // One level per subject means that a single CompleteLevel finishes it and
                    // takes it off the research updater's list, which the lab tests use to leave
                    // one chosen subject open.
                    m.game.AddSubject(name, field, 1).researchSubjectDef.floatModifierTables.AddNew().modifierType =
                        ResearchFloatModifierType::RelationshipBonus;
                }
            }
        };

        // Works for lists of reference entities and of built modules alike, since both lead to a
        // definition name. A null entry becomes "(none)", so a bad list shows up as a readable
        // mismatch and not as a crash.
        std::vector<std::u16string> ModuleNames(const EntityList& list)
        {
            std::vector<std::u16string> names;
            for (const Entity* entity : list)
            {
                names.emplace_back(entity != nullptr ? entity->GetDef()->name.GetText() : u"(none)");
            }
            return names;
        }

    }

    // The flag of PickModuleOfRole decides whether modules out of reach count as candidates.
    // Counting draws matters as much as the result, because one draw too many would shift each
    // later random decision of the game.
    TEST(BuildPlanetModulesAI, APickTakesOnlyReachableModulesOfTheRaceAndDrawsNothingWithoutOne)
    {
        ModuleGame g;
        BuildPlanetModulesAI& defense = g.Modules(BuildPlanetModulesType::Defense);
        // A copy, so it keeps the stream's position while the game's own stream moves on;
        // DrawsSince measures the distance between the two.
        const RandomStream before = g_Core.GetDeterministicRandomStream();
        // The race has no cannon and no mine.
        EXPECT_EQ(defense.PickModuleOfRole(Role::CANNON, true), nullptr);
        EXPECT_EQ(defense.PickModuleOfRole(Role::SPACEMINE, false), nullptr);
        EXPECT_EQ(DrawsSince(before), 0);
        // The shield needs a Combat subject of tier 1, beyond the tier the
        // player's Combat labs reach (tier 1 takes a lab): only any picks it.
        g.Need(u"ModuleShield", u"Gunnery");
        g.m.game.Subject(0, u"Gunnery").GetResearchSubjectDef()->tier = 1;
        // Tier 0 is left out and stays open without labs. The player owns none, so a count of 1
        // closes each tier above it, and UpdateFieldTiers has to run before the new counts take
        // effect.
        for (int tier = 1; tier < PlayerResearch::TIER_COUNT; ++tier)
        {
            g.World().constants.tierLabCounts[tier] = 1;
        }
        g.Player().UpdateFieldTiers();
        EXPECT_FALSE(defense.IsModuleReachable(*g.Reference(u"ModuleShield")));
        EXPECT_EQ(defense.PickModuleOfRole(Role::SHIELDGENERATOR, false), nullptr);
        EXPECT_EQ(DrawsSince(before), 0);
        EXPECT_EQ(defense.PickModuleOfRole(Role::SHIELDGENERATOR, true), g.Reference(u"ModuleShield"));
        // A group with a single candidate still costs one draw, while an empty choice costs none.
        EXPECT_EQ(DrawsSince(before), 1);
        // Within reach once the tier is open, or once the subject has a level.
        g.World().constants.tierLabCounts[1] = 0;
        g.Player().UpdateFieldTiers();
        EXPECT_TRUE(defense.IsModuleReachable(*g.Reference(u"ModuleShield")));
        // Closes the tier again, so that the last check can succeed only through the completed
        // level.
        g.World().constants.tierLabCounts[1] = 1;
        g.Player().UpdateFieldTiers();
        g.m.game.Subject(0, u"Gunnery").CompleteLevel();
        EXPECT_TRUE(defense.IsModuleReachable(*g.Reference(u"ModuleShield")));
        g.m.capture.TakeAll();
    }

    // Follows one decision across two updaters: the research updater names the field that lacks
    // labs, and the module updater turns it into at most one lab. WantsToRun has to agree with
    // whether the list holds anything.
    TEST(BuildPlanetModulesAI, TheResearchKindListsOneLabOnlyForTheResearchUpdatersLabField)
    {
        // The research updater's first subject lacks labs of its field; the
        // research kind lists a lab of it, but none for Diplomacy.
        const struct
        {
            const char16_t* subject;
            ResearchField::Enum field;
            std::vector<std::u16string> labs;
        } cases[] = {
            {u"Optics", ResearchField::NonCombat, {u"ModuleLabNonCombat"}},
            {u"Gunnery", ResearchField::Combat, {u"ModuleLabCombat"}},
            {u"Signals", ResearchField::Diplomacy, {}},
        };
        for (const auto& c : cases)
        {
            ModuleGame g;
            g.Colony(0.0f);
            // Asking one lab even for tier 0 leaves the lab-less player short in each field, so
            // whichever subject is left open needs a lab.
            g.World().constants.tierLabCounts[0] = 1;
            g.Player().UpdateFieldTiers();
            g.Build().OnGalaxyCreated();
            // Finishes the three other subjects, leaving the case's own as the only one that can
            // come first.
            for (const char16_t* other : {u"Optics", u"Signals", u"Rigging", u"Gunnery"})
            {
                if (std::u16string(other) != c.subject)
                {
                    g.m.game.Subject(0, other).CompleteLevel();
                }
            }
            // Has to come before the module updater's Refresh, which reads the needed field from
            // the research updater and would otherwise see the subjects just completed as still
            // open.
            g.Build().GetResearchAI().Refresh();
            ASSERT_EQ(g.Build().GetResearchAI().GetFirstNeededLabField(true), c.field);
            BuildPlanetModulesAI& research = g.Modules(BuildPlanetModulesType::Research);
            research.Refresh();
            EXPECT_EQ(ModuleNames(research.GetPriorityBuildList()), c.labs) << int(c.field);
            EXPECT_EQ(research.WantsToRun(), !c.labs.empty());
        }
        // A Fleet subject takes a lab of either kind: one lab, whichever is drawn.
        ModuleGame g;
        g.Colony(0.0f);
        g.World().constants.tierLabCounts[0] = 1;
        g.Player().UpdateFieldTiers();
        g.Build().OnGalaxyCreated();
        for (const char16_t* other : {u"Optics", u"Signals", u"Gunnery"})
        {
            g.m.game.Subject(0, other).CompleteLevel();
        }
        g.Build().GetResearchAI().Refresh();
        ASSERT_EQ(g.Build().GetResearchAI().GetFirstNeededLabField(true), int(ResearchField::Fleet));
        std::set<std::u16string> drawn;
        // Reseeding makes each pass an independent but repeatable draw between the two labs. With
        // an even chance, twelve passes would miss one of them only about once in 2048 times, and
        // as the seeds are fixed the outcome does not change from run to run.
        for (int seed = 1; seed <= 12; ++seed)
        {
            g_Core.GetDeterministicRandomStream().Seed(seed);
            BuildPlanetModulesAI& research = g.Modules(BuildPlanetModulesType::Research);
            research.Refresh();
            // Guards the index 0 in the next statement as well as checking that one lab is listed
            // and not both.
            ASSERT_EQ(research.GetPriorityBuildList().Size(), 1);
            drawn.insert(ModuleNames(research.GetPriorityBuildList())[0]);
        }
        EXPECT_EQ(drawn, (std::set<std::u16string>{u"ModuleLabCombat", u"ModuleLabNonCombat"}));
    }

    TEST(BuildPlanetModulesAI, TheExtraListWantsLabsUpToTheLastTiersCount)
    {
        // Combat labs serve Combat and Defense alike, NonCombat labs
        // NonCombat and Diplomacy, so a field never lags the largest other
        // count by the style's share: the last tier's count alone caps it.
        const struct
        {
            int combatLabs;
            int nonCombatLabs;
        } cases[] = {{0, 0}, {2, 0}, {3, 3}, {4, 1}};
        // With a cap of 3, the case of 4 Combat and 1 NonCombat labs gives 4 < 3, so no further
        // Combat lab, and 1 < 3, so another NonCombat lab. Three of each sits exactly on the cap
        // and wants neither.
        for (const auto& c : cases)
        {
            ModuleGame g;
            Entity& colony = g.Colony(0.0f);
            g.World().constants.tierLabCounts[7] = 3;
            g.AddModules(colony, u"ModuleLabCombat", c.combatLabs);
            g.AddModules(colony, u"ModuleLabNonCombat", c.nonCombatLabs);
            g.Player().UpdateFieldTiers();
            // Confirms that Combat labs are also counted for Defense, the sharing on which the
            // expectations below rest.
            ASSERT_EQ(g.Player().GetBuiltAndQueuedLabCount(ResearchField::Defense), c.combatLabs);
            const BuildPlanetModulesAI& research = g.Modules(BuildPlanetModulesType::Research);
            EXPECT_EQ(research.WantsLab(ResearchField::Combat, false), c.combatLabs < 3) << c.combatLabs;
            EXPECT_EQ(research.WantsLab(ResearchField::NonCombat, false), c.nonCombatLabs < 3) << c.nonCombatLabs;
            // These two fields have no lab type of their own, so the extra list does not ask for
            // one whatever the counts are.
            EXPECT_FALSE(research.WantsLab(ResearchField::Fleet, false));
            EXPECT_FALSE(research.WantsLab(ResearchField::Diplomacy, false));
        }
    }

    TEST(BuildPlanetModulesAI, FrigateFactoriesAndTradePortsFollowThePlanets)
    {
        // A factory per 2.3333333 planets, the quotient in single precision.
        const struct
        {
            int planets;
            int factories;
            bool wanted;
        } factoryCases[] = {{1, 0, true}, {2, 1, false}, {5, 2, true}, {7, 3, false}};
        // The cases fit a factory being wanted while the count lies below planets divided by
        // 2.3333333: 1 planet gives 0.43 against 0, 2 give 0.86 against 1, and 5 give 2.14 against
        // 2. For 7 planets single precision rounds to exactly 3, so 3 factories are enough; in
        // double precision the quotient would be slightly above 3 and ask for a fourth.
        for (const auto& c : factoryCases)
        {
            ModuleGame g;
            for (int i = 0; i < c.planets; ++i)
            {
                Entity& colony = g.Colony(1000.0f * float(i));
                if (i < c.factories)
                {
                    g.m.FactoryModule(colony);
                }
            }
            EXPECT_EQ(g.Modules(BuildPlanetModulesType::Civilian).WantsFrigateFactory(), c.wanted)
                << c.planets << " " << c.factories;
        }
        // Without trade partners: one port always wants another, more ports
        // than planets (less the one) none.
        const struct
        {
            int planets;
            int ports;
            bool wanted;
        } portCases[] = {{1, 0, true}, {1, 1, true}, {3, 1, true}, {2, 2, false}, {3, 2, true}};
        // Two ports with 2 planets exceed 2 - 1 = 1 and stop there, while with 3 planets they only
        // equal 3 - 1 = 2 and another is wanted. The case of 1 planet and 1 port shows that a
        // single port is exempt from this limit.
        for (const auto& c : portCases)
        {
            ModuleGame g;
            for (int i = 0; i < c.planets; ++i)
            {
                Entity& colony = g.Colony(1000.0f * float(i));
                // The first c.ports colonies get one port each; a count of 0 builds nothing.
                g.AddModules(colony, u"ModulePort", i < c.ports ? 1 : 0);
            }
            for (const bool priority : {true, false})
            {
                EXPECT_EQ(g.Modules(BuildPlanetModulesType::Civilian).WantsTradePort(priority), c.wanted)
                    << c.planets << " " << c.ports << " " << priority;
            }
        }
    }

    TEST(BuildPlanetModulesAI, ThePriorityListKeepsTheRulesOrderAndTheExtraListIsShuffled)
    {
        ModuleGame g;
        g.Colony(0.0f);
        // No subject lacks labs, so the research kind has only its extra
        // list: three of the three labs offered three times over.
        g.World().constants.tierLabCounts[7] = 5;
        g.Player().UpdateFieldTiers();
        // The style value is the number of extra entries asked for, which is why the list is
        // expected to hold 3.
        g.SetStyleValue(PlayerAIStyleEntry::BuildModuleResearch, 3);
        BuildPlanetModulesAI& civilian = g.Modules(BuildPlanetModulesType::Civilian);
        BuildPlanetModulesAI& research = g.Modules(BuildPlanetModulesType::Research);
        std::set<std::u16string> firstExtra;
        for (int seed = 1; seed <= 12; ++seed)
        {
            g_Core.GetDeterministicRandomStream().Seed(seed);
            civilian.Refresh();
            // The same order must come out for each seed, so the stream may not affect this list.
            // Nothing has been built yet, which is why factory, yard and port are all still
            // wanted.
            EXPECT_EQ(ModuleNames(civilian.GetPriorityBuildList()),
                      (std::vector<std::u16string>{u"ModuleFactory", u"ModuleYard", u"ModulePort"}));
            research.Refresh();
            ASSERT_TRUE(research.GetPriorityBuildList().IsEmpty());
            research.Begin();
            ASSERT_EQ(research.GetExtraBuildList().Size(), 3);
            for (const std::u16string& name : ModuleNames(research.GetExtraBuildList()))
            {
                EXPECT_TRUE(name == u"ModuleLabCombat" || name == u"ModuleLabNonCombat") << seed;
            }
            firstExtra.insert(ModuleNames(research.GetExtraBuildList())[0]);
        }
        // Both labs have to come first at least once over the twelve seeds; a fixed order of the
        // extra list would leave the set with one name.
        EXPECT_EQ(firstExtra.size(), 2u);
        g.m.capture.TakeAll();
    }

    TEST(BuildPlanetModulesAI, TheDefenseListsDrawTheCannonAndNeverOutnumberTheWarships)
    {
        // Only hangars can go to the threatened colony here.
        const struct
        {
            int capitalShips;
            int listed;
        } cases[] = {{0, 0}, {2, 2}, {6, 4}};
        // The expected length is the smaller of the capital ships and the style value 4: no ships
        // list nothing, 2 ships list 2 hangars, and 6 ships are held to 4.
        for (const auto& c : cases)
        {
            ModuleGame g;
            for (const Role::Enum role : {Role::WEAPONDEFENSE, Role::SHIELDGENERATOR})
            {
                // Empties the other two tactical roles, so each entry must be a hangar and the
                // list can be compared as a whole without regard to what was drawn.
                g.Race().entities.planetModuleInfo.roleGroups[role].Clear();
            }
            Entity& colony = g.Colony(0.0f);
            g.Threaten(colony, 3000.0f);
            ASSERT_TRUE(BuildPlanetModulesAI::IsPlanetThreatened(colony, g.Player().GetEntity()));
            g.AddCapitalShips(c.capitalShips);
            g.SetStyleValue(PlayerAIStyleEntry::BuildModuleTactical, 4);
            ASSERT_EQ(g.Player().GetStyleValue(PlayerAIStyleEntry::BuildModuleTactical), 4);
            BuildPlanetModulesAI& defense = g.Modules(BuildPlanetModulesType::Defense);
            // The race has no cannon: the draw for it is the priority list's only one.
            RandomStream before = g_Core.GetDeterministicRandomStream();
            defense.Refresh();
            EXPECT_TRUE(defense.GetPriorityBuildList().IsEmpty());
            EXPECT_EQ(DrawsSince(before), 1);
            // Taken again so that the draws of Begin are counted apart from those of Refresh.
            before = g_Core.GetDeterministicRandomStream();
            defense.Begin();
            EXPECT_EQ(ModuleNames(defense.GetExtraBuildList()),
                      std::vector<std::u16string>(size_t(c.listed), u"ModuleHangar"))
                << c.capitalShips;
            // Only the empty list has a draw count fixed here; with entries, picking and ordering
            // them may draw as well.
            if (c.listed == 0)
            {
                EXPECT_EQ(DrawsSince(before), 1);
            }
        }
    }

    TEST(BuildPlanetModulesAI, ATacticalModuleOfAnotherRoleWaitsForFourDefensesAtAThreatenedPlanet)
    {
        const struct
        {
            bool threatened;
            int guns;
            int hangars;
            int shields;
            bool placed;
        } cases[] = {
            {true, 0, 3, 0, false}, {true, 2, 2, 0, true}, {true, 0, 4, 1, true},
            {true, 0, 4, 2, false}, {false, 0, 4, 0, false},
        };
        // Guns and hangars count together, so 2 + 2 reaches four while 3 hangars do not. Four
        // defenses with one shield still take a second, but with two shields no third. The last
        // case has four defenses yet no threat, and that alone rules the planet out.
        for (const auto& c : cases)
        {
            ModuleGame g;
            Entity& colony = g.Colony(0.0f);
            if (c.threatened)
            {
                g.Threaten(colony, 3000.0f);
            }
            g.AddModules(colony, u"ModuleGun", c.guns);
            g.AddModules(colony, u"ModuleHangar", c.hangars);
            g.AddModules(colony, u"ModuleShield", c.shields);
            const BuildPlanetModulesAI& defense = g.Modules(BuildPlanetModulesType::Defense);
            EXPECT_EQ(defense.FindBuildPlanet(*g.Reference(u"ModuleShield")), c.placed ? &colony : nullptr)
                << c.threatened << " " << c.guns << " " << c.hangars << " " << c.shields;
            // A hangar goes to any threatened colony.
            EXPECT_EQ(defense.FindBuildPlanet(*g.Reference(u"ModuleHangar")), c.threatened ? &colony : nullptr);
        }
    }

    TEST(BuildPlanetModulesAI, APlanetWhereTheEnemyOutguardsThePlayerGetsNoModule)
    {
        // Player 0 last saw enemy units at the colony and has none there:
        // the strength ratio is 0; with nothing seen, the largest float.
        for (const bool enemySeen : {false, true})
        {
            ModuleGame g;
            Entity& colony = g.Colony(0.0f);
            Entity& other = g.Colony(2000.0f);
            g.Threaten(colony, -3000.0f);
            if (enemySeen)
            {
                FleetInfo enemy;
                enemy.SetCombatHitPoints(ArmorType::Heavy, 1000.0f);
                g.Knowledge(colony).SetLastDetectedFleetInfoOfEnemyEntities(enemy);
            }
            const BuildPlanetModulesAI& civilian = g.Modules(BuildPlanetModulesType::Civilian);
            // A ratio of 0 fails both thresholds and the largest float passes both, so the answer
            // depends only on whether an enemy was seen.
            EXPECT_EQ(civilian.IsPlanetSafeEnough(colony, 1.25f), !enemySeen);
            EXPECT_EQ(civilian.IsPlanetSafeEnough(colony, 0.5f), !enemySeen);
            // A port goes to the first safe colony without one, a hangar to
            // a threatened colony safe enough to hold.
            g.AddModules(other, u"ModulePort", 1);
            EXPECT_EQ(civilian.FindBuildPlanet(*g.Reference(u"ModulePort")), enemySeen ? nullptr : &colony);
            EXPECT_EQ(civilian.FindBuildPlanet(*g.Reference(u"ModuleHangar")), enemySeen ? nullptr : &colony);
            g.m.capture.TakeAll();
        }
    }

    TEST(BuildPlanetModulesAI, AFrigateFactoryGoesNearestTheFirstEnemyAttackTarget)
    {
        ModuleGame g;
        Entity& west = g.Colony(0.0f);
        Entity& middle = g.Colony(2000.0f);
        Entity& east = g.Colony(4000.0f);
        Entity& target = g.m.Planet(1, 4500.0f);
        const BuildPlanetModulesAI& civilian = g.Modules(BuildPlanetModulesType::Civilian);
        // Without an attack, any of them.
        const Entity* anyColony = civilian.FindBuildPlanet(*g.Reference(u"ModuleFactory"));
        EXPECT_TRUE(anyColony == &west || anyColony == &middle || anyColony == &east);
        ASSERT_NE(g.Player().GetMissionManagement().StartAttackPlanetMission(&target, AIAttackType::AttackPlanet, 0, false),
                  nullptr);
        // The target stands at 4500, so the distances are 4500 from west, 2500 from middle and 500
        // from east. Before the mission started, the search was free to return whichever colony it
        // liked.
        EXPECT_EQ(civilian.FindBuildPlanet(*g.Reference(u"ModuleFactory")), &east);
        g.m.capture.TakeAll();
    }

    namespace
    {
        // A colony and a priority list of the civilian kind that holds only
        // the trade port (the player has a factory and a yard).
        struct PortScene
        {
            // The factory and the yard go up before Refresh because the priority list would
            // otherwise name them ahead of the port. The checks confirm the premise for each test
            // that starts from this scene.
            PortScene()
            {
                g.m.FactoryModule(colony);
                g.AddModules(colony, u"ModuleYard", 1);
                civilian.Refresh();
                EXPECT_EQ(ModuleNames(civilian.GetPriorityBuildList()), std::vector<std::u16string>{u"ModulePort"});
                EXPECT_TRUE(civilian.WantsToRun());
            }
            int Ports() { return g.m.game.Player(0).CountOwnedPlanetModules(Role::TRADEPORT, false); }

            // Must stay the first member: colony and civilian are references initialised from g,
            // and members are initialised in the order of their declaration.
            ModuleGame g;
            Entity& colony = g.Colony(0.0f);
            BuildPlanetModulesAI& civilian = g.Modules(BuildPlanetModulesType::Civilian);
        };
    }

    TEST(BuildPlanetModulesAI, AStepBuildsAndPaysOrStaysCurrentForMoney)
    {
        PortScene s;
        // The price is set after the port was listed, so the money is missing only at the moment
        // of building.
        s.g.Definition(u"ModulePort").basePrice = Price(100.0f, 0.0f, 0.0f);
        // False keeps the updater current while it saves up. The port stays listed and no planet
        // is named, since an upgrade would not bring the money.
        EXPECT_FALSE(s.civilian.Step());
        EXPECT_EQ(ModuleNames(s.civilian.GetPriorityBuildList()), std::vector<std::u16string>{u"ModulePort"});
        EXPECT_EQ(s.civilian.GetPlanetToUpgrade(), nullptr);
        EXPECT_EQ(s.Ports(), 0);
        s.g.Give(150.0f);
        EXPECT_TRUE(s.civilian.Step());
        EXPECT_TRUE(s.civilian.GetPriorityBuildList().IsEmpty());
        EXPECT_EQ(s.Ports(), 1);
        // 150 credits less the price of 100. The port's slot type is Civilian, and its cost is
        // booked under logistics with nothing under tactical.
        EXPECT_EQ(s.g.Player().GetResourceAmount(Resource::Credits), 50.0f);
        EXPECT_EQ(s.g.Build().GetSpending(BuildSpendingType::PlanetModuleLogistics), 100.0f);
        EXPECT_EQ(s.g.Build().GetSpending(BuildSpendingType::PlanetModuleTactical), 0.0f);
        s.g.m.capture.TakeAll();
    }

    TEST(BuildPlanetModulesAI, MissingResearchOrSlotsHandOverAtOnceAndAnotherRefusalNamesThePlanet)
    {
        // What the port lacks once listed, and the planet left for the
        // planet upgrade updater.
        enum Lack
        {
            Research,
            Slots,
            SecondPrerequisite,
        };
        for (const Lack lack : {Research, Slots, SecondPrerequisite})
        {
            PortScene s;
            IPlanetModuleDefinition& port = s.g.Definition(u"ModulePort");
            switch (lack)
            {
            case Research: s.g.Need(u"ModulePort", u"Signals"); break;
            case Slots: port.planetUpgradeSlotCount = 1.0f; break;
            case SecondPrerequisite:
                // Only the first prerequisite is looked at before the build.
                s.g.Need(u"ModulePort", u"Optics");
                s.g.Need(u"ModulePort", u"Signals");
                s.g.m.game.Subject(0, u"Optics").CompleteLevel();
                break;
            }
            EXPECT_EQ(s.civilian.GetNeededResearch(true) != nullptr, lack == Research) << lack;
            EXPECT_EQ(s.civilian.NeedsPlanetUpgrade(SlotType::Civilian, true), lack == Slots) << lack;
            EXPECT_FALSE(s.civilian.NeedsPlanetUpgrade(SlotType::Tactical, true));
            // True although nothing was built: waiting would not help here, so the turn passes on
            // at once while the port stays listed for a later attempt.
            EXPECT_TRUE(s.civilian.Step()) << lack;
            EXPECT_EQ(s.Ports(), 0) << lack;
            EXPECT_EQ(ModuleNames(s.civilian.GetPriorityBuildList()), std::vector<std::u16string>{u"ModulePort"});
            // Only the third case gets as far as trying to build. Optics is complete, so the first
            // prerequisite passes, the build is refused over Signals, and the colony is left
            // behind as the planet concerned.
            EXPECT_EQ(s.civilian.GetPlanetToUpgrade(), lack == SecondPrerequisite ? &s.colony : nullptr) << lack;
            s.g.m.capture.TakeAll();
        }
    }

    TEST(BuildPlanetModulesAI, TheUpdatersSaveLoadAndSaveAlike)
    {
        PortScene s;
        s.g.Need(u"ModulePort", u"Optics");
        s.g.Need(u"ModulePort", u"Signals");
        s.g.m.game.Subject(0, u"Optics").CompleteLevel();
        const uint32_t before = s.civilian.GetCheckSum();
        EXPECT_TRUE(s.civilian.Step());
        ASSERT_EQ(s.civilian.GetPlanetToUpgrade(), &s.colony);
        // The refused step leaves the list as it was, so the checksum may differ only by the named
        // planet's ID, added with unsigned wrap-around.
        EXPECT_EQ(s.civilian.GetCheckSum(), before + uint32_t(s.colony.GetEntityID()));
        s.g.World().constants.tierLabCounts[7] = 5;
        s.g.Player().UpdateFieldTiers();
        s.g.SetStyleValue(PlayerAIStyleEntry::BuildModuleResearch, 2);
        BuildPlanetModulesAI& research = s.g.Modules(BuildPlanetModulesType::Research);
        research.Begin();
        ASSERT_EQ(research.GetExtraBuildList().Size(), 2);
        // Together with the listed port, the named planet and the two extra labs, this gives the
        // saved form something other than default values to carry, so that a field lost in saving
        // can show up.
        s.civilian.SetStateSkipped(true);
        ExpectSaveLoadSave(s.g.World());
        s.g.m.capture.TakeAll();
    }

    namespace
    {
        // Three colonies of player 0, one threatened, two capital ships
        // and credits; the build AI updates every 30 seconds.
        std::pair<std::vector<std::u16string>, uint32_t> PlayModuleGame(int seed)
        {
            // Seeding comes before the game is made, so that anything drawn during its
            // construction repeats as well.
            g_Core.GetDeterministicRandomStream().Seed(seed);
            SetModuleTestTime(0.0);
            ModuleGame g;
            // Elements of a braced list are evaluated from left to right, so the colonies are
            // created in the same order in both games.
            Entity* colonies[] = {&g.Colony(0.0f), &g.Colony(2000.0f), &g.Colony(4000.0f)};
            g.Threaten(*colonies[2], 7000.0f);
            g.AddCapitalShips(2);
            g.SetStyleValue(PlayerAIStyleEntry::BuildModuleCivilian, 2);
            g.SetStyleValue(PlayerAIStyleEntry::BuildModuleTactical, 2);
            g.Definition(u"ModulePort").basePrice = Price(100.0f, 0.0f, 0.0f);
            // At 100 credits a port, 250 pays for two at most and leaves 50, so money running
            // short is part of the run that has to repeat.
            g.Give(250.0f);
            for (int step = 1; step <= 6; ++step)
            {
                SetModuleTestTime(30.0 * step);
                g.Build().Update();
            }
            std::vector<std::u16string> built;
            for (Entity* colony : colonies)
            {
                for (const std::u16string& name : ModuleNames(g.Modules(*colony).GetAllModules()))
                {
                    built.push_back(name);
                }
                // Marks the end of a colony, so the same modules spread differently over the three
                // planets do not compare equal.
                built.emplace_back(u"|");
            }
            const uint32_t sum = g.Build().GetCheckSum();
            // The clock outlives this game, so it is put back to 0 for the next game and for other
            // tests.
            SetModuleTestTime(0.0);
            return {built, sum};
        }
    }

    TEST(BuildPlanetModulesAI, TwoGamesBuiltAlikeBuildTheSameModulesInTheSamePlaces)
    {
        const auto first = PlayModuleGame(7);
        // Something of each kind was built.
        for (const std::u16string name : {u"ModuleFactory", u"ModulePort", u"ModuleHangar"})
        {
            // The length stands in for the name because a narrow stream cannot print a UTF-16
            // string; the lengths 13, 10 and 12 tell the three names apart.
            EXPECT_NE(std::find(first.first.begin(), first.first.end(), name), first.first.end()) << name.size();
        }
        EXPECT_EQ(PlayModuleGame(7), first);
    }
}
