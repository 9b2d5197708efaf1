/*
 * Owns the emitters and affectors of a particle definition and carries them to and from archives.
 * Read and Write share Transfer, so both directions handle the same fields in the same order.
 * Whenever emitters are read or added, or a name changes, the affectors are resolved against the
 * emitter list again. The file functions wrap reading and writing in an archive and take the
 * definition's name from the path.
 */
#include "Game/Render/Particle/ParticleSimulationDefinition.h"

#include "Engine/Archive/ArchiveFileWriter.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/File/FileSystem.h"
#include "Engine/String/String.h"
#include "Game/Render/Particle/ParticleAffectorKinds.h"
#include "Game/Render/Particle/ParticleArchiveFields.h"
#include "Game/Render/Particle/ParticleEmitterKinds.h"

namespace Kvar
{
    namespace
    {
        // The kind lists are one shape in both directions; a read may stop
        // (false), a write never does.
        template <class Scope, class IO, class Base, int N>
        bool TransferKindList(IO& io, const ParticleKindList<Base>& keys, FixedVector<Base*, N>& list,
                              ParticleSimulationDefinition* owner)
        {
            // Decided at compile time: the branch for the other direction is discarded, so it need
            // not compile for this kind of archive access.
            if constexpr (IO::IS_READING)
            {
                return ParticleArchiveFields::ReadKindList<Scope>(io.GetArchive(), keys, list, owner);
            }
            else
            {
                ParticleArchiveFields::WriteKindList<Scope>(io.GetArchive(), keys, list);
                return true;
            }
        }
    }

    ParticleSimulationDefinition::~ParticleSimulationDefinition()
    {
        Clear();
    }

    // The order of the calls below is the order of the values in both directions, so a field added
    // here is read and written at the same place.
    template <class IO>
    void ParticleSimulationDefinition::Transfer(IO& io)
    {
        io.Bool(u"HasInfiniteLifeTime", m_HasInfiniteLifeTime);
        io.Float(u"TotalLifeTime", m_TotalLifeTime);
        if constexpr (IO::IS_READING)
        {
            // Reported only: the values read stay (a missing key was said already).
            const bool isRead = !io.GetArchive().WasValueMissing();
            // A negative life time is reported even for a simulation that lives forever. A life
            // time of 0 is reported only for a finite one, by the second branch, whose negated
            // comparison also catches a value that is not a number.
            if (isRead && m_TotalLifeTime < 0.f)
            {
                ArchiveValueReport::Report(io.GetArchive(), u"TotalLifeTime",
                                           u"Particle simulation life time below 0 (kept as read).");
            }
            else if (isRead && !m_HasInfiniteLifeTime && !(m_TotalLifeTime > 0.f))
            {
                ArchiveValueReport::Report(io.GetArchive(), u"TotalLifeTime",
                                           u"Particle simulation life time not above 0 for a simulation that does not "
                                           u"live forever (kept as read).");
            }
            // Reading expects an empty definition. Read does not call Clear itself, so one that is
            // used again has to be cleared by the caller.
            Verify(m_Emitters.Size() == 0);
        }
        // When reading stops here, the affectors and the length keep the values they had. Writing
        // does not stop, as its branch returns true.
        if (!TransferKindList<ParticleEmitterType>(io, ParticleEmitterKinds::LIST, m_Emitters, this))
        {
            return;
        }
        if constexpr (IO::IS_READING)
        {
            Verify(m_Affectors.Size() == 0);
        }
        if (!TransferKindList<ParticleAffectorType>(io, ParticleAffectorKinds::LIST, m_Affectors, this))
        {
            return;
        }
        io.Float(u"length", m_Length);
    }

    void ParticleSimulationDefinition::Read(Archive& archive)
    {
        // Says only that the archive reached this object, not that its values were good;
        // LoadFromFile combines it with the result of FinishRead.
        m_HasBeenRead = true;
        ArchiveReader io{archive};
        Transfer(io);
        // Emitters come before affectors in the file, so every affector finds
        // its emitters wherever they stand.
        ResolveAttachedEmitters();
    }

    void ParticleSimulationDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    bool ParticleSimulationDefinition::LoadFromFile(FileArchiveSystem& archives, const char16_t* path,
                                                    ParticleSimulationDefinition& definition)
    {
        if (!Verify(path != NULL))
        {
            return false;
        }
        // Reported by the archive system when the file cannot be opened or
        // recognised.
        FileArchive* archive = archives.OpenForRead(path, false);
        // Up to here the definition is untouched, so a file that cannot be opened leaves its
        // contents and name as they were.
        if (archive == nullptr)
        {
            return false;
        }
        // The definition may have been read before, and a flag left from then would hide that this
        // file lacks the object.
        definition.m_HasBeenRead = false;
        archive->ReadObject(u"ParticleSimulation", definition);
        // A text file without the object (reported as a missing label) is no
        // particle file, however well the rest of it reads.
        const bool isWhole = archive->FinishRead() && definition.m_HasBeenRead;
        archives.CloseArchive(archive);
        // The name follows the path even when the load was not whole, and whatever was read stays
        // in the definition. The return value alone tells the caller of the failure.
        definition.SetNameFromPath(path);
        return isWhole;
    }

