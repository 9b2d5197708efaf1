/*
 * Holds which player owns an entity and carries a change of owner to whatever depends on it.
 * SetPlayerIndex stores the new index, then tells the parent, the galaxy, the entity's own hooks
 * and last the interface; loading a different index takes the same path. An index of -1 means no
 * owner, and the player lookups turn it into null. The static helpers accept a null entity or one
 * without an ownership part and treat both as unowned.
 */
#include "Game/Entity/Interfaces/IPlayerOwned.h"

#include "Engine/Archive/Archive.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Interaction/Selection.h"
#include "Game/HUD/GalaxySelectionNotices.h"

namespace Kvar
{
    namespace
    {
        // Asks the running galaxy, not the one an entity belongs to, and gives -1 when none is
        // running.
        int ActivePlayerIndex()
        {
            const Galaxy* running = Galaxy::GetRunningGalaxy();
            return running != nullptr ? running->GetGame().GetLocalPlayerIndex() : -1;
        }
    }

    // This version ignores the viewer and gives the true owner. GetVisiblePlayerIndex goes through
    // it once it knows the local player.
    int IPlayerOwned::GetPlayerIndexSeenBy(int) const { return m_PlayerIndex; }
    void IPlayerOwned::OnPlayerIndexChanged(int, int) {}
    void IPlayerOwned::OnPlayerIndexChangeFinished() {}

    void IPlayerOwned::LoadPlayerIndex(Archive& archive)
    {
        // Starts from the current index, so a read that leaves the variable untouched changes
        // nothing. An owner of -1 is stored as 4294967295 and comes back as -1 through the cast.
        unsigned int stored = static_cast<unsigned int>(m_PlayerIndex);
        archive.ReadUnsignedInt(u"playerIndex", stored);
        const int playerIndex = static_cast<int>(stored);
        // SetPlayerIndex does not compare the old and new index itself, so without this test an
        // unchanged owner would still be announced to the parent and the galaxy.
        if (playerIndex != m_PlayerIndex)
        {
            SetPlayerIndex(playerIndex, 0);
        }
    }

    void IPlayerOwned::SavePlayerIndex(Archive& archive) const
    {
        archive.WriteUnsignedInt(u"playerIndex", static_cast<unsigned int>(m_PlayerIndex));
    }

    void IPlayerOwned::SetPlayerIndex(int newPlayerIndex, int reason)
    {
        const int oldPlayerIndex = m_PlayerIndex;
        // Stored before anyone is told, so a listener that asks the entity sees the new owner. The
        // old index lives on only in the local variable and is passed along from there.
        m_PlayerIndex = newPlayerIndex;
        // The parent counts its children by owner, in a galaxy or not.
        const IChild* child = m_pOwnerEntity->GetIChildPtr();
        Entity* parent = child != nullptr ? child->GetParent() : nullptr;
        if (IParent* parentPart = parent != nullptr ? parent->GetIParentPtr() : nullptr)
        {
            parentPart->OnChildOwnerChanged(*m_pOwnerEntity, oldPlayerIndex, newPlayerIndex);
        }
        Galaxy* galaxy = m_pOwnerEntity->GetGalaxy();
        if (galaxy == nullptr)
        {
            return;
        }
        // The galaxy is told before the entity's own hooks run, so those hooks can rely on it
        // having been notified.
        galaxy->OnEntityOwnerChanged(*m_pOwnerEntity, oldPlayerIndex);
        OnPlayerIndexChanged(oldPlayerIndex, reason);
        OnPlayerIndexChangeFinished();
        // While a saved game is read, the selection still names what it will
        // name once the pointers are fixed up: the interface looks again then.
        if (galaxy->IsLoadingSavedGame())
        {
            return;
        }
        // A selected entity's grid was refilled by the selection's listeners already.
        const bool isRefreshed = g_Selection.OnEntityStateChanged(m_pOwnerEntity);
        // Looks at the new owner: the grid is refreshed here when the active player gains an
        // unselected entity, not when that player loses one to somebody else.
        if (!isRefreshed && m_PlayerIndex == ActivePlayerIndex())
        {
            galaxy->GetSelectionNotices().RefreshActionGrid();
        }
    }

    Entity* IPlayerOwned::GetPlayer() const
    {
        if (m_PlayerIndex == -1)
        {
            return nullptr;
        }
        const Galaxy* galaxy = GalaxyOf(m_pOwnerEntity);
        return galaxy != nullptr ? galaxy->GetPlayer(m_PlayerIndex) : nullptr;
    }

    // Takes the galaxy from the caller, so it also works for an entity that is not placed in one.
    Entity* IPlayerOwned::GetPlayer(const Galaxy& galaxy) const
    {
        return m_PlayerIndex == -1 ? nullptr : galaxy.GetPlayer(m_PlayerIndex);
    }

    int IPlayerOwned::GetVisiblePlayerIndex() const
    {
        const Galaxy* galaxy = m_pOwnerEntity->GetGalaxy();
        // Outside a galaxy there is no viewer to hide anything from, and full visibility lifts the
        // hiding, so both give the true owner.
        if (galaxy == nullptr || galaxy->IsFullVisibilityEnabled())
        {
            return m_PlayerIndex;
        }
        const int localPlayerIndex = galaxy->GetGame().GetLocalPlayerIndex();
        // Without a local player the answer is -1 even for an owned entity.
        return localPlayerIndex == -1 ? -1 : GetPlayerIndexSeenBy(localPlayerIndex);
    }

    int IPlayerOwned::GetEntityPlayerOwnerIndex(const Entity* entity)
    {
        const IPlayerOwned* owned = entity != nullptr ? entity->GetIPlayerOwnedPtr() : nullptr;
        return owned != nullptr ? owned->m_PlayerIndex : -1;
    }

    Entity* IPlayerOwned::GetEntityPlayerOwner(const Entity* entity)
    {
        const IPlayerOwned* owned = entity != nullptr ? entity->GetIPlayerOwnedPtr() : nullptr;
        return owned != nullptr ? owned->GetPlayer() : nullptr;
    }

    bool IPlayerOwned::IsEntityOwnedByActivePlayer(const Entity* entity)
    {
        if (entity == nullptr)
        {
            return false;
        }
        const int activePlayerIndex = ActivePlayerIndex();
        const IPlayerOwned* owned = entity->GetIPlayerOwnedPtr();
        // The test against -1 matters when there is no active player: an unowned entity also has
        // -1 and would otherwise count as that player's.
        return activePlayerIndex != -1 && owned != nullptr && owned->m_PlayerIndex == activePlayerIndex;
    }
}
