/*
 * Sorts registered particle groups for drawing and turns their particles into mesh draws or
 * billboard quads. AddEmitterParticles files a group in the mesh list or, for billboards, under
 * its pipeline effect and then its pair of textures, so that a billboard pass starts an effect
 * once and sets a texture pair once. The render methods walk these lists and skip groups whose
 * effect is out of range or whose simulation has no valid render transform. Groups are linked here
 * but not owned: RemoveEmitterParticles has to take them all out before Clear or the destructor,
 * which both check that the count is back to 0.
 */
#include "Game/Render/Particle/ParticleRenderer.h"

#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Engine/Render/Billboard.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/PipelineEffect/PipelineEffect.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/FileTexture.h"
#include "Engine/Render/Texture/TextureAnimation.h"
#include "Engine/Render/TextureQuad.h"
#include "Game/Render/GalaxyViewCamera.h"
#include "Game/Render/Particle/Particle.h"
#include "Game/Render/Particle/ParticleEmitter.h"
#include "Game/Render/Particle/ParticleGameServices.h"
#include "Game/Render/Particle/ParticleSimulation.h"
#include "Game/Render/Particle/ParticleSimulationController.h"
#include "Game/Render/Particle/ParticleSimulationDefinition.h"
#include "Game/Space/GalaxyBasis.h"

#include <cmath>

namespace Kvar
{
    namespace
    {
        // The range is half open: -1 and EnumSize itself both fail.
        bool IsEffectInTable(int pipelineEffectID)
        {
            return pipelineEffectID >= 0 && pipelineEffectID < PipelineEffectID::EnumSize;
        }

        // For error reports only; an emitter without a definition gives empty text, so the %s of
        // the message still gets a string.
        const char16_t* DefinitionNameOf(const ParticleEmitter& emitter)
        {
            const ParticleSimulationDefinition* definition = emitter.GetDefinition();
            return definition != nullptr ? definition->GetName().Get() : u"";
        }

        // A particle position kept in its simulation's own frame (attached
        // particles) as one vector: whole sectors and the place inside.
        Vector3 AbsoluteCoordinates(const GalaxyPosition& position)
        {
            // The sum is made in double and rounded to float once, at the end. Sector index 2 with
            // place 5 gives 2 * SECTOR_SIZE + 5.
            const double size = double(GalaxyPosition::SECTOR_SIZE);
            return Vector3(float(double(position.m_SectorIndexX) * size + double(position.m_SectorPosition.x)),
                           float(double(position.m_SectorIndexY) * size + double(position.m_SectorPosition.y)),
                           float(double(position.m_SectorIndexZ) * size + double(position.m_SectorPosition.z)));
        }

        TextureQuad TexCoordsOf(const Particle& particle)
        {
            TextureQuad quad;
            for (int corner = 0; corner < Particle::CORNER_COUNT; ++corner)
            {
                quad.corners[corner] = {particle.m_TextureCoords[corner].x, particle.m_TextureCoords[corner].y};
            }
            return quad;
        }

        // The unit part of direction square to axis; zero when there is
        // next to none (normalising gives zero for short vectors).
        Vector3 SquareTo(const Vector3& direction, const Vector3& axis)
        {
            // Dividing by the squared length lets axis have any length. Direction (1,1,0) with
            // axis (0,2,0) has dot product 2, 2 / 4 = 0.5, so (0,1,0) is taken away and (1,0,0) is
            // left. A zero axis skips this step and direction is just normalised.
            const float axisLengthSquared = axis.GetLengthSquared();
            Vector3 square = direction;
            if (axisLengthSquared > 0.0f)
            {
                square -= axis * (Vector3::Dot(direction, axis) / axisLengthSquared);
            }
            return square.GetNormalized();
        }

        // The camera's axes, taken once per billboard pass.
        struct CameraAxes
        {
            Vector3 right;
            Vector3 up;
            Vector3 forward;
        };
    }

    ParticleRenderer::~ParticleRenderer()
    {
        // Groups belong to simulations; the simulation system destroys them
        // all at its shut-down, so none may be left here.
        Verify(m_GroupCount == 0);
    }

