/*
 * Turns rectangles given in screen pixels into indexed triangles, and hands line strips to the
 * device's line drawer. A rectangle goes from the drawing helpers through AddRectangle into
 * m_Rectangles, and Flush later writes it to the device buffers and draws it. Start has to come
 * first, because it opens the effect pass that Flush draws in, and Stop closes that pass again.
 * The buffers come with OnDeviceReset and go with OnDeviceLost, while the line drawer comes with
 * OnDeviceCreated and goes with OnDeviceDestroyed.
 */
#include "Engine/Render/Prim2D.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/GraphicsDevice.h"
#include "Engine/File/File.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Render/PipelineEffect/PipelineEffect.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Texture/Texture.h"
#include "Engine/Render/ViewCamera.h"

#include <algorithm>
#include <cmath>

namespace Kvar
{
    // Releases nothing itself. It checks that Stop has cleared the texture and that
    // OnDeviceDestroyed has let go of the line drawer.
    Prim2D::~Prim2D()
    {
        VerifyText(m_pCurrentTexture == nullptr, u"m_pCurrentTexture == NULL");
        VerifyText(m_pD3DXLine == nullptr, u"m_pD3DXLine == NULL");
    }

    // A Start directly followed by Stop adds three to m_NumFlushes: SetTexture flushes once here,
    // and Stop flushes once itself and once more through SetTexture.
    void Prim2D::Start(int pipelineEffectId, Texture* texture)
    {
        if (m_pLogFile != nullptr)
        {
            m_pLogFile->WriteText(u"Prim2D:Start\n");
        }
        VerifyText(!m_IsStarted, u"! m_IsStarted");
        m_IsStarted = true;

        VerifyText(m_pCurrentPipelineEffect == nullptr, u"m_pCurrentPipelineEffect == NULL");
        // With a null effect the batch still counts as started and rectangles are still collected.
        // CanDraw is then false, so Flush drops them, and Stop must be called all the same.
        m_pCurrentPipelineEffect = g_PipelineEffectSystem.GetPipelineEffectPtr(pipelineEffectId);
        if (m_pCurrentPipelineEffect != nullptr)
        {
            m_pCurrentPipelineEffect->Begin();
            VerifyText(m_pCurrentPipelineEffect->IsStarted(), u"m_IsStarted");
            // An effect without a device effect has no passes; only a real
            // one must have exactly the one this batcher draws in.
            const unsigned int numPasses = m_pCurrentPipelineEffect->GetNumPasses();
            if (m_pCurrentPipelineEffect->HasDeviceEffect())
            {
                VerifyText(numPasses == 1, u"m_pCurrentPipelineEffect->GetNumPasses() == 1");
            }
            // The pass stays open until Stop, so every Flush in between can draw without opening
            // it again.
            m_pCurrentPipelineEffect->BeginPass(0);
        }

        VerifyText(m_pCurrentTexture == nullptr, u"m_pCurrentTexture == NULL");
        // Needs m_IsStarted to be true already, since SetTexture checks it. The flush inside finds
        // an empty list here, as long as nothing was left over from before.
        SetTexture(texture);
    }

    void Prim2D::Stop()
    {
        VerifyText(m_IsStarted, u"m_IsStarted");
        // The last rectangles are drawn while their texture is still set and the pass is open.
        // SetTexture then clears the texture while m_IsStarted still holds, and only after that
        // are the pass and the effect ended, in the reverse order of Start.
        Flush();
        SetTexture(nullptr);
        if (m_pCurrentPipelineEffect != nullptr)
        {
            m_pCurrentPipelineEffect->EndPass();
            m_pCurrentPipelineEffect->End();
        }
        m_pCurrentPipelineEffect = nullptr;
        m_IsStarted = false;
        if (m_pLogFile != nullptr)
        {
            m_pLogFile->WriteText(u"Prim2D:Stop\n");
        }
    }

