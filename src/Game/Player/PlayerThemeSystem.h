#pragma once
// The player theme groups of a game: loaded at the game's start-up from
// "PlayerThemesDef.playerThemesDef" and "playerThemes.manifest", unloaded at
// its shut-down (a destroyed system must hold no groups). The game installs
// its system; PlayerThemeRef resolves through the installed one.

#include "Game/Player/PlayerBrushGroupSystem.h"
#include "Game/Player/PlayerThemeGroup.h"
#include "Game/Player/PlayerThemesDef.h"

namespace Kvar
{
    class PlayerThemeSystem : public PlayerBrushGroupSystem<PlayerThemeGroup>
    {
    public:
        PlayerThemeSystem() = default;
        ~PlayerThemeSystem();

        void Load();
        void Unload();
        // A watched file changed: the definition or the manifest reloads the
        // whole system, a group file that group in place. False for a file
        // that is none of them.
        bool OnFileChanged(const char16_t* path);

        const PlayerThemesDef& GetDefinition() const { return m_Definition; }
        int GetDefaultGroupIndex() const { return m_DefaultGroupIndex; }
        int GetSpecialGroupIndex() const { return m_SpecialGroupIndex; }

        static PlayerThemeSystem* GetGameSystem();
        // The previous system is returned.
        static PlayerThemeSystem* SetGameSystem(PlayerThemeSystem* system);

    private:
        PlayerThemesDef m_Definition;
        int m_DefaultGroupIndex = -1;
        int m_SpecialGroupIndex = -1;
    };
}
