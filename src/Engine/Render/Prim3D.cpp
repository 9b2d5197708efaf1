/*
 * Collects coloured, textured lines, triangles and quads in 3D, draws them in batches through a
 * pipeline effect, and draws simple meshes with an effect of their own. Start chooses the
 * primitive type and the effect, the Add methods supply geometry, and Stop draws what is left.
 * Lines and triangles go straight into the vertex buffer, whereas quads wait in m_Quads until
 * FlushQuads writes them; Draw then runs the buffers through each pass and empties them.
 * m_IsEnabled is set by a reset that created both buffers and cleared when the device is lost, and
 * while it is false the drawing calls return early.
 */
#include "Engine/Render/Prim3D.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/GraphicsDevice.h"
#include "Engine/Render/PipelineEffect/PipelineEffect.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"

namespace Kvar
{
    namespace
    {
        // The position is stored untransformed. The matrix that Start gives to the effect takes it
        // to the screen.
        void WriteVertex(Prim3DVertex& vertex, const Vector3& position, uint32_t color, float u, float v)
        {
            vertex.x = position.x;
            vertex.y = position.y;
            vertex.z = position.z;
            vertex.diffuse = color;
            vertex.u = u;
            vertex.v = v;
        }

        // Takes the pointer by reference so that the member itself becomes null. Releasing twice
        // then does nothing, and the checks in the destructor and in OnDeviceCreated hold.
        void ReleaseMesh(DeviceMesh*& mesh)
        {
            if (mesh != nullptr)
            {
                mesh->Release();
                mesh = nullptr;
            }
        }
    }

    // Frees nothing: the meshes must already have been released by OnDeviceDestroyed.
    Prim3D::~Prim3D()
    {
        VerifyText(m_pSphereMesh == nullptr, u"m_pSphereMesh == NULL");
        VerifyText(m_pCylinderMesh == nullptr, u"m_pCylinderMesh == NULL");
        VerifyText(m_pBoxMesh == nullptr, u"m_pBoxMesh == NULL");
    }

    // Begins the effect but opens no pass, because Draw opens and closes every pass for each
    // batch. The matrix handed over is the one m_WorldViewProjection holds at this moment.
    void Prim3D::Start(Primative::Enum kind, int pipelineEffectId, Texture* texture)
    {
        if (!m_IsEnabled)
        {
            return;
        }
        VerifyText(m_CurrentPrimativeType == Primative::NONE, u"m_CurrentPrimativeType == Primative::NONE");
        // Stored before the effect is looked up, so that Stop can tell a batch whose effect was
        // not found from a Stop that had no Start.
        m_CurrentPrimativeType = kind;
        VerifyText(m_pCurrentPrimativePipelineEffect == nullptr, u"m_pCurrentPrimativePipelineEffect == NULL");
        m_pCurrentPrimativePipelineEffect = g_PipelineEffectSystem.GetPipelineEffectPtr(pipelineEffectId);
        if (m_pCurrentPrimativePipelineEffect == nullptr)
        {
            return;
        }
        PipelineEffect& effect = *m_pCurrentPrimativePipelineEffect;
        effect.Begin();
        effect.SetMatrix(PipelineEffectParam::g_WorldViewProjection, m_WorldViewProjection);
        // Only the first texture is set here. A second one goes in through SetTextures.
        effect.SetTexture(PipelineEffectParam::g_TextureDiffuse0, texture);
        effect.CommitChanges();
    }

    void Prim3D::Stop()
    {
        if (!m_IsEnabled)
        {
            return;
        }
        // The quads have to be in the buffers before Draw, and Draw needs both the effect and the
        // primitive type, so these are cleared only afterwards.
        FlushQuads();
        Draw();
        if (m_pCurrentPrimativePipelineEffect != nullptr)
        {
            m_pCurrentPrimativePipelineEffect->End();
            m_pCurrentPrimativePipelineEffect = nullptr;
        }
        else if (m_CurrentPrimativeType == Primative::NONE)
        {
            // A batch started with an id that names no effect was reported
            // then; only a stop without a start is reported here.
            VerifyText(false, u"m_pCurrentPrimativePipelineEffect != NULL");
        }
        VerifyText(m_CurrentPrimativeType != Primative::NONE, u"m_CurrentPrimativeType != Primative::NONE");
        m_CurrentPrimativeType = Primative::NONE;
    }

