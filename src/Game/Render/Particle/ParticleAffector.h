#pragma once
// A particle affector: the settings by which one kind of change (a force,
// a fade, a size) is applied to the particles of a running simulation.
// Affectors belong to a ParticleSimulationDefinition, which makes them by
// kind (ParticleAffectorKinds.h) and owns them; each keeps a pointer back
// to it.
//
// An affector acts on the emitter groups whose emitters it names: it keeps
// the names ("attachedEmitterName", at most 10) and, resolved from them, one
// flag per emitter of its definition. The flags are worked out again
// whenever the names or the emitters change (ResolveAttachedEmitters); the
// definition does it after a read and when an emitter is added or renamed.
//
// The stored settings are public members, in key order; every affector
// stores the same base keys, then its kind's own.
//
// At run time the simulation calls Apply on the particle list of each group
// the affector acts on, in every step inside the affector's time window.
// Every kind acts only on the particles the age thresholds let through
// (IsParticleAffected). Forces are added to a particle's
// m_LinearAcceleration already multiplied by dt; the particle's step
// multiplies the sum by dt once more. A setting that cannot work (a
// transition period or an axis of 0) is reported once per affector, and the
// particles are then left as they are.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"
#include "Game/Render/Particle/ParticleAffectorType.h"
#include "Game/Render/Particle/ParticleArchiveFields.h"
#include "Game/Render/Particle/Particle.h"
#include "Game/Render/Particle/ParticleEmitter.h"

namespace Kvar
{
    class GalaxyBasis;
    class ParticleSimulationController;
    class ParticleSimulationDefinition;

    class ParticleAffector : public Archivable
    {
    public:
        static constexpr int NAME_CAPACITY = 64;
        static constexpr int MAX_ATTACHED_EMITTERS = 10;
        using Name = FixedString<NAME_CAPACITY>;
        using AttachedEmitterNames = FixedVector<Name, MAX_ATTACHED_EMITTERS>;

        // The owner may be NULL (an affector read only to be dropped, or one
        // a controller supplies): it then resolves names against nothing.
        ParticleAffector(ParticleAffectorType::Enum kind, ParticleSimulationDefinition* owner);
        virtual ~ParticleAffector() = default;
        ParticleAffector(const ParticleAffector&) = delete;
        ParticleAffector& operator=(const ParticleAffector&) = delete;

        ParticleAffectorType::Enum GetKind() const { return m_Kind; }
        ParticleSimulationDefinition* GetDefinition() const { return m_pDefinition; }
        // For the affectors a controller supplies, which have no owner until
        // the simulation system binds them to the definition they run with.
        void SetDefinition(ParticleSimulationDefinition* definition) { m_pDefinition = definition; }

        // A label only; nothing looks affectors up by it.
        const Name& GetName() const { return m_Name; }
        void SetName(const char16_t* name) { m_Name = name; }

        const AttachedEmitterNames& GetAttachedEmitterNames() const { return m_AttachedEmitterNames; }
        // The index of the first attached name equal to name (case-sensitive), or -1.
        int FindAttachedEmitterName(const char16_t* name) const;
        // Both need an owner ("m_def != NULL") and resolve the flags against
        // its emitters. A full list refuses the name after its report; an
        // index outside the list removes nothing.
        void AddAttachedEmitterName(const char16_t* name);
        void RemoveAttachedEmitterName(int index);
        // Replaces the first attached name equal to oldName by newName, in
        // its place, so a rename never reorders what is written. The flags
        // are left to the caller. True when a name was replaced.
        bool RenameAttachedEmitterName(const char16_t* oldName, const char16_t* newName);

        // Flag i: emitter i exists and its name is among the attached names.
        // Every flag is worked out, so none survives from earlier emitters.
        void ResolveAttachedEmitters(const ParticleEmitterVector& emitters);
        // Sets the flag of every emitter there is (the others stay), for the
        // affectors a controller supplies, which name no emitter.
        void AttachAllEmitters(const ParticleEmitterVector& emitters);
        // Whether the affector acts on the particles of emitter i of its definition.
        bool IsAttachedToEmitter(int index) const;

        // Becomes a copy of other, which must be of the same kind (else it is
        // reported and nothing changes): settings, attached names and flags.
        // The owner stays.
        void CopyFrom(const ParticleAffector& other);

        // The kind's work on one group's particles in a step of dt at
        // simulation time t. basis is the simulation's own frame (identity)
        // with "AffectAttachedParticles", else the controller's; the
        // controller may be NULL (interpolant 1).
        virtual void Apply(ParticleList& particles, const GalaxyBasis& basis, float dt, float time,
                           const ParticleSimulationController* controller) = 0;

        // Whether the age thresholds let the particle through.
        bool IsParticleAffected(const Particle& particle) const;
        // Whether the simulation time t is inside the affector's window
        // (its end excluded) and the affector is enabled.
        bool IsActiveAt(float time) const;

        bool m_Enabled = true;
        float m_StartTime = 0.0f;
        bool m_HasInfiniteLifeTime = true;
        float m_TotalLifeTime = 0.0f;
        bool m_UseYoungParticleAffectThreshold = false;
        float m_YoungParticleAffectThreshold = 0.0f;
        bool m_UseOldParticleAffectThreshold = false;
        float m_OldParticleAffectThreshold = 0.0f;
        // Acts in the simulation's own frame (where attached particles live)
        // rather than in the controller's.
        bool m_AffectAttachedParticles = true;

    protected:
        // The base keys, in file order; each kind runs its own keys after
        // these, in both directions (ParticleAffectorOfKind).
        template <class IO>
        void TransferBase(IO& io)
        {
            ParticleArchiveFields::Name(io, u"Name", m_Name);
            io.Bool(u"Enabled", m_Enabled);
            io.Float(u"StartTime", m_StartTime);
            io.Bool(u"HasInfiniteLifeTime", m_HasInfiniteLifeTime);
            io.Float(u"TotalLifeTime", m_TotalLifeTime);
            io.Bool(u"UseYoungParticleAffectThreshold", m_UseYoungParticleAffectThreshold);
            io.Float(u"YoungParticleAffectThreshold", m_YoungParticleAffectThreshold);
            io.Bool(u"UseOldParticleAffectThreshold", m_UseOldParticleAffectThreshold);
            io.Float(u"OldParticleAffectThreshold", m_OldParticleAffectThreshold);
            io.Bool(u"AffectAttachedParticles", m_AffectAttachedParticles);
            ParticleArchiveFields::NameList(io, u"numAttachedEmitters", u"attachedEmitterName", m_AttachedEmitterNames);
        }

        // The kind's settings of other, which is of the same kind.
        virtual void CopyKindFrom(const ParticleAffector& other) = 0;
        // False, reporting the text the first time only, when the setting
        // cannot work.
        bool CheckSettingOnce(bool isValid, const char16_t* text);

    private:
        void ResolveAgainstOwner();

        ParticleAffectorType::Enum m_Kind;
        ParticleSimulationDefinition* m_pDefinition;
        Name m_Name;
        AttachedEmitterNames m_AttachedEmitterNames;
        FixedArray<bool, MAX_PARTICLE_EMITTERS> m_IsAttachedToEmitter;
        bool m_HasReportedSetting = false;
    };
}
