#pragma once
// The part of a player that holds its place in the sixteen ranking
// categories: per category its value, its rank number (1 for the best,
// equal values sharing a number) and the lowest number given. The galaxy
// ranks every player in the game each 5000 ticks (UpdateRankings); values
// and numbers change only then, and a player not ranked keeps what it had.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Render/Color.h"
#include "Game/Player/PlayerRankingType.h"

#include <cstdint>

namespace Kvar
{
    class Galaxy;

    class PlayerRanking : public Archivable
    {
    public:
        static constexpr int UPDATE_TICKS = 5000;

        class PlayerRankingInfo : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            float value = 0.0f;
            unsigned int number = 0;
            unsigned int lowestNumber = 0;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        virtual ~PlayerRanking() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // The pass of the galaxy's tick: every multiple of UPDATE_TICKS, tick 0 included.
        static bool IsRankingTick(int tick) { return tick % UPDATE_TICKS == 0; }
        // The whole pass over the galaxy's players in the game.
        static void UpdateRankings(Galaxy& galaxy);

        const PlayerRankingInfo& GetRankingInfo(int category) const { return m_Infos[category]; }
        PlayerRankingInfo& GetRankingInfo(int category) { return m_Infos[category]; }
        // 1 for the best, 0 for the last; 1 where nobody ranks below.
        float GetRankFraction(int category) const;
        // The HUD's hull gradient at the rank fraction; its "subValue" colour
        // where the category has one rank only.
        Color GetRankColor(int category, float alpha) const;
        uint32_t GetCheckSum() const;

    private:
        FixedArray<PlayerRankingInfo, PlayerRankingType::EnumSize> m_Infos;
    };
}
