#pragma once
// The name and the optional password of a game about to be hosted: two text
// entries of at most 20 characters on the owning screen's entry look. The
// default name ("gameNameFormat" with the local player's name) is filled in
// once, on the first showing, and never over what the player typed. Both
// entries lock while the game client connects or is connected, or a game
// server runs.
//
// The password entry is a password entry (masked, never copied or cut to the
// clipboard); its text is read by the owning page only to hand it to the
// game setup's host call, and this window never stores, logs or shows it.

#include "Engine/String/FixedString.h"
#include "Engine/Window/Window.h"
#include "Game/Window/ScreenTextEntry.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class ScreenTextEntryDef;
    class SetupPanelServices;

    class GameNameAndPasswordEntryWindow : public Window, public WindowDef
    {
    public:
        static constexpr int MAX_TEXT_LENGTH = 20;

        GameNameAndPasswordEntryWindow(ScreenTextEntryDef* sharedTextEntryDef, const SetupPanelServices& services);
        ~GameNameAndPasswordEntryWindow() override;

        void Read(Archive& archive) override;

        // Not empty, and holds a character other than a blank.
        bool IsGameNameValid() const;
        // The owning page calls it each time it is shown.
        void FillDefaultGameName();

        const char16_t* GetGameName() const { return gameNameTextEntry.textEntry.text.Get(); }
        const char16_t* GetGamePassword() const { return gamePasswordTextEntry.textEntry.text.Get(); }

        bool IsWindowEnabled(const Window* window) const override;
        void OnParentAreaChanged() override;

        ScreenTextEntry gameNameTextEntry;
        ScreenTextEntry gamePasswordTextEntry;
        FixedString<256> gameNameFormat;

    private:
        const SetupPanelServices& m_Services;
        bool m_IsDefaultNamePending = true;
    };
}
