/*
 * Pins the arithmetic of galaxy positions, which are a whole sector index per axis plus a float
 * position inside a sector 100000 wide, and of the offsets, orientations and bases built on them.
 * Positions are tested first, from carrying between sectors to distances, interpolation and
 * spheres. Offsets and orientations follow, each marked as local or galaxy space and resolved
 * against a basis matrix, then the archive keys and the repair of a drifted basis. Numbers are
 * chosen so that most results are exact floats, and a tolerance appears where rounding is
 * expected.
 */
#include "Game/Space/GalaxyBasis.h"
#include "Game/Space/GalaxyOrientation.h"
#include "Game/Space/GalaxyPosition.h"
#include "Game/Space/GalaxyPositionOffset.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Math/Matrix33.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

namespace Kvar::Test
{
    namespace
    {
        GalaxyPosition AtX(int sector, float x)
        {
            return GalaxyPosition(sector, 0, 0, Vector3(x, 0, 0));
        }

        // A quarter turn about y: forward (row 2) along x.
        const Matrix33 QUARTER_TURN(0, 0, -1, 0, 1, 0, 1, 0, 0);
    }

    TEST(GalaxyPosition, NormalizeCarriesWholeSectorsAndKeepsBothEnds)
    {
        ReportCapture capture;
        // Whole sectors move from x into the index and the rest stays: 250000 gives sector 2 and
        // 50000. A negative x borrows one sector more, so -0.5 becomes sector -1 at 99999.5, and
        // -100000 becomes sector -2 at 100000, which is the same place as sector -1 at 0.
        const struct
        {
            float x;
            int expectedSector;
            float expectedX;
        } cases[] = {
            {100000.0f, 0, 100000.0f}, // the far end stays in its sector
            {0.0f, 0, 0.0f},
            {100000.5f, 1, 0.5f},
            {-0.5f, -1, 99999.5f},
            {-100000.0f, -2, 100000.0f}, // a whole negative multiple ends at the far end below
            {250000.0f, 2, 50000.0f},
        };
        for (const auto& c : cases)
        {
            GalaxyPosition position = AtX(0, c.x);
            position.Normalize();
            EXPECT_EQ(c.expectedSector, position.m_SectorIndexX) << c.x;
            EXPECT_EQ(c.expectedX, position.m_SectorPosition.x) << c.x;
            EXPECT_EQ(0, position.m_SectorIndexY);
        }
        GalaxyPosition moved = AtX(3, 99999.0f) + Vector3(2.0f, -1.0f, 0.0f);
        // Adding a vector normalises the result on each axis by itself: x reaches 100001 and
        // carries into sector 4 at 1, while y falls to -1 and borrows into sector -1 at 99999.
        EXPECT_EQ(GalaxyPosition(4, -1, 0, Vector3(1.0f, 99999.0f, 0.0f)), moved);
        capture.ExpectNone();
    }

    TEST(GalaxyPosition, NormalizeLeavesAPositionThatCannotBeNormalised)
    {
        ReportCapture capture;
        // Besides NaN and infinity, an index that would leave the int range counts as bad. 3e38 is
        // finite but spans far more sectors than an int can count, two sectors cannot be added to
        // the largest index, and the smallest cannot lend one to x = -5.
        const GalaxyPosition cases[] = {
            GalaxyPosition(1, 2, 3, Vector3(std::numeric_limits<float>::quiet_NaN(), 5.0f, 5.0f)),
            GalaxyPosition(1, 2, 3, Vector3(-5.0f, std::numeric_limits<float>::infinity(), 5.0f)),
            GalaxyPosition(1, 2, 3, Vector3(-5.0f, 5.0f, 3e38f)),
            GalaxyPosition(1, 2, std::numeric_limits<int>::max(), Vector3(-5.0f, 5.0f, 200000.0f)),
            GalaxyPosition(std::numeric_limits<int>::min(), 2, 3, Vector3(-5.0f, 5.0f, 5.0f)),
        };
        for (const GalaxyPosition& original : cases)
        {
            GalaxyPosition position = original;
            position.Normalize();
            capture.Expect({u"finite sector position within the sector index range"});
            EXPECT_EQ(original.m_SectorIndexX, position.m_SectorIndexX);
            EXPECT_EQ(original.m_SectorIndexZ, position.m_SectorIndexZ);
            // The bytes are compared because NaN is not equal to itself, so comparing the vectors
            // would fail even when nothing changed. In the cases where y or z is bad, x is -5 and
            // would have become 99995 had the axes been written one at a time.
            EXPECT_EQ(0, std::memcmp(&original.m_SectorPosition, &position.m_SectorPosition, sizeof(Vector3)))
                << "the axes before the bad one are not moved either";
        }
    }

