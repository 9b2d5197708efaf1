#pragma once
// What the damage model asks of a fighter: the squad it flies in, which
// keeps its statistics. The fighters complete this interface.

namespace Kvar
{
    class Entity;

    class IFighter
    {
    public:
        virtual ~IFighter() = default;
        // NULL for a fighter without a squad.
        virtual Entity* GetSquad() const { return nullptr; }
    };
}
