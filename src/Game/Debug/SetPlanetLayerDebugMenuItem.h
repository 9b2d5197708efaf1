#pragma once
// One template of the "Change Asteroids" or "Change DustClouds" page: the
// sub-selected entity's planet gets its asteroid field or dust cloud built
// again from it, with the core's visual stream (this machine only). Its
// label is its own copy of the template's name, so a reload of the
// definitions leaves it valid.

#include "Engine/Debug/DebugMenuItem2.h"
#include "Engine/String/FixedString.h"
#include "Game/Render/GalaxyViewData.h"

namespace Kvar
{
    class SetPlanetLayerDebugMenuItem final : public DebugMenuItem2
    {
    public:
        SetPlanetLayerDebugMenuItem(GalaxyViewData::PlanetLayer layer, const char16_t* templateName);
        SetPlanetLayerDebugMenuItem(const SetPlanetLayerDebugMenuItem&) = delete;
        SetPlanetLayerDebugMenuItem& operator=(const SetPlanetLayerDebugMenuItem&) = delete;

        // "No planet selected." in the chat when the sub-selected entity has no planet.
        void Execute(bool forward) override;

        const char16_t* GetTemplateName() const { return m_TemplateName.Get(); }

    private:
        GalaxyViewData::PlanetLayer m_Layer;
        FixedString<256> m_TemplateName;
    };
}