    TEST(GalaxyPosition, VectorsBetweenPositions)
    {
        ReportCapture capture;
        const GalaxyPosition a(2, -3, 7, Vector3(12.25f, 99000.5f, 3.0f));
        const GalaxyPosition b(2, -3, 7, Vector3(90000.75f, 0.5f, 64000.0f));
        EXPECT_EQ(a.GetVectorTo(b), a.GetVectorToPrecise(b));
        // Within one sector the vector is the plain difference, target minus start: 90000.75 -
        // 12.25 = 89988.5 in x.
        EXPECT_EQ(Vector3(89988.5f, -99000.0f, 63997.0f), a.GetVectorTo(b));

        // Far from the origin the absolute form rounds; the sector form does not.
        const GalaxyPosition far(5000, 0, 0, Vector3(0.25f, 0, 0));
        const GalaxyPosition next(5001, 0, 0, Vector3(0.5f, 0, 0));
        // One sector plus 0.5 - 0.25 gives 100000.25, which a float holds exactly.
        EXPECT_EQ(100000.25f, far.GetVectorToPrecise(next).x);
        // Sector 5000 starts at 500000000, where neighbouring floats are 32 apart, so the
        // fractions 0.25 and 0.5 are lost before the subtraction.
        EXPECT_NE(100000.25f, far.GetVectorTo(next).x);
        capture.ExpectNone();
    }

    TEST(GalaxyPosition, InterpolateGivesItsEndPoints)
    {
        ReportCapture capture;
        const GalaxyPosition p(0, 1, 0, Vector3(99000.0f, 500.0f, 20.0f));
        const GalaxyPosition q(1, 1, -1, Vector3(1000.0f, 700.0f, 99980.0f));
        // The arguments after the target are the start time, the end time and the time asked for,
        // so 2 gives p, 6 gives q and 4 lies halfway.
        const GalaxyPosition atA = p.Interpolate(q, 2.0f, 6.0f, 2.0f);
        const GalaxyPosition atB = p.Interpolate(q, 2.0f, 6.0f, 6.0f);
        const GalaxyPosition half = p.Interpolate(q, 2.0f, 6.0f, 4.0f);
        EXPECT_NEAR(0.0f, p.GetVectorToPrecise(atA).GetLength(), 0.05f);
        EXPECT_NEAR(0.0f, q.GetVectorToPrecise(atB).GetLength(), 0.05f);
        // Measured from sector 0, x runs from 99000 to 101000, so the middle is 100000 and must
        // not be carried into sector 1 at 0.
        EXPECT_EQ(0, half.m_SectorIndexX) << "exactly the far end stays in its sector";
        EXPECT_EQ(100000.0f, half.m_SectorPosition.x);
        EXPECT_NEAR(600.0f, half.m_SectorPosition.y, 0.05f);
        capture.ExpectNone();
    }

    TEST(GalaxyPosition, SpheresTouchAtEqualityAndPointsOnTheSurfaceAreWithin)
    {
        ReportCapture capture;
        const GalaxyPosition a = AtX(0, 99990.0f);
        const GalaxyPosition b = AtX(1, 20.0f);
        Vector3 aToB;
        float distanceSquared = 0;
        // The centres lie 30 apart across the sector border (99990 to 100020), and the radii add
        // up to exactly 30, so 900 is compared with 900. With 19.5 the sum is 29.5, whose square
        // 870.25 falls short.
        EXPECT_TRUE(GalaxyPosition::AreSpheresTouching(a, 10.0f, b, 20.0f, aToB, distanceSquared));
        EXPECT_EQ(Vector3(30.0f, 0, 0), aToB);
        EXPECT_EQ(900.0f, distanceSquared);
        EXPECT_FALSE(GalaxyPosition::AreSpheresTouching(a, 10.0f, b, 19.5f, aToB, distanceSquared));
        EXPECT_TRUE(GalaxyPosition::IsWithinSphere(b, a, 30.0f));
        EXPECT_FALSE(GalaxyPosition::IsWithinSphere(b, a, 29.9f));
        capture.ExpectNone();
    }

