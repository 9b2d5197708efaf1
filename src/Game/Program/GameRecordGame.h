#pragma once
// What the game record system asks of the game around it: the saved game's
// state writer and reader, the checksum system's cached tick checksum and
// named snapshots, whether this machine is a connected client, and the
// command system whose clumps a record holds. The game object's state
// services answer; the record system is given them with each call, so the
// global record system (built after the game object, gone before it) keeps
// no pointer into the game.

namespace Kvar
{
    class Archive;
    class CommandSystem;
    class Galaxy;

    class GameRecordGame
    {
    public:
        virtual ~GameRecordGame() = default;

        // The whole game state as a saved game holds it.
        virtual void WriteGameState(Archive& archive, Galaxy& galaxy) = 0;
        // Into a stopped galaxy; false when nothing or not all was read.
        virtual bool ReadGameState(Archive& archive, Galaxy& galaxy) = 0;
        // The checksum system's cached checksum of the latest computing tick.
        virtual int GetTickCheckSum() const = 0;
        // "SnapShot-<first>-<second>" when named snapshots are asked for.
        virtual void SaveNamedSnapShot(Galaxy& galaxy, const char16_t* first, const char16_t* second) = 0;
        virtual bool IsGameClientConnected() const = 0;
        virtual CommandSystem& GetCommandSystem() = 0;
    };
}
