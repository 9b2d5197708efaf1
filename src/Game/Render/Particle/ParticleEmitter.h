#pragma once
// A particle emitter: the settings by which one emitter group of a running
// simulation creates its particles. Emitters belong to a
// ParticleSimulationDefinition, which makes them by kind
// (ParticleEmitterKinds.h) and owns them; each keeps a pointer back to it.
//
// The stored settings are public members, in key order; every emitter stores
// the same base keys, then its kind's own (see ParticleEmitterKinds.h). Two
// settings are kept behind setters because something depends on them: the
// name (affectors name the emitters they act on, so a rename is carried into
// the definition's affectors) and the billboard anchor (its rectangle is
// kept with it).
//
// Four unsigned keys ("BillboardAnchor", "ParticleFacing",
// "MeshParticleRotationAxisType", "RotationDirectionType") read as -1 when a
// text file lacks them, not as their default 0, so an absent key stays
// visible. "numTextures" is always written as 2 (the two texture slots).
//
// In the game an emitter also holds what its particles are drawn with: up
// to two textures, a mesh and a texture animation, from the texture and mesh
// systems (LoadResources, ReleaseResources; the definition releases them
// before it deletes its emitters). The conversion tool never loads them.
//
// At run time an emitter decides how many particles its group creates in a
// step (GetNumParticlesToEmit) and fills each new one (InitParticle), its
// kind placing it (SpawnParticle). Every random value is drawn from the
// core's second random stream, never from the deterministic one, in a fixed
// order per particle.

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Billboard.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"
#include "Engine/Render/Texture/TextureAnimation.h"
#include "Engine/String/FixedString.h"
#include "Game/Render/Particle/ParticleArchiveFields.h"
#include "Game/Render/Particle/ParticleEmitterType.h"
#include "Game/Render/Particle/ParticleFacing.h"
#include "Game/Render/Particle/TextureAnimationSpawnType.h"

#include <optional>

namespace Kvar
{
    class FileTexture;
    class GalaxyBasis;
    class GalaxyPosition;
    class Mesh;
    class ParticleEmitter;
    class ParticleSimulation;
    class ParticleSimulationDefinition;
    struct Particle;

    // The emitters of one definition, in file order; the definition owns them.
    inline constexpr int MAX_PARTICLE_EMITTERS = 10;
    using ParticleEmitterVector = FixedVector<ParticleEmitter*, MAX_PARTICLE_EMITTERS>;

    class ParticleEmitter : public Archivable
    {
    public:
        static constexpr int NAME_CAPACITY = 64;
        static constexpr int TEXTURE_COUNT = 2;
        using Name = FixedString<NAME_CAPACITY>;
        using TextureNames = FixedArray<FixedString<256>, TEXTURE_COUNT>;

        // The emitter is named after its kind. The owner may be NULL (an
        // emitter read only to be dropped): renames then reach no affector.
        ParticleEmitter(ParticleEmitterType::Enum kind, ParticleSimulationDefinition* owner);
        // Expects the resources released; releases what is left after the report.
        virtual ~ParticleEmitter();
        ParticleEmitter(const ParticleEmitter&) = delete;
        ParticleEmitter& operator=(const ParticleEmitter&) = delete;

        ParticleEmitterType::Enum GetKind() const { return m_Kind; }
        ParticleSimulationDefinition* GetDefinition() const { return m_pDefinition; }

        const Name& GetName() const { return m_Name; }
        // Renames the emitter and every attached name of the owner's
        // affectors that named it by its old name.
        void SetName(const char16_t* name);

        int GetBillboardAnchor() const { return m_BillboardAnchor; }
        void SetBillboardAnchor(int anchor);
        const BillboardAnchorRect& GetAnchorRect() const { return m_AnchorRect; }

        // Takes the textures, the mesh and the texture animation the settings
        // name from their systems. What is already held stays held (after a
        // report), so a second call takes no second reference.
        void LoadResources();
        // Hands back everything LoadResources took; nothing held, nothing done.
        void ReleaseResources();

