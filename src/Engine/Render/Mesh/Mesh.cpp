/*
 * Turns loaded mesh data into a device mesh with textures and draws it one material run at a time.
 * Render builds this data on first use through CreateRenderData, which makes the device mesh
 * before taking textures. The five texture lists run parallel to the materials, and the attribute
 * table says which material each run uses. ReleaseRenderData gives everything back and has to run
 * before the destructor, which checks that nothing is left.
 */
#include "Engine/Render/Mesh/Mesh.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/GraphicsDevice.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Render/PipelineEffect/PipelineEffect.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/Time/Timer.h"

#include <cstring>

namespace Kvar
{
    namespace
    {
        // The layout the device is told: position, normal, tangent, then two
        // pairs of texture coordinates.
        struct VertexElement
        {
            // Both members are in bytes from the start of a vertex.
            uint32_t offset;
            uint32_t size;
        };
        // Each element starts where the one before ends, for example 24 + 12 = 36 for the first
        // texture coordinates.
        constexpr VertexElement VERTEX_DECLARATION[] = {{0, 12}, {12, 12}, {24, 12}, {36, 8}, {44, 8}};

        // Takes the end of the last element, 44 + 8 = 52 bytes, so the entry with the highest
        // offset has to stay last.
        constexpr uint32_t GetDeclaredVertexSize()
        {
            const VertexElement& last = VERTEX_DECLARATION[std::size(VERTEX_DECLARATION) - 1];
            return last.offset + last.size;
        }

        // One counter for every mesh of the process.
        int s_NoVerticesWarningCount = 0;
        // Render asks for render data again on each call while there is none, so an empty mesh
        // could warn at every draw. The cap limits that output for all meshes together.
        constexpr int MAX_NO_VERTICES_WARNINGS = 100;
        bool s_HasCheckedVertexSize = false;

        // An attribute id that stands for no material; Render draws such a run without setting
        // parameters.
        constexpr uint32_t NO_ATTRIBUTE = 0xFFFFFFFFu;

        FileTexture* Unconst(const FileTexture* texture)
        {
            // The lists hold the system's textures; effects take them by
            // non-const pointer to count their requests.
            return const_cast<FileTexture*>(texture);
        }
    }

    Mesh::~Mesh()
    {
        Verify(m_RefCount == 0);
        Verify(m_DiffuseTexturePtrs.Size() == 0);
        Verify(m_SelfIlluminationTexturePtrs.Size() == 0);
        Verify(m_NormalTexturePtrs.Size() == 0);
        Verify(m_DisplacementTexturePtrs.Size() == 0);
        Verify(m_TeamColorTexturePtrs.Size() == 0);
        Verify(m_pD3DXMesh == NULL);
        Verify(m_pSHPRTBuffer == NULL);
        Verify(m_pAttributeTable == NULL);
        VerifyText(m_AttributeTableSize == 0, u"m_AttributeTableSize == 0UL");
        // Reported above. The device objects go all the same; the textures
        // are left to the texture system, which may already be gone at exit.
        ReleaseDeviceMesh();
    }

    // Leaves both pointers null and the size 0, so a second call does nothing. That matters
    // because the destructor calls it again after ReleaseRenderData.
    void Mesh::ReleaseDeviceMesh()
    {
        delete[] m_pAttributeTable;
        m_pAttributeTable = nullptr;
        m_AttributeTableSize = 0;
        if (m_pD3DXMesh != nullptr)
        {
            m_pD3DXMesh->Release();
            m_pD3DXMesh = nullptr;
        }
    }

    void Mesh::CreateRenderData()
    {
        // A call with render data already in place is reported, and the data is kept: the test
        // further down skips creation, which would otherwise overwrite the device mesh pointer.
        VerifyText(!HasInfoForRendering(), u"!HasInfoForRendering()");
        Timer<0> timer;
        timer.Start();
        if (m_Data.GetVertices().Size() == 0)
        {
            if (s_NoVerticesWarningCount < MAX_NO_VERTICES_WARNINGS)
            {
                ++s_NoVerticesWarningCount;
                KVAR_DEBUG_PRINT(u"Warning: Mesh (%s) has no vertices...\n", m_Data.GetFileName());
            }
            return;
        }
        // Without a device mesh nothing would draw the textures: none are taken.
        if (!HasInfoForRendering() && CreateDeviceMesh())
        {
            TakeTextures();
        }
        // Also reached when the device mesh could not be made, so the time of failed attempts is
        // counted; only the return for an empty mesh skips it.
        g_MeshSystem.AddRenderInfoTime(timer.GetElapsedTime());
    }

