/*
 * Loads the theme definition and the theme groups, and keeps the default and special groups as
 * indexes looked up by name. A changed definition or manifest runs a full Unload and Load, while
 * another path is offered to ReloadGroup. The installed system is a single global pointer that
 * SetGameSystem swaps without deleting the old one.
 */
#include "Game/Player/PlayerThemeSystem.h"

#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Platform/NativePath.h"

namespace Kvar
{
    namespace
    {
        constinit PlayerThemeSystem* s_pGameThemeSystem = nullptr;
    }

    PlayerThemeSystem::~PlayerThemeSystem()
    {
        VerifyText(m_Groups.Size() == 0, u"playerThemeGroups.Size() == 0");
        // Freed all the same, so that a missed unload leaks nothing.
        UnloadGroups();
    }

    void PlayerThemeSystem::Load()
    {
        ReadDefinition(u"PlayerThemesDef.playerThemesDef", m_Definition);
        LoadGroups(u"playerThemes.manifest", u"playerThemeGroups.Size() == 0");
        // The lookups come last because they need both the names from the definition and the
        // loaded groups.
        m_DefaultGroupIndex = FindGroupIndex(m_Definition.defaultPlayerThemeGroupName.Get());
        m_SpecialGroupIndex = FindGroupIndex(m_Definition.specialPlayerThemeGroupName.Get());
    }

    void PlayerThemeSystem::Unload()
    {
        UnloadGroups();
        // The old indexes pointed into groups that are now gone, so they go back to -1, the value
        // for no group.
        m_DefaultGroupIndex = -1;
        m_SpecialGroupIndex = -1;
    }

    bool PlayerThemeSystem::OnFileChanged(const char16_t* path)
    {
        ReportText shown;
        Platform::ShowPath(path, shown);
        if (IsDefinitionOrManifest(path))
        {
            // Unload has to come first, since Load expects an empty group list.
            Unload();
            Load();
            KVAR_DEBUG_PRINT(u"Player Themes Def Reloaded: %s", shown.Get());
            return true;
        }
        if (ReloadGroup(path))
        {
            KVAR_DEBUG_PRINT(u"Player Themes Reloaded: %s", shown.Get());
            return true;
        }
        return false;
    }

    PlayerThemeSystem* PlayerThemeSystem::GetGameSystem()
    {
        return s_pGameThemeSystem;
    }

    PlayerThemeSystem* PlayerThemeSystem::SetGameSystem(PlayerThemeSystem* system)
    {
        PlayerThemeSystem* previous = s_pGameThemeSystem;
        s_pGameThemeSystem = system;
        return previous;
    }
}
