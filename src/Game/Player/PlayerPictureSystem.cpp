/*
 * Loads the picture definition and the groups of the manifest, reloads them when their files
 * change, and holds the pointer to the one system the game uses. The default group is kept as an
 * index into the loaded groups, so it is found after loading and dropped on unloading.
 */
#include "Game/Player/PlayerPictureSystem.h"

#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Platform/NativePath.h"

namespace Kvar
{
    namespace
    {
        constinit PlayerPictureSystem* s_pGamePictureSystem = nullptr;
    }

    PlayerPictureSystem::~PlayerPictureSystem()
    {
        VerifyText(m_Groups.Size() == 0, u"playerPictureGroups.Size() == 0");
        // Freed all the same, so that a missed unload leaks nothing.
        UnloadGroups();
    }

    void PlayerPictureSystem::Load()
    {
        ReadDefinition(u"PlayerPicturesDef.playerPicturesDef", m_Definition);
        LoadGroups(u"playerPictures.manifest", u"playerPictureGroups.Size() == 0");
        // Needs both steps above: the name comes from the definition, and the search runs over the
        // loaded groups.
        m_DefaultGroupIndex = FindGroupIndex(m_Definition.defaultPlayerPictureGroupName.Get());
    }

    void PlayerPictureSystem::Unload()
    {
        UnloadGroups();
        m_DefaultGroupIndex = -1;
    }

    bool PlayerPictureSystem::OnFileChanged(const char16_t* path)
    {
        ReportText shown;
        Platform::ShowPath(path, shown);
        if (IsDefinitionOrManifest(path))
        {
            // The old groups go first, since loading expects an empty list.
            Unload();
            Load();
            KVAR_DEBUG_PRINT(u"Player Pictures Def Reloaded: %s", shown.Get());
            return true;
        }
        // Reached only for a path that is neither the definition nor the manifest; false tells the
        // caller that the file was not one of this system's.
        if (ReloadGroup(path))
        {
            KVAR_DEBUG_PRINT(u"Player Pictures Reloaded: %s", shown.Get());
            return true;
        }
        return false;
    }

    PlayerPictureSystem* PlayerPictureSystem::GetGameSystem()
    {
        return s_pGamePictureSystem;
    }

    PlayerPictureSystem* PlayerPictureSystem::SetGameSystem(PlayerPictureSystem* system)
    {
        // The previous system is returned so that a caller can put it back later. Only the pointer
        // changes; neither system is loaded or freed.
        PlayerPictureSystem* previous = s_pGamePictureSystem;
        s_pGamePictureSystem = system;
        return previous;
    }
}
