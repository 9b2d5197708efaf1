/*
 * Steps through a fixed list of save types at each button press and reports the change. The mode
 * is turned into a list of allowed types once, in the constructor, and the current type is always
 * one of them. A press finds that type's position, moves it by one with wrapping, stores the
 * result and then calls the callback, which can read the new type back.
 */
#include "Game/Window/Screens/SelectGameSaveTypeWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Window/ButtonPressSource.h"
#include "Game/Window/Screens/SelectGameSaveTypeWindowCallback.h"

#include <span>

namespace Kvar
{
    namespace
    {
        using T = GameSaveType;
        // Each mode's types in stepping order.
        constexpr GameSaveType::Enum ALL_TYPES[] = {
            T::SavedSinglePlayer,    T::AutoSavedSinglePlayer,    T::SavedMultiPlayer,    T::AutoSavedMultiPlayer,
            T::RecordedSinglePlayer, T::AutoRecordedSinglePlayer, T::RecordedMultiPlayer, T::AutoRecordedMultiPlayer};
        // SINGLE_PLAYER here names the mode, not the contents: the list also holds the
        // multi-player saves, four types in all.
        constexpr GameSaveType::Enum SINGLE_PLAYER_SAVES[] = {T::SavedSinglePlayer, T::AutoSavedSinglePlayer,
                                                              T::SavedMultiPlayer, T::AutoSavedMultiPlayer};
        constexpr GameSaveType::Enum SINGLE_PLAYER_RECORDS[] = {T::RecordedSinglePlayer, T::AutoRecordedSinglePlayer,
                                                                T::RecordedMultiPlayer, T::AutoRecordedMultiPlayer};
        constexpr GameSaveType::Enum MULTI_PLAYER_SAVES[] = {T::SavedMultiPlayer, T::AutoSavedMultiPlayer};
        constexpr GameSaveType::Enum MULTI_PLAYER_RECORDS[] = {T::RecordedMultiPlayer, T::AutoRecordedMultiPlayer};

        // The arrays have static storage, so the returned span stays valid after the call. The
        // default branch serves MultiPlayerRecords, since the constructor replaces an unknown mode
        // before asking.
        std::span<const GameSaveType::Enum> AllowedTypes(int mode)
        {
            switch (mode)
            {
            case SelectGameSaveTypeWindow::AllTypes:
                return ALL_TYPES;
            case SelectGameSaveTypeWindow::SinglePlayerSaves:
                return SINGLE_PLAYER_SAVES;
            case SelectGameSaveTypeWindow::SinglePlayerRecords:
                return SINGLE_PLAYER_RECORDS;
            case SelectGameSaveTypeWindow::MultiPlayerSaves:
                return MULTI_PLAYER_SAVES;
            default:
                return MULTI_PLAYER_RECORDS;
            }
        }
    }

    SelectGameSaveTypeWindow::SelectGameSaveTypeWindow(SelectGameSaveTypeWindowCallback* callback, int mode)
        : Window(u"SelectGameSaveTypeWindow"), changeTypeButton(u"changeTypeButton", this), m_pCallback(callback)
    {
        // An unknown mode is reported and allows the saved single-player games only.
        if (!VerifyText(mode >= 0 && mode < ModeCount, u"mode is known"))
        {
            mode = SinglePlayerSaves;
        }
        for (GameSaveType::Enum type : AllowedTypes(mode))
        {
            m_Allowed.Add(type);
        }
        // Each list has at least two entries, so the first exists. For SinglePlayerRecords the
        // start is RecordedSinglePlayer, not the member's initial value.
        m_SaveType = m_Allowed[0];
        AddChild(&changeTypeButton);
    }

    SelectGameSaveTypeWindow::~SelectGameSaveTypeWindow() { RemoveChild(&changeTypeButton); }

    void SelectGameSaveTypeWindow::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Object(u"changeTypeButton", changeTypeButton);
        // Labels are read for all types, not just the allowed ones, and stored by type value,
        // which is how GetLabelStringId looks them up.
        for (int type = 0; type < GameSaveType::EnumSize; ++type)
        {
            FixedString<64> key;
            String::Format(key, u"labelText-%s", GameSaveType::ToName(type));
            io.String(key.Get(), labelText[size_t(type)]);
        }
    }

    void SelectGameSaveTypeWindow::OnButtonPressed(ScreenButton* screenButton, int source)
    {
        if (!VerifyText(screenButton == &changeTypeButton, u"screenButton == &def.changeTypeButton"))
        {
            return;
        }
        const int count = m_Allowed.Size();
        // The search always replaces -1, because m_SaveType is only ever set from m_Allowed.
        int position = -1;
        for (int i = 0; i < count; ++i)
        {
            if (m_Allowed[i] == m_SaveType)
            {
                position = i;
            }
        }
        const bool isForward = source == ButtonPressSource::ENTER_KEY || source == ButtonPressSource::CURSOR_BUTTON_0 ||
                               source == ButtonPressSource::GAMEPAD_ACCEPT;
        // One correction is enough after a step of one. With four types, forward from 3 gives 4,
        // then 0; backward from 0 gives -1, then 3.
        position += isForward ? 1 : -1;
        if (position < 0)
        {
            position += count;
        }
        if (position >= count)
        {
            position -= count;
        }
        // Stored before the callback, because the listener asks GetSaveType for the type to list.
        m_SaveType = m_Allowed[position];
        if (m_pCallback != nullptr)
        {
            m_pCallback->OnSaveTypeChanged(*this);
        }
    }

    void SelectGameSaveTypeWindow::OnParentAreaChanged()
    {
        if (parent != nullptr)
        {
            Rectangle placed = definitionArea;
            // Turns the owner-relative area into the parent's coordinates: a definition at (10,
            // 20) in a parent at (100, 50) lands at (110, 70). Working on a copy keeps
            // definitionArea relative, so repeated calls do not add up.
            placed.Offset(parent->area.GetTopLeft());
            SetArea(placed);
        }
    }
}
