/*
 * Keeps a unit's combat counters and a two-window record of the damage it dealt. The static
 * operations first resolve an entity to the object that keeps its statistics and then add to it,
 * so an entity without a keeper is skipped. Damage done also feeds the recent windows, which
 * advance on game time.
 */
#include "Game/Entity/Interfaces/IStats.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IFighter.h"

namespace Kvar
{
    IStats::IStats()
    {
        for (int i = 0; i < m_stats.Size(); ++i)
        {
            m_stats[i] = 0.0f;
        }
    }

    // The entity's own statistics win; the squad is asked only when there are none. The search
    // ends at the squad, so a fighter without one yields NULL.
    IStats* IStats::GetStatsHolder(Entity* entity)
    {
        if (entity == nullptr)
        {
            return nullptr;
        }
        if (IStats* stats = entity->GetIStatsPtr())
        {
            return stats;
        }
        const IFighter* fighter = entity->GetIFighterPtr();
        Entity* squad = fighter != nullptr ? fighter->GetSquad() : nullptr;
        return squad != nullptr ? squad->GetIStatsPtr() : nullptr;
    }

    void IStats::AddDamageStats(Entity* dealer, Entity* target, float amount, UnitStatType::Enum targetStat,
                                UnitStatType::Enum dealerStat)
    {
        if (IStats* holder = GetStatsHolder(target))
        {
            holder->m_stats[targetStat] += amount;
        }
        // Target and dealer are resolved independently: damage from a NULL dealer still counts for
        // the target.
        if (IStats* holder = GetStatsHolder(dealer))
        {
            holder->m_stats[dealerStat] += amount;
            holder->AddRecentDamageDone(amount);
        }
    }

    void IStats::IncrementStat(Entity* entity, UnitStatType::Enum stat)
    {
        if (IStats* holder = GetStatsHolder(entity))
        {
            holder->m_stats[stat] += 1.0f;
        }
    }

    void IStats::AddRecentDamageDone(float amount)
    {
        const float now = float(g_TimeSystem.GetGameSeconds());
        // With damage of 50 at 20 s, the window starts there and the front buffer holds 50.
        // Another 10 at 35 s is exactly 15 s later and still joins it, making 60. Then 5 at 36 s
        // moves 60 to the back buffer and starts the front again at 5.
        if (now - m_recentDamageTime > RECENT_DAMAGE_WINDOW)
        {
            m_recentDamageTime = now;
            m_recentDamageDoneBackBuffer = m_recentDamageDoneFrontBuffer;
            m_recentDamageDoneFrontBuffer = amount;
        }
        else
        {
            m_recentDamageDoneFrontBuffer += amount;
        }
    }

    float IStats::GetStat(UnitStatType::Enum stat) const
    {
        if (!Verify(stat >= 0 && stat < UnitStatType::EnumSize))
        {
            return 0.0f;
        }
        return m_stats[stat];
    }

    uint32_t IStats::GetCheckSum() const
    {
        uint32_t sum = 0;
        for (int i = 0; i < m_stats.Size(); ++i)
        {
            sum += CalculateCheckSum(m_stats[i]);
        }
        // The sum covers the same values that Transfer saves; a field added to one belongs in the
        // other.
        return sum + CalculateCheckSum(m_recentDamageDoneBackBuffer) + CalculateCheckSum(m_recentDamageDoneFrontBuffer) +
               CalculateCheckSum(m_recentDamageTime);
    }

    template <class IO>
    void IStats::Transfer(IO& io)
    {
        for (int i = 0; i < m_stats.Size(); ++i)
        {
            io.Float(UnitStatType::ToName(i), m_stats[i]);
        }
        io.Float(u"recentDamageDoneBackBuffer", m_recentDamageDoneBackBuffer);
        io.Float(u"recentDamageDoneFrontBuffer", m_recentDamageDoneFrontBuffer);
        io.Float(u"recentDamageTime", m_recentDamageTime);
    }

    void IStats::Load(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IStats::Save(Archive& archive) const
    {
        ArchiveWriter io{archive};
        // Transfer is shared with loading and so cannot be const, hence the cast.
        const_cast<IStats*>(this)->Transfer(io);
    }
}
