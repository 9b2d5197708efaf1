/*
 * Exercises the 3D batch renderer, billboards, viewport changes and line markers against a
 * recording device that keeps a text log of device calls and the vertex bytes written. A test sets
 * up a device scope with the systems it needs, makes its calls, then compares log entries,
 * vertices or returned values with worked numbers. The log grows until it is cleared or taken, so
 * tests empty it before the part they compare exactly. Every test also holds a report capture and
 * ends by expecting nothing left in it, which makes an unexpected report a failure. The tests
 * without a device scope cover plain geometry and the quiet behaviour when no device exists.
 */
#include "Engine/Render/Prim3D.h"

#include "Engine/Render/Billboard.h"
#include "Engine/Render/LineMarker.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Render/ViewCamera.h"
#include "Engine/Render/ViewportChange.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/ReportCapture.h"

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

        // The second list of an effect names the parameters that show up in the log as SetMatrix,
        // SetVector or SetTexture. The expected logs below depend on these file and parameter
        // names, so a change here must be matched there.
        Kvar::Test::RecordingDeviceSetup Prim3DEffects()
        {
            Kvar::Test::RecordingDeviceSetup setup;
            setup.effects[u"Beam_Additive.fx"] = RecordingDeviceScope::Effect(
                {"RenderWithPixelShader"}, {"g_WorldViewProjection", "g_TextureUVTransform", "g_TextureDiffuse0"});
            setup.effects[u"Prim3D_Primative.fx"] = RecordingDeviceScope::Effect({"RenderWithPixelShader"}, {});
            setup.effects[u"Prim3D_Mesh.fx"] =
                RecordingDeviceScope::Effect({"RenderWithPixelShader"}, {"g_World", "g_MeshColor"});
            return setup;
        }

        // The tolerance is needed because a quarter turn in float is not exact: its cosine is
        // about -4e-8 instead of 0, so an exact comparison would fail on the rolled cases.
        void ExpectNear(const Vector3& expected, const Vector3& actual, const char* what)
        {
            EXPECT_NEAR(expected.x, actual.x, 1e-5f) << what;
            EXPECT_NEAR(expected.y, actual.y, 1e-5f) << what;
            EXPECT_NEAR(expected.z, actual.z, 1e-5f) << what;
        }

        // A unit square in the z = 0 plane with its corners in order round the edge. The tests
        // using it count quads and do not look at its positions.
        const Vector3 QUAD[4] = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)};
    }

    TEST(Billboard, CornerOffsetsFollowTheAnchor)
    {
        Kvar::Test::ReportCapture capture;
        const BillboardOrientation orientation{Vector3(1, 0, 0), Vector3(0, 1, 0)};
        const BillboardCornerOffsets offsets =
            Billboard::ComputeCornerOffsets(orientation, Billboard::GetAnchorRect(BillboardAnchor::TopLeft), 10, 4);
        // The position is the top-left corner: P, P + 10R, P + 10R - 4U, P - 4U.
        EXPECT_EQ(Vector3(0, 0, 0), offsets.corners[0]);
        EXPECT_EQ(Vector3(10, 0, 0), offsets.corners[1]);
        EXPECT_EQ(Vector3(10, -4, 0), offsets.corners[2]);
        EXPECT_EQ(Vector3(0, -4, 0), offsets.corners[3]);
        // A centred 2 x 2 billboard reaches half its size to each side, so corner 0 is (-1, 1) and
        // the opposite corner 2 is (1, -1).
        const BillboardCornerOffsets centred =
            Billboard::ComputeCornerOffsets(orientation, Billboard::GetAnchorRect(BillboardAnchor::Center), 2, 2);
        EXPECT_EQ(Vector3(-1, 1, 0), centred.corners[0]);
        EXPECT_EQ(Vector3(1, -1, 0), centred.corners[2]);
        capture.ExpectNone();
    }

    TEST(Billboard, OrientationsWithAndWithoutRoll)
    {
        Kvar::Test::ReportCapture capture;
        const float quarter = 1.57079633f;
        const Matrix33 rows; // identity: rows x, y, z
        struct Case
        {
            const char* name;
            BillboardOrientation orientation;
            Vector3 right;
            Vector3 up;
        };
        // The orientations are computed while the table is built, so the loop only compares. In
        // the first row up is (0, 1, 0) and direction (0, 0, 1), and their cross product gives
        // right = (-1, 0, 0). The plain rows case takes right and up from rows 0 and 2, the
        // mirrored one takes minus row 0 and row 1.
        const Case cases[] = {
            // right = direction x up
            {"facing, no roll", Billboard::MakeOrientation(Vector3(0, 1, 0), Vector3(0, 0, 1), 0.0f),
             Vector3(-1, 0, 0), Vector3(0, 1, 0)},
            // a quarter turn about -direction
            {"facing, rolled", Billboard::MakeOrientation(Vector3(0, 1, 0), Vector3(0, 0, 1), quarter),
             Vector3(0, 1, 0), Vector3(1, 0, 0)},
            {"rows, no roll", Billboard::MakeOrientationFromRows(rows, 0.0f), Vector3(1, 0, 0), Vector3(0, 0, 1)},
            // a quarter turn about row 1
            {"rows, rolled", Billboard::MakeOrientationFromRows(rows, quarter), Vector3(0, 0, -1), Vector3(1, 0, 0)},
            {"mirrored, no roll", Billboard::MakeOrientationFromRowsMirrored(rows, 0.0f), Vector3(-1, 0, 0),
             Vector3(0, 1, 0)},
            // a quarter turn about row 2
            {"mirrored, rolled", Billboard::MakeOrientationFromRowsMirrored(rows, quarter), Vector3(0, -1, 0),
             Vector3(-1, 0, 0)},
        };
        for (const Case& c : cases)
        {
            ExpectNear(c.right, c.orientation.right, c.name);
            ExpectNear(c.up, c.orientation.up, c.name);
        }
        capture.ExpectNone();
    }

    TEST(Billboard, DrawingAddsAQuadToTheOpenBatch)
    {
        Kvar::Test::ReportCapture capture;
        // The global g_Prim3D is used because the billboard call takes no batch argument: it adds
        // to whatever batch is open there.
        RecordingDeviceScope scope({&g_PipelineEffectSystem, &g_Prim3D}, Prim3DEffects());
        scope.Device().ClearLog();
        const BillboardCornerOffsets offsets = Billboard::ComputeCornerOffsets(
            BillboardOrientation{Vector3(1, 0, 0), Vector3(0, 1, 0)}, Billboard::GetAnchorRect(0), 2, 2);
        g_Prim3D.StartQuads(nullptr);
        Billboard::DrawWithTexRect(Vector3(10, 20, 30), offsets, Color(1, 1, 1, 1), 0.25f, 0.75f, 0.5f, 1.0f);
        EXPECT_EQ(1, g_Prim3D.GetQuadCount());
        g_Prim3D.Stop();
        // The raw bytes are read back as four vertices. The copy does not check the length, so the
        // recorded buffer must hold at least one whole quad.
        Prim3DVertex v[4];
        std::memcpy(v, scope.Device().VertexBytes().data(), sizeof(v));
        // Anchor 0 with size 2 x 2 puts corner 0 at (-1, +1) from the position: 10 - 1 = 9 and 20
        // + 1 = 21. Corner 2 lies opposite at (11, 19).
        EXPECT_EQ(9.0f, v[0].x);
        EXPECT_EQ(21.0f, v[0].y);
        EXPECT_EQ(30.0f, v[0].z);
        // The four texture numbers are passed as left, right, top, bottom: corner 0 gets (0.25,
        // 0.5) and corner 2 gets (0.75, 1.0).
        EXPECT_EQ(0.25f, v[0].u);
        EXPECT_EQ(0.5f, v[0].v);
        EXPECT_EQ(11.0f, v[2].x);
        EXPECT_EQ(19.0f, v[2].y);
        EXPECT_EQ(0.75f, v[2].u);
        EXPECT_EQ(1.0f, v[2].v);
        EXPECT_EQ(0xffffffffu, v[3].diffuse);
        // Entries 1 to 4 are compared here and entry 0 below. The texture transform is set before
        // Begin, while the matrix and the texture are set after it and are followed by
        // CommitChanges.
        EXPECT_EQ((Log{"Beam_Additive.fx.Begin", "Beam_Additive.fx.SetMatrix g_WorldViewProjection",
                       "Beam_Additive.fx.SetTexture g_TextureDiffuse0 NULL", "Beam_Additive.fx.CommitChanges"}),
                  Log(scope.Device().Log().begin() + 1, scope.Device().Log().begin() + 5));
        EXPECT_EQ("Beam_Additive.fx.SetMatrix g_TextureUVTransform", scope.Device().Log()[0]);
        capture.ExpectNone();
    }

    TEST(Prim3D, AFullQuadCacheDrawsAndWarnsOnce)
    {
        Kvar::Test::ReportCapture capture;
        auto prim = std::make_unique<Prim3D>();
        RecordingDeviceScope scope({&g_PipelineEffectSystem, prim.get()}, Prim3DEffects());
        prim->StartQuads(nullptr);
        // One quad more than the cache holds. The thousandth forces out the 999 already stored,
        // 999 x 4 = 3996 vertices and 999 x 2 = 1998 triangles, and then starts the cache again.
        // Stop draws that last quad, so none is lost.
        for (int i = 0; i < 1000; ++i)
        {
            prim->AddQuad(QUAD, Color(1, 1, 1, 1), Color(1, 1, 1, 1), TextureQuad());
        }
        prim->Stop();
        capture.Expect({u"*** Prim3D has run out of cache space for rectangles ***\n"});
        EXPECT_EQ((Log{"DrawIndexedPrimitive TriangleList 0 0 3996 0 1998",
                       "DrawIndexedPrimitive TriangleList 0 0 4 0 2"}),
                  scope.Device().Matching("DrawIndexedPrimitive"));
        capture.ExpectNone();
    }

    TEST(Prim3D, LineAndTriangleBatches)
    {
        Kvar::Test::ReportCapture capture;
        auto prim = std::make_unique<Prim3D>();
        RecordingDeviceScope scope({&g_PipelineEffectSystem, prim.get()}, Prim3DEffects());
        scope.Device().ClearLog();
        prim->Start(Primative::LINE, PipelineEffectID::PRIM3D_PRIMATIVE, nullptr);
        // Each axis is one line of two vertices, so three axes fill six. The odd vertices are the
        // far ends: 1 + 5 = 6 along x and 2 + 5 = 7 along y.
        prim->DrawAxes(Vector3(1, 2, 3), Matrix33(), Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1), 5.0f);
        prim->Stop();
        EXPECT_EQ((Log{"DrawPrimitive LineList 0 3"}), scope.Device().Matching("DrawPrimitive"));
        Prim3DVertex v[6];
        std::memcpy(v, scope.Device().VertexBytes().data(), sizeof(v));
        EXPECT_EQ(6.0f, v[1].x); // origin + 5 x row 0
        EXPECT_EQ(7.0f, v[3].y); // origin + 5 x row 1
        // Colours are packed as alpha, red, green, blue from the high byte down, so opaque blue is
        // ff0000ff.
        EXPECT_EQ(0xff0000ffu, v[5].diffuse);

        // A line outside a line batch is reported.
        prim->Start(Primative::POINT, PipelineEffectID::PRIM3D_PRIMATIVE, nullptr);
        prim->AddLine(Vector3(), Vector3(1, 1, 1), Color(1, 1, 1, 1), Color(1, 1, 1, 1));
        capture.Expect({u"m_CurrentPrimativeType == Primative::LINE"});
        // The triangle is accepted in a point batch without a report. The misplaced line was
        // reported but still stored, so the batch draws 2 + 3 = 5 points.
        prim->AddTriangle(Vector3(), Vector3(1, 0, 0), Vector3(0, 1, 0), Color(1, 1, 1, 1));
        prim->Stop();
        EXPECT_EQ(1, scope.Device().Count("DrawPrimitive PointList 0 5"));
        capture.ExpectNone();
    }

    TEST(Prim3D, UnitMeshesFollowTheDeviceAndDrawWithTheMeshEffect)
    {
        Kvar::Test::ReportCapture capture;
        // Declared outside the device scope so that it outlives the device and can be asked about
        // its state afterwards.
        auto prim = std::make_unique<Prim3D>();
        {
            RecordingDeviceScope scope({&g_PipelineEffectSystem, prim.get()}, Prim3DEffects());
            EXPECT_TRUE(prim->IsEnabled());
            EXPECT_EQ(1, scope.Device().Count("CreateSphere 1 16 16"));
            EXPECT_EQ(1, scope.Device().Count("CreateCylinder 1 1 1 16 1"));
            EXPECT_EQ(1, scope.Device().Count("CreateBox 1 1 1"));
            scope.Device().ClearLog();
            // The colour is only remembered here: in the log g_MeshColor comes after g_World, so
            // it is sent as part of the draw.
            prim->SetMeshColor(Color(1, 0, 0, 1));
            prim->DrawMeshUnrotated(prim->GetSphereMesh());
            EXPECT_EQ((Log{"Prim3D_Mesh.fx.SetMatrix g_World", "Prim3D_Mesh.fx.SetVector g_MeshColor 1 0 0 1",
                           "Prim3D_Mesh.fx.CommitChanges", "Prim3D_Mesh.fx.Begin", "Prim3D_Mesh.fx.BeginPass 0",
                           "Sphere.DrawSubset 0", "Prim3D_Mesh.fx.EndPass", "Prim3D_Mesh.fx.End"}),
                      scope.Device().TakeLog());
        }
        // Disabled once the device objects are gone.
        EXPECT_FALSE(prim->IsEnabled());
        EXPECT_EQ(nullptr, prim->GetSphereMesh());
        capture.ExpectNone();
    }

    TEST(Prim3D, WithoutADeviceNothingIsDrawnOrReported)
    {
        Kvar::Test::ReportCapture capture;
        auto prim = std::make_unique<Prim3D>();
        EXPECT_FALSE(prim->IsEnabled());
        prim->StartQuads(nullptr);
        prim->AddQuad(QUAD, Color(1, 1, 1, 1), Color(1, 1, 1, 1), TextureQuad());
        // With a device, a line in a batch of another type is reported. Here it is not, so the
        // check for a device has to come before the check of the batch type.
        prim->AddLine(Vector3(), Vector3(), Color(), Color());
        prim->SetTextures(nullptr, nullptr);
        prim->DrawMeshUnrotated(prim->GetBoxMesh());
        prim->Stop();
        EXPECT_EQ(0, prim->GetQuadCount());
        EXPECT_EQ(Primative::NONE, prim->GetCurrentPrimativeType());
        capture.ExpectNone();
    }

    TEST(ViewportChange, TheRectangleIsClippedToTheBackBufferAndTheOldViewportComesBack)
    {
        Kvar::Test::ReportCapture capture;
        RecordingDeviceScope scope({});
        scope.Device().ClearLog();
        {
            // The rectangle is given as left, top, right, bottom. Clipping moves the left and top
            // from -10 to 0, which leaves a width of 50 and a height of 40.
            ViewportChange change(Rectangle(-10, -10, 50, 40), 0.0f, 1.0f);
            EXPECT_EQ((Viewport{0, 0, 50, 40, 0.0f, 1.0f}), change.GetNewViewport());
            EXPECT_TRUE(change.Start());
            EXPECT_EQ((Viewport{0, 0, 50, 40, 0.0f, 1.0f}), scope.Device().CurrentViewport());
            change.Stop();
        }
        // The old viewport is read once and put back once: the destructor adds no second restore
        // after an explicit Stop.
        EXPECT_EQ((Log{"GetViewport", "SetViewport 0 0 50 40 0 1", "SetViewport 0 0 800 600 0 1"}),
                  scope.Device().TakeLog());
        {
            // Right of the back buffer: empty, and the device is not asked.
            ViewportChange change(Rectangle(900, 0, 1000, 100), 0.0f, 1.0f);
            // The left edge, 900, lies beyond the 800 wide back buffer, so nothing remains after
            // clipping. The log is checked after the block, which covers the destructor of a
            // change that never started.
            EXPECT_EQ(0, change.GetNewViewport().width);
            EXPECT_FALSE(change.Start());
        }
        EXPECT_TRUE(scope.Device().Log().empty());
        capture.ExpectNone();
    }

    TEST(ViewportChange, WithoutADeviceNothingStarts)
    {
        Kvar::Test::ReportCapture capture;
        {
            // This rectangle is not empty, so the refusal comes from the missing device. The inner
            // block ends the object's life before the reports are checked.
            ViewportChange change(Rectangle(10, 10, 50, 40), 0.0f, 1.0f);
            EXPECT_FALSE(change.Start());
        }
        capture.ExpectNone();
    }

    TEST(LineMarker, RunsOfTheLoopAreDrawnWhereTheCameraBreaksThem)
    {
        Kvar::Test::ReportCapture capture;
        // Breaks the run at every fourth segment.
        struct Camera final : ViewCamera
        {
            // Mutable because ProjectSegment is const and still has to count its calls.
            mutable int segments = 0;
            TiledScreenShot GetTiledScreenShot() const override { return TiledScreenShot(); }
            Matrix44 GetTransformForCenter(const Vector3&) const override { return Matrix44(); }
            bool ProjectSegment(const Vector3&, const Vector3& from, const Vector3& to, PointRun& run) const override
            {
                if (++segments % 4 == 0)
                {
                    return false;
                }
                // A run takes its starting point only when it is empty, so a run of n segments
                // holds n + 1 points.
                if (run.IsEmpty())
                {
                    run.Add(from);
                }
                run.Add(to);
                return true;
            }
        } camera;
        RecordingDeviceScope scope({&g_Prim2D});
        scope.Device().ClearLog();
        const LineMarker marker{Vector3(), Vector3(0, 0, 1), Vector3(1, 0, 0), Color(1, 1, 1, 1)};

        DrawCircleMarker(marker, 2.0f); // no camera: nothing
        EXPECT_TRUE(scope.Device().Log().empty());

        // The previous camera is kept and put back at the end, because this one is a local object
        // and the global pointer must not outlive it.
        const ViewCamera* previous = ViewCamera::SetCamera0(&camera);
        DrawTriangleMarker(marker, 2.0f);
        // Three segments never reach the fourth call, so the triangle is one run of 3 + 1 = 4
        // points. Depth writes are off only while the lines are drawn.
        EXPECT_EQ((Log{"Line.Begin", "SetRenderState ZWriteEnable 0", "Line.DrawTransform 4 ffffffff", "Line.End",
                       "SetRenderState ZWriteEnable 1"}),
                  scope.Device().TakeLog());
        // The triangle left the count at 3. Without the reset the circle's first segment would
        // already be a break and the runs would fall differently.
        camera.segments = 0;
        DrawCircleMarker(marker, 2.0f);
        // 70 segments, every fourth breaks the run: 17 broken runs and the last one.
        EXPECT_EQ(18, scope.Device().Count("Line.DrawTransform"));
        ViewCamera::SetCamera0(previous);
        capture.ExpectNone();
    }
}
