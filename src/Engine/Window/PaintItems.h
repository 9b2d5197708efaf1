#pragma once
// The records the window painter queues: a paint item names a record by
// kind and index into the painter's store of that kind. Records live only
// until the next flush, and so do the indexes the painter hands out.
//
// A layered item groups up to 20 sub-items (brush, additive brush, font
// text or rectangle records) drawn layer by layer with the other layered
// items of the same key queued next to it.

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushDrawMode.h"

namespace Kvar
{
    class Brush;
    class Texture;

    enum class PaintItemKind : int
    {
        LayeredItem = 0,
        Brush = 1,
        BrushAdditive = 2,
        FontText = 3,
        Rectangle = 4,
        RectangleBorder = 5,
        Line = 6,
    };

    struct PaintItem
    {
        PaintItemKind kind = PaintItemKind::Brush;
        int index = -1;
    };

    struct BrushInfo
    {
        BrushInfo() = default;
        BrushInfo(Brush* brushToDraw, const Rectangle& drawArea, const Color& drawColour, BrushDrawMode mode)
            : brush(brushToDraw), area(drawArea), colour(drawColour), drawMode(mode)
        {
        }

        Brush* brush = nullptr;
        Rectangle area;
        float depth = 0.0f;
        bool isRotated = false;
        float angle = 0.0f;
        Color colour;
        BrushDrawMode drawMode = BrushDrawMode::Centered;
        bool isEnabled = true;
        bool isFocused = false;
        // Drawn as under the cursor wherever the cursor is.
        bool isHighlighted = false;
    };

    struct FontTextInfo
    {
        FixedString<512> text;
        Rectangle area;
        Color colour;
        // Into the font system's fonts; -1 draws nothing.
        int fontIndex = -1;
        Font::TextFormat format;
    };

    struct RectangleInfo
    {
        Rectangle area;
        Color colour;
        // NULL: a plain filled rectangle.
        Texture* texture = nullptr;
    };

    struct Prim2DRectangleBorder
    {
        Rectangle area;
        Color colour;
        int width = 0;
    };

    struct Prim2DLine
    {
        static constexpr int MAX_POINTS = 100;

        FixedVector<Vector2, MAX_POINTS> points;
        Color colour;
    };

    class LayeredItem
    {
    public:
        static constexpr int MAX_SUB_ITEMS = 20;

        // What a sub-item's index points into.
        enum SubItemKind
        {
            SubBrush = 0,
            SubBrushAdditive = 1,
            SubFontText = 2,
            SubRectangle = 3,
        };

        struct SubItem
        {
            int kind = -1;
            int index = -1;
        };

        // Empty, with the key that joins it to the run of its neighbours;
        // every slot, used or not, is (-1, -1) again.
        void Reset(int newKey)
        {
            key = newKey;
            subItems.Clear();
            SubItem* slots = subItems.GetData();
            for (int i = 0; i < MAX_SUB_ITEMS; ++i)
            {
                slots[i] = SubItem{};
            }
        }
        // The next layer: the brush stored with the global painter
        // (WindowPainter::AddBrushInfo) as a brush sub-item.
        void AddBrush(const BrushInfo& brushInfo);
        // The next layer: the kind and the index a storing operation of the
        // painter returned (-1, from a full store, draws nothing). A full
        // item reports and keeps its 20.
        void Add(int kind, int index) { subItems.Add(SubItem{kind, index}); }

        int key = 0;
        FixedVector<SubItem, MAX_SUB_ITEMS> subItems;
    };
}
