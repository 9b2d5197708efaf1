/*
 * Lets a thread sleep until a watched folder changes or another thread calls Wake. One inotify
 * descriptor collects the changes of every folder added by WatchFolderOf, and an eventfd carries
 * the wake. Wait polls both, then empties the inotify queue and folds its events into flags,
 * without telling which entry changed. The descriptors live from constructor to destructor, so the
 * object must outlive any thread inside Wait.
 */
#include "Engine/Platform/FolderChangeWatch.h"

#include "Engine/Platform/NativePath.h"

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace Kvar::Platform
{
    namespace
    {
        // What a reload must hear of: contents written, times set by hand
        // (a restored copy), and entries that appear, go or are renamed over
        // (an editor that saves through a new file).
        constexpr uint32_t CHANGE_EVENTS = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_CREATE | IN_DELETE |
                                           IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
        // The folder itself went, or the queue dropped changes.
        constexpr uint32_t LOST_EVENTS = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT | IN_Q_OVERFLOW;
    }

    // Both descriptors are non-blocking, so the loop in Wait that reads until the queue is empty
    // ends with EAGAIN instead of sleeping. A failed call leaves a negative handle, which IsOpen
    // reports.
    FolderChangeWatch::FolderChangeWatch()
        : m_WatchHandle(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
        , m_WakeHandle(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
    {
    }

    FolderChangeWatch::~FolderChangeWatch()
    {
        if (m_WatchHandle >= 0)
        {
            ::close(m_WatchHandle);
        }
        if (m_WakeHandle >= 0)
        {
            ::close(m_WakeHandle);
        }
    }

    bool FolderChangeWatch::WatchFolderOf(const char16_t* filePath)
    {
        if (!IsOpen() || filePath == nullptr)
        {
            return false;
        }
        const std::string native = ResolveNativeFolders(filePath);
        const size_t slash = native.find_last_of('/');
        // "maps/a.txt" gives "maps", "/a.txt" gives "/" and a bare "a.txt" gives ".".
        const std::string folder =
            slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : native.substr(0, slash);
        // Adding a folder that is already watched returns its existing watch, so many files in one
        // folder use up only one.
        return ::inotify_add_watch(m_WatchHandle, folder.c_str(), CHANGE_EVENTS) >= 0;
    }

    FolderChangeWatch::WaitResult FolderChangeWatch::Wait(int milliseconds)
    {
        WaitResult result;
        if (!IsOpen())
        {
            // This returns at once whatever the time limit, so a loop around Wait must heed isLost
            // or it spins.
            result.isLost = true;
            return result;
        }
        pollfd handles[2] = {{m_WatchHandle, POLLIN, 0}, {m_WakeHandle, POLLIN, 0}};
        int ready;
        do
        {
            // An interrupted poll starts again with the full time, so signals can stretch the
            // wait. When the time runs out, no flag is set.
            ready = ::poll(handles, 2, milliseconds < 0 ? -1 : milliseconds);
        } while (ready < 0 && errno == EINTR);
        if (ready < 0)
        {
            result.isLost = true;
            return result;
        }
        if ((handles[1].revents & POLLIN) != 0)
        {
            uint64_t count;
            // Reading sets the eventfd's counter back to 0. Several Wake calls before this read
            // therefore count as one, and a Wake that came before the wait is still seen.
            result.isWoken = ::read(m_WakeHandle, &count, sizeof(count)) == ssize_t(sizeof(count));
        }
        if ((handles[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
        {
            result.isLost = true;
        }
        if ((handles[0].revents & POLLIN) == 0)
        {
            return result;
        }
        // Events are read in place, hence the alignment. The buffer must hold at least one event
        // with the longest name, or read would fail.
        alignas(inotify_event) char buffer[4096];
        for (;;)
        {
            const ssize_t length = ::read(m_WatchHandle, buffer, sizeof(buffer));
            if (length <= 0)
            {
                // EAGAIN: all taken. Anything else leaves the queue in an unknown state.
                if (length < 0 && errno != EAGAIN && errno != EINTR)
                {
                    result.isLost = true;
                }
                break;
            }
            for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= length;)
            {
                const inotify_event* event = reinterpret_cast<const inotify_event*>(buffer + at);
                result.isChanged = true;
                if ((event->mask & LOST_EVENTS) != 0)
                {
                    result.isLost = true;
                }
                // Each event is followed by len bytes of name: a 16-byte header with a len of 16
                // puts the next event 32 bytes on.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return result;
    }

    void FolderChangeWatch::Wake()
    {
        if (m_WakeHandle >= 0)
        {
            const uint64_t one = 1;
            // A full counter would refuse the write, but it is then above 0 and a wake is already
            // pending.
            [[maybe_unused]] const ssize_t written = ::write(m_WakeHandle, &one, sizeof(one));
        }
    }
}
