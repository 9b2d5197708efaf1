#pragma once

#include <cstddef>

namespace Kvar::Platform
{
    // An open file of the operating system, unbuffered. Paths are in the
    // system's form (see NativePath.h). A folder never opens as a file.
    class FileHandle
    {
    public:
        FileHandle() = default;
        ~FileHandle();
        FileHandle(const FileHandle&) = delete;
        FileHandle& operator=(const FileHandle&) = delete;

        // An existing file, for reading.
        bool OpenForRead(const char16_t* path);
        // Creates the file, or empties the one that exists, for writing.
        bool OpenForWrite(const char16_t* path);

        // The bytes read (fewer only at the end of the file), or -1 on an error.
        long Read(void* destination, size_t bytes);
        // Bytes from offset on, without moving the position Read goes on
        // from; fewer only at the end of the file, -1 on an error.
        long ReadAt(void* destination, size_t bytes, long long offset) const;
        // The size of the file and where Read goes on from, in bytes; -1 on
        // an error.
        long long GetSize() const;
        long long GetPosition() const;
        // Writes every byte; false on an error (some may have been written).
        bool Write(const void* source, size_t bytes);
        // False when the system reported an error while closing; the handle
        // is closed in every case.
        bool Close();

        bool IsOpen() const { return m_Descriptor >= 0; }
        // The system's error code of the last open or write that failed (0:
        // none), for reports that give the system's reason.
        unsigned GetErrorCode() const { return m_ErrorCode; }

    private:
        bool Open(const char16_t* path, int flags);

        int m_Descriptor = -1;
        unsigned m_ErrorCode = 0;
    };
}
