/*
 * Exercises the galaxy camera without a device: frustum tests, projection to the screen and back,
 * tiles, the projection stamp and the names of high-resolution screenshots. Every test starts from
 * the fixture's camera, changes its viewport, basis, projection or tile, and reads the result
 * through the camera's own queries. Expected values come from the viewport's size and the
 * projection matrix, so TowardsViewport has to be called while the camera still has the fixture's
 * viewport and an untiled projection. Each test ends by checking that nothing was reported.
 */
#include "Game/Render/GalaxyCamera.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

namespace Kvar
{
    namespace
    {
        // The program's camera: 1024 x 768, the controller's projection,
        // at the origin looking along +z.
        class GalaxyCameraTest : public ::testing::Test
        {
        protected:
            GalaxyCameraTest()
            {
                camera.SetProjection(GalaxyCamera::DEFAULT_FIELD_OF_VIEW, GalaxyCamera::DEFAULT_NEAR_PLANE,
                                     GalaxyCamera::DEFAULT_FAR_PLANE);
                GalaxyCamera::Viewport viewport;
                viewport.width = 1024;
                viewport.height = 768;
                viewport.maxDepth = 1.0f;
                camera.SetViewport(viewport);
            }

            // The offset is added to the default position, where the camera stands, so v is also
            // the vector from the camera to the result.
            GalaxyPosition At(const Vector3& v) const
            {
                GalaxyPosition position = GalaxyPosition() + v;
                position.Normalize();
                return position;
            }

            // The vector in front of the camera that lands on the viewport point.
            Vector3 TowardsViewport(float x, float y) const
            {
                // Undoes the projection. 512 and 384 are half the viewport, and y is flipped
                // because viewport rows count downwards: the point (256, 192) gives nx = -0.5 and
                // ny = 0.5. Dividing by the matrix diagonal gives a direction at depth 1, which is
                // then scaled to depth 1000. With another viewport size or a tile set, the result
                // would not land on (x, y).
                const Matrix44& p = camera.GetProjection();
                const float nx = x / 512.0f - 1.0f;
                const float ny = 1.0f - y / 384.0f;
                return Vector3(nx / p.m_Elements[0][0], ny / p.m_Elements[1][1], 1.0f) * 1000.0f;
            }

            // Declared before the camera, so it outlives it.
            Kvar::Test::ReportCapture capture;
            GalaxyCamera camera;
        };

        TEST_F(GalaxyCameraTest, SpheresAgainstTheNearPlaneAndTheSidePlanes)
        {
            // With radius 5 the first sphere spans z from -6 to 4, which includes the camera at 0
            // but ends short of the near plane; the second spans 1 to 11 and reaches across it.
            const GalaxyFrustrum& frustum = camera.GetFrustum();
            // Holding the camera, but wholly nearer than the near plane.
            EXPECT_EQ(GalaxyFrustrum::Outside, frustum.TestSphere(At(Vector3(0.0f, 0.0f, -1.0f)), 5.0f));
            // Reaching past the near plane.
            EXPECT_EQ(GalaxyFrustrum::Intersecting, frustum.TestSphere(At(Vector3(0.0f, 0.0f, 6.0f)), 5.0f));
            EXPECT_EQ(GalaxyFrustrum::Inside, frustum.TestSphere(At(Vector3(0.0f, 0.0f, 1000.0f)), 5.0f));
            EXPECT_EQ(GalaxyFrustrum::Outside, frustum.TestSphere(At(Vector3(0.0f, 0.0f, -1000.0f)), 5.0f));

            // Outside the left plane by exactly the radius: touching is not outside.
            const Vector3 beyondLeft(-2000.0f, 0.0f, 1000.0f);
            // The plane's normal points out of the frustum and the plane passes through the camera
            // at the origin, so a positive dot product is the distance outside it.
            const float distance = Vector3::Dot(frustum.GetLeft().normal, beyondLeft);
            ASSERT_GT(distance, 0.0f);
            EXPECT_EQ(GalaxyFrustrum::Intersecting, frustum.TestSphere(At(beyondLeft), distance));
            // The next smaller float as the radius no longer reaches the plane, which pins the
            // comparison down to a single rounding step.
            EXPECT_EQ(GalaxyFrustrum::Outside,
                      frustum.TestSphere(At(beyondLeft), std::nextafter(distance, 0.0f)));
            capture.ExpectNone();
        }