    void Prim2D::SetTexture(Texture* texture)
    {
        if (m_pLogFile != nullptr)
        {
            m_pLogFile->WriteText(u"Prim2D:SetTexture - %s\n", texture != nullptr ? texture->GetName() : u"NULL");
        }
        VerifyText(m_IsStarted, u"m_IsStarted");
        // The cached rectangles were added for the previous texture, so they have to be drawn
        // before the effect receives the new one.
        Flush();
        if (m_pCurrentPipelineEffect != nullptr)
        {
            m_pCurrentPipelineEffect->SetTexture(PipelineEffectParam::g_TextureDiffuse0, texture);
            // The pass is already open, and a parameter changed inside an open pass reaches the
            // device only through CommitChanges.
            m_pCurrentPipelineEffect->CommitChanges();
        }
        // Only the pointer is stored: this class neither adds nor releases a reference to the
        // texture.
        m_pCurrentTexture = texture;
    }

    void Prim2D::AddRectangle(const Point corners[4], float depth, const Color& topColor, const Color& bottomColor,
                              const TextureQuad& texCoords)
    {
        VerifyText(m_IsStarted, u"m_IsStarted");
        if (m_Rectangles.IsFull())
        {
            if (!m_HasReportedFullCache)
            {
                m_HasReportedFullCache = true;
                KVAR_DEBUG_PRINT(u"*** Prim2D has run out of cache space for rectangles ***\n");
            }
            // Flushing empties the list and keeps the drawing order. With 999 rectangles cached,
            // the 1000th first sends those to be drawn with the current texture and then becomes
            // entry 0 of the next batch.
            Flush();
        }
        Prim2DRectangle& rectangle = m_Rectangles.AddEmpty();
        for (int i = 0; i < 4; ++i)
        {
            rectangle.corners[i] = corners[i];
            rectangle.texCoords[i] = texCoords.corners[i];
        }
        rectangle.depth = depth;
        rectangle.topColor = topColor;
        rectangle.bottomColor = bottomColor;
    }

    void Prim2D::DrawRectangle(const Rectangle& rectangle, const Color& color)
    {
        DrawTexturedRectangle(rectangle, 0.0f, color, TextureQuad());
    }

    void Prim2D::DrawTexturedRectangle(const Rectangle& rectangle, float depth, const Color& color,
                                       const TextureQuad& texCoords)
    {
        // The order runs round the rectangle from the top left. WriteRectangles depends on it:
        // corners 0 and 1 get the top colour, and the two triangles share the edge from corner 0
        // to corner 2.
        const Point corners[4] = {rectangle.GetTopLeft(), rectangle.GetTopRight(), rectangle.GetBottomRight(),
                                  rectangle.GetBottomLeft()};
        AddRectangle(corners, depth, color, color, texCoords);
    }

    // Each corner is taken as an offset from the centre, turned, and added back to the centre, so
    // the centre itself stays in place.
    void Prim2D::DrawRotatedRectangle(const Rectangle& rectangle, float depth, const Color& color,
                                      const TextureQuad& texCoords, float angle)
    {
        const Point center = rectangle.GetCenter();
        const Point corners[4] = {rectangle.GetTopLeft(), rectangle.GetTopRight(), rectangle.GetBottomRight(),
                                  rectangle.GetBottomLeft()};
        const Matrix33 rotation = Matrix33::MakeRotationZ(angle);
        Point rotated[4];
        for (int i = 0; i < 4; ++i)
        {
            Vector3 offset(float(corners[i].x - center.x), float(corners[i].y - center.y), 0.0f);
            offset.Transform(rotation);
            // The conversion to int drops the fraction towards zero: 10.7 becomes 10 and -3.6
            // becomes -3. A turned rectangle can therefore differ by up to a pixel from its exact
            // shape.
            rotated[i] = Point(int(float(center.x) + offset.x), int(float(center.y) + offset.y));
        }
        AddRectangle(rotated, depth, color, color, texCoords);
    }

    // For the rectangle (0, 0, 100, 50) and width 2 the strips are (0, 0, 100, 2), (98, 0, 100,
    // 50), (0, 48, 100, 50) and (0, 0, 2, 50). Each runs the full length of its side, so
    // neighbouring strips overlap in a 2 by 2 square at the corners.
    void Prim2D::DrawRectangleBorder(const Rectangle& rectangle, int width, const Color& color)
    {
        const Rectangle& r = rectangle;
        DrawRectangle(Rectangle(r.left, r.top, r.right, r.top + width), color);
        DrawRectangle(Rectangle(r.right - width, r.top, r.right, r.bottom), color);
        DrawRectangle(Rectangle(r.left, r.bottom - width, r.right, r.bottom), color);
        DrawRectangle(Rectangle(r.left, r.top, r.left + width, r.bottom), color);
    }

