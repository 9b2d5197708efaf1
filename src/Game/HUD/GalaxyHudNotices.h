#pragma once
// What the galaxy and its entities tell the HUD and the screens. The galaxy
// hands out the one its owner installed (Galaxy::GetHudNotices); the HUD
// derives from this class.

namespace Kvar
{
    class Entity;

    // Neutral until the HUD and the screens (V, S): nothing is rebuilt or pinned.
    class GalaxyHudNotices
    {
    public:
        virtual ~GalaxyHudNotices() = default;

        // The active player changed: the HUD sees a new selection and the
        // research, player and relationships screens are built again.
        virtual void OnActivePlayerChanged() {}
        // The entity is pinned in the empire window.
        virtual void PinInEmpireWindow(Entity& /*entity*/) {}
        // The local player won or lost: the game-over window opens.
        // Neutral until the game-over window (V7): nothing opens.
        virtual void OpenGameOverWindow() {}
        // A player was defeated: the in-game player screen, when it exists, is drawn again.
        // Neutral until the player screen (S10): nothing is drawn.
        virtual void RebuildPlayerScreen() {}
        // The local player received a quest from the sender.
        // Neutral until the player screen (S12): nothing shows it.
        virtual void OnQuestReceived(int /*senderIndex*/) {}
    };
}
