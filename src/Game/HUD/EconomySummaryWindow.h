#pragma once
// One resource of the top bar: its icon and the local player's amount as
// the interface sees it (committed plus the requests sent and not yet
// executed, unless the simulation values are forced or the host migrated).
// Placed by its definition ("area", "fontId", "iconArea", "textArea", the
// last two relative to the window); hovering shows the economy card.

#include "Game/Entity/Support/Resource.h"
#include "Game/Window/ScreenWindow.h"

namespace Kvar
{
    class EconomyInfoCard;
    class IPlayer;

    class EconomySummaryWindow final : public ScreenWindow
    {
    public:
        EconomySummaryWindow(Resource::Enum resource, EconomyInfoCard& card);

        // The text shown for the player ("%.0f" of the interface's amount).
        static const char16_t* FormatAmount(const IPlayer& player, Resource::Enum resource);

        void Read(Archive& archive) override;
        // Definitions are only read.
        void Write(Archive& archive) override;
        void Paint(const Point& cursorPosition) override;
        bool OnCursorOver(const Point& position) override;

        Resource::Enum resource;
        int fontId = 0;
        Rectangle iconArea;
        Rectangle textArea;

    private:
        EconomyInfoCard& m_Card;
    };
}
