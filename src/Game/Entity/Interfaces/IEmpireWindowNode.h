#pragma once
// A grouping node of the empire window's tree: the entities grouped under it,
// and whether it is the one node for entities in hyperspace (whose children
// the empire window then takes from the node's pip cloud container).
// Nothing of it is saved.

#include "Game/Entity/EntityList.h"

namespace Kvar
{
    class IEmpireWindowNode
    {
    public:
        IEmpireWindowNode() = default;
        virtual ~IEmpireWindowNode() = default;
        IEmpireWindowNode(const IEmpireWindowNode&) = delete;
        IEmpireWindowNode& operator=(const IEmpireWindowNode&) = delete;

        EntityList m_entities;
        bool m_IsHyperspaceNode = false;
    };
}