        TEST_F(GalaxyCameraTest, TheFrustumOfASquareViewportIsSquareAndItsNormalsPointOut)
        {
            GalaxyCamera::Viewport square;
            square.width = 600;
            square.height = 600;
            camera.SetViewport(square);
            const GalaxyFrustrum& frustum = camera.GetFrustum();
            const Vector3& topRight = frustum.GetCorner(1);
            // Exact equality is meant: with width equal to height the two extents must come out
            // the same, not merely close.
            EXPECT_EQ(topRight.x, topRight.y);
            EXPECT_EQ(GalaxyCamera::DEFAULT_FAR_PLANE, topRight.z);
            // A point straight ahead lies inside all four side planes, so a negative dot product
            // with each normal shows that the normals point outwards.
            const Vector3 centre(0.0f, 0.0f, 1000.0f);
            for (const GalaxyFrustrum::Plane* plane :
                 {&frustum.GetLeft(), &frustum.GetRight(), &frustum.GetTop(), &frustum.GetBottom()})
            {
                EXPECT_LT(Vector3::Dot(plane->normal, centre), 0.0f);
            }
            // A minimised window (no height) keeps the frustum and the projection.
            const Matrix44 projection = camera.GetProjection();
            camera.SetViewport(GalaxyCamera::Viewport());
            EXPECT_EQ(topRight, camera.GetFrustum().GetCorner(1));
            EXPECT_EQ(projection, camera.GetProjection());
            capture.ExpectNone();
        }

        TEST_F(GalaxyCameraTest, APointTwoPixelsFromTheCentreSnapsToItAndThreePixelsAwayDoesNot)
        {
            struct Row
            {
                float x;
                float y;
                Point expected;
            };
            // Points are aimed at pixel centres (mostly .5), so rounding in the projection cannot
            // tip them into the next pixel. 514.5 and 510.5 are pixels 514 and 510, two away from
            // 512, and snap; 515 and 509 are three away and stay.
            const Row rows[] = {
                {512.5f, 384.5f, Point(512, 384)},
                {514.5f, 386.5f, Point(512, 384)},
                {510.5f, 382.5f, Point(512, 384)},
                {509.5f, 384.5f, Point(509, 384)},
                {515.5f, 384.5f, Point(515, 384)},
                {512.5f, 381.3f, Point(512, 381)},
                {100.5f, 700.5f, Point(100, 700)},
            };
            for (const Row& row : rows)
            {
                Point point;
                // A depth of -1 lies outside the accepted range, so the checks below fail if the
                // call leaves the depth unwritten.
                float depth = -1.0f;
                ASSERT_TRUE(camera.ProjectToScreen(TowardsViewport(row.x, row.y), point, &depth));
                EXPECT_EQ(row.expected.x, point.x) << row.x;
                EXPECT_EQ(row.expected.y, point.y) << row.y;
                EXPECT_GT(depth, 0.0f);
                EXPECT_LT(depth, 1.0f);
            }
            // The -7 marks the output as untouched: a point behind the camera is refused and must
            // leave it as it was.
            Point behind(-7, -7);
            EXPECT_FALSE(camera.ProjectToScreen(Vector3(0.0f, 0.0f, -10.0f), behind, nullptr));
            EXPECT_EQ(-7, behind.x);
            // A pick ray through a point projects back onto it.
            Point back;
            // (200, 600) lies far from the centre, so the snapping cannot help the round trip; one
            // pixel is allowed for rounding.
            ASSERT_TRUE(camera.ProjectToScreen(camera.GetPickRayDirection(Point(200, 600)) * 500.0f, back, nullptr));
            EXPECT_NEAR(200, back.x, 1);
            EXPECT_NEAR(600, back.y, 1);
            capture.ExpectNone();
        }

        TEST_F(GalaxyCameraTest, TilesShowTheirPartOfTheNormalView)
        {
            const Matrix44 normal = camera.GetProjection();
            // A grid of one tile is the normal view, so the matrix must not change at all.
            camera.SetTile(0, 0, 1);
            EXPECT_EQ(normal, camera.GetProjection());

            // In a 2 x 2 grid, the centre of the top-left quarter is the
            // centre of tile (0, 0) and of no other.
            const Vector3 topLeftQuarter = TowardsViewport(256.0f, 192.0f);
            camera.SetTile(0, 0, 2);
            Vector3 projected;
            ASSERT_TRUE(camera.ProjectToViewport(topLeftQuarter, projected));
            EXPECT_NEAR(512.0f, projected.x, 0.01f);
            EXPECT_NEAR(384.0f, projected.y, 0.01f);
            // In tile (0, 0) the quarter's centre (256, 192) is doubled to (512, 384). Tile (1, 0)
            // shows the part one viewport width further right, so the same point lands at 512 -
            // 1024 = -512; it still projects although it is outside the viewport.
            camera.SetTile(1, 0, 2);
            ASSERT_TRUE(camera.ProjectToViewport(topLeftQuarter, projected));
            EXPECT_NEAR(-512.0f, projected.x, 0.01f);

            camera.ClearTile();
            EXPECT_FALSE(camera.IsTiled());
            EXPECT_EQ(normal, camera.GetProjection());
            capture.ExpectNone();
        }

