#pragma once
// The local player's own page shows its rank in the four ranking groups
// (military, civilian, economy, diplomacy) and in the three sub-rankings of
// each. A rank reads as its number, or as the "IDSPlayerRankingNumberInvalid"
// text where only one rank exists ("lowestNumber" 1), coloured along the
// HUD's hull gradient from the best rank down ("subValue" for a lone rank).
// The panel has no buttons and sends nothing.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"
#include "Game/Player/PlayerRanking.h"

namespace Kvar
{
    class PlayerRankingWindow final : public Window
    {
    public:
        static constexpr int GROUP_COUNT = 4;

        // The layout the four groups share.
        class RankingGroupSharedDef final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle iconArea;
            Rectangle nameArea;
            Rectangle numberArea;
            int nameFont = -1;
            int numberFont = -1;
            int subRankingTypesFont = -1;
            Point subRankingTypesStartTopLeft{};
            unsigned int subRankingTypesHeight = 0;
            unsigned int subRankingTypesNumberLeftOffset = 0;
        };

        // One group's place and look; its group number is its ranking type.
        class RankingGroupSpecificDef final : public Archivable
        {
        public:
            explicit RankingGroupSpecificDef(int groupNumber) : group(groupNumber) {}
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle area;
            BrushRef icon;
            Color titleColor;
            const int group;
        };

        class Def final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle area;
            BrushRef backdrop;
            RankingGroupSharedDef rankingGroupSharedDef;
            RankingGroupSpecificDef groups[GROUP_COUNT] = {RankingGroupSpecificDef(0), RankingGroupSpecificDef(1),
                                                           RankingGroupSpecificDef(2), RankingGroupSpecificDef(3)};
        };

        PlayerRankingWindow(const Def& def, int pagePlayerIndex);

        // The text a rank reads as: "%d", or the invalid-rank text where the
        // type has a single rank.
        static void GetRankText(const PlayerRanking::PlayerRankingInfo& info, FixedString<64>& text);

        void OnParentAreaChanged() override;
        void Paint(const Point& cursorPosition) override;

    private:
        void PaintGroup(const RankingGroupSpecificDef& group, const PlayerRanking& ranking);

        const Def& m_Def;
        int m_PagePlayerIndex;
    };
}
