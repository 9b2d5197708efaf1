/*
 * Forks a holder process that moves into a new network namespace, brings its loopback up and
 * reports the outcome as one byte on the answer pipe. The parent turns that byte into the /proc
 * paths by which others enter the namespace, and never enters it itself. Nothing is written to the
 * stay pipe: the holder blocks on it until the parent closes the write end, and end of file tells
 * it to exit.
 */
#include "Support/LoopbackNamespace.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Kvar::Test
{
    namespace
    {
        constexpr char NETWORK_ONLY = 'n';
        constexpr char WITH_USER = 'u';
        constexpr char REFUSED = 'x';
        // How long the holder may take to say whether it made the namespace.
        constexpr int ANSWER_MILLISECONDS = 10000;

        // A new network namespace starts with its loopback down, and even local traffic fails
        // until it is raised.
        bool BringLoopbackUp()
        {
            const int control = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            if (control < 0)
            {
                return false;
            }
            ifreq request{};
            std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
            bool isUp = ::ioctl(control, SIOCGIFFLAGS, &request) == 0;
            if (isUp)
            {
                // The flags were read first so that adding this one keeps the others.
                request.ifr_flags |= IFF_UP;
                isUp = ::ioctl(control, SIOCSIFFLAGS, &request) == 0;
            }
            ::close(control);
            return isUp;
        }

        // The holder: makes the namespace, says how, and stays until the
        // test lets go of its end of the stay pipe.
        [[noreturn]] void Hold(int answer, int stay)
        {
            char made = NETWORK_ONLY;
            // A network namespace alone needs privilege. Where that is refused, a user namespace
            // made in the same call supplies it.
            if (::unshare(CLONE_NEWNET) != 0)
            {
                made = ::unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0 ? WITH_USER : REFUSED;
            }
            if (made != REFUSED && !BringLoopbackUp())
            {
                made = REFUSED;
            }
            (void)!::write(answer, &made, 1);
            ::close(answer);
            for (;;)
            {
                char byte = 0;
                const ssize_t n = ::read(stay, &byte, 1);
                // An interrupted read goes round again. _exit skips the exit handlers and buffered
                // output inherited from the test through the fork.
                if (n == 0 || (n < 0 && errno != EINTR))
                {
                    ::_exit(0);
                }
            }
        }
    }

    LoopbackNamespace::LoopbackNamespace()
    {
        int answer[2];
        int stay[2];
        if (::pipe2(answer, O_CLOEXEC) != 0)
        {
            return;
        }
        if (::pipe2(stay, O_CLOEXEC) != 0)
        {
            ::close(answer[0]);
            ::close(answer[1]);
            return;
        }
        const pid_t pid = ::fork();
        // The child must drop its copy of the stay pipe's write end, or its read would never see
        // end of file.
        if (pid == 0)
        {
            ::close(answer[0]);
            ::close(stay[1]);
            Hold(answer[1], stay[0]);
        }
        ::close(answer[1]);
        ::close(stay[0]);
        if (pid < 0)
        {
            ::close(answer[0]);
            ::close(stay[1]);
            return;
        }
        m_Holder = pid;
        m_Stay = stay[1];
        char made = REFUSED;
        pollfd wait = {answer[0], POLLIN, 0};
        // A timeout counts as a refusal, and so does a holder that dies unheard, since the read
        // then returns 0.
        if (::poll(&wait, 1, ANSWER_MILLISECONDS) != 1 || ::read(answer[0], &made, 1) != 1)
        {
            made = REFUSED;
        }
        ::close(answer[0]);
        const std::string folder = "/proc/" + std::to_string(pid) + "/ns/";
        if (made == WITH_USER)
        {
            m_Entries = {folder + "user", folder + "net"};
        }
        else if (made == NETWORK_ONLY)
        {
            m_Entries = {folder + "net"};
        }
    }

    LoopbackNamespace::~LoopbackNamespace()
    {
        if (m_Stay >= 0)
        {
            ::close(m_Stay);
        }
        if (m_Holder > 0)
        {
            // It ends as its pipe closes; the kill is the backstop.
            int status = 0;
            int tries = 0;
            // Looks every 10 ms and gives up at the 200th try, after about two seconds. Either way
            // the holder is reaped and leaves no zombie.
            while (::waitpid(m_Holder, &status, WNOHANG) == 0)
            {
                if (++tries == 200)
                {
                    ::kill(m_Holder, SIGKILL);
                    ::waitpid(m_Holder, &status, 0);
                    break;
                }
                ::usleep(10000);
            }
        }
    }
}