        // The camera pass keeps projections and frustum tests while the
        // projection stamp stays: every change that can move a projected
        // point must renew it, and setting the same basis again (the
        // controller does, several times a frame) must not.
        TEST_F(GalaxyCameraTest, EveryChangeThatMovesAProjectionRenewsTheStampAndNothingElseDoes)
        {
            GalaxyBasis moved;
            moved.m_Position = At(Vector3(0.0f, 0.0f, 1.0f));
            GalaxyBasis oneBitOver = moved;
            // Minus zero compares equal to zero but has other bits, so this basis tells a
            // comparison by bits from one by value.
            oneBitOver.m_Orientation.m_Elements[0][1] = -0.0f;
            GalaxyCamera other;
            other.SetBasis(moved);
            // The archive holds the basis named moved, written by a second camera; the last row
            // loads it into the camera under test.
            const std::string saved = Kvar::Test::WriteArchiveFile(other, u"camera", ArchiveForm::Text, true);
            GalaxyCamera::Viewport wide = camera.GetViewport();
            wide.width = 1280;
            struct Row
            {
                const char* what;
                std::function<void()> change;
                bool renews;
            };
            // The rows run in this order on one camera and build on each other. "The move again"
            // changes nothing only because "a move" ran just before it, and by the last row the
            // camera holds oneBitOver, so loading moved brings in another basis.
            const Row rows[] = {
                {"the same basis", [&] { camera.SetBasis(camera.GetBasis()); }, false},
                {"a move", [&] { camera.SetBasis(moved); }, true},
                {"the move again", [&] { camera.SetBasis(moved); }, false},
                {"a zero's sign", [&] { camera.SetBasis(oneBitOver); }, true},
                {"the viewport", [&] { camera.SetViewport(wide); }, true},
                {"the projection", [&] { camera.SetProjection(0.5f, 20.0f, 1.0e6f); }, true},
                {"a tile", [&] { camera.SetTile(1, 0, 2); }, true},
                {"no tile", [&] { camera.ClearTile(); }, true},
                {"a loaded basis",
                 [&] { Kvar::Test::ReadArchiveFile(saved, camera, u"camera", true); }, true},
            };
            for (const Row& row : rows)
            {
                const uint64_t before = camera.GetProjectionStamp();
                row.change();
                EXPECT_NE(0u, camera.GetProjectionStamp()) << row.what;
                EXPECT_EQ(row.renews, camera.GetProjectionStamp() != before) << row.what;
                // Unique among cameras: a kept answer never passes from one to another.
                EXPECT_NE(other.GetProjectionStamp(), camera.GetProjectionStamp()) << row.what;
            }
            capture.ExpectNone();
        }

        TEST_F(GalaxyCameraTest, HighResolutionNamesSkipFilesAndFoldersAndNeverComeBack)
        {
            Kvar::Test::TempFolder folder;
            // A file and a folder take the first two numbers, so a search that looked only at
            // files would hand out 00001.
            folder.WriteBytes("HighRes00000.bmp", "taken");
            folder.MakeFolder("HighRes00001.bmp");
            const std::u16string root = folder.Path();
            const auto name = [&] {
                const std::u16string path = camera.FindFreeHighResPath(root.c_str()).Get();
                // The name alone is compared: "HighRes", five digits and ".bmp" make 7 + 5 + 4 =
                // 16 characters.
                return path.substr(path.size() - 16);
            };
            EXPECT_EQ(u"HighRes00002.bmp", name());
            // Number 0 is free again and 00002 was never written to disk, yet the next name is
            // 00003: the camera goes on from the last number it gave out.
            std::filesystem::remove(folder.Native("HighRes00000.bmp"));
            EXPECT_EQ(u"HighRes00003.bmp", name());

            // Without a device no shot is taken and nothing is written.
            FixedString<260> fileName;
            EXPECT_FALSE(camera.TakeHighResScreenshot(nullptr, fileName));
            EXPECT_TRUE(fileName.IsEmpty());
            EXPECT_FALSE(camera.IsTiled());
            capture.ExpectNone();
        }
    }
}
