/*
 * Turns a stored choice of player into an index, a name and a colour. Random and active targets
 * are worked out at each Resolve call, so one target can give different players over time, while a
 * given player's index is returned unchecked.
 */
#include "Game/Debug/PlayerTarget.h"

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Debug/DebugMenuGame.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Window/HUDColor.h"

namespace Kvar
{
    int PlayerTarget::Resolve() const
    {
        switch (m_Kind)
        {
        case Kind::Player:
            return m_PlayerIndex;
        case Kind::Random:
        {
            int inGame[PlayerSystem::NORMAL_PLAYER_COUNT];
            int count = 0;
            for (int index = 0; index < PlayerSystem::NORMAL_PLAYER_COUNT; ++index)
            {
                if (DebugMenuGame::GetPlayerInGame(index) != nullptr)
                {
                    // Packs the indices of present players together, so a draw never lands on an
                    // empty slot: with players 0, 3 and 5, a drawn 1 gives player 3.
                    inGame[count++] = index;
                }
            }
            // With nobody in the game no number is drawn and the answer is -1.
            return count > 0 ? inGame[g_Core.GetRandomStream().RandomIndex(count)] : -1;
        }
        case Kind::Active:
            return DebugMenuGame::GetActivePlayerIndex();
        }
        return -1;
    }

    void PlayerTarget::GetName(FixedString<256>& name) const
    {
        switch (m_Kind)
        {
        case Kind::Player:
        {
            const IPlayer* player = DebugMenuGame::GetPlayerInGame(m_PlayerIndex);
            // A given player who is not in the game has no name to show.
            name = player != nullptr ? player->GetName().Get() : u"";
            return;
        }
        case Kind::Random:
            name = u"Random Player";
            return;
        case Kind::Active:
            name = u"Active Player";
            return;
        }
    }

    Color PlayerTarget::GetColor() const
    {
        return m_Kind == Kind::Player ? g_HUDColor.GetPlayerColor(m_PlayerIndex, 1.0f) : Color(1.0f, 1.0f, 1.0f, 1.0f);
    }
}
