/*
 * Steps a texture quality setting through four levels and shows the matching text and icon. The
 * level itself is kept only in g_Settings under settingIndex, so the display follows a change made
 * elsewhere. GetText and GetIconBrush both go through GetCurrentInfo, which does the range check
 * for them.
 */
#include "Game/Window/Screens/TextureQualitySettingButton.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Window/ButtonPressSource.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    namespace
    {
        // Indexed by the stored level, as infos is; the order decides which text belongs to which
        // number.
        constexpr const char16_t* LEVEL_KEYS[TextureQualitySettingButton::LEVEL_COUNT] = {
            u"textureQualityInfo-Low", u"textureQualityInfo-Medium", u"textureQualityInfo-High",
            u"textureQualityInfo-Highest"};
    }

    void TextureQualitySettingButton::TextureQualityInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.String(u"text", text);
        io.SingleLine(u"icon", icon);
    }

    void TextureQualitySettingButton::TextureQualityInfo::Write(Archive&)
    {
        Verify(false);
    }

    // Passes itself as the callback, so its own presses arrive in OnButtonPressed.
    TextureQualitySettingButton::TextureQualitySettingButton(const char16_t* windowName, int setting)
        : ScreenButton(windowName, this), settingIndex(setting)
    {
    }

    void TextureQualitySettingButton::Read(Archive& archive)
    {
        ScreenButton::Read(archive);
        for (int level = 0; level < LEVEL_COUNT; ++level)
        {
            archive.ReadObject(LEVEL_KEYS[level], infos[level]);
        }
    }

    TextureQualitySettingButton::TextureQualityInfo* TextureQualitySettingButton::GetCurrentInfo()
    {
        const int level = g_Settings.GetInt(settingIndex);
        // A stored 4 or -1 yields null instead of an index past infos; both callers test for it.
        return level >= 0 && level < LEVEL_COUNT ? &infos[level] : nullptr;
    }

    const char16_t* TextureQualitySettingButton::GetText()
    {
        TextureQualityInfo* info = GetCurrentInfo();
        return info != nullptr ? WidgetPaint::GetString(info->text.Get()) : nullptr;
    }

    Brush* TextureQualitySettingButton::GetIconBrush()
    {
        TextureQualityInfo* info = GetCurrentInfo();
        return info != nullptr ? info->icon.GetBrush() : nullptr;
    }

    void TextureQualitySettingButton::OnButtonPressed(ScreenButton*, int source)
    {
        const int step = source == ButtonPressSource::CURSOR_BUTTON_1 ? -1 : 1;
        // In 64 bits: a stored value near the int's ends must still wrap.
        const long long next = (long long)g_Settings.GetInt(settingIndex) + step;
        // The second remainder handles negatives, because % keeps the sign in C++. From level 0
        // backward: -1 % 4 is -1, plus 4 is 3, and 3 % 4 is 3. From level 3 forward: 4 % 4 is 0.
        g_Settings.SetInt(settingIndex, int(((next % LEVEL_COUNT) + LEVEL_COUNT) % LEVEL_COUNT));
        g_Settings.Save();
        isChanged = true;
    }
}
