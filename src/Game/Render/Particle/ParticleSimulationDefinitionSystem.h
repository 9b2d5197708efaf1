#pragma once
// The registry of particle simulation definitions of a running game
// (g_ParticleSimulationDefinitionSystem): definitions are loaded by name on
// first request from "<name>.particle" in the data folder "Particle", kept
// until the game shuts the registry down, and reloaded in place when their
// file changes, so pointers to them stay valid for the registry's whole
// set-up. The conversion tool never uses it.
//
// Each file gives exactly one definition: a request finds it by name, or by
// the file it came from, before anything is loaded. A file that exists but
// does not read whole still gives its one definition (named from the path,
// holding what was read), reported once and watched once, so a repaired
// file reloads into it. At most 500 definitions; a request beyond that, or
// for a name too long for its file name, is reported and refused.
//
// Shutdown deletes every definition and raises the generation, which tells
// every ParticleSimulationDefinitionRef that its cached definition is gone.
// Nothing is allocated before the first definition is loaded.

#include "Engine/DataStructures/DynamicVector.h"

namespace Kvar
{
    class ParticleSimulationDefinition;

    class ParticleSimulationDefinitionSystem
    {
    public:
        static constexpr int MAX_DEFINITIONS = 500;
        // "<name>.particle" with its terminator.
        static constexpr int FILE_NAME_CAPACITY = 260;

        ParticleSimulationDefinitionSystem() = default;
        // Expects the registry shut down; deletes what is left after the report.
        ~ParticleSimulationDefinitionSystem();
        ParticleSimulationDefinitionSystem(const ParticleSimulationDefinitionSystem&) = delete;
        ParticleSimulationDefinitionSystem& operator=(const ParticleSimulationDefinitionSystem&) = delete;

        // The game's start-up, before the simulation system's.
        void SetUp() { m_IsSetup = true; }
        bool IsSetUp() const { return m_IsSetup; }

        // The definition of that name, loaded (with its emitters' textures,
        // meshes and animations) and watched on first request; NULL for an
        // empty name (nothing asked), a name without a file (the data file
        // search reports it, and the next request looks again), a refused
        // request, or a registry that is not set up (reported).
        ParticleSimulationDefinition* FindOrLoad(const char16_t* name);
        // Reads the definition loaded from path again into the same object.
        // False when no definition came from path, or (reported) while
        // simulations of it run: they point into its emitters.
        bool Reload(const char16_t* path);
        // Deletes every definition, raises the generation, and is no longer set up.
        void Shutdown();

        // Starts at 0 and only grows.
        int GetGeneration() const { return m_Generation; }
        int GetDefinitionCount() const { return m_Defs.Size(); }
        // In load order; NULL for an index outside.
        ParticleSimulationDefinition* GetDefinition(int index) const;

    private:
        ParticleSimulationDefinition* FindByName(const char16_t* name) const;
        ParticleSimulationDefinition* FindByFilePath(const char16_t* path) const;

        DynamicVector<ParticleSimulationDefinition*, 0> m_Defs;
        bool m_IsSetup = false;
        int m_Generation = 0;
    };

    extern ParticleSimulationDefinitionSystem g_ParticleSimulationDefinitionSystem;
}
