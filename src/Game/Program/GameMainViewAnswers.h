#pragma once
// The main view's answers the game object gives while it runs: the pip
// clouds' brush layouts it loaded, the held user inputs, the icon key state
// the sub-selected entity and the debug menu's main-view switches. Every other
// answer is MainViewInterface's, whose neutral answers carry the keys of
// their owners (the HUD, the screens).

#include "Game/HUD/MainViewInterface.h"

namespace Kvar
{
    class GameMainViewAnswers final : public MainViewInterface
    {
    public:
        explicit GameMainViewAnswers(const PipCloudBrushInfo::Records& pipCloudBrushInfos)
            : m_PipCloudBrushInfos(pipCloudBrushInfos)
        {
        }

        const PipCloudBrushInfo::Records* GetPipCloudBrushInfos() const override { return &m_PipCloudBrushInfos; }
        Entity* GetMouseOverEntity() const override;
        Entity* GetSubSelectedEntity() const override;
        bool IsInputHeld(HeldInput input) const override;
        bool IsModifierKeyHeld() const override;
        bool IsIconKeyStateSet() const override;
        // The three "Force Mesh Visible" switches hide their kind's items.
        bool IsDebugOptionSet(DebugOption option) const override;

    private:
        const PipCloudBrushInfo::Records& m_PipCloudBrushInfos;
    };
}
