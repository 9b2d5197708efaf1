/*
 * Turns an emitter's settings into particles: it takes the textures, mesh and animation they name,
 * works out how many particles a step creates, and fills each new one before the kind's class
 * places it. LoadResources and ReleaseResources form a pair, and the release is due before the
 * destructor, which reports a mesh or texture still held. Progress of a running group is not kept
 * here: the caller passes in the emitted count and the last animation frame. CopyFrom swaps the
 * settings between a release and a fresh load.
 */
#include "Game/Render/Particle/ParticleEmitter.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Game/Render/Particle/Particle.h"
#include "Game/Render/Particle/ParticleSimulationDefinition.h"
#include "Game/Space/GalaxyBasis.h"

#include <climits>
#include <cmath>

namespace Kvar
{
    namespace
    {
        // A float count as an int, the largest int for anything above it.
        int ToCount(float n)
        {
            // 2147483520 is the largest float below 2^31. Casting a float of 2^31 or more to int
            // is undefined, so such values stop here. NaN would fail the comparison and reach the
            // cast, which is why GetNumParticlesToEmit drops non-finite counts first.
            return n >= 2147483520.0f ? INT_MAX : static_cast<int>(n);
        }

        // index wrapped into 0 .. count - 1, for count > 0.
        int WrapFrame(int index, int count)
        {
            // The remainder takes the sign of index, so a negative one needs count added: with 4
            // frames, -1 gives -1 and then 3, while 4 gives 0.
            const int wrapped = index % count;
            return wrapped < 0 ? wrapped + count : wrapped;
        }
    }

    // The rectangle starts as the one for Center because m_BillboardAnchor defaults to Center; the
    // two have to agree from the start.
    ParticleEmitter::ParticleEmitter(ParticleEmitterType::Enum kind, ParticleSimulationDefinition* owner)
        : m_Kind(kind), m_pDefinition(owner), m_AnchorRect(Billboard::GetAnchorRect(BillboardAnchor::Center))
    {
        // Naming a new emitter renames nothing: no affector could name it yet
        // by the empty name it had before.
        const char16_t* kindName = ParticleEmitterType::ToName(kind);
        if (kindName != nullptr)
        {
            m_Name = kindName;
        }
    }

    ParticleEmitter::~ParticleEmitter()
    {
        Verify(m_pMesh == NULL);
        for (int i = 0; i < TEXTURE_COUNT; ++i)
        {
            VerifyText(m_Textures[i] == nullptr, u"m_Textures.At(i) == NULL");
        }
        Verify(m_NumTextures == 0);
        // Whatever is still held goes back, so the systems end empty; the
        // animation reports its own texture when it goes.
        if (HasResources())
        {
            // Virtual calls made while the base destructor runs stay in the base class, so the
            // OnResourcesReleased reached from here is the empty one. A kind that overrides it
            // needs the release done before destruction.
            ReleaseResources();
        }
    }

    void ParticleEmitter::SetName(const char16_t* name)
    {
        // A null name is reported and the old name kept. An unchanged name ends here too, with no
        // pass over the affectors.
        if (!Verify(name != NULL) || m_Name == name)
        {
            return;
        }
        // The old name is copied before m_Name changes, because the definition needs it to find
        // the references to rename.
        const Name oldName = m_Name;
        m_Name = name;
        if (m_pDefinition != nullptr)
        {
            m_pDefinition->RenameAttachedEmitter(oldName.Get(), m_Name.Get());
        }
    }

    void ParticleEmitter::SetBillboardAnchor(int anchor)
    {
        m_BillboardAnchor = anchor;
        m_AnchorRect = Billboard::GetAnchorRect(anchor);
    }

    // Asks the pointers, not m_NumTextures. An animation object without a texture does not count
    // as held, since LoadResources creates the object whether or not a texture comes of it.
    bool ParticleEmitter::HasResources() const
    {
        return m_pMesh != nullptr || m_Textures[0] != nullptr || m_Textures[1] != nullptr ||
               (m_TextureAnimation.has_value() && m_TextureAnimation->GetTexture() != nullptr);
    }

