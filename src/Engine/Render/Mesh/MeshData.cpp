#include "Engine/Render/Mesh/MeshData.h"

#include "Engine/Archive/ArchiveFileWriter.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Engine/Archive/ArchiveFixedField.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Math/IntersectionResult.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/PrimitiveIntersector.h"
#include "Engine/Math/Ray.h"
#include "Engine/String/String.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <utility>

namespace Kvar
{
    namespace
    {
        const Vector3 DIRECTION_AXES[Direction::EnumSize] = {
            Vector3(0.0f, 1.0f, 0.0f),  // UP
            Vector3(0.0f, -1.0f, 0.0f), // DOWN
            Vector3(-1.0f, 0.0f, 0.0f), // LEFT
            Vector3(1.0f, 0.0f, 0.0f),  // RIGHT
            Vector3(0.0f, 0.0f, 1.0f),  // FRONT
            Vector3(0.0f, 0.0f, -1.0f), // BACK
        };

        // Whether a normal is within CACHED_DIRECTION_MAX_ANGLE of an axis,
        // decided as arccos(clamped dot) <= limit, without an arccos per
        // vertex. The arccos falls as the dot rises, so the test is dot >=
        // the smallest dot that passes; that dot is found once, by bisection
        // over the float values with the same arccos. Dots within a few units
        // in the last place of it are still decided by the arccos itself,
        // which keeps the answer exact even where the library's arccos is not
        // strictly monotonic.
        class DirectionAngleTest
        {
        public:
            DirectionAngleTest()
            {
                // Float bit patterns order like the values in [0, 1]; the
                // limit's cosine is about 0.38.
                uint32_t low = std::bit_cast<uint32_t>(0.0f);
                uint32_t high = std::bit_cast<uint32_t>(1.0f);
                while (high - low > 1)
                {
                    const uint32_t middle = low + (high - low) / 2;
                    if (Passes(std::bit_cast<float>(middle)))
                    {
                        high = middle;
                    }
                    else
                    {
                        low = middle;
                    }
                }
                m_NearBelow = std::bit_cast<float>(high - NEAR_STEPS);
                m_NearAbove = std::bit_cast<float>(high + NEAR_STEPS);
            }

            bool IsWithin(float dot) const
            {
                if (dot >= m_NearAbove)
                {
                    return true;
                }
                if (!(dot > m_NearBelow)) // NaN too: its arccos is NaN, which passes no limit
                {
                    return false;
                }
                return Passes(dot);
            }

        private:
            static constexpr uint32_t NEAR_STEPS = 64;

            static bool Passes(float dot)
            {
                return std::acos(Math::Clamp(dot, -1.0f, 1.0f)) <= MeshData::CACHED_DIRECTION_MAX_ANGLE;
            }

            float m_NearBelow = 0.0f;
            float m_NearAbove = 0.0f;
        };

        // The sort key of a cached list entry: the key's bits above the vertex
        // index. A non-negative float's bits order like its value, so one
        // integer sort orders by key and then by index, which also fixes the
        // order of equal keys; a NaN key (from a NaN position) sorts last
        // instead of breaking the sort.
        uint64_t MakeSortEntry(float key, int vertexIndex)
        {
            return (uint64_t(std::bit_cast<uint32_t>(std::fabs(key))) << 32) | uint32_t(vertexIndex);
        }

        int SortEntryVertex(uint64_t entry) { return int(uint32_t(entry)); }

        // Sorts entries made in vertex order by their key: a stable radix sort
        // on the key's four bytes, lowest first, so equal keys keep vertex
        // order, as a sort of the whole entries would give. Bytes that every
        // entry shares are passed over. The result ends in first or in spare,
        // whichever is returned.
        uint64_t* SortEntries(uint64_t* first, uint64_t* last, uint64_t* spare)
        {
            const size_t count = size_t(last - first);
            // The four bytes' counts in one pass over the entries, not one
            // pass each: a count does not depend on the entries' order.
            size_t counts[4][256] = {};
            for (size_t i = 0; i < count; ++i)
            {
                const uint32_t key = uint32_t(first[i] >> 32);
                ++counts[0][key & 0xFF];
                ++counts[1][(key >> 8) & 0xFF];
                ++counts[2][(key >> 16) & 0xFF];
                ++counts[3][key >> 24];
            }
            uint64_t* from = first;
            uint64_t* to = spare;
            for (int byte = 0; byte < 4; ++byte)
            {
                const int shift = 32 + 8 * byte;
                size_t* const buckets = counts[byte];
                if (count == 0 || buckets[(from[0] >> shift) & 0xFF] == count)
                {
                    continue;
                }
                size_t position = 0;
                for (int bucket = 0; bucket < 256; ++bucket)
                {
                    const size_t size = buckets[bucket];
                    buckets[bucket] = position;
                    position += size;
                }
                for (size_t i = 0; i < count; ++i)
                {
                    to[buckets[(from[i] >> shift) & 0xFF]++] = from[i];
                }
                std::swap(from, to);
            }
            return from;
        }
    }