    // Tells whether a batch can reach the device: an effect was found at Start and both buffers
    // exist. Flush asks before it writes and again before it draws.
    bool Prim2D::CanDraw() const
    {
        return m_pCurrentPipelineEffect != nullptr && m_VertexBuffer.IsCreated() && m_IndexBuffer.IsCreated();
    }

    void Prim2D::Flush()
    {
        const int count = m_Rectangles.Size();
        if (m_pLogFile != nullptr)
        {
            m_pLogFile->WriteText(u"Prim2D:Flush - %d Rectangles\n", count);
        }
        // Without the device buffers (or an effect to draw with) the batch
        // is dropped.
        if (count > 0 && CanDraw())
        {
            const int verticesNeeded = 4 * count;
            const int indicesNeeded = 6 * count;
            // Whatever the buffers still hold is drawn and discarded first, to make room. A full
            // list needs 4 * 999 = 3996 vertices and 6 * 999 = 5994 indices, which fits the 4000
            // and 6000 the buffers are made for.
            if (verticesNeeded > m_VertexBuffer.GetVerticesAvailableCount() ||
                indicesNeeded > m_IndexBuffer.GetIndicesAvailableCount())
            {
                DrawBuffers();
            }
            VerifyText(verticesNeeded <= m_VertexBuffer.GetVerticesAvailableCount(),
                       u"verticesNeeded <= m_VertexBuffer.GetVerticesAvailableCount()");
            VerifyText(indicesNeeded <= m_IndexBuffer.GetIndicesAvailableCount(),
                       u"indicesNeeded <= m_IndexBuffer.GetIndicesAvailableCount()");
            // Read before the lock, so that it is the position of the first vertex about to be
            // written. The indices are counted from it.
            const int firstVertex = m_VertexBuffer.GetVerticesUsedCount();
            Prim2DVertex* vertices = m_VertexBuffer.Lock(verticesNeeded);
            uint16_t* indices = m_IndexBuffer.Lock(indicesNeeded);
            if (vertices != nullptr && indices != nullptr)
            {
                WriteRectangles(vertices, indices, firstVertex);
            }
            // A buffer that was locked is unlocked even when the other gave
            // no memory, so the next batch can lock it again.
            if (m_VertexBuffer.IsLocked())
            {
                m_VertexBuffer.Unlock();
            }
            if (m_IndexBuffer.IsLocked())
            {
                m_IndexBuffer.Unlock();
            }
        }
        // Cleared whether or not the rectangles were written, so a batch that could not be drawn
        // does not turn up in a later one.
        m_Rectangles.Clear();
        if (CanDraw())
        {
            DrawBuffers();
        }
        ++m_NumFlushes;
    }

