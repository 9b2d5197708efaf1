/*
 * Chooses the icon and colour that a grouping node shows in the empire window. GetNodeIcon makes
 * the choice for both node kinds, and GetOwnerColor and GetIcon each call it and keep one half of
 * the result. The saved hyperspace flag decides which branch runs.
 */
#include "Game/Entity/Types/EmpireWindowNode.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Types/EmpireWindowNodeDef.h"
#include "Game/HUD/HUDIcon.h"

namespace Kvar
{
    namespace
    {
        // Opaque white among the named colours.
        constexpr int HYPERSPACE_NODE_COLOR = 135;
        // The owner's theme icon of the empire window's size.
        constexpr int EMPIRE_WINDOW_ICON_KIND = 3;
    }

    EmpireWindowNode::EmpireWindowNode(EmpireWindowNodeDef& def)
        : Entity(&def)
        , IEmpireWindow(this)
        , m_pDef(&def)
    {
    }

    EmpireWindowNode::~EmpireWindowNode() = default;

    void EmpireWindowNode::Load(Archive& archive)
    {
        // The flag comes before the pip clouds here and in Save, and the two orders must stay the
        // same.
        archive.ReadBool(u"isHyperspaceNode", m_IsHyperspaceNode);
        m_PipClouds.Read(archive);
    }

    void EmpireWindowNode::Save(Archive& archive)
    {
        archive.WriteBool(u"isHyperspaceNode", m_IsHyperspaceNode);
        m_PipClouds.Write(archive);
    }

    bool EmpireWindowNode::GetNodeIcon(float alpha, Brush*& brush, Color& colour) const
    {
        // Both outputs are cleared first because GetOwnerColor and GetIcon ignore the returned
        // bool and hand on whatever is left here.
        brush = nullptr;
        colour = Color();
        if (m_IsHyperspaceNode)
        {
            // The result is not used: a container that is not set up is reported, and the icon is
            // still returned.
            VerifyText(m_PipClouds.IsSetup(), u"pipCloudContainer.IsSetup()");
            brush = m_pDef->hyperspaceNodeIcon.GetBrush();
            colour = Color::GetNamedColor(HYPERSPACE_NODE_COLOR);
            // Scales the named colour's own alpha, so an opaque colour asked for at 0.5 comes out
            // at 0.5.
            colour.a *= alpha;
            return true;
        }
        if (!VerifyText(m_entities.Size() > 0, u"GetIEmpireWindowNodePtr()->m_entities.Size() > 0"))
        {
            return false;
        }
        // The first entity as the empire window shows it: its owner's theme
        // icon in its display colour.
        const Entity* first = *m_entities.begin();
        return first != nullptr && HUDIcon::GetIconColor(*first, EMPIRE_WINDOW_ICON_KIND, alpha, brush, colour);
    }

    Color EmpireWindowNode::GetOwnerColor(float alpha) const
    {
        Brush* brush = nullptr;
        Color colour;
        GetNodeIcon(alpha, brush, colour);
        return colour;
    }

    Brush* EmpireWindowNode::GetIcon() const
    {
        Brush* brush = nullptr;
        Color colour;
        // The colour is thrown away, so the alpha passed here has no effect on the icon returned.
        GetNodeIcon(1.0f, brush, colour);
        return brush;
    }
}

KVAR_ENTITY_CLASS_FACTORY(EmpireWindowNode, EmpireWindowNode, EmpireWindowNodeDef)
