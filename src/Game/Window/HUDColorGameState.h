#pragma once
// What the interface colours need of the players and the galaxy: the local
// player, the colour of each player's setup slot, who is friendly with whom,
// and an entity's owner and hull. PlayerHUDColorState answers it from a
// player system; until one is installed there is no local player, every
// player colour is the non-player one and no entity has an owner or hull.

namespace Kvar
{
    class Entity;

    class HUDColorGameState
    {
    public:
        // -1 when there is none: no game running, or the index names no
        // normal player.
        virtual int GetLocalPlayerIndex() const = 0;
        // The colour index (0 to 9) of the game setup slot the player
        // occupies; -1 when there is no such player.
        virtual int GetPlayerColorIndex(int playerIndex) const = 0;
        // Whether playerIndex counts otherPlayerIndex as friendly (cease-fire
        // and peace partners, and the grace period after a broken alliance).
        virtual bool IsFriendlyPlayer(int playerIndex, int otherPlayerIndex) const = 0;
        // The owner's player index as the local player sees it; -1 for none.
        virtual int GetVisiblePlayerIndex(const Entity& entity) const = 0;
        // The current and the maximum hull points (the maximum after the
        // owner's research); 0 for an entity without hull.
        virtual float GetHullPoints(const Entity& entity) const = 0;
        virtual float GetMaxHullPoints(const Entity& entity) const = 0;

    protected:
        ~HUDColorGameState() = default;
    };
}
