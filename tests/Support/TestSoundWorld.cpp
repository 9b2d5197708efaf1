/*
 * Plugs one object into the global sound and music systems as the source of all the state they ask
 * for. Most answers come straight from public fields, so a test steers the systems by setting
 * them; themes and entity names are looked up in maps.
 */
#include "Support/TestSoundWorld.h"

#include "Engine/Sound/MusicSystem.h"
#include "Engine/Sound/SoundSystem.h"

namespace Kvar::Test
{
    TestSoundWorld::TestSoundWorld()
    {
        // Set before the object is installed, so the listener has a valid orientation from the
        // start.
        orientation = Matrix33::Identity();
        g_SoundSystem.SetPauseState(this);
        g_SoundSystem.SetMovingSoundUpdater(this);
        g_SoundSystem.SetListener(this);
        g_SoundSystem.SetDebugOptions(this);
        g_MusicSystem.SetGameState(this);
    }

    TestSoundWorld::~TestSoundWorld()
    {
        // Resets each hook to null, not to an earlier object, so only one instance should live at
        // a time.
        g_SoundSystem.SetPauseState(nullptr);
        g_SoundSystem.SetMovingSoundUpdater(nullptr);
        g_SoundSystem.SetListener(nullptr);
        g_SoundSystem.SetDebugOptions(nullptr);
        g_MusicSystem.SetGameState(nullptr);
    }

    // Null means the player is unknown, while a known player without themes gives an empty list.
    // The pointer leads into the map and holds until that player's entry is removed.
    const SoundIDVector* TestSoundWorld::GetMusicThemes(int playerIndex) const
    {
        const auto found = players.find(playerIndex);
        return found != players.end() ? &found->second.music : nullptr;
    }

    const SoundIDVector* TestSoundWorld::GetScareThemes(int playerIndex) const
    {
        const auto found = players.find(playerIndex);
        return found != players.end() ? &found->second.scare : nullptr;
    }

    const SoundIDVector* TestSoundWorld::GetAnnouncementThemes(int playerIndex) const
    {
        const auto found = players.find(playerIndex);
        return found != players.end() ? &found->second.announcement : nullptr;
    }

    // An entity without an entry gives an empty string, never null.
    const char16_t* TestSoundWorld::GetEntityName(const Entity* entity) const
    {
        const auto found = entityNames.find(entity);
        return found != entityNames.end() ? found->second.c_str() : u"";
    }

    void TestSoundWorld::Add(SoundIDVector& themes, const char16_t* name)
    {
        themes.Add(SoundID(name));
    }
}