        FileTexture* GetTexture(int index) const;
        int GetNumTextures() const { return m_NumTextures; }
        Mesh* GetMesh() const { return m_pMesh; }
        // The loaded animation, or NULL while none is loaded.
        const TextureAnimation* GetTextureAnimation() const;
        // The frames a particle can show: the animation's kept frames when it
        // has a texture, else 0 (the particles are then not animated).
        int GetAnimationFrameCount() const;

        // Whether the group, having created emittedCount particles, may
        // create more at simulation time t: the end of the emission window
        // is included.
        bool IsEmitting(int emittedCount, float time) const;
        // Particles to create in the step of dt that starts at simulation
        // time t: the whole particles the rate gives in the step, the first
        // one at once, within "MaxEmitCount" and, when set, the simulation's limit.
        // A rate that gives no finite count creates nothing.
        int GetNumParticlesToEmit(int emittedCount, float dt, float time, bool isLimitSet, int limit) const;
        // Fills a new particle of the group: start values, its frame in the
        // simulation (frame is the identity basis for attached particles,
        // else the controller's), its spin, its first animation frame (which
        // becomes lastSpawnFrame), then the kind's placement.
        void InitParticle(ParticleSimulation* simulation, Particle& particle, const GalaxyBasis& frame,
                          int& lastSpawnFrame, int emittedCount);
        // Takes the other emitter's settings but its name, "Enabled" and the
        // animation's spawn type and speed, and its kind's settings when the
        // kinds match; then loads the resources the new settings name (those
        // held before are released first).
        void CopyFrom(const ParticleEmitter& other);

        bool m_Enabled = true;
        float m_EmitRate = 1.0f;
        bool m_HasInfiniteEmitCount = true;
        unsigned int m_MaxEmitCount = 1;
        bool m_HasEmitIntervals = false;
        float m_EmitIntervalRunDuration = 0.0f;
        float m_EmitIntervalWaitDuration = 0.0f;
        float m_ParticleLifeTime = 3.0f;
        float m_ParticleMinStartLinearSpeed = 0.0f;
        float m_ParticleMaxStartLinearSpeed = 0.0f;
        float m_ParticleMinStartAngularSpeed = 0.0f;
        float m_ParticleMaxStartAngularSpeed = 0.0f;
        float m_ParticleMinStartRotation = 0.0f;
        float m_ParticleMaxStartRotation = 0.0f;
        float m_ParticleStartMass = 1.0f;
        // Its alpha also scales every alpha the colour and fade affectors set.
        Color m_ParticleStartColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
        float m_ParticleWidth = 1.0f;
        float m_ParticleHeight = 1.0f;
        // Not empty: the particles are meshes instead of billboards.
        FixedString<256> m_MeshName;
        Vector3 m_Position;
        Matrix33 m_Orientation;
        // Stored and kept, used by nothing.
        float m_RotateAboutForward = 0.0f;
        float m_RotateAboutUp = 0.0f;
        float m_RotateAboutCross = 0.0f;
        float m_StartTime = 0.0f;
        bool m_HasInfiniteLifeTime = true;
        float m_TotalLifeTime = 0.0f;
        // A ParticleFacing value, -1 when absent from the file.
        int m_ParticleFacing = ParticleFacing::Camera;
        PipelineEffectID::Enum m_PipelineEffectID = PipelineEffectID::Invalid;
        bool m_AreParticlesAttached = true;
        // The primary and the second texture; empty for none.
        TextureNames m_TextureNames;
        FixedString<256> m_TextureAnimationName;
        TextureAnimationSpawnType::Enum m_TextureAnimationSpawnType = TextureAnimationSpawnType::RandomFrames;
        float m_TextureAnimationOnParticleFPS = 0.0f;
        bool m_ParticlesRotate = false;
        // 0 the particle's forward axis, 1 m_MeshParticleRotationAxis, 2 a
        // random direction per particle.
        int m_MeshParticleRotationAxisType = 0;
        Vector3 m_MeshParticleRotationAxis = Vector3(0.0f, 0.1f, 0.0f);
        // 0 negative, 1 positive, 2 random per particle, other values no spin.
        int m_RotationDirectionType = 0;

