#pragma once
// The texts the galaxy information panel shows of a saved file and of a
// scenario: the game time as hours, minutes and seconds of its time of day
// (split from whole seconds, so a time never shows 60 seconds), the save
// time ("hh:mm") and date ("dd/mm/yyyy") of the file's last write in local
// time, and a scenario's recommended game types by name, joined by ", ".

#include "Engine/Platform/DateTime.h"
#include "Engine/String/FixedString.h"

#include <span>

namespace Kvar
{
    struct GalaxyInfoTexts
    {
        using Text = FixedString<256>;

        // "h:mm:ss" of the seconds modulo one day; a negative or non-finite time is 0.
        static Text FormatGameTime(float seconds);
        static Text FormatSaveTime(const DateTime& time);
        static Text FormatSaveDate(const DateTime& time);
        // The string table's names of the types (GalaxyScenarioGameType values), in order.
        static Text JoinGameTypeNames(std::span<const int> gameTypes);
        // The save time and date of the file at the path (this platform's
        // zero time when it cannot be found); false when it cannot.
        static bool GetSaveTimeAndDate(const char16_t* path, Text& time, Text& date);
    };
}
