/*
 * Remembers, per ship type, the best level among a player's lost capital ships and hands it out
 * once. OnEntityReleased raises the entries and TakeResurrectionLevel spends them, both finding
 * their entry through FindDeadShipLevelInfo. Reading and writing go through one Transfer template
 * per class, so both directions keep the same keys in the same order.
 */
#include "Game/Player/PlayerShipResurrection.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/String/String.h"
#include "Engine/Window/UnsignedIntField.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        bool IsSameType(const EntityDefName& a, const EntityDefName& b)
        {
            // Two names that both hold -1 have no index to compare, so they are not taken as equal
            // but go on to the text comparison.
            if (a.GetCachedIndex() != -1 && b.GetCachedIndex() != -1)
            {
                return a.GetCachedIndex() == b.GetCachedIndex();
            }
            return String::IsEqual(a.GetText(), b.GetText());
        }
    }

    template <class IO>
    void PlayerShipResurrection::DeadShipLevelInfo::Transfer(IO& io)
    {
        io.SingleLine(u"shipType", shipType);
        UnsignedIntField(io, u"level", level);
    }

    void PlayerShipResurrection::DeadShipLevelInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerShipResurrection::DeadShipLevelInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    template <class IO>
    void PlayerShipResurrection::Transfer(IO& io)
    {
        io.Counted(u"deadShipLevelInfoCount", u"deadShipLevelInfo", m_Infos);
    }

    void PlayerShipResurrection::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerShipResurrection::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    PlayerShipResurrection::DeadShipLevelInfo* PlayerShipResurrection::FindDeadShipLevelInfo(
        const EntityDefName& shipType)
    {
        for (DeadShipLevelInfo& info : m_Infos)
        {
            if (IsSameType(info.shipType, shipType))
            {
                return &info;
            }
        }
        return nullptr;
    }

    void PlayerShipResurrection::OnEntityReleased(Entity& entity)
    {
        const ICapitalShip* ship = entity.GetICapitalShipPtr();
        const IPlayerOwned* owned = entity.GetIPlayerOwnedPtr();
        const EntityDef* def = entity.GetDef();
        // owned is tested before GetPlayer is called on it. The last test matters for an unowned
        // ship: with m_pPlayer null as well, the two null pointers would compare equal.
        if (ship == nullptr || owned == nullptr || def == nullptr || owned->GetPlayer() != m_pPlayer ||
            m_pPlayer == nullptr)
        {
            return;
        }
        DeadShipLevelInfo* info = FindDeadShipLevelInfo(def->name);
        if (info == nullptr)
        {
            // A tenth type is dropped here, while types already listed can still be raised.
            if (m_Infos.IsFull())
            {
                return;
            }
            info = &m_Infos.AddEmpty();
            info->shipType = def->name;
            info->level = 0;
        }
        // With 4 recorded, a ship lost at 2 leaves 4 and one lost at 6 makes it 6.
        info->level = std::max(info->level, ship->GetExperienceLevel());
    }

    int PlayerShipResurrection::TakeResurrectionLevel(const EntityDefName& shipType, int shipLevel)
    {
        DeadShipLevelInfo* info = FindDeadShipLevelInfo(shipType);
        // At an equal or higher shipLevel the entry is not spent and stays for a later ship.
        if (info == nullptr || shipLevel >= info->level)
        {
            return shipLevel;
        }
        const int level = info->level;
        // With 5 recorded and shipLevel 1, this call returns 5 and the next returns 1, unless
        // another loss raises the entry in between.
        info->level = 0;
        return level;
    }

    uint32_t PlayerShipResurrection::GetCheckSum() const
    {
        uint32_t sum = 0;
        for (const DeadShipLevelInfo& info : m_Infos)
        {
            uint32_t text = 0;
            sum += CalculateStringCheckSum(text, info.shipType.GetText());
            sum += static_cast<uint32_t>(info.level);
        }
        return sum;
    }
}
