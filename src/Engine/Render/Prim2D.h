#pragma once
// Prim2D (g_Prim2D): the batcher through which the interface and the debug
// overlays draw screen-space rectangles and lines.
//
// Rectangles are drawn between Start and Stop with the pipeline effect
// chosen at Start (one pass). They are cached, up to 999, and written to the
// device buffers and drawn as one indexed triangle list whenever the
// texture changes, the cache is full (reported once) or drawing stops: one
// draw per batch. Lines (StartLines .. StopLines, never inside Start ..
// Stop) go straight to the device's antialiased line drawer.
//
// The device objects (buffers, line drawer) follow the device callbacks.
// Without them every batch is collected, counted and dropped, and nothing
// is reported: the tool draws nothing.

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/DirectX/D3D9DeviceChangeCallback.h"
#include "Engine/DirectX/DynamicIndexBuffer.h"
#include "Engine/DirectX/DynamicVertexBuffer.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/TextureQuad.h"

#include <cstdint>

namespace Kvar
{
    class DeviceLine;
    class File;
    class Matrix44;
    class PipelineEffect;
    class Texture;
    class Vector3;

    // One cached rectangle; corners top-left, top-right, bottom-right,
    // bottom-left, in screen pixels.
    struct Prim2DRectangle
    {
        Point corners[4];
        float depth = 0.0f;
        Color topColor;    // corners 0 and 1
        Color bottomColor; // corners 2 and 3
        TextureQuad::Corner texCoords[4];
    };

    // A transformed screen vertex; the specular word is not written.
    struct Prim2DVertex
    {
        static constexpr uint32_t FORMAT =
            VertexFormat::XYZRHW | VertexFormat::DIFFUSE | VertexFormat::SPECULAR | VertexFormat::TEX1;

        float x;
        float y;
        float z;
        float rhw;
        uint32_t diffuse;
        uint32_t specular;
        float u;
        float v;
    };
    static_assert(sizeof(Prim2DVertex) == 32);

    class Prim2D : public D3D9DeviceChangeCallback
    {
    public:
        static constexpr int MAX_RECTANGLES = 999;
        static constexpr int MAX_VERTICES = 4000;
        static constexpr int MAX_INDICES = 6000;
        static_assert(4 * MAX_RECTANGLES <= MAX_VERTICES && 6 * MAX_RECTANGLES <= MAX_INDICES);
        static constexpr int GRAPH_LINE_SAMPLES = 100;

        using GraphLine = FixedVector<Vector2, GRAPH_LINE_SAMPLES>;

        // What a graph line shows: the line starts at a fraction of the
        // rectangle's width (at most 1) and, with samples, follows the
        // curve's height fraction at each fraction of its length.
        class GraphCurve
        {
        public:
            virtual float GetStartOffset() const = 0;
            virtual bool HasSamples() const = 0;
            virtual float GetValue(float fraction) const = 0;

        protected:
            ~GraphCurve() = default;
        };

        constexpr Prim2D()
            : m_VertexBuffer(MAX_VERTICES), m_IndexBuffer(MAX_INDICES)
        {
        }
        virtual ~Prim2D();
        Prim2D(const Prim2D&) = delete;
        Prim2D& operator=(const Prim2D&) = delete;

        // Begins the effect's pass (an id that names no effect draws nothing)
        // and sets the first texture.
        void Start(int pipelineEffectId, Texture* texture);
        void Stop();
        // Always ends the batch, also for the texture already current.
        void SetTexture(Texture* texture);

        void AddRectangle(const Point corners[4], float depth, const Color& topColor, const Color& bottomColor,
                          const TextureQuad& texCoords);
        void DrawRectangle(const Rectangle& rectangle, const Color& color);
        void DrawTexturedRectangle(const Rectangle& rectangle, float depth, const Color& color,
                                   const TextureQuad& texCoords);
        // Turned by angle (radians) about the rectangle's centre; corners
        // truncated to whole pixels.
        void DrawRotatedRectangle(const Rectangle& rectangle, float depth, const Color& color,
                                  const TextureQuad& texCoords, float angle);
        // Four filled rectangles inside the edges: top, right, bottom, left.
        void DrawRectangleBorder(const Rectangle& rectangle, int width, const Color& color);
        void Flush();

        void StartLines();
        void StopLines();
        // A strip through the points; fewer than two draw nothing.
        void DrawLines(const Vector2* points, int count, const Color& color);
        void DrawTransformedLines(const Vector3* points, int count, const Matrix44& transform, const Color& color);

        // Fills the empty list with the screen points of the curve's line
        // inside the rectangle.
        static void BuildGraphLine(GraphLine& lineCoords, const Rectangle& rectangle, const GraphCurve& curve);

        // Batches drawn (every flush counts, an empty one too); the game's
        // render sets it back each frame.
        int GetNumFlushes() const { return m_NumFlushes; }
        void SetNumFlushes(int count) { m_NumFlushes = count; }
        // A file that Start, Stop, SetTexture and every flush write a line
        // to, for a one-frame dump; NULL for none.
        void SetLogFile(File* logFile) { m_pLogFile = logFile; }

        bool IsStarted() const { return m_IsStarted; }
        bool HasStartedLines() const { return m_HasStartedLines; }
        Texture* GetCurrentTexture() const { return m_pCurrentTexture; }
        int GetRectangleCount() const { return m_Rectangles.Size(); }

        void OnDeviceCreated() override;
        void OnDeviceDestroyed() override;
        void OnDeviceReset() override;
        void OnDeviceLost() override;

    private:
        bool CanDraw() const;
        void DrawBuffers();
        void WriteRectangles(Prim2DVertex* vertices, uint16_t* indices, int firstVertex) const;

        bool m_IsStarted = false;
        bool m_HasStartedLines = false;
        Texture* m_pCurrentTexture = nullptr;
        PipelineEffect* m_pCurrentPipelineEffect = nullptr;
        DynamicVertexBuffer<Prim2DVertex> m_VertexBuffer;
        DynamicIndexBuffer<uint16_t> m_IndexBuffer;
        DeviceLine* m_pD3DXLine = nullptr;
        int m_NumFlushes = 0;
        FixedVector<Prim2DRectangle, MAX_RECTANGLES> m_Rectangles;
        File* m_pLogFile = nullptr;
        // The full-cache warning is given once in a run.
        bool m_HasReportedFullCache = false;
    };

    // The named colour (Color::GetNamedColor) with its alpha scaled, for
    // drawings that fade.
    Color GetNamedColorFaded(int index, float factor);

    extern Prim2D g_Prim2D;
}
