/*
 * Moves a player's data records between memory and an archive. Each record has one Transfer
 * overload listing its keys, and the macro gives the record a Read and a Write that run this list
 * with a reader or a writer. PlayerDataDef joins ten of these records under one key each through
 * TransferData. Because one list serves both directions, a key added, renamed or moved changes
 * reading and writing together, and existing data files have to follow.
 */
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
        // Both lists label their items "randomMeshName", so the count key is what tells the large
        // meshes from the small ones.
        template <class IO>
        void Transfer(IO& io, PlayerDebrisData& data)
        {
            io.Counted(u"numRandomMeshNamesLarge", u"randomMeshName", data.largeMeshNames);
            io.Counted(u"numRandomMeshNamesSmall", u"randomMeshName", data.smallMeshNames);
        }

        // Charge-up and travel each have three effects, a plain one, one between stars and one
        // destabilized, with a single sound for all three. Exit has one effect and one sound.
        template <class IO>
        void Transfer(IO& io, PlayerHyperspaceData& data)
        {
            io.SingleLine(u"chargeUpEffectName", data.chargeUpEffectName);
            io.SingleLine(u"chargeUpEffectNameBetweenStars", data.chargeUpEffectNameBetweenStars);
            io.SingleLine(u"chargeUpEffectNameDestabilized", data.chargeUpEffectNameDestabilized);
            io.SingleLine(u"chargeUpEffectSoundID", data.chargeUpEffectSoundID);
            io.SingleLine(u"travelEffectName", data.travelEffectName);
            io.SingleLine(u"travelEffectNameBetweenStars", data.travelEffectNameBetweenStars);
            io.SingleLine(u"travelEffectNameDestabilized", data.travelEffectNameDestabilized);
            io.SingleLine(u"travelEffectSoundID", data.travelEffectSoundID);
            io.SingleLine(u"exitEffectName", data.exitEffectName);
            io.SingleLine(u"exitEffectSoundID", data.exitEffectSoundID);
            io.Float(u"baseHyperspaceSpeed", data.baseHyperspaceSpeed);
            io.Float(u"hyperspaceSpeedBetweenStarsMultiplier", data.hyperspaceSpeedBetweenStarsMultiplier);
            io.Float(u"hyperspaceSpeedToFriendlyOrbitBodiesMultiplier",
                     data.hyperspaceSpeedToFriendlyOrbitBodiesMultiplier);
            io.Float(u"baseHyperspaceAntiMatterCost", data.baseHyperspaceAntiMatterCost);
            io.Float(u"baseHyperspaceChargeUpTime", data.baseHyperspaceChargeUpTime);
        }

        template <class IO>
        void Transfer(IO& io, PlayerShieldData& data)
        {
            io.Float(u"shieldAbsorbGrowthPerDamage", data.shieldAbsorbGrowthPerDamage);
            io.Float(u"shieldAbsorbDecayRate", data.shieldAbsorbDecayRate);
            io.Float(u"shieldAbsorbBaseMin", data.shieldAbsorbBaseMin);
            io.Color(u"shieldColor", data.shieldColor);
        }

        // The keys are built from the enum: a type whose name is X is stored as
        // "GameEventSound:X". Renaming an event type therefore renames its key, and adding one
        // adds a key to every data file. The prefix takes 15 characters of the buffer.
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

        // Works like the event sounds, with one key per elevator type, such as
        // "elevatorMeshName:X" for a type named X. The prefix takes 17 characters of a buffer that
        // is only half as long, which leaves less room for a long type name.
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
            // The cast makes a reference to the record's own list, not a copy, so reading fills
            // the record itself. All three lists label their items "musicTheme" and differ by
            // their count keys alone.
            io.Counted(u"musicThemeCount", u"musicTheme", static_cast<Sounds&>(data.musicThemes));
            io.Counted(u"scareThemeCount", u"musicTheme", static_cast<Sounds&>(data.scareThemes));
            io.Counted(u"announcementCount", u"musicTheme", static_cast<Sounds&>(data.announcements));
        }

        template <class IO>
        void Transfer(IO& io, PlayerHUDSkinData& data)
        {
            io.SingleLine(u"loadScreenCharacterBrush", data.loadScreenCharacterBrush);
            io.Counted(u"fleetIconCount", u"fleetIcon", data.fleetIcons);
            // Here the bare enum name is the key, without a prefix, so a brush ID must not be
            // given the name of another key in this record.
            for (int id = 0; id < HUDSkinBrushID::EnumSize; ++id)
            {
                io.SingleLine(HUDSkinBrushID::ToName(id), data.skinBrushes[id]);
            }
        }

        // The title goes through String, while the brush names and the picture go through
        // SingleLine.
        template <class IO>
        void Transfer(IO& io, PlayerResearchScreenData::BlockInfo& data)
        {
            io.IntRect(u"area", data.area);
            io.SingleLine(u"backdrop", data.backdrop);
            io.SingleLine(u"tierIndicatorBackdrop", data.tierIndicatorBackdrop);
            io.String(u"title", data.title);
            io.SingleLine(u"picture", data.picture);
        }

        // A page holds as many blocks as its count says, and may have none. Each block is a record
        // with a Read and Write of its own from the macro below.
        template <class IO>
        void Transfer(IO& io, PlayerResearchScreenData::FieldInfo& data)
        {
            io.Counted(u"blockCount", u"block", data.blocks);
        }

        template <class IO>
        void Transfer(IO& io, PlayerResearchScreenData& data)
        {
            // Every field but PactBonus, the last, has a page.
            for (int field = 0; field < ResearchField::PactBonus; ++field)
            {
                // The field's name is the key of its page. The loop relies on PactBonus being last
                // in the enum: a field added behind it would be neither read nor written here.
                io.Object(ResearchField::ToName(field), data.fields[field]);
            }
            FixedString<64> key;
            // Levels count from 0, so the first key is "capitalShipSlotLevelPicture-0" and the
            // last ends in SLOT_LEVEL_PICTURES - 1.
            for (int level = 0; level < PlayerResearchScreenData::SLOT_LEVEL_PICTURES; ++level)
            {
                String::Format(key, u"capitalShipSlotLevelPicture-%d", level);
                io.SingleLine(key.Get(), data.capitalShipSlotLevelPictures[level]);
            }
            // Kept apart from the loop above on purpose of order: all capital ship pictures come
            // before the first ship picture, and one merged loop would alternate them.
            for (int level = 0; level < PlayerResearchScreenData::SLOT_LEVEL_PICTURES; ++level)
            {
                String::Format(key, u"shipSlotLevelPicture-%d", level);
                io.SingleLine(key.Get(), data.shipSlotLevelPictures[level]);
            }
            // Reading marks the screen data as changed, and writing leaves the flag alone. The
            // flag has no key of its own, so it is not stored. The test is settled at compile
            // time, once for each archive type.
            if constexpr (IO::IS_READING)
            {
                data.hasChanged = true;
            }
        }

        // The pictures go through SingleLine and the string IDs through String. The IDs come in
        // pairs of won and lost, military before diplomatic, first the status formats and then the
        // phrases.
        template <class IO>
        void Transfer(IO& io, PlayerGameOverWindowData& data)
        {
            io.SingleLine(u"hasWonPicture", data.hasWonPicture);
            io.SingleLine(u"hasLostPicture", data.hasLostPicture);
            io.SingleLine(u"themeBackdropBrush", data.themeBackdropBrush);
            io.String(u"hasWonMilitaryStatusFormatStringId", data.hasWonMilitaryStatusFormatStringId);
            io.String(u"hasLostMilitaryStatusFormatStringId", data.hasLostMilitaryStatusFormatStringId);
            io.String(u"hasWonDiplomaticStatusFormatStringId", data.hasWonDiplomaticStatusFormatStringId);
            io.String(u"hasLostDiplomaticStatusFormatStringId", data.hasLostDiplomaticStatusFormatStringId);
            io.String(u"hasWonMilitaryPhraseStringId", data.hasWonMilitaryPhraseStringId);
            io.String(u"hasLostMilitaryPhraseStringId", data.hasLostMilitaryPhraseStringId);
            io.String(u"hasWonDiplomaticPhraseStringId", data.hasWonDiplomaticPhraseStringId);
            io.String(u"hasLostDiplomaticPhraseStringId", data.hasLostDiplomaticPhraseStringId);
        }

        template <class IO>
        void Transfer(IO& io, PlayerAINameData& data)
        {
            io.Counted(u"nameCount", u"name", data.names);
        }

        // PlayerDataDef has no key for this record; it is read and written on its own, through the
        // Read and Write that the macro makes for it.
        template <class IO>
        void Transfer(IO& io, RaceRelationsModifier& data)
        {
            io.String(u"raceRelationsModRace", data.raceRelationsModRace);
            io.Float(u"raceRelationsModMin", data.raceRelationsModMin);
            io.Float(u"raceRelationsModMax", data.raceRelationsModMax);
        }
    }

    // These lines must stay below the Transfer overloads, since the call inside each body finds
    // only the overloads declared before it. A new record needs an overload above and a line here,
    // or its Read and Write have no body.
    KVAR_PLAYER_DATA_READ_WRITE(PlayerDebrisData)
    KVAR_PLAYER_DATA_READ_WRITE(PlayerHyperspaceData)
    KVAR_PLAYER_DATA_READ_WRITE(PlayerHUDSkinData)
    KVAR_PLAYER_DATA_READ_WRITE(PlayerResearchScreenData::BlockInfo)
    KVAR_PLAYER_DATA_READ_WRITE(PlayerResearchScreenData::FieldInfo)
    KVAR_PLAYER_DATA_READ_WRITE(PlayerResearchScreenData)
    KVAR_PLAYER_DATA_READ_WRITE(PlayerGameOverWindowData)
    KVAR_PLAYER_DATA_READ_WRITE(PlayerShieldData)
    KVAR_PLAYER_DATA_READ_WRITE(PlayerGameEventData)
    KVAR_PLAYER_DATA_READ_WRITE(PlayerPlanetElevatorData)
    KVAR_PLAYER_DATA_READ_WRITE(PlayerMusicThemeData)
    KVAR_PLAYER_DATA_READ_WRITE(PlayerAINameData)
    KVAR_PLAYER_DATA_READ_WRITE(RaceRelationsModifier)

    template <class IO>
    void PlayerDataDef::TransferData(IO& io)
    {
        // The order of these calls is the order in which the records are written. A new record in
        // PlayerDataDef must be entered here, or it is skipped in both directions without any
        // message.
        io.Object(u"debrisData", debrisData);
        io.Object(u"hyperspaceData", hyperspaceData);
        io.Object(u"shieldData", shieldData);
        io.Object(u"gameEventData", gameEventData);
        io.Object(u"planetElevatorData", planetElevatorData);
        io.Object(u"musicThemeData", musicThemeData);
        io.Object(u"hudSkinData", hudSkinData);
        io.Object(u"researchScreenData", researchScreenData);
        io.Object(u"gameOverWindowData", gameOverWindowData);
        io.Object(u"aiNameData", aiNameData);
    }

    // Read and Write below would create both versions by themselves. Naming them here also lets
    // other source files call TransferData with either archive type, although its body is visible
    // only in this one.
    template void PlayerDataDef::TransferData(ArchiveReader& io);
    template void PlayerDataDef::TransferData(ArchiveWriter& io);

    void PlayerDataDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        TransferData(io);
    }

    void PlayerDataDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        TransferData(io);
    }
}
