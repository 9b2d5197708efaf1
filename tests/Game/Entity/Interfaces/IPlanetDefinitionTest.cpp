/*
 * Exercises how a planet definition is written to an archive and read back. MakeSamplePlanet fills
 * a definition, the support helpers turn it into archive bytes, some tests edit those bytes as
 * text, and ReadPart loads them into another definition whose fields and reports are then checked.
 * A ReportCapture is set up at the start of each test, before any archive work, so that the
 * messages can be compared at the end. The cases cover key order, too many and too few mesh infos,
 * and reading twice into one object.
 */
#include "Game/Entity/Interfaces/IPlanetDefinition.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/String/String.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        // Reads the file at the level of the record, as the planet record
        // reads its part; gives whether the read failed and checks that the
        // whole input was consumed.
        bool ReadPart(const std::string& bytes, IPlanetDefinition& def)
        {
            // Declared before the archive system, so it is destroyed after it: the folder outlives
            // whatever the system still holds on the file inside it.
            Kvar::Test::TempFolder folder;
            folder.WriteBytes("record", bytes);
            FileArchiveSystem archives;
            FileArchive* archive = archives.OpenForRead(folder.Path("record").c_str(), false);
            EXPECT_NE(nullptr, archive);
            // EXPECT_NE records the failure but lets the function go on, so the null pointer has
            // to be stopped here. It counts as a failed read.
            if (archive == nullptr)
            {
                return true;
            }
            archive->ReadObject(u"planet", def);
            EXPECT_FALSE(archive->HasUnreadInput());
            // Taken before CloseArchive, since the archive is not to be touched once it has been
            // handed back.
            const bool hasFailed = archive->HasReadFailed();
            archives.CloseArchive(archive);
            return hasFailed;
        }

        // The index goes into both the mesh name and the radius, so a variant can be told apart
        // after a read: 4 gives Planet_Terran4 with radius 4. Of the icons only
        // undetectedMainViewIcon is set; the others stay unset, which the key order test expects
        // to see as empty quotes.
        IPlanetDefinition::MeshInfo MakeMeshInfo(int i)
        {
            IPlanetDefinition::MeshInfo info;
            info.typeNameStringID = u"IDS_PLANETTYPE_TERRAN";
            info.asteroidTemplate = u"AsteroidsA";
            info.dustCloudTemplate = u"DustThin";
            String::Format(info.meshName, u"Planet_Terran%d", i);
            info.cloudColor = Color(0.5f, 0.5f, 1.0f, 1.0f);
            info.nullMeshRadius = float(i);
            info.nullMeshParticleEffect.SetName(u"PlanetNullMeshGlow");
            info.undetectedMainViewIcon = BrushRef(u"PlanetUndetected");
            return info;
        }

        // A count of 0 leaves out the mesh infos and nothing else, which the failing read relies
        // on. The two possible bonuses against one required bonus let a mix-up of the lists show,
        // and renderAsVolcanic is set to true because its key comes last in the expected order:
        // finding it true shows that the read got to the end.
        void MakeSamplePlanet(IPlanetDefinition& def, int meshInfoCount)
        {
            for (int i = 0; i < meshInfoCount; ++i)
            {
                def.meshInfos.Add(MakeMeshInfo(i));
            }
            def.minZoomDistanceMult = 1.5f;
            def.glowColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
            def.cloudLayerTextureName = u"Clouds";
            def.planetResourceSetupInfo.totalMaxResourceAsteroids = 3;
            def.planetResourceSetupInfo.metal.maxCount = 2;
            def.healthRegenRate = 2.0f;
            PlanetUpgradePathDef& home = def.planetUpgradeDef.GetPath(PlanetUpgradePathType::Home);
            home.stages.Add(PlanetUpgradePathStageDef(home.pathType)).isHomePlanet = true;
            def.ringsChance = 0.25f;
            def.planetTypeForResearch = LinkedPlanetType::Terran;
            def.skyboxScalars.Add(IPlanetDefinition::SkyboxScalars{});
            def.requiredPlanetBonuses.Add(EntityDefName(u"BonusRuins"));
            def.possibleRandomPlanetBonuses.Add(EntityDefName(u"BonusCrystal"));
            def.possibleRandomPlanetBonuses.Add(EntityDefName(u"BonusMetal"));
            def.ambienceSoundID = SoundID(u"Ambience_Terran");
            def.renderAsVolcanic = true;
        }
    }

    TEST(IPlanetDefinition, RoundTripsWithKeysInOrder)
    {
        Kvar::Test::ReportCapture capture;
        IPlanetDefinition def;
        MakeSamplePlanet(def, 2);
        Kvar::Test::ExpectArchiveRoundTrip(def, u"planet");
        const std::string text = Kvar::Test::WriteArchiveFile(def, u"planet", ArchiveForm::Text, false);
        // Listed in the order expected in the file. Entries that span several lines also demand
        // that nothing stands between those lines. Some values come from defaults, as the sample
        // never sets them: isAsteroid FALSE, isColonizable TRUE and both skybox scalars at 1. The
        // upgrade paths start with Population although only the Home path was given a stage.
        const char* keys[] = {
            "\tmeshInfoCount 2\r\n\tmeshInfo\r\n\t\ttypeNameStringID",
            "\t\tnullMeshRadius 0.000000\r\n\t\tnullMeshParticleEffect \"PlanetNullMeshGlow\"\r\n",
            ("\t\thudIcon \"\"\r\n\t\tsmallHudIcon \"\"\r\n\t\tinfoCardIcon \"\"\r\n\t\tmainViewIcon \"\"\r\n"
             "\t\tundetectedMainViewIcon \"PlanetUndetected\"\r\n\t\tpicture \"\"\r\n"),
            "\tminZoomDistanceMult", "\tglowColor",
            "\tringColor", "\tcloudLayerTextureName", "\tplanetResourceSetupInfo\r\n", "\tisAsteroid FALSE",
            "\thealthRegenRate", "\tplanetUpgradeDef\r\n\t\tpath:Population", "\tringsChance",
            "\tisColonizable TRUE", "\tplanetTypeForResearch \"Terran\"",
            "\tskyboxScalarsCount 1\r\n\tskyboxScalars\r\n\t\tdiffuseScalar 1.000000\r\n\t\tambientScalar 1.000000",
            "\trequiredPlanetBonusesCount 1\r\n\tbonus \"BonusRuins\"",
            "\tpossibleRandomPlanetBonusesCount 2\r\n\tbonus \"BonusCrystal\"\r\n\tbonus \"BonusMetal\"",
            "\tambienceSoundID \"Ambience_Terran\"", "\trenderAsVolcanic TRUE\r\n",
        };
        size_t at = 0;
        for (const char* key : keys)
        {
            // Each search starts where the last match began, so a key that stands only before its
            // predecessor is not found and the test stops, naming that key. Keys not listed here
            // may lie in between without failing the test.
            const size_t found = text.find(key, at);
            ASSERT_NE(std::string::npos, found) << key;
            at = found;
        }
        capture.ExpectNone();
    }

    // Seven variants: five kept, one report with both numbers, the two
    // surplus blocks read past so that every later key reads from its place.
    TEST(IPlanetDefinition, SevenMeshInfosKeepFiveAndLaterKeysStillRead)
    {
        Kvar::Test::ReportCapture capture;
        IPlanetDefinition seven;
        MakeSamplePlanet(seven, 5);
        std::string text = Kvar::Test::WriteArchiveFile(seven, u"planet", ArchiveForm::Text, false);
        const size_t countAt = text.find("meshInfoCount 5");
        ASSERT_NE(std::string::npos, countAt);
        // The 15 characters are the whole of "meshInfoCount 5". Only the number changes here; the
        // two blocks that make 7 true are added below.
        text.replace(countAt, 15, "meshInfoCount 7");
        // The line break in the pattern keeps the meshInfoCount line from matching, so rfind lands
        // on the fifth block. That block runs up to minZoomDistanceMult, the key that follows the
        // list.
        const size_t lastBlock = text.rfind("\tmeshInfo\r\n");
        const size_t afterBlocks = text.find("\tminZoomDistanceMult");
        std::string extra = text.substr(lastBlock, afterBlocks - lastBlock);
        extra.replace(extra.find("Planet_Terran4"), 14, "Planet_Terran5");
        // The copied block goes in twice, 5 + 2 = 7, right after the existing ones. Both copies
        // are named Planet_Terran5, so a surplus block that ended up in the list would be
        // recognisable by its name.
        text.insert(afterBlocks, extra + extra);

        IPlanetDefinition def;
        ReadPart(text, def);
        capture.ExpectWhat({u"meshInfoCount exceeds the maximum allowed. 7 requested but only 5 allowed. If a larger "
                        u"number is needed bug a programmer!\n"});
        // An ASSERT, because the next line indexes element 4. Finding Planet_Terran4 there shows
        // that the first five blocks are the ones kept.
        ASSERT_EQ(5, def.meshInfos.Size());
        EXPECT_EQ(std::u16string(u"Planet_Terran4"), def.meshInfos[4].meshName.Get());
        EXPECT_FLOAT_EQ(1.5f, def.minZoomDistanceMult);
        EXPECT_EQ(LinkedPlanetType::Terran, def.planetTypeForResearch);
        EXPECT_EQ(2, def.possibleRandomPlanetBonuses.Size());
        EXPECT_TRUE(def.renderAsVolcanic);
        const std::string written = Kvar::Test::WriteArchiveFile(def, u"planet", ArchiveForm::Text, false);
        // Writing uses the number of blocks kept, not the 7 that was read.
        EXPECT_NE(std::string::npos, written.find("\tmeshInfoCount 5\r\n"));
    }

    TEST(IPlanetDefinition, ReloadReplacesBonusListsAndInvalidTypeIsSilent)
    {
        Kvar::Test::ReportCapture capture;
        IPlanetDefinition source;
        MakeSamplePlanet(source, 1);
        source.planetTypeForResearch = LinkedPlanetType::Invalid;
        source.requiredPlanetBonuses.Clear();
        const std::string text = Kvar::Test::WriteArchiveFile(source, u"planet", ArchiveForm::Text, false);
        EXPECT_NE(std::string::npos, text.find("\tplanetTypeForResearch \"Invalid\"\r\n"));
        EXPECT_NE(std::string::npos, text.find("\trequiredPlanetBonusesCount 0\r\n\tpossibleRandom"));
        IPlanetDefinition def;
        // The file holds a count of 0 for this list, so the entry can go only if reading empties
        // the list even when there is nothing to put in.
        def.requiredPlanetBonuses.Add(EntityDefName(u"Stale"));
        EXPECT_FALSE(ReadPart(text, def));
        // The second read into the same object would give 4 possible bonuses if reading appended;
        // the check below wants 2.
        EXPECT_FALSE(ReadPart(text, def));
        EXPECT_EQ(0, def.requiredPlanetBonuses.Size());
        ASSERT_EQ(2, def.possibleRandomPlanetBonuses.Size());
        EXPECT_EQ(std::u16string(u"BonusMetal"), def.possibleRandomPlanetBonuses[1].GetText());
        EXPECT_EQ(LinkedPlanetType::Invalid, def.planetTypeForResearch);
        capture.ExpectNone();
    }

    // A planet is built from one of its variants: without any the read is
    // refused (the tool writes nothing), though every key was still read.
    TEST(IPlanetDefinition, NoMeshInfoFailsTheReadAfterReadingEveryKey)
    {
        Kvar::Test::ReportCapture capture;
        IPlanetDefinition source;
        MakeSamplePlanet(source, 0);
        // Both forms must give the same report and the same refusal, so the rule does not depend
        // on how the count was stored.
        for (ArchiveForm form : {ArchiveForm::Binary, ArchiveForm::Text})
        {
            IPlanetDefinition def;
            EXPECT_TRUE(ReadPart(Kvar::Test::WriteArchiveFile(source, u"planet", form, false), def));
            capture.ExpectWhat({u"meshInfoCount is below the minimum allowed. 0 given but at least 1 required: a planet "
                            u"needs a meshInfo to be built from.\n"});
            EXPECT_EQ(0, def.meshInfos.Size());
            EXPECT_TRUE(def.renderAsVolcanic);
        }
    }
}
