#pragma once
// One row of an icon's thin status bars: one segment (a fill fraction and a
// colour), or two side by side (hull and shields). An icon carries at most
// three rows (RowList, built on the stack per icon); Render lays them out
// bottom up from an anchor (the rows' horizontal centre and the lowest
// row's bottom) with the heights and gaps of the installed HUDIconDef and
// appends exactly six entries to the caller's layered list, two per row,
// empty where a row is missing, so the layers of many icons stay aligned.

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Math/Point.h"
#include "Engine/Render/Color.h"

namespace Kvar
{
    class Entity;
    class LayeredItem;

    class HUDBar
    {
    public:
        static constexpr int MAX_ROWS = 3;
        // Entries Render appends whatever the rows.
        static constexpr int RENDERED_ENTRIES = 2 * MAX_ROWS;
        // The hull takes this share of a split row.
        static constexpr float SPLIT_FIRST_SHARE = 0.75f;

        struct Segment
        {
            float fraction = 0.0f;
            Color colour{0.0f, 0.0f, 0.0f, 0.0f};
        };

        using RowList = FixedVector<HUDBar, MAX_ROWS>;

        HUDBar() = default;

        static void AddRow(RowList& rows, const Segment& segment);
        static void AddSplitRow(RowList& rows, const Segment& first, const Segment& second);
        // Hull alone, or hull and shields when the entity has shields.
        static void AddHullAndShieldRow(const Entity& entity, RowList& rows, float alpha);
        // Nothing unless the entity's antimatter pool is in use.
        static void AddAntiMatterRow(const Entity& entity, RowList& rows, float alpha);
        static void Render(const Point& anchor, LayeredItem& list, const RowList& rows, int width);

        int segmentCount = 0;
        Segment segments[2];
    };
}