    void ParticleEmitter::LoadResources()
    {
        // Tested once up front: a mesh still held is reported and then left alone below, as
        // fetching another would overwrite the pointer and lose the reference.
        const bool isMeshFree = Verify(m_pMesh == NULL);
        for (int i = 0; i < TEXTURE_COUNT; ++i)
        {
            if (m_TextureNames[i].IsEmpty() || !VerifyText(m_Textures[i] == nullptr, u"m_Textures.At(i) == NULL"))
            {
                continue;
            }
            FileTexture::LoadParams params;
            params.isPreload = true;
            params.qualitySettingId = -1;
            params.fixedQuality = 3;
            m_Textures[i] = g_TextureSystem.GetFileTexture(m_TextureNames[i].Get(), params);
            // A failed load leaves the slot null and uncounted, so m_NumTextures matches the
            // filled slots and ReleaseResources can count it back to 0.
            if (m_Textures[i] != nullptr)
            {
                ++m_NumTextures;
            }
            // The second slot expects the first to be filled. A gap is reported, and what was
            // loaded stays.
            VerifyText(i == 0 || m_Textures[i - 1] != nullptr, u"(i == 0) || (m_Textures.At(i - 1) != NULL)");
        }
        if (isMeshFree && !m_MeshName.IsEmpty())
        {
            Mesh::TextureOptions options;
            options.m_TextureFlag = true;
            options.m_SecondFlag = true;
            m_pMesh = g_MeshSystem.GetMesh(m_MeshName.Get(), options);
        }
        // An animation that has its texture is kept. Otherwise the object is rebuilt before Load;
        // either way the optional is filled afterwards, which is why the next test dereferences it
        // without asking.
        if (!m_TextureAnimation.has_value() || m_TextureAnimation->GetTexture() == nullptr)
        {
            m_TextureAnimation.reset();
            m_TextureAnimation.emplace();
            m_TextureAnimation->Load(m_TextureAnimationName.Get());
        }
        // The conflict is only reported: both the texture and the animation stay loaded.
        if (m_TextureAnimation->GetTexture() != nullptr && m_TextureAnimation->GetFrameCount() > 0 &&
            m_Textures[0] != nullptr)
        {
            ReportError(u"%s: ParticleEmitter has both a Primary Texture and a TextureAnimation set. Only one can be "
                        u"used.",
                        m_pDefinition != nullptr ? m_pDefinition->GetName().Get() : u"");
        }
        // Runs last, so that a kind's override finds the textures, mesh and animation already in
        // place.
        OnResourcesLoaded();
    }

    void ParticleEmitter::ReleaseResources()
    {
        // The loop variable refers to the slot itself, so clearing it makes a repeated release
        // skip the slot.
        for (FileTexture*& texture : m_Textures)
        {
            if (texture != nullptr)
            {
                g_TextureSystem.ReleaseTexture(texture);
                texture = nullptr;
                --m_NumTextures;
            }
        }
        Verify(m_NumTextures == 0);
        if (m_pMesh != nullptr)
        {
            g_MeshSystem.ReleaseMesh(m_pMesh);
            m_pMesh = nullptr;
        }
        if (m_TextureAnimation.has_value())
        {
            // The texture goes back before the object is destroyed, because an animation destroyed
            // with its texture still held reports it.
            m_TextureAnimation->ReleaseTexture();
            m_TextureAnimation.reset();
        }
        // Runs even when nothing was held, so an override must cope with having nothing to undo.
        OnResourcesReleased();
    }

    // A bad index is reported and gives null, which is also what an empty slot gives.
    FileTexture* ParticleEmitter::GetTexture(int index) const
    {
        return Verify(index >= 0 && index < TEXTURE_COUNT) ? m_Textures[index] : nullptr;
    }

    const TextureAnimation* ParticleEmitter::GetTextureAnimation() const
    {
        return m_TextureAnimation.has_value() ? &*m_TextureAnimation : nullptr;
    }

    // The 0 without a texture makes InitParticle skip the choice of a frame and leave the texture
    // coordinates alone.
    int ParticleEmitter::GetAnimationFrameCount() const
    {
        return m_TextureAnimation.has_value() && m_TextureAnimation->GetTexture() != nullptr
                   ? m_TextureAnimation->GetFrameCount()
                   : 0;
    }

    // Both ends of the window count: a start of 2 and a life of 3 allow times 2 through 5. The
    // count is widened because comparing an int with an unsigned would turn a negative count into
    // a huge one.
    bool ParticleEmitter::IsEmitting(int emittedCount, float time) const
    {
        return (m_HasInfiniteEmitCount || static_cast<long long>(emittedCount) < m_MaxEmitCount) &&
               m_StartTime <= time && (m_HasInfiniteLifeTime || time <= m_StartTime + m_TotalLifeTime);
    }

