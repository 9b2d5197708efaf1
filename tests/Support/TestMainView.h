#pragma once
// Recording answers of the player interaction, HUD, front end, debug tools
// and game object for the main-view icons, pings and pip clouds, installed
// while the object lives. What the test sets is public; the HUD items asked
// for are recorded as lines ("standard <ID>", "bars <ID> <shown 0/1>"), each
// also adding one brush sub-item so that the list shows its place.

#include "Game/HUD/MainViewInterface.h"

#include <set>
#include <string>
#include <vector>

namespace Kvar::Test
{
    class TestMainView final : public MainViewInterface
    {
    public:
        TestMainView();
        ~TestMainView() override;

        Entity* GetMouseOverEntity() const override { return mouseOver; }
        Entity* GetNearestEntityToCursor(float& screenDistance) const override
        {
            screenDistance = nearestDistance;
            return nearest;
        }
        Entity* GetSubSelectedEntity() const override { return subSelected; }
        bool IsInputHeld(HeldInput input) const override { return heldInputs.count(int(input)) != 0; }
        bool IsModifierKeyHeld() const override { return isModifierHeld; }
        bool IsFrontEndScreenActive() const override { return isFrontEndActive; }
        int GetFrontEndScreenIndex() const override { return frontEndScreen; }
        bool IsHUDShown() const override { return isHUDShown; }
        void AddStandardIconItem(LayeredItem& list, Entity& entity, float alpha) const override;
        void AddIconAndBars(LayeredItem& list, Entity& entity, const Rectangle& area, float alpha,
                            bool isStatusShown) const override;
        bool GetOwnerIcon(const Entity& entity, float alpha, Brush*& brush, Color& colour) const override;
        Brush* GetSkinBrush(int index) const override;
        const Entity* GetRenamedEntity() const override { return renamed; }
        bool IsDebugOptionSet(DebugOption option) const override { return debugOptions.count(int(option)) != 0; }
        const PipCloudBrushInfo::Records* GetPipCloudBrushInfos() const override { return brushInfos; }
        // Recorded as "overlays <ID> <shown 0/1>", with one brush sub-item.
        void AddIconOverlays(LayeredItem& list, Entity& entity, const Rectangle& area, float alpha,
                             bool isIconShown) const override;
        Brush* GetIconOverlayBrush() const override { return iconOverlayBrush; }

        Entity* mouseOver = nullptr;
        Entity* nearest = nullptr;
        float nearestDistance = 0.0f;
        Entity* subSelected = nullptr;
        std::set<int> heldInputs;
        bool isModifierHeld = false;
        bool isFrontEndActive = false;
        int frontEndScreen = -1;
        bool isHUDShown = false;
        const Entity* renamed = nullptr;
        std::set<int> debugOptions;
        const PipCloudBrushInfo::Records* brushInfos = nullptr;
        // The owner icon every owned entity gets (NULL: none).
        Brush* ownerIcon = nullptr;
        // The icon overlay brush of an orbit body's second layer (NULL: none).
        Brush* iconOverlayBrush = nullptr;
        // The skin brushes asked for, by index.
        mutable std::vector<int> skinBrushes;
        mutable std::vector<std::string> calls;

    private:
        const MainViewInterface* m_pPrevious;
    };
}
