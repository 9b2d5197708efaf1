/*
 * Builds one entry per manifest name at each opening, before the base class opens the page.
 */
#include "Game/Debug/ChangeSkyboxDebugMenuPage.h"

#include "Game/Render/SkyboxRenderer.h"

namespace Kvar
{
    void ChangeSkyboxDebugMenuPage::Execute(bool forward)
    {
        // AddItem receives raw pointers, so the list is emptied before the vector destroys the
        // entries.
        m_Items.Clear();
        m_Skyboxes.clear();
        const auto& names = g_SkyboxRenderer.GetManifestNames();
        m_Skyboxes.reserve(size_t(names.Size()));
        for (const FixedString<260>& name : names)
        {
            m_Skyboxes.push_back(std::make_unique<ChangeSkyboxDebugMenuItem>(name.Get()));
            AddItem(m_Skyboxes.back().get());
        }
        DebugMenuPage::Execute(forward);
    }
}
