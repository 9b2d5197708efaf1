// Galaxy scenarios: the ".galaxy" file in both forms, display texts, names,
// players, positions and what the player setup takes from a scenario.

#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Galaxy/GalaxyScenarioNameSource.h"

#include "Engine/Core/Core.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupScenario.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Space/GalaxyPosition.h"

#include "GalaxyScenarioTestSupport.h"
#include "Support/ReportCapture.h"
#include "Support/TestRaceCatalog.h"
#include "Support/TestStringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The UTF-8 byte order mark and the tag line of the text form. The last hex escape ends
        // before the T because T is no hex digit; a letter from A to F there would be taken into
        // the byte.
        const std::string SCENARIO_HEADER = "\xEF\xBB\xBFTXT\r\n";

        // The keys of the fixture up to its game types, with the version and
        // the list given.
        std::string ScenarioStart(int version, const std::vector<std::string>& gameTypes)
        {
            // The name "Read" differs from the one the version test sets beforehand, so that test
            // can tell whether these keys reached the scenario.
            std::string text = SCENARIO_HEADER + "versionNumber " + std::to_string(version) +
                               "\r\nisBrowsable TRUE\r\nbrowsePictureName \"\"\r\nbrowseName \"Read\"\r\n"
                               "browseDescription \"\"\r\nisFirstCapitalShipIsFlagship FALSE\r\n"
                               "randomizeStartingPositions TRUE\r\nplanetArtifactDensity 0.5\r\n"
                               "planetBonusDensity 0.5\r\n";
            // Level 1 for the normal start and level 2 for the quick start below, under the same
            // six path names, so the two tables differ.
            for (const char* path :
                 {"Population", "CivilianModules", "TacticalModules", "Home", "ArtifactLevel", "Infrastructure"})
            {
                text += std::string("normalStartHomePlanetUpgradeLevel:") + path + " 1\r\n";
            }
            for (const char* path :
                 {"Population", "CivilianModules", "TacticalModules", "Home", "ArtifactLevel", "Infrastructure"})
            {
                text += std::string("quickStartHomePlanetUpgradeLevel:") + path + " 2\r\n";
            }
            // The count follows the list given, so a list of 12 announces 12 entries and writes
            // 12, and the keys appended after this text stay where a reader expects them.
            text += "recommendedGameTypeCount " + std::to_string(gameTypes.size()) + "\r\n";
            for (const std::string& type : gameTypes)
            {
                text += "recommendedGameType \"" + type + "\"\r\n";
            }
            return text;
        }

        GalaxyScenario ReadFixture(const std::string& fileName)
        {
            GalaxyScenario scenario;
            // The expectations below do not stop the test, since a fatal ASSERT cannot stand in a
            // function that returns a value. After a failed read the caller gets whatever was
            // filled in.
            const WholeFileRead read = ReadWholeFile(ScenarioFixture(fileName), scenario);
            EXPECT_FALSE(read.failed) << fileName;
            EXPECT_FALSE(read.unreadInput) << fileName;
            return scenario;
        }

        GalaxyScenarioPlayer ScenarioPlayer(const char16_t* designName, bool isNormal)
        {
            GalaxyScenarioPlayer player;
            player.nameInfo.designName = designName;
            player.isNormalPlayer = isNormal;
            return player;
        }
    }

    // Takes each fixture through text, record, binary, record and text again, so a field that one
    // form loses or changes shows up as a difference in bytes.
    TEST(GalaxyScenario, BothFixturesGoTextToBinaryToTextUnchanged)
    {
        ReportCapture capture;
        for (const char* fileName : {"Explicit.galaxy", "Random.galaxy"})
        {
            SCOPED_TRACE(fileName);
            const std::string text = ScenarioFixture(fileName);
            GalaxyScenario fromText;
            // This result is not checked here: what a bad first read loses would be missing from
            // the text compared at the end.
            ReadWholeFile(text, fromText);
            const std::string binary = WriteWholeFile(fromText, ArchiveForm::Binary);
            GalaxyScenario fromBinary;
            const WholeFileRead read = ReadWholeFile(binary, fromBinary);
            EXPECT_FALSE(read.failed);
            EXPECT_FALSE(read.unreadInput);
            // Writing the second record in binary again must give the same bytes, which shows a
            // fault of the binary form apart from one of the text form.
            EXPECT_EQ(binary, WriteWholeFile(fromBinary, ArchiveForm::Binary));
            // Compares whole files, so a fixture must be laid out just as the writer does it: key
            // order, indentation, number format and line ends all count.
            EXPECT_EQ(text, WriteWholeFile(fromBinary, ArchiveForm::Text));
            EXPECT_TRUE(fromBinary.hasValidVersion);
            EXPECT_TRUE(fromBinary.name.IsEmpty()) << "the file name is not in the file";
        }
        capture.ExpectNone();
    }

    TEST(GalaxyScenario, AnExplicitScenarioReadsEveryKindOfRecord)
    {
        // Declared before the fixture is read, so that reports made during the read are caught and
        // the check at the end covers them.
        ReportCapture capture;
        const GalaxyScenario scenario = ReadFixture("Explicit.galaxy");
        EXPECT_TRUE(scenario.isBrowsable);
        EXPECT_FALSE(scenario.randomizeStartingPositions);
        EXPECT_EQ(3, scenario.normalStartHomePlanetUpgradeLevel[PlanetUpgradePathType::Infrastructure]);
        EXPECT_EQ(1, scenario.quickStartHomePlanetUpgradeLevel[PlanetUpgradePathType::Home]);
        // Sizes are checked with ASSERT before an element is used: a short list then ends the test
        // instead of being indexed past its end.
        ASSERT_EQ(2, scenario.recommendedGameTypes.Size());
        EXPECT_EQ(GalaxyScenarioGameType::FFA, scenario.recommendedGameTypes[1]);
        EXPECT_EQ(100.0f, scenario.metersPerGalaxyUnit);
        ASSERT_EQ(2, scenario.stars.Size());
        const GalaxyScenarioStar& starA = scenario.stars[0];
        EXPECT_EQ(Point(500, 500), starA.pos);
        ASSERT_EQ(2, starA.planets.Size());
        EXPECT_TRUE(starA.planets[0].isHomePlanet);
        EXPECT_EQ(3, starA.planets[0].quickStartUpgradeLevelForPopulation);
        const GalaxyScenarioPlanetItemsTemplate& items = starA.planets[1].planetItems;
        EXPECT_EQ(u"ItemsShared", std::u16string(items.subTemplates[0].Get()));
        ASSERT_EQ(1, items.groups.Size());
        EXPECT_EQ(PlanetItemSpawnCondition::PlanetOwnerIsMilitiaWithChance, items.groups[0].condition.type);
        EXPECT_EQ(2, items.groups[0].items.Size());
        EXPECT_FALSE(starA.planets[1].useDefaultTemplate);
        ASSERT_EQ(2, starA.connections.Size());
        EXPECT_EQ(-1, starA.connections[0].planetIndexA) << "-1 keeps its 32-bit pattern: the star";
        EXPECT_EQ(PlanetConnectionType::PhaseLane, starA.connections[1].type);
        // An exact comparison on purpose: 0.9 has no exact binary form, so the reader must arrive
        // at the very float the compiler makes of the literal.
        EXPECT_EQ(0.9f, scenario.stars[1].spawnProbability);
        ASSERT_EQ(1, scenario.interStarConnections.Size());
        EXPECT_EQ(PlanetConnectionType::Wormhole, scenario.interStarConnections[0].type);
        EXPECT_EQ(1, scenario.interStarConnections[0].starIndexB);
        ASSERT_EQ(3, scenario.players.Size());
        // A team index of -1 comes through as it stands. The setup test at the end reads the same
        // fixture and counts two players, not three.
        EXPECT_EQ(-1, scenario.players[2].teamIndex);
        EXPECT_EQ(u"FacesA", std::u16string(scenario.players[0].pictureGroup.Get()));
        ASSERT_EQ(1, scenario.templates.Size());
        EXPECT_EQ(u"NoOwner", std::u16string(scenario.templates[0].groups[0].owner.Get()));
        capture.ExpectNone();
    }

    TEST(GalaxyScenario, ARandomScenarioEndsWithItsParametersAndKeepsNoMap)
    {
        ReportCapture capture;
        GalaxyScenario random = ReadFixture("Random.galaxy");
        EXPECT_TRUE(random.useRandomGenerator);
        ASSERT_EQ(2, random.randomizerParams.stars.Size());
        // The two randomizer stars make up this count; the last test expects the same 4 from the
        // player setup.
        EXPECT_EQ(4, random.GetNormalPlayerCount()) << "the stars' places";
        EXPECT_EQ(2u, random.randomizerParams.playerParams.extraPlanetGroups[0].maxCount);

        // A map held in memory is not written for a random scenario.
        random.stars.AddNew();
        random.players.Add(ScenarioPlayer(u"Kept", true));
        GalaxyScenario back;
        // Star and player were added in memory only, so empty lists in the scenario read back show
        // that the writer left them out.
        ReadWholeFile(WriteWholeFile(random, ArchiveForm::Text), back);
        EXPECT_EQ(0, back.stars.Size());
        EXPECT_EQ(0, back.players.Size());
        const std::string text = WriteWholeFile(random, ArchiveForm::Text);
        EXPECT_EQ(std::string::npos, text.find("galaxyWidth"));
        // The left side finds the first block that opens with its offset range, the right side the
        // last mention of the key. They agree only if no second mention follows, so a block
        // written twice would fail.
        EXPECT_EQ(text.find("randomizerParams\r\n\tstarPosOffsetRange\r\n"), text.rfind("randomizerParams"));
        capture.ExpectNone();
    }

    TEST(GalaxyScenario, AnotherVersionChangesOnlyTheVersionFlag)
    {
        ReportCapture capture;
        GalaxyScenario scenario;
        // Every value set here must survive. The text offers another browseName, which an
        // untouched "Before" rules out, and has no galaxyWidth at all, so 42 shows that the
        // scenario is not reset to defaults either.
        scenario.hasValidVersion = true;
        scenario.isBrowsable = true;
        scenario.browseName = u"Before";
        scenario.galaxyWidth = 42.0f;
        const WholeFileRead read = ReadWholeFile(ScenarioStart(2, {"Solo"}), scenario);
        capture.Expect({u"Ignoring old GalaxyScenario File - has old version...\n"});
        // Another version is no read failure. A caller has to look at hasValidVersion to learn
        // that nothing was taken from the file.
        EXPECT_FALSE(read.failed);
        EXPECT_FALSE(scenario.hasValidVersion);
        EXPECT_TRUE(scenario.isBrowsable);
        EXPECT_EQ(u"Before", std::u16string(scenario.browseName.Get()));
        EXPECT_EQ(42.0f, scenario.galaxyWidth);
        EXPECT_EQ(0, scenario.recommendedGameTypes.Size());
    }

    TEST(GalaxyScenario, GameTypesBeyondTenAreReadAndDroppedWithOneReport)
    {
        ReportCapture capture;
        // Twelve entries against a limit of ten. FFA sits at index 9, the last one kept, and Solo
        // at index 11, among the dropped. Had the last ten been kept instead, index 9 would hold
        // Solo and FFA would have moved to 7.
        std::vector<std::string> types(12, "TwoTeamsOfTwo");
        types[9] = "FFA";
        types[11] = "Solo";
        // With the random generator off the map keys follow the list. The counts are all 0, so no
        // star, connection, player or template records are needed after them.
        const std::string text =
            ScenarioStart(3, types) +
            "metersPerGalaxyUnit 25\r\npixelsPerGalaxyUnit 0.25\r\nuseRandomGenerator FALSE\r\n"
            "galaxyWidth 10\r\ngalaxyHeight 20\r\nnextStarNameUniqueId 0\r\nnextPlanetNameUniqueId 0\r\n"
            "starCount 0\r\ninterStarConnectionCount 0\r\nplayerCount 0\r\ntemplates 0\r\n";
        GalaxyScenario scenario;
        const WholeFileRead read = ReadWholeFile(text, scenario);
        // Two entries are dropped but one report is made, so the report is for the list and not
        // for each entry.
        EXPECT_EQ(1u, capture.TakeAll().size());
        EXPECT_TRUE(read.failed) << "writing the scenario back would lose two entries";
        EXPECT_FALSE(read.unreadInput) << "the file stays in step";
        ASSERT_EQ(10, scenario.recommendedGameTypes.Size());
        EXPECT_EQ(GalaxyScenarioGameType::FFA, scenario.recommendedGameTypes[9]);
        EXPECT_EQ(25.0f, scenario.metersPerGalaxyUnit) << "the keys after the list are still read";
        EXPECT_EQ(20.0f, scenario.galaxyHeight);
    }

    TEST(GalaxyScenario, TheMapCentreIsTheGalaxyOriginAndTheMapsYRunsAgainstZ)
    {
        ReportCapture capture;
        GalaxyScenario scenario;
        // Half of 2000 by 1000 puts the centre at (1000, 500). One map unit is 100 metres.
        scenario.galaxyWidth = 2000.0f;
        scenario.galaxyHeight = 1000.0f;
        scenario.metersPerGalaxyUnit = 100.0f;
        const GalaxyPosition centre = scenario.GetGalaxyPosition(Point(1000, 500));
        EXPECT_TRUE(centre == GalaxyPosition());
        const GalaxyPosition lower = scenario.GetGalaxyPosition(Point(1000, 600));
        const GalaxyPosition upper = scenario.GetGalaxyPosition(Point(1000, 400));
        // Point y 600 is 100 units past the centre, which gives z = -(600 - 500) * 100 = -10000.
        EXPECT_LT(centre.GetVectorToPrecise(lower).z, 0.0f) << "a larger y lies at a smaller z";
        // From z -10000 at y 600 to z +10000 at y 400 makes 20000.
        EXPECT_FLOAT_EQ(20000.0f, lower.GetVectorToPrecise(upper).z);
        // Unlike y, the map's x keeps its direction: (500 - 1000) * 100 = -50000.
        EXPECT_FLOAT_EQ(-50000.0f, centre.GetVectorToPrecise(scenario.GetGalaxyPosition(Point(500, 500))).x);
        capture.ExpectNone();
    }

    TEST(GalaxyScenario, DisplayTextsLookUpStringIDsAndFallBackToTheFileName)
    {
        ReportCapture capture;
        TestStringTable strings({{"IDS_SCENARIO_NAME", "Shown Name"}, {"IDS_SCENARIO_DESC", "Shown Description"}});
        // The rows in turn: IDs found in the table, plain texts shown as they are, empty texts,
        // and texts with IDS away from the start, which are not looked up. Only the name falls
        // back to the file name; an empty description stays empty.
        const struct
        {
            const char16_t* browseName;
            const char16_t* browseDescription;
            const char16_t* expectedName;
            const char16_t* expectedDescription;
        } cases[] = {
            {u"IDS_SCENARIO_NAME", u"IDS_SCENARIO_DESC", u"Shown Name", u"Shown Description"},
            {u"Plain", u"Plain text", u"Plain", u"Plain text"},
            {u"", u"", u"FileName", u""},
            {u"Not IDS_SCENARIO_NAME", u"xIDS", u"Not IDS_SCENARIO_NAME", u"xIDS"},
        };
        for (const auto& c : cases)
        {
            GalaxyScenario scenario;
            scenario.name = u"FileName";
            scenario.browseName = c.browseName;
            scenario.browseDescription = c.browseDescription;
            FixedString<256> shownName;
            FixedString<256> shownDescription;
            scenario.GetDisplayName(shownName);
            scenario.GetDisplayDescription(shownDescription);
            EXPECT_EQ(std::u16string(c.expectedName), shownName.Get());
            EXPECT_EQ(std::u16string(c.expectedDescription), shownDescription.Get());
        }
        capture.ExpectNone();
    }

    TEST(GalaxyScenario, NamelessElementsTakeTheShuffledNamesInTurn)
    {
        ReportCapture capture;
        TestStringTable strings({{"IDS_STAR_0", "Aldra"}, {"IDS_STAR_1", "Brisk"}, {"IDS_STAR_2", "Corvel"},
                                 {"IDS_STAR_FIXED", "Fixed Star"}});
        RandomStream stream;
        stream.Seed(11);
        const int names[] = {0, 1, 2};
        // The shuffle draws from the stream and moves it on, so the comparison below needs a
        // second stream with the same seed and not this one again.
        GalaxyScenarioNameSource source(names, {}, stream);
        ASSERT_EQ(3, source.starNames.Size());
        EXPECT_EQ(0, source.planetNames.Size());
        RandomStream again;
        again.Seed(11);
        EXPECT_EQ(source.starNames[0], GalaxyScenarioNameSource(names, {}, again).starNames[0])
            << "one stream, one order";

        GalaxyScenarioNameInfo nameless;
        GalaxyScenarioNameInfo fixed;
        fixed.inGameName = u"IDS_STAR_FIXED";
        GalaxyScenarioNameInfo plain;
        plain.inGameName = u"Own Name";
        // Indexed by the number a shuffled entry holds, so the checks hold for whatever order the
        // seed gives.
        const char16_t* expected[] = {u"Aldra", u"Brisk", u"Corvel"};
        // A reference to the counter inside the source: each nameless call moves it on, and the
        // next call takes the following entry.
        int& counter = source.starNameCounter;
        EXPECT_EQ(std::u16string(expected[source.starNames[0]]), nameless.GetInGameName(source.starNames, counter));
        EXPECT_EQ(u"Fixed Star", std::u16string(fixed.GetInGameName(source.starNames, counter)));
        EXPECT_EQ(u"Own Name", std::u16string(plain.GetInGameName(source.starNames, counter)));
        // The fixed and the plain name were asked for in between without using up an entry, so
        // this call gets entry 1 and leaves the counter at 2.
        EXPECT_EQ(std::u16string(expected[source.starNames[1]]), nameless.GetInGameName(source.starNames, counter));
        EXPECT_EQ(2, source.starNameCounter) << "only the nameless count";
        int planetCounter = 0;
        EXPECT_EQ(u"", std::u16string(nameless.GetInGameName(source.planetNames, planetCounter)))
            << "an empty list gives the empty name";
        EXPECT_EQ(0, planetCounter);
        capture.ExpectNone();
    }

    TEST(GalaxyScenario, PlayersSplitIntoTenNormalOnesAndTheRest)
    {
        ReportCapture capture;
        GalaxyScenario scenario;
        scenario.browseDescription = u"Crowded";
        // Index 5 is the one player that is not normal, so the loop adds ten normal ones. "Last"
        // below is the eleventh and goes over the limit.
        for (int i = 0; i < 11; ++i)
        {
            scenario.players.Add(ScenarioPlayer(i == 5 ? u"Raiders" : u"Normal", i != 5));
        }
        scenario.players.Add(ScenarioPlayer(u"Last", true));
        GalaxyScenario::NormalPlayers normal;
        scenario.GetNormalPlayers(normal);
        // The text after the dash is the browseDescription set above, not the name, which this
        // scenario leaves empty.
        capture.Expect({u"Error - Too many normal players in GalaxyScenario - Crowded\n"});
        EXPECT_EQ(10, normal.count);
        EXPECT_EQ(10, scenario.GetNormalPlayerCount());
        const GalaxyScenarioPlayerVector others = scenario.GetNonNormalPlayers();
        // "Last" is in neither list: it is over the limit for the normal players, and being normal
        // it does not count among the others.
        ASSERT_EQ(1, others.Size());
        EXPECT_EQ(u"Raiders", std::u16string(others[0].nameInfo.designName.Get()));

        GalaxyScenario small;
        small.name = u"Small";
        small.players.Add(ScenarioPlayer(u"Raiders", false));
        GalaxyScenarioPlayerVector added;
        added.Add(ScenarioPlayer(u"Raiders", false));
        added.Add(ScenarioPlayer(u"MilitiaA", false));
        // Players are matched by design name. Raiders is already there, so it is reported and left
        // out, while MilitiaA is still appended behind it at index 1.
        small.AddAutoAddPlayers(added);
        capture.Expect({u"Galaxy Scenario found with player name the same as an autoAddPlayer.\n\nFile: Small\n"
                        u"PlayerName: Raiders\n"});
        ASSERT_EQ(2, small.players.Size());
        EXPECT_EQ(u"MilitiaA", std::u16string(small.players[1].nameInfo.designName.Get()));
    }

    TEST(GalaxyScenario, TheSetupBuildersWorkFromARealScenario)
    {
        ReportCapture capture;
        TestRaceCatalog races;
        // The stream belongs to the global core and outlives a single test. Seeding it keeps draws
        // made by earlier tests from changing this one.
        g_Core.GetDeterministicRandomStream().Seed(7);
        const GalaxyScenario explicitMap = ReadFixture("Explicit.galaxy");
        // 77 is just a marker: it must come back as the scenario's value here and from the
        // finished setup below.
        const PlayerSetupScenario fromFile = explicitMap.GetPlayerSetupScenario(77);
        EXPECT_EQ(77, fromFile.value);
        EXPECT_EQ(2, fromFile.playerCount);
        EXPECT_TRUE(fromFile.isScenarioFile);
        EXPECT_EQ(0, fromFile.teamIndexes[0]);
        EXPECT_EQ(1, fromFile.teamIndexes[1]);
        EXPECT_EQ(-1, fromFile.teamIndexes[2]);
        PlayerSetup setup;
        setup.SetUpSinglePlayerSkirmish(fromFile, u"Pilot", 1, 2, 3);
        EXPECT_EQ(77, setup.GetScenarioValue());
        EXPECT_EQ(PlayerSetupSlotStatus::Human, setup.GetSlot(0).status);
        // The pilot takes slot 0, the second of the two players becomes an AI on the team the
        // scenario gives it, and slot 2 is closed because the count ends there.
        EXPECT_EQ(PlayerSetupSlotStatus::AI, setup.GetSlot(1).status);
        EXPECT_EQ(1, setup.GetSlot(1).teamIndex);
        EXPECT_EQ(PlayerSetupSlotStatus::Closed, setup.GetSlot(2).status);

        const GalaxyScenario randomMap = ReadFixture("Random.galaxy");
        const PlayerSetupScenario fromRandom = randomMap.GetPlayerSetupScenario(0);
        // The random scenario was read from a file too, yet the flag is false for it: it tells a
        // fixed map from a generated one.
        EXPECT_FALSE(fromRandom.isScenarioFile);
        EXPECT_EQ(4, fromRandom.playerCount);
        PlayerSetup tutorial;
        tutorial.SetUpTutorial(fromRandom, u"Pupil");
        // Four players fill slots 0 to 3, so slot 4 is the first that cannot be made available.
        EXPECT_TRUE(tutorial.GetSlot(3).canBeAvailable);
        EXPECT_FALSE(tutorial.GetSlot(4).canBeAvailable);
        capture.ExpectNone();
    }
}
