#pragma once
// The mark of a squad; its members and owner come with the squads.

namespace Kvar
{
    class ISquad
    {
    public:
        virtual ~ISquad() = default;
    };
}