    // Carries the fraction of a particle between steps without storing it, by recomputing it from
    // the elapsed time. At rate 10 with dt 0.125, elapsed 0.25 gives 2.5 so far, and floor(0.5 +
    // 1.25) = 1 particle; the next step, at 0.375, gives floor(0.75 + 1.25) = 2.
    int ParticleEmitter::GetNumParticlesToEmit(int emittedCount, float dt, float time, bool isLimitSet,
                                               int limit) const
    {
        if (!IsEmitting(emittedCount, time))
        {
            return 0;
        }
        const float elapsed = Math::Max(time - m_StartTime, 0.0f);
        const float emittedSoFar = m_EmitRate * elapsed;
        const float count = std::floor((emittedSoFar - std::floor(emittedSoFar)) + m_EmitRate * dt);
        // A rate that overflows gives no count at all, and a count is never
        // below 0: either would otherwise turn into a huge or negative loop.
        if (!Math::IsFinite(count))
        {
            return 0;
        }
        // The wide type keeps the subtractions below exact, since the unsigned maximum can exceed
        // INT_MAX.
        long long n = count < 0.0f ? 0 : ToCount(count);
        // A slow rate would otherwise show nothing for a long time: rate 0.1 with dt 0.125 gives
        // 0.0125, which floors to 0 and is raised to 1 for a group that has created nothing. The
        // caps below still apply to it.
        if (n < 1 && emittedCount == 0 && m_EmitRate > 0.0f)
        {
            n = 1;
        }
        if (!m_HasInfiniteEmitCount)
        {
            // Cuts the step to what is left: with a maximum of 5, 3 created and 4 due, 2 remain.
            n = Math::Min(n, static_cast<long long>(m_MaxEmitCount) - emittedCount);
        }
        if (isLimitSet)
        {
            n = Math::Min(n, static_cast<long long>(limit) - emittedCount);
        }
        // A limit below the emitted count makes n negative, which becomes 0 here. The cast back
        // fits, because n began at no more than INT_MAX and the caps only lower it.
        return n < 0 ? 0 : static_cast<int>(n);
    }

    // The random draws follow a fixed order: spin axis, spin sign, angular speed, rotation,
    // animation frame, then the kind's own. Moving one changes the values every later draw gets
    // from the shared stream.
    void ParticleEmitter::InitParticle(ParticleSimulation* simulation, Particle& particle, const GalaxyBasis& frame,
                                       int& lastSpawnFrame, int emittedCount)
    {
        RandomStream& random = g_Core.GetRandomStream();
        particle.m_Mass = m_ParticleStartMass;
        particle.m_Color = m_ParticleStartColor;
        particle.m_LifeTime = m_ParticleLifeTime;
        particle.m_Velocity = Vector3();
        particle.m_LinearAcceleration = Vector3();
        particle.m_Width = m_ParticleWidth;
        particle.m_Height = m_ParticleHeight;

        Matrix33 orientation = m_Orientation;
        GalaxyPosition position = frame.m_Position;
        if (m_AreParticlesAttached)
        {
            position += m_Position;
        }
        else
        {
            // The emitter's own rotation applies first and the frame's second, so the local offset
            // must be turned by the frame as well. The attached branch skips both, since its frame
            // is the identity basis.
            orientation = m_Orientation * frame.m_Orientation;
            Vector3 offset = m_Position;
            offset.Transform(frame.m_Orientation);
            position += offset;
        }
        position.Normalize();

        if (m_ParticlesRotate)
        {
            if (m_pMesh != nullptr)
            {
                // Type 0 and unknown types write no axis here, and a billboard gets none either.
                // Type 2 alone uses up random numbers.
                if (m_MeshParticleRotationAxisType == 2)
                {
                    particle.m_SpinAxis.RandomDirection(random);
                }
                else if (m_MeshParticleRotationAxisType == 1)
                {
                    particle.m_SpinAxis = m_MeshParticleRotationAxis;
                }
            }
            // Stays 0 for an unknown direction type, such as the -1 of an absent key. The speed is
            // then 0, but both draws below still happen and the start rotation still applies.
            float sign = 0.0f;
            switch (m_RotationDirectionType)
            {
            case 0:
                sign = -1.0f;
                break;
            case 1:
                sign = 1.0f;
                break;
            case 2:
                sign = random.NextUnit() > 0.5f ? 1.0f : -1.0f;
                break;
            default:
                break;
            }
            particle.m_AngularSpeed =
                random.RandomFloat(m_ParticleMinStartAngularSpeed, m_ParticleMaxStartAngularSpeed) * sign;
            particle.m_Rotation = random.RandomFloat(m_ParticleMinStartRotation, m_ParticleMaxStartRotation);
        }

        particle.m_pSimulation = simulation;
        particle.m_pEmitter = this;

        const int frameCount = GetAnimationFrameCount();
        if (frameCount > 0)
        {
            // -1 means no frame was chosen; the range check below then leaves both the coordinates
            // and lastSpawnFrame as they were.
            int startFrame = -1;
            switch (m_TextureAnimationSpawnType)
            {
            case TextureAnimationSpawnType::FirstFrame:
                startFrame = 0;
                break;
            case TextureAnimationSpawnType::SequentialFrames:
                // With 4 frames, a last frame of 3 gives 4, which wraps to 0. Wrapping also brings
                // a last frame from a longer animation back into range.
                startFrame = WrapFrame(lastSpawnFrame + 1, frameCount);
                break;
            case TextureAnimationSpawnType::RandomFrames:
                startFrame = random.RandomIndex(frameCount);
                break;
            default:
                // An unknown spawn type (-1 from a file) keeps the whole texture.
                break;
            }
            if (startFrame >= 0 && startFrame < frameCount)
            {
                const TextureAnimation::Frame& shown = m_TextureAnimation->GetFrame(startFrame);
                for (int corner = 0; corner < Particle::CORNER_COUNT; ++corner)
                {
                    particle.m_TextureCoords[corner] = shown.corners[corner];
                }
                lastSpawnFrame = startFrame;
            }
        }

        // Comes last because the kind overwrites the zero velocity set above and sets the final
        // position and orientation from the emitter's frame.
        SpawnParticle(particle, orientation, position, emittedCount);
    }