        // Never stored: the renderer reports once per emitter that it cannot
        // draw its groups (an effect id outside the effect table) or its
        // particles (a facing outside ParticleFacing).
        bool m_HasReportedInvalidEffect = false;
        bool m_HasReportedInvalidFacing = false;

    protected:
        // The base keys, in file order; each kind runs its own keys after
        // these, in both directions (ParticleEmitterOfKind).
        template <class IO>
        void TransferBase(IO& io);

        // Places the particle by the kind's shape, given the emitter's frame
        // in the simulation (orientation and position).
        virtual void SpawnParticle(Particle& particle, const Matrix33& orientation, const GalaxyPosition& position,
                                   int emittedCount) = 0;
        // The kind's settings of another emitter of the same kind.
        virtual void CopyKindFrom(const ParticleEmitter& other) = 0;
        virtual void OnResourcesLoaded() {}
        virtual void OnResourcesReleased() {}

    private:
        bool HasResources() const;
        // A crossed range is reported (at the maximum's line) and kept as it
        // is; the draws take it in order. A range with a key missing is not
        // held to it.
        template <class IO>
        static void SpeedRange(IO& io, const char16_t* minKey, float& min, const char16_t* maxKey, float& max,
                               const char16_t* crossedText);

        ParticleEmitterType::Enum m_Kind;
        ParticleSimulationDefinition* m_pDefinition;
        Name m_Name;
        int m_BillboardAnchor = BillboardAnchor::Center;
        BillboardAnchorRect m_AnchorRect;

        FileTexture* m_Textures[TEXTURE_COUNT] = {};
        int m_NumTextures = 0;
        Mesh* m_pMesh = nullptr;
        // Made anew by each load: an animation is loaded once in its life.
        std::optional<TextureAnimation> m_TextureAnimation;
    };

    template <class IO>
    void ParticleEmitter::SpeedRange(IO& io, const char16_t* minKey, float& min, const char16_t* maxKey, float& max,
                                     const char16_t* crossedText)
    {
        io.Float(minKey, min);
        [[maybe_unused]] const bool isMinMissing = io.GetArchive().WasValueMissing();
        io.Float(maxKey, max);
        if constexpr (IO::IS_READING)
        {
            // A missing key was said already; its default is no odd value.
            if (!isMinMissing && !io.GetArchive().WasValueMissing() && !(min <= max))
            {
                ArchiveValueReport::Report(io.GetArchive(), maxKey, crossedText);
            }
        }
    }

