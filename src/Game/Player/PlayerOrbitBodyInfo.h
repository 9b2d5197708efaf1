#pragma once
// What one player knows about one orbit body, as far as the orbit bodies
// read it: whether it is explored, the owner last detected there, how many
// attackable enemy children the player saw, and the route finder's two caches
// for it. The record itself comes with the players.

namespace Kvar
{
    class PlayerOrbitBodyInfo
    {
    public:
        virtual ~PlayerOrbitBodyInfo() = default;
        virtual bool IsExplored() const = 0;
        // -1 for none.
        virtual int GetLastDetectedPlayerOwnerIndex() const = 0;
        virtual int GetAttackableEnemyChildCount() const = 0;
        // The player's space mines in the gravity well (none until the
        // knowledge keeps them).
        virtual int GetSpaceMineCount() const { return 0; }
        // The player's latest sighting of the body showed an enemy fleet;
        // until the fleets' sightings exist none is seen.
        virtual bool HasDetectedEnemyFleet() const { return false; }
        // Planned routes through the body are made again.
        virtual void ClearRouteCaches() = 0;
    };
}