    // Every setting is copied by hand, so a new base setting needs its own line here. The emitter
    // ends up loaded even if it held nothing before, which means a release is due later.
    void ParticleEmitter::CopyFrom(const ParticleEmitter& other)
    {
        if (&other == this)
        {
            return;
        }
        // What this emitter held was taken for its old settings.
        ReleaseResources();
        m_EmitRate = other.m_EmitRate;
        m_HasInfiniteEmitCount = other.m_HasInfiniteEmitCount;
        m_MaxEmitCount = other.m_MaxEmitCount;
        m_HasEmitIntervals = other.m_HasEmitIntervals;
        m_EmitIntervalRunDuration = other.m_EmitIntervalRunDuration;
        m_EmitIntervalWaitDuration = other.m_EmitIntervalWaitDuration;
        m_ParticleLifeTime = other.m_ParticleLifeTime;
        m_ParticleMinStartLinearSpeed = other.m_ParticleMinStartLinearSpeed;
        m_ParticleMaxStartLinearSpeed = other.m_ParticleMaxStartLinearSpeed;
        m_ParticleMinStartAngularSpeed = other.m_ParticleMinStartAngularSpeed;
        m_ParticleMaxStartAngularSpeed = other.m_ParticleMaxStartAngularSpeed;
        m_ParticleMinStartRotation = other.m_ParticleMinStartRotation;
        m_ParticleMaxStartRotation = other.m_ParticleMaxStartRotation;
        m_ParticleStartMass = other.m_ParticleStartMass;
        m_ParticleStartColor = other.m_ParticleStartColor;
        m_ParticleWidth = other.m_ParticleWidth;
        m_ParticleHeight = other.m_ParticleHeight;
        m_MeshName = other.m_MeshName;
        m_Position = other.m_Position;
        m_Orientation = other.m_Orientation;
        m_RotateAboutForward = other.m_RotateAboutForward;
        m_RotateAboutUp = other.m_RotateAboutUp;
        m_RotateAboutCross = other.m_RotateAboutCross;
        m_StartTime = other.m_StartTime;
        m_HasInfiniteLifeTime = other.m_HasInfiniteLifeTime;
        m_TotalLifeTime = other.m_TotalLifeTime;
        m_ParticleFacing = other.m_ParticleFacing;
        m_PipelineEffectID = other.m_PipelineEffectID;
        m_AreParticlesAttached = other.m_AreParticlesAttached;
        m_TextureNames = other.m_TextureNames;
        m_TextureAnimationName = other.m_TextureAnimationName;
        m_ParticlesRotate = other.m_ParticlesRotate;
        m_MeshParticleRotationAxisType = other.m_MeshParticleRotationAxisType;
        m_MeshParticleRotationAxis = other.m_MeshParticleRotationAxis;
        m_RotationDirectionType = other.m_RotationDirectionType;
        // Goes through the setter so that the anchor rectangle follows the anchor.
        SetBillboardAnchor(other.m_BillboardAnchor);
        // The kind's settings come before the load, so that its OnResourcesLoaded works with the
        // new ones.
        CopyKindFrom(other);
        LoadResources();
    }
}
