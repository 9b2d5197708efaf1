#pragma once
// The mark of a star base; its state and operations come with the star bases.

namespace Kvar
{
    class IStarBase
    {
    public:
        virtual ~IStarBase() = default;
    };
}
