#pragma once
// The login screen's account dialog ("OrvixManageAccountDialog", cancel
// only): a new password typed twice, or a new e-mail address. The password
// entries are password entries (masked, never copied or cut); their text
// goes only to the lobby client's password change and both are emptied as
// the dialog closes, whichever way.

#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/FixedTitleDialogWindow.h"
#include "Game/Window/ScreenTextEntry.h"

namespace Kvar
{
    class OrvixScreenServices;
    class ScreenTextEntryDef;

    class ManageAccountDialogWindow final : public FixedTitleDialogWindow
    {
    public:
        static constexpr const char16_t* DEF_NAME = u"OrvixManageAccountDialog";
        static constexpr int MAX_PASSWORD_LENGTH = 20;
        static constexpr int MAX_EMAIL_LENGTH = 100;

        ManageAccountDialogWindow(ScreenTextEntryDef* entryDef, OrvixScreenServices& services);
        ~ManageAccountDialogWindow() override;

        void Read(Archive& archive) override;

        bool IsChangePasswordAllowed() const;
        bool IsChangeEmailAllowed() const;

        bool IsWindowEnabled(const Window* window) const override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        void OnDialogClosed() override;
        void OnParentAreaChanged() override;

        ScreenTextEntry passwordTextEntry;
        ScreenTextEntry confirmPasswordTextEntry;
        ScreenTextEntry emailTextEntry;
        FixedIconAndTextScreenButton changePasswordButton;
        FixedIconAndTextScreenButton changeEmailButton;

    private:
        void EmptyPasswords();

        OrvixScreenServices& m_Services;
    };
}
