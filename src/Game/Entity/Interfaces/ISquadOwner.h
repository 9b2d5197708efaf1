#pragma once
// What the buff modifier getters ask of an entity with fighter squads before
// squads exist: whether its definition gives it squads. Squads complete this
// interface; until then an owner has none.

namespace Kvar
{
    class ISquadOwnerDef;

    class ISquadOwner
    {
    public:
        virtual ~ISquadOwner() = default;
        virtual bool HasSquads() const { return false; }
        // The squad types of its definition; NULL until the class gives it.
        virtual const ISquadOwnerDef* GetSquadOwnerDef() const { return nullptr; }
    };
}
