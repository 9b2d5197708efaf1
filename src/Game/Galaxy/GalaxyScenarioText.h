#pragma once
// Scenario texts may be string IDs: a text that begins with "IDS" is shown
// as the string table's text for it, any other as it stands.

namespace Kvar::GalaxyScenarioText
{
    bool IsStringID(const char16_t* text);
    const char16_t* Show(const char16_t* text);
}
