#pragma once
// The player picture groups of a game: loaded at the game's start-up from
// "PlayerPicturesDef.playerPicturesDef" and "playerPictures.manifest", unloaded at
// its shut-down (a destroyed system must hold no groups). The game installs
// its system; PlayerPictureRef resolves through the installed one.

#include "Game/Player/PlayerBrushGroupSystem.h"
#include "Game/Player/PlayerPictureGroup.h"
#include "Game/Player/PlayerPicturesDef.h"

namespace Kvar
{
    class PlayerPictureSystem : public PlayerBrushGroupSystem<PlayerPictureGroup>
    {
    public:
        PlayerPictureSystem() = default;
        ~PlayerPictureSystem();

        void Load();
        void Unload();
        // A watched file changed: the definition or the manifest reloads the
        // whole system, a group file that group in place. False for a file
        // that is none of them.
        bool OnFileChanged(const char16_t* path);

        const PlayerPicturesDef& GetDefinition() const { return m_Definition; }
        int GetDefaultGroupIndex() const { return m_DefaultGroupIndex; }

        static PlayerPictureSystem* GetGameSystem();
        // The previous system is returned.
        static PlayerPictureSystem* SetGameSystem(PlayerPictureSystem* system);

    private:
        PlayerPicturesDef m_Definition;
        int m_DefaultGroupIndex = -1;
    };
}
