#include "Game/Entity/Interfaces/IPlanet.h"

#include "Engine/Math/Vector3.h"

namespace Kvar
{
    namespace
    {
        // Built on first use: a global list would reserve the node pool at start-up.
        const EntityList& EmptyList()
        {
            static const EntityList empty;
            return empty;
        }
    }

    const EntityList& IPlanet::GetPlanetModules() const { return EmptyList(); }
    const EntityList& IPlanet::GetResourceAsteroids() const { return EmptyList(); }
    int IPlanet::CanBeColonized(int, bool) const { return 1; }
    bool IPlanet::HasCaptureableResourceAsteroid(int) const { return false; }
    Vector3 IPlanet::GetRandomEntryOffset(int) { return Vector3(); }
    GalaxyPositionOffset IPlanet::GetSurfaceOffset(const Vector3&, float, bool) const
    {
        return GalaxyPositionOffset(GalaxyPositionOffset::GALAXY_SPACE, Vector3());
    }
}
