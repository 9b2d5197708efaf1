/*
 * Turns save data, file times and game type values into the short texts of the information panel.
 * The formatters work on their arguments alone; GetSaveTimeAndDate asks the platform for a file's
 * last write and feeds the result to two of them.
 */
#include "Game/Window/Screens/GalaxyInfoTexts.h"

#include "Engine/Platform/LocalTime.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Galaxy/GalaxyScenarioGameType.h"

#include <cmath>

namespace Kvar
{
    namespace
    {
        constexpr long long SECONDS_PER_DAY = 86400;
    }

    GalaxyInfoTexts::Text GalaxyInfoTexts::FormatGameTime(float seconds)
    {
        // The finite test comes before the cast because converting NaN or infinity to an integer
        // is undefined. 90061.9 becomes 90061, then 3661 of the day, shown as 1:01:01.
        const long long whole = std::isfinite(seconds) && seconds > 0.0f ? (long long)(std::floor(seconds)) : 0;
        const long long ofDay = whole % SECONDS_PER_DAY;
        Text text;
        String::Format(text, u"%01d:%02d:%02d", int(ofDay / 3600), int(ofDay / 60 % 60), int(ofDay % 60));
        return text;
    }

    GalaxyInfoTexts::Text GalaxyInfoTexts::FormatSaveTime(const DateTime& time)
    {
        Text text;
        String::Format(text, u"%02d:%02d", time.m_Hour, time.m_Minute);
        return text;
    }

    GalaxyInfoTexts::Text GalaxyInfoTexts::FormatSaveDate(const DateTime& time)
    {
        Text text;
        String::Format(text, u"%02d/%02d/%04d", time.m_Day, time.m_Month, time.m_Year);
        return text;
    }

    GalaxyInfoTexts::Text GalaxyInfoTexts::JoinGameTypeNames(std::span<const int> gameTypes)
    {
        Text text;
        for (int type : gameTypes)
        {
            const char16_t* id = GalaxyScenarioGameType::GetNameStringID(type);
            const char16_t* name = id != nullptr ? g_StringSystem.GetString(id) : nullptr;
            // Tests the text so far, not the position, so a first type without a name leaves no
            // leading comma.
            if (!text.IsEmpty())
            {
                String::Append(text, u", ");
            }
            String::Append(text, name != nullptr ? name : u"");
        }
        return text;
    }

    bool GalaxyInfoTexts::GetSaveTimeAndDate(const char16_t* path, Text& time, Text& date)
    {
        DateTime written;
        const bool isFound = Platform::GetFileWriteLocalTime(path, written);
        // Both texts are written even when the file is not found, so a caller that ignores the
        // result still replaces its old ones.
        time = FormatSaveTime(written);
        date = FormatSaveDate(written);
        return isFound;
    }
}
