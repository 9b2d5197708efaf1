#include "Game/Interaction/Selection.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntitySortOrder.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/IUnitSound.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Entity/LocalState.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Interaction/SelectionListener.h"
#include "Game/Player/IPlayer.h"
#include "Game/Tutorial/GalaxyTutorialNotices.h"

namespace Kvar
{
    namespace
    {
        // The tutorial's event for an entity the player selected.
        constexpr int TUTORIAL_EVENT_ENTITY_SELECTED = 9;

        int SelectionLocalPlayerIndex(const Entity& entity)
        {
            const Galaxy* galaxy = entity.GetGalaxy();
            return galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
        }

        const IPlayer* SelectionLocalPlayer(const Entity& entity)
        {
            const Galaxy* galaxy = entity.GetGalaxy();
            const int local = SelectionLocalPlayerIndex(entity);
            Entity* player = galaxy != nullptr && local >= 0 ? galaxy->GetPlayer(local) : nullptr;
            return player != nullptr ? player->GetIPlayerPtr() : nullptr;
        }
    }

    Selection::~Selection()
    {
        VerifyText(m_SelectedEntities.Size() == 0, u"m_SelectedEntities.Size() == 0");
        VerifyText(m_pSubSelectedEntity == nullptr, u"m_pSubSelectedEntity == NULL");
        VerifyText(m_pLastSubSelectedEntity == nullptr, u"m_pLastSubSelectedEntity == NULL");
    }

    template <class IO>
    void Selection::Transfer(IO& io)
    {
        TransferEntityPtrList(io, u"SelectedEntities", m_SelectedEntities);
        TransferEntityPtr(io, u"SubSelectedEntity", m_pSubSelectedEntity);
    }

    void Selection::Read(Archive& archive)
    {
        Empty();
        ArchiveReader io{archive};
        Transfer(io);
    }

    void Selection::Write(Archive& archive)
    {
        if (g_IsWritingLocalState)
        {
            ArchiveWriter io{archive};
            Transfer(io);
            return;
        }
        // What the machines compare holds no one's selection.
        Selection empty;
        ArchiveWriter io{archive};
        empty.Transfer(io);
    }

    void Selection::DropUnresolved()
    {
        const int saved = m_SelectedEntities.Size();
        Kvar::DropUnresolved(m_SelectedEntities);
        const int lost = saved - m_SelectedEntities.Size();
        if (lost > 0)
        {
            ReportError(u"%d selected entities of the saved game no longer exist and leave the selection.\n", lost);
        }
        for (Entity* entity : m_SelectedEntities)
        {
            MarkSelected(entity, true);
        }
        if (m_pSubSelectedEntity == nullptr || !m_SelectedEntities.Contains(m_pSubSelectedEntity))
        {
            m_pSubSelectedEntity = m_SelectedEntities.IsEmpty() ? nullptr : *m_SelectedEntities.Begin();
        }
    }

    void Selection::AddEntity(Entity* pEntity)
    {
        if (!VerifyText(pEntity != nullptr, u"pEntity != NULL") || IsSelected(pEntity))
        {
            return;
        }
        const IUserInterface* ui = pEntity->GetIUserInterfacePtr();
        if (ui == nullptr || !ui->IsSelectable(pEntity))
        {
            return;
        }
        m_SelectedEntities.PushBack(pEntity);
        MarkSelected(pEntity, true);
        if (m_pSubSelectedEntity == nullptr)
        {
            m_pSubSelectedEntity = pEntity;
        }
        if (m_SelectedEntities.Size() >= 2)
        {
            m_SelectedEntities.Sort(EntitySortOrder());
        }
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(pEntity);
        if (m_SelectedEntities.Size() == 1 && owner != -1 && owner == SelectionLocalPlayerIndex(*pEntity))
        {
            if (IUnitSound* sound = pEntity->GetIUnitSoundPtr())
            {
                sound->PickSoundIndex(UnitSoundType::ONSELECTED);
            }
        }
        NotifyChanged();

        // A fighter is ordered through its squad, which comes in with it and leads.
        const IFighter* fighter = pEntity->GetIFighterPtr();
        Entity* squad = fighter != nullptr ? fighter->GetSquad() : nullptr;
        if (squad != nullptr && !IsSelected(squad))
        {
            AddEntity(squad);
            if (IsSelected(squad))
            {
                SetSubSelected(squad);
            }
        }

        if (Galaxy* galaxy = pEntity->GetGalaxy(); galaxy != nullptr && pEntity->GetDef() != nullptr)
        {
            galaxy->GetTutorialNotices().NotifyTutorialEvent(TUTORIAL_EVENT_ENTITY_SELECTED, pEntity->GetDef()->name,
                                                             owner);
        }
    }

