#pragma once
// What the local player's game events ask of the interface while the game
// runs: the selection (g_Selection), the galaxy view's camera and the
// hub's pending targeted action (g_UserInterface), the modifier key, and
// the HUD's screens (SetHUD). The game installs it at start-up.

#include "Game/HUD/GameEventFocusTarget.h"

namespace Kvar
{
    class HUD;

    class GameEventFocusAnswers final : public GameEventFocusTarget
    {
    public:
        bool HasSelection() const override;
        bool IsSelected(const Entity& entity) const override;
        void AddToSelection(Entity& entity) override;
        void RemoveFromSelection(Entity& entity) override;
        void ClearSelectionForEvent() override;

        Entity* GetCameraFocusEntity() const override;
        bool IsCameraInOrbitBodyView(const Entity& orbitBody) const override;
        void CentreOnSelection() override;
        bool IsModifierKeyHeld() const override;
        bool IsTargetedActionPending() const override;
        void SetPendingActionTarget(Entity& target) override;
        // Without a HUD no screen opens.
        void ExecuteFocusAction(const GameEventFocusAction& action) override;

        void SetHUD(HUD* hud) { m_pHUD = hud; }

    private:
        HUD* m_pHUD = nullptr;
    };
}
