/*
 * Starts the gameplay constants on a fixture file, or on a copy of it with a value or list
 * altered, and checks what the getters, the reports, the checksum and the written file then show.
 * The helpers edit the text by key, so a test names only what it changes. Many tests go through
 * StartedConstants, which writes the file, starts the system and shuts it down again; those on
 * reloading call Load themselves. The last test uses the global system, because the galaxy options
 * answer with that one.
 */
#include "Game/Core/GameplayConstantsSystem.h"

#include "Engine/Archive/ArchiveForm.h"
#include "Game/AI/BuildShipsAI.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Galaxy/MarketDef.h"
#include "Game/Galaxy/PirateRaidDef.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/ConstantsDataFolder.h"
#include "Support/TestGalaxy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        std::string ReadConstantsFixture() { return ConstantsDataFolder::ReadFixture(); }

        // Where the line of the key begins: the first line whose text after
        // its tabs starts with the key and a space.
        size_t FindKeyLine(const std::string& text, const std::string& key)
        {
            // A hit counts only if nothing but tabs stands between it and the line's start, so a
            // longer key that ends in this one, or a value holding it, is passed over. The space
            // after the key rules out longer keys that begin with it: rebellionInfo does not find
            // rebellionInfoCount.
            for (size_t at = text.find(key + " "); at != std::string::npos; at = text.find(key + " ", at + 1))
            {
                size_t start = at;
                while (start > 0 && text[start - 1] == '\t')
                {
                    --start;
                }
                if (start == 0 || text[start - 1] == '\n')
                {
                    return start;
                }
            }
            // Marks the test as failed but lets it run on; WithValue and WithExtraItems check for
            // npos and give the text back unchanged.
            ADD_FAILURE() << "no line for " << key;
            return std::string::npos;
        }

        // The text with the value of the key's first line replaced.
        std::string WithValue(std::string text, const std::string& key, const std::string& value)
        {
            const size_t line = FindKeyLine(text, key);
            if (line == std::string::npos)
            {
                return text;
            }
            // The value starts one space after the key, so for pingTime it is 8 + 1 = 9 characters
            // on, and it ends at the line end. The new value may have another length.
            const size_t valueAt = text.find(key + " ", line) + key.size() + 1;
            text.replace(valueAt, text.find("\r\n", valueAt) - valueAt, value);
            return text;
        }

        // The text with the count under countKey raised by extra and as many
        // copies of the first item (its line and the deeper lines below it)
        // placed after it.
        std::string WithExtraItems(std::string text, const std::string& countKey, const std::string& itemKey,
                                   int extra)
        {
            // Works downwards from the count line, because the item key alone might first occur
            // elsewhere in the file.
            const size_t countLine = FindKeyLine(text, countKey);
            if (countLine == std::string::npos)
            {
                return text;
            }
            const size_t countAt = text.find(countKey + " ", countLine) + countKey.size() + 1;
            const size_t countEnd = text.find("\r\n", countAt);
            const int count = std::stoi(text.substr(countAt, countEnd - countAt));
            text.replace(countAt, countEnd - countAt, std::to_string(count + extra));
            // Searched anew from countAt, since a longer count, such as 9 becoming 10, shifts
            // everything behind it and makes countEnd stale.
            const size_t itemLine = text.find("\r\n", countAt) + 2;
            // The number of tabs before the item; lines below it with more tabs belong to it.
            const size_t depth = text.find_first_not_of('\t', itemLine) - itemLine;
            // The item must be the line right below the count, or the copies would be of something
            // else.
            EXPECT_EQ(0u, text.compare(itemLine + depth, itemKey.size(), itemKey)) << itemKey;
            size_t end = text.find("\r\n", itemLine) + 2;
            // A one-line item ends at once, as the next line is no deeper; a block takes in its
            // deeper lines.
            while (end < text.size() && text.find_first_not_of('\t', end) - end > depth)
            {
                end = text.find("\r\n", end) + 2;
            }
            const std::string item = text.substr(itemLine, end - itemLine);
            for (int i = 0; i < extra; ++i)
            {
                // Each copy goes in at the same place, right behind the first item, so the file's
                // other items move back. With A, B, C and one extra the list reads A, A, B, C, and
                // a limit of three drops C.
                text.insert(end, item);
            }
            return text;
        }

        // What the binary form adds to the running checksum and the text
        // form does not: every string's units.
        uint32_t SumOfQuotedStrings(const std::string& text)
        {
            // Adds the bytes between quotes, the quotes themselves left out. A byte stands for a
            // string unit, which holds for ASCII text, and the sum wraps at 32 bits.
            uint32_t sum = 0;
            bool inside = false;
            for (const char c : text)
            {
                if (c == '"')
                {
                    inside = !inside;
                }
                else if (inside)
                {
                    // Without the cast a byte above 127 would be negative where char is signed and
                    // lower the sum.
                    sum += static_cast<unsigned char>(c);
                }
            }
            return sum;
        }

        // A constants object started on the bytes given, shut down at the end.
        class StartedConstants
        {
        public:
            // The file has to be in place before StartUp, which reads it.
            explicit StartedConstants(const std::string& bytes)
            {
                folder.Write(bytes);
                constants.StartUp();
            }
            ~StartedConstants() { constants.ShutDown(); }

            // Declared before the constants, so the folder exists first and is destroyed last.
            ConstantsDataFolder folder;
            GameplayConstantsSystem constants;
        };

        // With exactFloats a float is written as its bit pattern, such as Bits=1065353215, which
        // shows differences that six decimals round away.
        std::string WriteText(GameplayConstantsSystem& constants, bool exactFloats = false)
        {
            return WriteArchiveFile(constants, u"GameplayConstants", ArchiveForm::Text, exactFloats);
        }

        bool Contains(const std::vector<std::u16string>& texts, const std::u16string& part)
        {
            for (const std::u16string& text : texts)
            {
                if (text.find(part) != std::u16string::npos)
                {
                    return true;
                }
            }
            return false;
        }
    }

    // The whole file reads and writes back byte for byte, so every key is
    // read and written in the file's order; both forms round-trip.
    TEST(GameplayConstantsSystem, TheFullFileWritesBackByteIdenticalInBothForms)
    {
        ReportCapture capture;
        const std::string fixture = ReadConstantsFixture();
        StartedConstants started(fixture);
        // Byte equality also pins the line ends, the tabs and the number format.
        EXPECT_EQ(fixture, WriteText(started.constants));
        ExpectArchiveRoundTrip(started.constants, u"GameplayConstants");

        // A few values from each kind of block reach their getters.
        const GameplayConstantsSystem& constants = started.constants;
        EXPECT_EQ(2, constants.GetRebellionInfoCount());
        EXPECT_EQ(3, constants.GetNumCriticalHitEffectSounds());
        EXPECT_EQ(std::u16string(u"CRITICAL_HIT_B"), constants.GetCriticalHitEffectSound(1));
        EXPECT_EQ(2, constants.GetNumPersistentDamageEffectDefinitions());
        EXPECT_EQ(4u, constants.GetPersistentDamageEffectDefinition(1)->maxNumEffects);
        EXPECT_FLOAT_EQ(0.95f, constants.GetPlanetRuleConstants().planetBaseAllegianceAtDistance[1]);
        EXPECT_FLOAT_EQ(1.75f, constants.GetChanceToHitTargetType(AttackType::ANTILIGHT, 1));
        EXPECT_FLOAT_EQ(0.3f, constants.GetAIRetreatThreshold());
        EXPECT_NE(nullptr, constants.GetMarketDef());
        EXPECT_FLOAT_EQ(250.0f, constants.GetMarketDef()->sellPrice);
        capture.ExpectNone();
    }

    // Degrees in the file, radians in memory, in single precision.
    TEST(GameplayConstantsSystem, TheJumpAngleIsDegreesInTheFileAndRadiansInMemory)
    {
        ReportCapture capture;
        struct Case
        {
            const char* file;
            float radians;
            const char* exactWritten;
        };
        // 45 degrees come back with the very bits of 45.0f, 1110704128. One degree comes back as
        // 1065353215, one step below the 1065353216 of 1.0f, which six decimals would print as
        // 1.000000.
        const Case cases[] = {
            {"45.000000", 0.7853982f, "Bits=1110704128"},
            // The two conversions do not meet again: 1 comes back 0.99999994.
            {"1.000000", 0.017453292f, "Bits=1065353215"},
        };
        for (const Case& c : cases)
        {
            StartedConstants started(WithValue(ReadConstantsFixture(), "jumpAngle", c.file));
            EXPECT_EQ(c.radians, started.constants.GetJumpAngle()) << c.file;
            const std::string exact = WriteText(started.constants, true);
            const size_t line = FindKeyLine(exact, "jumpAngle");
            // Cut to the line of jumpAngle, so the same bits elsewhere in the file cannot satisfy
            // the check.
            EXPECT_NE(std::string::npos, exact.substr(line, exact.find("\r\n", line) - line).find(c.exactWritten))
                << c.file;
        }
        capture.ExpectNone();
    }

    // Each attack type's armour types by damage bonus, largest first; equal
    // bonuses keep the armour types' own order.
    TEST(GameplayConstantsSystem, EqualDamageBonusesKeepTheArmourOrder)
    {
        ReportCapture capture;
        std::string text = ReadConstantsFixture();
        // The names stand in the order of the armour types, which decides between equal bonuses:
        // Light and Heavy both have 2.0, and Light comes first.
        const char* const armors[] = {"CapitalShip", "VeryLight", "Light", "Medium",
                                      "Heavy",       "VeryHeavy", "Module", "Pirate"};
        const char* const bonuses[] = {"0.100000", "0.500000", "2.000000", "0.200000",
                                       "2.000000", "0.300000", "3.000000", "0.000000"};
        for (int armor = 0; armor < 8; ++armor)
        {
            text = WithValue(text, std::string("DamagePercentBonus:ANTIHEAVY:") + armors[armor], bonuses[armor]);
        }
        StartedConstants started(text);
        // The bonuses in this order are 3.0, 2.0, 2.0, 0.5, 0.3, 0.2, 0.1 and 0.0.
        const ArmorType::Enum expected[] = {ArmorType::Module,    ArmorType::Light,  ArmorType::Heavy,
                                            ArmorType::VeryLight, ArmorType::VeryHeavy, ArmorType::Medium,
                                            ArmorType::CapitalShip, ArmorType::Pirate};
        for (int rank = 0; rank < 8; ++rank)
        {
            EXPECT_EQ(expected[rank], started.constants.GetPreferredArmorType(AttackType::ANTIHEAVY, rank)) << rank;
        }
        capture.ExpectNone();
    }

    // Lists hold what the game uses: a file's surplus is read and dropped,
    // reported once naming the file and the key, and the rest of the file
    // still reads (the values after the list are kept).
    TEST(GameplayConstantsSystem, ASurplusIsDroppedWithOneReportAndTheReadGoesOn)
    {
        using Kept = int (*)(const GameplayConstantsSystem&);
        // One list per row. The report is the text that must be found, with the count after the
        // extra items are added; kept reads what is left of the list.
        struct Case
        {
            const char* countKey;
            const char* itemKey;
            int extra;
            const char16_t* report;
            // A plain function pointer suffices because the lambdas in the table capture nothing.
            Kept kept;
            int expectedKept;
        };
        // The fixture has 2 rebellion infos, so 3 extra make the 5 requested; the list stops at 3.
        const Case cases[] = {
            {"rebellionInfoCount", "rebellionInfo", 3,
             u"rebellionInfoCount exceeds the maximum allowed. 5 requested but only 3 allowed.",
             [](const GameplayConstantsSystem& c) { return c.GetRebellionInfoCount(); }, 3},
            {"NumCriticalHitEffectSoundIDs", "SoundID", 1,
             u"NumCriticalHitEffectSoundIDs exceeds the maximum allowed. 4 requested but only 3 allowed.",
             [](const GameplayConstantsSystem& c) { return c.GetNumCriticalHitEffectSounds(); }, 3},
            {"NumCriticalHitEffectNames", "EffectName", 2,
             u"NumCriticalHitEffectNames exceeds the maximum allowed. 4 requested but only 3 allowed.",
             [](const GameplayConstantsSystem& c) { return c.GetNumCriticalHitEffects(); }, 3},
            {"planetBaseAllegianceAtDistanceCount", "allegiance", 1,
             u"planetBaseAllegianceAtDistanceCount exceeds the maximum allowed. 12 requested but only 11 allowed.",
             [](const GameplayConstantsSystem& c) {
                 // Turns the value into whole hundredths so that it fits the int column; adding
                 // 0.5 rounds. The extra copy pushes entries back by one, so index 10 holds what
                 // the fixture has tenth, 0.55, giving 55.
                 return int(c.GetPlanetRuleConstants().planetBaseAllegianceAtDistance[10] * 100.0f + 0.5f);
             },
             55},
        };
        for (const Case& c : cases)
        {
            // A capture for each row, opened before the start, so the one report counted is from
            // this file.
            ReportCapture capture;
            StartedConstants started(WithExtraItems(ReadConstantsFixture(), c.countKey, c.itemKey, c.extra));
            const std::vector<std::u16string> texts = capture.TakeTexts();
            ASSERT_EQ(1u, texts.size()) << c.countKey;
            EXPECT_NE(std::u16string::npos, texts[0].find(c.report)) << Narrow(texts[0]);
            EXPECT_NE(std::u16string::npos, texts[0].find(u"Gameplay.constants")) << Narrow(texts[0]);
            const GameplayConstantsSystem& constants = started.constants;
            EXPECT_EQ(c.expectedKept, c.kept(constants)) << c.countKey;
            EXPECT_FLOAT_EQ(0.3f, constants.GetAIRetreatThreshold()) << "the last block is read";
            EXPECT_NE(0u, constants.GetCheckSum());
        }
    }

    // Fewer allegiance entries than the distances leave the others at 0.
    TEST(GameplayConstantsSystem, MissingAllegianceEntriesAreZero)
    {
        ReportCapture capture;
        std::string text = ReadConstantsFixture();
        const size_t countLine = FindKeyLine(text, "planetBaseAllegianceAtDistanceCount");
        const size_t first = text.find("allegiance ", countLine + 10);
        // Keeps the first two entries and finds the start of the third line.
        const size_t afterSecond = text.find("\r\n", text.find("allegiance ", first + 1)) + 2;
        size_t end = afterSecond;
        // Walks line by line while entries follow; 11 is the length of the key with its space.
        while (text.compare(text.find_first_not_of('\t', end), 11, "allegiance ") == 0)
        {
            end = text.find("\r\n", end) + 2;
        }
        text.erase(afterSecond, end - afterSecond);
        // The count is lowered to match the two lines left, so the reader does not look for
        // entries that are gone. Indices 2 to 10 have no entry and read 0.
        StartedConstants started(WithValue(text, "planetBaseAllegianceAtDistanceCount", "2"));
        const PlanetRuleConstants& rules = started.constants.GetPlanetRuleConstants();
        EXPECT_FLOAT_EQ(1.0f, rules.planetBaseAllegianceAtDistance[0]);
        EXPECT_FLOAT_EQ(0.95f, rules.planetBaseAllegianceAtDistance[1]);
        for (int distance = 2; distance < PlanetRuleConstants::ALLEGIANCE_DISTANCE_COUNT; ++distance)
        {
            EXPECT_EQ(0.0f, rules.planetBaseAllegianceAtDistance[distance]) << distance;
        }
        capture.ExpectNone();
    }

    // The counter table is fixed: its block writes no key, and keys a file
    // puts there change nothing.
    TEST(GameplayConstantsSystem, TheTargetCounterBlockHoldsNoKeys)
    {
        ReportCapture capture;
        const std::string fixture = ReadConstantsFixture();
        const size_t line = fixture.find("\ttargetTypeCounterData\r\n");
        ASSERT_NE(std::string::npos, line);
        const size_t next = line + std::string("\ttargetTypeCounterData\r\n").size();
        // The line straight after the block's own is aiData, so no key lies between them.
        EXPECT_EQ(0, fixture.compare(next, std::string("\taiData\r\n").size(), "\taiData\r\n"));

        // The call is static and needs no constants to be loaded.
        const auto& counters = GameplayConstantsSystem::TargetTypeCounterData::GetCounters(FleetInfoRole::Mine);
        ASSERT_EQ(1, counters.Size());
        EXPECT_EQ(FrigateRoleType::AntiMine, counters[0]);
        // Compares addresses: for this role both functions hand out one shared table, so the two
        // cannot differ.
        EXPECT_EQ(&BuildShipsAI::GetCounterRoles(FleetInfoRole::Lrm),
                  &GameplayConstantsSystem::TargetTypeCounterData::GetCounters(FleetInfoRole::Lrm));
        capture.ExpectNone();
    }

    // The galaxy's options choose the entry of every per-speed block.
    TEST(GameplayConstantsSystem, PerSpeedGettersFollowEachGalaxysOptions)
    {
        ReportCapture capture;
        StartedConstants started(ReadConstantsFixture());
        const GameplayConstantsSystem& constants = started.constants;
        // Two galaxies share one constants object, so a result can differ only through the options
        // of the galaxy passed in.
        TestGalaxy slow(false);
        TestGalaxy fast(false);
        GameOptions& slowOptions = slow.GetGalaxySetup().gameOptions;
        slowOptions.buildSpeed = BuildSpeed::Slow;
        slowOptions.cultureSpeed = CultureSpeed::Slow;
        slowOptions.researchSpeed = ResearchSpeed::Slow;
        slowOptions.incomeSpeed = IncomeSpeed::Slow;
        slowOptions.fleetSupplyScalar = FleetSupplyScalar::Small;
        slowOptions.shipPhysicsSpeed = ShipPhysicsSpeed::Slow;
        slowOptions.diplomaticPointsSpeed = DiplomaticPointsSpeed::Slow;
        GameOptions& fastOptions = fast.GetGalaxySetup().gameOptions;
        // The galaxy called fast takes the top speed, Faster, and for the fleet supply Large, as
        // that one has no fourth value.
        fastOptions.buildSpeed = BuildSpeed::Faster;
        fastOptions.cultureSpeed = CultureSpeed::Faster;
        fastOptions.researchSpeed = ResearchSpeed::Faster;
        fastOptions.incomeSpeed = IncomeSpeed::Faster;
        fastOptions.fleetSupplyScalar = FleetSupplyScalar::Large;
        fastOptions.shipPhysicsSpeed = ShipPhysicsSpeed::Faster;
        fastOptions.diplomaticPointsSpeed = DiplomaticPointsSpeed::Faster;

        // Different addresses show that two entries of the block are chosen, even if some of their
        // values were equal.
        EXPECT_NE(&constants.GetBuildSpeedData(slow), &constants.GetBuildSpeedData(fast));
        // Each row pairs what the getter gives with what is expected. The getters run while the
        // table is built.
        const std::vector<std::pair<const char*, std::pair<float, float>>> rows = {
            {"shipBuildRate", {constants.GetShipBuildRateGameSpeedScalar(slow), -0.5f}},
            {"shipBuildRate fast", {constants.GetShipBuildRateGameSpeedScalar(fast), 1.0f}},
            {"moduleBuildRate", {constants.GetModuleBuildRateGameSpeedScalar(fast), 1.5f}},
            {"cultureLength", {constants.GetCultureConnectionReferenceLength(slow), 4000.0f}},
            {"cultureLength fast", {constants.GetCultureConnectionReferenceLength(fast), 1000.0f}},
            {"research", {constants.GetResearchSpeedModifier(slow), -0.5f}},
            {"income", {constants.GetIncomeRateGameSpeedScalar(fast), 1.0f}},
            {"fleetSupply", {constants.GetFleetSupplyScalar(slow), 0.75f}},
            {"fleetSupply large", {constants.GetFleetSupplyScalar(fast), 1.5f}},
            {"shipSpeed", {constants.GetShipScalar(fast, GameplayConstants::ShipScalar::LinearMaxSpeedGameSpeed),
                           0.5f}},
            {"safeSpeed", {constants.GetShipScalar(fast, GameplayConstants::ShipScalar::LinearMaxSpeedWhileSafe),
                           0.25f}},
            {"diplomacy", {constants.GetDiplomaticPointsRateSpeedScalar(slow), 0.5f}},
        };
        for (const auto& [name, values] : rows)
        {
            EXPECT_FLOAT_EQ(values.second, values.first) << name;
        }
        capture.ExpectNone();
    }

    // Strings count in the binary form's running checksum only: the copies
    // of one file differ by their strings' units and nothing else.
    TEST(GameplayConstantsSystem, TheChecksumOfTheTwoFormsDiffersByTheStringsAlone)
    {
        ReportCapture capture;
        const std::string fixture = ReadConstantsFixture();
        ConstantsDataFolder folder;
        folder.Write(fixture);
        GameplayConstantsSystem constants;
        // Load is called directly, so the same object can read one file after another.
        ASSERT_TRUE(constants.Load());
        const uint32_t text = constants.GetCheckSum();
        EXPECT_NE(0u, text);

        folder.Write(WriteArchiveFile(constants, u"GameplayConstants", ArchiveForm::Binary, false));
        ASSERT_TRUE(constants.Load());
        // The checksum starts over with each load; if it ran on, the first sum would be counted
        // twice here.
        EXPECT_EQ(uint32_t(text + SumOfQuotedStrings(fixture)), constants.GetCheckSum());

        // A changed value changes it.
        folder.Write(WithValue(fixture, "pingTime", "7.500000"));
        // Both files compared here are text, so the difference comes from the value alone.
        ASSERT_TRUE(constants.Load());
        EXPECT_NE(text, constants.GetCheckSum());
        capture.ExpectNone();
    }

    // A file that is missing, yields no archive or fails to read leaves the
    // constants and their checksum as they were, each reported.
    TEST(GameplayConstantsSystem, AFileThatCannotBeUsedLeavesTheConstants)
    {
        ReportCapture capture;
        StartedConstants started(ReadConstantsFixture());
        GameplayConstantsSystem& constants = started.constants;
        const uint32_t checkSum = constants.GetCheckSum();

        // Content in neither form fails with reports that name the constants and the file.
        started.folder.Write("neither form");
        EXPECT_FALSE(constants.Load());
        const std::vector<std::u16string> unreadable = capture.TakeTexts();
        EXPECT_TRUE(Contains(unreadable, u"Gameplay constants '")) << Narrow(unreadable.back());
        EXPECT_TRUE(Contains(unreadable, u"Gameplay.constants' could not be read"));

        // Here one value is a word where a number is due and the rest is the fixture. What was
        // read before it must not reach the live constants.
        started.folder.Write(WithValue(ReadConstantsFixture(), "pingTime", "fast"));
        EXPECT_FALSE(constants.Load());
        EXPECT_FALSE(capture.TakeTexts().empty());

        EXPECT_EQ(checkSum, constants.GetCheckSum());
        EXPECT_EQ(2, constants.GetRebellionInfoCount());
        EXPECT_FLOAT_EQ(0.3f, constants.GetAIRetreatThreshold());
        capture.ExpectNone();
    }

    // Started, the constants answer every galaxy's question; shut down, the
    // galaxy falls back to the neutral answers, and an early question is
    // reported and answered with the defaults.
    TEST(GameplayConstantsSystem, TheGalaxyAnswersWithTheStartedConstants)
    {
        ReportCapture capture;
        GalaxyGameOptions neutral;
        EXPECT_EQ(nullptr, neutral.GetGameplayConstants());
        ConstantsDataFolder folder;
        folder.Write(ReadConstantsFixture());
        // The global system is used because the galaxy options return that very object, and null
        // before StartUp and after ShutDown. It is shut down again so that later tests find it as
        // this one did.
        g_GameplayConstantsSystem.StartUp();
        EXPECT_EQ(&g_GameplayConstantsSystem, neutral.GetGameplayConstants());
        EXPECT_NE(nullptr, neutral.GetGameplayConstants()->GetPirateRaidDef());
        g_GameplayConstantsSystem.ShutDown();
        EXPECT_EQ(nullptr, neutral.GetGameplayConstants());
        // Asking after the shutdown is what gets reported; the answer is 0, although the fixture
        // lists two effect names.
        EXPECT_EQ(0, g_GameplayConstantsSystem.GetNumCriticalHitEffects()) << "the damage lists are emptied";
        capture.Expect({u"m_IsStartedUp"});
        capture.ExpectNone();
    }
}
