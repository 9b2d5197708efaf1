#pragma once
// Decides, once per computer-player step past the defence gate and with mine
// research, which threatened own planets get mines: those the mines mission
// accepts, with no such mission yet and in reach; one mission each
// (priority 14), in shuffled order.

#include "Game/Entity/EntityList.h"

namespace Kvar
{
    class Entity;

    class MinesMissionManager
    {
    public:
        explicit MinesMissionManager(Entity* owner = nullptr) : m_pOwner(owner) {}

        void Update();
        // The shuffled targets of one step, appended to out.
        void CollectTargets(EntityList& out) const;
        Entity* GetOwner() const { return m_pOwner; }

    private:
        Entity* m_pOwner;
    };
}
