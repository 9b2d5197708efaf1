#pragma once
// Everything a mesh file holds (Mesh::Data): vertices, triangles, materials,
// named points, bounding values, and six lists of vertex indices, one per
// axis direction, from which combat effects pick hit positions on a hull.
//
// The file is an archive (text or binary) holding one object "MeshData":
//
//     hasValidTangents, BoundingRadius, MaxBoundingExtents, MinBoundingExtents,
//     NumMaterials + Material items, NumPoints + Point items,
//     NumVertices + Vertex items, NumTriangles + Triangle items,
//     then for UP, DOWN, LEFT, RIGHT, FRONT, BACK:
//     NumCachedVertexIndicesInDirection:<name> + Index items.
//
// A write never copies the six lists it read: it rebuilds them from the
// vertices first (UpdateCachedVertexIndices), so every file written carries
// lists made by one algorithm.
//
// Counts come from the file and are not trusted: a count the rest of the
// file cannot hold is refused before anything is reserved for it (the read
// then fails), and a missing count reads as 0. Triangle indices are not
// checked on read (files keep what they hold), but every user of them skips
// a triangle whose vertex index is not below the vertex count, with one
// report per mesh.

#include "Engine/Archive/ArchiveForm.h"
#include "Engine/DataStructures/DynamicArray.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Math/Direction.h"
#include "Engine/Render/Mesh/MeshRecords.h"

#include <cstdint>

namespace Kvar
{
    class ArchiveReader;
    class ArchiveWriter;
    class Ray;

    class MeshData : public Archivable
    {
    public:
        // Filled within a capacity set beforehand; never grows.
        struct VertexIndexVector : DynamicVector<int, 0>
        {
        };

        // A vertex is in a direction's list when its normal is at most this
        // far from the direction's axis (3 pi / 8, 67.5 degrees).
        static constexpr float CACHED_DIRECTION_MAX_ANGLE = 1.1780972f;

        MeshData();
        // Owned by value by its Mesh; never deleted through Archivable.
        virtual ~MeshData() = default;

        void Read(Archive& archive) override;
        // Rebuilds the cached lists first.
        void Write(Archive& archive) override;

        // Reads the mesh file: true when it was found, recognised and read
        // without a read error. Either way the data counts as loaded from
        // then on (HasLoadFailed tells which), so it is not read again.
        bool LoadFromFile(const char16_t* path);
        // Writes the mesh file in the form; the file is replaced only when
        // the whole of it was written. True when it was.
        bool SaveToFile(ArchiveForm form, const char16_t* path);

        void UpdateCachedVertexIndices();
        bool HasAnyTexture() const;

        // Whether the ray meets a triangle. With pDistance, the nearest hit's
        // ray parameter (of equal ones the earlier triangle's) and, with
        // pTriangleIndex, that triangle's index.
        bool IntersectRay(const Ray& ray, float* pDistance, int* pTriangleIndex) const;

        // False, reported once per mesh, for a triangle whose vertex index is
        // not below the vertex count.
        bool IsTriangleValid(int triangleIndex) const;

        // A point index past the end gives the default point (no name,
        // position 0, identity orientation); a negative one is reported and
        // gives it too.
        const MeshPoint& GetPoint(int index) const;

        bool IsLoaded() const { return isLoaded; }
        // Before a reload of a changed file: LoadFromFile may read it again.
        void MarkNotLoaded() { isLoaded = false; }
        bool HasLoadFailed() const { return m_HasLoadFailed; }
        uint32_t GetCheckSum() const { return m_CheckSum; }
        const FixedString<256>& GetFileName() const { return m_FileName; }
        void SetFileName(const char16_t* fileName) { m_FileName = fileName; }

        bool HasValidTangents() const { return m_HasValidTangents; }
        void SetHasValidTangents(bool hasValidTangents) { m_HasValidTangents = hasValidTangents; }
        float GetBoundingRadius() const { return m_BoundingRadius; }
        void SetBoundingRadius(float radius) { m_BoundingRadius = radius; }
        const Vector3& GetMaxBoundingExtents() const { return m_MaxBoundingExtents; }
        const Vector3& GetMinBoundingExtents() const { return m_MinBoundingExtents; }
        // Also works out the size, centre and half size, as a read does.
        void SetBoundingExtents(const Vector3& min, const Vector3& max);
        const Vector3& GetSize() const { return m_Size; }
        const Vector3& GetCenter() const { return m_Center; }
        const Vector3& GetHalfSize() const { return m_HalfSize; }

        DynamicArray<MeshVertex>& GetVertices() { return m_Vertices; }
        const DynamicArray<MeshVertex>& GetVertices() const { return m_Vertices; }
        DynamicArray<MeshMaterial>& GetMaterials() { return m_Materials; }
        const DynamicArray<MeshMaterial>& GetMaterials() const { return m_Materials; }
        DynamicArray<MeshTriangle>& GetTriangles() { return m_Triangles; }
        const DynamicArray<MeshTriangle>& GetTriangles() const { return m_Triangles; }
        DynamicArray<MeshPoint>& GetPoints() { return m_Points; }
        const DynamicArray<MeshPoint>& GetPoints() const { return m_Points; }
        const VertexIndexVector& GetCachedVertexIndices(Direction::Enum direction) const;

    private:
        // The bounding values and the four lists, the same for both directions.
        template <class IO>
        void TransferContents(IO& io);
        // A cached direction list.
        static void TransferIndexList(ArchiveReader& io, const char16_t* countKey, VertexIndexVector& list);
        static void TransferIndexList(ArchiveWriter& io, const char16_t* countKey, VertexIndexVector& list);
        void UpdateBoundingValues();
        void ReportBadTriangleOnce(int triangleIndex, uint32_t vertexIndex) const;

        bool isLoaded = false;
        bool m_HasLoadFailed = false;
        uint32_t m_CheckSum = 0;
        FixedString<256> m_FileName;
        bool m_HasValidTangents = false;
        DynamicArray<MeshVertex> m_Vertices;
        DynamicArray<MeshMaterial> m_Materials;
        DynamicArray<MeshTriangle> m_Triangles;
        DynamicArray<MeshPoint> m_Points;
        float m_BoundingRadius = -1.0f;
        Vector3 m_MaxBoundingExtents;
        Vector3 m_MinBoundingExtents;
        FixedArray<VertexIndexVector, Direction::EnumSize> m_CachedVertexIndices;
        Vector3 m_Size;
        Vector3 m_Center;
        Vector3 m_HalfSize;
        MeshPoint m_DefaultPoint;
        // Set by Read, so a load can tell that the file held the object.
        bool m_HasBeenRead = false;
        // Users of the triangles report the first bad one only.
        mutable bool m_HasReportedBadTriangle = false;
    };
}
