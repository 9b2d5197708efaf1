/*
 * Loads a fighter definition file through the entity system and checks that the values of its keys
 * end up in the right members. LoadFixture copies the stored file into a temporary folder, loads
 * it from there and hands back the record, or null if it isn't a FighterDef. The test then
 * compares the record's own numbers and names through two tables and samples the parts it
 * contains. Last, it requires that loading brought no reports.
 */
#include "Game/Entity/Types/FighterDef.h"

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/File/DataFileSystem.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Support/DefinitionAngle.h"

#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace Kvar
{
    namespace
    {
        // The hand-written fighter file, read the way the tool reads it.
        std::unique_ptr<FighterDef> LoadFixture()
        {
            const std::filesystem::path path =
                std::filesystem::path(KVAR_TEST_SOURCE_DIR) / "Game/Entity/Types/Fixtures/Fighter.entity";
            std::ifstream in(path, std::ios::binary);
            EXPECT_TRUE(in.good()) << path;
            Kvar::Test::TempFolder folder;
            folder.WriteBytes("Fighter.entity",
                              std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
            FileArchiveSystem archives;
            DataFileSystem dataFiles;
            EntitySystem system{archives, dataFiles};
            // Starts as true, so a load that never writes the flag counts as failed.
            bool hasReadFailed = true;
            std::unique_ptr<EntityDef> def(system.LoadDefFromFile(folder.Path("Fighter.entity").c_str(), &hasReadFailed));
            EXPECT_FALSE(hasReadFailed);
            FighterDef* fighter = dynamic_cast<FighterDef*>(def.get());
            if (fighter != nullptr)
            {
                // Ownership moves only once the cast has succeeded. If it fails, def still owns
                // the record and deletes it, and the caller gets null.
                def.release();
            }
            return std::unique_ptr<FighterDef>(fighter);
        }
    }

    // A key bound to the wrong member of its own kind still survives every
    // round trip; only the values that arrive show it.
    TEST(FighterDef, EachOwnKeyOfTheFileLandsInItsOwnMember)
    {
        Kvar::Test::ReportCapture capture;
        const std::unique_ptr<FighterDef> fighter = LoadFixture();
        ASSERT_NE(nullptr, fighter);

        // Each row pairs a key with a pointer to the member it should fill. The six expected
        // values all differ, so two keys bound to each other's members would both show up.
        const struct
        {
            const char* key;
            float FighterDef::*member;
            float expected;
        } floats[] = {
            {"exhaustTrailWidth", &FighterDef::exhaustTrailWidth, 2.5f},
            {"maxHullPoints", &FighterDef::maxHullPoints, 60.0f},
            {"hullPointRestoreRate", &FighterDef::hullPointRestoreRate, 0.25f},
            {"armorPoints", &FighterDef::armorPoints, 1.0f},
            {"maxMitigation", &FighterDef::maxMitigation, 0.1f},
            {"experiencePointsForDestroying", &FighterDef::experiencePointsForDestroying, 1.5f},
        };
        for (const auto& row : floats)
        {
            EXPECT_EQ(row.expected, (*fighter).*row.member) << row.key;
        }

        // The texts are fetched while the table is built: these members have different types, so
        // one kind of member pointer wouldn't fit them all.
        const struct
        {
            const char* key;
            std::u16string value;
            std::u16string expected;
        } names[] = {
            {"meshName", fighter->meshName.Get(), u"Fighter_Combat"},
            {"exhaustParticleSystemName", fighter->exhaustParticleSystemName.GetName().Get(), u"Exhaust_Fighter"},
            {"ExplosionName", fighter->explosionName.GetName(), u"Explosion_Fighter"},
            {"exhaustTrailTextureName", fighter->exhaustTrailTextureName.Get(), u"Trail_Fighter"},
            {"engineSoundID", fighter->engineSoundID.GetName(), u"ENGINE_FIGHTER"},
        };
        for (const auto& row : names)
        {
            EXPECT_EQ(row.expected, row.value) << row.key;
        }

        // The parts around them took theirs, with the record's own zoom limit overwritten.
        EXPECT_EQ(6.0f, fighter->userInterfaceDef.GetMinZoomDistanceMult());
        EXPECT_TRUE(fighter->attackerDef.usesFighterAttack);
        EXPECT_EQ(EntityCountType::FighterCombat, fighter->fighterDef.statCountType);
        EXPECT_EQ(5.0f, fighter->rigidBodyDef.GetMass());
        // Exactly one weapon is expected; another count ends the test before the remaining checks.
        ASSERT_EQ(1, fighter->weaponOwnerDef.m_weaponDefs.Size());
        EXPECT_EQ(FiringAlignmentType::TiltForward, fighter->weaponOwnerDef.m_FiringAlignmentType);
        // The member holds a converted angle, so the 15 degrees go through FromDegrees before the
        // comparison.
        EXPECT_EQ(DefinitionAngle::FromDegrees(15.0f), fighter->weaponOwnerDef.m_FiringTiltAngle);
        EXPECT_EQ(0.5f, fighter->renderDef.maxShadow);
        capture.ExpectNone();
    }
}
