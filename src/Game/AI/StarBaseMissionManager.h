#pragma once
// Decides, once per computer-player step past the defence gate, which
// threatened own planets get a star base: those the star base mission
// accepts, with no such mission yet and in reach; one mission each
// (priority 14), in shuffled order.

#include "Game/Entity/EntityList.h"

namespace Kvar
{
    class Entity;

    class StarBaseMissionManager
    {
    public:
        explicit StarBaseMissionManager(Entity* owner = nullptr) : m_pOwner(owner) {}

        void Update();
        // The shuffled targets of one step, appended to out.
        void CollectTargets(EntityList& out) const;
        Entity* GetOwner() const { return m_pOwner; }

    private:
        Entity* m_pOwner;
    };
}
