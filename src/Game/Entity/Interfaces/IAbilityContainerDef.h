#pragma once
// The abilities of a unit, one definition name per slot; an empty name
// leaves its slot empty.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Game/Entity/EntityDefName.h"

namespace Kvar
{
    class IAbilityContainerDef : public Archivable
    {
    public:
        IAbilityContainerDef() = default;
        virtual ~IAbilityContainerDef() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        static constexpr int SLOT_COUNT = 5;

        FixedArray<EntityDefName, SLOT_COUNT> abilities;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
