#pragma once
// The entities that group others in the empire window's tree, made in
// advance from the "EmpireWindowNode" definition (100 per load) so that
// opening the tree builds no entity; more are made on demand. The helper
// owns every node; the empire window acquires and releases them.
//
// Without the "EmpireWindowNode" definition no node exists: AcquireNode
// reports that once per load and answers NULL.

#include "Engine/DataStructures/DynamicVector.h"

namespace Kvar
{
    class Entity;
    class EntitySystem;
    class Galaxy;

    class EmpireWindowNodeEntitySystemHelper
    {
    public:
        static constexpr int INITIAL_NODE_COUNT = 100;

        void Setup(EntitySystem& system);
        // A node of the galaxy, with ID -1 and no entities grouped; NULL
        // without the node definition.
        Entity* AcquireNode(Galaxy* galaxy);
        void ReleaseNode(Entity* node);
        // Every node must have been released.
        void Clear();

        int GetAvailableNodeCount() const { return availableNodes.Size(); }
        int GetUsedNodeCount() const { return usedNodes.Size(); }

    protected:
        ~EmpireWindowNodeEntitySystemHelper() = default;

    private:
        Entity* CreateNode();

        EntitySystem* m_pSystem = nullptr;
        DynamicVector<Entity*, 1> availableNodes;
        DynamicVector<Entity*, 1> usedNodes;
        bool m_HasReportedMissingDef = false;
    };
}
