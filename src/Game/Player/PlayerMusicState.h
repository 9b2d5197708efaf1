#pragma once
// What the music system asks of the players, answered from one player
// system: its active player, and each player's music, scare and
// announcement themes from its race. Install it in the music system
// (MusicSystem::SetGameState) while the player system lives; it holds
// nothing of its own.

#include "Engine/Sound/MusicGameState.h"

namespace Kvar
{
    class PlayerMusicThemeData;
    class PlayerSystem;

    class PlayerMusicState final : public MusicGameState
    {
    public:
        explicit PlayerMusicState(const PlayerSystem& players) : m_Players(players) {}
        PlayerMusicState(const PlayerMusicState&) = delete;
        PlayerMusicState& operator=(const PlayerMusicState&) = delete;

        int GetLocalPlayerIndex() const override;
        // NULL for an index without a player or a player without a race.
        const SoundIDVector* GetMusicThemes(int playerIndex) const override;
        const SoundIDVector* GetScareThemes(int playerIndex) const override;
        const SoundIDVector* GetAnnouncementThemes(int playerIndex) const override;
        // The name a player gave it; empty for an entity without one.
        const char16_t* GetEntityName(const Entity* entity) const override;

    private:
        const PlayerMusicThemeData* ThemesOf(int playerIndex) const;

        const PlayerSystem& m_Players;
    };
}
