/*
 * Answers one yes-or-no question from the camera position, the galaxy's orbit bodies and the main
 * camera's culling marks.
 */
#include "Game/HUD/HUDFogOfWar.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Render/CameraID.h"
#include "Game/Render/Effect/EffectCulling.h"
#include "Game/Space/GalaxyPosition.h"

namespace Kvar
{
    bool IsCameraNearUnseenPlanet(const Galaxy& galaxy, const GalaxyPosition& cameraPosition)
    {
        const EntityList* orbitBodies = galaxy.GetOrbitBodyEntities();
        const Entity* nearest =
            orbitBodies != nullptr ? Galaxy::FindNearestEntity(*orbitBodies, cameraPosition) : nullptr;
        // Only the single nearest body is considered: if that is not a planet, a planet slightly
        // farther away does not count.
        if (nearest == nullptr || nearest->GetIPlanetPtr() == nullptr ||
            !EffectCulling::HasMark(CameraID::Main, EffectCulling::Mark::Visible, nearest))
        {
            return false;
        }
        const ISpatial* spatial = nearest->GetISpatialPtr();
        const float distance = cameraPosition.GetVectorTo(spatial->GetPosition()).GetLength();
        // The limit is strict: at radius 100, 299 passes and 300 does not.
        return distance < 3.0f * spatial->GetRadius() && !galaxy.IsVisibleToActivePlayer(*nearest);
    }
}
