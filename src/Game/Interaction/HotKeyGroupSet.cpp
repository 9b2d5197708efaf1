/*
 * Holds the numbered control groups as entity lists and connects them to the game while installed.
 * A group is filled from the selection, handed to m_pSelector to be selected again, and grown by a
 * ship whose fleet list matches it; IsEligible decides what may enter when filling or growing. The
 * lists hold bare pointers, so OnEntityReleased has to be told of an entity before it goes. For
 * saved games Read replaces the groups, and DropUnresolved belongs after it to take out entries
 * whose entities no longer exist.
 */
#include "Game/Interaction/HotKeyGroupSet.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Report.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Interaction/GroupSelection.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserActionSystem.h"

namespace Kvar
{
    namespace
    {
        constexpr const char16_t* GROUP_KEY = u"HotKeyGroup";
        constexpr const char16_t* COUNT_KEY = u"numEntities";

        // Order does not matter, but ships must hold each entity once, because equal sizes and
        // one-way membership stand for equality. Three ships match a group of the same three in
        // any order.
        bool HasSameEntities(const EntityList& group, const EntityList& ships)
        {
            if (group.Size() != ships.Size())
            {
                return false;
            }
            for (Entity* ship : ships)
            {
                if (!group.Contains(ship))
                {
                    return false;
                }
            }
            return true;
        }
    }

    HotKeyGroupSet::HotKeyGroupSet(const Selection& selection)
        : m_Selection(selection)
    {
    }

    HotKeyGroupSet::~HotKeyGroupSet() { Uninstall(); }

    void HotKeyGroupSet::Install()
    {
        // A second Install would get this very object back as the previous one, and Uninstall
        // would then reinstall it instead of taking it out.
        if (!m_IsInstalled)
        {
            m_pPrevious = HotKeyGroups::Install(this);
            g_UserActionSystem.SetHotKeyGroups(this);
            m_IsInstalled = true;
        }
    }

    void HotKeyGroupSet::Uninstall()
    {
        if (m_IsInstalled)
        {
            HotKeyGroups::Install(m_pPrevious);
            g_UserActionSystem.SetHotKeyGroups(nullptr);
            m_IsInstalled = false;
        }
    }

    bool HotKeyGroupSet::IsEligible(const Entity* entity)
    {
        if (entity == nullptr)
        {
            return false;
        }
        // Orbit bodies may be grouped whoever owns them, even without an active player; anything
        // else must belong to that player.
        if (entity->GetIOrbitBodyPtr() != nullptr)
        {
            return true;
        }
        const int active = GroupSelection::GetActivePlayerIndex(entity->GetGalaxy());
        if (active == -1)
        {
            return false;
        }
        return IPlayerOwned::GetEntityPlayerOwner(entity) != nullptr &&
               IPlayerOwned::GetEntityPlayerOwnerIndex(entity) == active;
    }

    void HotKeyGroupSet::MapHotKeyGroup(int groupIndex)
    {
        // groupIndex must lie from 0 to GROUP_COUNT - 1. The old contents go even when nothing
        // selected is eligible.
        EntityList& group = m_Groups[groupIndex];
        group.Clear();
        for (Entity* entity : m_Selection.GetSelectedEntities())
        {
            if (IsEligible(entity))
            {
                group.PushBack(entity);
            }
        }
    }

    void HotKeyGroupSet::SelectHotKeyGroup(int groupIndex)
    {
        const EntityList& group = m_Groups[groupIndex];
        if (m_pSelector != nullptr)
        {
            m_pSelector->SelectByClick(group, false);
        }
    }

    void HotKeyGroupSet::AddEntityToControlGroup(Entity& ship, const EntityList& fleetShips)
    {
        // Two empty lists count as equal, so an empty fleet would match the first empty group and
        // put the ship there.
        if (fleetShips.IsEmpty() || !IsEligible(&ship))
        {
            return;
        }
        for (int i = 0; i < GROUP_COUNT; ++i)
        {
            // fleetShips has to be the fleet without the new ship, since a matching group that
            // already holds it gains nothing. Only the first matching group grows.
            if (HasSameEntities(m_Groups[i], fleetShips))
            {
                AddEntityToHotKeyGroup(i, &ship);
                return;
            }
        }
    }

    void HotKeyGroupSet::AddEntityToHotKeyGroup(int groupIndex, Entity* entity)
    {
        EntityList& group = m_Groups[groupIndex];
        if (IsEligible(entity) && !group.Contains(entity))
        {
            group.PushBack(entity);
        }
    }

    const EntityList& HotKeyGroupSet::GetGroup(int groupIndex) const { return m_Groups[groupIndex]; }

    void HotKeyGroupSet::OnEntityReleased(const Entity& entity)
    {
        for (int i = 0; i < GROUP_COUNT; ++i)
        {
            EntityList& group = m_Groups[i];
            for (auto e = group.Begin(); e != group.End();)
            {
                e = *e == &entity ? group.Erase(e) : ++e;
            }
        }
    }

    void HotKeyGroupSet::Clear()
    {
        for (int i = 0; i < GROUP_COUNT; ++i)
        {
            m_Groups[i].Clear();
        }
    }

    template <class IO>
    void HotKeyGroupSet::Transfer(IO& io)
    {
        // The groups share one key, so a group's place in the sequence is its number; reading and
        // writing must keep the same count and order.
        for (int i = 0; i < GROUP_COUNT; ++i)
        {
            if constexpr (IO::IS_READING)
            {
                ArchivableEntityPtrList group(COUNT_KEY, &m_Groups[i]);
                io.Object(GROUP_KEY, group);
            }
            else
            {
                const EntityList& saved = m_Groups[i];
                ArchivableEntityPtrList group(COUNT_KEY, &saved);
                io.Object(GROUP_KEY, group);
            }
        }
    }

    void HotKeyGroupSet::Read(Archive& archive)
    {
        Clear();
        ArchiveReader io{archive};
        Transfer(io);
    }

    void HotKeyGroupSet::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void HotKeyGroupSet::DropUnresolved()
    {
        int lost = 0;
        for (int i = 0; i < GROUP_COUNT; ++i)
        {
            const int saved = m_Groups[i].Size();
            // Qualified because the member function of the same name hides the free one. The sizes
            // around the call give the loss: 5 before and 3 after add 2.
            Kvar::DropUnresolved(m_Groups[i]);
            lost += saved - m_Groups[i].Size();
        }
        if (lost > 0)
        {
            ReportError(u"%d entities of the saved game's control groups no longer exist and leave their groups.\n",
                        lost);
        }
    }
}
