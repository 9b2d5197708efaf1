#pragma once
// One definition file of the game's "GameInfo" data folder, read as an
// archive: found through the data file system (which reports a miss), opened
// through the archive system, handed to the reader and closed again.

#include <functional>

namespace Kvar
{
    class Archive;

    // False, with nothing read, without data or archive systems, when the
    // file is not found or when it does not open as an archive.
    bool ReadGameInfoFile(const char16_t* fileName, const std::function<void(Archive&)>& read);
}