    // Frees the effect entries, which stay behind when their last group is removed. With groups
    // still registered nothing is freed, because those groups are linked into lists that the
    // entries hold.
    void ParticleRenderer::Clear()
    {
        if (Verify(m_GroupCount == 0))
        {
            m_billboardParticleInfoPerPipelineEffectIDVector.clear();
        }
    }

    // An animation's texture wins only if it has at least one frame; otherwise the emitter's first
    // texture is used. This is asked once, when a group is added, so a later change of texture
    // does not move the group to another entry.
    FileTexture* ParticleRenderer::GetBillboardTexture(const EmitterParticles& group)
    {
        const ParticleEmitter* emitter = group.GetEmitter();
        const TextureAnimation* animation = emitter->GetTextureAnimation();
        if (animation != nullptr && animation->GetTexture() != nullptr && animation->GetFrameCount() > 0)
        {
            return animation->GetTexture();
        }
        return emitter->GetTexture(0);
    }

    // A linear search, run only when a group is added. Entries sit behind unique_ptr, so the
    // result stays valid when the vector grows.
    ParticleRenderer::BillboardParticleInfoPerPipelineEffectID* ParticleRenderer::FindEffectEntry(
        int pipelineEffectID) const
    {
        for (const std::unique_ptr<BillboardParticleInfoPerPipelineEffectID>& entry :
             m_billboardParticleInfoPerPipelineEffectIDVector)
        {
            if (entry->pipelineEffectID == pipelineEffectID)
            {
                return entry.get();
            }
        }
        return nullptr;
    }

    // Takes a group that is in no render list yet; a NULL group, a listed one or one without an
    // emitter is refused before the count changes.
    void ParticleRenderer::AddEmitterParticles(EmitterParticles* group)
    {
        if (!Verify(group != NULL) || !Verify(group->GetRenderList() == NULL) ||
            !Verify(group->GetEmitter() != NULL))
        {
            return;
        }
        ParticleEmitter& emitter = *group->GetEmitter();
        const int effectID = emitter.m_PipelineEffectID;
        // The flag is kept on the emitter, so its later groups do not repeat the message. The
        // group is still registered below, which lets RemoveEmitterParticles find it like any
        // other.
        if (!IsEffectInTable(effectID) && !emitter.m_HasReportedInvalidEffect)
        {
            emitter.m_HasReportedInvalidEffect = true;
            ReportError(u"Particle emitter '%s' of '%s' names no pipeline effect (%d); its particles are not "
                        u"drawn.\n",
                        emitter.GetName().Get(), DefinitionNameOf(emitter), effectID);
        }
        // Counted once here for both kinds, as each path below links the group into exactly one
        // list.
        ++m_GroupCount;
        if (emitter.GetMesh() != nullptr)
        {
            // Remembers which list was chosen. Removal goes by this flag and not by the emitter's
            // mesh, which may have changed by then.
            group->SetMeshGroup(true);
            m_meshEmitterParticles.PushBack(group);
            return;
        }
        group->SetMeshGroup(false);
        BillboardParticleInfoPerPipelineEffectID* effectEntry = FindEffectEntry(effectID);
        if (effectEntry == nullptr)
        {
            m_billboardParticleInfoPerPipelineEffectIDVector.push_back(
                std::make_unique<BillboardParticleInfoPerPipelineEffectID>());
            effectEntry = m_billboardParticleInfoPerPipelineEffectIDVector.back().get();
            effectEntry->pipelineEffectID = effectID;
        }
        FileTexture* texture = GetBillboardTexture(*group);
        FileTexture* secondTexture = emitter.GetTexture(1);
        // Both textures have to match, since they are set together for the whole entry: a group
        // with (A, NULL) does not join one with (A, B). Two groups without textures do share an
        // entry.
        for (const std::unique_ptr<BillboardParticleInfoPerTexture>& textureEntry : effectEntry->textures)
        {
            if (textureEntry->pTexture == texture && textureEntry->pSecondTexture == secondTexture)
            {
                textureEntry->groups.PushBack(group);
                return;
            }
        }
        // New pairs go to the back, so pairs of one effect are drawn in the order they were first
        // registered.
        effectEntry->textures.push_back(std::make_unique<BillboardParticleInfoPerTexture>());
        BillboardParticleInfoPerTexture& textureEntry = *effectEntry->textures.back();
        textureEntry.pTexture = texture;
        textureEntry.pSecondTexture = secondTexture;
        textureEntry.groups.PushBack(group);
    }

