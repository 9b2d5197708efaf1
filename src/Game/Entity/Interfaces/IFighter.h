#pragma once
// The mark of a fighter: it steers by its own tight arcs and ignores the
// game speed's engine scalars; the damage model asks for the squad it flies
// in, which keeps its statistics. The fighters complete this interface.

namespace Kvar
{
    class Entity;

    class IFighter
    {
    public:
        virtual ~IFighter() = default;
        // NULL for a fighter without a squad.
        virtual Entity* GetSquad() const { return nullptr; }
        // An illusion is worth no bounty to its killer.
        virtual bool IsIllusion() const { return false; }
    };
}
