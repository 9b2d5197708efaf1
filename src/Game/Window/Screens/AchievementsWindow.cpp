/*
 * Lists the achievements and shows details of the selected one. The list's row number doubles as
 * the AchievementType value, and this ties Rebuild, which fills the rows, to the label and paint
 * methods, which turn the selection back into a type. The window is its labels' callback, so their
 * text and colour are worked out at paint time and follow the selection without an update step.
 * Icon, backdrop and description are painted directly, not through child windows.
 */
#include "Game/Window/Screens/AchievementsWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/String/String.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Core/Achievements.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/WidgetPaint.h"

#include <initializer_list>

namespace Kvar
{
    namespace
    {
        // Index passed to Color::GetNamedColor.
        constexpr int WHITE = 135;
    }

    void AchievementsWindow::DescDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        io.Enum(u"font", font, FontID{});
    }

    void AchievementsWindow::DescDef::Write(Archive&)
    {
        Verify(false);
    }

    AchievementsWindow::AchievementsWindow(Achievements& achievements)
        : Window(u"AchievementsWindow"), m_Achievements(achievements)
    {
        // The children have different types; listing them as Window pointers lets one loop add
        // them all.
        for (Window* child : std::initializer_list<Window*>{&achievementsList, &percCompleteLabel, &percCompleteValue,
                                                            &selectedName, &selectedIsCompletedLabel,
                                                            &selectedIsCompletedValue})
        {
            AddChild(child);
        }
    }

    AchievementsWindow::~AchievementsWindow() = default;

    // Each child reads its own nested object, then come the strings, brushes and areas that this
    // window uses itself. The list's rows are not part of the definition; Rebuild makes them.
    void AchievementsWindow::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Object(u"achievementsList", achievementsList);
        io.Object(u"percCompleteLabel", percCompleteLabel);
        io.Object(u"percCompleteValue", percCompleteValue);
        io.Object(u"selectedName", selectedName);
        io.Object(u"selectedIsCompletedLabel", selectedIsCompletedLabel);
        io.Object(u"selectedIsCompletedValue", selectedIsCompletedValue);
        io.Object(u"selectedDesc", selectedDesc);
        io.String(u"selectedIsCompletedLabelString", selectedIsCompletedLabelString);
        io.String(u"isCompletedString", isCompletedString);
        io.String(u"isNotCompletedString", isNotCompletedString);
        io.SingleLine(u"iconBackdrop", iconBackdrop);
        io.SingleLine(u"notCompletedIcon", notCompletedIcon);
        io.IntRect(u"iconArea", iconArea);
        io.IntRect(u"iconBackdropArea", iconBackdropArea);
    }

    void AchievementsWindow::Write(Archive&)
    {
        Verify(false);
    }

    // Refills the list with current names and completion colours while keeping the selected row.
    // Completion is baked into a row's colour when it is added, so the list shows a change only
    // after another call, whereas the details follow at the next paint.
    void AchievementsWindow::Rebuild()
    {
        // Must be read before Clear, which removes the rows the selection refers to.
        const int selected = achievementsList.GetFirstSelected();
        achievementsList.Clear();
        // One row per type in enum order, so that row i stands for type i. Skipping or sorting
        // rows would make the details describe the wrong achievement.
        for (int i = 0; i < AchievementType::EnumSize; ++i)
        {
            const auto type = AchievementType::Enum(i);
            const char16_t* name = WidgetPaint::GetString(m_Achievements.GetUIInfo(type).name.Get());
            const Color colour = m_Achievements.IsCompleted(type) ? g_HUDColor.GetPositive(1.0f)
                                                                  : g_HUDColor.GetSubValue(1.0f);
            // A type without a name still gets a row, with empty text, or the later rows would
            // slip out of step with their types.
            achievementsList.AddItem(TextListItem(name != nullptr ? name : u"", colour, false));
        }
        if (selected >= 0)
        {
            achievementsList.ClearSelection();
            const int count = achievementsList.GetItemCount();
            if (count > 0)
            {
                // With 10 rows, a previous selection of 4 stays 4, while 12 would fall back to row
                // 0. If nothing was selected before, this block is skipped.
                achievementsList.SetItemSelected(selected < count ? selected : 0, true);
            }
        }
    }

    const char16_t* AchievementsWindow::GetLabelText(ScreenLabel* label)
    {
        const int selected = GetSelected();
        // Handled before the selection is looked at, because the overall percentage is shown even
        // when no row is selected.
        if (label == &percCompleteValue)
        {
            // The text is kept in a member because the caller gets a pointer to it, which must
            // stay valid after this method returns. A fraction of 0.256 becomes 25.6 and prints as
            // "26%".
            String::Format(m_PercentText, u"%.0f%%", double(m_Achievements.GetCompletedFraction()) * 100.0);
            return m_PercentText.Get();
        }
        // A label added to this callback needs a branch here, or it fails the check and shows
        // nothing.
        if (label != &selectedName && label != &selectedIsCompletedLabel && label != &selectedIsCompletedValue)
        {
            Verify(false);
            return nullptr;
        }
        if (selected < 0)
        {
            // Null makes ScreenLabel::Paint draw no text, so the three detail labels vanish
            // together when nothing is selected.
            return nullptr;
        }
        const auto type = AchievementType::Enum(selected);
        if (label == &selectedName)
        {
            return WidgetPaint::GetString(m_Achievements.GetUIInfo(type).name.Get());
        }
        if (label == &selectedIsCompletedLabel)
        {
            return WidgetPaint::GetString(selectedIsCompletedLabelString.Get());
        }
        return WidgetPaint::GetString(m_Achievements.IsCompleted(type) ? isCompletedString.Get()
                                                                      : isNotCompletedString.Get());
    }

    // The label must not be null, as its alpha is read first. That alpha is carried into each
    // colour returned, so a faded label has faded text.
    Color AchievementsWindow::GetLabelTextColor(ScreenLabel* label)
    {
        const float alpha = label->GetColor().a;
        if (label == &percCompleteValue)
        {
            return g_HUDColor.GetHighlight(alpha);
        }
        const int selected = GetSelected();
        if (label == &selectedIsCompletedValue && selected >= 0)
        {
            return m_Achievements.IsCompleted(AchievementType::Enum(selected)) ? g_HUDColor.GetPositive(alpha)
                                                                               : g_HUDColor.GetNegative(alpha);
        }
        Color white = Color::GetNamedColor(WHITE);
        // Multiplied rather than assigned, so the named colour's own alpha counts too: 1.0 with a
        // label alpha of 0.5 gives 0.5.
        white.a *= alpha;
        return white;
    }

    // Turns an area of the definition into one on screen: left 10 in a window at left 100 becomes
    // 110. The argument is left unchanged, so the stored areas stay relative.
    Rectangle AchievementsWindow::Map(const Rectangle& relative) const
    {
        Rectangle mapped = relative;
        mapped.Offset(area.GetTopLeft());
        return mapped;
    }

    void AchievementsWindow::Paint(const Point&)
    {
        const int selected = GetSelected();
        if (selected < 0)
        {
            // Backdrop, icon and description all describe the selected row, so without one nothing
            // is painted here.
            return;
        }
        const auto type = AchievementType::Enum(selected);
        // Painted before the icon, so the icon lies on top where the two areas overlap.
        PaintBrushInArea(iconBackdrop.GetBrush(), Map(iconBackdropArea));
        // A completed achievement shows its own icon; the others share notCompletedIcon.
        Brush* icon = m_Achievements.IsCompleted(type) ? m_Achievements.GetDef().uiInfo[type].icon.GetBrush()
                                                        : notCompletedIcon.GetBrush();
        PaintBrushInArea(icon, Map(iconArea));
        // A null description leaves out the text only; backdrop and icon are already painted.
        if (const char16_t* description = m_Achievements.GetDescription(type))
        {
            g_WindowPainter.AddFormattedText(description, Map(selectedDesc.area), selectedDesc.font, 0, 1,
                                             g_HUDColor.GetHighlight(GetColor().a));
        }
    }
}
