#pragma once
// What the music system needs of the players and the galaxy: the local
// player, the players' music, scare and announcement themes, and the names of
// the places music contexts belong to. The game layer answers it from its
// player system; without it there is no local player and no player themes.

namespace Kvar
{
    class Entity;
    class SoundIDVector;

    class MusicGameState
    {
    public:
        // -1 when there is none (the front end, a replay).
        virtual int GetLocalPlayerIndex() const = 0;
        // NULL when the player has no such themes.
        virtual const SoundIDVector* GetMusicThemes(int playerIndex) const = 0;
        virtual const SoundIDVector* GetScareThemes(int playerIndex) const = 0;
        virtual const SoundIDVector* GetAnnouncementThemes(int playerIndex) const = 0;
        // The entity's name as the game shows it.
        virtual const char16_t* GetEntityName(const Entity* entity) const = 0;

    protected:
        ~MusicGameState() = default;
    };
}
