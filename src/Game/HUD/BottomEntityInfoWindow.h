#pragma once
// The bottom bar's entity panel: a few icon-and-value items about the
// sub-selected entity (hull, shield and antimatter of what can be damaged;
// allegiance, bonus and health of a colonizable planet the local player has
// detected) or, with nothing sub-selected, the local player's three combined
// rankings. Which items show is decided again at every paint and hover. The
// item under the cursor (edges included; of overlapping items the later
// group wins, within the planet and ranking groups the first) opens a card
// whose lines this window writes. Definition: "area", "iconArea",
// "textArea", one info area per item, then the icons.

#include "Engine/Archive/EnumText.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/HUD/DetailedInfoCardContextCallback.h"
#include "Game/Window/ScreenWindow.h"

#define KVAR_BOTTOM_ENTITY_INFO_TYPE(X, XN) \
    X(ShipHull)                             \
    X(ShipShield)                           \
    X(ShipAntimatter)                       \
    X(MilitaryPlayerRanking)                \
    X(CivilianPlayerRanking)                \
    X(EconomyPlayerRanking)                 \
    X(PlanetAllegiance)                     \
    X(PlanetBonus)                          \
    X(PlanetHealth)

namespace Kvar
{
    class Entity;
    class IPlayer;
    class InfoCard;

    KVAR_NAMED_ENUM(BottomEntityInfoType, KVAR_BOTTOM_ENTITY_INFO_TYPE)

    class BottomEntityInfoWindow final : public ScreenWindow, public DetailedInfoCardContextCallback
    {
    public:
        static constexpr int INVALID_TYPE = -1;

        using ShownItems = FixedArray<bool, BottomEntityInfoType::EnumSize>;

        // One card line as the card takes it.
        struct Line
        {
            FixedString<256> label;
            FixedString<64> value;
        };

        BottomEntityInfoWindow() : ScreenWindow(u"BottomEntityInfoWindow") {}

        // The items shown for the sub-selected entity (NULL: nothing) and the local player.
        static ShownItems GetShownItems(const Entity* subSelected, const IPlayer* local);
        // The item hovered at the point (window coordinates on screen); -1 for none.
        int FindHoveredType(const Point& position, const ShownItems& shown) const;
        // An item's values, formatted, each in its own colour.
        struct ItemValues
        {
            FixedString<32> value0;
            FixedString<32> value1;
            Color colour0;
            Color colour1;
        };
        ItemValues GetItemValues(int type, const Entity* subSelected, const IPlayer* local, float alpha) const;
        // The text of an item: its values, formatted.
        FixedString<128> GetItemText(int type, const Entity* subSelected, const IPlayer* local) const;
        // The allegiance card's value lines (maximum, current, rate, the two
        // income lines) for a planet of maximum M, current C and rate R.
        static FixedVector<Line, 5> GetAllegianceLines(float maxAllegiance, float allegiance, float rate);

        int GetHoveredType() const { return m_HoveredType; }

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Paint(const Point& cursorPosition) override;
        bool OnCursorOver(const Point& position) override;

        void FillDetailedInfoCard(InfoCard& card) override;
        bool HasContextChanged() override { return false; }

        Rectangle iconArea;
        Rectangle textArea;
        FixedArray<Rectangle, BottomEntityInfoType::EnumSize> infoAreas;
        BrushRef entityInfoInfoCardIcon;
        BrushRef planetAllegianceIcon;
        BrushRef planetBonusIcon;
        BrushRef planetHealthIcon;
        BrushRef hullIcon;
        BrushRef shieldIcon;
        BrushRef antiMatterIcon;
        BrushRef militaryPlayerRankingSmallIcon;
        BrushRef militaryPlayerRankingLargeIcon;
        BrushRef civilianPlayerRankingSmallIcon;
        BrushRef civilianPlayerRankingLargeIcon;
        BrushRef economyPlayerRankingSmallIcon;
        BrushRef economyPlayerRankingLargeIcon;

    private:
        void PaintItemText(const Rectangle& area, const ItemValues& values) const;
        // The wait for antimatter of each ability the entity cannot afford yet.
        static void AddAntiMatterWaitLines(InfoCard& card, const Entity& entity);
        // The local player's rank in the ranking group and in each of its parts.
        static void AddRankingLines(InfoCard& card, const IPlayer& local, int group);
        BrushRef& GetIcon(int type);
        Rectangle GetInfoArea(int type) const;

        int m_HoveredType = INVALID_TYPE;
    };
}
