#pragma once
// The window painter (g_WindowPainter): windows do not draw while the tree
// is walked; they queue paint items here, and the game flushes the queue
// once per frame (and around viewport changes).
//
// Order: items are drawn in the order queued, except that a run of layered
// items with equal keys queued one after another is drawn layer by layer
// (every item's first sub-item, then every second, ...), so that e.g. all
// button backdrops of a list go through the 2-D batcher before all their
// texts go through the font renderer. Every item of a run is drawn up to
// the run's first item's sub-item count; a slot beyond an item's own count,
// or whose record was refused (-1), draws nothing.
//
// Render mode: the painter keeps the 2-D batcher (alpha or additive) or the
// font batch started while items of one kind follow each other, switches
// only when the next item needs another, and leaves it at the end of a
// flush.
//
// Storage: fixed stores of records, allocated once, at the first item ever
// queued (a run that paints nothing allocates nothing); queuing and flushing
// never allocate. A full store refuses the record (its operation returns
// -1) and the first refusal in the painter's life prints a warning; a full
// paint item list drops the item silently.
//
// Brush states: Disabled when not enabled; under the cursor (strictly
// inside the area) or highlighted, Pressed while the primary button is held
// this frame, else CursorOver; else Focused or Normal.

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Math/Point.h"
#include "Engine/Window/PaintItems.h"

namespace Kvar
{
    class File;

    class WindowPainter
    {
    public:
        static constexpr int MAX_PAINT_ITEMS = 4000;
        static constexpr int MAX_LAYERED_ITEMS = 2000;
        static constexpr int MAX_BRUSHES = 4000;
        static constexpr int MAX_ADDITIVE_BRUSHES = 10;
        static constexpr int MAX_FONT_TEXTS = 200;
        static constexpr int MAX_RECTANGLES = 1000;
        static constexpr int MAX_RECTANGLE_BORDERS = 200;
        static constexpr int MAX_LINES = 20;

        enum RenderMode
        {
            NoRenderMode = 0,
            FontTextMode = 1,
            AlphaBlendMode = 2,
            AdditiveMode = 3,
        };

        WindowPainter() = default;
        ~WindowPainter();
        WindowPainter(const WindowPainter&) = delete;
        WindowPainter& operator=(const WindowPainter&) = delete;

        // The frame's cursor and primary button, set by the game's render
        // before the tree is painted.
        void StartFrame(const Point& cursorPosition, bool isCursorButtonDown);
        // Debug outputs for the frame; EndFrame sets them back to NULL.
        void SetBrushOverlays(DebugTextRender::StringList* underCursor, DebugTextRender::StringList* rendered);
        void SetLogFile(File* logFile) { m_pLogFile = logFile; }
        void EndFrame();

        // Storing only: the record's index, or -1 when its store is full.
        int AddBrushInfo(const BrushInfo& brushInfo);
        int AddBrushAdditiveInfo(const BrushInfo& brushInfo);
        int AddFontTextInfo(const FontTextInfo& fontTextInfo);
        int AddRectangleInfo(const RectangleInfo& rectangleInfo);

        // Storing and queuing.
        void AddBrush(Brush* brush, const Rectangle& area, const Color& colour);
        void AddBrushItem(const BrushInfo& brushInfo);
        void AddBrushAdditiveItem(const BrushInfo& brushInfo);
        void AddFontText(const FontTextInfo& fontTextInfo);
        // The format (alignment, 2, 1, 0, noDropShadow).
        void AddFormattedText(const char16_t* text, const Rectangle& area, int fontIndex, int alignment,
                              int noDropShadow, const Color& colour);
        void AddRectangle(const Rectangle& area, const Color& colour, Texture* texture);
        void AddRectangleBorder(const Rectangle& area, const Color& colour, int width);
        // At most Prim2DLine::MAX_POINTS points are kept.
        void AddLine(const Vector2* points, int count, const Color& colour);
        void AddLayeredItem(const LayeredItem& layeredItem);

        // Draws and empties the queue; every count and the render mode are 0
        // afterwards.
        void Flush();

        const Point& GetCursorPosition() const { return m_CursorPosition; }
        bool IsCursorButtonDown() const { return m_IsCursorButtonDown; }
        // The state a brush record would be drawn in now.
        int ChooseBrushState(const BrushInfo& brushInfo) const;
        int GetRenderMode() const { return m_RenderMode; }
        int GetPaintItemCount() const;
        int GetLayeredItemCount() const;
        int GetBrushCount() const;
        int GetAdditiveBrushCount() const;
        int GetFontTextCount() const;
        int GetRectangleCount() const;
        int GetRectangleBorderCount() const;
        int GetLineCount() const;
        // The queued items in order and the stored records (NULL for an
        // index that names none this frame), for tests and the debug tools.
        const PaintItem* GetPaintItems() const;
        const BrushInfo* GetBrushInfo(int index) const;
        const FontTextInfo* GetFontTextInfo(int index) const;
        const Prim2DRectangleBorder* GetRectangleBorder(int index) const;
        const LayeredItem* GetLayeredItem(int index) const;
        const RectangleInfo* GetRectangleInfo(int index) const;

    private:
        struct Stores;

        // False when the stores cannot be had: nothing is queued.
        bool HasStores();
        template <class Record, int N>
        int Store(FixedVector<Record, N>& store, const Record& record, const char16_t* storeName);
        void Queue(PaintItemKind kind, int index);

        void DrawItem(PaintItemKind kind, int index);
        void DrawBrushInfo(const BrushInfo& brushInfo, bool isAdditive);
        void DrawFontText(const FontTextInfo& info);
        void DrawRectangle(const RectangleInfo& info);
        void DrawRectangleBorder(const Prim2DRectangleBorder& info);
        void DrawLine(const Prim2DLine& info);
        void SetRenderMode(int mode);
        void EndRenderMode();
        void WriteCounts();

        Point m_CursorPosition{-1, -1};
        bool m_IsCursorButtonDown = false;
        Stores* m_pStores = nullptr;
        DebugTextRender::StringList* m_pBrushesUnderCursorOverlay = nullptr;
        DebugTextRender::StringList* m_pBrushesRenderedOverlay = nullptr;
        int m_RenderMode = NoRenderMode;
        File* m_pLogFile = nullptr;
        bool m_ShouldWarn = true;
    };

    extern WindowPainter g_WindowPainter;
}
