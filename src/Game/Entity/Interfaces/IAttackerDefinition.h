#pragma once
// How a unit picks its targets when left to itself: how far it looks,
// whether it starts with automatic attack on, whether it concentrates its
// fire, and whether it fights as fighters do.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/Support/AutoAttackRange.h"

namespace Kvar
{
    class IAttackerDefinition : public Archivable
    {
    public:
        IAttackerDefinition() = default;
        virtual ~IAttackerDefinition() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        AutoAttackRange::Enum defaultAutoAttackRange = AutoAttackRange::None;
        bool defaultAutoAttackOn = false;
        bool prefersToFocusFire = false;
        bool usesFighterAttack = false;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
