/*
 * Menu entry that shows a manifest name as its label and, when executed, passes the name without
 * its extension to the skybox renderer.
 */
#include "Game/Debug/ChangeSkyboxDebugMenuItem.h"

#include "Game/Render/SkyboxRenderer.h"

#include <string>

namespace Kvar
{
    ChangeSkyboxDebugMenuItem::ChangeSkyboxDebugMenuItem(const char16_t* skyboxName) : m_SkyboxName(skyboxName)
    {
        m_Label = m_SkyboxName.Get();
    }

    void ChangeSkyboxDebugMenuItem::Execute(bool /*forward*/)
    {
        // Exactly ".MESH", wherever it stands: the manifest may name the file.
        static constexpr std::u16string_view EXTENSION = u".MESH";
        std::u16string name(m_SkyboxName.Get());
        // The search resumes at the erased spot, so back-to-back extensions go too: "A.MESH.MESH"
        // becomes "A.MESH", then "A".
        for (size_t at = name.find(EXTENSION); at != std::u16string::npos; at = name.find(EXTENSION, at))
        {
            name.erase(at, EXTENSION.size());
        }
        g_SkyboxRenderer.SetSkybox(name.c_str());
    }
}
