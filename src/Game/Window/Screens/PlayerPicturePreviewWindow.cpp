/*
 * Previews one portrait for each race slot, all with the picture index from the settings. Read
 * loads the placement of the slots, and Paint looks up each slot's brush through GetRacePicture at
 * every call, so a changed setting shows at the next paint.
 */
#include "Game/Window/Screens/PlayerPicturePreviewWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Settings.h"
#include "Engine/String/String.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Player/PlayerPictureSystem.h"
#include "Game/Player/PlayerRaceCatalog.h"

namespace Kvar
{
    void PlayerPicturePreviewWindow::Read(Archive& archive)
    {
        ScreenWindow::Read(archive);
        ArchiveReader io{archive};
        io.SingleLine(u"backdrop", backdrop);
        io.SingleLine(u"overlay", overlay);
        // The keys count from zero: racePictureArea-0, racePictureArea-1 and so on, up to
        // RACE_COUNT - 1.
        for (int i = 0; i < RACE_COUNT; ++i)
        {
            FixedString<32> key;
            String::Format(key, u"racePictureArea-%d", i);
            io.IntRect(key.Get(), racePictureAreas[i]);
        }
    }

    // Goes from slot to race, from the race's group name to its picture group, and from there to
    // the portrait. A missing link gives null.
    Brush* PlayerPicturePreviewWindow::GetRacePicture(int raceSlot, int pictureIndex)
    {
        PlayerRaceCatalog::RaceList races;
        PlayerRaceCatalog::Get().GetSelectableRaces(races);
        const PlayerPictureSystem* pictures = PlayerPictureSystem::GetGameSystem();
        // The slot is a position in the list of selectable races, which may be shorter than
        // RACE_COUNT, so it is checked before indexing.
        if (raceSlot < 0 || raceSlot >= races.Size() || pictures == nullptr || pictureIndex < 0)
        {
            return nullptr;
        }
        const IPlayerDef* race = PlayerRaceCatalog::Get().FindRace(races[raceSlot]);
        if (race == nullptr)
        {
            return nullptr;
        }
        const PlayerPictureGroup* group =
            pictures->GetGroup(pictures->FindGroupIndex(race->playerPictureGroupName.Get()));
        return group != nullptr ? group->GetPicture(pictureIndex, PORTRAIT_PICTURE_KIND) : nullptr;
    }

    void PlayerPicturePreviewWindow::Paint(const Point&)
    {
        PaintBrush(backdrop.GetBrush());
        const int pictureIndex = g_Settings.GetInt(Settings::Index::PlayerPictureIndex);
        for (int i = 0; i < RACE_COUNT; ++i)
        {
            // The stored areas are relative to the window, so a copy is moved.
            Rectangle placed = racePictureAreas[i];
            placed.Offset(area.GetTopLeft());
            PaintBrushInArea(GetRacePicture(i, pictureIndex), placed);
        }
        PaintBrush(overlay.GetBrush());
    }
}
