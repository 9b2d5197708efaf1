/*
 * Checks how a race sorts taunt strings into lists by their IDs, and what of this reaches an
 * archive. AddTauntStringID takes a number and an ID, picks the list from the race word and the
 * kind in the ID, and files the number there; GetTaunts hands that list back. The archive holds
 * the two race words but not the lists, which a read starts afresh. The last test covers the
 * minimum interval looked up by kind.
 */
#include "Game/Player/PlayerDiplomacyDef.h"

#include "Engine/String/String.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar::PlayerDiplomacyDefTests
{
    namespace
    {
        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";

        // The race answers to two words, its own prefix and a fallback, so IDs with RaceA and with
        // RaceB are both filed. RaceC is left for IDs of another race.
        PlayerDiplomacyDef MakeRace()
        {
            PlayerDiplomacyDef def;
            def.raceNameParsePrefix = u"RaceA";
            def.raceNameParsePrefixFallback = u"RaceB";
            return def;
        }
    }

    TEST(PlayerDiplomacyDef, TauntIDsAreFiledByRaceWordAndKind)
    {
        struct Case
        {
            const char16_t* id;
            TauntType::Enum expectedType; // Invalid: filed nowhere
        };
        // An ID is read as IDS_TAUNT_, the race word, the kind and an optional tail.
        // IDS_TAUNT_RaceB_AllyPlanetLost_3 matches the fallback and goes under AllyPlanetLost; the
        // 3 plays no part. The last row names Invalid as its kind, which is filed nowhere and,
        // unlike an unknown word, not reported.
        const Case cases[] = {
            {u"IDS_TAUNT_RaceA_AllyPlanetLost_0", TauntType::AllyPlanetLost},
            {u"IDS_TAUNT_RaceB_AllyPlanetLost_3", TauntType::AllyPlanetLost},
            {u"IDS_TAUNT_RaceA_PirateRaidStart", TauntType::PirateRaidStart},
            {u"IDS_TAUNT_RaceC_AllyPlanetLost_0", TauntType::Invalid},   // another race
            {u"IDS_TAUNT_RaceAx_AllyPlanetLost_0", TauntType::Invalid},  // a longer word is another race
            {u"IDS_TAUNT_raceA_AllyPlanetLost_0", TauntType::Invalid},   // race words compare case-sensitively
            {u"X_IDS_TAUNT_RaceA_AllyPlanetLost_0", TauntType::Invalid}, // the prefix must start the ID
            {u"IDS_TAUNTS_RaceA_AllyPlanetLost", TauntType::Invalid},
            {u"IDS_TAUNT_RaceA_Invalid_1", TauntType::Invalid},
        };
        for (const Case& c : cases)
        {
            Kvar::Test::ReportCapture capture;
            // Each row gets a new race, so the lists hold only what this row filed.
            PlayerDiplomacyDef def = MakeRace();
            def.AddTauntStringID(12, c.id);
            for (int type = 0; type < TauntType::EnumSize; ++type)
            {
                // Invalid is not among the values the loop runs through, so a row that expects it
                // wants 0 in every list.
                const int expected = type == c.expectedType ? 1 : 0;
                ASSERT_EQ(expected, def.GetTaunts(TauntType::Enum(type)).Size())
                    << String::ToNarrow(c.id) << " " << type;
            }
            if (c.expectedType != TauntType::Invalid)
            {
                EXPECT_EQ(12, def.GetTaunts(c.expectedType)[0]);
            }
            capture.ExpectNone();
        }
    }

    TEST(PlayerDiplomacyDef, UnknownKindIsReportedAndIgnored)
    {
        Kvar::Test::ReportCapture capture;
        PlayerDiplomacyDef def = MakeRace();
        def.AddTauntStringID(0, u"IDS_TAUNT_RaceA_AllyPlanetGained_0");
        // The report quotes the kind without its _0, so the word was cut at the underscore before
        // the conversion failed.
        capture.Expect({u"Failed to convert 'AllyPlanetGained' to an enum value.\n"});
        for (int type = 0; type < TauntType::EnumSize; ++type)
        {
            EXPECT_EQ(0, def.GetTaunts(TauntType::Enum(type)).Size()) << type;
        }
    }

    TEST(PlayerDiplomacyDef, KeepsTheFirstSevenOfAKindInTableOrder)
    {
        Kvar::Test::ReportCapture capture;
        PlayerDiplomacyDef def = MakeRace();
        for (int i = 0; i < 9; ++i)
        {
            // The same ID goes in nine times, with the numbers 100 to 108. Equal IDs are not
            // merged: the list fills up with 100 to 106, and the last two are left out without a
            // report.
            def.AddTauntStringID(100 + i, u"IDS_TAUNT_RaceA_RandomThreat_x");
        }
        const PlayerDiplomacyDef::StringIDVector& taunts = def.GetTaunts(TauntType::RandomThreat);
        ASSERT_EQ(7, taunts.Size());
        EXPECT_EQ(100, taunts[0]);
        EXPECT_EQ(106, taunts[6]);
        capture.ExpectNone();
    }

    // With no string table loaded (as in the conversion tool) a read builds
    // empty lists, without reports, and forgets what earlier tables gave.
    TEST(PlayerDiplomacyDef, WritesOnlyThePrefixesAndRebuildsTheListsOnRead)
    {
        Kvar::Test::ReportCapture capture;
        PlayerDiplomacyDef def = MakeRace();
        EXPECT_EQ(TEXT_HEADER + "race\r\n\traceNameParsePrefix \"RaceA\"\r\n\traceNameParsePrefixFallback \"RaceB\"\r\n",
                  Kvar::Test::WriteArchiveFile(def, u"race", ArchiveForm::Text, false));
        Kvar::Test::ExpectArchiveRoundTrip(def, u"race");
        def.AddTauntStringID(3, u"IDS_TAUNT_RaceA_RandomFriendly_0");
        // The bytes are made from def before the read into the same def begins. They do not hold
        // the taunt added above, so an empty list afterwards means that the read cleared it.
        Kvar::Test::ReadArchiveFile(Kvar::Test::WriteArchiveFile(def, u"race", ArchiveForm::Binary, false), def,
                                    u"race", false);
        EXPECT_EQ(0, def.GetTaunts(TauntType::RandomFriendly).Size());
        EXPECT_EQ(std::u16string(u"RaceB"), def.raceNameParsePrefixFallback.Get());
        capture.ExpectNone();
    }

    TEST(TauntType, MinimumIntervals)
    {
        Kvar::Test::ReportCapture capture;
        EXPECT_EQ(67, TauntType::EnumSize);
        EXPECT_FLOAT_EQ(0.0f, TauntType::GetMinInterval(TauntType::AllianceAcceptCeaseFire));
        EXPECT_FLOAT_EQ(20.0f, TauntType::GetMinInterval(TauntType::AllyResourcesReceived));
        EXPECT_FLOAT_EQ(300.0f, TauntType::GetMinInterval(TauntType::RandomFriendly));
        EXPECT_FLOAT_EQ(60.0f, TauntType::GetMinInterval(TauntType::PirateRaidStart));
        capture.ExpectNone();
        // Valid kinds run from 0 to 66, so 67 is the first value past the end and gives -1 and a
        // report. ExpectNone stands before this call to show that the four valid lookups reported
        // nothing.
        EXPECT_FLOAT_EQ(-1.0f, TauntType::GetMinInterval(67));
        capture.Expect({u"false"});
    }
}