    bool ParticleSimulationDefinition::SaveToFile(FileArchiveSystem& archives, const char16_t* path, ArchiveForm form,
                                                  ParticleSimulationDefinition& definition)
    {
        if (!Verify(path != NULL))
        {
            return false;
        }
        // Whole or not at all: a failed write leaves the file at path as it was.
        if (!ArchiveFileWriter::WriteObject(archives, path, form, u"ParticleSimulation", definition, false))
        {
            return false;
        }
        // Taken over only after the write succeeded, so a failed save keeps the old name and path.
        definition.SetNameFromPath(path);
        return true;
    }

    bool ParticleSimulationDefinition::LoadFromFile(const char16_t* path, ParticleSimulationDefinition& definition)
    {
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        // A missing archive system is reported and gives false; the && keeps the pointer from
        // being dereferenced then.
        return Verify(archives != NULL) && LoadFromFile(*archives, path, definition);
    }

    bool ParticleSimulationDefinition::SaveToFile(const char16_t* path, ArchiveForm form,
                                                  ParticleSimulationDefinition& definition)
    {
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        return Verify(archives != NULL) && SaveToFile(*archives, path, form, definition);
    }

    ParticleEmitter* ParticleSimulationDefinition::CreateEmitter(ParticleEmitterType::Enum kind)
    {
        // Tested before the emitter is created, so a full list leaves nothing to free.
        if (!VerifyText(!m_Emitters.IsFull(), u"m_CurrentSize < MAX_SIZE"))
        {
            return nullptr;
        }
        ParticleEmitter* emitter = ParticleEmitterKinds::Create(kind, this);
        if (!VerifyText(emitter != nullptr, u"false"))
        {
            return nullptr;
        }
        m_Emitters.Add(emitter);
        // Affectors may already refer to the new emitter, so all of them are resolved again.
        // Simulations already running get no group for it, since groups are built in their
        // constructor.
        ResolveAttachedEmitters();
        return emitter;
    }

    ParticleAffector* ParticleSimulationDefinition::CreateAffector(ParticleAffectorType::Enum kind)
    {
        if (!VerifyText(!m_Affectors.IsFull(), u"m_CurrentSize < MAX_SIZE"))
        {
            return nullptr;
        }
        ParticleAffector* affector = ParticleAffectorKinds::Create(kind, this);
        if (!VerifyText(affector != nullptr, u"false"))
        {
            return nullptr;
        }
        m_Affectors.Add(affector);
        // The emitters have not changed, so only the new affector needs resolving.
        affector->ResolveAttachedEmitters(m_Emitters);
        return affector;
    }

    // Groups of running simulations point to these emitters, so the simulations of this definition
    // must be gone before this is called.
    void ParticleSimulationDefinition::Clear()
    {
        for (ParticleEmitter* emitter : m_Emitters)
        {
            // Resources are released while the emitter is still whole, before it is deleted.
            emitter->ReleaseResources();
            delete emitter;
        }
        m_Emitters.Clear();
        for (ParticleAffector* affector : m_Affectors)
        {
            delete affector;
        }
        m_Affectors.Clear();
    }

    // Changes only what the affectors hold; the emitter's own name is not touched here. Resolving
    // comes last so that it works with the new names.
    void ParticleSimulationDefinition::RenameAttachedEmitter(const char16_t* oldName, const char16_t* newName)
    {
        for (ParticleAffector* affector : m_Affectors)
        {
            affector->RenameAttachedEmitterName(oldName, newName);
        }
        ResolveAttachedEmitters();
    }

    void ParticleSimulationDefinition::SetNameFromPath(const char16_t* path)
    {
        // A path longer than a definition keeps (a converted file's may be)
        // is not kept cut short: it would name another file.
        if (String::GetLength(path) < m_FilePath.CAPACITY)
        {
            m_FilePath = path;
        }
        else
        {
            // An empty path replaces the previous one, which would otherwise still point to
            // another file. The name below is set in either case.
            m_FilePath.Clear();
        }
        Path fileName;
        // The folder goes first and then the extension, so effects/smoke.txt gives the name smoke.
        FileSystem::RemoveFolder(fileName, path);
        FileSystem::RemoveExtension(m_Name, fileName.Get());
    }

    void ParticleSimulationDefinition::ResolveAttachedEmitters()
    {
        // Goes through every affector, because a change to the emitter list can concern more than
        // one of them.
        for (ParticleAffector* affector : m_Affectors)
        {
            affector->ResolveAttachedEmitters(m_Emitters);
        }
    }
}
