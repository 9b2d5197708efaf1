// The end-of-game rules of a running galaxy (the members declared under "The
// end-of-game rules" in GalaxySetup.h). Players are reached by index through
// the galaxy (normal players 0 to 9 first); a slot takes part while it is
// Human or AI in the player system's setup.

#include "Game/Galaxy/GalaxySetup.h"

#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/GalaxyChatMessages.h"
#include "Game/HUD/GalaxyHudNotices.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Game/Player/PlayerSystem.h"

namespace Kvar
{
    namespace
    {
        // Counted in ticks of 0.01 s, so the rules are judged once per second of game time.
        constexpr int END_OF_GAME_CHECK_TICKS = 100;
        // The reasons are handed on to SetLost and SetWon; SetPlayerWon also uses them to decide
        // whether allies share the victory.
        constexpr int VICTORY_MILITARY = 1;
        constexpr int VICTORY_DIPLOMATIC = 2;

        // Gives null for an index without an entity and for an entity without the player
        // interface, so the result has to be tested before use.
        IPlayer* EndOfGamePlayer(const Galaxy& galaxy, int playerIndex)
        {
            Entity* entity = galaxy.GetPlayer(playerIndex);
            return entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
        }

        // Asks the slot alone. It does not look at the victory status or at whether a human is
        // still present, as IsPlayerStillPlaying does.
        bool IsEndOfGameSlotInGame(const Galaxy& galaxy, int playerIndex)
        {
            const PlayerSystem* players = galaxy.GetPlayerSystem();
            return players != nullptr && players->IsNormalPlayerSlotInGame(playerIndex);
        }

        // A mutual peace treaty; never with itself.
        bool AreEndOfGameAllies(const IPlayer& player, int otherIndex)
        {
            return otherIndex != player.GetPlayerIndex() &&
                   player.IsAllied(otherIndex, AllianceType::PeaceTreaty, UISimulationContext::Simulation);
        }

        // The chat line of the table's text with the player's name, and the
        // game-over window when the player is the local one (not while a
        // recorded game plays back).
        void AnnounceEndOfGame(Galaxy& galaxy, const IPlayer& player, const char16_t* textKey)
        {
            FixedString<256> line;
            String::FormatWithOneText(line, g_StringSystem.GetString(textKey), player.GetName().Get());
            galaxy.GetChatMessages().AddChatSystemMessage(line.Get());
            const GalaxyGame& game = galaxy.GetGame();
            if (player.GetPlayerIndex() == game.GetLocalPlayerIndex() && !game.IsPlayingBackRecording())
            {
                galaxy.GetHudNotices().OpenGameOverWindow();
            }
        }
    }

    void GalaxySetup::UpdateVictoryConditions(Galaxy& galaxy) const
    {
        // Called at each tick, but acts at 0, 100, 200 and so on.
        if (g_TimeSystem.GetGameTimeTick() % END_OF_GAME_CHECK_TICKS != 0)
        {
            return;
        }
        if (isPreview || tutorialType != -1 || galaxy.GetDebugSwitches().AreWinLostConditionsIgnored())
        {
            return;
        }
        // Defeats come first, so a player who has just lost the last planet no longer counts as a
        // survivor below, and the remaining allies can win in the same check.
        CheckDefeatedPlayers(galaxy);
        CheckDiplomaticVictory(galaxy);
        CheckAlliedVictory(galaxy);
    }