    void Selection::RemoveEntity(Entity* pEntity)
    {
        const EntityList::Iterator found = m_SelectedEntities.Find(pEntity);
        if (found == m_SelectedEntities.End())
        {
            return;
        }
        m_SelectedEntities.Erase(found);
        MarkSelected(pEntity, false);
        if (const ISquad* squad = pEntity->GetISquadPtr())
        {
            for (Entity* fighter : squad->GetFighters())
            {
                RemoveEntity(fighter);
            }
        }
        if (pEntity == m_pSubSelectedEntity)
        {
            m_pLastSubSelectedEntity = pEntity;
            m_pSubSelectedEntity = m_SelectedEntities.IsEmpty() ? nullptr : *m_SelectedEntities.Begin();
        }
        NotifyChanged();
    }

    void Selection::SelectOnly(Entity* pEntity)
    {
        Empty();
        if (pEntity != nullptr)
        {
            AddEntity(pEntity);
        }
        NotifyChanged();
    }

    bool Selection::IsSelected(const Entity* pEntity) const
    {
        return m_pSubSelectedEntity != nullptr && m_SelectedEntities.Contains(const_cast<Entity*>(pEntity));
    }

    void Selection::OnEntityReleased(Entity* pEntity)
    {
        if (IsSelected(pEntity))
        {
            RemoveEntity(pEntity);
        }
        if (pEntity == m_pLastSubSelectedEntity)
        {
            m_pLastSubSelectedEntity = nullptr;
        }
    }

    void Selection::OnEntityStateChanged(Entity* pEntity)
    {
        if (IsEntityMarkedSelected(pEntity))
        {
            NotifyChanged();
        }
    }

    void Selection::DeselectIfUndetected(Entity* pEntity)
    {
        if (!IsEntityMarkedSelected(pEntity))
        {
            return;
        }
        const IPlayer* local = SelectionLocalPlayer(*pEntity);
        if (local != nullptr && !local->IsDetected(*pEntity))
        {
            RemoveEntity(pEntity);
        }
    }

    void Selection::SetListeners(SelectionListener* userActions, SelectionListener* hud)
    {
        m_pUserActions = userActions;
        m_pHUD = hud;
    }

    void Selection::NotifyChanged() const
    {
        if (m_pUserActions != nullptr)
        {
            m_pUserActions->OnSelectionChanged();
        }
        if (m_pHUD != nullptr)
        {
            m_pHUD->OnSelectionChanged();
        }
    }

    void Selection::SetSubSelected(Entity* pEntity)
    {
        if (m_pSubSelectedEntity != nullptr)
        {
            m_pLastSubSelectedEntity = m_pSubSelectedEntity;
        }
        m_pSubSelectedEntity = pEntity;
    }

    void Selection::Empty()
    {
        for (Entity* selected : m_SelectedEntities)
        {
            MarkSelected(selected, false);
        }
        m_SelectedEntities.Clear();
        SetSubSelected(nullptr);
    }

    void Selection::MarkSelected(Entity* pEntity, bool isSelected)
    {
        if (IUserInterface* ui = pEntity != nullptr ? pEntity->GetIUserInterfacePtr() : nullptr)
        {
            ui->isSelected = isSelected;
        }
    }

    bool IsEntityMarkedSelected(const Entity* pEntity)
    {
        const IUserInterface* ui = pEntity != nullptr ? pEntity->GetIUserInterfacePtr() : nullptr;
        return ui != nullptr && ui->IsSelected();
    }
}
