#pragma once
// What the game's start-up joins between the particle simulation system and
// the effect pools, once, where it starts the particle simulation system:
// effects take their simulations from g_ParticleSimulationSystem, and a
// particle file reload releases every effect first. Nothing is allocated by
// either; the globals stay as static initialisation left them until then.

namespace Kvar
{
    // Until the game object's start-up calls Install, effects make no simulations (the tool's case).
    class GameEffectServices
    {
    public:
        static void Install();
        // The game's shut-down: effects get no simulations and a reload
        // releases nothing.
        static void Uninstall();
    };
}
