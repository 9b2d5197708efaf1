#pragma once
// What the saved games ask of the game record system for the record types
// (4 to 7): write the record of the running game under a full path, and
// start playing one back from a full path. The record system derives from
// this class.

namespace Kvar
{
    // Neutral until the game records (G4, GameRecordSystem): no record is written or played.
    class GameRecordFiles
    {
    public:
        virtual ~GameRecordFiles() = default;
        virtual void WriteRecordFile(const char16_t* /*fullFileName*/) {}
        virtual void StartPlayback(const char16_t* /*fullFileName*/) {}
    };
}
