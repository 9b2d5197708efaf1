#pragma once
// What an entity lets go of when the galaxy releases it.

namespace Kvar
{
    class IRelease
    {
    public:
        virtual ~IRelease() = default;
        virtual void Release() {}
    };
}