    void GalaxySetup::UpdateDiplomaticVictorySteps(Galaxy& galaxy) const
    {
        if (!gameOptions.diplomaticVictoryEnabled)
        {
            return;
        }
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            IPlayer* player = EndOfGamePlayer(galaxy, i);
            // A winner passes this test too, as it rules out the lost but not the won. There is no
            // 100-tick gate here: the points move on at each tick, before that tick's victory
            // check reads them.
            if (player != nullptr && IsPlayerStillPlaying(*player))
            {
                player->UpdateDiplomaticPoints();
            }
        }
    }

    void GalaxySetup::CheckDefeatedPlayers(Galaxy& galaxy) const
    {
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            if (IsEndOfGameSlotInGame(galaxy, i))
            {
                CheckPlayerDefeated(galaxy, i);
            }
        }
    }

    void GalaxySetup::CheckPlayerDefeated(Galaxy& galaxy, int playerIndex) const
    {
        const IPlayer* player = EndOfGamePlayer(galaxy, playerIndex);
        if (player == nullptr)
        {
            return;
        }
        // Planets alone decide; ships and other possessions do not keep a player in the game.
        int planetCount = player->GetOwnedPlanets().Size();
        // Locked teams fall together: a player holds on while an ally holds a planet.
        if (gameOptions.areTeamsLocked)
        {
            // With no planet of its own and an ally holding 2, a player counts 2 and stays in.
            // Once the ally's last planet is gone, both count 0 and fall in the same check.
            for (int j = 0; j < PlayerSystem::NORMAL_PLAYER_COUNT; ++j)
            {
                const IPlayer* other = EndOfGamePlayer(galaxy, j);
                if (other != nullptr && AreEndOfGameAllies(*player, j))
                {
                    planetCount += other->GetOwnedPlanets().Size();
                }
            }
        }
        if (planetCount == 0)
        {
            // A player already decided comes here again at each check while the count is 0;
            // SetPlayerDefeated turns it away by its status, so the defeat is announced once.
            SetPlayerDefeated(galaxy, playerIndex, VICTORY_MILITARY);
        }
    }

    bool GalaxySetup::IsPlayerStillPlaying(const IPlayer& player)
    {
        // VICTORY_WON is let through on purpose of the rule's wording: still playing means not
        // lost. Callers that need an undecided player test for that themselves.
        if (!player.IsInGame() || player.GetVictoryStatus() == IPlayer::VICTORY_LOST)
        {
            return false;
        }
        const PlayerSetupSlot* slot = player.GetPlayerSetupSlot();
        if (slot == nullptr)
        {
            return false;
        }
        // A computer player is present without a network ID, so it is settled before the network
        // question.
        if (slot->status == PlayerSetupSlotStatus::AI)
        {
            return true;
        }
        if (slot->status != PlayerSetupSlotStatus::Human)
        {
            return false;
        }
        // A human of a network game is present while its slot keeps its
        // machine's ID, which every machine of the game holds alike.
        const Galaxy* galaxy = GalaxyOf(player.GetEntity());
        // A player outside a galaxy is treated as in a game without network, where a human slot is
        // enough.
        const bool isNetworkGame = galaxy != nullptr && galaxy->GetGame().IsNetworkGame();
        return !isNetworkGame || slot->networkPlayerID != PlayerSetupSlot::INVALID_NETWORK_PLAYER_ID;
    }

    void GalaxySetup::CheckDiplomaticVictory(Galaxy& galaxy) const
    {
        if (!gameOptions.diplomaticVictoryEnabled)
        {
            return;
        }
        const PlayerSystem* players = galaxy.GetPlayerSystem();
        // The points needed grow with the number of players: a count of 4 and a multiplier of 10
        // ask for 40. Without a player system the count is 0, which leaves nothing to reach.
        const float playerCount = players != nullptr ? float(players->GetPlayerCount()) : 0.0f;
        bool hasWinner = false;
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            const IPlayer* player = EndOfGamePlayer(galaxy, i);
            // Without a tuning that asks for points (none loaded, or a
            // multiplier of 0) nobody wins by diplomacy at the first check.
            const float required = player != nullptr ? playerCount * player->GetDiplomaticVictoryMultiplier() : 0.0f;
            // Testing for VICTORY_WON keeps an earlier winner from setting hasWinner again at
            // later checks.
            if (player != nullptr && required > 0.0f && IsPlayerStillPlaying(*player) &&
                player->GetDiplomaticPoints() >= required && player->GetVictoryStatus() != IPlayer::VICTORY_WON)
            {
                // Allies win along with the player, and one of them met later in this loop is
                // skipped as already won. The loop goes on after a winner, so another player who
                // has the points at the same check wins too.
                SetPlayerWon(galaxy, i, VICTORY_DIPLOMATIC, true);
                hasWinner = true;
            }
        }
        if (!hasWinner)
        {
            return;
        }
        // Runs after the winners and their allies are marked, so whoever is still undecided at
        // this point loses.
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            const IPlayer* player = EndOfGamePlayer(galaxy, i);
            if (player != nullptr && player->GetVictoryStatus() == IPlayer::VICTORY_PLAYING &&
                IsEndOfGameSlotInGame(galaxy, i))
            {
                SetPlayerDefeated(galaxy, i, VICTORY_DIPLOMATIC);
            }
        }
    }

    // The first pass counts the survivors and gives up at the first two who are not allied; the
    // second hands out the victory. This is also how a last player standing wins: with one
    // survivor there is no pair to fail.
    void GalaxySetup::CheckAlliedVictory(Galaxy& galaxy) const
    {
        // The players still playing must all be allies, and (unless the
        // victors are "Locked") no more of them than the option lets win:
        // "One" one, ... "Nine" nine.
        int survivors = 0;
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            const IPlayer* player = EndOfGamePlayer(galaxy, i);
            if (player == nullptr || !IsPlayerStillPlaying(*player))
            {
                continue;
            }
            ++survivors;
            for (int j = 0; j < PlayerSystem::NORMAL_PLAYER_COUNT; ++j)
            {
                const IPlayer* other = EndOfGamePlayer(galaxy, j);
                if (j != i && other != nullptr && IsPlayerStillPlaying(*other) && !AreEndOfGameAllies(*player, j))
                {
                    return;
                }
            }
        }
        // The option's value is one below the number it stands for. With "One" (0), two surviving
        // allies give 2 > 1 and the game goes on; with "Two" (1), 2 > 2 is false and both win.
        if (gameOptions.numberOfVictors != NumberOfVictors::Locked &&
            survivors > int(gameOptions.numberOfVictors) + 1)
        {
            return;
        }
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            const IPlayer* player = EndOfGamePlayer(galaxy, i);
            // Wider than the first pass: a human no longer present was not counted there, but
            // shares the victory here unless lost.
            if (player != nullptr && player->IsInGame() && player->GetVictoryStatus() != IPlayer::VICTORY_LOST)
            {
                // Allies are left out because this loop visits the players itself. For one who has
                // already won the call changes nothing.
                SetPlayerWon(galaxy, i, VICTORY_MILITARY, false);
            }
        }
    }

    void GalaxySetup::SetPlayerDefeated(Galaxy& galaxy, int playerIndex, int reason) const
    {
        IPlayer* player = EndOfGamePlayer(galaxy, playerIndex);
        // Leaving here unless the player is undecided makes repeated calls harmless and keeps a
        // winner from losing later.
        if (player == nullptr || player->GetVictoryStatus() != IPlayer::VICTORY_PLAYING)
        {
            return;
        }
        // The status changes before the announcement and the notices, so what they set off finds
        // the player already lost.
        player->SetLost(reason);
        player->StopComputerPlayer();
        AnnounceEndOfGame(galaxy, *player, u"IDS_GALAXYSKIRMISH_PLAYERHASBEENDEFEATED");
        // Without a running simulation the defeat is recorded and announced, but the screen is not
        // rebuilt and the players are not told.
        if (!galaxy.GetGame().IsSimulationRunning())
        {
            return;
        }
        galaxy.GetHudNotices().RebuildPlayerScreen();
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            // The defeated player is not left out, so it hears of its own defeat as well.
            if (IPlayer* other = EndOfGamePlayer(galaxy, i))
            {
                other->OnPlayerDefeated(playerIndex);
            }
        }
    }

    // Marks one player as winner and, for a diplomatic victory with includeAllies, the allies too.
    // The call for an ally passes false, so the recursion ends one level down.
    void GalaxySetup::SetPlayerWon(Galaxy& galaxy, int playerIndex, int reason, bool includeAllies) const
    {
        IPlayer* player = EndOfGamePlayer(galaxy, playerIndex);
        if (player == nullptr)
        {
            return;
        }
        // A lost player is decided too: it never turns into a winner.
        if (player->GetVictoryStatus() == IPlayer::VICTORY_PLAYING)
        {
            player->SetWon(reason);
            galaxy.GetGame().OnPlayerWon(playerIndex);
            AnnounceEndOfGame(galaxy, *player, u"IDS_GALAXYSKIRMISH_PLAYERHASWON");
        }
        // A military victory does not spread from here, since CheckAlliedVictory names its winners
        // one by one.
        if (!includeAllies || reason != VICTORY_DIPLOMATIC)
        {
            return;
        }
        for (int j = 0; j < PlayerSystem::NORMAL_PLAYER_COUNT; ++j)
        {
            const IPlayer* other = EndOfGamePlayer(galaxy, j);
            // Reaches the winner's own allies, not theirs in turn. If A is at peace with B, and B
            // with C but not A, a victory of A takes in B; C then loses in CheckDiplomaticVictory
            // unless it has the points itself.
            if (other != nullptr && IsPlayerStillPlaying(*other) && other->GetVictoryStatus() != IPlayer::VICTORY_WON &&
                AreEndOfGameAllies(*player, j))
            {
                SetPlayerWon(galaxy, j, VICTORY_DIPLOMATIC, false);
            }
        }
    }
}
