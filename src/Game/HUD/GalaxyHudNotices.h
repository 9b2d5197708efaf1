#pragma once
// What the galaxy and its entities tell the HUD and the screens. The galaxy
// hands out the one its owner installed (Galaxy::GetHudNotices); the HUD
// derives from this class.
//
// The HUD hears the selection's refreshes, chat lines, the empire window's
// pins, refreshes and post-load marks, and the local player's end of game
// (which opens its game-over dialog). It rebuilds the research and player
// screens on a change of the active player and on a defeat, and marks the
// player screen's page of a quest's sender or of the local player's
// alliance partner. The game's galaxy also holds the user actions'
// UserActionNotices.

namespace Kvar
{
    class Entity;

    // The answers of a galaxy without a HUD (the tool, tests): nothing is
    // rebuilt, pinned or opened. The game installs its HUD (HUD).
    class GalaxyHudNotices
    {
    public:
        virtual ~GalaxyHudNotices() = default;

        // The active player changed: the HUD sees a new selection and the
        // research, player and relationships screens are built again.
        virtual void OnActivePlayerChanged() {}
        // A saved galaxy was loaded: the HUD refreshes for the selection it holds.
        virtual void OnSelectionChanged() {}
        // The entity is pinned in the empire window.
        virtual void PinInEmpireWindow(Entity& /*entity*/) {}
        // The empire window rebuilds at its next update (an autosave).
        virtual void RequestEmpireWindowRefresh() {}
        // A saved game's pointers are fixed up: its pins are marked on their entities.
        virtual void MarkPinnedEntities() {}
        // The local player won or lost: the HUD's game-over window opens;
        // without a HUD nothing does.
        virtual void OpenGameOverWindow() {}
        // A player was defeated: the in-game player screen, when it exists, is built again.
        virtual void RebuildPlayerScreen() {}
        // What a mission may target changed (a planet's owner): the mission
        // composer of the player screen's active page validates its mission again.
        virtual void RevalidateCurrentMission() {}
        // The local player received a quest from the sender: the sender's
        // page of the player screen shows news.
        virtual void OnQuestReceived(int /*senderIndex*/) {}
        // The alliance between the two players changed; when it concerns the
        // local player, the other one's page of the player screen shows news.
        virtual void OnAllianceChanged(int /*playerIndex*/, int /*otherIndex*/) {}
        // The player's diplomatic points passed three quarters of what a
        // diplomatic victory needs: its relationships page shows news.
        virtual void OnDiplomaticVictoryNear(int /*playerIndex*/) {}
    };
}
