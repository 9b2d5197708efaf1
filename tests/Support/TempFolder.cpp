/*
 * Makes a uniquely named folder and offers file helpers that resolve their relative paths through
 * Native. Trouble in creating the folder, writing a file or setting a time is recorded as a test
 * failure and the test runs on. On destruction the folder is first taken out of the core's data
 * file search, then its entries are made writable, then the tree is deleted.
 */
#include "Support/TempFolder.h"

#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace Kvar::Test
{
    namespace fs = std::filesystem;

    TempFolder::TempFolder()
    {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and
        // pattern holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "kvar-test-XXXXXX").string();
        const char* created = ::mkdtemp(pattern.data());
        if (created == nullptr)
        {
            ADD_FAILURE() << "cannot create a temporary folder";
        }
        m_Root = pattern;
    }

    TempFolder::~TempFolder()
    {
        // A search path into the folder would have every later lookup of the
        // process look in a folder that is gone (and list the temporary
        // folder to match its name in any case).
        if (DataFileSystem* dataFiles = g_Core.GetDataFileSystem())
        {
            dataFiles->RemoveSearchPathsBelow(Path().c_str());
        }
        // With an error code passed in, these filesystem calls report trouble through it instead
        // of throwing out of the destructor.
        std::error_code error;
        // Tests make files read-only; give every entry its permissions back first.
        for (auto it = fs::recursive_directory_iterator(m_Root, error); !error && it != fs::end(it); it.increment(error))
        {
            // Setting permissions follows a link and would change its target, which may lie
            // outside this folder.
            if (!it->is_symlink())
            {
                // The walk reaches a folder's entry before it steps inside, so a locked folder is
                // opened in time for its contents to be listed.
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
            }
        }
        fs::remove_all(m_Root, error);
    }

    std::string TempFolder::Native(const std::string& relative) const
    {
        // An empty path gives the root itself, without a trailing slash.
        return relative.empty() ? m_Root : m_Root + "/" + relative;
    }

    std::u16string TempFolder::Path(const std::string& relative) const
    {
        return ToSystemPath(Native(relative));
    }

    void TempFolder::WriteBytes(const std::string& relative, const std::string& bytes) const
    {
        const fs::path path = Native(relative);
        fs::create_directories(path.parent_path());
        // Binary mode keeps "\r\n" and other bytes as given; an existing file is replaced, not
        // appended to.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out)
        {
            ADD_FAILURE() << "cannot write " << path;
        }
    }

    std::string TempFolder::ReadBytes(const std::string& relative) const
    {
        // A file that cannot be opened gives an empty string and no test failure, so it looks the
        // same as an empty file.
        std::ifstream in(Native(relative), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    void TempFolder::MakeFolder(const std::string& relative) const
    {
        fs::create_directories(Native(relative));
    }

    void TempFolder::MakeLink(const std::string& relative, const std::string& target) const
    {
        // The target is stored as given: a relative one is resolved from the link's own folder,
        // not from the root.
        fs::create_symlink(target, Native(relative));
    }

    bool TempFolder::Exists(const std::string& relative) const
    {
        std::error_code error;
        // The link itself is examined, not what it points to, so a dangling link still exists.
        return fs::symlink_status(Native(relative), error).type() != fs::file_type::not_found && !error;
    }

    void TempFolder::SetWriteTime(const std::string& relative, long long seconds) const
    {
        timespec times[2];
        // The first entry is the access time and the second the modification time; both get the
        // same value.
        times[0].tv_sec = time_t(seconds);
        times[0].tv_nsec = 0;
        times[1] = times[0];
        if (::utimensat(AT_FDCWD, Native(relative).c_str(), times, 0) != 0)
        {
            ADD_FAILURE() << "cannot set the time of " << relative;
        }
    }

    std::u16string ToSystemPath(const std::string& nativePath)
    {
        std::u16string path;
        // For example, "/tmp/a" becomes "\tmp\a".
        for (char c : nativePath)
        {
            // Test paths are ASCII.
            path.push_back(c == '/' ? u'\\' : char16_t(static_cast<unsigned char>(c)));
        }
        return path;
    }
}
