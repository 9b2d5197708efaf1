#pragma once
// What the galaxy and its entities tell the game's scripted tutorial: the
// galaxy's start and end, and the events the tutorial's steps watch for.
// The galaxy hands out its own runner (GalaxyTutorial) or the one its owner
// installed (Galaxy::GetTutorialNotices); both derive from this class.

namespace Kvar
{
    class EntityDefName;

    // This base hears nothing.
    class GalaxyTutorialNotices
    {
    public:
        virtual ~GalaxyTutorialNotices() = default;

        // The galaxy started: the tutorial registers with the settings.
        virtual void OnGalaxyStartup() {}
        // The galaxy shut down: the tutorial leaves the settings and resets.
        virtual void OnGalaxyShutdown() {}
        // A ship of the player began a jump; one left hyperspace.
        virtual void OnTutorialHyperspaceBegun(int /*playerIndex*/) {}
        virtual void OnTutorialHyperspaceExited(int /*playerIndex*/) {}
        // A watched event about an entity of the definition and the player.
        virtual void NotifyTutorialEvent(int /*event*/, const EntityDefName& /*name*/, int /*playerIndex*/) {}
        // A watched event that names only a player, and one that names nothing.
        virtual void NotifyTutorialPlayerEvent(int /*event*/, int /*playerIndex*/) {}
        virtual void RaiseTutorialEvent(int /*event*/) {}
        // The user-action dispatch executed the action of the user input.
        virtual void OnUserActionExecuted(int /*userInputID*/) {}
    };
}
