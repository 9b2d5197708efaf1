/*
 * Tests capital ships and frigates from construction to release: random draws, multipliers,
 * messages, icons, colours, saves and sync-log lines. The fixture installs two explosion groups,
 * registers both ship classes, adds two definitions of each and then creates the world, in that
 * order, since ships are made from loaded records. Tests adjust a definition through GetDef, often
 * before the ship is initialised, because the set-up reads hull and level values from it. A killed
 * ship stays in the world until its death steps are done and the releases are processed, so tests
 * keep its ID and look it up instead of using the old reference. Reports gather in one capture,
 * which tests either compare or empty at their end.
 */
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Types/CapitalShip.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Engine/Core/Settings.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/Support/FleetInfo.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Window/HUDColor.h"

#include "Support/InstalledExplosions.h"
#include "Support/RecordDefinitions.h"
#include "Support/ReportCapture.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Two explosion groups: "TwoBlasts" with alternatives of 4 s and
        // 6 s that hide the wreck after 1 s, "NoBlasts" with none.
        std::string ExplosionBody()
        {
            // The counts must agree with the blocks that follow: two groups, then two definitions
            // in the first and none in the second.
            std::string text = "explosionEffectGroupCount 2\r\n";
            text += "explosionEffectGroup\r\n\tgroupName \"TwoBlasts\"\r\n\texplosionEffectDefCount 2\r\n";
            // The two alternatives differ in total time alone, so a test can tell which was drawn
            // by its totalPlayTime.
            for (const char* total : {"4.000000", "6.000000"})
            {
                text += std::string("\texplosionEffectDef\r\n\t\ttotalPlayTime ") + total +
                        "\r\n\t\tmakeMeshInvisibleTime 1.000000\r\n\t\tsubExplosionCount 0\r\n";
            }
            text += "explosionEffectGroup\r\n\tgroupName \"NoBlasts\"\r\n\texplosionEffectDefCount 0\r\n";
            return text;
        }

        // Capital ships and frigates of both explosion groups ("...Blast"
        // and "...Quiet"), made in a world of three test players.
        class ShipEntityTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                // A fatal failure here keeps the test body from running. TearDown still runs, and
                // resetting the empty world pointer does nothing.
                ASSERT_TRUE(m_Explosions.IsLoaded());
                records.Register<CapitalShip, CapitalShipDef>(EntityType::CapitalShip);
                records.Register<Frigate, FrigateDef>(EntityType::Frigate);
                // std::pair deduces plain pointers from the literals, so names of different
                // lengths still give pairs of one type, as the braced list needs.
                for (const auto& [name, group] : {std::pair{u"CapitalShipBlast", u"TwoBlasts"},
                                                  std::pair{u"CapitalShipQuiet", u"NoBlasts"}})
                {
                    CapitalShipDef& def = records.Add<CapitalShipDef>(EntityType::CapitalShip, name);
                    def.explosionName = ExplosionEffectDefGroupRef(group);
                    // With no increase per level, a capital ship has 100 hull points at whatever
                    // level it is.
                    def.capitalShipDef.MaxHullPoints.StartValue = 100.0f;
                    def.capitalShipDef.MaxHullPoints.ValueIncreasePerLevel = 0.0f;
                    def.capitalShipDef.NameStringID = u"IDS_SHIP_CLASS_A";
                }
                for (const auto& [name, group] : {std::pair{u"FrigateBlast", u"TwoBlasts"},
                                                  std::pair{u"FrigateQuiet", u"NoBlasts"}})
                {
                    FrigateDef& def = records.Add<FrigateDef>(EntityType::Frigate, name);
                    def.explosionName = ExplosionEffectDefGroupRef(group);
                    def.frigateDef.hasLevels = true;
                    for (int level = 0; level < 3; ++level)
                    {
                        // Gives 100, 200 and 300 hull points for levels 0, 1 and 2, so the hull
                        // shows which level a frigate took.
                        def.frigateDef.MaxHullPoints.SetValue(level, 100.0f * float(level + 1));
                    }
                }
                // The records are loaded once all four definitions are in place, and before the
                // world in which ships are made from them.
                records.Load();
                capture.TakeAll();
                world = std::make_unique<TestWorld>(3);
                world->localPlayerIndex = 0;
            }

            void TearDown() override
            {
                // Members are destroyed in reverse order, which would take m_Explosions away
                // before the world. Resetting the world here lets the ships go while the
                // explosions and records they refer to still exist.
                world.reset();
            }

            template <class Ship>
            Ship& Make(const char16_t* name)
            {
                return world->Create<Ship>(name);
            }

            ReportCapture capture;
            RecordDefinitions records;
            std::unique_ptr<TestWorld> world;

        private:
            InstalledExplosions m_Explosions{ExplosionBody()};
        };

        // The deterministic draws a construction takes: the stream's next
        // value is compared with a fresh stream's after that many draws.
        template <class Make>
        int DrawsTakenBy(Make make)
        {
            // The stream is the engine's shared one, so nothing but the construction may draw from
            // it between the seeding and the reading of the next value.
            RandomStream& stream = g_Core.GetDeterministicRandomStream();
            stream.Seed(77);
            make();
            const float next = stream.NextUnit();
            // If make draws once, next is the stream's second value. A fresh stream gives its
            // first value for draws = 0, which differs, and its second for draws = 1, so 1 is
            // returned. Counts from 0 to 3 can be recognised; beyond that the result is -1.
            for (int draws = 0; draws < 4; ++draws)
            {
                stream.Seed(77);
                for (int i = 0; i < draws; ++i)
                {
                    stream.NextUnit();
                }
                // Exact comparison of floats is right here, since the same seed gives the same
                // sequence bit for bit.
                if (stream.NextUnit() == next)
                {
                    return draws;
                }
            }
            return -1;
        }
    }

    TEST_F(ShipEntityTest, TheGameBuildsBothShipClasses)
    {
        EXPECT_NE(nullptr, EntityClassFactory::GetRow(EntityType::CapitalShip));
        EXPECT_NE(nullptr, EntityClassFactory::GetRow(EntityType::Frigate));
    }

    TEST_F(ShipEntityTest, EachConstructionDrawsOnceForAGroupWithDefinitionsAndNeverForAnEmptyOne)
    {
        struct Case
        {
            const char16_t* name;
            bool capitalShip;
            int draws;
        };
        // A group with two alternatives costs one draw to choose between them, while an empty
        // group must cost none. An extra draw would shift all later values of the deterministic
        // stream.
        for (const Case& c : {Case{u"CapitalShipBlast", true, 1}, Case{u"CapitalShipQuiet", true, 0},
                              Case{u"FrigateBlast", false, 1}, Case{u"FrigateQuiet", false, 0}})
        {
            const int draws = DrawsTakenBy(
                [&]
                {
                    if (c.capitalShip)
                    {
                        Make<CapitalShip>(c.name);
                    }
                    else
                    {
                        Make<Frigate>(c.name);
                    }
                });
            EXPECT_EQ(c.draws, draws) << Narrow(c.name);
        }
        // TakeAll returns the reports as it empties the capture, so this also shows that an empty
        // group is not reported as an error.
        EXPECT_TRUE(capture.TakeAll().empty());
    }

    TEST_F(ShipEntityTest, EmptySoundNamesLeaveEveryMovingSoundSilent)
    {
        CapitalShip& ship = Make<CapitalShip>(u"CapitalShipBlast");
        Frigate& frigate = Make<Frigate>(u"FrigateBlast");
        // The casts give both ships one pointer type, so that one loop can run them through the
        // interface they share.
        for (IMovingSound* sound : {static_cast<IMovingSound*>(&ship), static_cast<IMovingSound*>(&frigate)})
        {
            EXPECT_EQ(nullptr, sound->GetMovingSound());
            sound->Update();
            EXPECT_EQ(nullptr, sound->GetCurrentMovingSound());
        }
        EXPECT_TRUE(capture.TakeAll().empty());
    }

    TEST_F(ShipEntityTest, WeaponMultipliersFollowTheLevelPercentages)
    {
        CapitalShip& ship = Make<CapitalShip>(u"CapitalShipBlast");
        // This is the live record the ship reads from, so the values set in the loop take effect
        // at once, without making a new ship. The fixture builds new records for each test, so the
        // changes do not carry over.
        CapitalShipDef& def = *static_cast<CapitalShipDef*>(ship.GetDef());
        struct Case
        {
            float damageIncrease;
            float cooldownDecrease;
            float damageMultiplier;
            float cooldownMultiplier;
        };
        // A gain p multiplies by 1 + p and a loss p divides by 1 + p. Damage +0.5 gives 1.5 and
        // -0.5 gives 1 / 1.5. For the cooldown a decrease is the loss: 0.25 gives 1 / 1.25 = 0.8,
        // and -0.5, which is an increase, gives 1.5.
        for (const Case& c : {Case{0.5f, 0.25f, 1.5f, 0.8f}, Case{-0.5f, 0.0f, 1.0f / 1.5f, 1.0f},
                              Case{0.0f, -0.5f, 1.0f, 1.5f}})
        {
            def.weaponDamageIncreasePerc.StartValue = c.damageIncrease;
            def.weaponDamageIncreasePerc.ValueIncreasePerLevel = 0.0f;
            def.weaponCooldownDecreasePerc.StartValue = c.cooldownDecrease;
            def.weaponCooldownDecreasePerc.ValueIncreasePerLevel = 0.0f;
            EXPECT_FLOAT_EQ(c.damageMultiplier, ship.GetDamageMultiplier()) << c.damageIncrease;
            EXPECT_FLOAT_EQ(c.cooldownMultiplier, ship.GetCooldownMultiplier()) << c.cooldownDecrease;
        }
    }

    TEST_F(ShipEntityTest, TheFightersPerSquadBonusOfAShipWithoutOwnerIsItsBuffsAlone)
    {
        CapitalShip& ship = Make<CapitalShip>(u"CapitalShipBlast");
        // The research belongs to player 1, so it must not count until the ship is given to that
        // player. From then on the bonus is the 2 set here.
        world->Player(1).research[size_t(ResearchFloatModifierType::CarrierFightersPerSquadAdjustment)] = 2.0f;
        EXPECT_EQ(0.0f, ship.GetBonusFightersPerSquad());
        ship.SetPlayerIndex(1, 0);
        EXPECT_EQ(2.0f, ship.GetBonusFightersPerSquad());
        EXPECT_TRUE(capture.TakeAll().empty());
    }

    TEST_F(ShipEntityTest, ALostCapitalShipIsToldToItsOwnerAndToAnAllyUnderAMutualPeaceTreatyThatSeesIt)
    {
        // The order of the placeholders is part of the check: the ally text takes name, level and
        // class, the details text level, class and place.
        TestStringTable strings(std::vector<std::pair<std::string, std::string>>{{"IDS_GAMEMESSAGE_PLAYERCAPITALSHIPLOST", "Lost %s"},
                                 {"IDS_GAMEMESSAGE_PLAYERCAPITALSHIPLOSTDETAILS", "Level %d %s at %s"},
                                 {"IDS_GAMEMESSAGE_ALLYCAPITALSHIPLOST", "Ally lost %s level %d %s"},
                                 {"IDS_SHIP_CLASS_A", "ClassA"}});
        // Players 0 and 1 hold the treaty both ways, and player 0 is the local player, who
        // receives the messages.
        world->Player(0).peaceTreaty.insert(1);
        world->Player(1).peaceTreaty.insert(0);
        // Player 2 holds a treaty the local player does not return.
        world->Player(2).peaceTreaty.insert(0);
        struct Case
        {
            int owner;
            std::vector<std::string> lines;
            std::string details;
            size_t taunts;
            bool visibleAlly = true;
        };
        // The rows are the player's own ship, a visible ally's, an unseen ally's, and a visible
        // ship under a treaty held by one side alone. The last two must give no line and no taunt.
        // A taunt is expected in the ally row but not for the player's own loss.
        for (const Case& c : {Case{0, {"PlayerCapitalShipLost -1 Lost ShipA"}, "Level 1 ClassA at ", 0},
                              Case{1, {"AllyCapitalShipLost -1 Ally lost ShipA level 1 ClassA"}, "", 1},
                              Case{1, {}, "", 0, false}, Case{2, {}, "", 0}})
        {
            // One world serves all the rows, so lines, events and taunts of the row before have to
            // go first.
            world->GameEvents().lines.clear();
            world->GameEvents().events.clear();
            world->Player(c.owner).taunts.clear();
            CapitalShip& ship = Make<CapitalShip>(u"CapitalShipQuiet");
            world->GameEvents().visibleAllyEntities.clear();
            if (c.visibleAlly)
            {
                // Visibility is recorded by entity ID, so this can be done only after the ship is
                // made, and it must be done before the kill.
                world->GameEvents().visibleAllyEntities.insert(ship.GetEntityID());
            }
            ship.SetName(u"ShipA");
            // The name and the owner are set before the kill, because the message is formed from
            // them when the ship dies.
            ship.SetPlayerIndex(c.owner, 0);
            ship.Kill(nullptr, true);
            EXPECT_EQ(c.lines, world->GameEvents().lines) << c.owner << " visible " << c.visibleAlly;
            if (!world->GameEvents().events.empty())
            {
                // The rows that expect no message may leave no event, so the details are compared
                // only where there is one. For the ally's ship they are expected to be empty.
                const std::u16string details = world->GameEvents().events[0].detailsString.Get();
                EXPECT_EQ(c.details, Narrow(details)) << c.owner;
            }
            EXPECT_EQ(c.taunts, world->Player(c.owner).taunts.size()) << c.owner;
        }
        capture.TakeAll();
    }

    TEST_F(ShipEntityTest, AFrigateSetUpAtALevelTakesThatLevelsTablesAndWeapons)
    {
        Frigate& frigate = Make<Frigate>(u"FrigateBlast");
        const FrigateDef& def = frigate.GetFrigateRecord();
        // Construction alone chooses no level, so there is no table to read a hull from yet.
        EXPECT_EQ(0.0f, frigate.GetBaseMaxHullPoints()) << "no level before the set-up";
        // The first argument is the owning player and the second the level: player 1 at level 2,
        // whose hull entry is 300.
        frigate.InitializeNewShip(1, 2);
        EXPECT_EQ(2, frigate.GetWeaponLevel());
        EXPECT_EQ(2, frigate.GetBombingLevel());
        EXPECT_EQ(1, frigate.GetPlayerIndex());
        EXPECT_EQ(300.0f, frigate.GetCurrentHullPoints());
        // Compares addresses, so the frigate must use the definition's own entry for level 2 and
        // not merely one with equal values.
        EXPECT_EQ(&def.GetWeaponOwnerDef(2), frigate.GetWeaponOwnerDefinition());
        EXPECT_FALSE(frigate.IsDead());
        capture.TakeAll();
    }

    TEST_F(ShipEntityTest, AFrigateWithoutHullAtItsLevelIsDeadAfterItsSetUp)
    {
        Frigate& frigate = Make<Frigate>(u"FrigateQuiet");
        // The record is changed before the set-up, which takes the hull from it. With 0 points at
        // level 0 the ship counts as dead at once, without having been killed.
        static_cast<FrigateDef*>(frigate.GetDef())->frigateDef.MaxHullPoints.SetValue(0, 0.0f);
        frigate.InitializeNewShip(1, 0);
        EXPECT_TRUE(frigate.IsDead());
        capture.TakeAll();
    }

    TEST_F(ShipEntityTest, AnImmobileFrigateAttacksNothingByItselfAndAMobileOneClosesIn)
    {
        // The fixture sets no linear acceleration, so this frigate stays immobile.
        Frigate& still = Make<Frigate>(u"FrigateBlast");
        still.InitializeNewShip(1, 0);
        EXPECT_FALSE(still.CanMoveToAttack());
        EXPECT_EQ(AutoAttackRange::None, still.GetAutoAttackRange());

        Frigate& mobile = Make<Frigate>(u"FrigateQuiet");
        // Changes the "FrigateQuiet" record alone, so the immobile frigate made from
        // "FrigateBlast" is not affected.
        static_cast<FrigateDef*>(mobile.GetDef())->shipPhysicsDef.maxAccelerationLinear = 5.0f;
        // Read before the set-up, to show that the set-up leaves a mobile ship's range as it was,
        // where the immobile one ends up with None.
        const AutoAttackRange::Enum range = mobile.GetAutoAttackRange();
        mobile.InitializeNewShip(1, 0);
        EXPECT_TRUE(mobile.CanMoveToAttack());
        EXPECT_EQ(range, mobile.GetAutoAttackRange());
        capture.TakeAll();
    }

    TEST_F(ShipEntityTest, ADeathWithAnExplosionGroupWithoutDefinitionsIsReleasedOnItsNextDeathStep)
    {
        for (const char16_t* name : {u"CapitalShipQuiet", u"FrigateQuiet"})
        {
            // Made and killed through the common Entity interfaces, so one body covers both
            // classes.
            Entity& ship = *world->Create(name);
            const int id = ship.GetEntityID();
            ship.GetIDamagePtr()->Kill(nullptr, true);
            world->DamageStep(0.01f);
            // A dead ship leaves the world when releases are processed, not within the damage
            // step. The reference must not be used after this, hence the lookup by ID.
            world->ProcessReleases();
            EXPECT_EQ(nullptr, world->Find(id));
        }
        capture.TakeAll();
    }

    TEST_F(ShipEntityTest, AnExplodingShipHidesItsWreckAndIsReleasedWhenTheExplosionHasRun)
    {
        Frigate& frigate = Make<Frigate>(u"FrigateBlast");
        const int id = frigate.GetEntityID();
        // Either alternative may have been drawn, so the duration is read from the explosion and
        // not assumed to be 4 s or 6 s.
        const float total = frigate.GetShipParts().GetExplosion().GetDef()->totalPlayTime;
        frigate.Kill(nullptr, true);
        EXPECT_TRUE(frigate.GetShipParts().GetExplosion().IsStarted());
        world->DamageStep(0.5f);
        EXPECT_FALSE(frigate.GetShipParts().IsHiddenByExplosion());
        // The two steps add up to 0.5 + 0.6 = 1.1 s, just past the 1 s at which the wreck is
        // hidden.
        world->DamageStep(0.6f);
        EXPECT_TRUE(frigate.GetShipParts().IsHiddenByExplosion());
        EXPECT_EQ(nullptr, frigate.UpdateMeshState(CameraID::Main));
        float elapsed = 1.1f;
        // Steps on while the explosion would still be running afterwards. For 4 s the loop ends at
        // 3.6, as 3.6 + 0.5 = 4.1 is past the end; for 6 s it ends at 5.6. The ship has to be
        // found after each of these steps, and the single step that follows must release it.
        while (elapsed + 0.5f < total)
        {
            world->DamageStep(0.5f);
            world->ProcessReleases();
            elapsed += 0.5f;
            ASSERT_NE(nullptr, world->Find(id)) << elapsed;
        }
        world->DamageStep(0.5f);
        world->ProcessReleases();
        EXPECT_EQ(nullptr, world->Find(id));
        capture.TakeAll();
    }

    TEST_F(ShipEntityTest, AMissingLevelMeshIsReportedAndTheShipGoesOn)
    {
        CapitalShip& ship = Make<CapitalShip>(u"CapitalShipBlast");
        CapitalShipDef& def = *static_cast<CapitalShipDef*>(ship.GetDef());
        // Added to the ship's definition after the ship is made, so the set-up below is the step
        // that meets the unknown mesh name.
        MeshNameInfo<10>& entry = def.changeMeshDef.meshNameInfos.AddEmpty();
        entry.meshName = u"NoSuchMesh";
        entry.criteriaType = MeshLevelSourceType::None;
        capture.TakeAll();
        ship.InitializeNewShip(0);
        const std::vector<std::u16string> texts = capture.TakeTexts();
        // The report carries the text of the condition that did not hold. It is searched for in
        // the list, so other reports of the set-up do not fail the test.
        EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), u"m_pMesh != NULL"));
        // The index of the entry is kept although no mesh was found, and the ship still has its
        // full hull of 100.
        EXPECT_EQ(0, ship.GetMeshIndexInUse());
        EXPECT_EQ(nullptr, ship.GetMesh());
        EXPECT_FALSE(ship.IsDead());
        EXPECT_EQ(100.0f, ship.GetCurrentHullPoints());
    }

    TEST_F(ShipEntityTest, ShipsSaveLoadAndSaveAlikeWithTheirSyncLines)
    {
        CapitalShip& ship = Make<CapitalShip>(u"CapitalShipBlast");
        ship.SetName(u"ShipA");
        ship.SetPlayerIndex(1, 0);
        // Values away from their starting state, such as a hull of 40 out of 100, so that a field
        // lost in the save would show.
        ship.SetCurrentHullPoints(40.0f);
        ship.AddExperience(5.0f);
        Frigate& frigate = Make<Frigate>(u"FrigateBlast");
        frigate.InitializeNewShip(2, 1);
        // Another entity as the target, so the save also has to carry a reference between the two
        // ships.
        frigate.SetTargetPlanet(&ship);
        frigate.Kill(nullptr, true);
        // The explosion is a quarter of a second in when the save is made, so a death in progress
        // is saved and loaded too.
        world->DamageStep(0.25f);
        capture.TakeAll();

        const std::string log = world->CaptureSyncLog();
        const size_t capital = log.find("Ba=");
        const size_t capitalState = log.find("ExP:");
        ASSERT_NE(std::string::npos, capital);
        ASSERT_NE(std::string::npos, capitalState);
        const size_t physics = log.find("SP: ", capital);
        // If the physics label were missing, physics would be npos, the largest size_t value, and
        // this comparison would fail as well.
        EXPECT_LT(physics, capitalState) << "the capital ship's lines: labelled, move, physics, then its own";
        EXPECT_NE(std::string::npos, log.find(" CM=-1\n")) << log;
        ExpectSaveLoadSave(*world);
        capture.TakeAll();
    }

    TEST_F(ShipEntityTest, ShipSyncLinesKeepTheirLabelsAndSeparators)
    {
        // Other machines' logs are compared line by line: the labels, their
        // order and the separators between them stay as they are.
        Make<CapitalShip>(u"CapitalShipBlast").SetPlayerIndex(1, 0);
        Make<Frigate>(u"FrigateBlast").InitializeNewShip(2, 1);
        capture.TakeAll();
        const std::string log = world->CaptureSyncLog();
        std::vector<std::string> masked;
        size_t start = 0;
        while (start < log.size())
        {
            // If the last line has no line break, end is npos: substr then takes the rest, and
            // start is set to the log's size, which ends the loop.
            const size_t end = log.find('\n', start);
            const std::string line = log.substr(start, end - start);
            start = end == std::string::npos ? log.size() : end + 1;
            // Searching backwards from position 0 can match at the start alone, so this keeps just
            // the lines that begin with the label.
            if (line.rfind("Ba=", 0) != 0)
            {
                continue;
            }
            std::string shape;
            for (size_t i = 0; i < line.size(); ++i)
            {
                // A minus sign counts as part of a number only directly after '=' and before a
                // digit. Reading line[i - 1] is in range, because the line begins with "Ba=" and
                // so cannot have a minus at index 0.
                const bool isNumber = std::isdigit(static_cast<unsigned char>(line[i])) ||
                                      (line[i] == '-' && i + 1 < line.size() &&
                                       std::isdigit(static_cast<unsigned char>(line[i + 1])) && line[i - 1] == '=');
                if (!isNumber)
                {
                    shape += line[i];
                }
                else if (shape.empty() || shape.back() != '#')
                {
                    shape += '#';
                }
            }
            masked.push_back(shape);
        }
        // The capital ship's line and the frigate's, in either order.
        std::sort(masked.begin(), masked.end());
        // After sorting the capital ship's line comes first, since its second label, "AC", sorts
        // before the frigate's "AT". The separators are uneven, " , " in some places and ", " in
        // others, and must match exactly as they stand.
        const std::vector<std::string> expected = {
            "Ba=# , AC=#, AM=# , AT=# , BO=# , BU=# , CA=# , DA=# , IF=# , F=# , HY=# , MR=# , MO=# , NA=# , OR=# , "
            "OD=# , PL=# , IR=# , SPh=# , SPa=#, SC=# , SU=# , WO=#",
            "Ba=# , AT=# , AC=# , AM=#, BO=# , BU=# , DA=# , IF=# , FO=# , HY=# , MR=# , MO=# , OR=# , OD=# , PL=# , "
            "IR=# , SC=#, SPh=# , SPa=# , SO=#, WO=# CM=#",
        };
        EXPECT_EQ(expected, masked) << log;
    }

    TEST_F(ShipEntityTest, ShipIconLayersCarryTheirItemTypeInTheShipsDisplayColour)
    {
        struct Row
        {
            const char16_t* ship;
            int kind;
            int itemType;
        };
        for (const Row& row : {Row{u"CapitalShipBlast", 0, 12}, Row{u"CapitalShipBlast", 1, 19},
                               Row{u"FrigateBlast", 0, 13}, Row{u"FrigateBlast", 1, 20}})
        {
            SCOPED_TRACE(::testing::Message() << "kind " << row.kind << " item " << row.itemType);
            Entity& ship = *world->Create(row.ship);
            ship.GetIPlayerOwnedPtr()->SetPlayerIndex(1, 0);
            // The painter is shared by all rows, so it is flushed before the icon of this row is
            // added.
            g_WindowPainter.Flush();
            LayeredItem list;
            IMainViewIcon::AddLayeredItemsForCamera(ship, list, CameraID::Main, row.kind, 0.5f);
            EXPECT_EQ(row.itemType, list.key);
            // Guards the index below: with an empty list, Size() - 1 would be -1.
            ASSERT_LT(0, list.subItems.Size());
            const BrushInfo* drawn = g_WindowPainter.GetBrushInfo(list.subItems[list.subItems.Size() - 1].index);
            ASSERT_NE(nullptr, drawn);
            // The same 0.5 that was passed for the icon, so the alpha channel is compared as well
            // as the colour.
            const Color expected = g_HUDColor.GetEntityDisplayColor(&ship, 0.5f);
            EXPECT_EQ((std::vector<float>{expected.r, expected.g, expected.b, expected.a}),
                      (std::vector<float>{drawn->colour.r, drawn->colour.g, drawn->colour.b, drawn->colour.a}));
            // Taking the reports here also empties the capture, so the check at the end of the
            // loop sees just the report of the kind 2 call.
            const std::vector<std::u16string> reports = capture.TakeTexts();
            EXPECT_EQ(reports.end(), std::find(reports.begin(), reports.end(), u"layeredItemInfo.m_UniqueID != -1"));

            LayeredItem other;
            // Kinds 0 and 1 are the ones that draw a layer. Kind 2 must add nothing and give
            // exactly one report.
            ship.GetIMainViewIconPtr()->AddLayeredItems(other, CameraID::Main, 2, 1.0f);
            EXPECT_EQ(0, other.subItems.Size());
            capture.Expect({u"false"});
        }
    }

    TEST_F(ShipEntityTest, AShipsExhaustAndEmpireWindowLineTakeItsOwnersColour)
    {
        for (const char16_t* name : {u"CapitalShipBlast", u"FrigateBlast"})
        {
            Entity& ship = *world->Create(name);
            ship.GetIPlayerOwnedPtr()->SetPlayerIndex(2, 0);
            // The first letter of the name decides the cast, so a name added to this list has to
            // begin with 'C' if, and only if, it belongs to a capital ship. A wrong static_cast
            // would be undefined behaviour.
            const ExhaustParticleEffect& exhaust = name[0] == u'C'
                                                       ? static_cast<CapitalShip&>(ship).GetShipParts().GetExhaust()
                                                       : static_cast<Frigate&>(ship).GetShipParts().GetExhaust();
            const Color exhaustColour = g_HUDColor.GetPlayerColor(2, 1.0f);
            EXPECT_EQ((std::vector<float>{exhaustColour.r, exhaustColour.g, exhaustColour.b, exhaustColour.a}),
                      (std::vector<float>{exhaust.GetColor().r, exhaust.GetColor().g, exhaust.GetColor().b,
                                          exhaust.GetColor().a}));
            const Color line = ship.GetIEmpireWindowPtr()->GetOwnerColor(0.25f);
            // The two colours come from different calls: the exhaust takes the player colour at
            // full alpha, the window line the display colour at the alpha it is asked for.
            const Color owner = g_HUDColor.GetPlayerDisplayColor(2, 0.25f);
            EXPECT_EQ((std::vector<float>{owner.r, owner.g, owner.b, owner.a}),
                      (std::vector<float>{line.r, line.g, line.b, line.a}));
        }
        capture.TakeAll();
    }

    TEST_F(ShipEntityTest, AFrigateBuildsSquadsAtTheDamageConstantsRateWhileItsOwnerKnowsOfEnemyDamageThere)
    {
        TestEntity& planet = world->Create(TestKind::Planet);
        Frigate& frigate = Make<Frigate>(u"FrigateBlast");
        frigate.InitializeNewShip(1, 0);
        frigate.SetParent(&planet);
        // The scalar is set before damage is known, so the 1 expected next shows that it has no
        // effect by itself.
        world->constants.enemyDPSSquadBuildRateScalar = -0.5f;
        EXPECT_EQ(1.0f, frigate.GetSquadBuildRateScalar()) << "no enemy damage known";

        // The owner's last sighting at the planet: enemies dealing damage.
        // The summary is filled from a saved one, as a loaded game fills it.
        FleetInfo& enemies = const_cast<FleetInfo&>(
            world->Knowledge(planet).Get(1).GetLastDetectedFleetInfoOfEnemyEntities());
        std::string saved = WriteTextBody(enemies, u"fleet");
        const size_t dps = saved.find("-dps 0.000000");
        ASSERT_NE(std::string::npos, dps);
        // 13 is the length of "-dps 0.000000", so the old value is replaced whole and the text
        // keeps its length.
        saved.replace(dps, 13, "-dps 4.000000");
        ASSERT_FALSE(ReadObjectDroppingItems(TEXT_FILE_HEADER + saved, enemies, u"fleet"));
        // Makes sure that the edited summary was really taken in, as otherwise the rates below
        // would fail for the wrong reason.
        ASSERT_TRUE(enemies.HasAny());

        // The rule is the same as for the weapon multipliers: -0.5 divides by 1.5, and 0.25 below
        // multiplies by 1.25.
        EXPECT_FLOAT_EQ(1.0f / 1.5f, frigate.GetSquadBuildRateScalar());
        world->constants.enemyDPSSquadBuildRateScalar = 0.25f;
        EXPECT_FLOAT_EQ(1.25f, frigate.GetSquadBuildRateScalar());
        // Another player's sighting says nothing of this owner's.
        frigate.SetPlayerIndex(2, 0);
        EXPECT_EQ(1.0f, frigate.GetSquadBuildRateScalar());
        capture.TakeAll();
    }

    TEST_F(ShipEntityTest, ACargoFrigateHidesItsIconWithTheSettingAndLeavesItsLoadToItsKiller)
    {
        Frigate& cargo = Make<Frigate>(u"FrigateQuiet");
        // Both cargo values go into the "FrigateQuiet" record before the set-up. The warship is
        // made from "FrigateBlast", so it does not become a cargo ship.
        static_cast<FrigateDef*>(cargo.GetDef())->cargoShipDef.cargoType = CargoType::TradeCredits;
        static_cast<FrigateDef*>(cargo.GetDef())->cargoShipDef.maxCargoCapacity = 30.0f;
        cargo.InitializeNewShip(1, 0);
        Frigate& warship = Make<Frigate>(u"FrigateBlast");
        warship.InitializeNewShip(1, 0);
        g_Settings.SetBool(Settings::Index::ShowCargoShipMainViewIcons, false);
        EXPECT_FALSE(cargo.IsIconVisible(CameraID::Main));
        // The warship's answer is recorded instead of assumed, because the test is about whether
        // the setting changes it, not about what it is.
        const bool warshipShown = warship.IsIconVisible(CameraID::Main);
        // The settings are global and outlast this test, which leaves this one switched on.
        g_Settings.SetBool(Settings::Index::ShowCargoShipMainViewIcons, true);
        EXPECT_EQ(warshipShown, warship.IsIconVisible(CameraID::Main)) << "the setting hides cargo ships only";

        TestEntity& killer = world->Create(TestKind::Frigate);
        killer.SetPlayerIndex(2, 0);
        // Read just before the kill, so the gain is measured against whatever the player holds
        // already.
        const float before = world->Player(2).GetResourceAmount(Resource::Credits);
        cargo.Kill(&killer, true);
        // The full capacity of 30 goes to player 2, the owner of the killer, in credits, as the
        // cargo type is TradeCredits.
        EXPECT_FLOAT_EQ(before + 30.0f, world->Player(2).GetResourceAmount(Resource::Credits));
        capture.TakeAll();
    }
}

