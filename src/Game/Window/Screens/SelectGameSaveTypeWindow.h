#pragma once
// A one-button selector of the save type whose files a list shows. The mode
// given at construction fixes the types it steps through, in order; the
// current type starts as the first. Its button steps forward for the enter
// key, the first cursor button and the gamepad's accept, backward for any
// other source, wrapping both ways, and tells the callback. Its definition:
// "changeTypeButton" and one label string ID per save type under
// "labelText-<type name>", in type order. Its owner places it within
// itself at definitionArea (the owner's "selectGameSaveTypeWindow" key); the
// button lies within it.

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/Window.h"
#include "Game/Core/GameSaveType.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/WindowDef.h"

#include <array>

namespace Kvar
{
    class SelectGameSaveTypeWindowCallback;

    class SelectGameSaveTypeWindow final : public Window, public WindowDef, public ScreenButtonCallback
    {
    public:
        enum Mode : int
        {
            // The saved-games page: every type.
            AllTypes = 0,
            SinglePlayerSaves = 1,
            SinglePlayerRecords = 2,
            MultiPlayerSaves = 3,
            MultiPlayerRecords = 4,
            ModeCount = 5,
        };

        SelectGameSaveTypeWindow(SelectGameSaveTypeWindowCallback* callback, int mode);
        ~SelectGameSaveTypeWindow() override;

        void Read(Archive& archive) override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        void OnParentAreaChanged() override;

        GameSaveType::Enum GetSaveType() const { return m_SaveType; }
        // The label string ID of the current type.
        const char16_t* GetLabelStringId() const { return labelText[size_t(m_SaveType)].Get(); }
        const FixedVector<GameSaveType::Enum, GameSaveType::EnumSize>& GetAllowedTypes() const { return m_Allowed; }

        Rectangle definitionArea;
        FixedIconAndTextScreenButton changeTypeButton;
        std::array<FixedString<256>, GameSaveType::EnumSize> labelText;

    private:
        SelectGameSaveTypeWindowCallback* m_pCallback;
        FixedVector<GameSaveType::Enum, GameSaveType::EnumSize> m_Allowed;
        GameSaveType::Enum m_SaveType = GameSaveType::SavedSinglePlayer;
    };
}
