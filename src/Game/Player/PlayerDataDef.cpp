#include "Game/Player/PlayerDataDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/String/String.h"

// Every record here has one key list, run by its Read with an ArchiveReader
// and by its Write with an ArchiveWriter.
#define KVAR_PLAYER_DATA_READ_WRITE(Record)                                                                 \
    void Record::Read(Archive& archive)                                                                     \
    {                                                                                                       \
        ArchiveReader io{archive};                                                                          \
        Transfer(io, *this);                                                                                \
    }                                                                                                       \
    void Record::Write(Archive& archive)                                                                    \
    {                                                                                                       \
        ArchiveWriter io{archive};                                                                          \
        Transfer(io, *this);                                                                                \
    }

namespace Kvar
{
    namespace
    {
        template <class IO>
        void Transfer(IO& io, PlayerDebrisData& data)
        {
            io.Counted(u"numRandomMeshNamesLarge", u"randomMeshName", data.largeMeshNames);
            io.Counted(u"numRandomMeshNamesSmall", u"randomMeshName", data.smallMeshNames);
        }

        template <class IO>
        void Transfer(IO& io, PlayerShieldData& data)
        {
            io.Float(u"shieldAbsorbGrowthPerDamage", data.shieldAbsorbGrowthPerDamage);
            io.Float(u"shieldAbsorbDecayRate", data.shieldAbsorbDecayRate);
            io.Float(u"shieldAbsorbBaseMin", data.shieldAbsorbBaseMin);
            io.Color(u"shieldColor", data.shieldColor);
        }

        template <class IO>
        void Transfer(IO& io, PlayerGameEventData& data)
        {
            FixedString<128> key;
            for (int type = 0; type < GameEventType::EnumSize; ++type)
            {
                String::Format(key, u"GameEventSound:%s", GameEventType::ToName(type));
                io.SingleLine(key.Get(), data.sounds[type]);
            }
        }

        template <class IO>
        void Transfer(IO& io, PlayerPlanetElevatorData& data)
        {
            FixedString<64> key;
            for (int type = 0; type < PlanetElevatorType::EnumSize; ++type)
            {
                String::Format(key, u"elevatorMeshName:%s", PlanetElevatorType::ToName(type));
                io.String(key.Get(), data.meshNames[type]);
            }
        }

        template <class IO>
        void Transfer(IO& io, PlayerMusicThemeData& data)
        {
            using Sounds = DynamicVector<SoundID, 1>;
            io.Counted(u"musicThemeCount", u"musicTheme", static_cast<Sounds&>(data.musicThemes));
            io.Counted(u"scareThemeCount", u"musicTheme", static_cast<Sounds&>(data.scareThemes));
            io.Counted(u"announcementCount", u"musicTheme", static_cast<Sounds&>(data.announcements));
        }

        template <class IO>
        void Transfer(IO& io, PlayerAINameData& data)
        {
            io.Counted(u"nameCount", u"name", data.names);
        }

        template <class IO>
        void Transfer(IO& io, RaceRelationsModifier& data)
        {
            io.String(u"raceRelationsModRace", data.raceRelationsModRace);
            io.Float(u"raceRelationsModMin", data.raceRelationsModMin);
            io.Float(u"raceRelationsModMax", data.raceRelationsModMax);
        }
    }

    KVAR_PLAYER_DATA_READ_WRITE(PlayerDebrisData)
    KVAR_PLAYER_DATA_READ_WRITE(PlayerShieldData)
    KVAR_PLAYER_DATA_READ_WRITE(PlayerGameEventData)
    KVAR_PLAYER_DATA_READ_WRITE(PlayerPlanetElevatorData)
    KVAR_PLAYER_DATA_READ_WRITE(PlayerMusicThemeData)
    KVAR_PLAYER_DATA_READ_WRITE(PlayerAINameData)
    KVAR_PLAYER_DATA_READ_WRITE(RaceRelationsModifier)
}