namespace Kvar::Test
{
    // Both ship classes through the world's ticks: a capital ship's hits take
    // a frigate apart; a save taken mid-fight loads back alike; the kill is
    // the capital ship's; the wreck explodes and leaves the world, and the
    // world without it saves and loads alike again.
    TEST_F(ShipEntityTest, ACapitalShipDestroysAFrigateThatExplodesAndLeavesTheWorld)
    {
        CapitalShip& capital = Make<CapitalShip>(u"CapitalShipBlast");
        capital.InitializeNewShip(0);
        Frigate& frigate = Make<Frigate>(u"FrigateBlast");
        frigate.InitializeNewShip(1, 0);
        // Kept now, because the reference is no longer valid once the wreck has been released.
        const int frigateID = frigate.GetEntityID();
        const DamageInfo hit(AttackType::ANTIHEAVY, DamageAffectType::AFFECTS_SHIELDS_AND_HULL,
                             DamageApplyType::BACKLOADED, DamageType::PHYSICAL, WeaponClassType::GAUSS, 60.0f);
        capture.TakeAll();

        frigate.ReceiveDamage(nullptr, nullptr, &capital, hit, 0.0f, 0.0f, true, true, true);
        world->Tick();
        world->Tick();
        // The first hit of 60 takes the hull from 100 to 40. It is checked two ticks after
        // ReceiveDamage, so the test does not rely on the damage being applied within the call.
        EXPECT_FLOAT_EQ(40.0f, frigate.GetCurrentHullPoints());
        EXPECT_FALSE(frigate.IsDead());
        ExpectSaveLoadSave(*world);

        // The second hit of 60 is more than the 40 points left, so this one kills.
        frigate.ReceiveDamage(nullptr, nullptr, &capital, hit, 0.0f, 0.0f, true, true, true);
        world->Tick();
        world->Tick();
        ASSERT_TRUE(frigate.IsDead());
        EXPECT_TRUE(frigate.GetShipParts().GetExplosion().IsStarted());
        // The capital ship was passed as the source of both hits, so the kill must appear in its
        // statistics.
        EXPECT_EQ(1.0f, capital.GetStat(UnitStatType::NumFrigatesKilled));
        // The longer alternative plays 6 s.
        world->TickUntil(g_TimeSystem.GetGameSeconds() + 7.0);
        EXPECT_EQ(nullptr, world->Find(frigateID));
        EXPECT_EQ(&capital, world->Find(capital.GetEntityID()));
        EXPECT_FALSE(capital.IsDead());
        // Saved again without the frigate, to show that nothing left in the world, such as the
        // capital ship's record of the fight, still needs the released ship.
        ExpectSaveLoadSave(*world);
        capture.TakeAll();
    }
}