    template <class IO>
    void ParticleEmitter::TransferBase(IO& io)
    {
        if constexpr (IO::IS_READING)
        {
            Name name;
            ParticleArchiveFields::ReadName(io.GetArchive(), u"Name", name);
            SetName(name.Get());
        }
        else
        {
            io.String(u"Name", m_Name);
        }
        io.Bool(u"Enabled", m_Enabled);
        io.Float(u"EmitRate", m_EmitRate);
        io.Bool(u"HasInfiniteEmitCount", m_HasInfiniteEmitCount);
        io.UnsignedInt(u"MaxEmitCount", m_MaxEmitCount);
        io.Bool(u"hasEmitIntervals", m_HasEmitIntervals);
        io.Float(u"emitIntervalRunDuration", m_EmitIntervalRunDuration);
        io.Float(u"emitIntervalWaitDuration", m_EmitIntervalWaitDuration);
        io.Float(u"ParticleLifeTime", m_ParticleLifeTime);
        SpeedRange(io, u"ParticleMinStartLinearSpeed", m_ParticleMinStartLinearSpeed, u"ParticleMaxStartLinearSpeed",
                   m_ParticleMaxStartLinearSpeed,
                   u"Particle emitter start linear speed: the minimum is above the maximum (both kept as read).");
        SpeedRange(io, u"ParticleMinStartAngularSpeed", m_ParticleMinStartAngularSpeed, u"ParticleMaxStartAngularSpeed",
                   m_ParticleMaxStartAngularSpeed,
                   u"Particle emitter start angular speed: the minimum is above the maximum (both kept as read).");
        io.Float(u"ParticleMinStartRotation", m_ParticleMinStartRotation);
        io.Float(u"ParticleMaxStartRotation", m_ParticleMaxStartRotation);
        io.Float(u"ParticleStartMass", m_ParticleStartMass);
        io.Color(u"ParticleStartColor", m_ParticleStartColor);
        io.Float(u"ParticleWidth", m_ParticleWidth);
        io.Float(u"ParticleHeight", m_ParticleHeight);
        io.String(u"MeshName", m_MeshName);
        io.Vector3(u"Position", m_Position);
        io.Matrix33(u"Orientation", m_Orientation);
        io.Float(u"RotateAboutForward", m_RotateAboutForward);
        io.Float(u"RotateAboutUp", m_RotateAboutUp);
        io.Float(u"RotateAboutCross", m_RotateAboutCross);
        io.Float(u"StartTime", m_StartTime);
        io.Bool(u"HasInfiniteLifeTime", m_HasInfiniteLifeTime);
        io.Float(u"TotalLifeTime", m_TotalLifeTime);
        ParticleArchiveFields::UnsignedOrAbsent(io, u"BillboardAnchor", m_BillboardAnchor);
        if constexpr (IO::IS_READING)
        {
            if (m_BillboardAnchor >= 0 && m_BillboardAnchor < BillboardAnchor::EnumSize)
            {
                SetBillboardAnchor(m_BillboardAnchor);
            }
            else
            {
                // Kept as read and drawn without an anchor's offset; a missing
                // key was said already.
                if (!io.GetArchive().WasValueMissing())
                {
                    ArchiveValueReport::Report(io.GetArchive(), u"BillboardAnchor",
                                                u"Particle emitter billboard anchor names no anchor (kept as read).");
                }
                m_AnchorRect = BillboardAnchorRect();
            }
        }
        ParticleArchiveFields::UnsignedOrAbsent(io, u"ParticleFacing", m_ParticleFacing);
        if constexpr (IO::IS_READING)
        {
            if (!(m_ParticleFacing > -1 && m_ParticleFacing < ParticleFacing::EnumSize) &&
                !io.GetArchive().WasValueMissing())
            {
                ArchiveValueReport::Report(io.GetArchive(), u"ParticleFacing",
                                            u"Particle emitter facing names no facing (kept as read).");
            }
        }
        io.Enum(u"PipelineEffectID", m_PipelineEffectID);
        io.Bool(u"AreParticlesAttached", m_AreParticlesAttached);
        ParticleArchiveFields::NameArray(io, u"numTextures", u"textureName", m_TextureNames);
        io.String(u"textureAnimationName", m_TextureAnimationName);
        io.Enum(u"textureAnimationSpawnType", m_TextureAnimationSpawnType);
        io.Float(u"textureAnimationOnParticleFPS", m_TextureAnimationOnParticleFPS);
        io.Bool(u"ParticlesRotate", m_ParticlesRotate);
        ParticleArchiveFields::UnsignedOrAbsent(io, u"MeshParticleRotationAxisType", m_MeshParticleRotationAxisType);
        io.Vector3(u"MeshParticleRotationAxis", m_MeshParticleRotationAxis);
        ParticleArchiveFields::UnsignedOrAbsent(io, u"RotationDirectionType", m_RotationDirectionType);
    }
}
