/*
 * Shows one category of game statistics as a list, a row of player buttons and a graph with one
 * line per shown player. The selected row decides the statistic, the buttons decide whose lines
 * are drawn, and the game's stats and player setup are fetched again from StatsScreenGame at each
 * paint. Areas come from the shared definition relative to this window and pass through Map before
 * use. Painting and the cursor lookup both rely on GetLineStart, so that the point under the
 * cursor matches the drawn sample.
 */
#include "Game/Window/Screens/StatsContentWindow.h"

#include "Engine/Math/Vector2.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Core/GameStats.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/Screens/StatsContentWindowSharedDef.h"
#include "Game/Window/Screens/StatsScreenGame.h"
#include "Game/Window/WidgetPaint.h"

#include <array>
#include <cmath>

namespace Kvar
{
    namespace
    {
        bool IsInGame(const PlayerSetup& setup, int slot)
        {
            const int status = setup.GetSlot(slot).status;
            return status == PlayerSetupSlotStatus::Human || status == PlayerSetupSlotStatus::AI;
        }

        // One player's line of one statistic: the samples spread over the
        // graph's width from the first sample's time on, each as its share
        // of the span between the axis steps of the statistic's extremes.
        class StatsLineCoordGenerator final : public Prim2D::GraphCurve
        {
        public:
            // Keeps a reference to the stats, so a curve must not outlive them; PaintGraph makes
            // one for each line and drops it at once.
            StatsLineCoordGenerator(const GameStats& stats, GameStatType::Enum stat, int player, float start)
                : m_Stats(stats), m_Stat(stat), m_Player(player), m_Start(start)
            {
            }
            float GetStartOffset() const override { return m_Start; }
            bool HasSamples() const override
            {
                // A statistic whose extremes differ by less than 0.01 counts as flat and gets no
                // line.
                return m_Stats.GetMaxSampledStat(m_Stat) - m_Stats.GetMinSampledStat(m_Stat) >= 0.01f;
            }
            float GetValue(float fraction) const override
            {
                const float span = StatsContentWindow::GetAxisStep(m_Stats.GetMaxSampledStat(m_Stat)) -
                                   StatsContentWindow::GetAxisStep(m_Stats.GetMinSampledStat(m_Stat));
                // Different extremes can still share an axis step: 60 and 90 both give 100, so the
                // span is 0. Returning here avoids the division by zero.
                if (span <= 0.0f)
                {
                    return 0.0f;
                }
                const int last = m_Stats.GetSampleCount() - 1;
                // Picks the nearest sample without interpolating: with 11 samples, last is 10 and
                // a fraction of 0.26 gives 2.6, so sample 3. The clamp requires last to be at
                // least 0, which PaintGraph ensures by returning early when there are no samples.
                const int sample = std::clamp(int(std::rint(float(last) * fraction)), 0, last);
                return m_Stats.GetSampledStat(m_Stat, m_Player, sample) / span;
            }

        private:
            const GameStats& m_Stats;
            GameStatType::Enum m_Stat;
            int m_Player;
            float m_Start;
        };
    }

    // Starts without a look or a game. Set supplies both, and until then GetTheme returns null.
    StatsContentWindow::ShowPlayerButton::ShowPlayerButton() : PlayerThemeButton(nullptr, this) {}

    void StatsContentWindow::ShowPlayerButton::Set(int index, PlayerThemeButtonDef* look, StatsScreenGame* game)
    {
        playerIndex = index;
        def = look;
        m_Game = game;
    }

    Brush* StatsContentWindow::ShowPlayerButton::GetTheme()
    {
        return m_Game != nullptr ? m_Game->GetPlayerTheme(playerIndex) : nullptr;
    }

    Color StatsContentWindow::ShowPlayerButton::GetColor()
    {
        // The hue comes from the player and the alpha from the window, so the button fades with
        // it. The Window:: qualifier is required, since a plain GetColor() would call this
        // function again without end.
        return g_HUDColor.GetPlayerColor(playerIndex, Window::GetColor().a);
    }

    StatsContentWindow::StatsContentWindow(const char16_t* windowName, PlayerThemeButtonDef& playerButtonLook,
                                           StatsContentWindowSharedDef& sharedDef, int categoryIndex,
                                           StatsScreenGame& game)
        : FixedIconAndTextTabContentWindow(windowName), category(categoryIndex), list(u"gameStatTypeList"),
          m_SharedDef(sharedDef), m_Game(game)
    {
        // The list takes its place from the shared definition in OnAreaChanged, not from an area
        // of its own.
        list.usesDefinitionArea = false;
        AddChild(&list);
        for (int i = 0; i < PLAYER_COUNT; ++i)
        {
            playerButtons[i].Set(i, &playerButtonLook, &game);
            AddChild(&playerButtons[i]);
        }
        // The screen is made before the string table is read when the
        // program starts without one: its rows then wait for the first paint.
        if (g_StringSystem.HasStartedUp())
        {
            FillList();
        }
    }

