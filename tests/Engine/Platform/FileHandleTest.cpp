/*
 * Tries the file handle and the destination lookup on a temporary folder holding the awkward
 * things a path can lead to: links, dangling links, folders, pipes, devices and names that differ
 * only in case. Opening for reading, creating a new file and looking at a destination each have
 * their own rules for these, so most tests build such a folder and walk through a table or list of
 * names. Results are read back with system calls or the folder helper, apart from the handle under
 * test.
 */
#include "Engine/Platform/FileAttributes.h"
#include "Engine/Platform/FileHandle.h"
#include "Engine/Platform/FileOperations.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Kvar::Test
{
    namespace
    {
        unsigned PermissionsOf(const std::string& native)
        {
            struct stat info;
            // The mask keeps the permission bits and drops the file type. If stat fails the result
            // is all ones, which no masked value can equal.
            return ::stat(native.c_str(), &info) == 0 ? unsigned(info.st_mode & 07777) : 0xFFFFFFFFu;
        }

        // Sets the creation mask for one scope, so a test sees what the
        // handle chose rather than what the mask let through.
        class ScopedCreationMask
        {
        public:
            // umask sets the new mask and returns the old one in the same call. It applies to the
            // whole process, so the destructor has to put it back for later tests.
            explicit ScopedCreationMask(mode_t mask) : m_Previous(::umask(mask)) {}
            ~ScopedCreationMask() { ::umask(m_Previous); }

        private:
            mode_t m_Previous;
        };
    }

    TEST(FileHandleTest, OnlyARegularFileOpensForReadingAndNothingWaits)
    {
        TempFolder folder;
        folder.WriteBytes("file.txt", "abc");
        folder.MakeLink("link.txt", "file.txt");
        folder.MakeFolder("folder");
        ASSERT_EQ(0, ::mkfifo(folder.Native("pipe").c_str(), 0600));
        folder.MakeLink("link-to-pipe", "pipe");
        struct Case
        {
            std::u16string path;
            unsigned errorCode; // 0: opens
        };
        // Links are followed to what they point at, for files and pipes alike, and a name in
        // another case still finds the file.
        const Case cases[] = {
            {folder.Path("file.txt"), 0},
            {folder.Path("link.txt"), 0},
            {folder.Path("FILE.TXT"), 0},
            {folder.Path("missing"), unsigned(ENOENT)},
            {folder.Path("folder"), unsigned(EISDIR)},
            // A pipe nobody writes to: opening it for reading the usual way
            // waits for a writer for ever.
            {folder.Path("pipe"), Platform::FileHandle::NOT_A_FILE},
            {folder.Path("link-to-pipe"), Platform::FileHandle::NOT_A_FILE},
            {u"\\dev\\null", Platform::FileHandle::NOT_A_FILE},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(Narrow(c.path));
            Platform::FileHandle handle;
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(c.errorCode == 0, handle.OpenForRead(c.path.c_str()));
            // An open that waits for a moment and then gives up would still return the right code;
            // the time limit catches it.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
            EXPECT_EQ(c.errorCode, handle.GetErrorCode());
            if (c.errorCode == 0)
            {
                // Reads wait for data as usual again: whole, then the end.
                char bytes[8] = {};
                // Asks for 8 bytes and gets the 3 there are. The rest of the array stays zero, so
                // it can be compared as text.
                EXPECT_EQ(3, handle.Read(bytes, sizeof(bytes)));
                EXPECT_EQ(std::string("abc"), bytes);
            }
        }
    }

    TEST(FileHandleTest, ANewFileIsMadeOnlyWhereNothingStands)
    {
        TempFolder folder;
        folder.WriteBytes("secret", "kept");
        folder.WriteBytes("taken", "kept");
        folder.MakeLink("link", "secret");
        folder.MakeLink("dangling", "created-through-the-link");
        folder.MakeFolder("folder");
        folder.WriteBytes("Sub/lower", "kept");
        // Something stands at each of these names. The dangling link counts too, although its
        // target does not exist.
        for (const char* name : {"taken", "link", "dangling", "folder"})
        {
            SCOPED_TRACE(name);
            Platform::FileHandle handle;
            EXPECT_FALSE(handle.CreateNew(folder.Path(name).c_str(), nullptr));
            EXPECT_TRUE(Platform::IsNameTakenError(handle.GetErrorCode())) << handle.GetErrorCode();
            EXPECT_FALSE(handle.IsOpen());
        }
        // A creation that followed the link would have emptied or replaced this file.
        EXPECT_EQ("kept", folder.ReadBytes("secret"));
        EXPECT_EQ("kept", folder.ReadBytes("taken"));
        // Following the dangling link would have made its target.
        EXPECT_FALSE(folder.Exists("created-through-the-link"));

        // The last name as written, beside one that differs in case; the
        // folders found ignoring case.
        Platform::FileHandle handle;
        // "sub" is matched to the existing "Sub", while "LOWER" becomes a second file beside
        // "lower" and does not open it.
        ASSERT_TRUE(handle.CreateNew(folder.Path("sub/LOWER").c_str(), nullptr));
        EXPECT_TRUE(handle.Write("new", 3));
        EXPECT_TRUE(handle.Close());
        EXPECT_EQ("new", folder.ReadBytes("Sub/LOWER"));
        EXPECT_EQ("kept", folder.ReadBytes("Sub/lower"));

        Platform::FileHandle inMissingFolder;
        // Folders on the way are not created: a missing one fails the call with the system's own
        // code.
        EXPECT_FALSE(inMissingFolder.CreateNew(folder.Path("missing/file").c_str(), nullptr));
        EXPECT_EQ(unsigned(ENOENT), inMissingFolder.GetErrorCode());
    }

    TEST(FileHandleTest, ANewFileTakesTheCopiedPermissionsWhateverTheMask)
    {
        TempFolder folder;
        // Takes away all rights of group and others. Permissions of 0640 that passed through this
        // mask would come out as 0600.
        const ScopedCreationMask mask(077);
        Platform::FileAttributes attributes;
        // The process's own user and group, so that giving them to the new file changes nothing.
        attributes.m_Owner = unsigned(::geteuid());
        attributes.m_Group = unsigned(::getegid());
        // 0200 lets nobody read the file, not even its owner, and must still be applied exactly.
        for (const unsigned permissions : {0600u, 0640u, 0666u, 0755u, 0200u})
        {
            SCOPED_TRACE(permissions);
            attributes.m_Permissions = permissions;
            // The number is written in decimal: 0640 gives "file416".
            const std::string name = "file" + std::to_string(permissions);
            Platform::FileHandle handle;
            ASSERT_TRUE(handle.CreateNew(folder.Path(name).c_str(), &attributes));
            EXPECT_EQ(permissions, PermissionsOf(folder.Native(name)));
        }
        // Without attributes: a new file as any other, through the mask.
        Platform::FileHandle handle;
        ASSERT_TRUE(handle.CreateNew(folder.Path("plain").c_str(), nullptr));
        // Here the mask does apply: 0666, for example, becomes 0600 under 077.
        EXPECT_EQ(0600u, PermissionsOf(folder.Native("plain")));
    }

    TEST(FileOperationsTest, ADestinationIsLookedAtWithoutOpeningIt)
    {
        using Kind = Platform::DestinationStatus::Kind;
        TempFolder folder;
        folder.WriteBytes("file", "x");
        ::chmod(folder.Native("file").c_str(), 0640);
        folder.MakeLink("link", "file");
        folder.MakeLink("dangling", "nothing");
        folder.MakeFolder("folder");
        folder.MakeLink("link-to-folder", "folder");
        ASSERT_EQ(0, ::mkfifo(folder.Native("pipe").c_str(), 0600));
        struct Case
        {
            std::u16string path;
            Kind kind;
        };
        // Unlike opening for reading, the last name must match in case. A missing folder counts as
        // Missing, but a regular file standing where a folder is needed is Unreachable.
        const Case cases[] = {
            {folder.Path("file"), Kind::File},
            {folder.Path("link"), Kind::File},
            // Another name: the file would be made beside "file".
            {folder.Path("FILE"), Kind::Missing},
            {folder.Path("missing"), Kind::Missing},
            {folder.Path("missing/file"), Kind::Missing},
            {folder.Path("dangling"), Kind::NotAFile},
            {folder.Path("folder"), Kind::NotAFile},
            {folder.Path("link-to-folder"), Kind::NotAFile},
            {folder.Path("pipe"), Kind::NotAFile},
            {u"\\dev\\null", Kind::NotAFile},
            {folder.Path("file/below"), Kind::Unreachable},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(Narrow(c.path));
            const Platform::DestinationStatus status = Platform::GetDestinationStatus(c.path.c_str());
            // Cast to int so that a failure prints the two values as numbers.
            EXPECT_EQ(int(c.kind), int(status.m_Kind));
            if (c.kind == Kind::File)
            {
                EXPECT_TRUE(status.m_IsWritable);
                // Holds for "link" as well, so the attributes reported are those of the file it
                // points at.
                EXPECT_EQ(0640u, status.m_Attributes.m_Permissions);
                EXPECT_EQ(unsigned(::geteuid()), status.m_Attributes.m_Owner);
            }
            if (c.kind == Kind::Unreachable)
            {
                EXPECT_EQ(unsigned(ENOTDIR), status.m_ErrorCode);
            }
        }
    }
}
