#pragma once
// The orbit bodies' share of the gameplay constants: how many render radii
// from the camera a body's mesh is drawn and its children show as icons, and
// the seconds scuttling a planet takes. The constants file does not carry
// them yet, so every body answers these neutral values: a mesh is never
// drawn by distance and children never turn into icons.

namespace Kvar
{
    struct OrbitBodyVisibility
    {
        float planetRadiusMultiplier = 0.0f;
        float asteroidRadiusMultiplier = 0.0f;
        float starRadiusMultiplier = 0.0f;
        float childrenPlanetRadiusMultiplier = 0.0f;
        float childrenAsteroidRadiusMultiplier = 0.0f;
        float childrenStarRadiusMultiplier = 0.0f;
        float planetScuttleTime = 0.0f;
    };

    inline const OrbitBodyVisibility& GetOrbitBodyVisibility()
    {
        static constexpr OrbitBodyVisibility neutral{};
        return neutral;
    }
}
