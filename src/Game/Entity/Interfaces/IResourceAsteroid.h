#pragma once
// The mark of a resource asteroid; its extraction comes with the planets.

namespace Kvar
{
    class IResourceAsteroid
    {
    public:
        virtual ~IResourceAsteroid() = default;
    };
}
