// The interface colours and the music ask the players through the player
// system: the active player, each normal player's slot colour and pacts,
// an entity's shown owner and hull, and each player's race themes.

#include "Engine/Sound/MusicSystem.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Player/PlayerHUDColorState.h"
#include "Game/Player/PlayerMusicState.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Window/HUDColor.h"

#include "Support/ReportCapture.h"
#include "Support/TestPlayerGame.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    TEST(PlayerGameStates, ColoursAndMusicAreAnsweredFromThePlayerSystem)
    {
        ReportCapture capture;
        TestPlayerGame game;
        // The race gets its one music theme before the game starts; the music checks at the end
        // look for exactly this one.
        game.Race().playerDef.musicThemeData.musicThemes.Add(SoundID(u"ThemeA"));
        game.Start(3);
        TestWorld& world = game.World();
        PlayerSystem& players = world.playerSystem;
        // A copy is changed and handed over as a whole through SetPlayerSetup. The slots get the
        // colours 7, 6 and 5, so a colour cannot be mistaken for its slot number.
        PlayerSetup setup = world.playerSetup;
        for (int slot = 0; slot < 3; ++slot)
        {
            setup.GetSlot(slot).colorIndex = 7 - slot;
        }
        players.SetPlayerSetup(setup);
        players.SetActivePlayerIndex(1);
        // Changing the active player writes one report. It is taken here, so that the final check
        // for no reports covers only what follows.
        capture.Expect({u"SetActivePlayerIndex:1\n"});
        // A treaty both sides hold.
        game.Player(1).GetAllianceStatus(2, AllianceType::PeaceTreaty).SetAllied(true, 0.0f);
        game.Player(2).GetAllianceStatus(1, AllianceType::PeaceTreaty).SetAllied(true, 0.0f);
        world.isFullVisibilityEnabled = true;

        const PlayerHUDColorState colours(players);
        EXPECT_EQ(1, colours.GetLocalPlayerIndex());
        struct Case
        {
            int player;
            int colorIndex;
            bool friendOfLocal;
        };
        // Player 1 counts as his own friend, player 2 is one through the treaty, and player 0 has
        // none. The indexes 3, 12 and -1 lie outside the three players and must give colour -1 and
        // no friendship instead of reading past the players.
        for (const Case& c : {Case{0, 7, false}, Case{1, 7 - 1, true}, Case{2, 5, true}, Case{3, -1, false},
                              Case{12, -1, false}, Case{-1, -1, false}})
        {
            EXPECT_EQ(c.colorIndex, colours.GetPlayerColorIndex(c.player)) << c.player;
            EXPECT_EQ(c.friendOfLocal, colours.IsFriendlyPlayer(1, c.player)) << c.player;
        }
        EXPECT_FALSE(colours.IsFriendlyPlayer(3, 1)) << "no such player";

        TestEntity& unit = world.Create(TestKind::Frigate);
        unit.SetPlayerIndex(2, 0);
        unit.SetCurrentHullPoints(30.0f);
        EXPECT_EQ(2, colours.GetVisiblePlayerIndex(unit));
        EXPECT_FLOAT_EQ(30.0f, colours.GetHullPoints(unit));
        EXPECT_FLOAT_EQ(unit.GetMaxHullPoints(&world), colours.GetMaxHullPoints(unit));
        // An entity created with no kind at all: it shows no owner and reports no hull.
        TestEntity& rock = world.Create(0u);
        EXPECT_EQ(-1, colours.GetVisiblePlayerIndex(rock));
        EXPECT_FLOAT_EQ(0.0f, colours.GetHullPoints(rock));

        const PlayerMusicState music(players);
        EXPECT_EQ(1, music.GetLocalPlayerIndex());
        // Stops the test on a null pointer, since the next line reads through it.
        ASSERT_NE(nullptr, music.GetMusicThemes(2));
        EXPECT_EQ(1, music.GetMusicThemes(2)->Size());
        // An existing player whose race has no such themes gives an empty list. Null is kept for
        // indexes without a player, as with 5 and -1 below.
        EXPECT_EQ(0, music.GetScareThemes(0)->Size());
        EXPECT_EQ(nullptr, music.GetAnnouncementThemes(5));
        EXPECT_EQ(nullptr, music.GetMusicThemes(-1));
        EXPECT_EQ(std::u16string(u""), music.GetEntityName(&unit)) << "no name of its own";
        EXPECT_EQ(std::u16string(u""), music.GetEntityName(nullptr));
        capture.ExpectNone();
    }
}
