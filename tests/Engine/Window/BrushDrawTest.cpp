// Brushes drawn through the 2-D batcher on the recording device: where each
// piece lands, and that colour, depth and rotation reach the vertices.

#include "Engine/Debug/GccWarnings.h"
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/Window/Brush.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/ReportCapture.h"
#include "Support/TextureFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::RecordingDeviceScope;

        // The parameter name g_TextureDiffuse0 appears again in the device log that the texture
        // test compares, and the height of 600 is where the middle row of a stretched brush is cut
        // off.
        Kvar::Test::RecordingDeviceSetup Prim2DEffect()
        {
            Kvar::Test::RecordingDeviceSetup setup;
            setup.effects[u"Prim2D.fx"] = RecordingDeviceScope::Effect({"RenderWithPixelShader"}, {"g_TextureDiffuse0"});
            return setup; // a back buffer of 800 x 600
        }

        // Keeps the recording device and the systems on it running for one test. The default form
        // goes without the texture system; the form with a setup adds it, for a test that loads a
        // texture.
        struct Drawing
        {
            Drawing() = default;
            explicit Drawing(const Kvar::Test::RecordingDeviceSetup& setup)
                : scope({&g_TextureSystem, &g_PipelineEffectSystem, &g_Prim2D}, setup)
            {
            }

            // The constructor that takes a setup initialises scope itself, and this default is
            // then not used, so only one device scope is ever made.
            RecordingDeviceScope scope{{&g_PipelineEffectSystem, &g_Prim2D}, Prim2DEffect()};

            // The vertices of one batch drawn by what the function queues.
            template <class F>
            std::vector<Prim2DVertex> Draw(F draw)
            {
                // Leaves only the calls of this batch in the log for a test to look at afterwards.
                scope.Device().ClearLog();
                g_Prim2D.Start(PipelineEffectID::PRIM2D, nullptr);
                const int before = g_Prim2D.GetRectangleCount();
                draw();
                // Taken before Stop and relative to the count after Start, so it covers just the
                // rectangles queued by the function.
                const int count = g_Prim2D.GetRectangleCount() - before;
                g_Prim2D.Stop();
                // Each rectangle has four vertices, so nine pieces give 36.
                std::vector<Prim2DVertex> vertices(size_t(4 * count));
                // An empty vector may have a null data pointer, which memcpy must not be given
                // even for zero bytes. A draw that queues nothing returns an empty vector.
                if (count > 0)
                {
                    // Copied out of the device, because the rotation test keeps the result of one
                    // Draw while it makes the next.
                    std::memcpy(vertices.data(), scope.Device().VertexBytes().data(),
                                vertices.size() * sizeof(Prim2DVertex));
                }
                return vertices;
            }
        };

        std::string Show(const Rectangle& r)
        {
            // g++ 12's false -Wrestrict inside std::string (Engine/Debug/GccWarnings.h).
            KVAR_GCC_IGNORE_BEGIN("-Wrestrict")
            return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
                   std::to_string(r.bottom) + ")";
            KVAR_GCC_IGNORE_END
        }

        // The pixel rectangles of the quads, in drawing order.
        std::string Areas(const std::vector<Prim2DVertex>& v)
        {
            std::string text;
            // Steps one quad at a time; vertices 0 and 2 of a quad are its left top and right
            // bottom corners.
            for (size_t i = 0; i + 3 < v.size(); i += 4)
            {
                // Adding 0.5 takes back the half pixel by which the vertices are shifted up and
                // left: a top edge at -30.5 becomes -30. The cast alone would cut towards zero.
                text += Show(Rectangle(int(v[i].x + 0.5f), int(v[i].y + 0.5f), int(v[i + 2].x + 0.5f),
                                       int(v[i + 2].y + 0.5f)));
            }
            return text;
        }

        // Builds the expected text with the same Show, so a failed comparison prints both lists of
        // rectangles in one format.
        std::string Areas(std::initializer_list<Rectangle> rectangles)
        {
            std::string text;
            for (const Rectangle& r : rectangles)
            {
                text += Show(r);
            }
            return text;
        }

        // The margins come as left, right, top, bottom, while a Rectangle takes left, top, right,
        // bottom. All states get the same box, so a test may draw any of them. No texture is set,
        // so the size 64 x 64 is passed in, and the margins must be filled in before the pieces
        // are computed from them.
        Brush MakeBrush(int left, int right, int top, int bottom, const Rectangle& box)
        {
            Brush brush;
            brush.name = u"Frame";
            brush.stretchMargins.left = left;
            brush.stretchMargins.right = right;
            brush.stretchMargins.top = top;
            brush.stretchMargins.bottom = bottom;
            for (int state = 0; state < Brush::STATE_COUNT; ++state)
            {
                brush.states[state].pixelBox = box;
                brush.states[state].ComputeTexturePieces(brush.stretchMargins, 64, 64);
            }
            return brush;
        }
    }

    TEST(BrushDraw, PiecesLandWhereTheModeLaysThemOut)
    {
        Kvar::Test::ReportCapture capture;
        Drawing d;
        struct Case
        {
            const char* name;
            Brush brush;
            Rectangle area;
            BrushDrawMode mode;
            std::string expected;
        };
        // Centred: half of 7 is cut to 3, so the box runs from 100 - 3 = 97 to 104. Narrow
        // stretch: margins of 4 + 4 and a middle of 1 need 9 pixels where the area has 3, so the
        // pieces run past its right edge to 109. Above the screen: the top row keeps -30 to -26,
        // and the middle row, which would follow at -26, starts at 0. A margin of 0 gives no
        // piece, and the centre is drawn last.
        const Case cases[] = {
            {"centred 10 x 7 about (100, 100)", MakeBrush(0, 0, 0, 0, Rectangle(0, 0, 10, 7)),
             Rectangle(90, 90, 110, 110), BrushDrawMode::Centered, Areas({{95, 97, 105, 104}})},
            {"tiled 32 wide over 70: 32, 32 and 6", MakeBrush(0, 0, 0, 0, Rectangle(0, 0, 32, 10)),
             Rectangle(0, 0, 70, 10), BrushDrawMode::Tiled, Areas({{0, 0, 32, 10}, {32, 0, 64, 10}, {64, 0, 70, 10}})},
            {"stretch narrower than the margins: left + right + 1 wide",
             MakeBrush(4, 4, 0, 0, Rectangle(0, 0, 16, 16)), Rectangle(100, 0, 103, 10), BrushDrawMode::Stretch,
             Areas({{100, 0, 104, 10}, {105, 0, 109, 10}, {104, 0, 105, 10}})},
            {"above the screen's top the middle row starts at 0", MakeBrush(2, 0, 4, 0, Rectangle(0, 0, 16, 16)),
             Rectangle(0, -30, 20, 10), BrushDrawMode::Stretch,
             Areas({{0, -30, 2, -26}, {0, 0, 2, 10}, {2, -30, 20, -26}, {2, 0, 20, 10}})},
            {"below the back buffer the middle row ends at its height", MakeBrush(0, 0, 0, 0, Rectangle(0, 0, 4, 4)),
             Rectangle(0, 590, 10, 620), BrushDrawMode::Stretch, Areas({{0, 590, 10, 600}})},
            {"an unknown mode draws nothing", MakeBrush(0, 0, 0, 0, Rectangle(0, 0, 4, 4)), Rectangle(0, 0, 10, 10),
             BrushDrawMode(10), ""},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            const std::vector<Prim2DVertex> v =
                d.Draw([&] { c.brush.Draw(c.area, BrushState::Normal, c.mode, Color(1, 1, 1, 1), 0.0f, false, 0.0f); });
            EXPECT_EQ(c.expected, Areas(v));
        }
        // Covers the unknown mode too, which is passed over without a report.
        capture.ExpectNone();
    }

    TEST(BrushDraw, ColourAndDepthReachEveryVertex)
    {
        Kvar::Test::ReportCapture capture;
        Drawing d;
        // Margins on all four sides cut the box into three rows of three pieces.
        const Brush brush = MakeBrush(3, 3, 3, 3, Rectangle(0, 0, 16, 16));
        // Four different components, so a mixed-up channel would change the packed value.
        const Color colour(1.0f, 0.5f, 0.0f, 0.25f);
        // Drawn plain and rotated, since neither way may lose the colour or the depth.
        for (const bool isRotated : {false, true})
        {
            SCOPED_TRACE(isRotated);
            const std::vector<Prim2DVertex> v = d.Draw(
                [&] { brush.Draw(Rectangle(10, 10, 60, 40), BrushState::Pressed, BrushDrawMode::Stretch, colour, 0.75f,
                                 isRotated, 0.3f); });
            ASSERT_EQ(36u, v.size()); // nine pieces
            for (const Prim2DVertex& vertex : v)
            {
                EXPECT_EQ(colour.GetPacked(), vertex.diffuse);
                EXPECT_EQ(0.75f, vertex.z);
            }
        }
        capture.ExpectNone();
    }

    TEST(BrushDraw, RotationTurnsEachPieceAboutItsOwnCentre)
    {
        Kvar::Test::ReportCapture capture;
        Drawing d;
        const Brush brush = MakeBrush(4, 6, 0, 0, Rectangle(0, 0, 16, 16));
        const Rectangle area(100, 50, 140, 70);
        const float angle = 0.5f;
        const std::vector<Prim2DVertex> drawn = d.Draw(
            [&] { brush.Draw(area, BrushState::Normal, BrushDrawMode::Stretch, Color(1, 1, 1, 1), 0.0f, true, angle); });
        // The same pieces, each turned by the batcher about its own centre.
        const Brush::StateInfo& state = brush.states[BrushState::Normal];
        // Margins of 4 and 6 split the width 100 to 140 into 100-104, 104-134 and 134-140. The
        // calls follow the drawing order of the brush, both edges and then the centre, because the
        // vertices are compared in sequence.
        const std::vector<Prim2DVertex> expected = d.Draw([&] {
            g_Prim2D.DrawRotatedRectangle(Rectangle(100, 50, 104, 70), 0.0f, Color(1, 1, 1, 1),
                                          state.texturePieces[Brush::LeftEdge], angle);
            g_Prim2D.DrawRotatedRectangle(Rectangle(134, 50, 140, 70), 0.0f, Color(1, 1, 1, 1),
                                          state.texturePieces[Brush::RightEdge], angle);
            g_Prim2D.DrawRotatedRectangle(Rectangle(104, 50, 134, 70), 0.0f, Color(1, 1, 1, 1),
                                          state.texturePieces[Brush::Centre], angle);
        });
        // Must stop the test on a mismatch: the memcmp below reads the same number of vertices
        // from both vectors.
        ASSERT_EQ(expected.size(), drawn.size());
        EXPECT_EQ(0, std::memcmp(expected.data(), drawn.data(), drawn.size() * sizeof(Prim2DVertex)));
        // Not turned about the area's centre: the left edge stays on the left.
        EXPECT_LT(drawn[0].x, 110.0f);
        capture.ExpectNone();
    }

    TEST(BrushDraw, TheStateTextureIsSetOnlyWhenItChangesAndAClippedTileShowsTheBoxsLeft)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TextureFolder textures;
        textures.Add("Skin.dds");
        Kvar::Test::RecordingDeviceSetup setup = Prim2DEffect();
        // The size given here is the one the loaded texture reports, and the u values further down
        // are fractions of this 64-pixel width.
        setup.images[u"Skin.dds"] = DeviceImageInfo{DeviceFormat::A8R8G8B8, 64, 64, 1};
        Drawing d(setup);
        // The box covers pixels 16 to 48 across, so a whole tile is 32 wide and runs from u = 0.25
        // to 0.75.
        Brush brush = MakeBrush(0, 0, 0, 0, Rectangle(16, 0, 48, 8));
        FileTexture* skin =
            g_TextureSystem.GetFileTexture(u"Skin", FileTexture::LoadParams{false, -1, TextureQuality::Highest});
        ASSERT_NE(nullptr, skin);
        ASSERT_EQ(64, skin->GetWidth());
        brush.states[BrushState::Normal].texture = skin;
        // Computed again now that the state has a texture; without size arguments the pieces
        // follow the texture's own size.
        brush.states[BrushState::Normal].ComputeTexturePieces(brush.stretchMargins);

        const std::vector<Prim2DVertex> v = d.Draw([&] {
            brush.Draw(Rectangle(0, 0, 70, 8), BrushState::Normal, BrushDrawMode::Tiled, Color(1, 1, 1, 1), 0.0f,
                       false, 0.0f);
            // The area is as large as the box, 32 x 8, so centring does not move it. It uses the
            // texture already set, so this brush must add no SetTexture to the log.
            brush.Draw(Rectangle(0, 20, 32, 28), BrushState::Normal, BrushDrawMode::Centered, Color(1, 1, 1, 1), 0.0f,
                       false, 0.0f);
        });
        EXPECT_EQ(Areas({{0, 0, 32, 8}, {32, 0, 64, 8}, {64, 0, 70, 8}, {0, 20, 32, 28}}), Areas(v));
        // The 6-pixel tile shows pixels 16 to 22 of the texture's 64.
        EXPECT_EQ(0.25f, v[8].u);
        // Vertices 8 to 11 are the third, clipped tile. Its right side ends at pixel 16 + 6 = 22,
        // so the picture is cut and not squeezed.
        EXPECT_EQ(22.0f / 64.0f, v[9].u);
        // Vertex 5 is on the right side of the second tile, which is whole and ends at 48 / 64.
        EXPECT_EQ(0.75f, v[5].u);
        // One change of texture for both brushes; Stop sets it back.
        EXPECT_EQ((std::vector<std::string>{"Prim2D.fx.SetTexture g_TextureDiffuse0 NULL",
                                            "Prim2D.fx.SetTexture g_TextureDiffuse0 Skin.dds",
                                            "Prim2D.fx.SetTexture g_TextureDiffuse0 NULL"}),
                  d.scope.Device().Matching("Prim2D.fx.SetTexture"));
        // Done while d still keeps the texture system running, and before the last check, so that
        // a report raised by the release would be noticed.
        brush.ReleaseTextures();
        capture.ExpectNone();
    }
}
