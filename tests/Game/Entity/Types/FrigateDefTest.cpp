/*
 * Checks that a frigate definition turns its one set of weapons into a scaled copy per weapon
 * level while the set itself stays unscaled. NewFrigate builds such a definition in code. The
 * first test writes it to a file, then reads and rewrites it in turn, in text and in binary form,
 * comparing the level copies after each read and the whole file after each write. The second test
 * skips the files and expands the levels by a direct call.
 */
#include "Game/Entity/Types/FrigateDef.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Kvar
{
    namespace
    {
        // Expected values are these numbers times a level's factor, so a damage factor of 3 gives
        // 30 in front and 12 on the left. The two damages differ, so a bank that took the other's
        // value would show.
        constexpr float FRONT_DAMAGE = 10.0f;
        constexpr float SIDE_DAMAGE = 4.0f;
        constexpr float COOLDOWN = 2.0f;

        // The array's size is part of the parameter type, so a table is given one value for each
        // of the three levels, with index 0 as level 0.
        void SetLevels(BuffLevelFloatTable& table, const float (&values)[3])
        {
            for (int level = 0; level < 3; ++level)
            {
                table.SetValue(level, values[level]);
            }
        }

        // A frigate with one autocannon firing forward and to the left.
        std::unique_ptr<FrigateDef> NewFrigate(bool hasWeaponLevels, const float (&damage)[3],
                                               const float (&cooldown)[3])
        {
            auto frigate = std::make_unique<FrigateDef>();
            IWeaponDefinition weapon;
            weapon.m_WeaponType = WeaponType::Projectile;
            weapon.m_DamageEnums = DamageInfoEnums(AttackType::ANTIMEDIUM, DamageAffectType::AFFECTS_SHIELDS_AND_HULL,
                                                   DamageApplyType::BACKLOADED, DamageType::PHYSICAL,
                                                   WeaponClassType::AUTOCANNON);
            weapon.m_DamagePerBank[WeaponBank::FRONT] = FRONT_DAMAGE;
            weapon.m_DamagePerBank[WeaponBank::BACK] = 0.0f;
            weapon.m_DamagePerBank[WeaponBank::LEFT] = SIDE_DAMAGE;
            weapon.m_DamagePerBank[WeaponBank::RIGHT] = 0.0f;
            weapon.m_PreBuffCooldownTime = COOLDOWN;
            weapon.m_Range = 3000.0f;
            weapon.m_TravelSpeed = 1500.0f;
            weapon.m_FireConstraintType = WeaponAvailabilityType::CanAlwaysFire;
            weapon.m_weaponEffectsDef.weaponType = WeaponType::Projectile;
            frigate->weaponOwnerDef.m_weaponDefs.Add(weapon);
            frigate->weaponOwnerDef.m_FiringAlignmentType = FiringAlignmentType::Default;
            frigate->damageDef.armorType = ArmorType::Light;
            frigate->rigidBodyDef.SetMass(50.0f);
            frigate->hasWeaponLevels = hasWeaponLevels;
            // The factors are stored even when hasWeaponLevels is off. The first case needs this:
            // its 5, 6 and 7 must then be ignored and leave each level with a factor of 1.
            SetLevels(frigate->m_weaponDamageMult, damage);
            SetLevels(frigate->m_weaponCooldownMult, cooldown);
            // The levels are not expanded yet. Reading a file does that in the first test, and the
            // second test calls ExpandWeaponLevels itself.
            return frigate;
        }
    }

    TEST(FrigateDef, WeaponLevelsAreScaledCopiesAndTheFileKeepsTheWeaponsAsRead)
    {
        struct Case
        {
            const char* name;
            bool hasWeaponLevels;
            float damage[3];
            float cooldown[3];
            // The factors the levels get: 1 throughout without weapon levels.
            float expectedDamage[3];
            float expectedCooldown[3];
            // Each read reports both level-0 factors.
            bool reportsLevelZero;
        };
        const Case cases[] = {
            {"no weapon levels: three equal levels, no multiplier keys",
             false,
             {5.0f, 6.0f, 7.0f},
             {5.0f, 6.0f, 7.0f},
             {1.0f, 1.0f, 1.0f},
             {1.0f, 1.0f, 1.0f},
             false},
            {"damage 1, 2, 3 and faster cooldowns",
             true,
             {1.0f, 2.0f, 3.0f},
             {1.0f, 0.5f, 0.25f},
             {1.0f, 2.0f, 3.0f},
             {1.0f, 0.5f, 0.25f},
             false},
            // A level-0 factor other than 1 is a data error: reported on every
            // read and applied to level 0, but the file's own weapons are what
            // is written, so conversions never compound it.
            {"level-0 factors other than 1",
             true,
             {2.0f, 4.0f, 6.0f},
             {0.5f, 0.5f, 0.5f},
             {2.0f, 4.0f, 6.0f},
             {0.5f, 0.5f, 0.5f},
             true},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            // Made before the definition is built, so a report raised while building or writing it
            // counts against the case too.
            Kvar::Test::ReportCapture capture;
            const std::unique_ptr<FrigateDef> original = NewFrigate(c.hasWeaponLevels, c.damage, c.cooldown);

            const std::string body = Kvar::Test::WriteTextBody(*original, u"Frigate");
            // The tab and the line end tie the search to a whole key line. The check works both
            // ways: the key must be there with weapon levels and absent without them.
            EXPECT_EQ(c.hasWeaponLevels, body.find("\tweaponDamageMult\r\n") != std::string::npos);
            EXPECT_EQ(c.hasWeaponLevels, body.find("\tweaponCooldownMult\r\n") != std::string::npos);

            for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
            {
                SCOPED_TRACE(form == ArchiveForm::Text ? "text" : "binary");
                // The reference for both rounds below: each rewritten file must equal it in full.
                const std::string file = Kvar::Test::WriteArchiveFile(*original, u"Frigate", form, false);
                // Each conversion reads the previous one's output.
                std::string converted = file;
                for (int conversion = 0; conversion < 2; ++conversion)
                {
                    // A new definition for each round, so nothing from the previous read can hide
                    // a value that was not read.
                    FrigateDef read;
                    Kvar::Test::ReadArchiveFile(converted, read, u"Frigate", false);
                    if (c.reportsLevelZero)
                    {
                        // The two expected reports are dealt with here, so that the ExpectNone
                        // below fails only on further ones.
                        capture.ExpectWhat({u"The weapons' damage factor at level 0 is not 1; it is applied to them.\n",
                                            u"The weapons' cooldown factor at level 0 is not 1; it is applied to them.\n"});
                    }
                    capture.ExpectNone();
                    for (int level = 0; level < FrigateDef::WEAPON_LEVEL_COUNT; ++level)
                    {
                        // GetWeaponOwnerDef gives the scaled copy for a level, while the
                        // weaponOwnerDef member used further down holds the weapons as read. In
                        // the second case level 2 expects 10 * 3 = 30 in front and a cooldown of 2
                        // * 0.25 = 0.5.
                        const IWeaponDefinition& weapon = read.GetWeaponOwnerDef(level).m_weaponDefs[0];
                        EXPECT_FLOAT_EQ(FRONT_DAMAGE * c.expectedDamage[level],
                                        weapon.m_DamagePerBank[WeaponBank::FRONT])
                            << "level " << level;
                        EXPECT_FLOAT_EQ(SIDE_DAMAGE * c.expectedDamage[level], weapon.m_DamagePerBank[WeaponBank::LEFT])
                            << "level " << level;
                        EXPECT_EQ(0.0f, weapon.m_DamagePerBank[WeaponBank::BACK]) << "level " << level;
                        EXPECT_FLOAT_EQ(COOLDOWN * c.expectedCooldown[level], weapon.m_PreBuffCooldownTime)
                            << "level " << level;
                    }
                    const IWeaponDefinition& asRead = read.weaponOwnerDef.m_weaponDefs[0];
                    // Compared exactly, since no factor may have touched these values, not even
                    // the level-0 factor.
                    EXPECT_EQ(FRONT_DAMAGE, asRead.m_DamagePerBank[WeaponBank::FRONT]);
                    EXPECT_EQ(COOLDOWN, asRead.m_PreBuffCooldownTime);

                    // Were the scaled weapons written instead, a level-0 damage factor of 2 would
                    // turn the front damage of 10 into 20 in the first round and 40 in the second.
                    converted = Kvar::Test::WriteArchiveFile(read, u"Frigate", form, false);
                    EXPECT_EQ(file, converted) << "conversion " << conversion;
                }
            }
            capture.ExpectNone();
        }
    }

    TEST(FrigateDef, ExpandingAFrigateBuiltInCodeGivesItsWeaponLevels)
    {
        Kvar::Test::ReportCapture capture;
        // Both level-0 factors are 1, so the expansion has nothing to report.
        const std::unique_ptr<FrigateDef> frigate = NewFrigate(true, {1.0f, 2.0f, 3.0f}, {1.0f, 1.0f, 0.5f});
        frigate->ExpandWeaponLevels();
        const IWeaponDefinition& levelTwo = frigate->GetWeaponOwnerDef(2).m_weaponDefs[0];
        EXPECT_EQ(3.0f * FRONT_DAMAGE, levelTwo.m_DamagePerBank[WeaponBank::FRONT]);
        EXPECT_EQ(0.5f * COOLDOWN, levelTwo.m_PreBuffCooldownTime);
        // The source weapon must still have its 10 after level 2 got 30.
        EXPECT_EQ(FRONT_DAMAGE, frigate->weaponOwnerDef.m_weaponDefs[0].m_DamagePerBank[WeaponBank::FRONT]);
        capture.ExpectNone();
    }
}
