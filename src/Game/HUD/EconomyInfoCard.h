#pragma once
// The top bar's economy card: what the hovered value of the top bar
// describes (a resource, the ship slots or the capital ship slots), handed
// to the detailed info card window as a callback context. The top bar owns
// the one card; each value window sets it as the cursor rests on it.

#include "Engine/Render/Color.h"
#include "Game/Entity/EntityList.h"
#include "Game/HUD/DetailedInfoCardContextCallback.h"

namespace Kvar
{
    class Entity;
    class IPlayer;

    class EconomyInfoCard final : public DetailedInfoCardContextCallback
    {
    public:
        enum Mode
        {
            ResourceMode = 0,
            ShipSlotsMode = 1,
            CapitalShipSlotsMode = 2,
        };

        // Sets the card and shows it in the detailed info card window.
        void Show(int newMode, int newResource);

        // Writes the lines of the mode for the local player; nothing
        // without a local normal player.
        void FillDetailedInfoCard(InfoCard& card) override;
        bool HasContextChanged() override { return false; }

        // "positive" above 0.0001, "negative" below -0.0001, else "subValue".
        static Color GetIncomeColor(float rate, float alpha);

        // Where one listed income comes from.
        enum class IncomeSource
        {
            PlanetTax = 0,
            TradePort = 1,
            ResourceExtraction = 2,
            Refinery = 3,
        };
        // What one entity of the list earns the player of the resource.
        static float GetEntityIncome(const IPlayer& player, IncomeSource source, const Entity& entity, int resource);

        int mode = ResourceMode;
        // -1 when the card is about no resource.
        int resource = -1;
        int extra = 0;

    private:
        void FillIncome(InfoCard& card, IPlayer& player) const;
        void FillShipSlots(InfoCard& card, IPlayer& player) const;
        void FillCapitalShipSlots(InfoCard& card, IPlayer& player) const;
        // The gains, largest first, then the losses, largest first, within
        // the definition's cap; when the cap cuts the lists the losses keep
        // their places first, and an overflow line follows.
        void AddIndividualIncomeLines(InfoCard& card, const IPlayer& player, IncomeSource source,
                                      const EntityList& entities) const;
    };
}
