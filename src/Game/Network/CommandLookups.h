#pragma once
// What the game commands look up when they execute: the entities and the
// players their fields name. A field comes from another machine, so every
// look-up answers NULL, without a report, for what does not exist: the
// command then skips its step.

namespace Kvar
{
    class Entity;
    class Galaxy;
    class IPlayer;
    class Price;

    namespace CommandLookups
    {
        // NULL without a galaxy or for an ID no entity has.
        Entity* GetEntity(Galaxy* galaxy, int entityID);
        // The normal player 0 to 9; NULL outside them or for an empty slot.
        IPlayer* GetNormalPlayer(Galaxy* galaxy, int playerIndex);
        Entity* GetNormalPlayerEntity(Galaxy* galaxy, int playerIndex);
        // The machine's own player (-1 for none: a host alone, a playback).
        int GetLocalPlayerIndex(const Galaxy* galaxy);

        // A price as the provisional change of the player's resources, in
        // the order metal, credits, crystal; and that change taken back.
        void AddPendingPrice(IPlayer& player, const Price& change);
        void RemoveOldestPendingPrice(IPlayer& player);
    }
}