    // Writes four vertices and six indices for each cached rectangle. The caller must have locked
    // at least that much in both buffers, because nothing is checked here.
    void Prim2D::WriteRectangles(Prim2DVertex* vertices, uint16_t* indices, int firstVertex) const
    {
        // A tiled screenshot draws the screen scaled up and moved so that
        // the tile being taken covers the back buffer.
        ViewCamera::TiledScreenShot tiling;
        if (const ViewCamera* camera = ViewCamera::GetCamera0())
        {
            tiling = camera->GetTiledScreenShot();
        }
        float offsetX = 0.0f;
        float offsetY = 0.0f;
        if (tiling.isOn)
        {
            int width = 0;
            int height = 0;
            if (GraphicsDevice* device = g_Core.GetGraphicsDevice())
            {
                device->GetBackBufferSize(width, height);
            }
            // Each tile is one back buffer in size, so the offset is the tile's column and row
            // times that size. Without a device the size stays 0 and nothing is moved.
            offsetX = float(width) * float(tiling.column);
            offsetY = float(height) * float(tiling.row);
        }

        int b = firstVertex;
        for (const Prim2DRectangle& rectangle : m_Rectangles)
        {
            const uint32_t topColor = rectangle.topColor.GetPacked();
            const uint32_t bottomColor = rectangle.bottomColor.GetPacked();
            for (int corner = 0; corner < 4; ++corner)
            {
                float x = float(rectangle.corners[corner].x);
                float y = float(rectangle.corners[corner].y);
                if (tiling.isOn)
                {
                    // With factor 2, a back buffer 800 wide and column 1, the offset is 800: x =
                    // 500 becomes 2 * 500 - 800 = 200, while x = 300 becomes -200 and falls
                    // outside this tile.
                    x = tiling.factor * x - offsetX;
                    y = tiling.factor * y - offsetY;
                }
                Prim2DVertex& vertex = vertices[corner];
                // Pixel centres: the device samples a pixel at its middle.
                vertex.x = x - 0.5f;
                vertex.y = y - 0.5f;
                vertex.z = rectangle.depth;
                // The position is already in screen space, so an rhw of 1 leaves it without any
                // perspective.
                vertex.rhw = 1.0f;
                vertex.diffuse = corner < 2 ? topColor : bottomColor;
                vertex.specular = 0;
                vertex.u = rectangle.texCoords[corner].u;
                vertex.v = rectangle.texCoords[corner].v;
            }
            vertices += 4;
            // Two triangles, corners 0, 1, 2 and 2, 3, 0, cover the rectangle. With firstVertex 0
            // the second rectangle gets 4, 5, 6, 6, 7, 4. The values fit 16 bits because the
            // vertex buffer is made for 4000 vertices.
            indices[0] = uint16_t(b);
            indices[1] = uint16_t(b + 1);
            indices[2] = uint16_t(b + 2);
            indices[3] = uint16_t(b + 2);
            indices[4] = uint16_t(b + 3);
            indices[5] = uint16_t(b);
            indices += 6;
            b += 4;
        }
    }

    void Prim2D::DrawBuffers()
    {
        if (m_IndexBuffer.GetIndicesUsedCount() > 0)
        {
            m_VertexBuffer.DrawIndexed(m_IndexBuffer, m_IndexBuffer.GetIndicesUsedCount());
            // Both buffers are discarded together after the draw: the indices refer to positions
            // in the vertex buffer, and neither may be drawn a second time.
            m_VertexBuffer.Discard();
            m_IndexBuffer.Discard();
        }
    }

    // Turns depth writes off for the lines, so they leave the depth buffer as it was. StopLines
    // has to follow to turn them on again.
    void Prim2D::StartLines()
    {
        VerifyText(!m_IsStarted, u"! m_IsStarted");
        VerifyText(!m_HasStartedLines, u"! m_HasStartedLines");
        if (m_pD3DXLine != nullptr)
        {
            DirectXVerify(m_pD3DXLine->Begin());
        }
        if (GraphicsDevice* device = g_Core.GetGraphicsDevice())
        {
            DirectXVerify(device->SetRenderState(RenderState::ZWriteEnable, 0));
        }
        m_HasStartedLines = true;
    }

    void Prim2D::StopLines()
    {
        VerifyText(m_HasStartedLines, u"m_HasStartedLines");
        // The line drawer cannot be begun again before it is ended.
        if (m_pD3DXLine != nullptr)
        {
            DirectXVerify(m_pD3DXLine->End());
        }
        if (GraphicsDevice* device = g_Core.GetGraphicsDevice())
        {
            // Depth writes are set to 1 outright, not to a value saved by StartLines, so code that
            // wants them off after the lines must set that itself.
            DirectXVerify(device->SetRenderState(RenderState::ZWriteEnable, 1));
        }
        m_HasStartedLines = false;
    }

    void Prim2D::DrawLines(const Vector2* points, int count, const Color& color)
    {
        VerifyText(m_HasStartedLines, u"m_HasStartedLines");
        // A strip of n points has n - 1 segments, so a single point gives nothing to draw. Lines
        // are not cached and do not count as flushes.
        if (count > 1 && points != nullptr && m_pD3DXLine != nullptr)
        {
            DirectXVerify(m_pD3DXLine->Draw(points, uint32_t(count), color.GetPacked()));
        }
    }

    void Prim2D::DrawTransformedLines(const Vector3* points, int count, const Matrix44& transform,
                                      const Color& color)
    {
        VerifyText(m_HasStartedLines, u"m_HasStartedLines");
        if (count >= 1 && points != nullptr && m_pD3DXLine != nullptr)
        {
            // The points are passed on as they are, and the line drawer applies the transform.
            DirectXVerify(m_pD3DXLine->DrawTransform(points, uint32_t(count), transform, color.GetPacked()));
        }
    }

