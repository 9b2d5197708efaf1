/*
 * Tests where the computer player wants to put planet modules and star bases, and where free
 * places are found for them. A test builds modules at exact spots around one planet, asks the
 * placement code for a position and compares distances and directions with the rule that should
 * have decided. Many rules draw from the shared deterministic random stream, so tests count draws
 * or seed the stream just before asking. Modules built earlier in a test stay and change later
 * answers, which makes the order of builds and questions part of each case. The report capture is
 * checked at the end of each test.
 */
#include "Game/AI/BuildPlanetModulesAI.h"
#include "Game/AI/FindFreeOrbitPosition.h"

#include "Engine/Core/Core.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Types/PlanetModuleOrbit_Standard.h"
#include "Game/Entity/Types/PlanetModuleOrbit_StandardDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_WeaponDefense.h"
#include "Game/Entity/Types/PlanetModuleOrbit_WeaponDefenseDef.h"
#include "Game/Entity/Types/Weapon.h"
#include "Game/Entity/Types/WeaponDef.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Space/GalaxyPosition.h"
#include "Support/MissionGame.h"
#include "Support/StreamDraws.h"
#include "Support/TestRoutes.h"

#include "Game/Entity/Interfaces/CombatTestSetup.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    namespace
    {
        // The expected offsets are fractions of this reach: 0.25 to 1.25 times 300 gives 75 to
        // 375. The guns are built 250 from the module they guard, which is inside the reach.
        constexpr float PLACEMENT_GUN_RANGE = 300.0f;

        // Fills the fields the placement rules read and returns the record by reference, so that
        // the caller can still change single fields afterwards. Def has to carry both a
        // planetModuleDef and a maxAntiMatter.
        template <class Def>
        Def& AddPlacedModule(RecordDefinitions& records, EntityType::Enum type, const char16_t* name,
                             PlanetModuleRoleType::Enum role)
        {
            // The placement radius of 10 comes back in the clearance checks below: two modules
            // keep at least 10 + 10 = 20 apart, and a body of radius 50 keeps 60 from a module.
            Def& def = records.Add<Def>(type, name);
            def.planetModuleDef.planetUpgradeSlotType = PlanetUpgradeModuleSlotType::Civilian;
            def.planetModuleDef.planetUpgradeSlotCount = 0.0f;
            def.planetModuleDef.planetModuleRoleType = role;
            def.planetModuleDef.maxHullPoints = 100.0f;
            def.planetModuleDef.placementRadius = 10.0f;
            def.planetModuleDef.nearPlacementDistOffset = 100.0f;
            // The planets have no exit radius: a module may stand up to 1000 from the centre.
            def.planetModuleDef.farPlacementDistOffset = -1000.0f;
            def.planetModuleDef.spawnCount = 1;
            def.maxAntiMatter = 0.0f;
            return def;
        }

        // A factory, a lab, a jump blocker, a repair platform, a trade port,
        // a culture centre built three at a time, and a weapon defense that
        // reaches 300.
        void AddPlacementRecords(RecordDefinitions& records)
        {
            using Role = PlanetModuleRoleType;
            const std::pair<const char16_t*, Role::Enum> standard[] = {
                {u"ModuleLab", Role::RESEARCHCOMBAT}, {u"ModuleBlocker", Role::JUMPBLOCKER},
                {u"ModuleRepair", Role::REPAIRPLATFORM}, {u"ModulePort", Role::TRADEPORT},
                {u"ModuleTriple", Role::CULTURE}};
            for (const auto& [name, role] : standard)
            {
                // Overwrites the spawn count of 1 that the helper set, through the reference it
                // returned; only the culture role gets 3.
                AddPlacedModule<PlanetModuleOrbit_StandardDef>(records, EntityType::PlanetModuleStandard, name, role)
                    .planetModuleDef.spawnCount = role == Role::CULTURE ? 3 : 1;
            }
            // The weapon defense carries a weapon, so the weapon type and one weapon record are
            // registered along with it.
            records.Register<Weapon, WeaponDef>(EntityType::Weapon);
            records.Add<WeaponDef>(EntityType::Weapon, u"Weapon");
            records.Register<PlanetModuleOrbit_WeaponDefense, PlanetModuleOrbit_WeaponDefenseDef>(
                EntityType::PlanetModuleWeaponDefense);
            // Role and reach both matter here: the role selects the weapon defense rules, and the
            // gun's 300 is the reach against which coverage and offsets are measured.
            AddPlacedModule<PlanetModuleOrbit_WeaponDefenseDef>(records, EntityType::PlanetModuleWeaponDefense,
                                                                u"ModuleGun", Role::WEAPONDEFENSE)
                .weaponOwnerDef.m_weaponDefs.Add(Gun(10.0f, PLACEMENT_GUN_RANGE));
        }

        // An offset from the default galaxy position. PlanetA stands there, so for modules around
        // it x, y and z are also their offsets from the planet's centre.
        GalaxyPosition Spot(float x, float y, float z) { return GalaxyPosition() + Vector3(x, y, z); }

        // Measured as the length of the vector between both positions, height included, so a spot
        // out of the plane counts as farther away.
        float Distance(const GalaxyPosition& a, const GalaxyPosition& b) { return a.GetVectorTo(b).GetLength(); }

        // Player 0's planet "PlanetA" at the origin, its up axis y, seen as
        // its own.
        class PlacementGame
        {
        public:
            // The home planet is created in the constructor's body, when the mission game it lives
            // in is already built; m is declared before home for the same reason.
            PlacementGame()
            {
                home = &Planet(0, 0.0f);
                home->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->SetLastDetectedPlayerOwnerIndex(0);
            }

            // Its ring positions lie in its plane, as the generator's planets' do.
            Entity& Planet(int ownerIndex, float x)
            {
                // The identity rotation makes the planet's plane y = 0. The tests that expect a y
                // of about zero rest on this.
                Entity& planet = m.Planet(ownerIndex, x);
                planet.GetIOrbitBodyPtr()->SetInitialRot(Matrix33::Identity());
                return planet;
            }
            Entity& Star()
            {
                Entity& star = m.Star();
                star.GetIOrbitBodyPtr()->SetInitialRot(Matrix33::Identity());
                return star;
            }

            PlanetModules& Modules(Entity& planet) { return *planet.GetIPlanetPtr()->GetModules(); }
            // Builds a module on the given planet, or on the home planet when none is named, and
            // moves it to the exact spot. Tests can then reckon coverage from the numbers they
            // pass in.
            Entity& Build(const char16_t* name, const GalaxyPosition& at, Entity* planet = nullptr)
            {
                Entity* module =
                    Modules(planet != nullptr ? *planet : *home).TryBuildModule(at, nullptr, EntityDefName(name), true,
                                                                                true, false, true);
                // Created entities wait until they are flushed; the next question about placement
                // has to find this module already in the world.
                m.World().FlushCreatedEntities();
                EXPECT_NE(module, nullptr) << "built";
                // Exactly there, without the entry offset a build gives.
                module->GetISpatialModificationPtr()->GetModifiableBasis().m_Position = at;
                return *module;
            }
            // Asks only for the wished position and builds nothing, so repeated questions see the
            // same modules. A question can still advance the deterministic stream, so two in a row
            // may answer differently.
            GalaxyPosition Desired(const char16_t* name, Entity* planet = nullptr)
            {
                return BuildPlanetModulesAI::GetModulePlacementPosition(planet != nullptr ? *planet : *home,
                                                                        EntityDefName(name));
            }
            // The limits are those of the home planet, even when a test compares them with a
            // position at another planet.
            float MinDistance(const char16_t* name) { return Modules(*home).GetMinPlacementDistance(EntityDefName(name)); }
            float MaxDistance(const char16_t* name) { return Modules(*home).GetMaxPlacementDistance(EntityDefName(name)); }
            // The first seed from which the first draw of the game stream lies in (low, high].
            int SeedWithFirstDraw(float low, float high)
            {
                // Tries the seeds on a stream of its own, so the search leaves the game's stream
                // alone; the caller seeds that one with the result.
                for (int seed = 1; seed < 1000; ++seed)
                {
                    RandomStream probe;
                    probe.Seed(seed);
                    const float r = probe.RandomFloat(0.0f, 1.0f);
                    // The low end is excluded and the high end included, so neighbouring ranges
                    // never share a draw: exactly 0.33 belongs to the range up to 0.33, not to the
                    // next.
                    if (r > low && r <= high)
                    {
                        return seed;
                    }
                }
                // Records the failure without stopping the test, and hands back a valid seed so
                // that the caller can go on.
                ADD_FAILURE() << "no seed";
                return 1;
            }

            MissionGame m{MissionGame::AttackClass::Real, AddPlacementRecords};
            Entity* home = nullptr;
        };
    }

    // The gun at z = 250 is 250 from the factory and covers it, but about 1031 from the lab, far
    // outside its reach of 300. The factory therefore counts one defense and the lab none, and the
    // factory still wins because it was built first.
    TEST(ModulePlacement, AWeaponDefenseGoesToTheFirstModuleFewerThanTwoDefensesCoverAndAlwaysDraws)
    {
        PlacementGame g;
        Entity& factory = g.Build(u"ModuleFactory", Spot(500.0f, 0.0f, 0.0f));
        Entity& lab = g.Build(u"ModuleLab", Spot(-500.0f, 0.0f, 0.0f));
        // One defense covers the factory: still unguarded, and it comes before the lab.
        g.Build(u"ModuleGun", Spot(500.0f, 0.0f, 250.0f));
        // A copy of the stream, taken after the builds, so that only the draws of the question
        // itself are counted.
        const RandomStream before = g_Core.GetDeterministicRandomStream();
        const GalaxyPosition near = g.Desired(u"ModuleGun");
        const float offset = Distance(near, ISpatial::PositionOf(&factory));
        EXPECT_GE(offset, 0.25f * PLACEMENT_GUN_RANGE);
        EXPECT_LE(offset, 1.25f * PLACEMENT_GUN_RANGE);
        EXPECT_NEAR(ISpatial::PositionOf(&factory).GetVectorTo(near).y, 0.0f, 0.001f) << "the offset stays in the plane";
        // The rule's draw, the offset's length and its direction's three.
        EXPECT_EQ(DrawsSince(before), 5);

        // A second defense guards the factory: the lab is next.
        g.Build(u"ModuleGun", Spot(500.0f, 0.0f, -250.0f));
        // Both guns are 250 from the factory, which now has its two. An answer within 375 of the
        // lab cannot be meant for the factory, as the two modules stand 1000 apart.
        const GalaxyPosition next = g.Desired(u"ModuleGun");
        EXPECT_LE(Distance(next, ISpatial::PositionOf(&lab)), 1.25f * PLACEMENT_GUN_RANGE);
        g.m.capture.ExpectNone();
    }

    // With every module covered twice the search for an unguarded one finds nothing, and a single
    // draw picks among the remaining rules. Each case seeds the stream so that this draw falls
    // into the range of one rule.
    TEST(ModulePlacement, AWeaponDefenseOfAGuardedPlanetGoesWhereItsDrawSays)
    {
        PlacementGame g;
        Entity& factory = g.Build(u"ModuleFactory", Spot(500.0f, 0.0f, 0.0f));
        Entity& blocker = g.Build(u"ModuleBlocker", Spot(-500.0f, 0.0f, 0.0f));
        // Four guns, at x = 500 and x = -500 with z = 250 and z = -250: two at 250 from the
        // factory and two at 250 from the blocker.
        for (const float x : {500.0f, -500.0f})
        {
            for (const float z : {250.0f, -250.0f})
            {
                g.Build(u"ModuleGun", Spot(x, 0.0f, z));
            }
        }
        const GalaxyPosition centre = ISpatial::PositionOf(g.home);
        // The range of the first draw and the module the answer should be near; a null module
        // stands for the ring around the planet.
        struct Case
        {
            const char* what;
            float low;
            float high;
            Entity* nearModule;
        };
        const Case cases[] = {
            {"up to 0.33: near the jump blocker", 0.0f, 0.33f, &blocker},
            {"up to 0.66: near a weighted module, the factory", 0.33f, 0.66f, &factory},
            {"above: on the ring at half the reach", 0.66f, 1.0f, nullptr},
        };
        for (const Case& c : cases)
        {
            // Seeded right before the question, so that the first number drawn is the one that
            // chooses the rule.
            g_Core.GetDeterministicRandomStream().Seed(g.SeedWithFirstDraw(c.low, c.high));
            const GalaxyPosition placed = g.Desired(u"ModuleGun");
            if (c.nearModule != nullptr)
            {
                // The factory and the blocker are 1000 apart, so no position can be within 375 of
                // both, and passing for one rules out the other.
                EXPECT_LE(Distance(placed, ISpatial::PositionOf(c.nearModule)), 1.25f * PLACEMENT_GUN_RANGE) << c.what;
            }
            else
            {
                // Half the reach is 150, so the ring lies 150 outside the smallest placement
                // distance.
                EXPECT_NEAR(Distance(placed, centre), g.MinDistance(u"ModuleGun") + 0.5f * PLACEMENT_GUN_RANGE, 0.01f)
                    << c.what;
            }
        }
        g.m.capture.ExpectNone();
    }

    // Three questions on one planet that gains neighbours and settings: first a neighbour with the
    // answer held in the plane, then the same one with height allowed, then a threat on the
    // opposite side.
    TEST(ModulePlacement, AJumpBlockerFacesAThreatFirstThenTheNeighboursInThePlane)
    {
        PlacementGame g;
        g.m.World().constants.jumpAngle = 0.2f;
        // An unowned neighbour straight ahead, above the plane; an enemy one behind.
        Entity& neutral = g.Planet(-1, 5000.0f);
        // The helper places planets along x only, so the height is set afterwards. Of the
        // direction (5000, 2000, 0), with length about 5385, the height makes up about 0.37.
        neutral.GetISpatialModificationPtr()->GetModifiableBasis().m_Position = Spot(5000.0f, 2000.0f, 0.0f);
        // The route makes the planet a neighbour that player 0 knows of.
        AddExploredRoute(g.m.World(), 0, {g.home, &neutral});
        const GalaxyPosition centre = ISpatial::PositionOf(g.home);
        const float reach = g.MaxDistance(u"ModuleBlocker");

        const GalaxyPosition flat = g.Desired(u"ModuleBlocker");
        // A blocker that faces something stands at the largest placement distance, not somewhere
        // between the limits.
        EXPECT_NEAR(Distance(flat, centre), reach, 0.01f);
        EXPECT_NEAR(centre.GetVectorTo(flat).y, 0.0f, 0.001f) << "in the plane";
        // The cosine of the jump angle 0.2 is about 0.98, so any direction within that angle of
        // the x axis keeps more than 0.97 of the reach along x.
        EXPECT_GT(centre.GetVectorTo(flat).x, reach * 0.97f) << "within the jump angle of the neighbour";

        g.m.World().GetGalaxySetup().isOutOfPlaneMovementEnabled = true;
        const GalaxyPosition raised = g.Desired(u"ModuleBlocker");
        EXPECT_NEAR(Distance(raised, centre), reach, 0.01f);
        EXPECT_GT(centre.GetVectorTo(raised).y, 0.3f * reach) << "keeps its part out of the plane";
        // Switched back, so that the threat is judged under the same plane rule as the first
        // question.
        g.m.World().GetGalaxySetup().isOutOfPlaneMovementEnabled = false;

        // The neutral neighbour stays linked on the other side. An answer toward negative x
        // therefore shows that the threat goes first, not just that some neighbour is faced.
        Entity& enemy = g.Planet(1, -5000.0f);
        AddExploredRoute(g.m.World(), 0, {g.home, &enemy});
        const GalaxyPosition facing = g.Desired(u"ModuleBlocker");
        EXPECT_LT(centre.GetVectorTo(facing).x, -reach * 0.97f) << "toward the threat";
        g.m.capture.ExpectNone();
    }

    // No routes are added, so there is neither a threat nor a neighbour to face, and the later
    // rules decide.
    TEST(ModulePlacement, WithNothingToFaceAJumpBlockerGoesToAModuleElseBetweenTheRadii)
    {
        PlacementGame g;
        const GalaxyPosition centre = ISpatial::PositionOf(g.home);
        const RandomStream before = g_Core.GetDeterministicRandomStream();
        const float distance = Distance(g.Desired(u"ModuleBlocker"), centre);
        EXPECT_GE(distance, g.MinDistance(u"ModuleBlocker"));
        EXPECT_LE(distance, g.MaxDistance(u"ModuleBlocker"));
        EXPECT_EQ(DrawsSince(before), 2) << "the distance and the angle";

        Entity& lab = g.Build(u"ModuleLab", Spot(0.0f, 0.0f, 600.0f));
        // The wished position is the lab's own centre, hence a distance of exactly zero. Finding a
        // free place nearby is a separate step that this question does not take.
        EXPECT_EQ(Distance(g.Desired(u"ModuleBlocker"), ISpatial::PositionOf(&lab)), 0.0f);
        g.m.capture.ExpectNone();
    }

    // The only two modules stand 1000 apart, one a repair platform and one not, so the distance to
    // each tells which was chosen. Sixteen seeds give the random choice room to pick either.
    TEST(ModulePlacement, ARepairPlatformSkipsRepairPlatformsWhereOtherModulesSeekThem)
    {
        PlacementGame g;
        Entity& repair = g.Build(u"ModuleRepair", Spot(0.0f, 0.0f, 500.0f));
        Entity& lab = g.Build(u"ModuleLab", Spot(0.0f, 0.0f, -500.0f));
        const GalaxyPosition atRepair = ISpatial::PositionOf(&repair);
        const GalaxyPosition atLab = ISpatial::PositionOf(&lab);
        int besideTheLab = 0;
        for (int seed = 1; seed <= 16; ++seed)
        {
            g_Core.GetDeterministicRandomStream().Seed(seed);
            const GalaxyPosition platform = g.Desired(u"ModuleRepair");
            EXPECT_TRUE(Distance(platform, atRepair) == 0.0f || Distance(platform, atLab) == 0.0f) << seed;
            besideTheLab += Distance(platform, atLab) == 0.0f ? 1 : 0;
            // Asked second, from wherever the first question left the stream, yet the culture
            // centre wants the repair platform for every seed.
            EXPECT_EQ(Distance(g.Desired(u"ModuleTriple"), atRepair), 0.0f) << seed;
        }
        EXPECT_GT(besideTheLab, 0) << "any module, not only repair platforms";
        g.m.capture.ExpectNone();
    }

    // First the wished position for the role, then the search for a free spot around the same
    // body, with the same limits of 200 and 1000 from the centre.
    TEST(ModulePlacement, AStarBaseSpotStartsAtADefenseWithoutOffsetAndIsFree)
    {
        PlacementGame g;
        Entity& gun = g.Build(u"ModuleGun", Spot(500.0f, 0.0f, 200.0f));
        const Entity* player = g.m.World().GetPlayer(0);
        const GalaxyPosition desired = BuildPlanetModulesAI::GetPlacementPositionForRole(
            player, PlanetModuleRoleType::SPACEMINE, *g.home, 200.0f, 1000.0f, nullptr);
        EXPECT_EQ(Distance(desired, ISpatial::PositionOf(&gun)), 0.0f);

        const GalaxyPosition centre = ISpatial::PositionOf(g.home);
        GalaxyPosition spot;
        ASSERT_TRUE(FindFreeOrbitPosition(player, *g.home, spot, g_Core.GetDeterministicRandomStream(), 200.0f,
                                          1000.0f, 50.0f, 100.0f, 400.0f));
        EXPECT_GE(Distance(spot, centre), 200.0f);
        EXPECT_LE(Distance(spot, centre), 1000.0f);
        // The 50 passed to the search plus the gun's own placement radius of 10.
        EXPECT_GE(Distance(spot, ISpatial::PositionOf(&gun)), 50.0f + 10.0f);

        // A star has no modules: its spot starts between the radii.
        Entity& star = g.Star();
        GalaxyPosition starSpot;
        ASSERT_TRUE(FindFreeOrbitPosition(player, star, starSpot, g_Core.GetDeterministicRandomStream(), 200.0f,
                                          1000.0f, 50.0f, 100.0f, 400.0f));
        EXPECT_GE(Distance(starSpot, ISpatial::PositionOf(&star)), 200.0f);
        g.m.capture.ExpectNone();
    }

    // The neighbour and its route exist on purpose: facing it would put the blocker at the largest
    // distance, as it does for an owned planet.
    TEST(ModulePlacement, AnUnownedPlanetUsesOnlyTheRulesWithoutAPlayerAndABodyWithoutPlanetFindsNoPlace)
    {
        PlacementGame g;
        Entity& unowned = g.Planet(-1, 20000.0f);
        Entity& neighbour = g.Planet(-1, 30000.0f);
        AddExploredRoute(g.m.World(), 0, {&unowned, &neighbour});
        g_Core.GetDeterministicRandomStream().Seed(3);
        const GalaxyPosition centre = ISpatial::PositionOf(&unowned);
        const float distance = Distance(g.Desired(u"ModuleBlocker", &unowned), centre);
        EXPECT_GE(distance, g.MinDistance(u"ModuleBlocker"));
        // The margin of 1 keeps the result apart from a blocker that faces something, which stands
        // at the full distance to within 0.01. The fixed seed gives the same draws on every run.
        EXPECT_LT(distance, g.MaxDistance(u"ModuleBlocker") - 1.0f) << "between the radii, not toward the neighbour";
        g.m.capture.ExpectNone();

        Entity& star = g.Star();
        GalaxyPosition out = Spot(1.0f, 2.0f, 3.0f);
        // A star is no planet: the search returns false, leaves the position passed in as it was
        // and reports the failed check expected below.
        EXPECT_FALSE(BuildPlanetModulesAI::FindFreeModulePosition(star, out, g_Core.GetDeterministicRandomStream(),
                                                                 EntityDefName(u"ModuleLab"), centre));
        EXPECT_EQ(Distance(out, Spot(1.0f, 2.0f, 3.0f)), 0.0f);
        g.m.capture.Expect({u"orbitBody->GetIPlanetPtr() != NULL"});
    }

    // One build call yields three modules. The call returns a single entity, so the others are
    // found through the planet's module list.
    TEST(ModulePlacement, AModuleOfThreeCopiesPlacesEachCopyInAFreePlace)
    {
        PlacementGame g;
        g.Build(u"ModuleLab", Spot(600.0f, 0.0f, 0.0f));
        ASSERT_NE(g.Modules(*g.home).TryBuildModule(Spot(600.0f, 0.0f, 40.0f), nullptr, EntityDefName(u"ModuleTriple"),
                                                    true, true, true, true),
                  nullptr);
        g.m.World().FlushCreatedEntities();
        const EntityList& modules = g.Modules(*g.home).GetAllModules();
        // The lab plus three copies. The check has to stop the test when it fails, since the loop
        // below fills an array of exactly four.
        ASSERT_EQ(modules.Size(), 4);
        GalaxyPosition placed[4];
        size_t count = 0;
        for (const Entity* module : modules)
        {
            placed[count++] = ISpatial::PositionOf(module);
        }
        const GalaxyPosition centre = ISpatial::PositionOf(g.home);
        // The copies (the last two) keep clear of the lab and of each other.
        for (size_t i = 2; i < count; ++i)
        {
            EXPECT_GE(Distance(placed[i], centre), g.MinDistance(u"ModuleTriple")) << i;
            EXPECT_LE(Distance(placed[i], centre), g.MaxDistance(u"ModuleTriple")) << i;
            for (size_t j = 0; j < i; ++j)
            {
                // Two placement radii of 10 each. Comparing with every earlier entry covers the
                // lab, the first of the three and the other copy.
                EXPECT_GE(Distance(placed[i], placed[j]), 20.0f) << i << " " << j;
            }
        }
        g.m.capture.ExpectNone();
    }
}