    void StatsContentWindow::FillList()
    {
        // The constructor and Paint both test whether filling is due, and this flag keeps the rows
        // from being added twice.
        m_IsListFilled = true;
        for (const GameStatType::Enum stat : GameStats::GetStatGroup(category))
        {
            const char16_t* text = WidgetPaint::GetString(GameStatType::GetTextId(stat));
            // The row carries the statistic's number, which GetSelectedStat reads back, so row
            // order and enum order are independent. A missing text gives an empty row, not a null
            // pointer.
            list.AddItem(TextListItem(text != nullptr ? text : u"", int(stat)));
        }
        if (list.GetItemCount() > 0)
        {
            // Selects the first row so that the graph has a statistic to show from the start.
            list.SetItemSelected(0, true);
        }
    }

    StatsContentWindow::~StatsContentWindow()
    {
        for (ShowPlayerButton& button : playerButtons)
        {
            RemoveChild(&button);
        }
        RemoveChild(&list);
    }

    float StatsContentWindow::GetAxisStep(float value)
    {
        // The steps must stay in ascending order, because the first one not below the value is
        // taken: 730 gives 1000, exactly 100 stays 100, and a negative value gives 0. Above one
        // million the steps grow tenfold, so 1500000 gives 10000000. A value beyond the last step
        // is returned unchanged.
        static constexpr std::array<float, 19> STEPS = {0.0f,       10.0f,       20.0f,      50.0f,      100.0f,
                                                         200.0f,     500.0f,      1000.0f,    2000.0f,    5000.0f,
                                                         10000.0f,   20000.0f,    50000.0f,   100000.0f,  200000.0f,
                                                         500000.0f,  1000000.0f,  10000000.0f, 100000000.0f};
        for (const float step : STEPS)
        {
            if (step >= value)
            {
                return step;
            }
        }
        return value;
    }

    FixedString<32> StatsContentWindow::FormatTime(float seconds)
    {
        // Whole seconds first: split as they come, 59.6 s would read ":60".
        TimeOfDay time{};
        // Negative times count as zero. For example, 3725.9 seconds is cut to 3725 and reads
        // 1:02:05.
        String::SplitTimeOfDay(time, std::floor(std::max(seconds, 0.0f)));
        FixedString<32> text;
        String::Format(text, u"%01.0f:%02.0f:%02.0f", double(time.m_Hours), double(time.m_Minutes),
                       double(time.m_Seconds));
        return text;
    }

    Rectangle StatsContentWindow::Map(const Rectangle& relative) const
    {
        // With this window's top left at (100, 50), a relative rectangle from (10, 20) to (60, 40)
        // becomes (110, 70) to (160, 90).
        Rectangle mapped = relative;
        mapped.Offset(area.GetTopLeft());
        return mapped;
    }

    void StatsContentWindow::OnAreaChanged()
    {
        list.itemSpacing = int(m_SharedDef.gameStatTypeListItemGap);
        list.SetArea(Map(m_SharedDef.gameStatTypeListArea));
    }

    int StatsContentWindow::GetSelectedStat() const
    {
        const int row = list.GetFirstSelected();
        // Returns the statistic's number, not the row index, or -1 when no row is selected.
        return row >= 0 ? list.GetItem(row).value1 : -1;
    }

    Rectangle StatsContentWindow::GetGraphArea() const { return Map(m_SharedDef.graphArea); }

    float StatsContentWindow::GetLineStart() const
    {
        const GameStats* stats = m_Game.GetGameStats();
        const double now = m_Game.GetGameSeconds();
        if (stats == nullptr || now <= 0.0)
        {
            return 0.0f;
        }
        // The result is the share of the graph's width left empty before the first sample: a first
        // sample at 30 seconds in a game now at 120 gives 0.25. The clamp covers a first sample
        // time later than the current game time.
        return std::clamp(float(double(stats->GetFirstSampleTime()) / now), 0.0f, 1.0f);
    }

    void StatsContentWindow::LayOutPlayerButtons()
    {
        const PlayerSetup* setup = m_Game.GetPlayerSetup();
        Point position = area.GetTopLeft() + m_SharedDef.showPlayerButtonTopLeft;
        for (int slot = 0; slot < PLAYER_COUNT; ++slot)
        {
            ShowPlayerButton& button = playerButtons[slot];
            // Without a player setup all the buttons are hidden.
            button.isVisible = setup != nullptr && IsInGame(*setup, slot);
            if (button.isVisible)
            {
                button.SetArea(Rectangle(position.x, position.y, position.x + m_SharedDef.showPlayerButtonSize.x,
                                         position.y + m_SharedDef.showPlayerButtonSize.y));
                // The position advances only for visible buttons, so empty slots leave no gap:
                // with slots 0 and 2 in the game, the second button sits one stride after the
                // first.
                position = position + m_SharedDef.showPlayerButtonStride;
            }
        }
    }

