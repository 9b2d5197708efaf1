/*
 * Turns a small set of spiral parameters into a cloud of points spread over a fixed number of
 * groups. Load drives the whole path: ReadInfo fills info from the data file, then GeneratePoints
 * builds the points from info with g_Core's random stream. Points are added to what the groups
 * already hold, so a caller that wants a fresh set must call ClearPoints first.
 */
#include "Game/Render/FarStarSystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Render/GameInfoDataFile.h"

#include <cmath>

namespace Kvar
{
    void FarStarSystem::ArchiveInfo::Read(Archive& archive)
    {
        archive.ReadUnsignedInt(u"numArms", numArms);
        archive.ReadUnsignedInt(u"numPointsOnArm", numPointsOnArm);
        archive.ReadFloat(u"deltaAngle", deltaAngle);
        archive.ReadFloat(u"deltaAngleMult", deltaAngleMult);
        archive.ReadFloat(u"deltaDist", deltaDist);
        archive.ReadFloat(u"deltaDistMult", deltaDistMult);
        archive.ReadFloat(u"randomDist", randomDist);
        archive.ReadFloat(u"maxPointWidth", maxPointWidth);
        archive.ReadFloat(u"minPointWidth", minPointWidth);
        archive.ReadFloat(u"starPseudoCameraSpaceMultiplier", starPseudoCameraSpaceMultiplier);
        archive.ReadFloat(u"planetPseudoCameraSpaceMultiplier", planetPseudoCameraSpaceMultiplier);
        archive.ReadFloat(u"starCoronaWidth", starCoronaWidth);
        archive.ReadFloat(u"starIconWidth", starIconWidth);
    }

    void FarStarSystem::ArchiveInfo::Write(Archive& /*archive*/)
    {
        VerifyText(false, u"false");
    }

    bool FarStarSystem::ReadInfo(Archive& archive)
    {
        ArchiveInfo read = info;
        read.Read(archive);
        if (archive.HasReadFailed())
        {
            return false;
        }
        info = read;
        return true;
    }

    bool FarStarSystem::Load()
    {
        if (!GameInfoDataFile::Read(FILE_NAME, *this, &FarStarSystem::ReadInfo, &m_FilePath))
        {
            return false;
        }
        GeneratePoints(g_Core.GetRandomStream());
        return true;
    }

    void FarStarSystem::ClearPoints()
    {
        for (int g = 0; g < GROUP_COUNT; ++g)
        {
            points[g].Clear();
        }
    }

    int FarStarSystem::GetPointCount() const
    {
        int count = 0;
        for (int g = 0; g < GROUP_COUNT; ++g)
        {
            count += points[g].Size();
        }
        return count;
    }

    void FarStarSystem::GeneratePoints(RandomStream& stream)
    {
        int generated = 0;
        for (unsigned int a = 0; a < info.numArms; ++a)
        {
            // Arms are spaced evenly over a full turn: with 4 arms, arm 1 gets c about 0 and s
            // about 1, which takes a point at x 1, z 0 to x 0, z -1.
            const float armAngle = (float(a) / float(info.numArms)) * 6.2831855f;
            const float c = std::cos(armAngle);
            const float s = std::sin(armAngle);
            float angle = 0.0f;
            float distance = 0.0f;
            for (unsigned int i = 0; i < info.numPointsOnArm; ++i)
            {
                // The test comes before the count goes up, so 2 arms of 5000 points finish without
                // a report, and one point more ends both loops. Points already added stay in their
                // groups.
                if (generated == MAX_GENERATED_POINTS)
                {
                    ReportError(u"\"%s\": far-star generation stopped after %d points (numArms %d, numPointsOnArm %d).\n",
                                FILE_NAME, MAX_GENERATED_POINTS, int(info.numArms), int(info.numPointsOnArm));
                    return;
                }
                ++generated;
                // The step is added before the multiplication, so growth compounds from the first
                // point on: deltaDist 1 with deltaDistMult 1.1 gives 1.1, then 2.31.
                distance = (distance + info.deltaDist) * info.deltaDistMult;
                angle = (angle + info.deltaAngle) * info.deltaAngleMult;
                // Separate statements fix the order of the draws; as arguments of one call their
                // order would be unspecified, and the same seed could give other points.
                const float r1 = stream.RandomFloat(-info.randomDist, info.randomDist);
                const float r2 = stream.RandomFloat(-info.randomDist, info.randomDist);
                const float r3 = stream.RandomFloat(-info.randomDist, info.randomDist);
                const float x = std::cos(angle) * distance + r1;
                const float y = r2;
                const float z = std::sin(angle) * distance + r3;
                FarStarPoint point;
                point.x = x * c + z * s;
                point.y = y;
                point.z = -x * s + z * c;
                // The width falls evenly from maxPointWidth and stops one step short of
                // minPointWidth: from 10 to 2 over 4 points gives 10, 8, 6, 4.
                point.width = info.maxPointWidth +
                              (info.minPointWidth - info.maxPointWidth) * (float(i) / float(info.numPointsOnArm));
                const int group = stream.RandomInt(0, GROUP_COUNT - 1);
                // A point whose group is full is dropped, even if another group still has room.
                if (group >= 0 && group < GROUP_COUNT && !points[group].IsFull())
                {
                    points[group].Add(point);
                }
            }
        }
    }
}
