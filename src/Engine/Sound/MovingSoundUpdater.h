#pragma once
// The galaxy's sounds that move with their entities: the sound system has
// them brought up to date every 50th frame tick. The galaxy implements it.

namespace Kvar
{
    class MovingSoundUpdater
    {
    public:
        virtual void UpdateMovingSounds() = 0;

    protected:
        ~MovingSoundUpdater() = default;
    };
}
