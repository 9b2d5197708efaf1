#pragma once
// A quest entity. The definition tables only ask whether an entity is one;
// the quests complete this interface.

namespace Kvar
{
    class IQuest
    {
    public:
        virtual ~IQuest() = default;
    };
}
