#pragma once
// What an owner change asks of an entity's user-interface part: whether the
// entity is in the current selection. The rest comes with the entity types.

namespace Kvar
{
    class IUserInterface
    {
    public:
        virtual ~IUserInterface() = default;
        virtual bool IsSelected() const { return false; }
    };
}
