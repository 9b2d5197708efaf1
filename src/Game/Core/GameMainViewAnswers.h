#pragma once
// The main view's answers the game object gives while it runs: the pip
// clouds' brush layouts it loaded, the held user inputs, the icon key state
// and the sub-selected entity. Every other
// answer stays neutral until its owner (the HUD, the screens) answers through
// its own.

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

    private:
        const PipCloudBrushInfo::Records& m_PipCloudBrushInfos;
    };
}