    void Prim3D::SetTextures(Texture* texture, Texture* secondTexture)
    {
        if (!m_IsEnabled)
        {
            return;
        }
        // What was added so far belongs to the old textures, so it is written and drawn before the
        // effect gets the new ones.
        FlushQuads();
        Draw();
        if (m_pCurrentPrimativePipelineEffect != nullptr)
        {
            m_pCurrentPrimativePipelineEffect->SetTexture(PipelineEffectParam::g_TextureDiffuse0, texture);
            m_pCurrentPrimativePipelineEffect->SetTexture(PipelineEffectParam::g_TextureDiffuse1, secondTexture);
            m_pCurrentPrimativePipelineEffect->CommitChanges();
        }
    }

    void Prim3D::StartQuads(Texture* texture)
    {
        PipelineEffect* beam = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::BEAM_ADDITIVE);
        // Set before Start, so the matrix is in the effect when the first batch is drawn. The
        // parameter is tested first, and an effect without it is used as it is.
        if (beam != nullptr && beam->HasParam(PipelineEffectParam::g_TextureUVTransform))
        {
            beam->SetMatrix(PipelineEffectParam::g_TextureUVTransform, m_BeamTransform);
        }
        // The type is a triangle list because FlushQuads writes each quad as two indexed
        // triangles.
        Start(Primative::TRIANGLE_LIST, PipelineEffectID::BEAM_ADDITIVE, texture);
    }

    // Must be called before locking. If the request does not fit beside what is already there, the
    // batch so far is drawn with the current effect and textures and the buffers are emptied. A
    // request larger than a whole buffer cannot be met this way, and the checks below report it.
    void Prim3D::MakeRoom(int numVertices, int numIndices)
    {
        if (numVertices > m_VertexBuffer.GetVerticesAvailableCount() ||
            numIndices > m_IndexBuffer.GetIndicesAvailableCount())
        {
            Draw();
        }
        VerifyText(numVertices <= m_VertexBuffer.GetVerticesAvailableCount(),
                   u"numVertices <= m_VertexBuffer.GetVerticesAvailableCount()");
        VerifyText(numIndices <= m_IndexBuffer.GetIndicesAvailableCount(),
                   u"numIndices <= m_IndexBuffer.GetIndicesAvailableCount()");
    }

    void Prim3D::AddLine(const Vector3& from, const Vector3& to, const Color& fromColor, const Color& toColor)
    {
        if (!m_IsEnabled)
        {
            return;
        }
        VerifyText(m_CurrentPrimativeType == Primative::LINE, u"m_CurrentPrimativeType == Primative::LINE");
        // Lines use no indices, so only vertices are asked for. Every line brings its own two
        // vertices, and a batch can therefore be split between any two lines without changing the
        // picture.
        MakeRoom(2, 0);
        if (Prim3DVertex* vertices = m_VertexBuffer.Lock(2))
        {
            WriteVertex(vertices[0], from, fromColor.GetPacked(), 0.0f, 0.0f);
            WriteVertex(vertices[1], to, toColor.GetPacked(), 0.0f, 0.0f);
        }
        // The lock state is asked for separately from the returned pointer, so a buffer that was
        // locked without giving memory is still unlocked.
        if (m_VertexBuffer.IsLocked())
        {
            m_VertexBuffer.Unlock();
        }
    }

    void Prim3D::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color)
    {
        if (!m_IsEnabled)
        {
            return;
        }
        MakeRoom(3, 0);
        if (Prim3DVertex* vertices = m_VertexBuffer.Lock(3))
        {
            const uint32_t packed = color.GetPacked();
            // The texture coordinates (0, 0), (1, 0) and (1, 1) put one half of the texture, cut
            // along its diagonal, on the triangle.
            WriteVertex(vertices[0], a, packed, 0.0f, 0.0f);
            WriteVertex(vertices[1], b, packed, 1.0f, 0.0f);
            WriteVertex(vertices[2], c, packed, 1.0f, 1.0f);
        }
        if (m_VertexBuffer.IsLocked())
        {
            m_VertexBuffer.Unlock();
        }
    }

    // Only copies the quad into the cache; nothing reaches the buffers until FlushQuads. Corners 0
    // and 1 take the top colour and corners 2 and 3 the bottom one, so the corners must be given
    // in order round the quad.
    void Prim3D::AddQuad(const Vector3 corners[4], const Color& topColor, const Color& bottomColor,
                         const TextureQuad& texCoords)
    {
        if (!m_IsEnabled)
        {
            return;
        }
        if (m_Quads.IsFull())
        {
            if (!m_HasReportedFullCache)
            {
                m_HasReportedFullCache = true;
                KVAR_DEBUG_PRINT(u"*** Prim3D has run out of cache space for rectangles ***\n");
            }
            // A full cache ends the batch so far, as a change of textures
            // does; what follows starts on empty buffers.
            FlushQuads();
            Draw();
        }
        Prim3DQuad& quad = m_Quads.AddEmpty();
        for (int i = 0; i < 4; ++i)
        {
            quad.corners[i] = corners[i];
            quad.texCoords[i] = texCoords.corners[i];
        }
        quad.topColor = topColor;
        quad.bottomColor = bottomColor;
    }

    // Draws one line along each row of the orientation, so it needs a batch started for lines.
    // With the identity, origin (1, 2, 3) and length 2, the lines end at (3, 2, 3), (1, 4, 3) and
    // (1, 2, 5).
    void Prim3D::DrawAxes(const Vector3& origin, const Matrix33& orientation, const Color& color0,
                          const Color& color1, const Color& color2, float length)
    {
        const Color* colors[3] = {&color0, &color1, &color2};
        for (int k = 0; k < 3; ++k)
        {
            AddLine(origin, origin + length * orientation.GetRow(k), *colors[k], *colors[k]);
        }
    }

    // Moves the cached quads into the buffers without drawing them, so callers follow it with
    // Draw. Ten quads take 40 vertices and 60 indices.
    void Prim3D::FlushQuads()
    {
        const int count = m_Quads.Size();
        if (count > 0)
        {
            MakeRoom(4 * count, 6 * count);
            // Taken after MakeRoom, which may have emptied the buffers, and before the lock, so
            // that it is the position of the first new vertex. If 8 vertices are already in use,
            // the first quad's indices are 8, 9, 10, 10, 11, 8.
            int b = m_VertexBuffer.GetVerticesUsedCount();
            Prim3DVertex* vertices = m_VertexBuffer.Lock(4 * count);
            uint16_t* indices = m_IndexBuffer.Lock(6 * count);
            if (vertices != nullptr && indices != nullptr)
            {
                for (const Prim3DQuad& quad : m_Quads)
                {
                    const uint32_t topColor = quad.topColor.GetPacked();
                    const uint32_t bottomColor = quad.bottomColor.GetPacked();
                    for (int corner = 0; corner < 4; ++corner)
                    {
                        WriteVertex(vertices[corner], quad.corners[corner], corner < 2 ? topColor : bottomColor,
                                    quad.texCoords[corner].u, quad.texCoords[corner].v);
                    }
                    vertices += 4;
                    indices[0] = uint16_t(b);
                    indices[1] = uint16_t(b + 1);
                    indices[2] = uint16_t(b + 2);
                    indices[3] = uint16_t(b + 2);
                    indices[4] = uint16_t(b + 3);
                    indices[5] = uint16_t(b);
                    indices += 6;
                    b += 4;
                }
            }
            if (m_VertexBuffer.IsLocked())
            {
                m_VertexBuffer.Unlock();
            }
            if (m_IndexBuffer.IsLocked())
            {
                m_IndexBuffer.Unlock();
            }
        }
        // The cache is emptied even if a lock gave no memory, so those quads are dropped and not
        // tried again.
        m_Quads.Clear();
    }

    void Prim3D::Draw()
    {
        PipelineEffect* effect = m_pCurrentPrimativePipelineEffect;
        if (effect != nullptr && m_VertexBuffer.GetVerticesUsedCount() > 0)
        {
            const unsigned int numPasses = effect->GetNumPasses();
            // Every pass draws the same buffer contents, so they may be discarded only after the
            // loop. An effect that reports no passes draws nothing.
            for (unsigned int pass = 0; pass < numPasses; ++pass)
            {
                effect->BeginPass(pass);
                switch (m_CurrentPrimativeType)
                {
                case Primative::LINE: m_VertexBuffer.DrawLines(); break;
                case Primative::TRIANGLE_LIST:
                    m_VertexBuffer.DrawIndexed(m_IndexBuffer, m_IndexBuffer.GetIndicesUsedCount());
                    break;
                case Primative::POINT: m_VertexBuffer.DrawPoints(); break;
                default: VerifyText(false, u"false"); break;
                }
                effect->EndPass();
            }
        }
        // Drawn or not, the batch so far is done with.
        m_VertexBuffer.Discard();
        m_IndexBuffer.Discard();
    }

    // Stands apart from the batches: it uses the PRIM3D_MESH effect, begins and ends it itself,
    // and touches neither the buffers nor the current primitive type.
    void Prim3D::DrawMesh(DeviceMesh* mesh, const Matrix33& orientation)
    {
        if (!m_IsEnabled || mesh == nullptr)
        {
            return;
        }
        PipelineEffect* effect = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::PRIM3D_MESH);
        if (effect == nullptr)
        {
            return;
        }
        if (effect->HasParam(PipelineEffectParam::g_World))
        {
            // Only a rotation is passed as the world matrix; this method takes no position or
            // scale.
            effect->SetMatrix(PipelineEffectParam::g_World, Matrix44(orientation));
        }
        if (effect->HasParam(PipelineEffectParam::g_MeshColor))
        {
            effect->SetColor(PipelineEffectParam::g_MeshColor, m_MeshColor);
        }
        // The parameters are set and committed before Begin, so they hold for all the passes
        // below.
        effect->CommitChanges();
        effect->Begin();
        const unsigned int numPasses = effect->GetNumPasses();
        for (unsigned int pass = 0; pass < numPasses; ++pass)
        {
            effect->BeginPass(pass);
            // The sphere, cylinder and box made in OnDeviceCreated consist of a single subset,
            // number 0, so one call draws the whole mesh.
            DirectXVerify(mesh->DrawSubset(0UL));
            effect->EndPass();
        }
        effect->End();
    }

    void Prim3D::DrawMeshUnrotated(DeviceMesh* mesh)
    {
        DrawMesh(mesh, Matrix33::Identity());
    }

    void Prim3D::OnDeviceCreated()
    {
        VerifyText(m_pSphereMesh == nullptr, u"m_pSphereMesh == NULL");
        VerifyText(m_pCylinderMesh == nullptr, u"m_pCylinderMesh == NULL");
        VerifyText(m_pBoxMesh == nullptr, u"m_pBoxMesh == NULL");
        GraphicsDevice* pDevice = g_Core.GetGraphicsDevice();
        if (pDevice == nullptr)
        {
            return;
        }
        // Each mesh is tested on its own, so one that already exists is kept and not overwritten,
        // which would lose the pointer needed to release it.
        if (m_pSphereMesh == nullptr)
        {
            // The meshes have unit dimensions: the sphere has radius 1, the cylinder radius 1 at
            // both ends and length 1, and the box sides of 1. The sphere thus reaches 1 from its
            // centre, but the box only 0.5 along each axis.
            DirectXVerify(pDevice->CreateSphere(1.0f, Prim3DConst::N_SPHERE_SLICES, Prim3DConst::N_SPHERE_STACKS,
                                                &m_pSphereMesh));
        }
        if (m_pCylinderMesh == nullptr)
        {
            DirectXVerify(pDevice->CreateCylinder(1.0f, 1.0f, 1.0f, Prim3DConst::N_CYLINDER_SLICES,
                                                  Prim3DConst::N_CYLINDER_STACKS, &m_pCylinderMesh));
        }
        if (m_pBoxMesh == nullptr)
        {
            DirectXVerify(pDevice->CreateBox(1.0f, 1.0f, 1.0f, &m_pBoxMesh));
        }
    }

    void Prim3D::OnDeviceDestroyed()
    {
        ReleaseMesh(m_pSphereMesh);
        ReleaseMesh(m_pCylinderMesh);
        ReleaseMesh(m_pBoxMesh);
    }

    void Prim3D::OnDeviceReset()
    {
        GraphicsDevice* device = g_Core.GetGraphicsDevice();
        m_VertexBuffer.Create(device);
        m_IndexBuffer.Create(device);
        // Both buffers are required, because quads need vertices and indices together. If either
        // could not be created, drawing stays off until a later reset succeeds.
        m_IsEnabled = m_VertexBuffer.IsCreated() && m_IndexBuffer.IsCreated();
    }

    void Prim3D::OnDeviceLost()
    {
        // Drawing is turned off before the buffers go, so the Add methods return before they would
        // lock one. The cached quads are dropped here and do not appear after the next reset.
        m_IsEnabled = false;
        m_Quads.Clear();
        m_VertexBuffer.Release();
        m_IndexBuffer.Release();
    }
}
