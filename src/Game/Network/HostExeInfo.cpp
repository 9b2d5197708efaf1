/*
 * Moves the settings a host shares between the settings table, the fields and the archive by
 * walking one list with a different visitor each time. The constructor fills a record from
 * g_Settings, Write and Read pass it through the same Transfer, and ApplyForCurrentGame puts the
 * values into a table. Each visitor picks the bool or the int call from the field's type at
 * compile time.
 */
#include "Game/Network/HostExeInfo.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Settings.h"

#include <type_traits>

namespace Kvar
{
    // Self is deduced as const or non-const, so one list serves both the visitors that fill the
    // fields and ApplyForCurrentGame, which only reads them. The order of the calls is also the
    // order in the archive, so adding, moving or dropping an entry changes the form that both ends
    // must share.
    template <class Self, class Visit>
    void HostSettings::ForEach(Self& self, Visit&& visit)
    {
        using I = Settings::Index;
        visit(u"calculateCheckSumTickFrequency", I::CalculateCheckSumTickFrequency,
              self.calculateCheckSumTickFrequency);
        visit(u"calculateCheckSumDetail", I::CalculateCheckSumDetail, self.calculateCheckSumDetail);
        visit(u"saveCheckSumSnapShotsInGameTickFrequency", I::SaveCheckSumSnapShotsInGameTickFrequency,
              self.saveCheckSumSnapShotsInGameTickFrequency);
        visit(u"isCheckSumLoggingOn", I::IsCheckSumLoggingOn, self.isCheckSumLoggingOn);
        visit(u"isAutoSaveOn", I::IsAutoSaveOn, self.isAutoSaveOn);
        visit(u"autoSaveTickFrequency", I::AutoSaveTickFrequency, self.autoSaveTickFrequency);
        visit(u"isGameServerMigrationEnabled", I::IsGameServerMigrationEnabled, self.isGameServerMigrationEnabled);
    }

    void HostSettings::ReadFromSettings(const Settings& table)
    {
        if (!table.IsSetUp())
        {
            return;
        }
        ForEach(*this, [&table](const char16_t*, int index, auto& field) {
            // decltype(field) is a reference type here, so the reference and const are stripped
            // before the comparison. Without that no field would match bool, and the bool settings
            // would go through GetInt.
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, bool>)
            {
                field = table.GetBool(index);
            }
            else
            {
                field = table.GetInt(index);
            }
        });
    }

    void HostSettings::ApplyForCurrentGame(Settings& table) const
    {
        ForEach(*this, [&table](const char16_t*, int index, const auto& field) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, bool>)
            {
                table.SetBoolForCurrentGame(index, field);
            }
            else
            {
                table.SetIntForCurrentGame(index, field);
            }
        });
    }

    HostExeInfo::HostExeInfo(const char16_t* savedGameFileName, const ExeStats& stats)
        : exeStats(stats)
    {
        savedGameName = savedGameFileName != nullptr ? savedGameFileName : u"";
        settings.ReadFromSettings(g_Settings);
    }

    template <class IO>
    void HostExeInfo::Transfer(IO& io)
    {
        io.Object(u"exeStats", exeStats);
        io.String(u"savedGameFileName", savedGameName);
        // The settings get no object of their own: their keys stand beside the two above, on the
        // same level of the archive.
        HostSettings::ForEach(settings, [&io](const char16_t* key, int, auto& field) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, bool>)
            {
                io.Bool(key, field);
            }
            else
            {
                IntAsUnsigned(io, key, field);
            }
        });
    }

    void HostExeInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void HostExeInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
