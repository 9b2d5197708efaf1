/*
 * Passes each event of one orbit body on to every player's entry and combines their answers.
 * Entries are matched to players by position alone, so Init and SetPlayers need the players in the
 * order that the indexes given to Get follow. After a Read the entries need SetPlayers to learn
 * their owners again.
 */
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // One entry shared by all bad-index answers of every instance, so what a caller writes
        // into it is still there for the next. Being static, it keeps the returned reference
        // valid.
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

    void AllPlayerOrbitBodyInfo::SetPlayers(const EntityList& players)
    {
        int i = 0;
        for (Entity* player : players)
        {
            // A list longer than the entries is cut off here: this call never adds entries, as
            // Init does.
            if (i == m_Infos.Size())
            {
                return;
            }
            m_Infos[i++].SetOwners(m_pOrbitBody, player);
        }
    }

    // The checks are nested so that a negative index gives only the first report and one that is
    // too large only the second.
    PlayerOrbitBodyInfo& AllPlayerOrbitBodyInfo::ReportBadIndex(int playerIndex) const
    {
        if (VerifyText(playerIndex >= 0, u"i >= 0"))
        {
            VerifyText(playerIndex < Size(), u"i < size");
        }
        return Scratch();
    }

    void AllPlayerOrbitBodyInfo::OnEntityAdded(Entity& child)
    {
        const PlayerOrbitBodyInfo::ChildFacts facts = PlayerOrbitBodyInfo::ChildFacts::Of(child);
        // Each view files the child in lists of its own, and each list's
        // index is a table far larger than the caches in a crowded well: the
        // views first say where they file it and load those slots together,
        // so a mass arrival does not wait on each insert's miss in turn.
        constexpr int BATCH = 16;
        PlayerOrbitBodyInfo::Filing filings[BATCH];
        PlayerOrbitBodyInfo* infos = m_Infos.GetData();
        const int count = m_Infos.Size();
        // With 40 entries the batches are 0 to 15, 16 to 31 and 32 to 39. Both inner loops must
        // cover the same range, as filings[i - first] carries an entry's slot from one to the
        // other.
        for (int first = 0; first < count; first += BATCH)
        {
            const int last = std::min(count, first + BATCH);
            for (int i = first; i < last; ++i)
            {
                filings[i - first] = infos[i].PrepareToAdd(child, facts);
            }
            for (int i = first; i < last; ++i)
            {
                infos[i].AddPrepared(child, facts, filings[i - first]);
            }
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
        // All entries are cleared before any is filled, because each owner's children go to every
        // entry; clearing inside the loop below would drop what earlier owners had added.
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
        uint32_t sum = 0;
        for (const PlayerOrbitBodyInfo& info : m_Infos)
        {
            // The sum is unsigned, so it wraps on overflow with a defined result.
            sum += info.GetCheckSum();
        }
        return sum;
    }

    void AllPlayerOrbitBodyInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        // Write has to use the same two labels in the same order.
        io.Counted(u"orbitBodyInfoCount", u"orbitBodyInfo", m_Infos);
    }

    void AllPlayerOrbitBodyInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        io.Counted(u"orbitBodyInfoCount", u"orbitBodyInfo", m_Infos);
    }
}
