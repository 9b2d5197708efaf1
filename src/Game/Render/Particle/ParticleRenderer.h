#pragma once
// Draws the particles of every running simulation for one camera. Each
// emitter group is registered for its whole life (from its simulation's
// construction to its destruction) in one of two places, decided once at
// registration: groups whose emitter has a mesh loaded then are drawn one
// mesh per particle; all others are billboards, batched first by pipeline
// effect and then by texture pair, so each effect is started once and each
// texture pair set once per camera and pass.
//
// Effect entries are made on first use and kept until the simulation
// system shuts down (an entry without texture pairs is still started and
// stopped); a texture pair's entry goes with its last group. A group whose effect id names no effect of the table is
// registered all the same but neither pass draws it; that is reported once
// per emitter. Only groups of simulations with a valid render transform (a
// simulation that has run and whose controller gave a frame this render)
// are drawn, by either pass.
//
// The renderer allocates nothing until the first group is registered, and
// its group lists are links in the groups themselves, so registering and
// unregistering cost no memory and no search through the groups.

#include "Game/Render/Particle/EmitterParticles.h"

#include <memory>
#include <vector>

namespace Kvar
{
    class FileTexture;
    class GalaxyViewCamera;
    class PipelineEffect;

    class ParticleRenderer
    {
    public:
        // The groups drawn with one texture pair of one effect.
        struct BillboardParticleInfoPerTexture
        {
            FileTexture* pTexture = nullptr;
            FileTexture* pSecondTexture = nullptr;
            EmitterParticlesList groups;
        };

        struct BillboardParticleInfoPerPipelineEffectID
        {
            int pipelineEffectID = -1;
            // Held by pointer: the groups link to their entry's list, which
            // must not move.
            std::vector<std::unique_ptr<BillboardParticleInfoPerTexture>> textures;
        };

        ParticleRenderer() = default;
        // Reports groups still registered.
        ~ParticleRenderer();
        ParticleRenderer(const ParticleRenderer&) = delete;
        ParticleRenderer& operator=(const ParticleRenderer&) = delete;

        // Forgets the effect entries, once every group is gone (the
        // simulation system's shut-down); with groups left it is reported
        // and nothing changes.
        void Clear();

        void AddEmitterParticles(EmitterParticles* group);
        // A group that was never added is reported and nothing changes.
        void RemoveEmitterParticles(EmitterParticles* group);

        void RenderMeshParticles(const GalaxyViewCamera& camera);
        void RenderBillboardParticles(const GalaxyViewCamera& camera);

        // The billboard texture of a group: the texture animation's when it
        // has a texture and frames, else the emitter's primary texture.
        static FileTexture* GetBillboardTexture(const EmitterParticles& group);

        const std::vector<std::unique_ptr<BillboardParticleInfoPerPipelineEffectID>>& GetBillboardEntries() const
        {
            return m_billboardParticleInfoPerPipelineEffectIDVector;
        }
        const EmitterParticlesList& GetMeshGroups() const { return m_meshEmitterParticles; }
        // All groups registered now, meshes and billboards.
        int GetGroupCount() const { return m_GroupCount; }

    private:
        BillboardParticleInfoPerPipelineEffectID* FindEffectEntry(int pipelineEffectID) const;
        void RenderMeshGroup(EmitterParticles& group, const GalaxyViewCamera& camera, PipelineEffect& effect);
        void RenderBillboardGroup(EmitterParticles& group, const GalaxyViewCamera& camera);

        std::vector<std::unique_ptr<BillboardParticleInfoPerPipelineEffectID>>
            m_billboardParticleInfoPerPipelineEffectIDVector;
        EmitterParticlesList m_meshEmitterParticles;
        int m_GroupCount = 0;
    };
}
