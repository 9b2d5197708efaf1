#pragma once
// What the buff modifier getters ask of an entity with fighter squads before
// squads exist: whether its definition gives it squads. Squads complete this
// interface; until then an owner has none.

namespace Kvar
{
    class ISquadOwner
    {
    public:
        virtual ~ISquadOwner() = default;
        virtual bool HasSquads() const { return false; }
    };
}
