#pragma once
// What the saved games ask of the game record system for the record types
// (4 to 7): write the record of the running game under a full path, and
// start playing one back from a full path into the galaxy. The game's state
// services answer from the record system; without them nothing is written or
// played.

namespace Kvar
{
    class Galaxy;

    class GameRecordFiles
    {
    public:
        virtual ~GameRecordFiles() = default;
        virtual void WriteRecordFile(const char16_t* /*fullFileName*/) {}
        virtual void StartPlayback(Galaxy& /*galaxy*/, const char16_t* /*fullFileName*/) {}
    };
}
