#pragma once
// A single-action button of the HUD's bars: it shows an "on" or an "off"
// brush for one user action, runs the action when clicked (with any mouse
// button: the user actions decide whether anything happens), greys out
// while the action is not possible, and opens the action's card while the
// cursor rests on it. The owning bar creates it, sets its kind and reads
// its definition ("area", "onBrush", "offBrush").
//
// The brush: "offBrush" while the given boolean setting is off, or while
// the kind's own state says so (screenshot mode off, the sub-selected
// entity scuttling, the camera not zooming to the cursor, a network game
// for the game speed buttons, no research level the local player could
// start or lacks only the price of); screenshot mode overrides the setting.
// The research button flashes while a level is queued, the players button
// while a player screen page has news.

#include "Engine/Window/BrushRef.h"
#include "Game/Window/ScreenWindow.h"

namespace Kvar
{
    class HUDServices;

    enum class UserInputActionButtonType
    {
        Plain = 0,
        Research = 1,
        NPC = 2,
        Players = 3,
        Scuttle = 4,
        ScreenShotMode = 5,
        CameraSetting = 6,
        NetworkGameSpeed = 7,
        Relationships = 8,
    };

    class UserInputActionButton final : public ScreenWindow
    {
    public:
        explicit UserInputActionButton(int action, int setting = -1);

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        void SetType(UserInputActionButtonType type) { m_Type = type; }
        UserInputActionButtonType GetType() const { return m_Type; }
        int GetAction() const { return m_Action; }
        // The game client's state for the speed buttons; none: a local game.
        void SetServices(const HUDServices* services) { m_pServices = services; }

        Brush* GetCurrentBrush();

        // Window.
        bool OnCursorButtonClicked(const Point& position, int button) override;
        bool OnCursorOver(const Point& position) override;
        void Paint(const Point& cursorPosition) override;

        BrushRef onBrush;
        BrushRef offBrush;

    private:
        bool IsSubSelectedScuttling() const;
        // The brush animation flashed over the button now, or NULL.
        const char16_t* GetAttentionAnimation() const;

        int m_Action;
        int m_Setting;
        UserInputActionButtonType m_Type = UserInputActionButtonType::Plain;
        const HUDServices* m_pServices = nullptr;
    };
}