    TEST(GalaxyPositionOffset, LocalOffsetsTurnWithTheBasisAndAnUnknownSpaceGivesNothing)
    {
        ReportCapture capture;
        const GalaxyPosition basis = AtX(0, 99995.0f);
        const GalaxyPositionOffset local(GalaxyPositionOffset::LOCAL_SPACE, Vector3(0, 0, 10.0f));
        // The matrix rows are the local axes, so 10 along local z is 10 times row 2, which is (10,
        // 0, 0). Going back takes the dot product with each row, which is why the galaxy offset
        // (10, 0, 0) becomes (0, 0, 10) below.
        EXPECT_EQ(Vector3(10.0f, 0, 0), local.GetOffsetVector(QUARTER_TURN));
        // The position is normalised after the offset is added: 99995 + 10 = 100005, which is
        // sector 1 at 5.
        EXPECT_EQ(AtX(1, 5.0f), local.GetPosition(basis, QUARTER_TURN));
        const GalaxyPositionOffset galaxy(GalaxyPositionOffset::GALAXY_SPACE, Vector3(10.0f, 0, 0));
        EXPECT_EQ(Vector3(10.0f, 0, 0), galaxy.GetOffsetVector(QUARTER_TURN));
        EXPECT_EQ(Vector3(0, 0, 10.0f), galaxy.GetLocalOffset(QUARTER_TURN));
        EXPECT_EQ(Vector3(0, 0, 10.0f), local.GetLocalOffset(QUARTER_TURN));
        capture.ExpectNone();

        // A space that is neither local nor galaxy makes each query report once and yield a zero
        // vector, so the position asked for falls back to the basis.
        const GalaxyPositionOffset unknown(-1, Vector3(1, 2, 3));
        EXPECT_EQ(Vector3(), unknown.GetOffsetVector(QUARTER_TURN));
        capture.Expect({u"false"});
        EXPECT_EQ(basis, unknown.GetPosition(basis, QUARTER_TURN));
        capture.Expect({u"false"});

        GalaxyPositionOffset extended(GalaxyPositionOffset::GALAXY_SPACE, Vector3(3, 0, 4));
        // Extend lengthens the offset along its own direction: (3, 0, 4) has length 5, so 5 more
        // doubles it to (6, 0, 8).
        extended.Extend(5.0f);
        EXPECT_NEAR(6.0f, extended.m_Offset.x, 1e-5f);
        EXPECT_NEAR(8.0f, extended.m_Offset.z, 1e-5f);
        GalaxyPositionOffset tiny(GalaxyPositionOffset::GALAXY_SPACE, Vector3(0.001f, 0, 0));
        // An offset this short is left as it is, without a report, rather than stretched along a
        // direction taken from a near-zero length.
        tiny.Extend(5.0f);
        EXPECT_EQ(Vector3(0.001f, 0, 0), tiny.m_Offset);
        capture.ExpectNone();
    }

    TEST(GalaxyPositionOffset, AFileWithoutSpaceReadsMinusOne)
    {
        ReportCapture capture;
        // The offset starts as local space, so the -1 found after the read comes from the missing
        // key and not from the constructor.
        GalaxyPositionOffset offset(GalaxyPositionOffset::LOCAL_SPACE, Vector3());
        TempFolder folder;
        folder.WriteBytes("offset", "\xEF\xBB\xBFTXT\r\noffset\r\n\tOffset 1.000000 2.000000 3.000000\r\n");
        FileArchiveSystem archives;
        FileArchive* archive = archives.OpenForRead(folder.Path("offset").c_str(), false);
        ASSERT_NE(nullptr, archive);
        archive->ReadObject(u"offset", offset);
        archives.CloseArchive(archive);
        capture.TakeAll(); // the missing key's own reports
        EXPECT_EQ(-1, offset.m_Space);
        // The file does give an offset of 1 2 3, but without a known space it cannot be resolved
        // and comes out as zero.
        EXPECT_EQ(Vector3(), offset.GetOffsetVector(Matrix33::Identity()));
        capture.Expect({u"false"});
    }

