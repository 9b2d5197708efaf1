/*
 * Supplies the music system with theme lists and entity names read from the live players. The
 * three theme queries share ThemesOf, which goes from index to entity, to player, to race, and
 * gives NULL as soon as a step finds nothing. The lists are handed out as pointers into the race's
 * own data, not as copies.
 */
#include "Game/Player/PlayerMusicState.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"

namespace Kvar
{
    int PlayerMusicState::GetLocalPlayerIndex() const { return m_Players.GetActivePlayerIndex(); }

    const PlayerMusicThemeData* PlayerMusicState::ThemesOf(int playerIndex) const
    {
        // The bound is the count of all players, not just the normal ones. It also catches a -1
        // passed as the index.
        if (playerIndex < 0 || playerIndex >= m_Players.GetAllPlayersCount())
        {
            return nullptr;
        }
        const Entity* entity = m_Players.GetAnyPlayer(playerIndex);
        const IPlayer* player = entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
        // The player's own PlayerDef comes first, and its entity definition is used only when
        // there is none.
        const IPlayerDef* race = player == nullptr                    ? nullptr
                                 : player->GetPlayerDef() != nullptr ? player->GetPlayerDef()
                                                                      : player->GetDefinition();
        return race != nullptr ? &race->musicThemeData : nullptr;
    }

    const SoundIDVector* PlayerMusicState::GetMusicThemes(int playerIndex) const
    {
        const PlayerMusicThemeData* themes = ThemesOf(playerIndex);
        return themes != nullptr ? &themes->musicThemes : nullptr;
    }

    const SoundIDVector* PlayerMusicState::GetScareThemes(int playerIndex) const
    {
        const PlayerMusicThemeData* themes = ThemesOf(playerIndex);
        return themes != nullptr ? &themes->scareThemes : nullptr;
    }

    const SoundIDVector* PlayerMusicState::GetAnnouncementThemes(int playerIndex) const
    {
        const PlayerMusicThemeData* themes = ThemesOf(playerIndex);
        return themes != nullptr ? &themes->announcements : nullptr;
    }

    const char16_t* PlayerMusicState::GetEntityName(const Entity* entity) const
    {
        const IName* name = entity != nullptr ? entity->GetINamePtr() : nullptr;
        // A missing entity and one without the name interface both give the empty literal rather
        // than NULL.
        return name != nullptr ? name->GetName().Get() : u"";
    }
}
