/*
 * Looks a definition up by name, then by the path of its file, and loads the file only when both
 * searches miss. FindOrLoad lists the new object, reads it, names it, loads its emitters'
 * resources and has its path watched; Reload repeats the reading on the same object, found by that
 * path. SetUp comes before the first FindOrLoad and Shutdown before destruction. The list owns the
 * definitions, so the pointers handed out are borrowed until Shutdown.
 */
#include "Game/Render/Particle/ParticleSimulationDefinitionSystem.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/Platform/NativePath.h"
#include "Game/Render/Particle/ParticleEmitter.h"
#include "Game/Render/Particle/ParticleGameServices.h"
#include "Game/Render/Particle/ParticleSimulationDefinition.h"

namespace Kvar
{
    namespace
    {
        void LoadEmitterResources(ParticleSimulationDefinition& definition)
        {
            for (ParticleEmitter* emitter : definition.GetEmitters())
            {
                emitter->LoadResources();
            }
        }
    }

    ParticleSimulationDefinitionSystem::~ParticleSimulationDefinitionSystem()
    {
        Verify(!m_IsSetup);
        if (!Verify(m_Defs.Size() == 0))
        {
            for (ParticleSimulationDefinition* definition : m_Defs)
            {
                delete definition;
            }
            m_Defs.Clear();
        }
    }

    ParticleSimulationDefinition* ParticleSimulationDefinitionSystem::GetDefinition(int index) const
    {
        return index >= 0 && index < m_Defs.Size() ? m_Defs[index] : nullptr;
    }

    ParticleSimulationDefinition* ParticleSimulationDefinitionSystem::FindByName(const char16_t* name) const
    {
        // A linear scan over at most 500 names. References keep what they found, so a resolved
        // effect does not pay for it per frame.
        for (ParticleSimulationDefinition* definition : m_Defs)
        {
            if (definition->GetName() == name)
            {
                return definition;
            }
        }
        return nullptr;
    }

    ParticleSimulationDefinition* ParticleSimulationDefinitionSystem::FindByFilePath(const char16_t* path) const
    {
        for (ParticleSimulationDefinition* definition : m_Defs)
        {
            if (definition->GetFilePath() == path)
            {
                return definition;
            }
        }
        return nullptr;
    }

    ParticleSimulationDefinition* ParticleSimulationDefinitionSystem::FindOrLoad(const char16_t* name)
    {
        // Definitions loaded outside the game's set-up would outlive its shut-down.
        if (!VerifyText(m_IsSetup, u"isSetup") || name == nullptr || name[0] == 0)
        {
            return nullptr;
        }
        if (ParticleSimulationDefinition* found = FindByName(name))
        {
            return found;
        }
        // Cut to fit, the file name would name another definition.
        if (String::GetLength(name) + String::GetLength(u".particle") >= FILE_NAME_CAPACITY)
        {
            // The extension has 9 characters: a name of 250 gives 259 and fits with its
            // terminator, while one of 251 gives 260 and is refused.
            ReportError(u"Particle simulation name too long for a file name: '%s'.\n", name);
            return nullptr;
        }
        FixedString<FILE_NAME_CAPACITY> fileName;
        String::Format(fileName, u"%s.particle", name);
        DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        FixedString<FILE_NAME_CAPACITY> path;
        // The path found here identifies the definition from now on: in the second search, the
        // load, the watch and a later Reload.
        if (!Verify(dataFiles != NULL) ||
            !dataFiles->FindDataFile(g_Core.GetDirectoryPath(Directories::Index::Particle).Get(), path,
                                     fileName.Get(), true))
        {
            return nullptr;
        }
        // The same file asked for by another spelling of its name.
        if (ParticleSimulationDefinition* found = FindByFilePath(path.Get()))
        {
            return found;
        }
        // Checked after both searches, so a full registry still hands out what it already holds.
        if (m_Defs.Size() >= MAX_DEFINITIONS)
        {
            ReportText shown;
            Platform::ShowPath(path.Get(), shown);
            ReportError(u"Too many particle simulations (%d): '%s' is not loaded.\n", MAX_DEFINITIONS, shown.Get());
            return nullptr;
        }
        if (m_Defs.GetMaxSize() == 0)
        {
            m_Defs.SetMaxSize(MAX_DEFINITIONS, false);
        }
        ParticleSimulationDefinition* definition = new ParticleSimulationDefinition();
        // Listed before the read, so the registry owns the object whatever the read answers.
        m_Defs.Add(definition);
        if (!ParticleSimulationDefinition::LoadFromFile(path.Get(), *definition))
        {
            ReportText shown;
            Platform::ShowPath(path.Get(), shown);
            ReportError(u"Particle file '%s' does not read whole; it is kept as read and reloads when it "
                        u"changes.\n",
                        shown.Get());
        }
        // Named from its path whatever was read, so later requests find it.
        definition->SetNameFromPath(path.Get());
        // The read creates the emitters, so their resources can only follow it. After a partial
        // read, the emitters that did arrive still get theirs.
        LoadEmitterResources(*definition);
        if (ParticleGameServices* services = ParticleGameServices::Get())
        {
            services->AddWatchedParticleFile(path.Get());
        }
        return definition;
    }

    bool ParticleSimulationDefinitionSystem::Reload(const char16_t* path)
    {
        ParticleSimulationDefinition* definition = path != nullptr ? FindByFilePath(path) : nullptr;
        if (definition == nullptr)
        {
            return false;
        }
        // Clear deletes the emitters, so the count must be 0 first.
        // ParticleSimulationSystem::ReloadParticleFile sees to that by shutting its simulations
        // down before it calls this.
        if (definition->m_LiveInstanceCount > 0)
        {
            ReportText shown;
            Platform::ShowPath(path, shown);
            ReportError(u"Particle file '%s' is not reloaded: %d of its simulations are running.\n", shown.Get(),
                        definition->m_LiveInstanceCount);
            return false;
        }
        // Reading appends. Without this, a definition with 6 emitters would be asked to hold 12
        // and exceed its limit of 10.
        definition->Clear();
        if (!ParticleSimulationDefinition::LoadFromFile(path, *definition))
        {
            ReportText shown;
            Platform::ShowPath(path, shown);
            ReportError(u"Particle file '%s' does not read whole; it is kept as read and reloads when it "
                        u"changes.\n",
                        shown.Get());
        }
        definition->SetNameFromPath(path);
        LoadEmitterResources(*definition);
        // True after a partial read as well: the answer says that the definition was read again,
        // not that the file was whole.
        return true;
    }

    void ParticleSimulationDefinitionSystem::Shutdown()
    {
        for (ParticleSimulationDefinition* definition : m_Defs)
        {
            // Running simulations would point into a deleted definition.
            Verify(definition->m_LiveInstanceCount == 0);
            delete definition;
        }
        m_Defs.Clear();
        // A reference stamped 0 sees 1 at its next Resolve and drops its pointer without following
        // it.
        ++m_Generation;
        m_IsSetup = false;
    }
}
