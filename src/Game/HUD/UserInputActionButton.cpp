/*
 * Shows one user action as a HUD button and passes its clicks and hovers on to the action, sound
 * and info card systems. Paint works everything out afresh from live game state: GetCurrentBrush
 * picks the on or off brush, the user action system decides whether it is greyed, and
 * GetAttentionAnimation may name an overlay that is queued after it. The kind set with SetType
 * steers both choices, so a button left at Plain follows its setting alone and gets no overlay.
 * Results are not cached, so a change of kind, setting or services shows at the next paint.
 */
#include "Game/HUD/UserInputActionButton.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Settings.h"
#include "Engine/DataStructures/Variant.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Engine/Window/WindowPainter.h"
#include "Engine/Window/WindowTextColour.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/PirateRaidSystem.h"
#include "Game/HUD/DetailedInfoCardContext.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDServices.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Render/CameraController.h"
#include "Game/Player/IPlayer.h"
#include "Game/Render/CameraSystem.h"
#include "Game/Window/Screens/PlayerScreen.h"
#include "Game/Window/Screens/RelationshipsScreen.h"

namespace Kvar
{
    namespace
    {
        constexpr int NAMED_COLOUR_BUTTON_OUTLINE = 112;
    }

    // A setting of -1 ties the button to no setting; GetCurrentBrush then starts from "on".
    UserInputActionButton::UserInputActionButton(int action, int setting)
        : ScreenWindow(u"UserInputActionButton"), m_Action(action), m_Setting(setting)
    {
    }

    void UserInputActionButton::Read(Archive& archive)
    {
        ScreenWindow::Read(archive);
        ArchiveReader io{archive};
        io.SingleLine(u"onBrush", onBrush);
        io.SingleLine(u"offBrush", offBrush);
    }

    // Buttons are loaded but not saved: a call fails the check and writes nothing to the archive.
    void UserInputActionButton::Write(Archive&) { VerifyText(false, u"false"); }

    bool UserInputActionButton::IsSubSelectedScuttling() const
    {
        // The scuttle part's own countdown, for an entity the local player
        // commands; unlike the grid's test, one still under construction counts.
        const Entity* sub = g_Selection.GetSubSelectedEntity();
        // With nothing sub-selected the scuttle part is null as well, so the null test in the
        // return also keeps a null entity from reaching IsControlledByLocalPlayer.
        const IScuttle* scuttle = sub != nullptr ? sub->GetIScuttlePtr() : nullptr;
        return scuttle != nullptr && g_Selection.IsControlledByLocalPlayer(sub, SelectionActionType::Scuttle) &&
               scuttle->IsScuttled();
    }

    Brush* UserInputActionButton::GetCurrentBrush()
    {
        // The setting gives the starting value and the kind then adjusts it. The screenshot and
        // camera kinds replace it outright, scuttle does so only while something is sub-selected,
        // and the game speed and research kinds can only turn it off: with its setting off, a
        // research button stays off even when research is available.
        bool isOn = true;
        if (m_Setting != -1)
        {
            VerifyText(Settings::GetDataType(m_Setting) == int(DataType::BOOL), u"m_DataType == DataType::BOOL");
            isOn = g_Settings.GetBool(m_Setting);
        }
        switch (m_Type)
        {
        case UserInputActionButtonType::ScreenShotMode:
            isOn = g_Settings.AreOverlaysHidden();
            break;
        case UserInputActionButtonType::Scuttle:
            if (g_Selection.GetSubSelectedEntity() != nullptr)
            {
                isOn = !IsSubSelectedScuttling();
            }
            break;
        case UserInputActionButtonType::CameraSetting:
            // The active test comes first so that the controller of camera 0 is asked for only
            // while that camera is active.
            isOn = g_CameraSystem.IsCameraActive(0) && g_CameraSystem.GetCameraController(0).IsZoomToCursorEnabled();
            break;
        case UserInputActionButtonType::NetworkGameSpeed:
            if (m_pServices != nullptr && m_pServices->IsGameClientConnected())
            {
                isOn = false;
            }
            break;
        case UserInputActionButtonType::Research:
            if (const IPlayer* local = HUDWindowPaint::LocalPlayer(); local != nullptr && !local->IsResearchAvailable())
            {
                isOn = false;
            }
            break;
        default:
            break;
        }
        return isOn ? onBrush.GetBrush() : offBrush.GetBrush();
    }

