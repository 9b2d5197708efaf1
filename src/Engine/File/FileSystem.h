#pragma once
// The one gateway to files on disk: opens and closes every File (and keeps
// the list of open ones, so that a file left open shows at exit), answers
// questions about files, scans folders and builds file names.
//
// Paths are the system's own text: backslashes between folders, names in any
// case (see Engine/Platform/NativePath.h). Folder scans list entries sorted
// by name, never enter a link to a folder, and treat names that start with a
// dot as hidden.
//
// The system writes paths its own way: UTF-16 with backslashes
// ("..\..\DataSource\Mesh"), and reports show them that way. Each platform
// call converts the path to UTF-8 and turns "\" into "/". Where a path does
// not exist exactly as written, each missing name is matched against its
// folder's entries ignoring ASCII case (the first match in byte order wins),
// because the data was authored on a case-insensitive file system; names that
// match nothing keep their spelling, so new files are created under the
// existing folders. A file that replaces another (every file the tool writes,
// through ArchiveFileWriter) keeps its own name exactly as written, so
// SAMPLE.bin is made beside sample.bin rather than over it; only its folders
// are matched. Only regular files (or links to them) open for reading: a pipe
// or a device is refused at once rather than waited on. Folder scans list
// entries sorted by the byte order of their UTF-8 names, leave out "." and
// "..", and never enter a link to a folder.
//
// Text files are UTF-8 with a byte-order mark and CR LF line ends, as the
// original platform's UTF-8 text mode writes them; the reader also takes files
// without the mark and with bare LF. Invalid bytes fail the read of that line;
// lone surrogates are written as U+FFFD and fail the write. File buffers its
// own reads and writes and decodes a line straight into the caller's buffer,
// so no line costs a heap allocation. Binary files are plain bytes.
//
// User files live in "Pellimor Games/Quorvath/<folder>" below the user's local
// application data folder ($XDG_DATA_HOME, else $HOME/.local/share), or below
// KVAR_USER_DATA_ROOT when that is set. Data folders ("Mesh", "Textures", ...)
// are relative names; a data file is looked up in the enabled mods, then below
// each search path, then anywhere below "..\..\DataSource\".

#include "Engine/File/File.h"
#include "Engine/File/FileAccess.h"
#include "Engine/File/FileTranslation.h"
#include "Engine/Platform/DateTime.h"
#include "Engine/Platform/FileTime.h"
#include "Engine/Platform/FindData.h"
#include "Engine/String/FixedString.h"

#include <cstdint>
#include <vector>

namespace Kvar
{
    namespace Platform
    {
        struct FileAttributes;
    }

    // What a folder adds to the identity sums of the data folders.
    enum class FolderMeasure
    {
        Size,
        CheckSum,
    };

    class FileSystem
    {
    public:
        struct FileInfo
        {
            FixedString<260> m_Name;
            FileTime m_LastWriteTime;
        };

        // Becomes DynamicVector<FileInfo, 1> when the containers arrive.
        using FileInfoList = std::vector<FileInfo>;

        FileSystem() = default;
        ~FileSystem();
        FileSystem(const FileSystem&) = delete;
        FileSystem& operator=(const FileSystem&) = delete;

        // NULL, after "Failed to Open File: '%s'\n", when the file cannot be
        // opened. Writing creates the file or empties the one that exists.
        // Reading opens regular files only: anything else (a pipe, a device)
        // is refused at once, the report saying so on a second line.
        File* Open(const char16_t* fileName, FileAccess access, FileTranslation translation);
        // A file made for writing where no entry of that name existed, never
        // through a link (Platform::FileHandle::CreateNew; copied gives its
        // permissions and owner). The file's reports name it shownName, the
        // name its user knows it by (a temporary file's destination), when
        // that fits a file's name (255 characters), else fileName. NULL,
        // without a report and with errorCode set to the system's reason,
        // when it could not be made: the caller may try another name.
        File* CreateNewFile(const char16_t* fileName, const char16_t* shownName, FileTranslation translation,
                            const Platform::FileAttributes* copied, unsigned& errorCode);
        // True when every byte written reached the system and the file closed
        // without an error, so a writer knows its file is whole.
        bool Close(File* file);

        // True for an existing file (a link to one counts); false for a
        // folder, anything else, and a missing name. Every caller passes
        // false as the flag, which changes nothing.
        bool DoesFileExist(const char16_t* fileName, bool flag = false) const;
        bool FindFileData(const char16_t* fileName, FindData* pFindData) const;
        // 0 when nothing of that name exists.
        FileTime GetLastWriteTime(const char16_t* fileName) const;
        // The low 32 bits of the size; 0 when no such file exists.
        uint32_t GetFileSize(const char16_t* fileName) const;

        // Whether the file could be opened for writing. An existing file is
        // left as it is; one that did not exist does not exist afterwards.
        bool CanWriteFile(const char16_t* fileName) const;
        void SetFileReadOnly(const char16_t* fileName, bool readOnly) const;

        // Both separators count: paths come from the data files in either form.
        static bool IsPathSeparator(char16_t c) { return c == u'\\' || c == u'/'; }
        // The folder and the name with one backslash between them.
        static void MakePath(StringBuffer fullFileName, const char16_t* folder, const char16_t* fileName);
        // The name without its extension (the folders stay).
        static void RemoveExtension(StringBuffer result, const char16_t* fileName);
        // The name and extension, without the folders.
        static void RemoveFolder(StringBuffer result, const char16_t* fileName);

        // Appends the files of the folder and of every folder below it, in
        // scan order (a sub-folder's files where the sub-folder is met). With
        // matchExtension a file is taken when its extension equals extension,
        // ignoring case; without, every file that is not hidden is taken.
        // pathMode 1 puts the folder in front of each name; keepExtension
        // keeps the names' extensions.
        void FindFiles(FileInfoList* pFileInfos, const char16_t* directory, const char16_t* extension,
                       bool matchExtension, int pathMode, bool keepExtension) const;

        // Looks for the file in the folder, then depth first in every
        // sub-folder that is not hidden; resultPath holds the first one found.
        bool FindFileInFolderTree(StringBuffer resultPath, const char16_t* folder, const char16_t* fileName) const;

        // The summed sizes (low 32 bits each, wrapping) of every file below
        // the folder that is not hidden.
        uint32_t GetFolderSize(const char16_t* folder) const;
        // The build identity's folder checksum: the number of those files
        // plus their summed sizes, so that adding an empty file changes it
        // too. 0 for a folder that does not exist.
        uint32_t GetFolderCheckSum(const char16_t* folder) const;
        uint32_t MeasureFolder(const char16_t* folder, FolderMeasure measure) const;

        // base name, "-" when dash, then month, day, hour and minute as two
        // digits each, then the extension (none for NULL).
        static void MakeTimeStampedFileName(const DateTime& dateTime, StringBuffer fileName, const char16_t* baseName,
                                            const char16_t* extension, bool dash);
        static void MakeEconomyStatsFileName(StringBuffer fileName);

        // The user's folder for subPath below the application data folder's
        // "Pellimor Games" folder, made on first use.
        FixedString<260> GetUserFolderPath(const char16_t* subPath) const;

        const std::vector<File*>& GetOpenFiles() const { return openFiles; }

    private:
        void FindFilesIn(FileInfoList* pFileInfos, const char16_t* directory, const char16_t* upperExtension,
                         bool matchExtension, int pathMode, bool keepExtension) const;

        // Becomes DynamicVector<File*, 1> when the containers arrive.
        std::vector<File*> openFiles;
    };

    extern FileSystem g_FileSystem;
}
