#pragma once
// The top bar's two slot counts: the free supply slots and the free capital
// ship slots of the local player, each used count with its pending requests
// in the interface's view. The two differ in their warning colour (red):
// supply turns red only once more is used than the maximum, capital ships
// as soon as none is free. Without a local player no text is drawn.
// Definition: "area", "fontId". Hovering shows the economy card.

#include "Engine/String/FixedString.h"
#include "Game/Window/ScreenWindow.h"

namespace Kvar
{
    class EconomyInfoCard;
    class IPlayer;

    class SlotSummaryWindow : public ScreenWindow
    {
    public:
        struct Shown
        {
            FixedString<32> text;
            bool isWarning = false;
        };

        SlotSummaryWindow(const char16_t* windowName, EconomyInfoCard& card, int cardMode);

        virtual Shown GetShown(const IPlayer& player) const = 0;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Paint(const Point& cursorPosition) override;
        bool OnCursorOver(const Point& position) override;

        int fontId = 0;

    protected:
        virtual int GetDebugColour() const = 0;

    private:
        EconomyInfoCard& m_Card;
        int m_CardMode;
    };

    class ShipSlotSummaryWindow final : public SlotSummaryWindow
    {
    public:
        explicit ShipSlotSummaryWindow(EconomyInfoCard& card);
        // Free supply rounded down ("-1" for -0.5); red while used > maximum.
        Shown GetShown(const IPlayer& player) const override;

    protected:
        int GetDebugColour() const override;
    };

    class CapitalShipSlotSummaryWindow final : public SlotSummaryWindow
    {
    public:
        explicit CapitalShipSlotSummaryWindow(EconomyInfoCard& card);
        // Free capital ship slots; red at 0 or less.
        Shown GetShown(const IPlayer& player) const override;

    protected:
        int GetDebugColour() const override;
    };
}
