/*
 * Opens, closes and looks up files, walks folder trees and builds path text. Open and
 * CreateNewFile put a File on openFiles only once it is really open; Close takes it off and
 * deletes it, and the destructor does the same for what is left, so a File pointer is dead after
 * either. The folder searches recurse one level per subfolder, and FindFiles prepares the
 * arguments that FindFilesIn then hands down unchanged; the folder measures are built on its list.
 * Most path helpers assemble their text in a local buffer before copying it to the caller's.
 */
#include "Engine/File/FileSystem.h"

#include "Engine/Debug/Report.h"
#include "Engine/Platform/FileOperations.h"
#include "Engine/Platform/FolderScan.h"
#include "Engine/Platform/LocalTime.h"
#include "Engine/Platform/NativePath.h"
#include "Engine/Platform/PathText.h"
#include "Engine/Platform/UserFolders.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // Where the name part of a path starts: after the last separator or drive colon.
        const char16_t* FindNamePart(const char16_t* path)
        {
            // Starting at path itself makes a bare name its own name part. "C:town.map" gives
            // "town.map", and a path ending in a separator gives the empty text at its end.
            const char16_t* name = path;
            for (const char16_t* p = path; *p != 0; ++p)
            {
                if (FileSystem::IsPathSeparator(*p) || *p == u':')
                {
                    name = p + 1;
                }
            }
            return name;
        }

        // The extension of a path's name part, dot included; the end of the
        // text when there is none.
        const char16_t* FindExtension(const char16_t* path)
        {
            // Searching from the name part keeps dots in folder names out: "v1.2\readme" has no
            // extension. The last dot wins, so "a.tar.gz" gives ".gz", and ".profile" is all
            // extension. The result points into path itself, which lets callers measure the stem
            // as the distance between the two pointers.
            const char16_t* name = FindNamePart(path);
            const char16_t* extension = nullptr;
            const char16_t* p = name;
            for (; *p != 0; ++p)
            {
                if (*p == u'.')
                {
                    extension = p;
                }
            }
            return extension != nullptr ? extension : p;
        }

        char16_t ToUpperAscii(char16_t c)
        {
            // Only a to z change; accented and other letters stay as they are, so they match only
            // in the same case.
            return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
        }

        // Only text is folded here, so upper must already be in upper case; FindFiles sees to that
        // once for a whole search.
        bool IsEqualToUpper(const char16_t* text, const char16_t* upper)
        {
            for (; *text != 0 && *upper != 0; ++text, ++upper)
            {
                if (ToUpperAscii(*text) != *upper)
                {
                    return false;
                }
            }
            // At least one text has ended here, so this is true only when both have: ".TX" against
            // ".TXT" compares the terminator with T and fails. Two empty texts are equal, so an
            // empty extension matches names without one.
            return *text == *upper;
        }

        // A name as a report shows it: whole when it leaves room for the
        // rest of the report, else its start and its end around "...", so
        // that what follows it (the system's reason) is never cut off.
        void ShownName(FixedString<1024>& shown, const char16_t* name)
        {
            constexpr int PART = 500;
            const int length = String::GetLength(name);
            // The longest name kept whole has 999 units. One of 1200 becomes units 0 to 499, the
            // dots, and units 700 to 1199: 1003 units, which leaves room in the 1024 for the
            // terminator.
            if (length < 2 * PART)
            {
                String::Copy(shown, name);
            }
            else
            {
                String::CopySubString(0, shown, PART, name);
                String::Append(shown, u"...");
                String::Append(shown, name + length - PART);
            }
            Platform::ShowPath(shown.Get(), shown);
        }

        void MakeSureFolderExists(const char16_t* basePath, const char16_t* name)
        {
            // Works on a copy, so the caller's base path stays as it was and can be extended
            // separately afterwards.
            FixedString<260> path(basePath);
            const bool br = Platform::AppendPath(path, name);
            VerifyText(br, u"br == TRUE");
            if (!Platform::DoesPathExist(path.Get()))
            {
                // The result is not looked at here; GetUserFolderPath checks at its end that the
                // finished path exists.
                Platform::CreateFolder(path.Get());
            }
        }
    }

    FileSystem::~FileSystem()
    {
        // VerifyText hands back its condition, so the normal case, with every file closed, ends
        // here and leaves the log file alone.
        if (VerifyText(openFiles.empty(), u"openFiles.Size() == 0"))
        {
            return;
        }
        // Files left open still get their bytes written, as the C library
        // does for streams left open at exit. The log file is one of them
        // when nobody closed it; later reports must not reach it.
        File* logFile = SetLogFile(nullptr);
        // A log file that is not on the list is not deleted below, so it is put back and goes on
        // receiving reports.
        if (std::find(openFiles.begin(), openFiles.end(), logFile) == openFiles.end())
        {
            SetLogFile(logFile);
        }
        for (File* file : openFiles)
        {
            file->Close();
            delete file;
        }
        openFiles.clear();
    }

    File* FileSystem::Open(const char16_t* fileName, FileAccess access, FileTranslation translation)
    {
        if (!Verify(fileName != NULL))
        {
            return NULL;
        }
        // Both values are checked before giving up, so a call with two bad ones reports both.
        bool isModeValid = true;
        if (access != FileAccess::Read && access != FileAccess::Write)
        {
            isModeValid = Verify(false);
        }
        if (translation != FileTranslation::Text && translation != FileTranslation::Binary)
        {
            isModeValid = Verify(false);
        }
        File* file = new File(fileName, access, translation);
        // With a bad mode the right side is not evaluated, so nothing on disk is touched; the File
        // is only made and deleted again.
        if (!isModeValid || !file->Open(fileName))
        {
            // Read before the delete, since the code lives in the file's handle.
            const unsigned errorCode = file->GetErrorCode();
            delete file;
            FixedString<1024> shown;
            ShownName(shown, fileName);
            if (errorCode == Platform::FileHandle::NOT_A_FILE)
            {
                ReportError(u"Failed to Open File: '%s'\nIt is not a regular file.\n", shown);
            }
            else if (errorCode != 0)
            {
                // The system's reason: a missing file and a forbidden one need different fixes.
                ReportError(u"Failed to Open File: '%s'\n%s\n", shown, GetSystemErrorString(errorCode));
            }
            else
            {
                ReportError(u"Failed to Open File: '%s'\n", shown);
            }
            return NULL;
        }
        // Reached only after a successful open, so neither Close nor the destructor meets a File
        // that failed to open.
        openFiles.push_back(file);
        return file;
    }

    File* FileSystem::CreateNewFile(const char16_t* fileName, const char16_t* shownName, FileTranslation translation,
                                    const Platform::FileAttributes* copied, unsigned& errorCode)
    {
        // Cleared first, so a refused argument returns NULL with code 0, while a failed creation
        // or open returns the handle's code. Unlike Open, this method reports no failed creation
        // or open; that is left to the caller.
        errorCode = 0;
        if (!Verify(fileName != NULL) || !Verify(shownName != NULL) ||
            !Verify(translation == FileTranslation::Text || translation == FileTranslation::Binary))
        {
            return NULL;
        }
        // A shown name too long to keep whole gives way to the file's own,
        // which the caller made to fit: a cut name would name another file.
        const bool fits = String::GetLength(shownName) < File::NAME_CAPACITY;
        // Only the name given to the File object varies; the creation and the open below both use
        // fileName. A shown name of 4096 units still fits with its terminator, one of 4097 does
        // not.
        File* file = new File(fits ? shownName : fileName, FileAccess::Write, translation);
        // The order matters: CreateNew has to succeed on the handle before the File's own Open
        // runs, and a failed creation skips that Open.
        if (!file->m_Handle.CreateNew(fileName, copied) || !file->Open(fileName))
        {
            errorCode = file->m_Handle.GetErrorCode();
            delete file;
            return NULL;
        }
        openFiles.push_back(file);
        return file;
    }

    bool FileSystem::Close(File* file)
    {
        if (!Verify(file != NULL))
        {
            return false;
        }
        // Most files close soon after they open: search from the newest.
        const auto found = std::find(openFiles.rbegin(), openFiles.rend(), file);
        const bool isOpen = found != openFiles.rend();
        if (!Verify(isOpen))
        {
            // Not one of ours, or closed before: touching it could only do harm.
            return false;
        }
        // A failed close is reported but does not stop the clean-up: the file still leaves the
        // list and is deleted, so the caller must not try again with the same pointer.
        const int closeResult = file->Close();
        Verify(closeResult == 0);
        // An earlier failed write counts as well, even when the close itself succeeds. HasError
        // has to be asked before the delete.
        const bool isWhole = closeResult == 0 && !file->HasError();
        // A reverse iterator's base lies one element further on. In the list A, B, C with B found,
        // found.base() is at C, and stepping found once more first gives the base at B, the
        // element to erase.
        openFiles.erase(std::next(found).base());
        delete file;
        return isWhole;
    }

    bool FileSystem::DoesFileExist(const char16_t* fileName, bool flag) const
    {
        (void)flag;
        FindData data;
        // Folders and other kinds of entry give false, although FindFileData succeeds for them.
        // The flag has no effect.
        return fileName != nullptr && Platform::GetFindData(fileName, data) && data.m_Kind == FindData::Kind::File;
    }

    bool FileSystem::FindFileData(const char16_t* fileName, FindData* pFindData) const
    {
        if (!Verify(pFindData != NULL) || fileName == nullptr)
        {
            return false;
        }
        return Platform::GetFindData(fileName, *pFindData);
    }

    FileTime FileSystem::GetLastWriteTime(const char16_t* fileName) const
    {
        FindData data;
        // A null name and a failed lookup both give a default FileTime, without a report.
        return fileName != nullptr && Platform::GetFindData(fileName, data) ? data.m_LastWriteTime : FileTime();
    }

    uint32_t FileSystem::GetFileSize(const char16_t* fileName) const
    {
        FindData data;
        // 0 stands for an empty file as well as for a null name or a failed lookup; callers that
        // must tell them apart need FindFileData.
        return fileName != nullptr && Platform::GetFindData(fileName, data) ? uint32_t(data.m_Size) : 0;
    }

    bool FileSystem::CanWriteFile(const char16_t* fileName) const
    {
        if (!Verify(fileName != NULL))
        {
            return false;
        }
        bool closedCleanly;
        // The answer comes from an actual attempt to open the file. A bad close is reported but
        // does not change it.
        const bool canWrite = Platform::TryOpenForWrite(fileName, closedCleanly);
        VerifyText(closedCleanly, u"closeResult == 0");
        return canWrite;
    }

    void FileSystem::SetFileReadOnly(const char16_t* fileName, bool readOnly) const
    {
        // The flag is turned round, because the platform call asks for writable. A null name takes
        // the same report as a refused change.
        const bool bResult = fileName != nullptr && Platform::SetFileWritable(fileName, !readOnly);
        VerifyText(bResult, u"bResult == TRUE");
    }

    void FileSystem::MakePath(StringBuffer fullFileName, const char16_t* folder, const char16_t* fileName)
    {
        if (!VerifyText(fullFileName.m_Buffer != NULL, u"fullFileName != NULL"))
        {
            return;
        }
        folder = folder != nullptr ? folder : u"";
        fileName = fileName != nullptr ? fileName : u"";
        // Built aside, so the folder may be the result buffer itself.
        FixedString<1024> path;
        const int folderLength = String::GetLength(folder);
        // The length test comes first and keeps the index from going to -1. An empty folder gives
        // the bare file name, since a leading backslash would make it a path from the root; "Data"
        // and "Data\" both give "Data\a.txt".
        if (folderLength == 0 || FileSystem::IsPathSeparator(folder[folderLength - 1]))
        {
            String::Format(path, u"%s%s", folder, fileName);
        }
        else
        {
            String::Format(path, u"%s\\%s", folder, fileName);
        }
        String::Copy(fullFileName, path.Get());
    }

    void FileSystem::RemoveExtension(StringBuffer result, const char16_t* fileName)
    {
        if (fileName == nullptr)
        {
            return;
        }
        FixedString<1024> stem;
        // The folder part stays: "Maps\town.map" becomes "Maps\town". The stem is built aside, so
        // result may be the buffer that holds fileName. A null name leaves result untouched.
        String::CopySubString(0, stem, String::GetLength(fileName, FindExtension(fileName)), fileName);
        String::Copy(result, stem.Get());
    }

    void FileSystem::RemoveFolder(StringBuffer result, const char16_t* fileName)
    {
        if (fileName == nullptr)
        {
            return;
        }
        // Copied out first, because the name part may lie inside the result buffer and would
        // overlap its own destination.
        FixedString<1024> name(FindNamePart(fileName));
        String::Copy(result, name.Get());
    }

    void FileSystem::FindFiles(FileInfoList* pFileInfos, const char16_t* directory, const char16_t* extension,
                               bool matchExtension, int pathMode, bool keepExtension) const
    {
        // Each check runs on its own line so that every missing argument is reported; joined with
        // && they would stop at the first.
        const bool hasList = Verify(pFileInfos != NULL);
        const bool hasDirectory = Verify(directory != NULL);
        const bool hasExtension = Verify(extension != NULL);
        if (!hasList || !hasDirectory || !hasExtension)
        {
            return;
        }
        // An empty folder name would scan from the root of the disk.
        if (!Verify(String::GetLength(directory) > 0))
        {
            return;
        }
        // Folded once here, on a copy, so the recursion can compare each file against it directly.
        FixedString<260> upperExtension(extension);
        for (char16_t* p = upperExtension.GetData(); *p != 0; ++p)
        {
            *p = ToUpperAscii(*p);
        }
        FindFilesIn(pFileInfos, directory, upperExtension.Get(), matchExtension, pathMode, keepExtension);
    }

    void FileSystem::FindFilesIn(FileInfoList* pFileInfos, const char16_t* directory, const char16_t* upperExtension,
                                 bool matchExtension, int pathMode, bool keepExtension) const
    {
        Platform::FolderScan scan;
        // A missing folder has no files.
        if (!scan.Open(directory))
        {
            return;
        }
        FindData entry;
        while (scan.Next(entry))
        {
            if (entry.m_Kind == FindData::Kind::Folder)
            {
                FixedString<260> subFolder;
                String::Format(subFolder, u"%s\\%s", directory, entry.m_Name);
                // Subfolders add to the same list, with their own path as directory. The scan of
                // this folder stays open meanwhile, so one scan is open for each level of depth.
                // Hidden folders are entered too.
                FindFilesIn(pFileInfos, subFolder.Get(), upperExtension, matchExtension, pathMode, keepExtension);
                continue;
            }
            if (entry.m_Kind != FindData::Kind::File)
            {
                continue;
            }
            const char16_t* name = entry.m_Name.Get();
            const char16_t* fileExtension = FindExtension(name);
            // The two modes differ in more than the extension: matching by extension also takes
            // hidden files, while the other mode ignores the extension and leaves hidden files
            // out.
            const bool isTaken = matchExtension ? IsEqualToUpper(fileExtension, upperExtension) : !entry.m_IsHidden;
            if (!isTaken)
            {
                continue;
            }
            FixedString<260> shownName;
            if (keepExtension)
            {
                shownName = name;
            }
            else
            {
                String::CopySubString(0, shownName, String::GetLength(name, fileExtension), name);
            }
            // The reference is used up before the next entry is appended, so a list that moves its
            // items as it grows cannot leave it dangling.
            FileInfo& info = pFileInfos->emplace_back();
            // Mode 1 puts the folder before the name, and any other value gives the name alone.
            // Searching "Data" without extensions, Maps\town.map is listed as "Data\Maps\town" in
            // mode 1 and as "town" otherwise.
            if (pathMode == 1)
            {
                String::Format(info.m_Name, u"%s\\%s", directory, shownName);
            }
            else
            {
                info.m_Name = shownName;
            }
            info.m_LastWriteTime = entry.m_LastWriteTime;
        }
        const bool bFindCloseOK = scan.Close();
        VerifyText(bFindCloseOK, u"bFindCloseOK == TRUE");
    }

    bool FileSystem::FindFileInFolderTree(StringBuffer resultPath, const char16_t* folder,
                                          const char16_t* fileName) const
    {
        // The file directly in folder is tried before any subfolder, so it wins over deeper ones.
        // This overwrites resultPath at once, and folder is still needed for the scan, so the two
        // must not share a buffer. When the result is false, resultPath holds the last path tried,
        // not an empty text.
        MakePath(resultPath, folder, fileName);
        if (DoesFileExist(resultPath.m_Buffer, false))
        {
            return true;
        }
        Platform::FolderScan scan;
        if (!scan.Open(folder))
        {
            return false;
        }
        bool isFound = false;
        FindData entry;
        // isFound is tested first, so a hit keeps resultPath from being overwritten by the next
        // subfolder, and the loop still ends at the Close below.
        while (!isFound && scan.Next(entry))
        {
            if (entry.m_Kind != FindData::Kind::Folder || entry.m_IsHidden)
            {
                continue;
            }
            FixedString<260> subFolder;
            String::Format(subFolder, u"%s\\%s", folder, entry.m_Name);
            isFound = FindFileInFolderTree(resultPath, subFolder.Get(), fileName);
        }
        const bool bFindCloseOK = scan.Close();
        VerifyText(bFindCloseOK, u"bFindCloseOK == TRUE");
        return isFound;
    }

    uint32_t FileSystem::GetFolderSize(const char16_t* folder) const
    {
        return MeasureFolder(folder, FolderMeasure::Size);
    }

    uint32_t FileSystem::GetFolderCheckSum(const char16_t* folder) const
    {
        return MeasureFolder(folder, FolderMeasure::CheckSum);
    }

    uint32_t FileSystem::MeasureFolder(const char16_t* folder, FolderMeasure measure) const
    {
        FileInfoList files;
        // Mode 1 with extensions kept gives names that FindFileData can look up again. Matching is
        // off, so ".*" filters nothing and hidden files are left out of both measures.
        FindFiles(&files, folder, u".*", false, 1, true);
        // The check sum starts from the number of files: sizes 10, 20 and 30 give 60 as Size and
        // 63 as CheckSum. It depends on count and sizes alone, not on names or contents, and an
        // added empty file changes only the check sum.
        uint32_t total = measure == FolderMeasure::CheckSum ? uint32_t(files.size()) : 0u;
        FindData data;
        for (const FileInfo& file : files)
        {
            // A file that has gone since the listing adds no size, though the check sum has
            // already counted it.
            if (FindFileData(file.m_Name.Get(), &data))
            {
                total += uint32_t(data.m_Size);
            }
        }
        return total;
    }

    void FileSystem::MakeTimeStampedFileName(const DateTime& dateTime, StringBuffer fileName, const char16_t* baseName,
                                             const char16_t* extension, bool dash)
    {
        if (!VerifyText(fileName.m_Buffer != NULL, u"fileName != NULL"))
        {
            return;
        }
        // Month, day, hour and minute take two digits each: "Log" with a dash and ".txt" on 7
        // March at 09:05 gives "Log-03070905.txt". Without year or seconds, calls within the same
        // minute give the same name.
        String::Format(fileName, u"%s%s%02d%02d%02d%02d%s", baseName != nullptr ? baseName : u"", dash ? u"-" : u"",
                       dateTime.m_Month, dateTime.m_Day, dateTime.m_Hour, dateTime.m_Minute,
                       extension != nullptr ? extension : u"");
    }

    void FileSystem::MakeEconomyStatsFileName(StringBuffer fileName)
    {
        DateTime now;
        Platform::GetLocalTime(now);
        MakeTimeStampedFileName(now, fileName, u"PlayerEconomy", u".stats", true);
    }

    FixedString<260> FileSystem::GetUserFolderPath(const char16_t* subPath) const
    {
        FixedString<260> path;
        // A failure here or in a later step is reported and the path is still returned, so callers
        // get a text in every case.
        const bool hr = Platform::GetLocalAppDataFolder(path, true);
        VerifyText(hr, u"!FAILED(hr)");
        if (subPath == nullptr)
        {
            subPath = u"";
        }

        // Each level is made before it is appended, because MakeSureFolderExists joins its two
        // arguments itself; appending first would name the folder twice.
        MakeSureFolderExists(path.Get(), u"Pellimor Games");
        bool br = Platform::AppendPath(path, u"Pellimor Games");
        VerifyText(br, u"br == TRUE");

        // Only the first level and the whole sub-path are made sure of.
        for (const char16_t* p = subPath; *p != 0; ++p)
        {
            // For "Saves\Slot1" the first backslash is at offset 5, so "Saves" is made here and
            // the whole sub-path after the loop. A sub-path without a backslash is left entirely
            // to that later call.
            if (*p == u'\\')
            {
                FixedString<260> firstLevel;
                String::CopySubString(0, firstLevel, int(p - subPath), subPath);
                MakeSureFolderExists(path.Get(), firstLevel.Get());
                break;
            }
        }
        MakeSureFolderExists(path.Get(), subPath);

        br = Platform::AppendPath(path, subPath);
        VerifyText(br, u"br == TRUE");
        // Catches a folder that could not be created above, where the creation's result was not
        // looked at.
        br = Platform::DoesPathExist(path.Get());
        VerifyText(br, u"br == TRUE");
        return path;
    }
}
