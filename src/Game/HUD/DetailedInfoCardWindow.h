#pragma once
// The detail card window (g_DetailedInfoCardWindow): one tooltip card at a
// time, described by a DetailedInfoCardContext that whatever the cursor
// rests on copies in (Show) and that goes again at the start of every
// cursor-over pass (Hide), so the card follows the cursor frame by frame.
// The window is visible exactly while a card is shown. It must not outlive
// an entity it describes: the game hides it when that entity is released.
//
// Placement: the screen's bottom-right corner, unless the HUD shows and
// either the context prefers the top centre and fits there (anchor kind 1),
// or the bottom bar leaves no room for the card at its right and no
// full-screen window is open (beside the bar, kind 2). The card lies above
// its anchor, inside the local player's backdrop brush (none without a
// local player, and then only the text is drawn).
//
// A card is built in a measuring and a drawing pass on an InfoCard, from
// string-table lines that InfoCardStringInfo parses once and caches until
// the string table is read again or the game shuts down. The builders each
// read their kinds of lines from one table: EntityInfoCard (an entity or a
// build button's reference entity), EconomyInfoCard (the top bar's
// summaries), EmpireWindowInfoCard (the empire window's buttons),
// ResearchInfoCard (a subject's modifier, improved-entity, unlock and queue
// lines, grouped by ResearchModifierGrouping), UserInputInfoCard (an
// action's card, with UserInputStatusLines), PlayerScreenInfoCard (the
// diplomacy pages' card, a callback the window refills every frame),
// PlayerInfoCard (the bounty lines, also the card of a screen's registered
// window, WindowInfoCards, whose three values are its record), the
// statistics screen's sample card, and the free functions and small records
// over the card (AbilityInfoCard, AddBuffInfoCardLines in definition and
// live mode, FillPlanetDetailsLines with the bonus and artifact blocks,
// PlanetUpgradeInfoCard, StarBaseUpgradeInfoCard). EntityGroup condenses a
// list of entities per definition and owner.

#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/Window.h"
#include "Game/HUD/DetailedInfoCardContext.h"
#include "Game/HUD/EntityGroup.h"
#include "Game/HUD/InfoCardDef.h"
#include "Game/HUD/InfoCardWindow.h"
#include "Game/HUD/PlanetDetailsInfoCardContext.h"
#include "Game/Window/DetailedInfoCardDisplay.h"

namespace Kvar
{
    class Brush;
    class InfoCard;
    class PlayerSetup;

    class DetailedInfoCardWindow final : public Window, public InfoCardWindow, public DetailedInfoCardDisplay
    {
    public:
        struct Anchor
        {
            Point point;
            // 0 the screen corner, 1 the top centre, 2 beside the bottom bar.
            int kind = 0;
        };

        // What the anchor is chosen from.
        struct Placement
        {
            Rectangle screen;
            bool isHUDShown = false;
            bool prefersTopCentre = false;
            // The bottom bar's bottom-right corner; none while there is no bar.
            bool hasBottomBar = false;
            Point bottomBarCorner;
            bool isFullScreenWindowOpen = false;
        };

        // The values a statistic card lists, per player index.
        using PlayerValues = FixedArray<float, 10>;
        using PlayerOrder = FixedVector<int, 10>;

        DetailedInfoCardWindow();
        ~DetailedInfoCardWindow() override;

        void Show(const DetailedInfoCardContext& newContext);
        void Hide();
        const DetailedInfoCardContext& GetContext() const { return m_Context; }

        static bool PrefersTopCentre(const DetailedInfoCardContext& context);
        static Anchor GetCardAnchor(const Placement& placement, const InfoCardDef& def);
        // The card's text area for a card of the size at the anchor, inside
        // the backdrop brush's content margins (NULL: no margins, no width).
        static Rectangle GetTextRectangle(const Anchor& anchor, const Point& cardSize, const Brush* backdrop);
        // The players a statistic card lists: every human or computer seat,
        // highest value first (a tie keeps the lower index first).
        static PlayerOrder OrderStatisticPlayers(const PlayerSetup& setup, const PlayerValues& values);
        // A game event category card's title: the table's format
        // ("IDS_INFOCARD_GAMEEVENTCATEGORYTITLEFORMAT") with the category's
        // name as its one text argument; a conversion that does not take a
        // text shows the placeholder.
        static FixedString<256> FormatGameEventCategoryTitle(int category);
        // What the local player knows of a planet: everything while it is seen
        // (or everything is), what exploring showed, or nothing.
        static PlanetKnowledge::Enum GetPlanetKnowledge(const Entity& planet);
        // One of the two values (0 or 1) of entry 0 to 53 of the ability
        // card's table; anything else is reported and gives 0.
        static constexpr int ABILITY_CARD_ENTRY_COUNT = 54;
        static float GetAbilityCardValue(int entry, int index);

        // The placement as the program stands now.
        Placement GetPlacement() const;

        void Paint(const Point& cursorPosition) override;

        // InfoCardWindow.
        Window* GetWindow() override { return this; }
        WindowDef* GetDef() override { return &def; }
        DetailedInfoCardDisplay* GetDisplay() override { return this; }
        bool IsShowing(const Entity& entity) const override { return m_Context.m_pTarget == &entity; }
        void Close() override { Hide(); }
        void ShowHoverCard(Entity& entity, int contextKind) override;

        // DetailedInfoCardDisplay: a screen's entry.
        void Show(const WindowInfoCard& source) override;

        InfoCardDef def;

    private:
        // The card's lines, in either pass.
        void FillCard(InfoCard& card);
        // A statistic's name, the sample's time and every human or computer
        // seat's value at that sample, highest first.
        void FillStatisticCard(InfoCard& card) const;
        // A game event category's title and its events, newest first, the
        // current one highlighted with its details under it.
        void FillGameEventCategoryCard(InfoCard& card) const;

        DetailedInfoCardContext m_Context;
        // The group of a list's card (kind 5), built at each paint.
        EntityGroup m_Group;
    };

    extern DetailedInfoCardWindow g_DetailedInfoCardWindow;
}
