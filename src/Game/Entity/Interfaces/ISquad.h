#pragma once
// The mark of a squad; its members and owner come with the squads.

namespace Kvar
{
    class Entity;
    class ISquadDef;

    class ISquad
    {
    public:
        virtual ~ISquad() = default;
        // The definition part; NULL until the entity class gives it.
        virtual const ISquadDef* GetSquadDef() const { return nullptr; }
        // The entity that launched the squad (the pip clouds file a module's
        // or star base's squads with the modules); none until the squads
        // keep their owner.
        virtual Entity* GetSquadOwner() const { return nullptr; }
    };
}
