/*
 * Rebuilds one child page per target each time it is opened, so the players offered match the game
 * at that moment.
 */
#include "Game/Debug/SpawnEntityRootPage.h"

#include "Game/Debug/DebugMenuGame.h"
#include "Game/Player/PlayerSystem.h"

namespace Kvar
{
    void SpawnEntityRootPage::Execute(bool forward)
    {
        // The items are raw pointers to the pages in m_Targets, so they are dropped before those
        // pages are destroyed.
        m_Items.Clear();
        m_Targets.clear();
        const auto add = [this](PlayerTarget target) {
            m_Targets.push_back(std::make_unique<SpawnEntitySelectEntityTypePage>(m_pMenu, target));
            AddItem(m_Targets.back().get());
        };
        add(PlayerTarget::Active());
        add(PlayerTarget::Random());
        for (int index = 0; index < PlayerSystem::NORMAL_PLAYER_COUNT; ++index)
        {
            if (DebugMenuGame::GetPlayerInGame(index) != nullptr)
            {
                add(PlayerTarget::Of(index));
            }
        }
        DebugMenuPage::Execute(forward);
    }
}
