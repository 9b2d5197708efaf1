#pragma once

#include <cstddef>

namespace Kvar::Platform
{
    struct FileAttributes;

    // An open file of the operating system, unbuffered. Paths are in the
    // system's form (see NativePath.h). A folder never opens as a file.
    class FileHandle
    {
    public:
        // GetErrorCode after OpenForRead found something other than a file
        // (a pipe, a device, a socket); a folder gives the system's own code.
        static constexpr unsigned NOT_A_FILE = 0xFFFFFFFFu;

        FileHandle() = default;
        ~FileHandle();
        FileHandle(const FileHandle&) = delete;
        FileHandle& operator=(const FileHandle&) = delete;

        // An existing regular file (or a link to one), for reading. Anything
        // else is refused without waiting: opening a pipe would block until
        // some other program opened its other end.
        bool OpenForRead(const char16_t* path);
        // Creates the file, or empties the one that exists, for writing.
        bool OpenForWrite(const char16_t* path);
        // Creates a file that did not exist, for writing; never opens an
        // existing entry and never goes through a link, so a name planted in
        // a shared folder cannot redirect the write. The last name of the
        // path is taken as given (see ResolveNativeFolders). With copied, the
        // file gets its permissions and, where the system allows, its owner
        // and group, before anything is written; without, the usual ones of a
        // new file. False, with nothing made, when it fails: GetErrorCode
        // tells why, and IsNameTakenError(GetErrorCode()) holds when the name
        // was taken.
        bool CreateNew(const char16_t* path, const FileAttributes* copied);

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
        // Why the last open, read or write failed: the system's error code
        // (see GetSystemErrorText), or NOT_A_FILE; 0 after a success.
        unsigned GetErrorCode() const { return m_ErrorCode; }

    private:
        bool Open(const char16_t* path, int flags);
        // Closes the descriptor just opened; errno is the reason.
        void Fail();

        int m_Descriptor = -1;
        unsigned m_ErrorCode = 0;
    };
}
