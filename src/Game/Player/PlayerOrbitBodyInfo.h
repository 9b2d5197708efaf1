#pragma once
// What one player knows about one orbit body, as far as the orbit bodies
// read it: whether it is explored, the owner last detected there, how many
// attackable enemy children the player saw, and the route finder's two caches
// for it. The record itself comes with the players.

#include "Game/Entity/EntityList.h"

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
        // The player's culture at the body; none until culture spreads.
        virtual float GetCultureValue() const { return 0.0f; }
        // The entities the player knows at the body (auto-attack's
        // candidates); none until the sensors list them.
        virtual const EntityList* GetKnownEntities() const { return nullptr; }
        // Planned routes through the body are made again.
        virtual void ClearRouteCaches() = 0;
        // The player's own children there and the attackable friendly ones
        // it saw; none until the players count them.
        virtual int GetOwnedChildCount() const { return 0; }
        virtual int GetAttackableFriendlyChildCount() const { return 0; }
        // A war unit of the player (or of one sharing its vision) arrived.
        virtual void MarkDetected() {}
        // The totals of the enemy and of the allied fleets last detected there.
        virtual float GetLastDetectedEnemyFleetTotal() const { return 0.0f; }
        virtual float GetLastDetectedAlliedFleetTotal() const { return 0.0f; }
        // The player knows the body through a connection from a body he
        // explored; none until the knowledge keeps it.
        virtual bool IsKnownByConnection() const { return false; }
    };
}
