#pragma once
// The mark of a squad; its members and owner come with the squads.

namespace Kvar
{
    class ISquadDef;

    class ISquad
    {
    public:
        virtual ~ISquad() = default;
        // The definition part; NULL until the entity class gives it.
        virtual const ISquadDef* GetSquadDef() const { return nullptr; }
    };
}
