#pragma once
// Eleven running statistics of a combat unit (fighters built and lost, shield
// and hull damage taken and done, kills by target kind) and the damage it
// dealt in the current and the previous 15-second window. Statistics only
// grow. A fighter's statistics are kept by its squad; the static operations
// take entities so that callers need not know who keeps them.

#include "Engine/DataStructures/FixedArray.h"
#include "Game/Entity/Support/UnitStatType.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;

    class IStats
    {
    public:
        static constexpr float RECENT_DAMAGE_WINDOW = 15.0f;

        IStats();
        virtual ~IStats() = default;

        // The keeper of the entity's statistics: itself, or a fighter's
        // squad; NULL for none.
        static IStats* GetStatsHolder(Entity* entity);
        static void AddDamageStats(Entity* dealer, Entity* target, float amount, UnitStatType::Enum targetStat,
                                   UnitStatType::Enum dealerStat);
        static void IncrementStat(Entity* entity, UnitStatType::Enum stat);

        // A window is closed only by new damage more than 15 s after it began.
        void AddRecentDamageDone(float amount);
        float GetStat(UnitStatType::Enum stat) const;
        float GetRecentDamageDoneBackBuffer() const { return m_recentDamageDoneBackBuffer; }
        float GetRecentDamageDoneFrontBuffer() const { return m_recentDamageDoneFrontBuffer; }
        float GetRecentDamageTime() const { return m_recentDamageTime; }

        uint32_t GetCheckSum() const;
        // Inside the carrying entity's block, without a key of their own.
        void Load(Archive& archive);
        void Save(Archive& archive) const;

    private:
        template <class IO>
        void Transfer(IO& io);

        float m_recentDamageDoneBackBuffer = 0.0f;
        float m_recentDamageDoneFrontBuffer = 0.0f;
        float m_recentDamageTime = 0.0f;
        FixedArray<float, UnitStatType::EnumSize> m_stats;
    };
}
