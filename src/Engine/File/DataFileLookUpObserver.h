#pragma once
// Hears every data file look-up of the data file system, found or not: the
// data folder, the file's name and the path it was found at (NULL when it
// was not). A test seam: set through DataFileSystem::SetLookUpObserver, and
// nothing is heard without one.

namespace Kvar
{
    class DataFileLookUpObserver
    {
    public:
        virtual ~DataFileLookUpObserver() = default;
        virtual void OnDataFileLookedUp(const char16_t* subPath, const char16_t* fileName, const char16_t* foundPath) = 0;
    };
}
