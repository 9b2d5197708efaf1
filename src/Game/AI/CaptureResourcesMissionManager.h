#pragma once
// Decides, once per computer-player step, where to capture resources: the
// planets nearest to the owned ones (ring by ring outwards) with a
// capturable extractor that the capture mission accepts, have no such
// mission yet, whatever its state, and are in reach; one mission each
// (priority 15), in shuffled order.

#include "Game/Entity/EntityList.h"

namespace Kvar
{
    class Entity;

    class CaptureResourcesMissionManager
    {
    public:
        explicit CaptureResourcesMissionManager(Entity* owner = nullptr) : m_pOwner(owner) {}

        void Update();
        // The shuffled targets of one step, appended to out.
        void CollectTargets(EntityList& out) const;
        Entity* GetOwner() const { return m_pOwner; }

    private:
        Entity* m_pOwner;
    };
}
