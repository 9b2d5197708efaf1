/*
 * Checks how weapons and their owner are written as text, read back and judged. MakeWeapon builds
 * a weapon whose values agree with its type, so a test changes just what it is about. Reading an
 * owner also derives values from its weapons, such as the firing alignment, the primary attack
 * type and whether one of them can fire at fighters; ReadBack takes an owner through that path
 * into a fresh one. The other tests cover the keys that depend on type and constraint, odd values
 * that are reported but kept, the angle's unit, and a list with one weapon too many.
 */
#include "Game/Entity/Interfaces/IWeaponOwnerDefinition.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // The attack type, the bank damages and the cooldown are parameters because the primary
        // attack type is worked out from them. The other values are fixed and chosen so that
        // reading the weapon back gives no report.
        IWeaponDefinition MakeWeapon(WeaponType::Enum type, AttackType::Enum attackType, float front, float back,
                                     float left, float right, float cooldown)
        {
            IWeaponDefinition weapon;
            weapon.m_WeaponType = type;
            weapon.m_DamageEnums = DamageInfoEnums(attackType, DamageAffectType::AFFECTS_SHIELDS_AND_HULL,
                                                   DamageApplyType::BACKLOADED, DamageType::PHYSICAL,
                                                   WeaponClassType::AUTOCANNON);
            weapon.m_DamagePerBank[WeaponBank::FRONT] = front;
            weapon.m_DamagePerBank[WeaponBank::BACK] = back;
            weapon.m_DamagePerBank[WeaponBank::LEFT] = left;
            weapon.m_DamagePerBank[WeaponBank::RIGHT] = right;
            weapon.m_PreBuffCooldownTime = cooldown;
            weapon.m_Range = 5000.0f;
            // Reading reports a beam with a travel speed above 0 and a missile or projectile
            // without one, so the speed has to follow the type.
            weapon.m_TravelSpeed = type == WeaponType::Beam ? 0.0f : 1500.0f;
            weapon.m_FireConstraintType = WeaponAvailabilityType::CanAlwaysFire;
            // The effects carry a weapon type of their own, and reading reports it when it differs
            // from the weapon's.
            weapon.m_weaponEffectsDef.weaponType = type;
            return weapon;
        }

        // Writes the owner, reads the text back into a fresh owner.
        void ReadBack(IWeaponOwnerDefinition& owner, IWeaponOwnerDefinition& fresh)
        {
            // The derived members are filled by the read, so tests look at the fresh owner and not
            // at the one that was written.
            const std::string text = Kvar::Test::WriteArchiveFile(owner, u"owner", ArchiveForm::Text, false);
            Kvar::Test::ReadArchiveFile(text, fresh, u"owner", false);
        }
    }

    TEST(IWeaponDefinition, KeysFollowTheFireConstraintAndTheWeaponType)
    {
        Kvar::Test::ReportCapture capture;
        IWeaponDefinition weapon = MakeWeapon(WeaponType::Missile, AttackType::ANTIHEAVY, 10.0f, 0.0f, 0.0f, 0.0f, 2.0f);
        // This constraint is what brings the requiredStarBaseWeaponLevel key into the text, right
        // after the constraint itself.
        weapon.m_FireConstraintType = WeaponAvailabilityType::StarBaseUpgradeLevel;
        weapon.m_RequiredStarBaseWeaponLevel = 2;
        weapon.m_weaponEffectsDef.missileTravelEffectName.SetName(u"Trail");
        weapon.m_weaponEffectsDef.muzzleSounds.Add(SoundID(u"Launch"));
        // The missile keys close the effects block, and no beam keys appear. The text is compared
        // whole, so a key that is added, moved or renamed shows up here.
        EXPECT_EQ("Weapon\r\n"
                  "\tWeaponType \"Missile\"\r\n"
                  "\tdamageEnums\r\n"
                  "\t\tAttackType \"ANTIHEAVY\"\r\n"
                  "\t\tDamageAffectType \"AFFECTS_SHIELDS_AND_HULL\"\r\n"
                  "\t\tDamageApplyType \"BACKLOADED\"\r\n"
                  "\t\tDamageType \"PHYSICAL\"\r\n"
                  "\t\tWeaponClassType \"AUTOCANNON\"\r\n"
                  "\tDamagePerBank:FRONT 10.000000\r\n"
                  "\tDamagePerBank:BACK 0.000000\r\n"
                  "\tDamagePerBank:LEFT 0.000000\r\n"
                  "\tDamagePerBank:RIGHT 0.000000\r\n"
                  "\tRange 5000.000000\r\n"
                  "\tPreBuffCooldownTime 2.000000\r\n"
                  "\tCanFireAtFighter FALSE\r\n"
                  "\tSynchronizedTargeting FALSE\r\n"
                  "\tPointStaggerDelay 0.000000\r\n"
                  "\tTravelSpeed 1500.000000\r\n"
                  "\tDuration 0.000000\r\n"
                  "\tfireConstraintType \"StarBaseUpgradeLevel\"\r\n"
                  "\trequiredStarBaseWeaponLevel 2\r\n"
                  "\tWeaponEffects\r\n"
                  "\t\tweaponType \"Missile\"\r\n"
                  "\t\tburstCount 0\r\n"
                  "\t\tburstDelay 0.000000\r\n"
                  "\t\tmuzzleEffectName \"\"\r\n"
                  "\t\tmuzzleSoundMinRespawnTime 0.000000\r\n"
                  "\t\tmuzzleSounds\r\n"
                  "\t\t\tsoundCount 1\r\n"
                  "\t\t\tsound \"Launch\"\r\n"
                  "\t\thitEffectName \"\"\r\n"
                  "\t\thitHullEffectSounds\r\n"
                  "\t\t\tsoundCount 0\r\n"
                  "\t\thitShieldsEffectSounds\r\n"
                  "\t\t\tsoundCount 0\r\n"
                  "\t\tmissileTravelEffectName \"Trail\"\r\n"
                  "\t\tmissileStartTurningDistance 0.000000\r\n"
                  "\t\tmissileSlowTurnRate 0.000000\r\n"
                  "\t\tmissileMaxSlowTurnTime 0.000000\r\n",
                  Kvar::Test::WriteTextBody(weapon, u"Weapon"));
        Kvar::Test::ExpectArchiveRoundTrip(weapon, u"Weapon");
        capture.ExpectNone();
    }

    TEST(IWeaponDefinition, ResearchConstraintCarriesPrerequisitesAndBeamsTheirLook)
    {
        Kvar::Test::ReportCapture capture;
        IWeaponDefinition weapon = MakeWeapon(WeaponType::Beam, AttackType::ANTIMEDIUM, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
        weapon.m_FireConstraintType = WeaponAvailabilityType::Research;
        // One entry is enough to see that the list takes part in the round trip below.
        weapon.m_ResearchPrerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"BeamTech"), 1));
        weapon.m_weaponEffectsDef.beamGlowTextureName = u"Glow";
        weapon.m_weaponEffectsDef.beamCoreColor = Color(1.0f, 0.5f, 0.25f, 1.0f);
        const std::string body = Kvar::Test::WriteTextBody(weapon, u"Weapon");
        // The prerequisites must come directly after the constraint, as the reader learns from the
        // constraint whether to expect them.
        EXPECT_NE(std::string::npos, body.find("\tfireConstraintType \"Research\"\r\n\tresearchPrerequisites\r\n"));
        EXPECT_NE(std::string::npos, body.find("\t\tbeamGlowTextureName \"Glow\"\r\n"));
        // No key of a beam weapon may contain the word missile, so none of the missile settings
        // are written for it.
        EXPECT_EQ(std::string::npos, body.find("missile"));
        Kvar::Test::ExpectArchiveRoundTrip(weapon, u"Weapon");
        capture.ExpectNone();
    }

    // What is odd for the weapon type is said once each, in words, after the
    // value; the values are written back as read.
    TEST(IWeaponDefinition, ReadChecksValuesAgainstTheWeaponType)
    {
        struct Row
        {
            const char* name;
            WeaponType::Enum type;
            // Makes the odd change to an otherwise consistent weapon. The lambdas in the table
            // capture nothing, so they convert to this plain function pointer.
            void (*change)(IWeaponDefinition&);
            std::vector<std::u16string> reports;
        };
        const Row rows[] = {
            {"a still projectile with a beam's look", WeaponType::Projectile,
             [](IWeaponDefinition& w) {
                 // Two separate faults in one weapon: each must give its own report, and the first
                 // must not hide the second.
                 w.m_TravelSpeed = 0.0f;
                 w.m_weaponEffectsDef.weaponType = WeaponType::Beam;
             },
             {u"A missile or projectile weapon has no travel speed above 0 (kept as read).\n",
              u"A weapon's effects are of another weapon type than the weapon (kept as read).\n"}},
            {"a travelling beam that ends before it starts", WeaponType::Beam,
             [](IWeaponDefinition& w) {
                 w.m_TravelSpeed = 10.0f;
                 w.m_Duration = -1.0f;
             },
             {u"A beam weapon has a travel speed above 0 (kept as read).\n",
              u"A beam weapon has a duration below 0 (kept as read).\n"}},
            {"a missile that lasts and staggers back", WeaponType::Missile,
             [](IWeaponDefinition& w) {
                 // The duration is set first, but the stagger delay is reported first: the order
                 // comes from the checks in the read, not from these lines.
                 w.m_Duration = 2.0f;
                 w.m_PointStaggerDelay = -0.5f;
             },
             {u"A weapon's point stagger delay is below 0 (kept as read).\n",
              u"A missile or projectile weapon has a duration above 0 (kept as read).\n"}},
            {"no fire constraint", WeaponType::Projectile,
             [](IWeaponDefinition& w) { w.m_FireConstraintType = WeaponAvailabilityType::Invalid; },
             {u"A weapon's fire constraint names no constraint (kept as read).\n"}},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.name);
            Kvar::Test::ReportCapture capture;
            // Built anew for each row, so the reports come from that row's change alone.
            IWeaponDefinition weapon = MakeWeapon(row.type, AttackType::ANTIHEAVY, 1.0f, 0, 0, 0, 1.0f);
            row.change(weapon);
            const std::string text = Kvar::Test::WriteArchiveFile(weapon, u"Weapon", ArchiveForm::Text, false);
            IWeaponDefinition fresh;
            Kvar::Test::ReadArchiveFile(text, fresh, u"Weapon", false);
            // The whole list is compared, so an extra report, a repeated one or a different order
            // fails as well.
            EXPECT_EQ(row.reports, capture.TakeWhats());
            // The odd values survive: writing the weapon that was read gives the same text again,
            // so nothing was silently corrected.
            EXPECT_EQ(text, Kvar::Test::WriteArchiveFile(fresh, u"Weapon", ArchiveForm::Text, false));
        }
    }

    TEST(IWeaponOwnerDefinition, AlignmentAndPrimaryAttackTypeAreDerivedFromTheWeapons)
    {
        struct Row
        {
            const char* name;
            // Damage of the single weapon in each bank, handed to MakeWeapon in this order.
            float front, back, left, right;
            FiringAlignmentType::Enum expected;
            AttackType::Enum primary;
        };
        // A tie between front and back still counts as front (5 and 5 give Default), while 6 at
        // the back against 5 gives BroadSide. Without any damage the alignment is BroadSide and
        // there is no primary attack type.
        const Row rows[] = {
            {"front", 10, 0, 0, 0, FiringAlignmentType::Default, AttackType::ANTIHEAVY},
            {"sides only", 0, 0, 10, 10, FiringAlignmentType::BroadSide, AttackType::ANTIHEAVY},
            {"tie front and back", 5, 5, 0, 0, FiringAlignmentType::Default, AttackType::ANTIHEAVY},
            {"back beats front", 5, 6, 0, 0, FiringAlignmentType::BroadSide, AttackType::ANTIHEAVY},
            {"no damage", 0, 0, 0, 0, FiringAlignmentType::BroadSide, AttackType::Invalid},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.name);
            Kvar::Test::ReportCapture capture;
            IWeaponOwnerDefinition owner;
            // The file says Default in every row, so a BroadSide after the read can only have been
            // derived from the weapons.
            owner.m_FiringAlignmentType = FiringAlignmentType::Default;
            owner.m_weaponDefs.Add(
                MakeWeapon(WeaponType::Beam, AttackType::ANTIHEAVY, row.front, row.back, row.left, row.right, 2.0f));
            IWeaponOwnerDefinition fresh;
            ReadBack(owner, fresh);
            EXPECT_EQ(row.expected, fresh.m_FiringAlignmentType);
            EXPECT_EQ(row.primary, fresh.m_PrimaryAttackType);
            // Derived values are never stored: the read-back owner writes what it read.
            const std::string body = Kvar::Test::WriteTextBody(fresh, u"owner");
            // Holds in the BroadSide rows too: the owner keeps the value it read apart from the
            // one it derived, and writes the former.
            EXPECT_NE(std::string::npos, body.find("\tfiringAlignmentType \"Default\"\r\n"));
            Kvar::Test::ExpectArchiveRoundTrip(fresh, u"owner");
            capture.ExpectNone();
        }
    }

    TEST(IWeaponOwnerDefinition, PrimaryAttackTypeSumsEachTypesDamagePerSecondAndTiesGoLow)
    {
        Kvar::Test::ReportCapture capture;
        IWeaponOwnerDefinition owner;
        // 20 per second of ANTIMEDIUM in two weapons against 20 of ANTILIGHT in one: the lower value wins.
        owner.m_weaponDefs.Add(MakeWeapon(WeaponType::Beam, AttackType::ANTIMEDIUM, 10, 0, 0, 0, 1.0f));
        // Two banks of 20 in 2 seconds: (20 + 20) / 2 = 20 per second. Without dividing by the
        // cooldown this weapon would count as 40 and win outright instead of tying.
        owner.m_weaponDefs.Add(MakeWeapon(WeaponType::Beam, AttackType::ANTILIGHT, 20, 20, 0, 0, 2.0f));
        // Adds (5 + 5) / 1 = 10 to the 10 / 1 of the first weapon, which makes 20 for ANTIMEDIUM.
        // The two are kept apart in the list so that the sum has to be made per type, not per
        // neighbour.
        owner.m_weaponDefs.Add(MakeWeapon(WeaponType::Beam, AttackType::ANTIMEDIUM, 5, 5, 0, 0, 1.0f));
        // Called directly here; below, the same answer has to come out of the read.
        EXPECT_EQ(AttackType::ANTILIGHT, owner.ComputePrimaryAttackType());
        // Set on one weapon of three: a single one is enough for the owner's flag.
        owner.m_weaponDefs[2].m_CanFireAtFighter = true;
        owner.m_FiringAlignmentType = FiringAlignmentType::Default;
        IWeaponOwnerDefinition fresh;
        ReadBack(owner, fresh);
        EXPECT_TRUE(fresh.m_HasWeaponThatCanFireAtFighters);
        EXPECT_EQ(AttackType::ANTILIGHT, fresh.m_PrimaryAttackType);
        capture.ExpectNone();
    }

    TEST(IWeaponOwnerDefinition, TiltAngleIsDegreesInTheFile)
    {
        Kvar::Test::ReportCapture capture;
        IWeaponOwnerDefinition owner;
        EXPECT_TRUE(Kvar::Test::ReadTextBody(owner, "NumWeapons 0\r\nm_weaponIndexForRange 0\r\n"
                                                    "firingAlignmentType \"TiltForward\"\r\n"
                                                    "firingTiltAngle 30.000000\r\n"
                                                    "TargetCountPerBank:FRONT 1\r\nTargetCountPerBank:BACK 0\r\n"
                                                    "TargetCountPerBank:LEFT 2\r\nTargetCountPerBank:RIGHT 2\r\n"
                                                    "canOnlyTargetStructures TRUE\r\n"));
        // TiltForward stays as read, although the owner has no weapons and so no damage: unlike
        // Default in the table above, it is not replaced by a derived alignment.
        EXPECT_EQ(FiringAlignmentType::TiltForward, owner.m_FiringAlignmentType);
        // 30 degrees times pi / 180 is about 0.5236 radians, the unit used in memory. The
        // comparison is exact, so it also fixes how the conversion rounds.
        EXPECT_EQ(0.5235987901687622f, owner.m_FiringTiltAngle);
        EXPECT_EQ(2u, owner.m_TargetCountPerBank[WeaponBank::RIGHT]);
        EXPECT_TRUE(owner.m_CanOnlyTargetStructures);
        // The angle is turned back into degrees for the file, and the way through radians must not
        // change the printed 30.000000.
        EXPECT_EQ("owner\r\n\tNumWeapons 0\r\n\tm_weaponIndexForRange 0\r\n\tfiringAlignmentType \"TiltForward\"\r\n"
                  "\tfiringTiltAngle 30.000000\r\n\tTargetCountPerBank:FRONT 1\r\n\tTargetCountPerBank:BACK 0\r\n"
                  "\tTargetCountPerBank:LEFT 2\r\n\tTargetCountPerBank:RIGHT 2\r\n\tcanOnlyTargetStructures TRUE\r\n",
                  Kvar::Test::WriteTextBody(owner, u"owner"));
        Kvar::Test::ExpectArchiveRoundTrip(owner, u"owner", true);
        capture.ExpectNone();
    }

    TEST(IWeaponOwnerDefinition, AFourthWeaponIsReadDroppedAndFailsTheRead)
    {
        Kvar::Test::ReportCapture capture;
        IWeaponOwnerDefinition four;
        IWeaponOwnerDefinition::WeaponDefs& weapons = four.m_weaponDefs;
        // Front damages of 1, 2 and 3 tell the weapons apart after the read.
        for (int i = 0; i < 3; ++i)
        {
            weapons.Add(MakeWeapon(WeaponType::Beam, AttackType::ANTIHEAVY, float(i + 1), 0, 0, 0, 1.0f));
        }
        four.m_FiringAlignmentType = FiringAlignmentType::Default;
        // This is the last key of the owner. If it arrives as TRUE, the read got past the extra
        // weapon and stayed in step to the end.
        four.m_CanOnlyTargetStructures = true;
        std::string body = Kvar::Test::WriteTextBody(four, u"owner");
        // Make the file list a fourth weapon: repeat the last one.
        const size_t first = body.find("\tWeapon\r\n");
        // The key that follows the weapon list, so it marks where the last weapon ends.
        const size_t after = body.find("\tm_weaponIndexForRange");
        // Searches backwards from the end of the list. The line break in the pattern keeps it from
        // matching keys that merely begin with Weapon, such as WeaponType.
        const size_t last = body.rfind("\tWeapon\r\n", after);
        // Takes what lies between the owner line and the first weapon. The 2 skips the line break,
        // and the owner line itself is left out because the body is read without it.
        std::string file = body.substr(body.find("\r\n") + 2, first - body.find("\r\n") - 2);
        // The replaced text is 12 characters long. The count has to be raised along with the list,
        // or the reader would stop after three weapons.
        file.replace(file.find("NumWeapons 3"), 12, "NumWeapons 4");
        // The three weapons, a copy of the third, and then the remaining keys.
        file += body.substr(first, after - first) + body.substr(last, after - last) + body.substr(after);
        // The body is one level deep; read it at the file's level.
        std::string flat;
        for (size_t start = 0; start < file.size();)
        {
            // Each line must end in a line break. Without one, find would return npos, adding 2
            // would wrap round to 1, and the loop would go wrong.
            const size_t end = file.find("\r\n", start) + 2;
            std::string line = file.substr(start, end - start);
            // Removes exactly one tab, so the keys inside a weapon keep their depth relative to
            // it.
            flat += line[0] == '\t' ? line.substr(1) : line;
            start = end;
        }
        IWeaponOwnerDefinition read;
        // The read fails because the owner no longer holds all that the file lists, and writing it
        // again would lose a weapon.
        EXPECT_FALSE(Kvar::Test::ReadTextBody(read, flat));
        capture.ExpectWhat({u"NumWeapons exceeds the maximum allowed. 4 requested but only 3 allowed. If a larger number is "
                        u"needed bug a programmer!\n"});
        // An assert, since the next line indexes the third weapon.
        ASSERT_EQ(3, read.m_weaponDefs.Size());
        // The third weapon is still the one with front damage 3, so the extra one was dropped from
        // the end.
        EXPECT_EQ(3.0f, read.m_weaponDefs[2].m_DamagePerBank[WeaponBank::FRONT]);
        EXPECT_TRUE(read.m_CanOnlyTargetStructures);
        // The count is written from the weapons kept, 3, and not from the 4 that the file asked
        // for.
        EXPECT_NE(std::string::npos, Kvar::Test::WriteTextBody(read, u"owner").find("\tNumWeapons 3\r\n"));
    }
}
