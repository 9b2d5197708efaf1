/*
 * Writes the resource changes of a game's players as a plain text table. Save walks the normal
 * player slots once, adding up the totals of the players in the game and remembering those
 * players. It opens the file after that, then hands the sum and each remembered player in turn to
 * WriteSummary. WriteSummary prints the column headings and calls WriteSection twice, for the
 * gains and then for the losses. The totals are read and not changed.
 */
#include "Game/Player/PlayerEconomyDetails.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/Directories.h"
#include "Engine/File/File.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/NativePath.h"
#include "Engine/Platform/PathText.h"
#include "Engine/String/FixedString.h"
#include "Game/Entity/Entity.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Player/ResourceChangeTotals.h"

namespace Kvar
{
    namespace
    {
        // The widths pad short text and do not cut long text, so a name over 30 characters pushes
        // its row's columns to the right. The heading in WriteSummary uses the same widths, with
        // spaces in place of the colon.
        constexpr const char16_t* LINE_FORMAT = u"%-30s : %-30s %-30s %-30s\n";

        // A context without a change on the chosen side gets no row, while the total row is
        // written even when no context is listed.
        void WriteSection(File& file, const ResourceChangeTotals& totals, bool gained)
        {
            for (const int context : totals.GetChangedContexts(gained))
            {
                file.WriteText(LINE_FORMAT, ResourceChangeContext::ToName(context),
                               totals.FormatAmount(context, Resource::Credits).Get(),
                               totals.FormatAmount(context, Resource::Metal).Get(),
                               totals.FormatAmount(context, Resource::Crystal).Get());
            }
            file.WriteText(u"------------------\n");
            // The total row takes the amounts by position, so entries 0, 1 and 2 must be credits,
            // metal and crystal, as in the headings.
            FixedString<64> amounts[Resource::EnumSize];
            for (int resource = 0; resource < Resource::EnumSize; ++resource)
            {
                // Rounded to whole units: a total of 1234.6 is shown as 1235.
                String::Format(amounts[resource], u"%.0f",
                               gained ? totals.GetTotalGained(resource) : totals.GetTotalLost(resource));
            }
            file.WriteText(LINE_FORMAT, gained ? u"Total Gained" : u"Total Lost", amounts[0].Get(), amounts[1].Get(),
                           amounts[2].Get());
            file.WriteText(u"\n");
        }
    }

    void PlayerEconomyDetails::Save(const PlayerSystem& players)
    {
        ResourceChangeTotals all;
        // Filled without gaps: if slots 1 and 4 are in the game, their players become entries 0
        // and 1 and count is 2.
        const IPlayer* inGame[PlayerSetup::SLOT_COUNT] = {};
        int count = 0;
        for (int index = 0; index < PlayerSetup::SLOT_COUNT; ++index)
        {
            const Entity* entity = players.GetNormalPlayer(index);
            const IPlayer* player = entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
            if (player != nullptr && players.IsNormalPlayerSlotInGame(index))
            {
                all.Add(player->GetResourceChangeTotals());
                inGame[count++] = player;
            }
        }
        // Leaving before the path is built means that a game without such players creates no file.
        if (count == 0)
        {
            return;
        }
        FixedString<260> path = g_Core.GetDirectoryPath(Directories::Index::Stats);
        FixedString<260> fileName;
        FileSystem::MakeEconomyStatsFileName(fileName);
        // Nothing is open yet at this point, so a path that cannot be built needs no clean-up.
        if (!Platform::AppendPath(path, fileName.Get()))
        {
            return;
        }
        File* file = g_FileSystem.Open(path.Get(), FileAccess::Write, FileTranslation::Text);
        if (file == nullptr)
        {
            return;
        }
        WriteSummary(*file, u"All Players", all);
        for (int i = 0; i < count; ++i)
        {
            WriteSummary(*file, inGame[i]->GetName().Get(), inGame[i]->GetResourceChangeTotals());
        }
        g_FileSystem.Close(file);
        ReportText shown;
        Platform::ShowPath(path.Get(), shown);
        KVAR_DEBUG_PRINT(u"Player Economy Details saved to '%s'\n", shown);
    }

    void PlayerEconomyDetails::WriteSummary(File& file, const char16_t* name, const ResourceChangeTotals& totals)
    {
        FixedString<256> title;
        String::Format(title, u"Summary for %s", name);
        file.WriteText(u"%-30s   %-30s %-30s %-30s\n", title.Get(), u"Credits", u"Metal", u"Crystal");
        file.WriteText(u"\n");
        WriteSection(file, totals, true);
        WriteSection(file, totals, false);
        file.WriteText(u"\n\n\n\n");
    }
}
