#pragma once
// What the creation actions ask of a new space mine before the mines exist:
// its start for a player (full hull and shields, its abilities, its
// activation delay). The space mines complete this interface; here the
// start does nothing.

namespace Kvar
{
    class ISpaceMine
    {
    public:
        virtual ~ISpaceMine() = default;
        virtual void Init(int /*playerIndex*/) {}
    };
}