    // Returns true only once m_pD3DXMesh is set. The early exits leave the mesh and the attribute
    // table as they were, so a later call can try again, for instance when a device has appeared.
    bool Mesh::CreateDeviceMesh()
    {
        GraphicsDevice* device = g_Core.GetGraphicsDevice();
        if (device == nullptr)
        {
            return false;
        }
        const int vertexCount = m_Data.GetVertices().Size();
        if (vertexCount > MAX_RENDER_VERTEX_COUNT)
        {
            // Indices would wrap and join the wrong vertices.
            if (!m_HasReportedTooManyVertices)
            {
                // Render retries on each call, so the flag keeps this to one report per mesh.
                m_HasReportedTooManyVertices = true;
                ReportError(u"Mesh (%s) has %d vertices; 16-bit indices reach %d. It is not rendered.\n",
                            m_Data.GetFileName(), vertexCount, MAX_RENDER_VERTEX_COUNT);
            }
            return false;
        }
        VerifyText(m_pD3DXMesh == NULL, u"m_pD3DXMesh == NULL");
        if (!s_HasCheckedVertexSize)
        {
            // The declaration and the struct are both fixed at compile time, so one check serves
            // the whole process.
            s_HasCheckedVertexSize = true;
            VerifyText(GetDeclaredVertexSize() == sizeof(Vertex), u"vertexFormatSize == vertexStructSize");
        }

        // Triangles naming a vertex out of range are left out, as every
        // other user of the indices does.
        const int triangleCount = m_Data.GetTriangles().Size();
        // CreateMesh needs the final face count in advance. The copy loop below skips triangles by
        // the same test, so the two must stay alike: with 10 triangles of which 2 are invalid, 8
        // faces are allocated and 8 are written.
        uint32_t faceCount = 0;
        for (int i = 0; i < triangleCount; ++i)
        {
            faceCount += m_Data.IsTriangleValid(i) ? 1 : 0;
        }
        DeviceMesh* mesh = nullptr;
        if (!DirectXVerify(device->CreateMesh(faceCount, uint32_t(vertexCount), uint32_t(sizeof(Vertex)), &mesh)))
        {
            return false;
        }
        void* vertexData = nullptr;
        if (DirectXVerify(mesh->LockVertexBuffer(&vertexData)) && vertexData != nullptr)
        {
            uint8_t* bytes = static_cast<uint8_t*>(vertexData);
            for (int i = 0; i < vertexCount; ++i)
            {
                // Vertices are copied as raw bytes, so the order of the fields in Vertex has to
                // match the declared layout; the size check alone would not notice two swapped
                // fields.
                std::memcpy(bytes + size_t(i) * sizeof(Vertex), &m_Data.GetVertices()[i], sizeof(Vertex));
            }
            DirectXVerify(mesh->UnlockVertexBuffer());
        }
        void* indexData = nullptr;
        uint32_t* attributes = nullptr;
        if (DirectXVerify(mesh->LockIndexBuffer(&indexData)) && indexData != nullptr)
        {
            // The attribute buffer is locked inside the index lock because one loop fills both;
            // they are unlocked in reverse order.
            if (DirectXVerify(mesh->LockAttributeBuffer(&attributes)) && attributes != nullptr)
            {
                uint16_t* indices = static_cast<uint16_t*>(indexData);
                // Counts written faces rather than source triangles, so skipped ones leave no
                // hole. If triangle 1 of three is invalid, triangle 2 becomes face 1 and fills
                // indices 3 to 5.
                uint32_t face = 0;
                for (int i = 0; i < triangleCount; ++i)
                {
                    if (!m_Data.IsTriangleValid(i))
                    {
                        continue;
                    }
                    const Triangle& triangle = m_Data.GetTriangles()[i];
                    // The narrowing loses nothing: the vertex count was limited above, and
                    // IsTriangleValid lets through only indices within it.
                    indices[3 * face + 0] = uint16_t(triangle.iVertex0);
                    indices[3 * face + 1] = uint16_t(triangle.iVertex1);
                    indices[3 * face + 2] = uint16_t(triangle.iVertex2);
                    // The material index becomes the attribute id, which Render uses to find the
                    // material and its textures.
                    attributes[face] = triangle.iMaterial;
                    ++face;
                }
                DirectXVerify(mesh->UnlockAttributeBuffer());
            }
            DirectXVerify(mesh->UnlockIndexBuffer());
        }
        DirectXVerify(mesh->GenerateAdjacency(0.01f));
        DirectXVerify(mesh->Validate());
        // Tangents that came with the data are kept; they are computed only when the data has no
        // valid ones.
        if (!m_Data.HasValidTangents())
        {
            DirectXVerify(mesh->ComputeTangentFrame());
        }
        // Optimizing may reorder the faces into runs of one attribute, so the attribute table is
        // read only afterwards.
        DirectXVerify(mesh->OptimizeInplace());

        uint32_t tableSize = 0;
        // The first call, with a null table, only asks for the number of entries; the second fills
        // an array of that size.
        DirectXVerify(mesh->GetAttributeTable(nullptr, tableSize));
        VerifyText(tableSize > 0, u"m_AttributeTableSize > 0UL");
        if (tableSize > 0)
        {
            m_pAttributeTable = new DeviceAttributeRange[tableSize];
            DirectXVerify(mesh->GetAttributeTable(m_pAttributeTable, tableSize));
        }
        m_AttributeTableSize = tableSize;
        // The mesh now holds the reference from CreateMesh, and ReleaseDeviceMesh gives it back.
        m_pD3DXMesh = mesh;
        return true;
    }

