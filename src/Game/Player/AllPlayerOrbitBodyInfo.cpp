/*
 * Keeps one entry per player about a single orbit body and passes each child's arrival or
 * departure on to all of them. Init or SetPlayers ties the entries to the body and its players.
 * The attackable lists can be rebuilt from the children the entries own.
 */
#include "Game/Player/AllPlayerOrbitBodyInfo.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    namespace
    {
        // A stand-by entry returned for a bad index, so that the caller still gets a valid
        // reference. It is shared, so nothing stored in it belongs to a player.
        PlayerOrbitBodyInfo& Scratch()
        {
            static PlayerOrbitBodyInfo scratch;
            return scratch;
        }
    }

    void AllPlayerOrbitBodyInfo::Init(const EntityList& players)
    {
        m_Infos.SetSize(players.Size());
        int i = 0;
        for (Entity* player : players)
        {
            m_Infos[i++].SetOwners(m_pOrbitBody, player);
        }
    }

    // Unlike Init, leaves the number of entries alone and only sets their owners again. Extra
    // players are ignored, and with too few the remaining entries keep their owners.
    void AllPlayerOrbitBodyInfo::SetPlayers(const EntityList& players)
    {
        int i = 0;
        for (Entity* player : players)
        {
            if (i == m_Infos.Size())
            {
                return;
            }
            m_Infos[i++].SetOwners(m_pOrbitBody, player);
        }
    }

    PlayerOrbitBodyInfo& AllPlayerOrbitBodyInfo::ReportBadIndex(int playerIndex) const
    {
        // One bad index gives one report: -1 fails here, while 8 with a size of 8 passes here and
        // fails the next check.
        if (VerifyText(playerIndex >= 0, u"i >= 0"))
        {
            VerifyText(playerIndex < Size(), u"i < size");
        }
        return Scratch();
    }

    void AllPlayerOrbitBodyInfo::OnEntityAdded(Entity& child)
    {
        // The facts are worked out once per child and shared by all entries.
        const PlayerOrbitBodyInfo::ChildFacts facts = PlayerOrbitBodyInfo::ChildFacts::Of(child);
        for (PlayerOrbitBodyInfo& info : m_Infos)
        {
            info.OnEntityAdded(child, facts);
        }
    }

    void AllPlayerOrbitBodyInfo::OnEntityRemoved(Entity& child)
    {
        for (PlayerOrbitBodyInfo& info : m_Infos)
        {
            info.OnEntityRemoved(child);
        }
    }

    void AllPlayerOrbitBodyInfo::RebuildAttackableLists()
    {
        // All lists are cleared before any is filled, because each owner's children are added to
        // every entry. Clearing inside the loop below would drop what earlier owners had added.
        for (PlayerOrbitBodyInfo& info : m_Infos)
        {
            info.ClearAttackableLists();
        }
        for (const PlayerOrbitBodyInfo& owner : m_Infos)
        {
            for (Entity* entity : owner.GetOwnedChildren())
            {
                if (entity == nullptr)
                {
                    continue;
                }
                const PlayerOrbitBodyInfo::ChildFacts facts = PlayerOrbitBodyInfo::ChildFacts::Of(*entity);
                for (PlayerOrbitBodyInfo& info : m_Infos)
                {
                    info.AddToAttackableLists(*entity, facts);
                }
            }
        }
    }

    uint32_t AllPlayerOrbitBodyInfo::GetCheckSum() const
    {
        // Unsigned addition wraps on overflow, so the sum stays well defined.
        uint32_t sum = 0;
        for (const PlayerOrbitBodyInfo& info : m_Infos)
        {
            sum += info.GetCheckSum();
        }
        return sum;
    }

    void AllPlayerOrbitBodyInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Counted(u"orbitBodyInfoCount", u"orbitBodyInfo", m_Infos);
    }

    void AllPlayerOrbitBodyInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        io.Counted(u"orbitBodyInfoCount", u"orbitBodyInfo", m_Infos);
    }
}
