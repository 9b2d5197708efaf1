#pragma once
// The effect page: the galaxy view's effects, the exhaust trail detail and
// the seven texture quality levels. The levels are written at once, but
// take effect when textures are reloaded, which the apply button (enabled
// while a level has changed since the last apply) requests. The reset
// restores the effects group (levels included), saves and marks the levels
// changed, so the next apply reloads.

#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/Screens/OptionControls.h"
#include "Game/Window/Screens/OptionsTabContentWindow.h"
#include "Game/Window/Screens/TextureQualitySettingButton.h"

namespace Kvar
{
    class EffectOptionsTabContentWindow : public OptionsTabContentWindow
    {
    public:
        static constexpr const char16_t* DEF_NAME = u"EffectOptionsTabContent";
        using I = Settings::Index;
        static constexpr OptionControlEntry CHECK_BOXES[] = {
            {u"showAsteroidsCheckBox", I::ShowAsteroids},
            {u"showDustCloudsCheckBox", I::ShowDustClouds},
            {u"showElevatorsCheckBox", I::ShowElevators},
            {u"showPlanetRingsCheckBox", I::ShowPlanetRings},
            {u"showDebrisCheckBox", I::ShowDebris},
            {u"useColoredSkyboxesCheckBox", I::UseColoredSkybox},
            {u"useDeepSpaceSkyboxesCheckBox", I::UseDeepSpaceSkybox},
            {u"shakeCameraCheckBox", I::ShakeCamera},
            {u"isPostProcessSceneEnabledCheckBox", I::IsPostProcessSceneEnabled},
            {u"isShipBrighteningEnabledCheckBox", I::IsShipBrighteningEnabled},
            {u"showMeshTeamColorCheckBox", I::ShowMeshTeamColor}};
        static constexpr OptionControlEntry SCROLL_BARS[] = {{u"exhaustTrailDetailScrollBar", I::ExhaustTrailDetail}};
        static constexpr OptionControlEntry TEXTURE_BUTTONS[] = {
            {u"planetColorTextureQualityButton", I::TextureQualityForPlanetColor},
            {u"shipColorTextureQualityButton", I::TextureQualityForShipColor},
            {u"shipDataTextureQualityButton", I::TextureQualityForShipData},
            {u"shipBumpTextureQualityButton", I::TextureQualityForShipBump},
            {u"moduleColorTextureQualityButton", I::TextureQualityForModuleColor},
            {u"moduleDataTextureQualityButton", I::TextureQualityForModuleData},
            {u"moduleBumpTextureQualityButton", I::TextureQualityForModuleBump}};

        explicit EffectOptionsTabContentWindow(OptionsScreenSharedDef& sharedDef);

        bool IsWindowEnabled(const Window* window) const override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;

        FixedIconAndTextScreenButton resetButton{u"resetButton", this};
        FixedIconAndTextScreenButton applyChangesButton{u"applyChangesButton", this};
        std::array<BoolSettingCheckBox, std::size(CHECK_BOXES)> checkBoxes;
        std::array<PercentageSettingScrollBar, std::size(SCROLL_BARS)> scrollBars;
        std::array<TextureQualitySettingButton, std::size(TEXTURE_BUTTONS)> textureButtons;
    };
}
