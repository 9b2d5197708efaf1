/*
 * Runs the controls shown while a recorded game plays back: a check box for showing everything, a
 * button stepping through the seats, a speed button and a painted time read-out. The window keeps
 * almost no state of its own: the nested widgets ask the running galaxy and the HUD services for
 * the current value whenever they are drawn or pressed. Presses write back to those same places,
 * and a change of seat or of the all-visible flag is followed by a visibility update of the
 * galaxy. Galaxy and services may both be absent, so each is tested for null before use.
 */
#include "Game/HUD/PlaybackWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/ButtonPressSource.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDServices.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    namespace
    {
        constexpr int PLAYBACK_PLAYER_THEME_TYPE = 0;
        constexpr double PLAYBACK_SECONDS_PER_TICK = 0.01;

        // Every source but CURSOR_BUTTON_1 counts as forward, so a press that does not come from a
        // cursor button also steps forward.
        bool IsForwardPress(int source) { return source != ButtonPressSource::CURSOR_BUTTON_1; }

        // Gives -1 when no galaxy runs or it has no player system; the callers here then rely on a
        // null check of the player they look up.
        int ActivePlayerIndex()
        {
            const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
            const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
            return players != nullptr ? players->GetActivePlayerIndex() : -1;
        }
    }

    // The check box is handed the address of m_CheckBoxDef, which is declared before it in the
    // class and so already exists at this point. Keep that member order.
    PlaybackWindow::PlaybackWindow()
        : Window(u"PlaybackWindow"), m_CheckBox(u"toggleIsAllVisibleCheckBox", &m_CheckBoxDef, this)
    {
        for (Window* child : {static_cast<Window*>(&m_CheckBox), static_cast<Window*>(&m_PlayerButton),
                              static_cast<Window*>(&m_TimeButton), static_cast<Window*>(&m_TimeStatus)})
        {
            AddChild(child);
        }
    }

    PlaybackWindow::~PlaybackWindow()
    {
        // The children are members of this object and are destroyed before the Window base, so
        // they are taken off here, while they are still alive.
        for (Window* child : {static_cast<Window*>(&m_CheckBox), static_cast<Window*>(&m_PlayerButton),
                              static_cast<Window*>(&m_TimeButton), static_cast<Window*>(&m_TimeStatus)})
        {
            RemoveChild(child);
        }
    }

    int PlaybackWindow::FindNextPlayer(const PlayerSetup& setup, int activePlayerIndex, bool isForward)
    {
        int index = activePlayerIndex;
        for (int step = 0; step < SEAT_COUNT; ++step)
        {
            // The remainder of a negative number is negative in C++, hence the added SEAT_COUNT
            // and the second remainder. Backward from seat 0: -1 % 10 is -1, plus 10 is 9. Forward
            // from seat 9: 10 % 10 is 0, plus 10 is 10, and the last remainder makes it 0.
            index = ((index + (isForward ? 1 : -1)) % SEAT_COUNT + SEAT_COUNT) % SEAT_COUNT;
            const int status = setup.GetSlot(index).status;
            if (status == PlayerSetupSlotStatus::Human || status == PlayerSetupSlotStatus::AI)
            {
                return index;
            }
        }
        return -1;
    }

    FixedString<32> PlaybackWindow::FormatTime(float seconds)
    {
        TimeOfDay time{};
        String::SplitTimeOfDay(time, seconds);
        FixedString<32> text;
        // The fields are cast to double because the format uses %f conversions with no decimals;
        // minutes and seconds are padded to two digits, hours are not.
        String::Format(text, u"%01.0f:%02.0f:%02.0f", double(time.m_Hours), double(time.m_Minutes),
                       double(time.m_Seconds));
        return text;
    }

    FixedString<64> PlaybackWindow::FormatTimes(int currentTick, int endTick)
    {
        // One tick is a hundredth of a second, so tick 6000 becomes 60 seconds and prints as
        // 0:01:00.
        const FixedString<32> current = FormatTime(float(currentTick * PLAYBACK_SECONDS_PER_TICK));
        const FixedString<32> end = FormatTime(float(endTick * PLAYBACK_SECONDS_PER_TICK));
        FixedString<64> text;
        String::Format(text, u"%s (%s)", current.Get(), end.Get());
        return text;
    }

    void PlaybackWindow::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"topRightRefArea", topRightRefArea);
        archive.ReadObject(u"checkBoxDef", m_CheckBoxDef);
        archive.ReadObject(u"toggleIsAllVisibleCheckBox", m_CheckBox);
        archive.ReadObject(u"playerButton", m_PlayerButton);
        archive.ReadObject(u"timeButton", m_TimeButton);
        archive.ReadObject(u"timeStatusWindow", m_TimeStatus);
    }

    void PlaybackWindow::OnParentAreaChanged()
    {
        if (parent != nullptr)
        {
            // The offset goes to a copy: topRightRefArea stays relative to the parent's top right
            // corner, so repeated calls do not add up. With that corner at x 1920, a left edge of
            // -200 lands at 1720.
            Rectangle placed = topRightRefArea;
            placed.Offset(parent->area.GetTopRight());
            SetArea(placed);
        }
    }

    bool PlaybackWindow::IsChecked(ScreenCheckBox* checkBox)
    {
        VerifyText(checkBox == &m_CheckBox, u"checkBox == &toggleIsAllVisibleCheckBox");
        const HUDServices* services = g_HUD.GetServices();
        return services != nullptr && services->IsPlayingBackRecording() && services->IsPlaybackAllVisible();
    }

    void PlaybackWindow::OnCheckBoxClicked(ScreenCheckBox* checkBox)
    {
        // IsChecked reads clear when no record plays back, so a click at such a time asks for
        // all-visible to be switched on. The flag is set before UpdateVisibility so that the
        // update can take the new value into account.
        const bool wasChecked = IsChecked(checkBox);
        if (HUDServices* services = g_HUD.GetServices())
        {
            services->SetPlaybackAllVisible(!wasChecked);
        }
        if (Galaxy* galaxy = Galaxy::GetRunningGalaxy())
        {
            galaxy->UpdateVisibility();
        }
    }

    const char16_t* PlaybackWindow::PlayerButton::GetText()
    {
        const IPlayer* player = HUDWindowPaint::Player(ActivePlayerIndex());
        return player != nullptr ? player->GetName().Get() : nullptr;
    }

    Brush* PlaybackWindow::PlayerButton::GetIconBrush()
    {
        IPlayer* player = HUDWindowPaint::Player(ActivePlayerIndex());
        return player != nullptr ? player->GetThemeRef().GetTheme(PLAYBACK_PLAYER_THEME_TYPE) : nullptr;
    }

    void PlaybackWindow::PlayerButton::OnButtonPressed(ScreenButton* /*screenButton*/, int source)
    {
        Galaxy* galaxy = Galaxy::GetRunningGalaxy();
        PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        const PlayerSetup* setup = galaxy != nullptr ? galaxy->GetGame().GetPlayerSetup() : nullptr;
        if (players == nullptr || setup == nullptr)
        {
            return;
        }
        // The result can be the seat that is already active, when it is the one human or AI seat
        // left; it is then simply set again. With -1 the view stays where it is.
        const int next = FindNextPlayer(*setup, players->GetActivePlayerIndex(), IsForwardPress(source));
        if (next != -1)
        {
            players->SetActivePlayerIndex(next);
            galaxy->UpdateVisibility();
        }
    }

    const char16_t* PlaybackWindow::TimeButton::GetText()
    {
        // The text is built in a member because the returned pointer must outlive this call; the
        // next call overwrites it. Without services the speed is shown as 1.
        const HUDServices* services = g_HUD.GetServices();
        // The table's text takes the speed as its one integer; a text that does not shows the placeholder.
        String::Format(m_Text, HUDWindowPaint::Text(u"IDS_PLAYBACKWINDOW_TIMESCALE"),
                       services != nullptr ? services->GetSimulationStepsPerFrame() : 1);
        return m_Text.Get();
    }

    void PlaybackWindow::TimeButton::OnButtonPressed(ScreenButton* /*screenButton*/, int source)
    {
        if (HUDServices* services = g_HUD.GetServices())
        {
            services->ChangeGameSpeed(IsForwardPress(source));
        }
    }

    void PlaybackWindow::TimeStatusWindow::Paint(const Point& /*cursorPosition*/)
    {
        const HUDServices* services = g_HUD.GetServices();
        // Without services the end tick is 0, so the total reads 0:00:00 while the elapsed time is
        // still shown.
        const FixedString<64> times =
            FormatTimes(g_TimeSystem.GetGameTimeTick(), services != nullptr ? services->GetRecordEndTick() : 0);
        const Font::TextFormat format{2, 2, 0, 1, 0};
        g_WindowPainter.AddFontText(WidgetPaint::MakeText(times.Get(), area, FontID::PlaybackWindowTime, format,
                                                          HUDWindowPaint::Named(HUDWindowPaint::WHITE, alpha)));
        HUDWindowPaint::Outline(area, HUDWindowPaint::WHITE);
    }
}
