#pragma once
// The layers of an entity icon, drawn around the picture the caller draws
// itself: the selection frame, the fill (a pulse while the entity is busy),
// the status bars (HUDBar), the owner's theme icon, one overlay and numbers
// in the icon's corners; and the decorations of the action grid's slots
// (progress bars, counts and status overlays of what a slot builds).
//
// Every layer operation appends a fixed number of entries to the caller's
// layered list, an empty entry (kind EMPTY_ENTRY_KIND, index -1) where the
// layer shows nothing, because the painter draws the lists of many icons
// layer by layer and they must stay aligned: the underlays two, the bars
// six, the theme icon one, the overlay one (two for a home planet that also
// holds a known artifact), a number one. The decorations' counts are listed
// with them below.
//
// Sizes and brushes come from the installed HUDIconDef (the game object's
// "HUDIcon" definition; without one every size is 0 and every brush
// unnamed). Colours are HUDColor's, each alpha multiplied by the caller's.
// The busy pulse is one fader shared by every icon, advanced by real time
// whenever a busy colour is asked.
//
// Counts "as the user interface sees them" are the committed count plus the
// local player's pending requests, unless the players show committed values
// (UISimulationContext).

#include "Engine/String/FixedString.h"
#include "Game/Entity/EntityList.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"

namespace Kvar
{
    class Brush;
    class Entity;
    class Entity;
    class HUDIconDef;
    class HUDIconOverlayDef;
    class LayeredItem;

    class HUDIcon
    {
    public:
        // The layered list's kind of an entry that draws nothing.
        static constexpr int EMPTY_ENTRY_KIND = 4;
        // The corners of RenderNumber.
        enum Corner
        {
            BottomRight = 0,
            BottomLeft = 1,
            TopLeft = 2,
            TopRight = 3,
            Centre = 4,
        };
        using CountText = FixedString<64>;

        // NULL puts back the empty layout; the previous one is returned.
        static HUDIconDef* SetDef(HUDIconDef* def);
        static HUDIconDef& GetDef();

        // Frame, then fill. The HUD flag: an icon inside a HUD window; the
        // planet flag: the main view's icon of an orbit body.
        static void RenderUnderlays(Entity* entity, LayeredItem& list, const Rectangle& area, float alpha,
                                    bool isHUD, bool isPlanet);
        // The busy fill's brush (NULL: not busy) and colour.
        static Brush* GetBusyUnderlay(const Entity& entity, float alpha, bool isHUD, bool isPlanet, Color& colour);
        static Color GetBusyPulseColor(int minIndex, int maxIndex, float alpha);
        // The bars, then the theme icon (or an empty entry).
        static void RenderBarsAndThemeIcon(Entity* entity, LayeredItem& list, const Rectangle& area, float alpha,
                                           bool withThemeIcon);
        static bool ShowsPlayerThemeIcon(const Entity& entity);
        static void RenderPlayerThemeIcon(const Entity& entity, LayeredItem& list, const Rectangle& area, float alpha);
        // The owner's theme icon of the size variant and its colour; false
        // (brush NULL, colour white) when there is none.
        static bool GetIconColor(const Entity& entity, int sizeVariant, float alpha, Brush*& brush, Color& colour);
        // One entry, or two for a home planet that is also a known artifact planet.
        static void RenderOverlay(bool isHUD, LayeredItem& list, const Rectangle& area, float alpha, Entity& entity,
                                  int stackLevel, HUDIconOverlayDef& overlays);
        static void RenderNumber(LayeredItem& list, const char16_t* text, const Rectangle& area, const Color& colour,
                                 int corner);
        // The empty text for 0.
        static CountText FormatCount(int count);
        static CountText FormatCountWithMax(int count, int maximum);
        // The entity's bar rows, anchored at the rows' centre and bottom.
        static void Render(LayeredItem& list, const Entity* entity, const Point& anchor, int width, float alpha);

