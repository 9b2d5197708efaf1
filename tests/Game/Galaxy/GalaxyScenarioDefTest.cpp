// The scenario definitions: their file in both forms, the checks of their
// names, militia players and the type resolution of scenarios.

#include "Game/Galaxy/GalaxyScenarioDef.h"

#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Player/PlayerPictureSystem.h"
#include "Game/Player/PlayerThemeSystem.h"

#include "GalaxyScenarioTestSupport.h"
#include "Support/EntityFixtures.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TestDefinitions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace Kvar::Test
{
    namespace
    {
        // The three reports that a read of the scenario fixture is expected to make, whether from
        // text, binary or through LoadFile. The first is for an orbit body type that names no
        // loaded definition. The other two come up because the test's picture and theme systems
        // hold no group.
        const char16_t* const BAD_ORBIT_BODY =
            u"GalaxyScenarioDef Error: Invalid EntityDefName(PlanetMissing) found for 'TerranBodyB'.\n";
        const char16_t* const BAD_PICTURE_GROUP = u"GalaxyScenarioDef Error: Invalid PictureGroupName(FacesA) found.\n";
        const char16_t* const BAD_THEME_GROUP = u"GalaxyScenarioDef Error: Invalid ThemeGroupName(ThemesA) found.\n";

        // A real entity file of the record tests without its header line.
        std::string EntityBody(const std::string& type)
        {
            const std::string bytes = ReadFileBytes(
                std::filesystem::path(KVAR_TEST_SOURCE_DIR) / "Game/Entity/Types/Fixtures" / (type + ".entity"));
            // Without a line break find returns npos, and npos + 1 wraps to 0, so the whole text
            // would come back.
            return bytes.substr(bytes.find('\n') + 1);
        }

        // The definitions the fixture names, loaded from real entity files,
        // and picture and theme systems that carry no group.
        class ScenarioDefTest : public ::testing::Test
        {
        protected:
            // Definitions have to be loaded before a scenario file is read, since the read checks
            // its names against them. With StarAlpha or PlanetAlpha absent, the tests would see
            // more reports than the three they expect.
            ScenarioDefTest()
            {
                definitions.Add("StarAlpha", EntityBody("Star"));
                definitions.Add("PlanetAlpha", EntityBody("Planet"));
                definitions.Add("BonusAlpha", EntityBody("PlanetBonus"));
                definitions.Add("PlayerAlpha", EntityBody("Player"));
                definitions.Load();
                capture.TakeAll(); // what the entity files report is theirs
                // SetGameSystem hands back the system it replaces, which is kept for the
                // destructor to put back.
                m_PreviousPictures = PlayerPictureSystem::SetGameSystem(&pictures);
                m_PreviousThemes = PlayerThemeSystem::SetGameSystem(&themes);
            }
            ~ScenarioDefTest() override
            {
                // The installed systems are members of this fixture, so they are taken out here,
                // before the members are destroyed; otherwise the game would keep pointers to dead
                // objects.
                PlayerPictureSystem::SetGameSystem(m_PreviousPictures);
                PlayerThemeSystem::SetGameSystem(m_PreviousThemes);
            }

            // Reads the text fixture and uses up its three reports, so a test that calls this
            // starts with none pending and can expect just what it causes itself.
            GalaxyScenarioDef ReadDefinitions()
            {
                GalaxyScenarioDef def;
                const WholeFileRead read = ReadWholeFile(ScenarioFixture("galaxyScenarioDef.galaxyScenarioDef"), def);
                EXPECT_FALSE(read.failed);
                EXPECT_FALSE(read.unreadInput);
                capture.Expect({BAD_ORBIT_BODY, BAD_PICTURE_GROUP, BAD_THEME_GROUP});
                return def;
            }

            // Declared first, so it is constructed before the definitions and the two systems and
            // destroyed after them.
            ReportCapture capture;
            TestDefinitions definitions;
            PlayerPictureSystem pictures;
            PlayerThemeSystem themes;

        private:
            PlayerPictureSystem* m_PreviousPictures = nullptr;
            PlayerThemeSystem* m_PreviousThemes = nullptr;
        };

        // The set drops repeated names, so its size equals the number of players only when all of
        // them differ.
        std::set<std::u16string> DesignNames(const GalaxyScenarioPlayerVector& players)
        {
            std::set<std::u16string> names;
            for (const GalaxyScenarioPlayer& player : players)
            {
                names.insert(player.nameInfo.designName.Get());
            }
            return names;
        }
    }

    TEST_F(ScenarioDefTest, EachBadNameIsReportedOnceAndItsEntryKept)
    {
        const GalaxyScenarioDef def = ReadDefinitions();
        // An assertion rather than an expectation, because the next check reads index 2.
        ASSERT_EQ(3, def.orbitBodyTypes.Size());
        EXPECT_EQ(u"PlanetMissing", std::u16string(def.orbitBodyTypes[2].entityDefName.GetText()));
        EXPECT_EQ(1, def.starTypes.Size());
        ASSERT_EQ(2, def.planetTypes[0].orbitBodyTypes.Size());
        // The planet type refers to its bodies by type name, so the reference to TerranBodyB
        // stands although that body's own definition is missing.
        EXPECT_EQ(u"TerranBodyB", std::u16string(def.planetTypes[0].orbitBodyTypes[1].Get()));
        EXPECT_EQ(1, def.autoAddPlayers.Size());
        EXPECT_TRUE(def.autoAddPlayers[0].isRaidingPlayer);
        EXPECT_EQ(2, def.autoAddMiltiaPlayerCountPerGalaxy);
        EXPECT_EQ(3, def.autoAddMilitiaPlayers.Size());
        EXPECT_EQ(u"BonusAlpha", std::u16string(def.GetPlanetItemTypeEntityDefName(u"ItemAlpha")));
        EXPECT_EQ(nullptr, def.GetPlanetItemTypeEntityDefName(u"itemAlpha")) << "exact names only";
    }

    // Compares the rewritten text with the fixture character for character, so the fixture has to
    // be laid out just as the writer lays it out, line ends included.
    TEST_F(ScenarioDefTest, TheFileGoesTextToBinaryToTextUnchanged)
    {
        const std::string text = ScenarioFixture("galaxyScenarioDef.galaxyScenarioDef");
        GalaxyScenarioDef def = ReadDefinitions();
        const std::string binary = WriteWholeFile(def, ArchiveForm::Binary);
        GalaxyScenarioDef fromBinary;
        const WholeFileRead read = ReadWholeFile(binary, fromBinary);
        // The names are checked again on the binary read, and the bad entries were kept on the
        // first one, so the same three reports return.
        capture.Expect({BAD_ORBIT_BODY, BAD_PICTURE_GROUP, BAD_THEME_GROUP});
        EXPECT_FALSE(read.failed);
        EXPECT_FALSE(read.unreadInput);
        EXPECT_EQ(text, WriteWholeFile(fromBinary, ArchiveForm::Text));
    }

    TEST_F(ScenarioDefTest, MilitiaPlayersAreDistinctCappedAndTheSameForOneStream)
    {
        GalaxyScenarioDef def = ReadDefinitions();
        const struct
        {
            int perGalaxy;
            // The fixture lists three militia players: asking for 2 gives 2, asking for 5 is
            // capped at 3, and asking for 0 gives none.
            size_t expected;
        } cases[] = {{2, 2}, {5, 3}, {0, 0}};
        for (const auto& c : cases)
        {
            def.autoAddMiltiaPlayerCountPerGalaxy = c.perGalaxy;
            RandomStream stream;
            stream.Seed(99);
            const GalaxyScenarioPlayerVector picked = def.GetRandomMilitiaPlayers(stream);
            EXPECT_EQ(int(c.expected), picked.Size()) << c.perGalaxy;
            EXPECT_EQ(c.expected, DesignNames(picked).size()) << "all different";
            // A second stream with the same seed has to give the same players in the same order.
            RandomStream same;
            same.Seed(99);
            const GalaxyScenarioPlayerVector again = def.GetRandomMilitiaPlayers(same);
            for (int i = 0; i < picked.Size(); ++i)
            {
                EXPECT_EQ(std::u16string(picked[i].nameInfo.designName.Get()), again[i].nameInfo.designName.Get());
            }
            // Equal seeds afterwards show that both calls moved their streams equally far, so
            // later draws from them would agree too.
            EXPECT_EQ(stream.GetSeed(), same.GetSeed()) << "three draws each";
        }
        def.autoAddMilitiaPlayers.Clear();
        RandomStream stream;
        stream.Seed(5);
        EXPECT_EQ(0, def.GetRandomMilitiaPlayers(stream).Size());
        capture.ExpectNone();
    }

    TEST_F(ScenarioDefTest, ScenarioTypesResolveThroughTheirDesigns)
    {
        const GalaxyScenarioDef def = ReadDefinitions();
        // The scenario is given the address of def, so def is declared first and outlives it.
        const GalaxyScenario scenario(&def);
        const int starAlpha = definitions.GetSystem().FindManifestIndex(u"StarAlpha");
        ASSERT_NE(-1, starAlpha);
        RandomStream stream;
        stream.Seed(3);
        for (int i = 0; i < 20; ++i)
        {
            EntityDefName out;
            scenario.GetStarTypeEntityDefName(u"StarYellow", stream, out);
            EXPECT_EQ(u"StarAlpha", std::u16string(out.GetText()));
            // The resolved name also carries its manifest index, the same one that a lookup by
            // name finds.
            EXPECT_EQ(starAlpha, out.GetCachedIndex());
        }
        // A design of two orbit body types, one of which names nothing loaded.
        int missing = 0;
        // Each draw picks one of the two bodies, and an index of -1 marks the one without a
        // definition. Both have to turn up within 20 draws. The fixed seed keeps this repeatable,
        // but the star draws above use the same stream, so changing their number changes these
        // picks.
        for (int i = 0; i < 20; ++i)
        {
            EntityDefName out;
            scenario.GetPlanetTypeEntityDefName(u"PlanetTerran", stream, out);
            missing += out.GetCachedIndex() == -1 ? 1 : 0;
        }
        EXPECT_GT(missing, 0);
        EXPECT_LT(missing, 20);
        // One report for each draw that hit the missing definition, and none for the others.
        EXPECT_EQ(size_t(missing), capture.TakeAll().size());

        const int seedBefore = stream.GetSeed();
        // Starts with a name in it to show that a failed lookup empties the output instead of
        // leaving the old value.
        EntityDefName none(u"Leftover");
        scenario.GetStarTypeEntityDefName(u"StarNone", stream, none);
        capture.Expect({u"GalaxyScenario type name is not valid. The EntityDefName is not available. "
                        u"TypeName:'StarNone' -> EntityDefName:''.\n"});
        EXPECT_EQ(u"", std::u16string(none.GetText()));
        EXPECT_EQ(seedBefore, stream.GetSeed()) << "no design, no draw";

        EntityDefName race;
        EXPECT_TRUE(scenario.GetPlayerTypeEntityDefName(u"RaceA", &race));
        EXPECT_EQ(u"PlayerAlpha", std::u16string(race.GetText()));
        // The name differs from RaceA only in case and is not found; a null output is accepted
        // here.
        EXPECT_FALSE(scenario.GetPlayerTypeEntityDefName(u"raceA", nullptr));
        EXPECT_EQ(u"ItemsShared", std::u16string(GalaxyScenario::GetDefaultTemplateName(
                                      def.orbitBodyTypes, EntityDefName(u"PlanetAlpha"))));
        // BonusAlpha is a loaded definition, so the null result comes from the orbit body list and
        // not from an unknown name.
        EXPECT_EQ(nullptr, GalaxyScenario::GetDefaultTemplateName(def.orbitBodyTypes, EntityDefName(u"BonusAlpha")));
    }

    TEST_F(ScenarioDefTest, LoadFileFindsTheDataFileAndSaysSoWhenThereIsNone)
    {
        // Runs before the search path is added: a file that is not found gives false and no
        // report.
        GalaxyScenarioDef missing;
        EXPECT_FALSE(missing.LoadFile());
        capture.ExpectNone();

        TempFolder data;
        // The file is written under the relative path that LoadFile looks for, below the folder
        // that becomes a search path next.
        data.WriteBytes("GameInfo/galaxyScenarioDef.galaxyScenarioDef",
                        ScenarioFixture("galaxyScenarioDef.galaxyScenarioDef"));
        g_Core.GetDataFileSystem()->AddSearchPath(data.Path().c_str());
        GalaxyScenarioDef loaded;
        EXPECT_TRUE(loaded.LoadFile());
        capture.Expect({BAD_ORBIT_BODY, BAD_PICTURE_GROUP, BAD_THEME_GROUP});
        EXPECT_EQ(3, loaded.orbitBodyTypes.Size());
    }
}
