#pragma once
// The shape of a star seen from far away: a small spiral of glowing points
// around its icon. "FarStar.data" (GameInfo, keys at the top level, read
// only) gives the spiral's arms and the drawing sizes; each load generates
// the points once with the visual stream and sorts them at random into three
// groups of at most 40, one per far-star cloud texture. Every point costs
// exactly four draws (three displacements and its group), kept or not.
//
// Generation stops after MAX_GENERATED_POINTS points with a report: the two
// counts come from the file and their product is otherwise unbounded work
// for at most 120 kept points. A negative "randomDist" is taken as read (each
// draw reports it).

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class RandomStream;

    struct FarStarPoint
    {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float width = 0.0f;
    };

    using FarStarPointVector = FixedVector<FarStarPoint, 40>;

    class FarStarSystem
    {
    public:
        static constexpr const char16_t* FILE_NAME = u"FarStar.data";
        static constexpr int GROUP_COUNT = 3;
        static constexpr int MAX_GENERATED_POINTS = 10000;

        class ArchiveInfo : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            // Not supported: reports and writes nothing.
            void Write(Archive& archive) override;

            unsigned int numArms = 0;
            unsigned int numPointsOnArm = 0;
            float deltaAngle = 0.0f;
            float deltaAngleMult = 0.0f;
            float deltaDist = 0.0f;
            float deltaDistMult = 0.0f;
            float randomDist = 0.0f;
            float maxPointWidth = 0.0f;
            float minPointWidth = 0.0f;
            float starPseudoCameraSpaceMultiplier = 0.0f;
            float planetPseudoCameraSpaceMultiplier = 0.0f;
            float starCoronaWidth = 0.0f;
            float starIconWidth = 0.0f;
        };

        // Reads the file and generates the points with the visual stream;
        // without the file nothing changes. False when nothing was read.
        bool Load();
        // The info from an open archive (the fuzz target's entry); the info
        // changes only when the read did not fail.
        bool ReadInfo(Archive& archive);
        void ClearPoints();
        // Appends to the groups.
        void GeneratePoints(RandomStream& stream);

        int GetPointCount() const;
        const FixedString<260>& GetFilePath() const { return m_FilePath; }

        ArchiveInfo info;
        FixedArray<FarStarPointVector, GROUP_COUNT> points;

    private:
        FixedString<260> m_FilePath;
    };
}
