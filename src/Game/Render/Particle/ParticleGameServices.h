#pragma once
// What the particle systems ask of the game around them: the debug tools'
// watched files, the chat window and the galaxy view's ship shader set-up.
// The game installs its own (GameParticleServices) while it runs; without
// one (the tool) every request is dropped, which changes nothing the
// particles do. Tests install a stand-in that records the requests.
//
// The effect pools' "release every effect" step of a particle file reload is
// not here: the effect pools fill it through
// ParticleSimulationSystem::SetReleaseAllEffectsHook.

namespace Kvar
{
    class Entity;
    class PipelineEffect;

    class ParticleGameServices
    {
    public:
        // A particle file was loaded: its changes are to reach
        // ParticleSimulationSystem::ReloadParticleFile with the same path.
        virtual void AddWatchedParticleFile(const char16_t* fullPath) = 0;
        // One line for the chat window, already formatted.
        virtual void AddChatLine(const char16_t* text) = 0;
        // The per-entity parameters of the ship effect, for a mesh particle
        // drawn with it; entity may be NULL.
        virtual void SetUpShipEffect(PipelineEffect& effect, Entity* entity) = 0;

        // NULL when none is installed. Install returns the previous one.
        static ParticleGameServices* Get();
        static ParticleGameServices* Install(ParticleGameServices* services);

    protected:
        ~ParticleGameServices() = default;
    };
}
