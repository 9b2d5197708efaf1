#pragma once
// What the players' income asks of a refinery before the refineries are
// built: the metal or crystal it earns its owner per second, and the
// resource extractors it serves. Neutral here: no income, nothing kept.

#include "Game/Entity/Support/Resource.h"

namespace Kvar
{
    class Entity;

    class IRefinery
    {
    public:
        virtual ~IRefinery() = default;

        virtual float GetIncome(Resource::Enum /*resource*/) const { return 0.0f; }
        virtual void ClearResourceExtractors() {}
        virtual void AddResourceExtractor(Entity& /*extractor*/) {}
    };
}