    // Fills the five lists with one entry per material each, so that Render can index them by
    // attribute id. The lists must be empty on entry, or the new entries would land behind old
    // ones and no longer match their materials.
    void Mesh::TakeTextures()
    {
        TexturePtrVector* lists[] = {&m_DiffuseTexturePtrs, &m_SelfIlluminationTexturePtrs, &m_NormalTexturePtrs,
                                     &m_DisplacementTexturePtrs, &m_TeamColorTexturePtrs};
        // Same order as the lists above and the names below, since one index, kind, walks all
        // three. Changing the order in one alone would put textures into the wrong list.
        // Displacement and team colour have no quality option here and pass -1.
        const int qualitySettings[] = {m_Options.m_DiffuseQualitySetting, m_Options.m_SelfIlluminationQualitySetting,
                                       m_Options.m_NormalQualitySetting, -1, -1};
        const int materialCount = m_Data.GetMaterials().Size();
        for (TexturePtrVector* list : lists)
        {
            Verify(list->Size() == 0);
            list->SetMaxSize(materialCount, false);
        }
        for (int m = 0; m < materialCount; ++m)
        {
            const Material& material = m_Data.GetMaterials()[m];
            const FixedString<256>* names[] = {&material.m_DiffuseTextureFileName,
                                               &material.m_SelfIlluminationTextureFileName,
                                               &material.m_NormalTextureFileName, &material.m_DisplacementTextureFileName,
                                               &material.m_TeamColorTextureFileName};
            for (int kind = 0; kind < 5; ++kind)
            {
                const FileTexture* texture =
                    names[kind]->IsEmpty()
                        ? nullptr
                        : g_TextureSystem.GetMeshTexture(m_Options.m_TextureFlag, names[kind]->Get(),
                                                         qualitySettings[kind]);
                // Null is added as well, to keep the positions aligned: if material 0 has no
                // normal map, the normal texture of material 1 still sits at index 1.
                lists[kind]->Add(texture);
            }
        }
    }

    // Undoes CreateRenderData and needs the texture system to be still alive. The mesh stays
    // usable, as the next Render builds the data anew.
    void Mesh::ReleaseRenderData()
    {
        g_TextureSystem.ReleaseTextures(m_DiffuseTexturePtrs);
        g_TextureSystem.ReleaseTextures(m_SelfIlluminationTexturePtrs);
        g_TextureSystem.ReleaseTextures(m_NormalTexturePtrs);
        g_TextureSystem.ReleaseTextures(m_DisplacementTexturePtrs);
        g_TextureSystem.ReleaseTextures(m_TeamColorTexturePtrs);
        ReleaseDeviceMesh();
    }

