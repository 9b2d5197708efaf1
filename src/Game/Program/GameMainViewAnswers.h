#pragma once
// The main view's answers the game object gives while it runs: the pip
// clouds' brush layouts it loaded, the held user inputs, the icon key state
// the sub-selected entity, the debug menu's main-view switches, and the
// HUD's answers (whether it is shown, its skin brushes, the badge colour,
// the entity being renamed, the icon layers, bars, owner icons and overlays
// of HUDIcon) from the HUD the game installed, entities' display names as
// the local player may see them, and whether a front-end screen is current
// or pending from the game's front end. Every other
// answer is MainViewInterface's, whose neutral answers carry the keys of
// their owners.

#include "Game/HUD/MainViewInterface.h"

namespace Kvar
{
    class GameFrontEnd;
    class HUD;

    class GameMainViewAnswers final : public MainViewInterface
    {
    public:
        // frontEnd: the game's pointer, read at every question, so that the
        // front end a test installs answers.
        GameMainViewAnswers(const PipCloudBrushInfo::Records& pipCloudBrushInfos, GameFrontEnd* const& frontEnd)
            : m_PipCloudBrushInfos(pipCloudBrushInfos), m_FrontEnd(frontEnd)
        {
        }

        const PipCloudBrushInfo::Records* GetPipCloudBrushInfos() const override { return &m_PipCloudBrushInfos; }
        Entity* GetMouseOverEntity() const override;
        Entity* GetNearestEntityToCursor(float& screenDistance) const override;
        Entity* GetSubSelectedEntity() const override;
        bool IsInputHeld(HeldInput input) const override;
        bool IsModifierKeyHeld() const override;
        bool IsIconKeyStateSet() const override;
        // The three "Force Mesh Visible" switches hide their kind's items.
        bool IsDebugOptionSet(DebugOption option) const override;
        bool IsFrontEndScreenActive() const override;
        int GetFrontEndScreenIndex() const override;
        // Without a HUD: not shown, no brush, a transparent badge, nothing renamed.
        bool IsHUDShown() const override;
        Brush* GetSkinBrush(int index) const override;
        Color GetBadgeColor(float alpha) const override;
        const Entity* GetRenamedEntity() const override;
        // The HUD's icon layers (HUDIcon); nothing without a HUD.
        void AddStandardIconItem(LayeredItem& list, Entity& entity, float alpha) const override;
        void AddIconAndBars(LayeredItem& list, Entity& entity, const Rectangle& area, float alpha,
                            bool isStatusShown) const override;
        bool GetOwnerIcon(const Entity& entity, float alpha, Brush*& brush, Color& colour) const override;
        void AddIconOverlays(LayeredItem& list, Entity& entity, const Rectangle& iconArea, float alpha,
                             bool isIconShown) const override;

        // The card code's display name (GetEntityDisplayName).
        DisplayName GetEntityDisplayName(const Entity& entity) const override;

        void SetHUD(const HUD* hud) { m_pHUD = hud; }

    private:
        const HUD* m_pHUD = nullptr;
        const PipCloudBrushInfo::Records& m_PipCloudBrushInfos;
        GameFrontEnd* const& m_FrontEnd;
    };
}