    // Finds the group by trying the lists themselves. The count drops only when a list really held
    // the group, so a failed removal is reported but leaves the count right.
    void ParticleRenderer::RemoveEmitterParticles(EmitterParticles* group)
    {
        if (!Verify(group != NULL))
        {
            return;
        }
        if (group->IsMeshGroup())
        {
            if (VerifyText(m_meshEmitterParticles.Erase(group), u"iFind != m_meshEmitterParticles.End()"))
            {
                --m_GroupCount;
            }
            return;
        }
        // The group's own list finds its entry, even when the emitter's
        // settings changed since the group was added.
        for (const std::unique_ptr<BillboardParticleInfoPerPipelineEffectID>& effectEntry :
             m_billboardParticleInfoPerPipelineEffectIDVector)
        {
            std::vector<std::unique_ptr<BillboardParticleInfoPerTexture>>& textures = effectEntry->textures;
            for (auto where = textures.begin(); where != textures.end(); ++where)
            {
                if (!(*where)->groups.Erase(group))
                {
                    continue;
                }
                --m_GroupCount;
                if ((*where)->groups.IsEmpty())
                {
                    // An entry without groups would only cost a texture change. The erase
                    // invalidates the iterator, so the loop has to be left at once. The effect
                    // entry stays for reuse until Clear.
                    textures.erase(where);
                }
                return;
            }
        }
        VerifyText(false, u"foundEmitter");
    }

    // Unlike billboards, mesh groups are not sorted by effect, so each group begins and ends its
    // own.
    void ParticleRenderer::RenderMeshParticles(const GalaxyViewCamera& camera)
    {
        for (EmitterParticles* group = m_meshEmitterParticles.GetFirst(); group != nullptr;
             group = EmitterParticlesList::GetNext(group))
        {
            const int effectID = group->GetEmitter()->m_PipelineEffectID;
            // A bad effect was already reported when the group was added, so it is skipped
            // silently here.
            if (!IsEffectInTable(effectID) || !group->GetSimulation()->IsRenderTransformValid())
            {
                continue;
            }
            PipelineEffect* effect = g_PipelineEffectSystem.GetPipelineEffectPtr(effectID);
            // An ID within the table may still have no effect to draw with.
            if (effect == nullptr)
            {
                continue;
            }
            effect->Begin();
            RenderMeshGroup(*group, camera, *effect);
            effect->End();
        }
    }