        // Action grid decorations. Progress builders append 6 entries.
        static void RenderPlanetModuleBuildProgress(LayeredItem& list, const Point& anchor, int width, float alpha,
                                                    const Entity& planet, const Entity& moduleType);
        static void RenderSquadBuildProgress(LayeredItem& list, const Point& anchor, int width, float alpha,
                                             const EntityList& owners, int squadType);
        static void RenderCapitalShipBuildProgress(LayeredItem& list, const Point& anchor, int width, float alpha,
                                                   const Entity& builder, const Entity& shipType);
        static void RenderFrigateBuildProgress(LayeredItem& list, const Point& anchor, int width, float alpha,
                                               const Entity& builder, const Entity& shipType);
        static void RenderLevelPurchaseProgress(LayeredItem& list, const Point& anchor, int width, float alpha,
                                                const Entity& capitalShip);
        static void RenderPlanetUpgradeProgress(LayeredItem& list, const Point& anchor, int width, float alpha,
                                                const Entity& planet, int path);
        static void RenderAbilityCooldown(LayeredItem& list, const Point& anchor, int width, float alpha,
                                          const Entity& ability);
        static void RenderStarBaseUpgradeProgress(LayeredItem& list, const Point& anchor, int width, float alpha,
                                                  const Entity& upgrade);

        // Number builders: one entry each unless noted.
        static void RenderLevelPurchaseCount(LayeredItem& list, const Rectangle& area, float alpha,
                                             const Entity& capitalShip);
        static void RenderCapitalShipQueueCount(LayeredItem& list, const Rectangle& area, float alpha,
                                                const Entity& builder);
        static void RenderFrigateQueueCount(LayeredItem& list, const Rectangle& area, float alpha,
                                            const Entity& builder, int page);
        // Two entries: under construction (bottom right), built (top right).
        static void RenderPlanetModuleCounts(LayeredItem& list, const Rectangle& area, float alpha,
                                             const Entity& planet, const Entity& moduleType);
        static void RenderOrbitModuleBuildCount(LayeredItem& list, const Rectangle& area, float alpha,
                                                const Entity& planet, int orbit);
        static void RenderSquadCapacityCount(LayeredItem& list, const Rectangle& area, float alpha,
                                             const EntityList& owners);
        static void RenderPlanetUpgradeQueueCount(LayeredItem& list, const Rectangle& area, float alpha,
                                                  const Entity& planet);
        static void RenderSquadTypeCount(LayeredItem& list, const Rectangle& area, float alpha,
                                         const EntityList& owners, int squadType);
        // Two entries: queued levels, current level.
        static void RenderResearchSubjectCounts(LayeredItem& list, const Rectangle& area, float alpha,
                                                const Entity& subject);
        static void RenderCapitalShipRequestCount(LayeredItem& list, const Rectangle& area, float alpha,
                                                  const Entity& builder, const Entity& shipType);
        static void RenderFrigateRequestCount(LayeredItem& list, const Rectangle& area, float alpha,
                                              const Entity& builder, const Entity& shipType);
        static void RenderStarBaseUpgradeQueueCount(LayeredItem& list, const Rectangle& area, float alpha,
                                                    const Entity& starBase);
        // Two entries: queued stages, current stage; NULL gives two empty ones.
        static void RenderStarBaseUpgradeCounts(LayeredItem& list, const Rectangle& area, float alpha,
                                                const Entity* upgrade);
        static void RenderUnspentAbilityPointCount(LayeredItem& list, const Rectangle& area, float alpha,
                                                   const Entity& capitalShip);
        static void RenderAbilityLevel(LayeredItem& list, const Rectangle& area, float alpha, const Entity* ability);
        // Two entries: queued stages, current stage; NULL gives two empty ones.
        static void RenderPlanetUpgradeCounts(LayeredItem& list, const Rectangle& area, float alpha,
                                              const Entity* planet, int path);

        // Overlay builders: one entry each.
        static void RenderInFleetOverlay(LayeredItem& list, const Rectangle& area, float alpha, const Entity& ship);
        static void RenderStarBaseUpgradeStatus(LayeredItem& list, const Rectangle& area, float alpha,
                                                const Entity& upgrade);
        static void RenderPlanetUpgradeStatus(LayeredItem& list, const Rectangle& area, float alpha,
                                              const Entity& planet, int path);
        static void RenderPlanetModuleBuildStatus(LayeredItem& list, const Rectangle& area, float alpha,
                                                  const Entity& planet, const Entity& moduleType);
        static void RenderCapitalShipRequestStatus(LayeredItem& list, const Rectangle& area, float alpha,
                                                   const Entity& builder, const Entity& shipType);
        static void RenderFrigateRequestStatus(LayeredItem& list, const Rectangle& area, float alpha,
                                               const Entity& builder, const Entity& shipType);
        static void RenderRequestStatusOverlay(LayeredItem& list, const Rectangle& area, float alpha, int status);

        // Shared by the builders: an entry that draws nothing, and a brush over the area.
        static void AddEmpty(LayeredItem& list);
        static void AddBrush(LayeredItem& list, Brush* brush, const Rectangle& area, const Color& colour);
    };
}
