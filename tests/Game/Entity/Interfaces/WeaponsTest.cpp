/*
 * Fires weapons of hand-built test units and checks the damage appliers that the shots queue on
 * their targets, not any lost hull. A test loads its definitions, describes the mesh points,
 * creates a world and a star, arms a unit and then fires, either through one weapon's Fire or
 * through the owner's FireWeapons. Mesh, definitions and world are set up before the weapons are
 * created, because creating them sorts the mesh points into banks and reports the points that do
 * not fit. The report capture opened at the start of a test collects those texts, so a test can
 * compare them or demand that there are none. The clock moves only when a test ticks the world,
 * which makes cooldowns and landing times exact.
 */
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Game/Entity/Interfaces/CombatTestSetup.h"
#include "Game/Entity/Interfaces/IWeapon.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Interfaces/IWeaponOwnerMeshDefData.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The amounts of the hits queued on the entity, in order.
        std::vector<float> Hits(const TestEntity& target)
        {
            std::vector<float> hits;
            for (const IDamage::DamageApplier& applier : target.GetDamageAppliers())
            {
                hits.push_back(applier.m_DamageInfo.m_damageAmount);
            }
            return hits;
        }

        // Files the targets under the front bank whatever their position, so the caller has to
        // place them ahead of the shooter. List order is kept, and it matters because a salvo
        // hands out its points in that order.
        IWeapon::BankTargets Front(std::initializer_list<Entity*> targets)
        {
            IWeapon::BankTargets banks;
            for (Entity* target : targets)
            {
                banks[WeaponBank::FRONT].PushBack(target);
            }
            return banks;
        }

        // Dereferences the weapon directly, so the unit's weapons must have been created and the
        // index must exist.
        IWeapon& WeaponOf(TestEntity& unit, int index = 0) { return *unit.GetIWeapon(index); }

        // Two steps of draws of the game stream (a copy of it) tell how many draws a call made.
        int DrawsMadeSince(const RandomStream& before)
        {
            // Works on a copy, so that counting does not move the game stream and change later
            // draws.
            RandomStream probe = before;
            const RandomStream& now = g_Core.GetDeterministicRandomStream();
            // Tries 0 to 63 steps from the old state until it lines up with the present one.
            for (int draws = 0; draws < 64; ++draws)
            {
                // Both sides are copied again for each comparison, because the draws of the
                // comparison itself must not advance the probe.
                RandomStream copy = probe;
                RandomStream current = now;
                // One equal value could be chance, so two in a row have to match before the states
                // count as the same.
                if (copy.RandomInt(0, 1 << 30) == current.RandomInt(0, 1 << 30) &&
                    copy.RandomInt(0, 1 << 30) == current.RandomInt(0, 1 << 30))
                {
                    return draws;
                }
                // Moves the probe on by one draw. The count therefore rests on each draw of the
                // measured call advancing the stream as far as one RandomFloat does.
                probe.RandomFloat(0.0f, 1.0f);
            }
            // No match within the limit. Since -1 is no possible count, a test that expects a
            // number of draws fails.
            return -1;
        }
    }

    // Points are filed by the bank they face (45 degrees between two banks
    // is in both), shared by every owner of the definition, and cleared when
    // the last one lets go.
    TEST(Weapons, MeshPointsFillTheBanksTheyFaceOnceForEveryOwnerOfTheDefinition)
    {
        ReportCapture capture;
        CombatDefinitions definitions;
        definitions.Load();
        // One point for each outcome: (1, 0, 1) lies between front and right and counts in both,
        // (0, 1, 0) fits no bank, and (-1, 0, 0) goes left. 'Weapon-1' is one past the only
        // weapon, 'Weapon-' has no index, and 'Hardpoint' is passed over without a report. The
        // mesh is declared before the world, so it is destroyed after the units that point at it.
        PointsMesh points({{u"Weapon-0", {1, 0, 1}, {1, 0, 1}},
                           {u"Weapon-0", {0, 2, 0}, {0, 1, 0}},
                           {u"Weapon-1", {0, 0, 1}, {0, 0, 1}},
                           {u"Weapon-", {0, 0, 1}, {0, 0, 1}},
                           {u"Hardpoint", {0, 0, 1}, {0, 0, 1}},
                           {u"Weapon-0", {-1, 0, 0}, {-1, 0, 0}}});
        TestWorld world(2);
        TestEntity& star = world.Create(TestKind::Star);
        IWeaponOwnerMeshDefData shared;
        TestEntity& first = world.Create(ARMED);
        TestEntity& second = world.Create(ARMED);
        // Both units are given the same shared data before either creates its weapons, since that
        // is when the points are filed.
        for (TestEntity* unit : {&first, &second})
        {
            unit->SetParent(&star);
            unit->weaponPointsData = &shared;
            // A single weapon each, which makes 0 the highest valid index in the report about
            // 'Weapon-1'.
            unit->weaponOwnerDefinition.m_weaponDefs.Add(Gun(10.0f));
            unit->hasMesh = true;
            unit->currentMesh = &points.mesh;
        }
        first.CreateWeapons();
        // In mesh order: the straight-up point, the third weapon, the point without a number.
        const std::vector<std::u16string> reports = capture.TakeTexts();
        // Stops the test here on a wrong count, because the lines below index the list.
        ASSERT_EQ(reports.size(), 3u);
        EXPECT_EQ(reports[0], u"IWeapon Mesh Point Data doesn't fit into any WeaponBanks.\n");
        EXPECT_EQ(reports[1], u"Invalid Mesh Point Data String Found by IWeapon (Weapon Index Out of Bounds)\n\n"
                              u"Mesh = " + std::u16string(points.mesh.GetData().GetFileName().Get()) +
                                  u"\nMeshPointString = 'Weapon-1'\nParsed Weapon Index = 1\nMax Weapon Index = 0\n");
        EXPECT_EQ(reports[2], u"Invalid Mesh Point Data String Found by IWeapon (No Weapon Index?):  'Weapon-'\n");
        ASSERT_EQ(shared.weapons.Size(), 1);
        // Front and right both count the same diagonal point. Four points are named for weapon 0,
        // yet the banks hold three entries: two from the diagonal, one from the left, none from
        // the upward one.
        EXPECT_EQ(shared.weapons[0][WeaponBank::FRONT].numPoints, 1);
        EXPECT_EQ(shared.weapons[0][WeaponBank::RIGHT].numPoints, 1);
        EXPECT_EQ(shared.weapons[0][WeaponBank::LEFT].numPoints, 1);
        EXPECT_EQ(shared.weapons[0][WeaponBank::BACK].numPoints, 0);
        EXPECT_EQ(shared.setupReferenceCount, 1);

        // The second owner finds the points already filed: the bad points are not reported again
        // and only the reference count rises, from 1 to 2.
        second.CreateWeapons();
        capture.ExpectNone();
        EXPECT_EQ(shared.setupReferenceCount, 2);
        // Called with no mesh and false, this lets go of the shared points. The second unit still
        // holds them, so the list has to survive the first release.
        first.SetupWeaponPoints(nullptr, false);
        EXPECT_EQ(shared.weapons.Size(), 1);
        second.SetupWeaponPoints(nullptr, false);
        EXPECT_EQ(shared.setupReferenceCount, 0);
        EXPECT_EQ(shared.weapons.Size(), 0);
    }

    TEST(Weapons, APointFacingStraightUpFitsNoBankAndABankWithDamageButNoPointFiresFromTheCentre)
    {
        ReportCapture capture;
        CombatDefinitions definitions;
        definitions.Load();
        PointsMesh points({{u"Weapon-0", {0, 2, 0}, {0, 1, 0}}, {u"Weapon-0", {0, 0, 1}, {0, 0, 1}}});
        TestWorld world(2);
        TestEntity& star = world.Create(TestKind::Star);
        IWeaponDefinition gun = Gun(10.0f);
        // Gives the back bank damage although no mesh point faces backwards, which is what calls
        // for the fallback point.
        gun.m_DamagePerBank[WeaponBank::BACK] = 5.0f;
        TestEntity& unit = Armed(world, star, &points.mesh, {gun}, At(0, 0, 0));
        const std::vector<std::u16string> reports = capture.TakeTexts();
        ASSERT_EQ(reports.size(), 2u);
        EXPECT_EQ(reports[0], u"IWeapon Mesh Point Data doesn't fit into any WeaponBanks.\n");
        // Only part of the text is matched, as the report has more around it.
        EXPECT_NE(reports[1].find(u"has weapon:0 damage in BACK bank but no weapon points for its current mesh."),
                  std::u16string::npos);
        EXPECT_EQ(WeaponOf(unit).GetPointCount(WeaponBank::FRONT), 1);
        // The back bank counts one point that the mesh does not have. The left bank has neither
        // damage nor a point and stays at 0, so the fallback is not handed to every empty bank.
        EXPECT_EQ(WeaponOf(unit).GetPointCount(WeaponBank::BACK), 1);
        EXPECT_EQ(WeaponOf(unit).GetPointCount(WeaponBank::LEFT), 0);
        // The fallback point sits at the origin and is turned to face its bank: backwards is -1
        // along z.
        PointInfo fallback;
        unit.GetWeaponPoint(0, WeaponBank::BACK, 0, fallback);
        EXPECT_EQ(fallback.pos, Vector3());
        EXPECT_NEAR(fallback.rot.GetForward().z, -1.0f, 1e-6f);
        EXPECT_TRUE(unit.BankHasWeapons(WeaponBank::BACK));
        EXPECT_FALSE(unit.BankHasWeapons(WeaponBank::RIGHT));
        // The unit has one weapon, so index 2 names none; the range is then 0 instead of a read
        // past the list.
        unit.weaponOwnerDefinition.m_weaponIndexForRange = 2;
        EXPECT_EQ(unit.GetRange(), 0.0f);

        // A loaded game in a fresh process: nobody holds the shared points
        // until the load binds the weapons again, and the bank without a
        // mesh point still fires from the centre.
        unit.SetupWeaponPoints(nullptr, false);
        // Confirms that the release really emptied the banks; otherwise the checks after OnLoaded
        // would pass without any binding.
        ASSERT_FALSE(unit.BankHasWeapons(WeaponBank::FRONT));
        unit.OnLoaded();
        EXPECT_EQ(WeaponOf(unit).GetPointCount(WeaponBank::FRONT), 1);
        EXPECT_EQ(WeaponOf(unit).GetPointCount(WeaponBank::BACK), 1);
        EXPECT_TRUE(unit.BankHasWeapons(WeaponBank::BACK));
        EXPECT_FALSE(unit.BankHasWeapons(WeaponBank::RIGHT));
        // Takes out whatever the second binding reported; these texts are not compared.
        capture.TakeTexts();
    }

    // The points of a bank are split over its targets in list order; a
    // target the weapon cannot hit hands its points to the next one.
    TEST(Weapons, ASalvoSplitsTheBankPointsOverTheTargets)
    {
        struct Case
        {
            const char* name;
            int points;
            int targets;
            // The first target stands out of range; the first is a fighter.
            bool firstOutOfRange;
            bool firstIsFighter;
            // One inner list per target, in target order, with one amount per shot. An empty list
            // means that the target must not be hit.
            std::vector<std::vector<float>> hits;
        };
        // The amounts show how the damage is shared. With 6 points and 4 targets each target takes
        // one shot of the full 100. When the first of two targets cannot be hit, the second takes
        // all four points at 25 each, again 100 in total. With 2 points and 3 targets the last one
        // takes two shots of 100, so the total on a target is not capped at 100.
        const Case cases[] = {
            {"6 points, 4 targets: one shot each, points 4 and 5 idle", 6, 4, false, false,
             {{100}, {100}, {100}, {100}}},
            {"2 points, 3 targets: the third fires both points", 2, 3, false, false, {{100}, {100}, {100, 100}}},
            {"2 points, 4 targets: the fourth fires point 1 only", 2, 4, false, false, {{100}, {100}, {100, 100}, {100}}},
            {"4 points, the first of 2 targets out of range", 4, 2, true, false, {{}, {25, 25, 25, 25}}},
            {"4 points, the first of 2 targets a fighter", 4, 2, false, true, {{}, {25, 25, 25, 25}}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            ReportCapture capture;
            CombatDefinitions definitions;
            definitions.Load();
            PointsMesh points = PointsMesh::Front(c.points);
            TestWorld world(2);
            TestEntity& star = world.Create(TestKind::Star);
            TestEntity& shooter = Armed(world, star, &points.mesh, {Gun(100.0f, 1000.0f)}, At(0, 0, 0));
            std::vector<TestEntity*> targets;
            IWeapon::BankTargets banks;
            for (int i = 0; i < c.targets; ++i)
            {
                // Only the first target can be the odd one out. At 5000 it stands beyond the gun's
                // reach of 1000, while the others at 100 are well inside.
                const bool far = i == 0 && c.firstOutOfRange;
                const unsigned kinds = i == 0 && c.firstIsFighter ? TARGET | TestKind::Fighter : TARGET;
                targets.push_back(&Target(world, star, At(float(i), 0.0f, far ? 5000.0f : 100.0f), 1, kinds));
                // Filed by hand in creation order, so index i means the same target in the bank,
                // in the target list and in the expected hits.
                banks[WeaponBank::FRONT].PushBack(targets.back());
            }
            float dealt = 0.0f;
            float firstHit = 0.0f;
            EXPECT_FALSE(WeaponOf(shooter).Fire(banks, dealt, firstHit));
            // Relies on each case listing as many hit lists as it has targets.
            for (size_t i = 0; i < targets.size(); ++i)
            {
                EXPECT_EQ(Hits(*targets[i]), c.hits[i]) << "target " << i;
            }
            EXPECT_EQ(WeaponOf(shooter).GetLastFireTime(WeaponBank::FRONT), 0.0f);
            capture.ExpectNone();
        }
    }

    // A shot lands after its travel time plus the stagger of its point.
    TEST(Weapons, MissilesLandAfterTheirTravelTimeAndBeamsLastTheirDuration)
    {
        ReportCapture capture;
        CombatDefinitions definitions;
        definitions.Load();
        PointsMesh points = PointsMesh::Front(2);
        TestWorld world(2);
        TestEntity& star = world.Create(TestKind::Star);
        IWeaponDefinition missile = Gun(100.0f, 3000.0f, 1.0f, WeaponType::Missile);
        missile.m_PointStaggerDelay = 0.1f;
        IWeaponDefinition beam = Gun(100.0f, 3000.0f);
        beam.m_Duration = 1.5f;
        TestEntity& launcher = Armed(world, star, &points.mesh, {missile}, At(0, 0, 0));
        TestEntity& laser = Armed(world, star, &points.mesh, {beam}, At(10, 0, 0));
        // Fires at 0.5 and not at 0, so that a landing time which left out the moment of firing
        // would show.
        world.TickUntil(0.5);
        // 1000 between the surfaces (both radii are 1).
        TestEntity& target = Target(world, star, At(0, 0, 1002));
        float dealt = 0.0f;
        float firstHit = 0.0f;
        WeaponOf(launcher).Fire(Front({&target}), dealt, firstHit);
        ASSERT_EQ(target.GetDamageAppliers().Size(), 2);
        // The flight over 1000 takes 2 s, so point 0 lands at 2.5. Point 1 starts one stagger of
        // 0.1 s later and lands at 2.6.
        EXPECT_NEAR(target.GetDamageAppliers()[0].m_timeOfDamageStart, 0.5f + 2.0f, 1e-4f);
        EXPECT_NEAR(target.GetDamageAppliers()[1].m_timeOfDamageStart, 0.5f + 2.1f, 1e-4f);
        // The sum for both missiles together, 100, not for each of them.
        EXPECT_EQ(dealt, 100.0f);
        // The first hit is stamped with the moment of firing, 0.5, although the first missile
        // lands at 2.5.
        EXPECT_NEAR(firstHit, 0.5f, 1e-6f);
        // Firing the weapon directly hands the sums back through the two out parameters and leaves
        // the owner's own total untouched.
        EXPECT_EQ(launcher.GetDamageDealt(), 0.0f);

        // Shares the laser's x of 10, so the gap is again 1000 straight ahead. A beam has no
        // travel time to add: its damage starts at 0.5, the moment of firing, and lasts 1.5 s.
        TestEntity& other = Target(world, star, At(10, 0, 1002));
        WeaponOf(laser).Fire(Front({&other}), dealt, firstHit);
        ASSERT_EQ(other.GetDamageAppliers().Size(), 2);
        EXPECT_NEAR(other.GetDamageAppliers()[0].m_timeOfDamageStart, 0.5f, 1e-4f);
        EXPECT_EQ(other.GetDamageAppliers()[0].m_DamageDuration, 1.5f);
        capture.ExpectNone();
    }

    // Buffs that silence weapons silence all of them, whatever the targets.
    TEST(Weapons, ChannellingOrDisabledWeaponsFireNothing)
    {
        struct Case
        {
            const char* name;
            const char16_t* buff;
        };
        const Case cases[] = {{"a started channelling buff", u"Buff_Channelling"},
                              {"weapons disabled", u"Buff_Disable"}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            ReportCapture capture;
            CombatDefinitions definitions;
            IBuffDef channelling = PlainBuff();
            channelling.isChannelling = true;
            IBuffDef disable = PlainBuff();
            disable.entityBoolModifiers.Add(BuffEntityBoolModifierType::DisableWeapons);
            // Both buffs are registered in every case, before Load; the case decides which one is
            // applied.
            definitions.AddBuff("Buff_Channelling", channelling);
            definitions.AddBuff("Buff_Disable", disable);
            definitions.Load();
            // Two weapons with a front point each, so a silence that reached only one of them
            // would still leave a hit on the target.
            PointsMesh points({{u"Weapon-0", {0, 0, 1}, {0, 0, 1}}, {u"Weapon-1", {0, 0, 1}, {0, 0, 1}}});
            TestWorld world(2);
            TestEntity& star = world.Create(TestKind::Star);
            TestEntity& shooter =
                Armed(world, star, &points.mesh, {Gun(100.0f, 3000.0f), Gun(50.0f, 3000.0f)}, At(0, 0, 0));
            TestEntity& target = Target(world, star, At(0, 0, 100));
            shooter.GetIBuffContainerPtr()->ApplyBuff(EntityDefName(c.buff), nullptr, nullptr, nullptr, nullptr, 0,
                                                      0.0f, 0.0f);
            // The buff has to be running before the shot, so a tick passes between applying it and
            // firing.
            world.Tick();
            // Fires through the owner, which covers both weapons. The target is 100 ahead and the
            // guns reach 3000, so only the buff can account for the missing hits.
            shooter.FireWeapons(Front({&target}));
            EXPECT_EQ(target.GetDamageAppliers().Size(), 0);
            capture.ExpectNone();
        }
    }

    // The cooldown spread is one draw per bank that has targets and points,
    // even on a bank still cooling down.
    TEST(Weapons, TheSpreadIsOneDrawPerBankWithTargetsAndPoints)
    {
        ReportCapture capture;
        CombatDefinitions definitions;
        definitions.Load();
        // Points face front and right only. The back bank gets a target below but has no point, so
        // it must cost no draw.
        PointsMesh points({{u"Weapon-0", {0, 0, 1}, {0, 0, 1}}, {u"Weapon-0", {1, 0, 0}, {1, 0, 0}}});
        TestWorld world(2);
        TestEntity& star = world.Create(TestKind::Star);
        TestEntity& shooter = Armed(world, star, &points.mesh, {Gun(100.0f, 3000.0f, 10.0f)}, At(0, 0, 0));
        TestEntity& ahead = Target(world, star, At(0, 0, 100));
        TestEntity& right = Target(world, star, At(100, 0, 0));
        TestEntity& behind = Target(world, star, At(0, 0, -100));
        IWeapon::BankTargets banks;
        banks[WeaponBank::FRONT].PushBack(&ahead);
        banks[WeaponBank::RIGHT].PushBack(&right);
        banks[WeaponBank::BACK].PushBack(&behind);
        // Past any spread of the first cooldown.
        world.TickUntil(12.5);
        float dealt = 0.0f;
        float firstHit = 0.0f;
        WeaponOf(shooter).Fire(banks, dealt, firstHit);
        EXPECT_EQ(ahead.GetDamageAppliers().Size(), 1);
        EXPECT_EQ(right.GetDamageAppliers().Size(), 1);
        world.Tick();
        // Both banks now cool down for 8 s at least: two draws and no shot.
        const RandomStream before = g_Core.GetDeterministicRandomStream();
        WeaponOf(shooter).Fire(banks, dealt, firstHit);
        // One draw for the front and one for the right, although neither may fire. Skipping the
        // draw during a cooldown would shift all later random values of the game stream.
        EXPECT_EQ(DrawsMadeSince(before), 2);
        EXPECT_EQ(ahead.GetDamageAppliers().Size(), 1);
        EXPECT_TRUE(shooter.IsAnyWeaponCoolingDown());
        EXPECT_TRUE(shooter.IAttacker::IsInCombat());
        // A unit in combat restores its hull at the constants' penalty.
        world.constants.inCombatHullRegenerationPenalty = 0.5f;
        // In combat the rate is 10 * 0.5 = 5; once the fight is over the full 10 comes back.
        shooter.baseHullPointRestoreRate = 10.0f;
        EXPECT_FLOAT_EQ(shooter.GetHullPointRestoreRate(), 5.0f);
        // No shot has been fired since shortly after 12.5, so by 40 the unit has dropped out of
        // combat.
        world.TickUntil(40.0);
        EXPECT_FALSE(shooter.IAttacker::IsInCombat());
        EXPECT_FLOAT_EQ(shooter.GetHullPointRestoreRate(), 10.0f);
        capture.ExpectNone();
    }

    // A research weapon of an owner without a player never fires and never
    // reaches the star base check; a star base weapon waits for its level.
    TEST(Weapons, FireConstraints)
    {
        struct Case
        {
            const char* name;
            WeaponAvailabilityType::Enum constraint;
            // -1 leaves the unit without a player.
            int owner;
            bool starBase;
            float starBaseLevel;
            bool researched;
            bool constrained;
        };
        // The level has to reach the required 2 in full: 1.5 is still constrained and is not
        // rounded up, while exactly 2 is enough.
        const Case cases[] = {
            {"always", WeaponAvailabilityType::CanAlwaysFire, -1, false, 0.0f, false, false},
            {"research without a player", WeaponAvailabilityType::Research, -1, false, 0.0f, false, true},
            {"research not met", WeaponAvailabilityType::Research, 0, false, 0.0f, false, true},
            {"research met", WeaponAvailabilityType::Research, 0, false, 0.0f, true, false},
            {"star base level 1.5 of 2", WeaponAvailabilityType::StarBaseUpgradeLevel, 0, true, 1.5f, false, true},
            {"star base level 2 of 2", WeaponAvailabilityType::StarBaseUpgradeLevel, 0, true, 2.0f, false, false},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            ReportCapture capture;
            CombatDefinitions definitions;
            definitions.Load();
            PointsMesh points = PointsMesh::Front(2);
            TestWorld world(2);
            TestEntity& star = world.Create(TestKind::Star);
            IWeaponDefinition gun = Gun(100.0f);
            gun.m_FireConstraintType = c.constraint;
            // Level and research are demanded of every gun, whatever its constraint type. The
            // first case meets neither and may still fire, which shows that the type alone decides
            // which demand counts.
            gun.m_RequiredStarBaseWeaponLevel = 2;
            gun.m_ResearchPrerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"Research_Guns"), 1));
            // Goes to player 0 in every case, also when the unit belongs to nobody. The
            // prerequisite asks for level 1, so 1 meets it and 0 does not.
            world.Player(0).researchLevels[u"Research_Guns"] = c.researched ? 1 : 0;
            TestEntity& unit = world.Create(ARMED | (c.starBase ? TestKind::StarBase : 0u));
            unit.SetParent(&star);
            if (c.owner != -1)
            {
                unit.SetPlayerIndex(c.owner, 0);
            }
            unit.starBaseWeaponLevel = c.starBaseLevel;
            unit.weaponOwnerDefinition.m_weaponDefs.Add(gun);
            unit.hasMesh = true;
            unit.currentMesh = &points.mesh;
            unit.CreateWeapons();
            EXPECT_EQ(WeaponOf(unit).IsFireConstrained(), c.constrained);
            // With a single weapon, the unit has a usable one exactly when that weapon is not
            // constrained.
            EXPECT_EQ(unit.HasUsableWeapon(), !c.constrained);
            capture.ExpectNone();
        }
    }

    TEST(Weapons, WeaponAndAttackerStateSaveLoadAndSaveToTheSameBytes)
    {
        ReportCapture capture;
        CombatDefinitions definitions;
        definitions.Load();
        PointsMesh points = PointsMesh::Front(2);
        TestWorld world(2);
        // The shooter looks for its target itself here instead of being handed banks, so the two
        // players have to be enemies.
        world.Player(0).enemies.insert(1);
        TestEntity& star = world.Create(TestKind::Star);
        TestEntity& shooter = Armed(world, star, &points.mesh, {Gun(100.0f, 3000.0f)}, At(0, 0, 0));
        TestEntity& target = Target(world, star, At(0, 0, 100));
        shooter.SetUserTarget(&target);
        world.Tick();
        shooter.RefreshTargets();
        // One hit for each of the two front points. This check and the next make sure that there
        // is pending damage and a bank target to save before the round trip starts.
        EXPECT_EQ(target.GetDamageAppliers().Size(), 2);
        EXPECT_TRUE(shooter.IAttacker::DoesBankHaveTarget(&target, WeaponBank::FRONT));
        ExpectSaveLoadSave(world);
        capture.ExpectNone();
    }

    // The state text divides the damage dealt by the time since the first
    // hit, and takes a first hit at this very moment as 0.01 s ago.
    TEST(Weapons, TheStateTextShowsTheTrueDamagePerSecondSinceTheFirstHit)
    {
        ReportCapture capture;
        CombatDefinitions definitions;
        definitions.Load();
        PointsMesh points({{u"Weapon-0", {0, 0, 1}, {0, 0, 1}}, {u"Weapon-1", {0, 0, 1}, {0, 0, 1}}});
        TestWorld world(2);
        TestEntity& star = world.Create(TestKind::Star);
        TestEntity& shooter =
            Armed(world, star, &points.mesh, {Gun(100.0f, 3000.0f), Gun(50.0f, 3000.0f)}, At(0, 0, 0));
        TestEntity& target = Target(world, star, At(0, 0, 100));
        world.TickUntil(0.5);
        shooter.FireWeapons(Front({&target}));
        ASSERT_EQ(target.GetDamageAppliers().Size(), 2);
        // Taken from the shooter and not assumed to be 0.5, so the rows below are relative to the
        // same moment that the text uses.
        const float firstHit = shooter.GetFirstHitTime();
        struct Row
        {
            float now;
            const char16_t* line;
        };
        // The two weapons dealt 100 + 50 = 150. Two seconds after the first hit that is 150 / 2 =
        // 75, and at the very moment of the hit 150 / 0.01 = 15000 instead of a division by zero.
        const Row rows[] = {{firstHit + 2.0f, u"True DPS: 75.000"}, {firstHit, u"True DPS: 15000.000"}};
        for (const Row& row : rows)
        {
            DebugTextRender::StringList lines;
            // The time is passed in, so both rows can be asked for without ticking the world.
            shooter.IWeaponOwner::GetDebugText(lines, row.now);
            ASSERT_LT(3, lines.Size());
            const std::u16string first(lines[0].text.Get());
            EXPECT_NE(std::u16string::npos, first.find(row.line)) << Narrow(first);
            // The total below grows with weapons and banks: three lines at the top, one per bank
            // for each of the two weapons, one more, and one per bank for the attacker. Four banks
            // would make it 3 + 8 + 1 + 4 = 16.
            EXPECT_EQ(std::u16string(u"# Weapons: 2"), std::u16string(lines[2].text.Get()));
            // Each weapon's points per bank, then the attacker's banks.
            EXPECT_EQ(3 + 2 * WeaponBank::EnumSize + 1 + WeaponBank::EnumSize, lines.Size());
        }
        capture.ExpectNone();
    }
}
