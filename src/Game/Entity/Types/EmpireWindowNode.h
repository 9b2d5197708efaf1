#pragma once
// The empire window node entity: it exists only to group other entities in
// the empire window. A list node shows the icon of the first entity of its
// list (none while the list is empty); the hyperspace node shows its
// record's fixed icon in opaque white and keeps its own pip cloud container.
// Saved: "isHyperspaceNode", then "pipCloudContainer".

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/IEmpireWindow.h"
#include "Game/Entity/Interfaces/IEmpireWindowNode.h"
#include "Game/Entity/Interfaces/IPipCloudContainer.h"
#include "Game/Entity/Support/PipCloudContainer.h"

namespace Kvar
{
    class EmpireWindowNodeDef;

    // The empire window takes list nodes from the entity system's pool for
    // its groups of children and fills their lists at each rebuild; the pip
    // cloud container system makes the one hyperspace node.
    class EmpireWindowNode final : public Entity,
                                   public IArchive,
                                   public IEmpireWindow,
                                   public IEmpireWindowNode,
                                   public IPipCloudContainer
    {
    public:
        explicit EmpireWindowNode(EmpireWindowNodeDef& def);
        ~EmpireWindowNode() override;
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(IEmpireWindow)
        KVAR_ENTITY_ACCESSORS(IEmpireWindowNode)
        KVAR_ENTITY_ACCESSORS(IPipCloudContainer)

        void Load(Archive& archive) override;
        void Save(Archive& archive) override;
        // The empire window part saves through its own const Save.
        using IEmpireWindow::Save;

        // IEmpireWindow: the node's icon and its colour.
        Color GetOwnerColor(float alpha) const override;
        Brush* GetIcon() const override;

        PipCloudContainer& GetPipCloudContainer() override { return m_PipClouds; }

        // The icon and colour at the alpha; false (and no icon) for a list
        // node with an empty list or whose first entity shows no owner's theme.
        bool GetNodeIcon(float alpha, Brush*& brush, Color& colour) const;

    private:
        EmpireWindowNodeDef* m_pDef;
        PipCloudContainer m_PipClouds;
    };
}
