/*
 * Checks the batched drawing of rectangles and the separate path for lines. Between Start and Stop
 * rectangles gather in a cache, and a flush writes them to the vertex and index buffers and draws
 * them with one call; a texture change, a full cache and Stop each cause a flush. The tests read
 * back the buffer bytes and the call log of a recording device after Stop, when the last batch has
 * been written. Others run without a device, where batches are counted but not drawn, or check the
 * graph line builder, the frame log and faded colours.
 */
#include "Engine/Render/Prim2D.h"

#include "Engine/File/File.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Texture/Texture.h"
#include "Engine/Render/ViewCamera.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Log = std::vector<std::string>;
        using Kvar::Test::RecordingDeviceScope;

        // Offers one technique and the one parameter that Prim2D's texture changes go to; an
        // undeclared parameter would leave no SetTexture calls in the log.
        Kvar::Test::RecordingDeviceSetup Prim2DEffect()
        {
            Kvar::Test::RecordingDeviceSetup setup;
            setup.effects[u"Prim2D.fx"] = RecordingDeviceScope::Effect({"RenderWithPixelShader"}, {"g_TextureDiffuse0"});
            return setup;
        }

        // A Prim2D of its own (the full-cache warning is once per object)
        // on a recording device with "Prim2D.fx".
        struct Drawing
        {
            // Must be declared before the scope: members are built in order, and the scope's
            // initialiser uses this pointer. Destruction runs in reverse, so the device goes away
            // while the Prim2D still exists.
            std::unique_ptr<Prim2D> prim = std::make_unique<Prim2D>();
            RecordingDeviceScope scope{{&g_PipelineEffectSystem, prim.get()}, Prim2DEffect()};

            // Drops the calls that created the device objects, so a test's log starts with its own
            // drawing.
            Drawing() { scope.Device().ClearLog(); }

            // Copies from the start of the vertex buffer, four vertices for each rectangle. Call
            // it after Stop, since rectangles reach the buffer only when a batch is flushed, and
            // ask for no more vertices than the buffer holds because the copy checks nothing.
            std::vector<Prim2DVertex> Vertices(int count) const
            {
                std::vector<Prim2DVertex> vertices(static_cast<size_t>(count));
                const std::vector<uint8_t>& bytes = scope.Device().VertexBytes();
                std::memcpy(vertices.data(), bytes.data(), vertices.size() * sizeof(Prim2DVertex));
                return vertices;
            }

            // Reads the index buffer in the same way, with six 16-bit indices for each rectangle.
            std::vector<uint16_t> Indices(int count) const
            {
                std::vector<uint16_t> indices(static_cast<size_t>(count));
                std::memcpy(indices.data(), scope.Device().IndexBytes().data(), indices.size() * sizeof(uint16_t));
                return indices;
            }
        };

        // The rectangle a vertex quad was made from, in pixels.
        Rectangle PixelsOf(const Prim2DVertex* quad)
        {
            // Adds back the half pixel that drawing takes off, so 9.5 becomes 10 again. Corners 0
            // and 2 are the top-left and the bottom-right. The cast cuts towards zero, so this
            // suits rectangles at coordinates of zero or more.
            return Rectangle(int(quad[0].x + 0.5f), int(quad[0].y + 0.5f), int(quad[2].x + 0.5f),
                             int(quad[2].y + 0.5f));
        }

        // A camera that exists to hand out the tiling a test puts into it; its other answers are
        // fixed.
        struct Tiling final : ViewCamera
        {
            TiledScreenShot tiling;
            TiledScreenShot GetTiledScreenShot() const override { return tiling; }
            Matrix44 GetTransformForCenter(const Vector3&) const override { return Matrix44(); }
            bool ProjectSegment(const Vector3&, const Vector3&, const Vector3&, PointRun&) const override
            {
                return true;
            }
        };
    }

    TEST(Prim2D, AFullCacheIsDrawnAndReportedOnce)
    {
        Kvar::Test::ReportCapture capture;
        Drawing d;
        // Flushes are counted over the object's life, so the test compares against the count
        // before Start.
        const int flushes = d.prim->GetNumFlushes();
        d.prim->Start(PipelineEffectID::PRIM2D, nullptr);
        for (int i = 0; i < 1000; ++i)
        {
            d.prim->DrawRectangle(Rectangle(i, 0, i + 1, 1), Color(1, 1, 1, 1));
        }
        d.prim->Stop();
        capture.Expect({u"*** Prim2D has run out of cache space for rectangles ***\n"});
        // The first batch closes at 999 rectangles: 999 x 4 = 3996 vertices and 999 x 2 = 1998
        // triangles. The thousandth rectangle is then drawn alone by Stop, with 4 vertices and 2
        // triangles, so nothing is lost when the cache fills.
        EXPECT_EQ((Log{"DrawIndexedPrimitive TriangleList 0 0 3996 0 1998",
                       "DrawIndexedPrimitive TriangleList 0 0 4 0 2"}),
                  d.scope.Device().Matching("DrawIndexedPrimitive"));
        // The texture Start sets, the full cache, Stop, the texture Stop resets.
        EXPECT_EQ(flushes + 4, d.prim->GetNumFlushes());
        // Once in the object's life.
        d.prim->Start(PipelineEffectID::PRIM2D, nullptr);
        for (int i = 0; i < 1000; ++i)
        {
            d.prim->DrawRectangle(Rectangle(i, 0, i + 1, 1), Color(1, 1, 1, 1));
        }
        d.prim->Stop();
        capture.ExpectNone();
    }

    TEST(Prim2D, ARectangleIsWrittenAsFourVerticesAtPixelCentresAndTwoTriangles)
    {
        Kvar::Test::ReportCapture capture;
        Drawing d;
        d.prim->Start(PipelineEffectID::PRIM2D, nullptr);
        d.prim->DrawRectangle(Rectangle(10, 20, 30, 40), Color(1.0f, 0.5f, 0.0f, 1.0f));
        TextureQuad texCoords;
        texCoords.Mirror();
        const Point corners[4] = {Point(1, 2), Point(3, 4), Point(5, 6), Point(7, 8)};
        d.prim->AddRectangle(corners, 0.25f, Color(0, 0, 0, 1), Color(1, 1, 1, 1), texCoords);
        d.prim->Stop();

        // Two rectangles of four vertices each: 0 to 3 come from DrawRectangle and 4 to 7 from
        // AddRectangle. Corners run clockwise from the top-left, and each coordinate is half a
        // pixel lower than the one given, so 10 becomes 9.5.
        const std::vector<Prim2DVertex> v = d.Vertices(8);
        EXPECT_EQ(9.5f, v[0].x);
        EXPECT_EQ(19.5f, v[0].y);
        EXPECT_EQ(29.5f, v[2].x);
        EXPECT_EQ(39.5f, v[2].y);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(0.0f, v[i].z);
            EXPECT_EQ(1.0f, v[i].rhw);
            // The bytes are alpha, red, green and blue from the top down: full alpha and red give
            // ff, green at 0.5 gives 80 and blue gives 00.
            EXPECT_EQ(0xffff8000u, v[i].diffuse);
        }
        EXPECT_EQ(1.0f, v[1].u);
        EXPECT_EQ(0.0f, v[1].v);
        // Top colour on corners 0 and 1, bottom colour on 2 and 3.
        EXPECT_EQ(0xff000000u, v[5].diffuse);
        EXPECT_EQ(0xffffffffu, v[6].diffuse);
        EXPECT_EQ(0.25f, v[7].z);
        EXPECT_EQ(6.5f, v[7].x);
        EXPECT_EQ(1.0f, v[4].u); // mirrored
        // Each rectangle uses the pattern 0 1 2, 2 3 0 moved on by its first vertex. The second
        // starts at vertex 4 and so gives 4 5 6, 6 7 4.
        EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}), d.Indices(12));
        EXPECT_EQ(1, d.scope.Device().Count("DrawIndexedPrimitive TriangleList 0 0 8 0 4"));
        capture.ExpectNone();
    }

    TEST(Prim2D, ABorderIsFourRectanglesInsideTheEdges)
    {
        Kvar::Test::ReportCapture capture;
        Drawing d;
        d.prim->Start(PipelineEffectID::PRIM2D, nullptr);
        d.prim->DrawRectangleBorder(Rectangle(10, 10, 20, 20), 2, Color(1, 1, 1, 1));
        EXPECT_EQ(4, d.prim->GetRectangleCount());
        d.prim->Stop();
        const std::vector<Prim2DVertex> v = d.Vertices(16);
        // In the order drawn: top, right, bottom, left. Each strip runs the full length of its
        // edge, so the corner squares are covered twice; with a see-through colour they would
        // blend twice.
        const Rectangle expected[] = {Rectangle(10, 10, 20, 12), Rectangle(18, 10, 20, 20), Rectangle(10, 18, 20, 20),
                                      Rectangle(10, 10, 12, 20)};
        for (int i = 0; i < 4; ++i)
        {
            const Rectangle drawn = PixelsOf(&v[size_t(4 * i)]);
            EXPECT_EQ(expected[i], drawn) << i << ": " << drawn.left << " " << drawn.top << " " << drawn.right << " "
                                          << drawn.bottom;
        }
        capture.ExpectNone();
    }

    TEST(Prim2D, EveryTextureChangeEndsTheBatchAndGoesToTheEffect)
    {
        Kvar::Test::ReportCapture capture;
        Drawing d;
        d.prim->Start(PipelineEffectID::PRIM2D, nullptr);
        d.prim->DrawRectangle(Rectangle(0, 0, 1, 1), Color(1, 1, 1, 1));
        d.prim->SetTexture(nullptr); // the same texture: still a batch of its own
        d.prim->DrawRectangle(Rectangle(0, 0, 1, 1), Color(1, 1, 1, 1));
        d.prim->Stop();
        // The null texture given to Start is sent as well, but its flush has no rectangles and so
        // locks and draws nothing. Each later SetTexture draws the waiting rectangle before the
        // new texture reaches the effect, or that rectangle would get the wrong texture. The
        // change is committed at once because the pass is already open. Stop draws the second
        // batch, then resets the texture before it ends the pass.
        EXPECT_EQ((Log{"Prim2D.fx.Begin",
                       "Prim2D.fx.BeginPass 0",
                       "Prim2D.fx.SetTexture g_TextureDiffuse0 NULL",
                       "Prim2D.fx.CommitChanges",
                       "VertexBuffer.Lock 0 128 nooverwrite",
                       "IndexBuffer.Lock 0 12 nooverwrite",
                       "VertexBuffer.Unlock",
                       "IndexBuffer.Unlock",
                       "SetStreamSource 0 buffer 0 32",
                       "SetVertexFormat 0x1c4",
                       "SetIndices buffer",
                       "DrawIndexedPrimitive TriangleList 0 0 4 0 2",
                       "Prim2D.fx.SetTexture g_TextureDiffuse0 NULL",
                       "Prim2D.fx.CommitChanges",
                       "VertexBuffer.Lock 0 128 discard",
                       "IndexBuffer.Lock 0 12 discard",
                       "VertexBuffer.Unlock",
                       "IndexBuffer.Unlock",
                       "SetStreamSource 0 buffer 0 32",
                       "SetVertexFormat 0x1c4",
                       "SetIndices buffer",
                       "DrawIndexedPrimitive TriangleList 0 0 4 0 2",
                       "Prim2D.fx.SetTexture g_TextureDiffuse0 NULL",
                       "Prim2D.fx.CommitChanges",
                       "Prim2D.fx.EndPass",
                       "Prim2D.fx.End"}),
                  d.scope.Device().TakeLog());
        capture.ExpectNone();
    }

    TEST(Prim2D, ATiledScreenshotScalesAndMovesEveryCorner)
    {
        Kvar::Test::ReportCapture capture;
        Drawing d;
        Tiling camera;
        camera.tiling = ViewCamera::TiledScreenShot{true, 1, 2, 2.0f};
        // SetCamera0 hands back the camera it replaces. That one is put back below, because this
        // camera is a local object and must not stay set after the test.
        const ViewCamera* previous = ViewCamera::SetCamera0(&camera);
        d.prim->Start(PipelineEffectID::PRIM2D, nullptr);
        d.prim->DrawRectangle(Rectangle(10, 20, 30, 40), Color(1, 1, 1, 1));
        d.prim->Stop();
        ViewCamera::SetCamera0(previous);
        const std::vector<Prim2DVertex> v = d.Vertices(4);
        // factor x corner - (800 x column, 600 x row), then the pixel centre
        EXPECT_EQ(20.0f - 800.0f - 0.5f, v[0].x);
        // Traced for the top edge: 2 x 20 = 40, less 600 x row 2 = 1200, less the half pixel,
        // gives -1160.5. Corners outside the current tile are kept and not clamped.
        EXPECT_EQ(40.0f - 1200.0f - 0.5f, v[0].y);
        EXPECT_EQ(60.0f - 800.0f - 0.5f, v[2].x);
        capture.ExpectNone();
    }

    TEST(Prim2D, ARotatedRectangleTurnsAboutItsCentre)
    {
        Kvar::Test::ReportCapture capture;
        Drawing d;
        d.prim->Start(PipelineEffectID::PRIM2D, nullptr);
        d.prim->DrawRotatedRectangle(Rectangle(0, 0, 10, 20), 0.0f, Color(1, 1, 1, 1), TextureQuad(), 0.0f);
        d.prim->DrawRotatedRectangle(Rectangle(0, 0, 10, 20), 0.0f, Color(1, 1, 1, 1), TextureQuad(),
                                     3.14159265f);
        d.prim->Stop();
        const std::vector<Prim2DVertex> v = d.Vertices(8);
        // A zero angle must reproduce the plain rectangle exactly. The half turn about the centre
        // (5, 10) is compared within one pixel, as its result passes through an approximate pi.
        EXPECT_EQ(Rectangle(0, 0, 10, 20), PixelsOf(&v[0]));
        // Half a turn: the top-left corner lands on the bottom-right one.
        EXPECT_NEAR(10.0f, v[4].x + 0.5f, 1.0f);
        EXPECT_NEAR(20.0f, v[4].y + 0.5f, 1.0f);
        EXPECT_NEAR(0.0f, v[6].x + 0.5f, 1.0f);
        EXPECT_NEAR(0.0f, v[6].y + 0.5f, 1.0f);
        capture.ExpectNone();
    }

    TEST(Prim2D, LinesGoToTheLineDrawerWithoutDepthWrites)
    {
        Kvar::Test::ReportCapture capture;
        Drawing d;
        // Shows that the log is empty before the lines start, so the list below holds nothing from
        // creation.
        EXPECT_EQ((Log{}), d.scope.Device().TakeLog());
        const Vector2 points[3] = {{1, 2}, {3, 4}, {5, 6}};
        d.prim->StartLines();
        d.prim->DrawLines(points, 3, Color(1, 0, 0, 1));
        d.prim->DrawLines(points, 1, Color(1, 0, 0, 1)); // one point is no line
        d.prim->DrawTransformedLines(nullptr, 0, Matrix44(), Color(1, 0, 0, 1));
        const Vector3 world[1] = {Vector3(1, 2, 3)};
        // A single point is passed on here, unlike in DrawLines; the empty run on the null pointer
        // above leaves no call in the log.
        d.prim->DrawTransformedLines(world, 1, Matrix44(), Color(1, 0, 0, 1));
        d.prim->StopLines();
        EXPECT_EQ((Log{"Line.Begin", "SetRenderState ZWriteEnable 0", "Line.Draw 3 ffff0000 (1,2) (3,4) (5,6)",
                       "Line.DrawTransform 1 ffff0000", "Line.End", "SetRenderState ZWriteEnable 1"}),
                  d.scope.Device().TakeLog());

        // Lines inside rectangle drawing, and lines never started.
        d.prim->Start(PipelineEffectID::PRIM2D, nullptr);
        // Lines and rectangles may not be open together: starting lines while a rectangle batch is
        // open is reported. After StopLines and Stop, DrawLines is reported because no lines are
        // started.
        d.prim->StartLines();
        capture.Expect({u"! m_IsStarted"});
        d.prim->StopLines();
        d.prim->Stop();
        d.prim->DrawLines(points, 3, Color(1, 0, 0, 1));
        capture.Expect({u"m_HasStartedLines"});
    }

    TEST(Prim2D, TheDeviceObjectsFollowTheDevice)
    {
        Kvar::Test::ReportCapture capture;
        auto prim = std::make_unique<Prim2D>();
        {
            RecordingDeviceScope scope({prim.get()});
            // The buffer sizes set the limit on a batch: 128000 bytes at 32 per vertex make 4000
            // vertices, and 12000 bytes at 2 per index make 6000 indices. Both are room for 1000
            // rectangles.
            EXPECT_EQ((Log{"CreateLine", "Line.SetWidth 2", "Line.SetAntialias 1",
                           "CreateVertexBuffer 128000 usage=0x208 format=0x1c4 pool=0",
                           "CreateIndexBuffer 12000 usage=0x208 format=49 pool=0"}),
                      scope.Device().TakeLog());
            scope.ReleaseDevice();
        }
        capture.ExpectNone();
    }

    TEST(Prim2D, WithoutADeviceBatchesAreCountedAndDropped)
    {
        Kvar::Test::ReportCapture capture;
        auto prim = std::make_unique<Prim2D>();
        prim->Start(PipelineEffectID::PRIM2D, nullptr);
        for (int i = 0; i < 10; ++i)
        {
            prim->DrawRectangleBorder(Rectangle(0, 0, 10, 10), 1, Color(1, 1, 1, 1));
        }
        prim->Stop();
        // Ten borders make 40 rectangles, far below the cache limit. The three flushes are the
        // texture set by Start, the batch at Stop and the texture reset by Stop, so two of them
        // have nothing to draw.
        EXPECT_EQ(3, prim->GetNumFlushes());
        EXPECT_EQ(0, prim->GetRectangleCount());
        prim->StartLines();
        const Vector2 points[2] = {{0, 0}, {1, 1}};
        prim->DrawLines(points, 2, Color(1, 1, 1, 1));
        prim->StopLines();
        capture.ExpectNone();

        // An id that names no effect is reported once; the batch is dropped.
        prim->Start(-1, nullptr);
        // The report comes from Start; drawing and stopping with no effect stay silent.
        capture.Expect({u"(id >= 0) && (id < PipelineEffectID::EnumSize)"});
        prim->DrawRectangle(Rectangle(0, 0, 1, 1), Color(1, 1, 1, 1));
        prim->Stop();
        capture.ExpectNone();
    }

    TEST(Prim2D, GraphLines)
    {
        Kvar::Test::ReportCapture capture;
        struct Curve final : Prim2D::GraphCurve
        {
            // With a base class that has virtual functions, Curve can't be filled as an aggregate,
            // so this constructor is what lets the table below write a curve in braces. The
            // captureless lambdas there convert to the plain function pointer.
            Curve(float startOffset = 0.0f, bool samples = false, float (*function)(float) = nullptr)
                : offset(startOffset), hasSamples(samples), value(function)
            {
            }
            float offset = 0.0f;
            bool hasSamples = false;
            float (*value)(float) = nullptr;
            float GetStartOffset() const override { return offset; }
            bool HasSamples() const override { return hasSamples; }
            // Calls the pointer unchecked, so a curve without a function must answer false to
            // HasSamples. The first case relies on the builder asking for no values then.
            float GetValue(float f) const override { return value(f); }
        };
        struct Case
        {
            const char* name;
            Curve curve;
            Rectangle area;
            std::vector<Vector2> expected;
        };
        // The start offset is a share of the width: 0.5 of 100 starts at x = 50. With samples the
        // line ends on the last pixel column, 99, and without them on the right edge, 100. Samples
        // at an unchanged height are dropped, so the step keeps (50, 5) but not the last low
        // sample, and the line slopes up from (0, 9).
        const Case cases[] = {
            {"no samples", {0.5f, false, nullptr}, Rectangle(0, 0, 100, 50), {{50, 50}, {100, 50}}},
            // A flat line sits one pixel above the bottom edge; the first
            // and the last sample are always kept.
            {"constant 0", {0.5f, true, [](float) { return 0.0f; }}, Rectangle(0, 0, 100, 50),
             {{50, 49}, {100, 49}}},
            {"offset area", {0.0f, true, [](float) { return 1.0f; }}, Rectangle(10, 20, 110, 60),
             {{10, 20}, {109, 20}}},
            // A step at the middle: a point where the height changes.
            {"step", {0.0f, true, [](float f) { return f < 0.5f ? 0.0f : 0.5f; }}, Rectangle(0, 0, 100, 10),
             {{0, 9}, {50, 5}, {99, 5}}},
        };
        for (const Case& c : cases)
        {
            Prim2D::GraphLine line;
            Prim2D::BuildGraphLine(line, c.area, c.curve);
            ASSERT_EQ(c.expected.size(), size_t(line.Size())) << c.name;
            for (int i = 0; i < line.Size(); ++i)
            {
                EXPECT_EQ(c.expected[size_t(i)], line[i]) << c.name << " point " << i;
            }
        }
        capture.ExpectNone();

        // Breaks two preconditions in one call, and both are reported: the line passed in must be
        // empty, and the start offset must be at most 1.
        Prim2D::GraphLine used;
        used.Add(Vector2{1, 1});
        Curve tooFar;
        tooFar.offset = 1.5f;
        Prim2D::BuildGraphLine(used, Rectangle(0, 0, 10, 10), tooFar);
        capture.Expect({u"lineCoords->Size() == 0", u"xPercStartOffset <= 1.f"});
    }

    TEST(Prim2D, TheFrameLogHasALinePerStartStopTextureAndFlush)
    {
        Kvar::Test::ReportCapture capture;
        // Supplies a name for the log; it has no device texture, and this test runs without a
        // device.
        struct NamedTexture final : Texture
        {
            const char16_t* GetName() const override { return u"Button"; }
            DeviceTexture* GetDeviceTexture() override { return nullptr; }
            void OnDeviceCreated() override {}
            void OnDeviceDestroyed() override {}
            void OnDeviceReset() override {}
            void OnDeviceLost() override {}
            int GetWidth() const override { return 0; }
            int GetHeight() const override { return 0; }
        } texture;
        Kvar::Test::TempFolder folder;
        auto prim = std::make_unique<Prim2D>();
        File* log = g_FileSystem.Open(folder.Path("frame.log").c_str(), FileAccess::Write, FileTranslation::Text);
        ASSERT_NE(nullptr, log);
        prim->SetLogFile(log);
        prim->Start(PipelineEffectID::PRIM2D, &texture);
        prim->DrawRectangle(Rectangle(0, 0, 1, 1), Color(1, 1, 1, 1));
        prim->Stop();
        // The Prim2D keeps using the file it was given, so it is detached before the file is
        // closed. The caller closes the file, and does so before reading it back.
        prim->SetLogFile(nullptr);
        g_FileSystem.Close(log);
        // Text mode puts the UTF-8 byte order mark first and ends lines with CR LF. A texture
        // change is logged before the flush it causes, and flushes of zero rectangles are logged
        // too, so each SetTexture line has a Flush line after it.
        EXPECT_EQ("\xEF\xBB\xBF"
                  "Prim2D:Start\r\n"
                  "Prim2D:SetTexture - Button\r\n"
                  "Prim2D:Flush - 0 Rectangles\r\n"
                  "Prim2D:Flush - 1 Rectangles\r\n"
                  "Prim2D:SetTexture - NULL\r\n"
                  "Prim2D:Flush - 0 Rectangles\r\n"
                  "Prim2D:Stop\r\n",
                  folder.ReadBytes("frame.log"));
        capture.ExpectNone();
    }

    TEST(Prim2D, FadedNamedColours)
    {
        // The second argument becomes the alpha of the result, while red, green and blue stay at
        // full strength.
        const Color faded = GetNamedColorFaded(135, 0.25f);
        EXPECT_EQ(Color(1.0f, 1.0f, 1.0f, 0.25f), faded);
    }
}
