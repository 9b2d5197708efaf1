#pragma once
// What the main-view icons, the pings and the pip clouds ask of the player
// interaction (the entity under the cursor, the sub-selected entity, held
// inputs and the modifier key), of the HUD (whether it is shown, its icon
// items, bars, owner icons, skin brushes, display names and the entity being
// renamed), of the front end, of the debug tools and of the game object (the
// pip cloud brush layouts). The answers here are neutral: nothing under the
// cursor, nothing held, no icon key state, no HUD, no front-end screen, no debug option, no
// layouts; HUD items add nothing. The HUD installs its own answers; tests
// install a recording stand-in.
//
// While a game runs GameMainViewAnswers answers the pip cloud layouts, held
// inputs, icon key state and entity under the cursor; it forwards the HUD's
// answers (shown, skin brushes, badge colour, renamed entity, HUDIcon's
// frames, fills, bars, owner icons and overlays), answers the three hiding
// debug options from its menu, display names as the local player may see
// them (EntityDisplayName.h), and from the front end whether a screen is
// current or pending and which (the camera pulls its front-end side offset
// back on screens 0 to 2).

#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"
#include "Game/Entity/Support/PipCloudBrushInfo.h"

namespace Kvar
{
    class Brush;
    class Entity;
    class LayeredItem;
    class Rectangle;

    // The game object's start-up installs answers that give its pip cloud layouts (GameMainViewAnswers).
    // The player interaction's answers (the entity under the cursor, the
    // sub-selected entity, the held inputs, the modifier key, the icon key state) are the hub's,
    // the selection's and the user inputs' while the game runs (GameMainViewAnswers).
    // Every other answer below is neutral, marked with the key of its owner.
    class MainViewInterface
    {
    public:
        // The held user inputs the icons read.
        enum class HeldInput : int
        {
            ShowAllBars = 0,
            ShowAllNames = 1,
        };

        // The debug tools' switches for the main-view items.
        enum class DebugOption : int
        {
            HideStarItems = 0,
            HidePlanetItems = 1,
            HideUnitItems = 2,
            ShowItemBounds = 3,
            // Keeps the unit items while "ShowMainViewIcons" is off.
            KeepIconsWithoutSetting = 4,
        };

        using DisplayName = FixedString<256>;

        MainViewInterface() = default;
        virtual ~MainViewInterface() = default;
        MainViewInterface(const MainViewInterface&) = delete;
        MainViewInterface& operator=(const MainViewInterface&) = delete;

        // Player interaction.
        virtual Entity* GetMouseOverEntity() const { return nullptr; }
        // The entity nearest the cursor as the user interface's last pick
        // found it (NULL: none), with its distance from the cursor in pixels.
        virtual Entity* GetNearestEntityToCursor(float& /*screenDistance*/) const { return nullptr; }
        virtual Entity* GetSubSelectedEntity() const { return nullptr; }
        virtual bool IsInputHeld(HeldInput) const { return false; }
        virtual bool IsModifierKeyHeld() const { return false; }
        // The input layer's icon key state is 1: every planet shows its icon.
        virtual bool IsIconKeyStateSet() const { return false; }

        // Front end: a screen is current or pending (the game's answers ask its front end).
        virtual bool IsFrontEndScreenActive() const { return false; }
        // The front end's current screen index, -1 while none is shown.
        virtual int GetFrontEndScreenIndex() const { return -1; }

        // HUD.
        // The game's answers (GameMainViewAnswers) ask its HUD.
        virtual bool IsHUDShown() const { return false; }
        // Without a HUD no icon item, bars or owner icon (the game's answers draw HUDIcon's).
        // The entity's standard icon item (the first of its kind-0 items).
        virtual void AddStandardIconItem(LayeredItem&, Entity&, float /*alpha*/) const {}
        // The entity's HUD icon with its bars, or the placeholder bars when
        // its status is not shown.
        virtual void AddIconAndBars(LayeredItem&, Entity&, const Rectangle&, float /*alpha*/, bool /*isStatusShown*/) const
        {
        }
        // The icon the HUD gives the entity for its owner (icon mode 3) and
        // its colour; false when there is none.
        virtual bool GetOwnerIcon(const Entity&, float /*alpha*/, Brush*& /*brush*/, Color& /*colour*/) const
        {
            return false;
        }
        // The game's answers ask its HUD; here no skin brush, a default badge colour, nothing renamed.
        virtual Brush* GetSkinBrush(int /*index*/) const { return nullptr; }
        // The named HUD colour of level badges.
        virtual Color GetBadgeColor(float /*alpha*/) const { return Color(); }
        // The entity whose name the change-name window is changing.
        virtual const Entity* GetRenamedEntity() const { return nullptr; }
        // The name as the local player may see it. Without a game (the tool,
        // tests of one class): the entity's own name, else its definition's;
        // the game's answers give the card code's GetEntityDisplayName.
        virtual DisplayName GetEntityDisplayName(const Entity& entity) const;

        // Debug tools.
        // The game answers the three hiding options from its debug menu; no
        // menu item shows item bounds or keeps icons without the setting.
        virtual bool IsDebugOptionSet(DebugOption) const { return false; }

        // The game object's brush layouts of the pip clouds, one per type;
        // NULL before the game starts.
        virtual const PipCloudBrushInfo::Records* GetPipCloudBrushInfos() const { return nullptr; }

        // The HUD icon's standard overlays over an orbit body's icon, drawn
        // with the overlay settings' icon overlay brushes and told whether
        // the icon itself is shown; and the one overlay brush the icon's
        // second layer shows (NULL: none; no overlay record names one for
        // that layer). Without a HUD no overlays.
        virtual void AddIconOverlays(LayeredItem&, Entity&, const Rectangle& /*iconArea*/, float /*alpha*/,
                                     bool /*isIconShown*/) const
        {
        }
        virtual Brush* GetIconOverlayBrush() const { return nullptr; }

        // The installed answers, else the neutral ones.
        static const MainViewInterface& Get();
        // The previous answers are returned.
        static const MainViewInterface* Install(const MainViewInterface* answers);
    };
}
