#pragma once
// Stands in for the chat, the galaxy view's skyboxes and the debug tools'
// screenshot variables: what the device layer posts and switches is kept,
// the skybox count and the series variable are scripted.

#include "Engine/DirectX/ChatSystemMessages.h"
#include "Engine/DirectX/ScreenShotDebugVariables.h"
#include "Engine/DirectX/SkyboxSeries.h"

#include <string>
#include <vector>

namespace Kvar::Test
{
    class TestScreenShotServices final : public ChatSystemMessages, public SkyboxSeries, public ScreenShotDebugVariables
    {
    public:
        void AddSystemMessage(const char16_t* text) override { messages.emplace_back(text); }
        int GetSkyboxCount() override { return skyboxCount; }
        void SwitchToNextSkybox() override { ++switches; }
        bool IsTakeScreenshotsWithAllSkyboxesOn() override { return takeScreenshotsWithAllSkyboxes; }
        void SetHideSkybox(bool isHidden) override { hideSkybox = isHidden; }

        std::vector<std::u16string> messages;
        int skyboxCount = 0;
        int switches = 0;
        bool takeScreenshotsWithAllSkyboxes = false;
        bool hideSkybox = false;
    };
}
