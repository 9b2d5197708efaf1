#pragma once
// The gameplay constants that the entity interfaces read before the game's
// constants file is loaded by the game core. Each answer here is neutral (a
// multiplier of 1); the game core's constants derive from this class.

namespace Kvar
{
    class GameplayConstants
    {
    public:
        virtual ~GameplayConstants() = default;
        // "cultureData": how an orbit body's owner scales a unit's culture repel rate.
        virtual float GetNeutralOrbitBodyCultureRepelRateMultiplier() const { return 1.0f; }
        virtual float GetEnemyOrbitBodyCultureRepelRateMultiplier() const { return 1.0f; }
        // The game speed's ship engine scalars and those of a ship in a safe
        // gravity well, each a modifier (0 leaves the limit as it is).
        struct ShipScalar
        {
            enum Enum
            {
                LinearMaxSpeedGameSpeed,
                LinearAccelerationGameSpeed,
                LinearDecelerationGameSpeed,
                LinearMaxSpeedWhileSafe,
                LinearAccelerationWhileSafe,
                LinearDecelerationWhileSafe,
                Count
            };
        };
        virtual float GetShipScalar(ShipScalar::Enum) const { return 0.0f; }
    };
}
