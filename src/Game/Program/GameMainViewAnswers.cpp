/*
 * Answers the main view's questions from the global user interface, selection, input and debug
 * menu, and adds the items for entities' icons, bars and overlays to the view's lists. The front
 * end and the HUD are held as pointers that may be null. Methods that need one then give a neutral
 * answer, such as false, -1, null or a default colour, or add nothing, so the view can ask without
 * checking first.
 */
#include "Game/Program/GameMainViewAnswers.h"

#include "Game/Window/GameFrontEnd.h"

#include "Engine/Window/WindowTextColour.h"
#include "Game/HUD/ChangeNameWindow.h"
#include "Game/HUD/EntityDisplayName.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDIcon.h"
#include "Game/HUD/HUDIconDef.h"
#include "Game/HUD/MainViewOverlaySystemDef.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Engine/Window/PaintItems.h"
#include "Game/HUD/HUDSkinBrush.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserInputSystem.h"
#include "Game/Interaction/UserInterface.h"
#include "Game/Program/Game.h"

namespace Kvar
{
    Entity* GameMainViewAnswers::GetMouseOverEntity() const { return g_UserInterface.GetMouseOverEntity(); }

    Entity* GameMainViewAnswers::GetNearestEntityToCursor(float& screenDistance) const
    {
        return g_UserInterface.GetNearestEntityToCursor(screenDistance);
    }

    Entity* GameMainViewAnswers::GetSubSelectedEntity() const
    {
        return g_Selection.GetSubSelectedEntity();
    }

    bool GameMainViewAnswers::IsInputHeld(HeldInput input) const
    {
        // Every input other than ShowAllBars is read as ShowAllNames, so a further HeldInput value
        // would need its own case here.
        const UserInputID::Enum id =
            input == HeldInput::ShowAllBars ? UserInputID::ShowAllBars : UserInputID::ShowAllNames;
        return g_UserInputSystem.GetUserInput(id)->m_IsDown;
    }

    bool GameMainViewAnswers::IsModifierKeyHeld() const { return g_UserInputSystem.IsModifierKeyHeld(); }

    bool GameMainViewAnswers::IsIconKeyStateSet() const { return g_UserInputSystem.GetIconKeyState() == 1; }

    // True as soon as a screen is pending, not only once it is shown.
    bool GameMainViewAnswers::IsFrontEndScreenActive() const
    {
        return m_FrontEnd != nullptr && m_FrontEnd->IsScreenShownOrPending();
    }

    int GameMainViewAnswers::GetFrontEndScreenIndex() const
    {
        return m_FrontEnd != nullptr ? m_FrontEnd->GetCurrentScreenIndex() : -1;
    }

    bool GameMainViewAnswers::IsHUDShown() const { return m_pHUD != nullptr && m_pHUD->isVisible; }

    Brush* GameMainViewAnswers::GetSkinBrush(int index) const
    {
        // GetHUDSkinBrush is not given the HUD, so the pointer serves only as a condition: no HUD,
        // no skin brush.
        return m_pHUD != nullptr ? GetHUDSkinBrush(index) : nullptr;
    }

    Color GameMainViewAnswers::GetBadgeColor(float alpha) const
    {
        if (m_pHUD == nullptr)
        {
            return Color();
        }
        Color colour = Color::GetNamedColor(WINDOW_TEXT_WHITE);
        // Multiplies the named colour's own alpha instead of replacing it: 0.8 with a passed alpha
        // of 0.5 gives 0.4. The change is made to a local copy.
        colour.a *= alpha;
        return colour;
    }

    // Null covers three cases alike: no HUD, no rename window, or a window that holds no entity.
    const Entity* GameMainViewAnswers::GetRenamedEntity() const
    {
        const ChangeNameWindow* window = m_pHUD != nullptr ? m_pHUD->GetRenameWindow() : nullptr;
        return window != nullptr ? window->GetEntity() : nullptr;
    }