    void Prim2D::BuildGraphLine(GraphLine& lineCoords, const Rectangle& rectangle, const GraphCurve& curve)
    {
        VerifyText(lineCoords.Size() == 0, u"lineCoords->Size() == 0");
        const float xPercStartOffset = curve.GetStartOffset();
        VerifyText(xPercStartOffset <= 1.f, u"xPercStartOffset <= 1.f");
        const float width = float(rectangle.right - rectangle.left);
        // The start is rounded down to a whole pixel. For a rectangle from 10 to 210 and an offset
        // of 0.25 it is floor(200 * 0.25) + 10 = 60, which leaves w = 150 for the curve.
        const float x0 = std::floor(width * xPercStartOffset) + float(rectangle.left);
        const float bottom = float(rectangle.bottom);
        // A curve without samples is shown as a flat line along the bottom edge, from the start
        // offset to the right edge.
        if (!curve.HasSamples())
        {
            lineCoords.Add(Vector2{x0, bottom});
            lineCoords.Add(Vector2{float(rectangle.right), bottom});
            return;
        }
        const float w = float(rectangle.right) - x0;
        const float h = float(rectangle.bottom - rectangle.top);
        float previousDy = 0.0f;
        for (int i = 0; i < GRAPH_LINE_SAMPLES; ++i)
        {
            // The fraction runs from 0 to 0.99 and never reaches 1, so the last point lies just
            // short of the right edge: with w = 150 at dx = 148.
            const float f = float(i) / float(GRAPH_LINE_SAMPLES);
            // Halves round to even, as the device's conversion does.
            const float dx = std::nearbyint(f * w);
            const float dy = std::nearbyint(curve.GetValue(f) * h);
            // A sample at the same height as the one before it is left out, except for the last,
            // which shortens the list on flat stretches. At worst all 100 samples are added, which
            // is exactly what GraphLine holds.
            if (i == 0 || dy != previousDy || i == GRAPH_LINE_SAMPLES - 1)
            {
                // Screen y grows downwards, so the height is subtracted from the bottom. With
                // bottom 50 and h 50, a value of 0.5 gives y = 25, and a value of 0 gives 49
                // instead of 50, one pixel above the bottom edge. The top is not limited.
                lineCoords.Add(Vector2{x0 + dx, std::min(bottom - dy, bottom - 1.0f)});
            }
            previousDy = dy;
        }
    }

    void Prim2D::OnDeviceCreated()
    {
        VerifyText(m_pD3DXLine == nullptr, u"m_pD3DXLine == NULL");
        GraphicsDevice* device = g_Core.GetGraphicsDevice();
        // An existing line drawer is kept, since creating another over it would lose the pointer
        // needed to release it.
        if (device == nullptr || m_pD3DXLine != nullptr)
        {
            return;
        }
        if (DirectXVerify(device->CreateLine(&m_pD3DXLine)) && m_pD3DXLine != nullptr)
        {
            DirectXVerify(m_pD3DXLine->SetWidth(2.f));
            DirectXVerify(m_pD3DXLine->SetAntialias(true));
        }
        else
        {
            m_pD3DXLine = nullptr;
        }
    }

    void Prim2D::OnDeviceDestroyed()
    {
        if (m_pD3DXLine != nullptr)
        {
            m_pD3DXLine->Release();
            // Cleared after the release, because DrawLines, the next OnDeviceCreated and the
            // destructor all test this pointer.
            m_pD3DXLine = nullptr;
        }
    }

    void Prim2D::OnDeviceReset()
    {
        GraphicsDevice* device = g_Core.GetGraphicsDevice();
        m_VertexBuffer.Create(device);
        m_IndexBuffer.Create(device);
    }

    void Prim2D::OnDeviceLost()
    {
        // From here CanDraw is expected to be false until the next reset. The cached rectangles
        // are left in the list, and a flush in the meantime drops them.
        m_VertexBuffer.Release();
        m_IndexBuffer.Release();
    }

    Color GetNamedColorFaded(int index, float factor)
    {
        Color color = Color::GetNamedColor(index);
        // Only the local copy changes, so the named colour keeps its own alpha. The factor is not
        // clamped: 0.5 halves the alpha, and a factor above 1 raises it.
        color.a *= factor;
        return color;
    }
}
