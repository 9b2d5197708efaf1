/*
 * Checks the HUD colour set against a fixture file whose colours can be computed from a key's
 * position, so expected values are worked out instead of typed in. Loading goes from the data
 * folder through LoadColors into the fields; the getters are then compared with FixtureColor,
 * passed through Scaled or Replaced according to how the getter treats alpha. WriteText takes the
 * opposite path and gives back the bytes of a written file. Reports raised on the way land in a
 * ReportCapture, which the tests inspect, so an unexpected report fails a test as a wrong colour
 * does. The team colour setting is global, and TeamColors puts it back after use.
 */
#include "Game/Window/HUDColor.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Settings.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TestEntity.h"
#include "Support/TestHUDColorGameState.h"
#include "Support/TextBody.h"
#include "Support/WindowDataFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::WindowDataFolder;

        // The fixture gives the key at position i (in file order) the
        // colour A = 0x40 + i, R = i, G = 255 - i, B = 7i.
        Color FixtureColor(int i)
        {
            // Only blue needs the mask: 7 * 37 = 259 no longer fits a byte and wraps to 3. At the
            // last key, i = 143, alpha is 207 and green 112, so neither spills into its neighbour.
            return Color::FromPacked((uint32_t(0x40 + i) << 24) | (uint32_t(i) << 16) | (uint32_t(255 - i) << 8) |
                                     (uint32_t(i * 7) & 0xffu));
        }

        // Positions of keys in the file.
        enum Key
        {
            // The numbers must follow the fixture's order, so a key inserted there moves all those
            // after it. Runs are listed by their first key and reached by offset: player colours
            // take 9 to 18, which is why PlayerColorNPC is 19.
            Positive = 0,
            Negative = 1,
            Unknown = 5,
            SubValue = 8,
            PlayerColor0 = 9,
            PlayerColorNPC = 19,
            ChatTextContext0 = 20,
            MinAllianceActivePlayer = 45,
            MaxAllianceActivePlayer = 46,
            MaxAllianceNeutral = 48,
            MaxAllianceFriendly = 50,
            MinAllianceEnemy = 51,
            MaxAllianceEnemy = 52,
            MinHull = 53,
            MiddleHull = 54,
            MaxHull = 55,
            TravelLineBase0 = 79,
            TravelLinePulse0 = 87,
            HyperspaceStartRange = 95,
            BusyUnderlay0 = 97,
            LoadBar0 = 120,
            AbilityRange = 140,
            MarketSellPrice = 143,
        };

        // For getters that multiply the stored alpha by the caller's: a stored 0.8 with a factor
        // of 0.5 gives 0.4. The colour is taken by value, so the caller's copy keeps its alpha.
        Color Scaled(Color color, float alpha)
        {
            color.a *= alpha;
            return color;
        }

        // For getters that drop the stored alpha: a stored 0.8 with 0.5 gives 0.5. Mixing this up
        // with Scaled would hide which of the two rules a getter follows.
        Color Replaced(Color color, float alpha)
        {
            color.a = alpha;
            return color;
        }

        ::testing::AssertionResult IsNear(const Color& expected, const Color& actual)
        {
            // Meant for interpolated colours and alphas that may pick up rounding on the way.
            // Tests that expect the stored value or one plain multiplication compare exactly
            // instead.
            const float tolerance = 1e-6f;
            if (std::fabs(expected.r - actual.r) <= tolerance && std::fabs(expected.g - actual.g) <= tolerance &&
                std::fabs(expected.b - actual.b) <= tolerance && std::fabs(expected.a - actual.a) <= tolerance)
            {
                return ::testing::AssertionSuccess();
            }
            return ::testing::AssertionFailure()
                   << "expected (" << expected.r << ", " << expected.g << ", " << expected.b << ", " << expected.a
                   << ") got (" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a << ")";
        }

        // Goes through a real file, so the result can be compared byte for byte with the fixture.
        // The folder is declared before the archive system and is therefore destroyed after it.
        std::string WriteText(HUDColor& colors)
        {
            Kvar::Test::TempFolder folder;
            FileArchiveSystem archives;
            FileArchive* archive = archives.OpenForWrite(folder.Path("colors.color").c_str(), ArchiveForm::Text, false);
            EXPECT_NE(nullptr, archive);
            if (archive == nullptr)
            {
                // EXPECT_NE does not stop the function, and ASSERT cannot be used where a value is
                // returned. The empty text makes the caller's comparison fail as well.
                return {};
            }
            colors.Write(*archive);
            // Closing comes before reading, since until then part of the text may not have reached
            // the file.
            archives.CloseArchive(archive);
            return folder.ReadBytes("colors.color");
        }

        // Members are built in the order declared, before the constructor body runs: the capture
        // is already listening when the folder and the colours come to life, and it is the last to
        // go.
        struct HUDColorTest : public ::testing::Test
        {
            HUDColorTest()
            {
                // The file has to be in the folder before LoadColors looks for it; otherwise each
                // test would start from default colours and a missing file report.
                data.AddFixture("colors.color");
                colors.LoadColors();
            }

            Kvar::Test::ReportCapture capture;
            WindowDataFolder data;
            HUDColor colors;
        };

        // ShowTeamColors set for the life of the object, then back to what it was.
        class TeamColors
        {
        public:
            // The old value is read in the initialiser list, before the body overwrites it.
            // Swapping the two would make the destructor restore the new value.
            explicit TeamColors(bool on) : m_Previous(g_Settings.GetBool(Settings::Index::ShowTeamColors))
            {
                g_Settings.SetBool(Settings::Index::ShowTeamColors, on);
            }
            ~TeamColors() { g_Settings.SetBool(Settings::Index::ShowTeamColors, m_Previous); }

        private:
            bool m_Previous;
        };
    }

    TEST_F(HUDColorTest, TheFileReadsIntoEveryKeyAndWritesBackInItsOrder)
    {
        // These spot checks take the first key, the last key and entries inside the arrays. Chat
        // entry 24 is position 20 + 24 = 44, right before MinAllianceActivePlayer at 45, so a chat
        // array of the wrong length would show.
        EXPECT_EQ(FixtureColor(Positive), colors.positive);
        EXPECT_EQ(FixtureColor(PlayerColor0 + 7), colors.playerColor[7]);
        EXPECT_EQ(FixtureColor(PlayerColorNPC), colors.playerColorNPC);
        EXPECT_EQ(FixtureColor(ChatTextContext0 + 24), colors.chatTextContext[ChatTextContext::IgnoreNameRemoved]);
        EXPECT_EQ(FixtureColor(BusyUnderlay0 + 21), colors.isBusyEntityUnderlayColor[BusyEntityUnderlay::WarningMax]);
        EXPECT_EQ(FixtureColor(MarketSellPrice), colors.marketSellPriceColor);

        // The fixture is the golden key list: 144 keys in file order, each
        // with a colour of its own, so a key out of place or read into the
        // wrong field changes the bytes.
        EXPECT_EQ(WindowDataFolder::ReadFixture("colors.color"), WriteText(colors));
        Kvar::Test::ExpectArchiveRoundTrip(colors, u"colors");
        capture.ExpectNone();
    }

    TEST_F(HUDColorTest, AFileThatFailsPartWayChangesNothing)
    {
        // "negative" fails after "positive" was already read.
        data.AddWindowFile("colors.color", Kvar::Test::TEXT_FILE_HEADER + "positive ff0000ff\r\nnegative zz\r\n");
        // This is a second load over the good one from the constructor. Key 0 of the fixture is
        // 4000ff00, so a loader that stored colours as it read them would leave ff0000ff in
        // "positive" and fail the next check.
        colors.LoadColors();
        EXPECT_EQ(FixtureColor(Positive), colors.positive);
        EXPECT_EQ(FixtureColor(Negative), colors.negative);
        // Only that something was reported is pinned, not the wording or the count.
        EXPECT_LE(1u, capture.Count());
        capture.TakeAll();
    }

    TEST(HUDColor, AMissingFileIsReportedAndLeavesEveryColourAsItWas)
    {
        // A plain TEST without the fixture class, so no data folder supplies the file.
        Kvar::Test::ReportCapture capture;
        HUDColor colors;
        // A colour set by hand, so that a load resetting the fields to other values would be
        // noticed.
        colors.positive = Color(1.0f, 0.0f, 0.0f, 1.0f);
        colors.LoadColors();
        EXPECT_EQ(Color(1.0f, 0.0f, 0.0f, 1.0f), colors.positive);
        capture.Expect({u"Failed to find data file 'colors.color'. (SubPath = Window)\n"});
    }

    TEST_F(HUDColorTest, PlayerColoursComeFromTheSlotColourAndFallBackToTheNonPlayerColour)
    {
        Kvar::Test::TestHUDColorGameState players(colors);
        // Maps a player index to its slot colour. Colour 9 is the last with a key of its own, at 9
        // + 9 = 18; 10 and -1 lie just outside on either side.
        players.colorIndices = {{0, 3}, {1, 9}, {2, 10}, {3, -1}};
        const struct
        {
            int playerIndex;
            int expectedKey;
        } cases[] = {
            {0, PlayerColor0 + 3},
            {1, PlayerColor0 + 9},
            {2, PlayerColorNPC},  // slot colour above 9
            {3, PlayerColorNPC},  // slot colour -1
            {4, PlayerColorNPC},  // no such player
            {-1, PlayerColorNPC}, // no owner
            {10, PlayerColorNPC},
        };
        for (const auto& c : cases)
        {
            EXPECT_EQ(Scaled(FixtureColor(c.expectedKey), 0.5f), colors.GetPlayerColor(c.playerIndex, 0.5f))
                << c.playerIndex;
        }
        capture.ExpectNone();
    }

    TEST_F(HUDColorTest, DisplayColoursFollowTheAllianceOrThePlayerColour)
    {
        Kvar::Test::TestHUDColorGameState players(colors);
        players.localPlayerIndex = 2;
        players.colorIndices = {{2, 4}, {5, 6}, {7, 8}};
        players.friends = {{2, 5}};
        Kvar::Test::TestEntity own(Kvar::Test::TestKind::Frigate);
        Kvar::Test::TestEntity unowned(Kvar::Test::TestKind::Frigate);
        Kvar::Test::TestEntity friendly(Kvar::Test::TestKind::Frigate);
        Kvar::Test::TestEntity enemy(Kvar::Test::TestKind::Frigate);
        // The unowned ship is left out on purpose: it must come out neutral by alliance and
        // "unknown" by player colour.
        players.owners = {{&own, 2}, {&friendly, 5}, {&enemy, 7}};

        // Each entity has two expected keys, one for each state of ShowTeamColors. The enemy
        // belongs to player 7 with slot colour 8, so its player key is 9 + 8 = 17.
        const struct
        {
            const Entity* entity;
            int allianceKey;
            int playerKey;
        } cases[] = {
            {&own, MaxAllianceActivePlayer, PlayerColor0 + 4},
            {&unowned, MaxAllianceNeutral, Unknown},
            {&friendly, MaxAllianceFriendly, PlayerColor0 + 6},
            {&enemy, MaxAllianceEnemy, PlayerColor0 + 8},
        };
        {
            TeamColors teamColors(true);
            for (const auto& c : cases)
            {
                // The alliance colour's alpha is replaced.
                EXPECT_TRUE(IsNear(Replaced(FixtureColor(c.allianceKey), 0.25f),
                                   colors.GetEntityDisplayColor(c.entity, 0.25f)))
                    << c.allianceKey;
            }
        }
        {
            TeamColors teamColors(false);
            for (const auto& c : cases)
            {
                // The player colour's alpha is multiplied.
                EXPECT_EQ(Scaled(FixtureColor(c.playerKey), 0.25f), colors.GetEntityDisplayColor(c.entity, 0.25f))
                    << c.playerKey;
            }
        }
        // The middle argument picks a point between an alliance's Min and Max colours. 0 gives the
        // Min end, while the display colours above sit at the Max end. Player 2 is the local
        // player, hence the active player's key.
        EXPECT_EQ(Replaced(FixtureColor(MinAllianceEnemy), 0.5f), colors.GetEntityAllianceColor(&enemy, 0.0f, 0.5f));
        EXPECT_EQ(Replaced(FixtureColor(MinAllianceActivePlayer), 0.5f), colors.GetAllianceColor(2, 0.0f, 0.5f));

        // No local player (no game, or an index naming no normal player):
        // every alliance colour is "unknown" with the caller's alpha.
        for (const int local : {-1, 10})
        {
            players.localPlayerIndex = local;
            TeamColors teamColors(true);
            for (const auto& c : cases)
            {
                EXPECT_EQ(Replaced(FixtureColor(Unknown), 0.75f), colors.GetEntityDisplayColor(c.entity, 0.75f));
            }
        }
        capture.ExpectNone();
    }

    TEST_F(HUDColorTest, GradientsHitTheirStopsAndNeverGoPastTheEnds)
    {
        // The three stops lie at 0, 0.5 and 1. A progress of 0.25 is halfway through the first
        // section, so it is Lerp(c0, c1, 0.5); 1.7 and -1 are held at c2 and c0.
        const Color c0 = FixtureColor(LoadBar0);
        const Color c1 = FixtureColor(LoadBar0 + 1);
        const Color c2 = FixtureColor(LoadBar0 + 2);
        const struct
        {
            const char* name;
            Color actual;
            Color expected;
        } cases[] = {
            {"hull 0", colors.GetHullColor(0.0f, 1.0f), FixtureColor(MinHull)},
            {"hull 0.5", colors.GetHullColor(0.5f, 1.0f), FixtureColor(MiddleHull)},
            {"hull 1", colors.GetHullColor(1.0f, 1.0f), FixtureColor(MaxHull)},
            {"hull alpha", colors.GetHullGradientColor(0.5f, 0.5f), Scaled(FixtureColor(MiddleHull), 0.5f)},
            {"load bar 0", colors.GetLoadBarProgressColor(0.0f, 1.0f), c0},
            {"load bar 0.25", colors.GetLoadBarProgressColor(0.25f, 1.0f), Color::Lerp(c0, c1, 0.5f)},
            {"load bar 0.5", colors.GetLoadBarProgressColor(0.5f, 1.0f), c1},
            {"load bar 1", colors.GetLoadBarProgressColor(1.0f, 1.0f), c2},
            {"load bar 1.7", colors.GetLoadBarProgressColor(1.7f, 1.0f), c2},
            {"load bar -1", colors.GetLoadBarProgressColor(-1.0f, 1.0f), c0},
            {"load bar alpha", colors.GetLoadBarProgressColor(1.0f, 0.5f), Scaled(c2, 0.5f)},
        };
        for (const auto& c : cases)
        {
            EXPECT_TRUE(IsNear(c.expected, c.actual)) << c.name;
        }
        capture.ExpectNone();
    }

    TEST_F(HUDColorTest, AnEntityWithoutMaximumHullShowsAnEmptyBarNotNaN)
    {
        Kvar::Test::TestHUDColorGameState players(colors);
        Kvar::Test::TestEntity half(Kvar::Test::TestKind::Frigate);
        Kvar::Test::TestEntity broken(Kvar::Test::TestKind::Frigate);
        // Each pair is current and maximum hull points: 50 of 100 is 0.5, the middle stop, while
        // 50 of 0 has no usable fraction and must give the colour for 0.
        players.hulls = {{&half, {50.0f, 100.0f}}, {&broken, {50.0f, 0.0f}}};

        EXPECT_TRUE(IsNear(FixtureColor(MiddleHull), colors.GetEntityHullColor(&half, 1.0f)));
        // Checked between the two calls, so that the report below can only come from the ship
        // without a maximum.
        capture.ExpectNone();
        EXPECT_EQ(FixtureColor(MinHull), colors.GetEntityHullColor(&broken, 1.0f));
        capture.Expect({u"GetMaxHullPoints() > 0.0f"});
    }

    TEST_F(HUDColorTest, NamedColoursScaleTheirAlphaAndBlockedLinesTurnNegative)
    {
        const TravelLineType::Enum attacking = TravelLineType::Attacking;
        // A value of 0.1 counts as positive, but exactly 0 already takes the sub value colour.
        // Attacking is entry 2 of both line arrays, so base is 79 + 2 = 81 and pulse 87 + 2 = 89;
        // a blocked line ignores its type and uses "negative".
        const struct
        {
            const char* name;
            Color actual;
            Color expected;
        } cases[] = {
            {"positive", colors.GetPositiveOrSubValue(0.1f, 0.5f), Scaled(FixtureColor(Positive), 0.5f)},
            {"sub value", colors.GetPositiveOrSubValue(0.0f, 0.5f), Scaled(FixtureColor(SubValue), 0.5f)},
            {"chat", colors.GetChatTextContextColor(ChatTextContext::GameMessageToAllSent),
             FixtureColor(ChatTextContext0 + 1)},
            {"base", colors.GetTravelLineBaseColor(attacking, 0.5f), Scaled(FixtureColor(TravelLineBase0 + 2), 0.5f)},
            {"pulse", colors.GetTravelLinePulseColor(attacking, false, 0.5f),
             Scaled(FixtureColor(TravelLinePulse0 + 2), 0.5f)},
            {"blocked base", colors.GetTravelLineBaseColor(attacking, true, 0.5f),
             Scaled(FixtureColor(Negative), 0.5f)},
            {"blocked pulse", colors.GetTravelLinePulseColor(attacking, true, 0.5f),
             Scaled(FixtureColor(Negative), 0.5f)},
            {"hyperspace start", colors.GetHyperspaceStartRangeColor(0.5f),
             Scaled(FixtureColor(HyperspaceStartRange), 0.5f)},
            {"ability range", colors.GetAbilityRangeColor(0.5f), Scaled(FixtureColor(AbilityRange), 0.5f)},
        };
        for (const auto& c : cases)
        {
            EXPECT_EQ(c.expected, c.actual) << c.name;
        }
        capture.ExpectNone();
    }
}
