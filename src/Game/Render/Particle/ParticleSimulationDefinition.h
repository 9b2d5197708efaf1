#pragma once
// Particle simulation definitions: the complete description of one particle
// effect, stored in a particle file (".particle", in the data folder
// "Particle") as one object "ParticleSimulation":
//
//     HasInfiniteLifeTime, TotalLifeTime,
//     NumEmitters, then per emitter EmitterType (its kind's name) and
//         EmitterContents (ParticleEmitter and its kind),
//     NumAffectors, then per affector AffectorType and AffectorContents
//         (ParticleAffector and its kind),
//     length (kept and written back, used by nothing).
//
// The definition owns its emitters (at most 10) and affectors (at most 15)
// and deletes them in Clear and with itself. Its name is its file's base
// name, taken from the path it was last loaded from or saved to; nothing of
// it is stored in the file.
//
// A read keeps everything it can and refuses nothing silently: a file that
// names an emitter or affector kind without a class, or holds more than the
// definition keeps, fails the archive's read (the object may then hold part
// of the file, and callers drop it). LoadFromFile answers whether the load
// was whole. Other data files refer to a definition by name through a
// ParticleSimulationDefinitionRef.

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/ArchiveForm.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"
#include "Game/Render/Particle/ParticleAffectorType.h"
#include "Game/Render/Particle/ParticleEmitter.h"
#include "Game/Render/Particle/ParticleEmitterType.h"

namespace Kvar
{
    class FileArchiveSystem;
    class ParticleAffector;

    class ParticleSimulationDefinition : public Archivable
    {
    public:
        static constexpr int MAX_EMITTERS = MAX_PARTICLE_EMITTERS;
        static constexpr int MAX_AFFECTORS = 15;
        static constexpr int PATH_CAPACITY = 256;
        using AffectorVector = FixedVector<ParticleAffector*, MAX_AFFECTORS>;
        using Path = FixedString<PATH_CAPACITY>;

        ParticleSimulationDefinition() = default;
        virtual ~ParticleSimulationDefinition();
        ParticleSimulationDefinition(const ParticleSimulationDefinition&) = delete;
        ParticleSimulationDefinition& operator=(const ParticleSimulationDefinition&) = delete;

        // Reading appends to the emitters and affectors already held (which
        // is reported: a definition is read once, or cleared first).
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Reads the particle file at path (either form). True when it was
        // found, recognised, held the "ParticleSimulation" object and read
        // without a failure. The name and file path are set from path when
        // the file was opened. A missing file leaves the definition as it was.
        static bool LoadFromFile(FileArchiveSystem& archives, const char16_t* path,
                                 ParticleSimulationDefinition& definition);
        // Writes the definition to path in the form; true when it was written
        // whole, and only then is the file at path replaced and are the name
        // and file path set from path.
        static bool SaveToFile(FileArchiveSystem& archives, const char16_t* path, ArchiveForm form,
                               ParticleSimulationDefinition& definition);
        // The same through the file archive system of g_Core.
        static bool LoadFromFile(const char16_t* path, ParticleSimulationDefinition& definition);
        static bool SaveToFile(const char16_t* path, ArchiveForm form, ParticleSimulationDefinition& definition);

        // A new emitter of the kind at the end of the list, matched by name
        // by every affector; NULL, after a report, for a kind without a class
        // or a full list (nothing is then added).
        ParticleEmitter* CreateEmitter(ParticleEmitterType::Enum kind);
        // The same for affectors; "Exposed_By_Controller" has no class here.
        ParticleAffector* CreateAffector(ParticleAffectorType::Enum kind);
        // Releases every emitter's resources, then deletes every emitter and
        // affector.
        void Clear();

        // What an emitter's rename asks of its definition: every affector
        // that named the emitter by oldName names it by newName, and all
        // affectors match their names against the emitters again.
        void RenameAttachedEmitter(const char16_t* oldName, const char16_t* newName);

        // The name becomes the path's file name without folder and extension.
        void SetNameFromPath(const char16_t* path);
        const Path& GetName() const { return m_Name; }
        const Path& GetFilePath() const { return m_FilePath; }

        const ParticleEmitterVector& GetEmitters() const { return m_Emitters; }
        const AffectorVector& GetAffectors() const { return m_Affectors; }

        // A simulation of this definition never ends by age.
        bool m_HasInfiniteLifeTime = false;
        // The life of one simulation, in seconds, when it is not infinite.
        float m_TotalLifeTime = 10.0f;
        // Kept and written back; used by nothing.
        float m_Length = 0.0f;

        // Simulations of this definition that exist now; each counts itself
        // in and out. Never stored.
        int m_LiveInstanceCount = 0;
        // The most of those seen at once, the most particles one simulation
        // held and its longest update (real seconds), as the simulation
        // system's frames saw them. Never stored.
        int m_MostInstanceCount = 0;
        int m_MostParticleCount = 0;
        float m_LongestUpdateTime = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io);
        void ResolveAttachedEmitters();

        Path m_FilePath;
        Path m_Name;
        ParticleEmitterVector m_Emitters;
        AffectorVector m_Affectors;
        // Whether the last load reached the object, which a text file
        // without it does not.
        bool m_HasBeenRead = false;
    };
}
