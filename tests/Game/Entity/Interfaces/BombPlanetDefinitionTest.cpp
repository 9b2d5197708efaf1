/*
 * Checks the text form of a planet bombing part: which keys it writes, in which order, and how
 * much of a record it reads. Two flags steer the format. canBomb decides whether anything follows
 * it, and hasBombingLevels decides whether damage and population are written as one number or as a
 * table of levels. The tests build a part or a text, pass it through the part text helpers and
 * compare both directions, while a report capture makes sure that nothing is reported on the way.
 */
#include "Game/Entity/Interfaces/IBombPlanetDefinition.h"

#include "Game/Entity/Interfaces/PartText.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        // Unindented "\n" lines as a file's body with its CR LF endings.
        std::string Body(const std::string& lines)
        {
            std::string body;
            for (char c : lines)
            {
                body += c == '\n' ? std::string("\r\n") : std::string(1, c);
            }
            // The last line ending is added here, so callers leave it off: "a\nb" becomes
            // "a\r\nb\r\n". Text that already ended in a newline would get an empty line at its
            // end.
            return body + "\r\n";
        }

        // The effects block that closes a bomber's text, shared by the written and the read cases.
        // Tabs give the nesting depth, and a sound list starts with its count, so a list of 0 has
        // no sound lines. There is no newline at the end because Body adds it. Being a
        // std::string, it can be appended to the literals with +.
        const std::string EFFECTS_LINES = "bombEffectsDef\n"
                                          "\tweaponType \"Projectile\"\n"
                                          "\tburstCount 1\n"
                                          "\tburstDelay 0.000000\n"
                                          "\tmuzzleEffectName \"\"\n"
                                          "\tmuzzleSoundMinRespawnTime 0.000000\n"
                                          "\tmuzzleSounds\n"
                                          "\t\tsoundCount 0\n"
                                          "\thitEffectName \"Bomb_Hit\"\n"
                                          "\thitHullEffectSounds\n"
                                          "\t\tsoundCount 1\n"
                                          "\t\tsound \"BOMB_IMPACT\"\n"
                                          "\thitShieldsEffectSounds\n"
                                          "\t\tsoundCount 0\n"
                                          "\tprojectileTravelEffectName \"Bomb_Travel\"";
    }

    TEST(IBombPlanetDefinition, ABomberWritesEveryKeyInOrderAndComesBackUnchanged)
    {
        Kvar::Test::ReportCapture capture;
        IBombPlanetDefinition bomber;
        bomber.canBomb = true;
        // With this flag on, both tables must come out as three Level lines; with it off they
        // would be single numbers.
        bomber.hasBombingLevels = true;
        // The values here have exact binary fractions, such as 0.75 and 1.25, so printing six
        // decimals loses nothing and the part can come back equal.
        bomber.baseDamage.SetValue(0, 40.0f);
        bomber.baseDamage.SetValue(1, 55.0f);
        bomber.baseDamage.SetValue(2, 70.0f);
        bomber.basePopulationKilled.SetValue(0, 0.5f);
        bomber.basePopulationKilled.SetValue(1, 0.75f);
        bomber.basePopulationKilled.SetValue(2, 1.25f);
        bomber.bombingFreqTime = 8.0f;
        bomber.baseRange = 3500.0f;
        bomber.bombTransitTime = 2.5f;
        bomber.bombEffectCount = 4;
        bomber.bombEffectAngleVariance = 15.0f;
        bomber.bombEffectsDef.weaponType = WeaponType::Projectile;
        bomber.bombEffectsDef.burstCount = 1;
        bomber.bombEffectsDef.hitEffectName.SetName(u"Bomb_Hit");
        // One added sound has to give "soundCount 1" and a sound line below it. The muzzle and
        // shield lists stay empty and must still write their count of 0.
        bomber.bombEffectsDef.hitHullEffectSounds.Add(SoundID(u"BOMB_IMPACT"));
        bomber.bombEffectsDef.projectileTravelEffectName.SetName(u"Bomb_Travel");
        Kvar::Test::ExpectPartFile(bomber, "canBomb TRUE\n"
                                           "hasBombingLevels TRUE\n"
                                           "baseDamage\n"
                                           "\tLevel:0 40.000000\n"
                                           "\tLevel:1 55.000000\n"
                                           "\tLevel:2 70.000000\n"
                                           "basePopulationKilled\n"
                                           "\tLevel:0 0.500000\n"
                                           "\tLevel:1 0.750000\n"
                                           "\tLevel:2 1.250000\n"
                                           "bombingFreqTime 8.000000\n"
                                           "baseRange 3500.000000\n"
                                           "bombTransitTime 2.500000\n"
                                           "bombEffectCount 4\n"
                                           "bombEffectAngleVariance 15.000000\n" +
                                               EFFECTS_LINES);
        capture.ExpectNone();
    }

    TEST(IBombPlanetDefinition, LevelTablesAreObjectsWithLevelsAndPlainNumbersWithout)
    {
        struct Case
        {
            const char* name;
            std::string lines;
            // Both arrays are indexed up to LEVEL_COUNT in the loop below, so their length has to
            // follow that constant.
            float damage[3];
            float population[3];
        };
        // What follows the two tables in a part that can bomb. The last case leaves it out,
        // because a FALSE flag ends the part.
        const std::string tail = "bombingFreqTime 10.000000\n"
                                 "baseRange 2000.000000\n"
                                 "bombTransitTime 1.000000\n"
                                 "bombEffectCount 0\n"
                                 "bombEffectAngleVariance 0.000000\n" +
                                 EFFECTS_LINES;
        const Case cases[] = {
            {"one number fills every level",
             "canBomb TRUE\n"
             "hasBombingLevels FALSE\n"
             "baseDamage 40.000000\n"
             "basePopulationKilled 0.250000\n" +
                 tail,
             {40.0f, 40.0f, 40.0f},
             {0.25f, 0.25f, 0.25f}},
            {"each level its own number",
             "canBomb TRUE\n"
             "hasBombingLevels TRUE\n"
             "baseDamage\n"
             "\tLevel:0 10.000000\n"
             "\tLevel:1 20.000000\n"
             "\tLevel:2 30.000000\n"
             "basePopulationKilled\n"
             "\tLevel:0 1.000000\n"
             "\tLevel:1 0.000000\n"
             "\tLevel:2 3.000000\n" +
                 tail,
             {10.0f, 20.0f, 30.0f},
             {1.0f, 0.0f, 3.0f}},
            // Nothing after the flag belongs to the part: the keys that follow
            // in a record are left for the record.
            {"no bombing stores the flag alone", "canBomb FALSE", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            Kvar::Test::ReportCapture capture;
            IBombPlanetDefinition read;
            EXPECT_TRUE(Kvar::Test::ReadPartText(Body(c.lines), read));
            // In the flat case the single 40 has to be found at levels 0, 1 and 2, so code that
            // asks for a level needs no check of the flag.
            for (int level = 0; level < BuffLevelFloatTable::LEVEL_COUNT; ++level)
            {
                EXPECT_EQ(c.damage[level], read.baseDamage.GetValue(level)) << "level " << level;
                EXPECT_EQ(c.population[level], read.basePopulationKilled.GetValue(level)) << "level " << level;
            }
            // Written back as read, in the same form.
            EXPECT_EQ(Kvar::Test::PartTextOf(c.lines), Kvar::Test::PartText(read));
            Kvar::Test::ExpectArchiveRoundTrip(read, u"Part");
            capture.ExpectNone();
        }
    }

    TEST(IBombPlanetDefinition, ANonBomberLeavesTheFollowingKeysUnread)
    {
        Kvar::Test::ReportCapture capture;
        IBombPlanetDefinition part;
        // Starts at 0, so that the 99 expected below can have come from the file alone.
        float after = 0.0f;
        // The lambda stands in for a record: it reads the part and then a key of its own from the
        // same archive. That key has the name of one of the part's own keys, so a part that read
        // on after the FALSE flag would take the 99 itself.
        EXPECT_TRUE(Kvar::Test::ReadPartText(Body("canBomb FALSE\nbaseRange 99.000000"), [&](Archive& archive) {
            part.Read(archive);
            archive.ReadFloat(u"baseRange", after);
        }));
        EXPECT_FALSE(part.canBomb);
        // The part keeps its default of 0, while the record's variable gets the value.
        EXPECT_EQ(0.0f, part.baseRange);
        EXPECT_EQ(99.0f, after);
        capture.ExpectNone();
    }
}