    namespace
    {
        // The lists keep plain records (no virtual table); a file's item is an object (a vertex's with
        // a colour nobody keeps), read into a scratch record (its count bounded as every counted field's),
        // so the list's block is never constructed. File archives take the tables below, which list the
        // values as MeshArchivableVertex's and MeshArchivableTriangle's Transfer do; others the record.
        using Field = ArchiveFixedField;
        constexpr Field VERTEX_FIELDS[] = {
            Field::Make(Field::Kind::Vector3, u"Position", offsetof(MeshVertex, m_Position)),
            Field::Make(Field::Kind::Vector3, u"Normal", offsetof(MeshVertex, m_Normal)),
            Field::Make(Field::Kind::Vector3, u"Tangent", offsetof(MeshVertex, m_Tangent)),
            Field::Make(Field::Kind::Color, u"Color", Field::DROPPED),
            Field::Make(Field::Kind::Float, u"U0", offsetof(MeshVertex, m_U0)),
            Field::Make(Field::Kind::Float, u"V0", offsetof(MeshVertex, m_V0)),
            Field::Make(Field::Kind::Float, u"U1", offsetof(MeshVertex, m_U1)),
            Field::Make(Field::Kind::Float, u"V1", offsetof(MeshVertex, m_V1)),
        };
        constexpr Field TRIANGLE_FIELDS[] = {
            Field::Make(Field::Kind::UnsignedInt, u"iVertex0", offsetof(MeshTriangle, iVertex0)),
            Field::Make(Field::Kind::UnsignedInt, u"iVertex1", offsetof(MeshTriangle, iVertex1)),
            Field::Make(Field::Kind::UnsignedInt, u"iVertex2", offsetof(MeshTriangle, iVertex2)),
            Field::Make(Field::Kind::UnsignedInt, u"iMaterial", offsetof(MeshTriangle, iMaterial)),
        };

        template <class Item>
        struct FixedFields;
        template <>
        struct FixedFields<MeshVertex>
        {
            static constexpr Field ITEM = Field::Make(Field::Kind::Object, u"Vertex", 0);
            static constexpr const Field* FIELDS = VERTEX_FIELDS;
            static constexpr int COUNT = int(std::size(VERTEX_FIELDS));
        };
        template <>
        struct FixedFields<MeshTriangle>
        {
            static constexpr Field ITEM = Field::Make(Field::Kind::Object, u"Triangle", 0);
            static constexpr const Field* FIELDS = TRIANGLE_FIELDS;
            static constexpr int COUNT = int(std::size(TRIANGLE_FIELDS));
        };

        template <class ArchivableItem, class Item>
        void TransferPlainList(ArchiveReader& io, const char16_t* countKey, DynamicArray<Item>& list)
        {
            using Fields = FixedFields<Item>;
            Archive& archive = io.GetArchive();
            const int count = ArchiveCountedField::ReadCount(archive, countKey,
                                                             ArchiveCountedField::SMALLEST_ITEM_BYTES<ArchivableItem>,
                                                             ArchiveCountedField::SMALLEST_ITEM_LINES<ArchivableItem>,
                                                             Fields::ITEM.label);
            list.SetSizeForOverwrite(count > 0 ? count : 0);
            auto* const file = dynamic_cast<FileArchive*>(&archive);
            for (Item& slot : list)
            {
                ArchivableItem item;
                if (file != nullptr)
                {
                    file->ReadFixedItem(Fields::ITEM, Fields::FIELDS, Fields::COUNT, static_cast<Item*>(&item));
                }
                else
                {
                    archive.ReadObject(Fields::ITEM.label, item);
                }
                ArchiveCountedField::CheckItemFound(archive, Fields::ITEM.label);
                slot = item;
            }
        }

