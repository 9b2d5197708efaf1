#pragma once
// What the network system and its host migration ask of the game they serve:
// its command system, whether a simulation runs, the running game's galaxy
// (its player system holds the running setup, its players go to the
// computer, its chat shows system lines), the escape menu's network page,
// the user's ignore list and the ticks granted and not yet run.
// The game object gives its own (GameNetworkServices); tests give one per
// machine, so several machines can run in one process.

namespace Kvar
{
    class CommandSystem;
    class Galaxy;
    class IgnoreSystem;

    class NetworkGameServices
    {
    public:
        virtual ~NetworkGameServices() = default;

        virtual CommandSystem& GetCommandSystem() = 0;
        virtual bool IsSimulationRunning() const = 0;
        // NULL while no game exists.
        virtual Galaxy* GetRunningGalaxy() = 0;
        // The escape menu opens on its network status page.
        virtual void ShowNetworkPage() = 0;
        // The user's ignored chat names.
        virtual const IgnoreSystem& GetIgnoreSystem() const = 0;
        // The host's ticks granted here and not yet run.
        virtual int GetServerTicksQueued() const = 0;
    };
}
