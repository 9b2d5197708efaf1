#include "Game/Render/SkyboxRenderer.h"

#include "Engine/Debug/Report.h"

namespace Kvar
{
    const SkyboxRenderer::Properties* SkyboxRenderer::FindProperties(const char16_t* skyboxName) const
    {
        for (const Properties& properties : m_Properties)
        {
            if (properties.skyboxName == skyboxName)
            {
                return &properties;
            }
        }
        KVAR_DEBUG_PRINT(u"Warning: No skybox properties found for %s.\n", skyboxName);
        return nullptr;
    }

    void SkyboxRenderer::AddProperties(const Properties& properties)
    {
        m_Properties.push_back(properties);
    }

    void SkyboxRenderer::ClearProperties()
    {
        m_Properties.clear();
        m_Properties.shrink_to_fit();
    }
}
