#pragma once
// What the galaxy and its entities ask of the game's options, its gameplay
// constants and its load screen (the options of the game itself are the
// galaxy's setup's, Galaxy::GetGalaxySetup). The galaxy hands out the one its
// owner installed (Galaxy::GetGameOptions); the game object installs
// GameGalaxyOptions (Game/Program).

namespace Kvar
{
    class GameplayConstants;

    class GalaxyGameOptions
    {
    public:
        virtual ~GalaxyGameOptions() = default;

        // Every new fleet forms up by itself. Nothing in the game turns this
        // switch on (no option, menu or setting holds it), so it stays off.
        virtual bool IsAutomaticFormationOn() const { return false; }
        // The loaded constants (g_GameplayConstantsSystem once started);
        // NULL, and each reader falls back to the neutral GameplayConstants.
        virtual const GameplayConstants* GetGameplayConstants() const;
        // The first tick after the start-game command hides the load
        // screen; a galaxy without a game shows none.
        virtual void StopLoadScreen() {}
        // Whether the load screen is up (the galaxy view holds its camera
        // still meanwhile).
        virtual bool IsLoadScreenShown() const { return false; }
    };
}
