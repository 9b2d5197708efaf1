#pragma once
// Decides, once per computer-player step, which planets to colonise: the
// colonisable planets nearest to the owned ones (ring by ring outwards) that
// the colonize mission accepts, have no colonize mission yet and are in
// reach; one mission each (priority 15), in shuffled order.

#include "Game/Entity/EntityList.h"

namespace Kvar
{
    class Entity;

    class ColonizeMissionManager
    {
    public:
        explicit ColonizeMissionManager(Entity* owner = nullptr) : m_pOwner(owner) {}

        void Update();
        // The shuffled targets of one step, appended to out.
        void CollectTargets(EntityList& out) const;
        Entity* GetOwner() const { return m_pOwner; }

    private:
        Entity* m_pOwner;
    };
}