    TEST(GalaxyOrientation, LocalOrientationsTurnWithTheBasis)
    {
        ReportCapture capture;
        const GalaxyOrientation absolute;
        EXPECT_EQ(GalaxyOrientation::GALAXY_SPACE, absolute.m_Space);
        EXPECT_EQ(Matrix33::Identity(), absolute.GetMatrix(QUARTER_TURN));
        const GalaxyOrientation local(GalaxyOrientation::LOCAL_SPACE, Matrix33::Identity());
        // An identity matrix in local space means aligned with the basis, so the basis matrix
        // itself comes back.
        EXPECT_EQ(QUARTER_TURN, local.GetMatrix(QUARTER_TURN));
        const GalaxyOrientation facing(GalaxyOrientation::GALAXY_SPACE, Vector3(1, 0, 0));
        EXPECT_EQ(Vector3(1, 0, 0), facing.m_Orientation.GetForward());
        capture.ExpectNone();
        const GalaxyOrientation skewed(GalaxyOrientation::GALAXY_SPACE, Matrix33(2, 0, 0, 0, 1, 0, 0, 0, 1));
        // The first row has length 2, so the constructor reports it. The ExpectNone just before
        // ties this report to the skewed matrix alone.
        capture.Expect({u"Vector3::IsNormalized(m_orientation.GetCross())"});
        EXPECT_EQ(2.0f, skewed.m_Orientation(0, 0)) << "the matrix is kept";
    }

    TEST(GalaxyPositionTypes, KeysRoundTripInBothForms)
    {
        ReportCapture capture;
        GalaxyPosition position(-4, 17, 2, Vector3(12.5f, 99999.25f, 0.125f));
        ExpectArchiveRoundTrip(position, u"position", true);
        GalaxyPositionOffset offset(GalaxyPositionOffset::LOCAL_SPACE, Vector3(1.5f, -2.0f, 30.0f));
        ExpectArchiveRoundTrip(offset, u"offset", true);
        GalaxyOrientation orientation(GalaxyOrientation::LOCAL_SPACE, QUARTER_TURN);
        ExpectArchiveRoundTrip(orientation, u"orientation", true);
        GalaxyBasis basis;
        basis.Set(position, Vector3(0, 0, -1), Vector3(0, 1, 0));
        ExpectArchiveRoundTrip(basis, u"basis", true);

        const std::string text = WriteArchiveFile(basis, u"basis", ArchiveForm::Text, false);
        const std::string keys[] = {"basis\r\n",
                                    "\tPos\r\n",
                                    "\t\tSectorIndexX -4\r\n",
                                    "\t\tSectorIndexY 17\r\n",
                                    "\t\tSectorIndexZ 2\r\n",
                                    "\t\tSectorPosition ",
                                    "\tRot\r\n"};
        // Each search starts where the last key was found, so the keys must appear in this order.
        // Once a key is missing, the position is npos and the later searches fail too.
        size_t at = 0;
        for (const std::string& key : keys)
        {
            at = text.find(key, at);
            EXPECT_NE(std::string::npos, at) << key << "\n" << text;
        }
        const std::string offsetText = WriteArchiveFile(offset, u"offset", ArchiveForm::Text, false);
        // Both types write local space as 0, but the offset's keys begin with capitals and the
        // orientation's do not. The spelling is part of the file format.
        EXPECT_NE(std::string::npos, offsetText.find("\tSpace 0\r\n\tOffset ")) << offsetText;
        const std::string orientationText = WriteArchiveFile(orientation, u"orientation", ArchiveForm::Text, false);
        EXPECT_NE(std::string::npos, orientationText.find("\tspace 0\r\n\torientation\r\n")) << orientationText;
        capture.ExpectNone();
    }

    TEST(GalaxyBasis, TheOrthonormalCopyRepairsDrift)
    {
        ReportCapture capture;
        GalaxyBasis drifted;
        // Two rows are off unit length (1.01 and about 0.98), and rows 1 and 2 are no longer
        // perpendicular, their dot product being 0.02.
        drifted.m_Orientation = Matrix33(1.01f, 0, 0, 0, 0.98f, 0.02f, 0, 0, 1.0f);
        drifted.m_Position = AtX(3, 5.0f);
        GalaxyBasis copy;
        copy = drifted;
        // Plain assignment keeps the drift, so the repair checked below is the work of
        // AssignOrthonormalized.
        EXPECT_EQ(drifted.m_Orientation, copy.m_Orientation);
        copy.AssignOrthonormalized(drifted);
        EXPECT_EQ(drifted.m_Position, copy.m_Position);
        EXPECT_TRUE(copy.m_Orientation.IsLeftHandAndNormalized());
        capture.ExpectNone();
    }
}
