/*
 * Supplies the default answers an entity gives to the empire window, and archives whether its
 * first record is expanded. By default an entity is unlisted, groups with nothing, shows no status
 * overlay and takes the normal HUD colour; its icon comes from the owner's HUD part.
 */
#include "Game/Entity/Interfaces/IEmpireWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IHUD.h"
#include "Game/Entity/LocalState.h"
#include "Game/Window/HUDColor.h"

namespace Kvar
{
    bool IEmpireWindow::CanGroupWith(const Entity*) const { return false; }
    bool IEmpireWindow::IsListed() const { return false; }
    bool IEmpireWindow::HasStatusOverlay() const { return false; }
    int IEmpireWindow::GetInfoIndexForChildren() const { return 0; }

    int IEmpireWindow::GetEmpireWindowCategory() const
    {
        // A kind that lists under a category must override this; reaching the default is reported,
        // and -1 stands for no category.
        VerifyText(false, u"false");
        return -1;
    }

    Color IEmpireWindow::GetOwnerColor(float alpha) const { return g_HUDColor.GetNormal(alpha); }
    Color IEmpireWindow::GetEntityColor(float alpha) const { return g_HUDColor.GetNormal(alpha); }

    Brush* IEmpireWindow::GetIcon() const
    {
        // Both the owner and its HUD part may be absent; either case yields a null icon.
        const IHUD* hud = m_pOwner != nullptr ? m_pOwner->GetIHUDPtr() : nullptr;
        return hud != nullptr ? hud->GetSmallHUDIcon() : nullptr;
    }

    void IEmpireWindow::Load(Archive& archive) { archive.ReadBool(u"areChildrenVisible", infos[0].areChildrenVisible); }

    void IEmpireWindow::Save(Archive& archive) const
    {
        if (g_IsWritingLocalState)
        {
            archive.WriteBool(u"areChildrenVisible", infos[0].areChildrenVisible);
        }
    }
}