    void StatsContentWindow::Paint(const Point& cursorPosition)
    {
        // Filled ahead of the base paint, so that rows delayed by a late string table are there
        // for this same frame.
        if (!m_IsListFilled && g_StringSystem.HasStartedUp())
        {
            FillList();
        }
        FixedIconAndTextTabContentWindow::Paint(cursorPosition);
        const GameStats* stats = m_Game.GetGameStats();
        LayOutPlayerButtons();
        if (stats != nullptr)
        {
            PaintGraph(*stats);
        }
    }

    void StatsContentWindow::PaintGraph(const GameStats& stats)
    {
        const Rectangle backdrop = Map(m_SharedDef.graphBackdropArea);
        // The underlay is painted before the checks below, so a graph without data still shows its
        // background.
        PaintBrushInArea(m_SharedDef.graphUnderlay.GetBrush(), backdrop);
        const int selected = GetSelectedStat();
        const PlayerSetup* setup = m_Game.GetPlayerSetup();
        if (selected < 0 || selected >= GameStats::STAT_COUNT || stats.GetSampleCount() <= 0 || setup == nullptr)
        {
            return;
        }
        const auto stat = GameStatType::Enum(selected);
        const float start = GetLineStart();
        const Rectangle graph = GetGraphArea();
        int inGame = 0;
        for (int slot = 0; slot < PLAYER_COUNT; ++slot)
        {
            if (!IsInGame(*setup, slot))
            {
                continue;
            }
            // Counted before the shown test, so hiding one player does not move the lines of the
            // others.
            ++inGame;
            if (!playerButtons[slot].isShown)
            {
                continue;
            }
            const StatsLineCoordGenerator curve(stats, stat, slot, start);
            if (!curve.HasSamples())
            {
                continue;
            }
            Rectangle shifted = graph;
            // Each line is raised a little more than the one before, so that equal values do not
            // cover each other. With a spacing of 2, the first player in the game is shifted up by
            // 2 and the second by 4.
            shifted.Offset(Point(0, -inGame * int(m_SharedDef.spacingBetweenGraphLines)));
            Prim2D::GraphLine points;
            Prim2D::BuildGraphLine(points, shifted, curve);
            g_WindowPainter.AddLine(points.GetData(), points.Size(), g_HUDColor.GetPlayerColor(slot, GetColor().a));
        }

        FixedString<32> text;
        // Captures text by reference and paints what it holds at the time of the call, so each
        // label must be formatted right before its own call.
        const auto label = [&](const Rectangle& relative, BrushRef& under, BrushRef& over) {
            const Rectangle labelArea = Map(relative);
            PaintBrushInArea(under.GetBrush(), labelArea);
            PaintValueText(text.Get(), labelArea, FontID::StatisticsNumber, 1);
            PaintBrushInArea(over.GetBrush(), labelArea);
        };
        String::Format(text, u"%d", int(std::floor(GetAxisStep(stats.GetMinSampledStat(stat)))));
        label(m_SharedDef.minValueArea, m_SharedDef.minValueUnderlay, m_SharedDef.minValueOverlay);
        // The label shows the axis step, not the raw maximum: a highest value of 730 reads 1000.
        String::Format(text, u"%d", int(std::ceil(GetAxisStep(stats.GetMaxSampledStat(stat)))));
        label(m_SharedDef.maxValueArea, m_SharedDef.maxValueUnderlay, m_SharedDef.maxValueOverlay);
        text = FormatTime(float(stats.GetSampleCount()) * GameStats::SAMPLE_INTERVAL_SECONDS +
                          stats.GetFirstSampleTime());
        label(m_SharedDef.maxTimeArea, m_SharedDef.maxTimeUnderlay, m_SharedDef.maxTimeOverlay);
        // Painted last so that it lies over the lines and the labels.
        PaintBrushInArea(m_SharedDef.graphOverlay.GetBrush(), backdrop);
    }

    bool StatsContentWindow::OnCursorOver(const Point& position)
    {
        const GameStats* stats = m_Game.GetGameStats();
        const Rectangle graph = GetGraphArea();
        if (stats == nullptr || !WidgetPaint::IsStrictlyInside(graph, position) || stats->GetSampleCount() <= 0)
        {
            return false;
        }
        const float width = float(graph.right - graph.left);
        // Converts the cursor position into a sample, allowing for the empty part before the line.
        // In a graph 400 wide with a line start of 0.25, the line begins at 100 and has 300 left;
        // a cursor at 250 gives a fraction of 0.5, which with 11 samples is sample 5.
        const float start = std::floor(width * GetLineStart());
        const float remaining = width - start;
        // When the line starts at the right edge nothing remains to divide by, so the first sample
        // is used.
        const float fraction = remaining > 0.0f ? (float(position.x - graph.left) - start) / remaining : 0.0f;
        const int sample = int(std::rint(float(stats->GetSampleCount() - 1) * std::min(fraction, 1.0f)));
        // Left of the line the fraction is negative. Rounding still accepts a cursor less than
        // half a sample away as sample 0, and anything further left shows no card.
        if (sample < 0)
        {
            return false;
        }
        m_Game.ShowStatsCard(sample, GetSelectedStat(), GetTabButtonIcon(), GetTabButtonText());
        return true;
    }
}
