/*
 * Turns a body's radius and its hyperspace exit radius into a range of allowed distances, then has
 * the body draw a point within it from the caller's random stream.
 */
#include "Game/Galaxy/GravityWellPlacement.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/ISpatial.h"

#include <algorithm>

namespace Kvar
{
    bool GravityWellPlacement::GetPlacementBand(const Entity& well, float objectRadius, Band& band)
    {
        // Cleared before the checks, so a failed call leaves a zero band rather than the caller's
        // old values.
        band = Band();
        const IOrbitBody* body = well.GetIOrbitBodyPtr();
        const ISpatial* spatial = well.GetISpatialPtr();
        // A body the galaxy has not laid in its plane (no initial rotation)
        // has no ring: every draw would land at its centre.
        if (body == nullptr || spatial == nullptr || body->GetInitialRot().GetForward().GetLengthSquared() <= 0.0f)
        {
            return false;
        }
        // A negative radius counts as zero, so the margin is at least the spacing.
        const float margin = std::max(0.0f, objectRadius) + STAR_BASE_SPACING;
        // Without a definition the exit radius is 0, which collapses the band to its inner edge
        // below.
        const float exitRadius = body->GetDefinition() != nullptr ? body->GetDefinition()->hyperspaceExitRadius : 0.0f;
        band.minDistance = spatial->GetRadius() + margin;
        // Keeps max from falling under min: with body radius 3000 and object radius 500 the margin
        // is 2500 and min 5500; an exit radius of 20000 gives max 17500, while 7000 gives 4500,
        // raised to 5500.
        band.maxDistance = std::max(band.minDistance, exitRadius - margin);
        return true;
    }

    bool GravityWellPlacement::GetRandomPosition(const Entity& well, float objectRadius, RandomStream& stream,
                                                 GalaxyPosition& out)
    {
        Band band;
        if (!GetPlacementBand(well, objectRadius, band))
        {
            return false;
        }
        // The orbit body needs no null check here, since a band exists only for a well that has
        // one.
        out = well.GetIOrbitBodyPtr()->GetRandomPlacementPosition(stream, 0.0f, 1.0f, band.minDistance,
                                                                    band.maxDistance);
        return true;
    }
}
