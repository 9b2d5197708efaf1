#include "Game/Entity/Interfaces/IResourceAsteroid.h"

#include "Game/Entity/Entity.h"

namespace Kvar
{
    float IResourceAsteroid::GetExtractionRate(const Entity* asteroid, const Entity*)
    {
        const IResourceAsteroid* resource = asteroid != nullptr ? asteroid->GetIResourceAsteroidPtr() : nullptr;
        return resource != nullptr ? resource->extractionRate : 0.0f;
    }
}
