#pragma once
// The records a mesh file is made of: vertices, triangles, named points and
// materials. MeshData (MeshData.h) holds them in lists; Mesh names them
// Mesh::Vertex, Mesh::Triangle and so on.

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Kvar
{
    // Thirteen floats, the layout the graphics device takes unchanged, so a
    // mesh's vertices are one block that is copied as it stands.
    struct MeshVertex
    {
        Vector3 m_Position;
        Vector3 m_Normal;
        Vector3 m_Tangent;
        float m_U0 = 0.0f;
        float m_V0 = 0.0f;
        float m_U1 = 0.0f;
        float m_V1 = 0.0f;
    };
    static_assert(sizeof(MeshVertex) == 52, "the device's vertex layout is 52 bytes");

    // One vertex on its way to or from a file. Files carry a "Color" item
    // that no vertex keeps: it is read and dropped, and written as 0.
    class MeshArchivableVertex : public MeshVertex, public Archivable
    {
    public:
        MeshArchivableVertex() = default;
        explicit MeshArchivableVertex(const MeshVertex& vertex) : MeshVertex(vertex) {}

        void Read(Archive& archive) override
        {
            ArchiveReader io{archive};
            Transfer(io);
        }
        void Write(Archive& archive) override
        {
            ArchiveWriter io{archive};
            Transfer(io);
        }

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            io.Vector3(u"Position", m_Position);
            io.Vector3(u"Normal", m_Normal);
            io.Vector3(u"Tangent", m_Tangent);
            // Written from a fresh colour (all 0), read into one that is dropped.
            Color unusedColor;
            io.Color(u"Color", unusedColor);
            io.Float(u"U0", m_U0);
            io.Float(u"V0", m_V0);
            io.Float(u"U1", m_U1);
            io.Float(u"V1", m_V1);
        }
    };

    // Three vertex indices and a material index. The file does not promise
    // that they are in range: every user checks the vertex indices against
    // the vertex count (MeshData::IsTriangleValid). Plain data, like the
    // vertex: a mesh's triangles are one block of 16-byte records.
    struct MeshTriangle
    {
        static constexpr uint32_t NO_INDEX = 0xFFFFFFFFu;

        uint32_t iVertex0 = NO_INDEX;
        uint32_t iVertex1 = NO_INDEX;
        uint32_t iVertex2 = NO_INDEX;
        uint32_t iMaterial = NO_INDEX;
    };
    static_assert(sizeof(MeshTriangle) == 16, "a triangle is four indices and nothing else");

    // One triangle on its way to or from a file.
    class MeshArchivableTriangle : public MeshTriangle, public Archivable
    {
    public:
        MeshArchivableTriangle() = default;
        explicit MeshArchivableTriangle(const MeshTriangle& triangle) : MeshTriangle(triangle) {}

        void Read(Archive& archive) override
        {
            ArchiveReader io{archive};
            Transfer(io);
        }
        void Write(Archive& archive) override
        {
            ArchiveWriter io{archive};
            Transfer(io);
        }

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            io.UnsignedInt(u"iVertex0", iVertex0);
            io.UnsignedInt(u"iVertex1", iVertex1);
            io.UnsignedInt(u"iVertex2", iVertex2);
            io.UnsignedInt(u"iMaterial", iMaterial);
        }
    };

    // A named place on the mesh (a weapon mount, a hangar) with its own
    // orientation. A new point has every number 0, orientation included;
    // only the mesh's default point has the identity.
    class MeshPoint : public Archivable
    {
    public:
        FixedString<256> m_Name;
        Vector3 m_Position;
        Matrix33 m_Orientation{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};

        // Reports an orientation that is not a left-handed orthonormal frame
        // and keeps it as read.
        void Read(Archive& archive) override;
        void Write(Archive& archive) override
        {
            ArchiveWriter io{archive};
            Transfer(io);
        }

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            io.String(u"DataString", m_Name);
            io.Vector3(u"Position", m_Position);
            io.Matrix33(u"Orientation", m_Orientation);
        }
    };

    // The textures and lighting colours of the triangles that name it.
    class MeshMaterial : public Archivable
    {
    public:
        FixedString<256> m_DiffuseTextureFileName;
        FixedString<256> m_SelfIlluminationTextureFileName;
        FixedString<256> m_NormalTextureFileName;
        FixedString<256> m_DisplacementTextureFileName;
        FixedString<256> m_TeamColorTextureFileName;
        Color m_Ambient;
        Color m_Diffuse;
        Color m_Specular;
        Color m_Emissive;
        float m_Glossiness = 0.0f;
        // Set by a read whose team colour texture is named "TeamLogo" (folder
        // and extension aside); such a material shows the team's logo, so
        // the renderer binds no team colour texture for it. A read never
        // clears it.
        bool m_IsTeamLogo = false;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override
        {
            ArchiveWriter io{archive};
            Transfer(io);
        }

        bool HasAnyTexture() const;

    private:
        // The file puts the diffuse colour before the ambient one.
        template <class IO>
        void Transfer(IO& io)
        {
            io.String(u"DiffuseTextureFileName", m_DiffuseTextureFileName);
            io.String(u"SelfIlluminationTextureFileName", m_SelfIlluminationTextureFileName);
            io.String(u"NormalTextureFileName", m_NormalTextureFileName);
            io.String(u"DisplacementTextureFileName", m_DisplacementTextureFileName);
            io.String(u"TeamColorTextureFileName", m_TeamColorTextureFileName);
            io.Color(u"Diffuse", m_Diffuse);
            io.Color(u"Ambient", m_Ambient);
            io.Color(u"Specular", m_Specular);
            io.Color(u"Emissive", m_Emissive);
            io.Float(u"Glossiness", m_Glossiness);
        }
    };

    // The least each record takes in a file (binary bytes with every string
    // empty; text lines: its label and one per value), so that the counts in
    // a mesh file are bounded by what the rest of the file can really hold;
    // a material is over 2.5 KB in memory.
    template <>
    inline constexpr int ArchiveCountedField::SMALLEST_ITEM_BYTES<MeshArchivableVertex> = 3 * 12 + 16 + 4 * 4;
    template <>
    inline constexpr int ArchiveCountedField::SMALLEST_ITEM_LINES<MeshArchivableVertex> = 1 + 8;
    template <>
    inline constexpr int ArchiveCountedField::SMALLEST_ITEM_BYTES<MeshArchivableTriangle> = 4 * 4;
    template <>
    inline constexpr int ArchiveCountedField::SMALLEST_ITEM_LINES<MeshArchivableTriangle> = 1 + 4;
    template <>
    inline constexpr int ArchiveCountedField::SMALLEST_ITEM_BYTES<MeshPoint> = 4 + 12 + 36;
    template <>
    inline constexpr int ArchiveCountedField::SMALLEST_ITEM_LINES<MeshPoint> = 1 + 2 + 4;
    template <>
    inline constexpr int ArchiveCountedField::SMALLEST_ITEM_BYTES<MeshMaterial> = 5 * 4 + 4 * 16 + 4;
    template <>
    inline constexpr int ArchiveCountedField::SMALLEST_ITEM_LINES<MeshMaterial> = 1 + 10;
}
