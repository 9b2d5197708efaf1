/*
 * Rebuilds the page's entries from the running galaxy's templates at each opening, then lets the
 * base page open with them. The entries belong to m_Templates, and the item list is given plain
 * pointers to them.
 */
#include "Game/Debug/SelectPlanetLayerDebugMenuPage.h"

#include "Game/Debug/DebugMenuGame.h"
#include "Game/Galaxy/Galaxy.h"

namespace Kvar
{
    void SelectPlanetLayerDebugMenuPage::Execute(bool forward)
    {
        // The list is emptied before the entries it points to are destroyed, so no dangling
        // pointer stays in it.
        m_Items.Clear();
        m_Templates.clear();
        if (const Galaxy* galaxy = DebugMenuGame::Get().GetRunningGalaxy())
        {
            const GalaxyViewData& view = galaxy->GetViewData();
            const int count = view.GetLayerTemplateCount(m_Layer);
            // A negative count would become a huge size_t, so it reserves 0.
            m_Templates.reserve(size_t(count > 0 ? count : 0));
            for (int i = 0; i < count; ++i)
            {
                m_Templates.push_back(
                    std::make_unique<SetPlanetLayerDebugMenuItem>(m_Layer, view.GetLayerTemplateName(m_Layer, i)));
                AddItem(m_Templates.back().get());
            }
        }
        DebugMenuPage::Execute(forward);
    }
}