        template <class ArchivableItem, class Item>
        void TransferPlainList(ArchiveWriter& io, const char16_t* countKey, DynamicArray<Item>& list)
        {
            using Fields = FixedFields<Item>;
            ArchiveCountedField::WriteCount(io.GetArchive(), countKey, list.Size());
            auto* const file = dynamic_cast<FileArchive*>(&io.GetArchive());
            for (const Item& plain : list)
            {
                if (file != nullptr)
                {
                    file->WriteFixedItem(Fields::ITEM, Fields::FIELDS, Fields::COUNT, &plain);
                }
                else
                {
                    ArchivableItem item(plain);
                    io.GetArchive().WriteObject(Fields::ITEM.label, item);
                }
            }
        }
    }

    void MeshPoint::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
        // What the file says, not a fault of the code: rows swapped or
        // scaled turn what is attached at the point, and the game takes the
        // frame as it stands. A missing orientation is reported as missing.
        if (!archive.WasValueMissing() && !m_Orientation.IsLeftHandAndNormalized())
        {
            ArchiveValueReport::Report(archive, u"Orientation",
                                       u"Mesh point orientation is not a left-handed frame of unit rows (kept as "
                                       u"read).");
        }
    }

    void MeshMaterial::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
        FixedString<256> name;
        FixedString<256> baseName;
        FileSystem::RemoveFolder(name, m_TeamColorTextureFileName.Get());
        FileSystem::RemoveExtension(baseName, name.Get());
        if (String::Compare(baseName.Get(), u"TeamLogo") == 0)
        {
            m_IsTeamLogo = true;
        }
    }

    bool MeshMaterial::HasAnyTexture() const
    {
        return !m_DiffuseTextureFileName.IsEmpty() || !m_SelfIlluminationTextureFileName.IsEmpty() ||
               !m_NormalTextureFileName.IsEmpty() || !m_DisplacementTextureFileName.IsEmpty() ||
               !m_TeamColorTextureFileName.IsEmpty();
    }

    MeshData::MeshData()
        : m_MaxBoundingExtents(-MathConst::FloatMax, -MathConst::FloatMax, -MathConst::FloatMax)
        , m_MinBoundingExtents(MathConst::FloatMax, MathConst::FloatMax, MathConst::FloatMax)
    {
        m_DefaultPoint.m_Orientation = Matrix33::Identity();
    }

    template <class IO>
    void MeshData::TransferContents(IO& io)
    {
        io.Bool(u"hasValidTangents", m_HasValidTangents);
        io.Float(u"BoundingRadius", m_BoundingRadius);
        io.Vector3(u"MaxBoundingExtents", m_MaxBoundingExtents);
        io.Vector3(u"MinBoundingExtents", m_MinBoundingExtents);
        io.Counted(u"NumMaterials", u"Material", m_Materials);
        io.Counted(u"NumPoints", u"Point", m_Points);
        TransferPlainList<MeshArchivableVertex>(io, u"NumVertices", m_Vertices);
        TransferPlainList<MeshArchivableTriangle>(io, u"NumTriangles", m_Triangles);
        for (int d = Direction::UP; d < Direction::EnumSize; ++d)
        {
            FixedString<64> countKey;
            String::Format(countKey, u"NumCachedVertexIndicesInDirection:%s", Direction::GetName(Direction::Enum(d)));
            TransferIndexList(io, countKey.Get(), m_CachedVertexIndices[d]);
        }
    }

    void MeshData::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        TransferContents(io);
        UpdateBoundingValues();
        m_HasBeenRead = true;
        // A bad triangle is reported where it is first known: here.
        m_HasReportedBadTriangle = false;
        const MeshTriangle* triangles = m_Triangles.GetData();
        for (int i = 0; i < m_Triangles.Size(); ++i)
        {
            const uint32_t worst = std::max({triangles[i].iVertex0, triangles[i].iVertex1, triangles[i].iVertex2});
            if (worst >= uint32_t(m_Vertices.Size()))
            {
                ReportBadTriangleOnce(i, worst);
                break;
            }
        }
    }

    void MeshData::Write(Archive& archive)
    {
        // The lists follow the triangles in the file; they depend on nothing
        // written before them, so they can be rebuilt up front.
        UpdateCachedVertexIndices();
        ArchiveWriter io{archive};
        TransferContents(io);
    }

    void MeshData::UpdateBoundingValues()
    {
        m_Size = m_MaxBoundingExtents - m_MinBoundingExtents;
        m_HalfSize = m_Size * 0.5f;
        m_Center = (m_MaxBoundingExtents + m_MinBoundingExtents) * 0.5f;
    }

    void MeshData::SetBoundingExtents(const Vector3& min, const Vector3& max)
    {
        m_MinBoundingExtents = min;
        m_MaxBoundingExtents = max;
        UpdateBoundingValues();
    }

    bool MeshData::LoadFromFile(const char16_t* path)
    {
        Verify(!isLoaded);
        isLoaded = true;
        m_HasLoadFailed = true;
        if (!Verify(path != NULL))
        {
            return false;
        }
        m_FileName = path;
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        FileArchive* archive = archives != NULL ? archives->OpenForRead(path, false) : nullptr;
        if (archive == nullptr)
        {
            return false;
        }
        m_HasBeenRead = false;
        archive->ReadObject(u"MeshData", *this);
        m_CheckSum = archive->GetCheckSum();
        // A text file without the "MeshData" object (reported as a missing
        // label) is no mesh file, however well the rest of it reads.
        const bool isWhole = archive->FinishRead() && m_HasBeenRead;
        archives->CloseArchive(archive);
        m_HasLoadFailed = !isWhole;
        return isWhole;
    }

    bool MeshData::SaveToFile(ArchiveForm form, const char16_t* path)
    {
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        return archives != NULL && ArchiveFileWriter::WriteObject(*archives, path, form, u"MeshData", *this, false);
    }

    void MeshData::UpdateCachedVertexIndices()
    {
        static const DirectionAngleTest s_AngleTest;
        const int vertexCount = m_Vertices.Size();
        const MeshVertex* vertices = m_Vertices.GetData();
        const float threshold = m_BoundingRadius * 0.01f;
        // The lists each vertex belongs to, one bit per direction, found in
        // one pass over the vertices: each list then reads only the vertices
        // it takes, not the whole array again.
        static_assert(Direction::EnumSize <= 8);
        DynamicArray<uint8_t> directionBits;
        directionBits.SetSizeForOverwrite(vertexCount);
        uint8_t* const directions = directionBits.GetData();
        int listSizes[Direction::EnumSize] = {};
        for (int i = 0; i < vertexCount; ++i)
        {
            uint8_t bits = 0;
            for (int d = Direction::UP; d < Direction::EnumSize; ++d)
            {
                const bool isWithin = s_AngleTest.IsWithin(Vector3::Dot(vertices[i].m_Normal, DIRECTION_AXES[d]));
                bits |= isWithin ? uint8_t(1u << d) : 0;
                listSizes[d] += isWithin ? 1 : 0;
            }
            directions[i] = bits;
        }
        // Two scratch blocks for all six lists, as large as the longest list
        // (on a closed hull about a third of the vertices, each vertex being
        // in two lists or so): the entries of the list being built, sorted
        // (through the spare block), then thinned in place.
        const int longestList = *std::max_element(listSizes, listSizes + Direction::EnumSize);
        DynamicArray<uint64_t> entries;
        entries.SetSizeForOverwrite(longestList);
        DynamicArray<uint64_t> spare;
        spare.SetSizeForOverwrite(longestList);
        for (int d = Direction::UP; d < Direction::EnumSize; ++d)
        {
            // The sweep axis: z for the four side directions, x for the two ends.
            const bool sweepsAlongX = d == Direction::FRONT || d == Direction::BACK;
            const uint8_t bit = uint8_t(1u << d);
            uint64_t* first = entries.GetData();
            uint64_t* last = first;
            for (int i = 0; i < vertexCount; ++i)
            {
                if ((directions[i] & bit) != 0)
                {
                    const Vector3& p = vertices[i].m_Position;
                    *last++ = MakeSortEntry(m_BoundingRadius - (sweepsAlongX ? p.x : p.z), i);
                }
            }
            uint64_t* const sorted = SortEntries(first, last, spare.GetData());
            last = sorted + (last - first);
            first = sorted;

            // Thinning: an entry close to the last one kept (starting from
            // vertex 0, the mesh's first vertex, whether or not it is in the
            // list) adds nothing and goes. The entry that is the reference
            // itself stays.
            int reference = 0;
            uint64_t* kept = first;
            for (const uint64_t* entry = first; entry != last; ++entry)
            {
                // In key order the vertices lie all over the array: the one a
                // few entries on is fetched while this one is compared.
                constexpr ptrdiff_t AHEAD = 8;
                if (last - entry > AHEAD)
                {
                    __builtin_prefetch(&vertices[SortEntryVertex(entry[AHEAD])]);
                }
                const int vertex = SortEntryVertex(*entry);
                if (vertex != reference)
                {
                    // GetLength's root without its errno check: a sum of
                    // squares is never negative.
                    const float distance =
                        std::sqrt((vertices[vertex].m_Position - vertices[reference].m_Position).GetLengthSquared());
                    if (distance < threshold)
                    {
                        continue;
                    }
                    reference = vertex;
                }
                *kept++ = *entry;
            }

            // The block the list was read into is refilled when it holds the
            // new list: a mesh read from a binary file (whose lists are as
            // long) writes no fresh pages for them. Otherwise a block of the
            // list's own length: each written page of a fresh block costs a
            // fault, and on a closed hull the list is a third of the vertices.
            VertexIndexVector& list = m_CachedVertexIndices[d];
            const int keptCount = int(kept - first);
            if (list.GetMaxSize() >= keptCount && keptCount > 0)
            {
                list.Clear();
            }
            else
            {
                list.SetMaxSize(keptCount, false);
            }
            for (const uint64_t* entry = first; entry != kept; ++entry)
            {
                list.Add(SortEntryVertex(*entry));
            }
        }
    }

    bool MeshData::HasAnyTexture() const
    {
        for (const MeshMaterial& material : m_Materials)
        {
            if (material.HasAnyTexture())
            {
                return true;
            }
        }
        return false;
    }

    bool MeshData::IsTriangleValid(int triangleIndex) const
    {
        const MeshTriangle& triangle = m_Triangles[triangleIndex];
        const uint32_t vertexCount = uint32_t(m_Vertices.Size());
        const uint32_t worst = std::max({triangle.iVertex0, triangle.iVertex1, triangle.iVertex2});
        if (worst < vertexCount)
        {
            return true;
        }
        ReportBadTriangleOnce(triangleIndex, worst);
        return false;
    }

    void MeshData::ReportBadTriangleOnce(int triangleIndex, uint32_t vertexIndex) const
    {
        if (m_HasReportedBadTriangle)
        {
            return;
        }
        m_HasReportedBadTriangle = true;
        ReportError(u"Mesh (%s): triangle %d names vertex %u of %d. Triangles naming a vertex past the end are "
                    u"skipped.\n",
                    m_FileName, triangleIndex, vertexIndex, m_Vertices.Size());
    }

    bool MeshData::IntersectRay(const Ray& ray, float* pDistance, int* pTriangleIndex) const
    {
        const MeshVertex* vertices = m_Vertices.GetData();
        bool isHit = false;
        for (int i = 0; i < m_Triangles.Size(); ++i)
        {
            if (!IsTriangleValid(i))
            {
                continue;
            }
            const MeshTriangle& triangle = m_Triangles.GetData()[i];
            IntersectionResult<1> result;
            if (!PrimitiveIntersector::RayTriangle(ray, vertices[triangle.iVertex0].m_Position,
                                                   vertices[triangle.iVertex1].m_Position,
                                                   vertices[triangle.iVertex2].m_Position, &result))
            {
                continue;
            }
            if (pDistance == NULL)
            {
                return true;
            }
            const float distance = result.m_IntersectionPoints[0];
            if (!isHit || distance < *pDistance)
            {
                *pDistance = distance;
                if (pTriangleIndex != NULL)
                {
                    *pTriangleIndex = i;
                }
            }
            isHit = true;
        }
        return isHit;
    }

    const MeshPoint& MeshData::GetPoint(int index) const
    {
        const int meshPointIndex = index;
        if (!Verify(meshPointIndex >= 0) || index >= m_Points.Size())
        {
            return m_DefaultPoint;
        }
        return m_Points[index];
    }

    const MeshData::VertexIndexVector& MeshData::GetCachedVertexIndices(Direction::Enum direction) const
    {
        return m_CachedVertexIndices[int(direction)];
    }

    // Kept below the file's checks, whose reports give their line numbers.
    void MeshData::TransferIndexList(ArchiveReader& io, const char16_t* countKey, VertexIndexVector& list)
    {
        io.Counted(countKey, u"Index", list);
    }

    void MeshData::TransferIndexList(ArchiveWriter& io, const char16_t* countKey, VertexIndexVector& list)
    {
        // A file archive writes the items in one call, which looks at the item key once.
        auto* const file = dynamic_cast<FileArchive*>(&io.GetArchive());
        if (file == nullptr)
        {
            io.Counted(countKey, u"Index", list);
            return;
        }
        ArchiveCountedField::WriteCount(*file, countKey, list.Size());
        file->WriteUnsignedInts(u"Index", list.Begin(), list.Size());
    }
}
