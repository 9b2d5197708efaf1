/*
 * Keeps a pool of reference entities in two lists, available and used, and moves a node between
 * them on acquire and release. Setup must run first, since it supplies the system that CreateNode
 * builds from; Clear ends the cycle by deleting the nodes of both lists and dropping that system.
 * A node is in one list at a time, which lets Clear delete each node once.
 */
#include "Game/Entity/EmpireWindowNodeEntitySystemHelper.h"

#include "Engine/Debug/Report.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IEmpireWindowNode.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        const char16_t* const NODE_DEF_NAME = u"EmpireWindowNode";
    }

    void EmpireWindowNodeEntitySystemHelper::Setup(EntitySystem& system)
    {
        m_pSystem = &system;
        m_HasReportedMissingDef = false;
        VerifyText(availableNodes.Size() == 0, u"availableNodes.Size() == 0");
        VerifyText(usedNodes.Size() == 0, u"usedNodes.Size() == 0");
        // A data set without the node definition has no empire window
        // nodes; the first acquire says so.
        if (system.FindManifestIndex(NODE_DEF_NAME) == -1)
        {
            return;
        }
        availableNodes.SetMaxSize(INITIAL_NODE_COUNT, true);
        for (int i = 0; i < INITIAL_NODE_COUNT; ++i)
        {
            if (Entity* node = CreateNode())
            {
                availableNodes.Add(node);
            }
        }
    }

    Entity* EmpireWindowNodeEntitySystemHelper::CreateNode()
    {
        if (m_pSystem == nullptr)
        {
            return nullptr;
        }
        const EntityDefName& name = m_pSystem->GetConstDefName(ConstDefNameEntitySystemHelper::Index::EmpireWindowNode);
        // The index is looked up once and then kept in the shared name. A failed lookup leaves it
        // at -1, so the next call searches again.
        if (name.GetCachedIndex() == -1)
        {
            name.SetCachedIndex(m_pSystem->FindManifestIndex(name.GetText()));
        }
        if (name.GetCachedIndex() == -1)
        {
            return nullptr;
        }
        return m_pSystem->CreateReferenceEntity(m_pSystem->GetDef(name));
    }

    Entity* EmpireWindowNodeEntitySystemHelper::AcquireNode(Galaxy* galaxy)
    {
        if (availableNodes.IsEmpty())
        {
            Entity* node = CreateNode();
            if (node == nullptr)
            {
                if (!m_HasReportedMissingDef)
                {
                    m_HasReportedMissingDef = true;
                    ReportError(u"No empire window node: the definition '%s' is not loaded.\n", NODE_DEF_NAME);
                }
                return nullptr;
            }
            // The new node passes through the available list so that the steps below serve both
            // cases.
            availableNodes.Add(node);
        }
        // Taken from the front while ReleaseNode adds at the back, so the node that has waited
        // longest is reused first.
        Entity* node = availableNodes[0];
        availableNodes.Erase(availableNodes.Begin());
        usedNodes.Add(node);
        // ReleaseNode leaves the old galaxy and grouped entities on the node, so they are reset
        // here, before the next user sees it.
        node->SetGalaxy(galaxy);
        node->SetEntityID(-1);
        if (IEmpireWindowNode* part = node->GetIEmpireWindowNodePtr())
        {
            part->m_entities.Clear();
        }
        return node;
    }

    void EmpireWindowNodeEntitySystemHelper::ReleaseNode(Entity* node)
    {
        const auto i = std::find(usedNodes.Begin(), usedNodes.End(), node);
        // A node that is not in use, such as one released twice, changes neither list, so it
        // cannot enter the available list a second time.
        if (!VerifyText(i != usedNodes.End(), u"i != usedNodes.End()"))
        {
            return;
        }
        usedNodes.Erase(i);
        availableNodes.Add(node);
    }

    void EmpireWindowNodeEntitySystemHelper::Clear()
    {
        VerifyText(usedNodes.Size() == 0, u"usedNodes.Size() == 0");
        // A node still in use is deleted too: the system's definitions go
        // next, and a node must not outlive its definition.
        for (Entity* node : usedNodes)
        {
            delete node;
        }
        usedNodes.Clear();
        for (Entity* node : availableNodes)
        {
            delete node;
        }
        availableNodes.Clear();
        // From here until the next Setup, CreateNode answers NULL.
        m_pSystem = nullptr;
    }
}