    void Mesh::Render(PipelineEffect* pPipelineEffect)
    {
        if (!HasInfoForRendering())
        {
            CreateRenderData();
            // Still nothing after the attempt means there is no device, no vertices or too many of
            // them, or that the device refused the mesh; drawing is then skipped.
            if (!HasInfoForRendering())
            {
                return;
            }
        }
        const uint32_t materialCount = uint32_t(m_Data.GetMaterials().Size());
        // One draw per table entry. A null effect is allowed: the runs are then drawn without any
        // parameters being set here.
        for (unsigned int i = 0; i < m_AttributeTableSize; ++i)
        {
            const uint32_t attributeID = m_pAttributeTable[i].attributeId;
            // An id past the materials has no parameters to give: the run is
            // drawn with those of the run before.
            if (pPipelineEffect != nullptr && attributeID != NO_ATTRIBUTE && attributeID < materialCount)
            {
                const int a = int(attributeID);
                const Material& material = m_Data.GetMaterials()[a];
                // Only a check: a ship material without a self-illumination texture is reported,
                // and the run is drawn with null in its place.
                VerifyText(pPipelineEffect != g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::GS_SHIP) ||
                               m_SelfIlluminationTexturePtrs[a] != NULL,
                           u"pPipelineEffect != g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::GS_SHIP) "
                           u"|| m_SelfIlluminationTexturePtrs.At(attributeID) != NULL");
                pPipelineEffect->SetTexture(PipelineEffectParam::g_TextureDiffuse0, Unconst(m_DiffuseTexturePtrs[a]));
                pPipelineEffect->SetTexture(PipelineEffectParam::g_TextureSelfIllumination,
                                            Unconst(m_SelfIlluminationTexturePtrs[a]));
                pPipelineEffect->SetTexture(PipelineEffectParam::g_TextureNormal, Unconst(m_NormalTexturePtrs[a]));
                // A team logo material gets no team colour texture here, even when its list entry
                // holds one.
                pPipelineEffect->SetTexture(PipelineEffectParam::g_TextureTeamColor,
                                            material.m_IsTeamLogo ? nullptr : Unconst(m_TeamColorTexturePtrs[a]));
                pPipelineEffect->SetColor(PipelineEffectParam::g_MaterialAmbient, material.m_Ambient);
                pPipelineEffect->SetColor(PipelineEffectParam::g_MaterialDiffuse, material.m_Diffuse);
                pPipelineEffect->SetColor(PipelineEffectParam::g_MaterialSpecular, material.m_Specular);
                pPipelineEffect->SetColor(PipelineEffectParam::g_MaterialEmmisive, material.m_Emissive);
                pPipelineEffect->SetFloat(PipelineEffectParam::g_MaterialGlossiness, material.m_Glossiness);
                // Effect parameters changed within an active pass reach the device only when
                // committed, so this has to come before DrawSubset.
                pPipelineEffect->CommitChanges();
            }
            DirectXVerify(m_pD3DXMesh->DrawSubset(attributeID));
        }
    }

    // Reads only the mesh data, so it works without a device mesh or textures.
    void Mesh::DrawPoints(float scale) const
    {
        const Color red(1.0f, 0.0f, 0.0f, 1.0f);
        const Color green(0.0f, 1.0f, 0.0f, 1.0f);
        const Color blue(0.0f, 0.0f, 1.0f, 1.0f);
        for (const Point& point : m_Data.GetPoints())
        {
            g_Prim3D.DrawAxes(point.m_Position, point.m_Orientation, red, green, blue, scale);
        }
    }

    void Mesh::DrawTriangle(int triangleIndex, const Color& color) const
    {
        // An index outside the triangle list is reported, while a triangle that names a missing
        // vertex is skipped silently, as in CreateDeviceMesh.
        if (!Verify(triangleIndex >= 0 && triangleIndex < m_Data.GetTriangles().Size()) ||
            !m_Data.IsTriangleValid(triangleIndex))
        {
            return;
        }
        const Triangle& triangle = m_Data.GetTriangles()[triangleIndex];
        const Vector3& a = m_Data.GetVertices()[int(triangle.iVertex0)].m_Position;
        const Vector3& b = m_Data.GetVertices()[int(triangle.iVertex1)].m_Position;
        const Vector3& c = m_Data.GetVertices()[int(triangle.iVertex2)].m_Position;
        g_Prim3D.AddLine(a, b, color, color);
        g_Prim3D.AddLine(b, c, color, color);
        g_Prim3D.AddLine(c, a, color, color);
    }
}