    bool GameMainViewAnswers::IsDebugOptionSet(DebugOption option) const
    {
        // A kind of entity drawn as a mesh at any distance shows no icon.
        switch (option)
        {
        case DebugOption::HideStarItems:
            return g_Game.debugMenu.IsOn(GameDebugMenu::Switch::ForceMeshVisibleStar);
        case DebugOption::HidePlanetItems:
            return g_Game.debugMenu.IsOn(GameDebugMenu::Switch::ForceMeshVisiblePlanet);
        case DebugOption::HideUnitItems:
            return g_Game.debugMenu.IsOn(GameDebugMenu::Switch::ForceMeshVisibleOther);
        default:
            // Options without a switch in the debug menu are left to the base class's answer.
            return MainViewInterface::IsDebugOptionSet(option);
        }
    }

    namespace
    {
        // The size variant of the theme icons the main view shows for owners.
        constexpr int OWNER_ICON_SIZE_VARIANT = 3;
    }

    void GameMainViewAnswers::AddStandardIconItem(LayeredItem& list, Entity& entity, float alpha) const
    {
        if (m_pHUD == nullptr)
        {
            return;
        }
        const IMainViewIcon* icon = entity.GetIMainViewIconPtr();
        // An entity without the icon interface gets a default rectangle, and the underlays are
        // still requested for it.
        const Rectangle area = icon != nullptr ? icon->GetVisibility(CameraID::Main).iconRectangle : Rectangle();
        HUDIcon::RenderUnderlays(&entity, list, area, alpha, false, entity.GetIOrbitBodyPtr() != nullptr);
    }

    void GameMainViewAnswers::AddIconAndBars(LayeredItem& list, Entity& entity, const Rectangle& area, float alpha,
                                             bool isStatusShown) const
    {
        if (m_pHUD == nullptr)
        {
            return;
        }
        // A hidden status still takes its six places, all empty.
        const HUDIconDef& def = HUDIcon::GetDef();
        // The bars hang from the middle of the icon's width, raised from its lower edge. For an
        // area from 100 to 140 across with its bottom at 80, and offsets of 5 from the bottom and
        // 4 from the edge, the anchor is (120, 75) and the width passed on is 36.
        const Point anchor(area.GetCenter().x, area.bottom - def.barsOffsetFromIconBottom);
        HUDIcon::Render(list, isStatusShown ? &entity : nullptr, anchor, area.GetSize().x - def.barsOffsetFromIconEdge,
                        alpha);
    }

    // Without a HUD the test stops before GetIconColor, so brush and colour keep the caller's
    // values; they should be read only when the result is true.
    bool GameMainViewAnswers::GetOwnerIcon(const Entity& entity, float alpha, Brush*& brush, Color& colour) const
    {
        return m_pHUD != nullptr && HUDIcon::GetIconColor(entity, OWNER_ICON_SIZE_VARIANT, alpha, brush, colour);
    }

    void GameMainViewAnswers::AddIconOverlays(LayeredItem& list, Entity& entity, const Rectangle& iconArea, float alpha,
                                              bool isIconShown) const
    {
        if (m_pHUD == nullptr)
        {
            return;
        }
        // A hidden icon still has empty entries added to the list, whereas a missing HUD adds
        // nothing at all.
        if (!isIconShown)
        {
            HUDIcon::AddEmpty(list);
            return;
        }
        // The overlay references only cache their brushes.
        HUDIcon::RenderOverlay(false, list, iconArea, alpha, entity, 0,
                               const_cast<HUDIconOverlayDef&>(MainViewOverlaySystemDef::Get().iconOverlayDef));
    }

    MainViewInterface::DisplayName GameMainViewAnswers::GetEntityDisplayName(const Entity& entity) const
    {
        // The namespace must be written out: inside the class the bare name finds this method,
        // which hides the free function and takes a reference instead of a pointer.
        return Kvar::GetEntityDisplayName(&entity);
    }
}