    void ParticleRenderer::RenderMeshGroup(EmitterParticles& group, const GalaxyViewCamera& camera,
                                           PipelineEffect& effect)
    {
        ParticleEmitter& emitter = *group.GetEmitter();
        const ParticleSimulation& simulation = *group.GetSimulation();
        const GalaxyBasis& renderBasis = simulation.GetRenderBasis();
        const bool isShipEffect = emitter.m_PipelineEffectID == PipelineEffectID::GS_SHIP;
        ParticleGameServices* services = ParticleGameServices::Get();
        Mesh* mesh = emitter.GetMesh();
        // Released under a running simulation only by misuse; nothing to draw.
        if (!Verify(mesh != NULL))
        {
            return;
        }
        for (Particle* particle : group.GetParticles())
        {
            GalaxyBasis basis;
            if (emitter.m_AreParticlesAttached)
            {
                // An attached particle is stored in its simulation's frame: its offset is turned
                // by the simulation's orientation before the simulation's position is added. The
                // matrix product below likewise turns each row of the particle's orientation by
                // the simulation's.
                Vector3 offset = AbsoluteCoordinates(particle->m_Position);
                offset.Transform(renderBasis.m_Orientation);
                basis.m_Position = renderBasis.m_Position + offset;
                basis.m_Orientation = particle->m_Orientation * renderBasis.m_Orientation;
            }
            else
            {
                basis.m_Position = particle->m_Position;
                basis.m_Orientation = particle->m_Orientation;
            }
            // Removes rounding errors left by the product, as the spin below may take its axis
            // from these rows.
            basis.m_Orientation.Orthonormalize();
            if (emitter.m_ParticlesRotate)
            {
                Vector3 axis;
                bool hasAxis = true;
                // Type 0 spins about the particle's forward axis, type 1 about its spin axis taken
                // in the particle's own frame, type 2 about the spin axis as stored. With spin
                // axis (0,0,1), type 1 gives the same axis as type 0, while type 2 stays at
                // (0,0,1) however the particle is turned.
                switch (emitter.m_MeshParticleRotationAxisType)
                {
                case 0:
                    axis = basis.m_Orientation.GetRow(2);
                    break;
                case 1:
                    axis = particle->m_SpinAxis;
                    axis.Transform(basis.m_Orientation);
                    break;
                case 2:
                    axis = particle->m_SpinAxis;
                    break;
                default:
                    // Reported when the file was read; such particles do not spin.
                    hasAxis = false;
                    break;
                }
                if (hasAxis)
                {
                    // The spin is multiplied on the right, so it acts after the orientation and
                    // needs its axis in the outer frame; that is why type 1 turns the axis first.
                    basis.m_Orientation =
                        basis.m_Orientation * Matrix33::CreateRotationAxisAngle(axis, particle->m_Rotation);
                    basis.m_Orientation.Orthonormalize();
                }
            }
            // Without installed services the ship effect is still drawn, just without its
            // per-entity parameters.
            if (isShipEffect && services != nullptr)
            {
                services->SetUpShipEffect(effect, simulation.GetController()->GetRenderEntity());
            }
            // Set anew for each particle, because one Begin covers the whole group. The commit
            // follows the last parameter and comes before the first pass.
            effect.SetMatrix(PipelineEffectParam::g_World, camera.ComputeCameraRelativeTransform(basis));
            effect.SetColor(PipelineEffectParam::g_MeshColor, particle->m_Color);
            effect.SetFloat(PipelineEffectParam::g_Time, simulation.GetTime());
            effect.CommitChanges();
            // The mesh is drawn once per pass: 10 particles with a two-pass effect make 20 draws.
            const unsigned int passCount = effect.GetNumPasses();
            for (unsigned int pass = 0; pass < passCount; ++pass)
            {
                effect.BeginPass(pass);
                mesh->Render(&effect);
                effect.EndPass();
            }
        }
    }

    // Start and Stop enclose all texture pairs of one effect, and the textures are set before the
    // quads of their groups are drawn.
    void ParticleRenderer::RenderBillboardParticles(const GalaxyViewCamera& camera)
    {
        for (const std::unique_ptr<BillboardParticleInfoPerPipelineEffectID>& effectEntry :
             m_billboardParticleInfoPerPipelineEffectIDVector)
        {
            // Reported at registration; no effect can draw them.
            if (!IsEffectInTable(effectEntry->pipelineEffectID))
            {
                continue;
            }
            g_Prim3D.Start(Primative::TRIANGLE_LIST, effectEntry->pipelineEffectID, nullptr);
            for (const std::unique_ptr<BillboardParticleInfoPerTexture>& textureEntry : effectEntry->textures)
            {
                g_Prim3D.SetTextures(textureEntry->pTexture, textureEntry->pSecondTexture);
                for (EmitterParticles* group = textureEntry->groups.GetFirst(); group != nullptr;
                     group = EmitterParticlesList::GetNext(group))
                {
                    RenderBillboardGroup(*group, camera);
                }
            }
            g_Prim3D.Stop();
        }
    }