    bool UserInputActionButton::OnCursorButtonClicked(const Point&, int)
    {
        // A disabled button still asks: the user actions decide to do nothing.
        g_UserActionSystem.ExecuteUserAction(UserInputID::Enum(m_Action), false);
        return true;
    }

    bool UserInputActionButton::OnCursorOver(const Point&)
    {
        g_SoundSystem.SetHoverWindow(this);
        g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(m_Action, -1));
        return true;
    }

    // Paint asks this each time it runs. The names returned are string literals, so the pointer
    // stays valid without anyone owning it.
    const char16_t* UserInputActionButton::GetAttentionAnimation() const
    {
        if (m_Type == UserInputActionButtonType::Research)
        {
            const IPlayer* local = HUDWindowPaint::LocalPlayer();
            for (int field = 0; local != nullptr && field < PlayerResearch::FIELD_COUNT; ++field)
            {
                if (!local->GetUpgradeQueue(field).IsEmpty())
                {
                    return u"ResearchButtonOverlay";
                }
            }
            return nullptr;
        }
        if (m_Type == UserInputActionButtonType::Players)
        {
            const PlayerScreen* screen = g_HUD.GetPlayerScreen();
            return screen != nullptr && screen->HasTabWithNews() ? u"OpenPlayersWindowButtonOverlay" : nullptr;
        }
        if (m_Type == UserInputActionButtonType::NPC)
        {
            // A raid is announced: between the warning and the raid's launch.
            const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
            const PirateRaidSystem* raids = galaxy != nullptr ? galaxy->GetPirateRaidSystem() : nullptr;
            return raids != nullptr && raids->GetState() == PirateRaidSystem::STATE_RAID_ANNOUNCED ? u"OpenNPCWindowButtonOverlay"
                                                                                            : nullptr;
        }
        if (m_Type == UserInputActionButtonType::Relationships)
        {
            const RelationshipsScreen* screen = g_HUD.GetRelationshipsScreen();
            return screen != nullptr && screen->HasNews() ? u"OpenRelationshipWindowButtonOverlay" : nullptr;
        }
        return nullptr;
    }

    void UserInputActionButton::Paint(const Point&)
    {
        Color colour = Color::GetNamedColor(WINDOW_TEXT_WHITE);
        // Fades the button by its alpha; the overlay below reuses the same colour and so fades
        // along with it.
        colour.a *= alpha;
        if (Brush* brush = GetCurrentBrush())
        {
            BrushInfo info(brush, area, colour, BrushDrawMode::Centered);
            const UserInputID::Enum id = UserInputID::Enum(m_Action);
            // Greyed out unless the action is both available and enabled. The brush is queued
            // either way, so a blocked action dims the button instead of hiding it.
            info.isEnabled =
                g_UserActionSystem.IsUserActionAvailable(id, false) && g_UserActionSystem.IsUserActionEnabled(id, false);
            g_WindowPainter.AddBrushItem(info);
        }
        // The animation frames come from the HUD's own services, not from m_pServices, which
        // serves only the speed buttons' client test and may be unset.
        HUDServices* services = g_HUD.GetServices();
        if (const char16_t* animation = GetAttentionAnimation(); animation != nullptr && services != nullptr)
        {
            BrushInfo overlay(const_cast<Brush*>(services->GetBrushAnimationFrame(animation)), area, colour,
                              BrushDrawMode::Centered);
            if (overlay.brush != nullptr)
            {
                g_WindowPainter.AddBrushItem(overlay);
            }
        }
        if (WindowDebugOptions::Get().IsWindowOutlineShown())
        {
            g_WindowPainter.AddRectangleBorder(area, Color::GetNamedColor(NAMED_COLOUR_BUTTON_OUTLINE), 1);
        }
    }
}
