/*
 * Turns an entity's hull, shields and antimatter into rows of coloured segments and lays those
 * rows out as rectangles. The Add functions append to a RowList that the caller owns and skip the
 * row when the entity lacks the interface or has no positive maximum. Render then walks the list
 * in insertion order, so the order of the Add calls decides which bar lies lowest. Rectangles go
 * to the shared g_WindowPainter, while the layered list receives the value AddRectangleInfo
 * returned for them.
 */
#include "Game/HUD/HUDBar.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/HUDIcon.h"
#include "Game/HUD/HUDIconDef.h"
#include "Game/Window/HUDColor.h"

#include <algorithm>
#include <cmath>

namespace Kvar
{
    namespace
    {
        // A reference entity (the icon of a build button's card) lives in no
        // galaxy: its maxima are those of the running game.
        const Galaxy* BarGalaxyOf(const Entity& entity)
        {
            return entity.GetGalaxy() != nullptr ? entity.GetGalaxy() : Galaxy::GetRunningGalaxy();
        }

        void AddRectangleEntry(LayeredItem& list, int left, int top, int width, int height, const Color& colour)
        {
            RectangleInfo info;
            info.area = Rectangle(left, top, left + width, top + height);
            info.colour = colour;
            list.Add(LayeredItem::SubRectangle, g_WindowPainter.AddRectangleInfo(info));
        }

        // lround takes halves away from zero and ignores the rounding mode, so a 2.5 pixel fill
        // becomes 3 pixels; a plain cast would cut it to 2.
        int RoundToPixels(float value) { return int(std::lround(value)); }
    }

    void HUDBar::AddRow(RowList& rows, const Segment& segment)
    {
        HUDBar row;
        row.segmentCount = 1;
        row.segments[0] = segment;
        rows.Add(row);
    }

    void HUDBar::AddSplitRow(RowList& rows, const Segment& first, const Segment& second)
    {
        HUDBar row;
        row.segmentCount = 2;
        row.segments[0] = first;
        row.segments[1] = second;
        rows.Add(row);
    }

    void HUDBar::AddHullAndShieldRow(const Entity& entity, RowList& rows, float alpha)
    {
        const IDamage* damage = entity.GetIDamagePtr();
        if (damage == nullptr)
        {
            return;
        }
        const float maxHull = damage->GetMaxHullPoints(BarGalaxyOf(entity));
        // The division below needs a positive maximum. A zero or negative one is reported and
        // costs the entity the whole row, shields included.
        if (!VerifyText(maxHull > 0.0f, u"maxHullPoints > 0.f"))
        {
            return;
        }
        // The colour follows the unclamped fraction: an over-repaired hull
        // draws full but shows that it is above its maximum.
        const float hull = damage->GetCurrentHullPoints() / maxHull;
        // With 1200 of 1000 points hull is 1.2: the bar fills to 1.0, but GetHullColor receives
        // 1.2.
        const Segment hullSegment{std::min(hull, 1.0f), g_HUDColor.GetHullColor(hull, alpha)};
        const float maxShields = damage->GetMaxShieldPoints(BarGalaxyOf(entity));
        if (maxShields > 0.0f)
        {
            // Unlike the hull, the shield colour is looked up with the clamped fraction, so
            // overcharged shields look the same as full ones.
            const float shields = std::min(damage->GetCurrentShieldPoints() / maxShields, 1.0f);
            AddSplitRow(rows, hullSegment, Segment{shields, g_HUDColor.GetShieldsColor(shields, alpha)});
            return;
        }
        AddRow(rows, hullSegment);
    }

    void HUDBar::AddAntiMatterRow(const Entity& entity, RowList& rows, float alpha)
    {
        const IAntiMatterPool* pool = entity.GetIAntiMatterPoolPtr();
        if (pool == nullptr || !pool->HasAntiMatterPool())
        {
            return;
        }
        const float maximum = pool->GetMaxAntiMatter(BarGalaxyOf(entity));
        // An entity can have a pool in use and still a maximum of zero; leaving here avoids
        // dividing by it.
        if (maximum <= 0.0f)
        {
            return;
        }
        const float fraction = std::min(pool->GetAntiMatter() / maximum, 1.0f);
        AddRow(rows, Segment{fraction, g_HUDColor.GetAntiMatterColor(fraction, alpha)});
    }

    void HUDBar::Render(const Point& anchor, LayeredItem& list, const RowList& rows, int width)
    {
        const HUDIconDef& def = HUDIcon::GetDef();
        const int left = anchor.x - width / 2;
        // The anchor gives the bottom edge and rectangles are placed by their top. With bars 3
        // high, a gap of 1 and anchor.y 100, the tops are 97, 93 and 89.
        int top = anchor.y - def.barHeight;
        for (int i = 0; i < MAX_ROWS; ++i)
        {
            if (i >= rows.Size())
            {
                list.Add(HUDIcon::EMPTY_ENTRY_KIND, -1);
                list.Add(HUDIcon::EMPTY_ENTRY_KIND, -1);
            }
            else
            {
                const HUDBar& row = rows[i];
                if (row.segmentCount == 1)
                {
                    const Segment& segment = row.segments[0];
                    AddRectangleEntry(list, left, top, RoundToPixels(float(width) * segment.fraction), def.barHeight,
                                      segment.colour);
                    // A single segment needs one rectangle, so an empty entry fills the row's
                    // second place.
                    list.Add(HUDIcon::EMPTY_ENTRY_KIND, -1);
                }
                else if (row.segmentCount == 2)
                {
                    const int firstWidth = RoundToPixels(float(width) * SPLIT_FIRST_SHARE);
                    // The second part takes what is left rather than its own rounded share, so
                    // both parts and the gap add up to width exactly. For width 41 and gap 2, the
                    // first is 31 (30.75 rounded) and the second 8.
                    const int secondWidth = width - firstWidth - def.barHorizontalGap;
                    const int secondLeft = left + firstWidth + def.barHorizontalGap;
                    AddRectangleEntry(list, left, top, RoundToPixels(float(firstWidth) * row.segments[0].fraction),
                                      def.barHeight, row.segments[0].colour);
                    AddRectangleEntry(list, secondLeft, top,
                                      RoundToPixels(float(secondWidth) * row.segments[1].fraction), def.barHeight,
                                      row.segments[1].colour);
                }
                else
                {
                    // Reported; the row's two entries stay empty so the
                    // layers of the other icons keep their places.
                    VerifyText(false, u"false");
                    list.Add(HUDIcon::EMPTY_ENTRY_KIND, -1);
                    list.Add(HUDIcon::EMPTY_ENTRY_KIND, -1);
                }
            }
            top -= def.barHeight + def.barVerticalGap;
        }
    }
}
