/*
 * Plays one named sound when the menu item is used, with the page's kind deciding the route: at an
 * entity, flat, or as the music track. The name is kept in the item and looked up by the sound or
 * music system at each use, so no pointer to sound data is held.
 */
#include "Game/Debug/PlaySoundDebugMenuItem.h"

#include "Engine/Sound/MusicSystem.h"
#include "Engine/Sound/SoundSystem.h"
#include "Game/Debug/DebugMenuGame.h"
#include "Game/Debug/PlaySoundDebugMenuPage.h"
#include "Game/Interaction/Selection.h"
#include "Game/Render/Effect/SoundAtEntity.h"
#include "Game/Space/GalaxyPositionOffset.h"

namespace Kvar
{
    PlaySoundDebugMenuItem::PlaySoundDebugMenuItem(int soundKind, const char16_t* soundName)
        : m_SoundKind(soundKind)
        , m_SoundName(soundName)
    {
        // Taken from the member and not from the argument, whose text belongs to the caller and
        // may go away before the item does.
        m_Label = m_SoundName.Get();
    }

    void PlaySoundDebugMenuItem::Execute(bool /*forward*/)
    {
        switch (m_SoundKind)
        {
        case PlaySoundDebugMenuPage::Kind::Effect:
        case PlaySoundDebugMenuPage::Kind::Weapon:
            if (const Entity* entity = g_Selection.GetSubSelectedEntity())
            {
                PlaySoundAtEntity(m_SoundName.Get(), entity, GalaxyPositionOffset());
            }
            else
            {
                // A positional sound needs a place to play from, so without a sub-selected entity
                // the user gets a message instead.
                DebugMenuGame::PostChatMessage(u"Need entity selected to play 3D sound.");
            }
            break;
        case PlaySoundDebugMenuPage::Kind::Dialogue:
        case PlaySoundDebugMenuPage::Kind::Interface:
            g_SoundSystem.PlayStereo(m_SoundName.Get());
            break;
        case PlaySoundDebugMenuPage::Kind::Music:
            g_MusicSystem.SwitchToTrack(m_SoundName.Get());
            break;
        default:
            break;
        }
    }
}