    void ParticleRenderer::RenderBillboardGroup(EmitterParticles& group, const GalaxyViewCamera& camera)
    {
        const ParticleSimulation& simulation = *group.GetSimulation();
        // Holds for the whole group, even for unattached particles, which do not use the
        // transform.
        if (!simulation.IsRenderTransformValid())
        {
            return;
        }
        ParticleEmitter& emitter = *group.GetEmitter();
        const int facing = emitter.m_ParticleFacing;
        // The facing is a plain number, so it is checked before use: 0 to 2 pass, while Invalid
        // (-1) and EnumSize (3) do not. The report is made once per emitter, at the first draw
        // that meets it.
        if (facing < 0 || facing >= ParticleFacing::EnumSize)
        {
            if (!emitter.m_HasReportedInvalidFacing)
            {
                emitter.m_HasReportedInvalidFacing = true;
                ReportError(u"Particle emitter '%s' of '%s' has no facing %d; its particles are not drawn.\n",
                            emitter.GetName().Get(), DefinitionNameOf(emitter), facing);
            }
            return;
        }
        const Matrix33& axes = camera.GetAxes();
        // Rows are axes here: 0 is right, 1 is up and 2 is forward. Particle orientations also
        // keep their forward axis in row 2.
        const CameraAxes cameraAxes{axes.GetRow(0), axes.GetRow(1), axes.GetRow(2)};
        const GalaxyPosition& cameraPosition = camera.GetPosition();
        const bool isAttached = emitter.m_AreParticlesAttached;
        const Matrix33& renderOrientation = simulation.GetRenderBasis().m_Orientation;
        const Matrix44& renderTransform = simulation.GetRenderTransform();
        const BillboardAnchorRect& anchorRect = emitter.GetAnchorRect();
        for (const Particle* particle : group.GetParticles())
        {
            Vector3 centre;
            if (isAttached)
            {
                // Attached particles go through the simulation's render transform, others are
                // measured from the camera. Both give a centre relative to the camera, which is
                // why AboutForward can use it as the line of sight.
                centre = AbsoluteCoordinates(particle->m_Position);
                centre.TransformCoord(renderTransform);
            }
            else
            {
                centre = cameraPosition.GetVectorTo(particle->m_Position);
            }
            BillboardOrientation orientation;
            switch (facing)
            {
            case ParticleFacing::Camera:
                orientation = BillboardOrientation{cameraAxes.right, cameraAxes.up};
                // Both axes get the same roll about the view direction, so the quad stays flat to
                // the camera; a rotation of 0 needs no matrix.
                if (std::fabs(particle->m_Rotation) > 0.0f)
                {
                    const Matrix33 roll = Matrix33::CreateRotationAxisAngle(cameraAxes.forward, particle->m_Rotation);
                    orientation.right.Transform(roll);
                    orientation.up.Transform(roll);
                }
                break;
            case ParticleFacing::AboutForward:
            {
                Vector3 up = particle->m_Orientation.GetRow(2);
                if (isAttached)
                {
                    // The stored axis of an attached particle is in the simulation's frame and has
                    // to be turned before it is compared with the line of sight.
                    up.Transform(renderOrientation);
                }
                // Towards the camera, square to the kept axis, so the quad
                // keeps its width; seen along that axis, the view direction.
                Vector3 direction = SquareTo(centre.GetNormalized(), up);
                // Comparing with exactly 0 works because SquareTo returns a true zero vector for
                // short input. With up (0,0,1) and the centre at (0,0,50), nothing is left of the
                // line of sight once its part along up is removed.
                if (direction.GetLengthSquared() == 0.0f)
                {
                    direction = SquareTo(cameraAxes.forward, up);
                }
                orientation = Billboard::MakeOrientation(up, direction, particle->m_Rotation);
                break;
            }
            // Only Orientation gets here, as the range check above has turned away other values.
            default:
            {
                Matrix33 rows = particle->m_Orientation;
                if (isAttached)
                {
                    rows = rows * renderOrientation;
                }
                orientation = Billboard::MakeOrientationFromRowsMirrored(rows, particle->m_Rotation);
                break;
            }
            }
            // Size comes from the particle and the anchor from the emitter, so quads of one group
            // may differ in size but share their anchoring.
            const BillboardCornerOffsets corners =
                Billboard::ComputeCornerOffsets(orientation, anchorRect, particle->m_Width, particle->m_Height);
            Billboard::DrawWithTexCoords(centre, corners, particle->m_Color, TexCoordsOf(*particle));
        }
    }
}
