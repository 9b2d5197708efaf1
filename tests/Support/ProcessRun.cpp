/*
 * Runs other programs for tests and collects their output, exit code and running time. Start forks
 * a child whose standard output and error lead into pipes; Poll moves what arrives into m_Result
 * and enforces the time limit, and Reap records the end. RunProcess, Wait and WaitForOutput are
 * loops around Poll, so output is gathered only while one of them or Poll itself is being called.
 * Standard input can be a socket that WriteInput feeds and CloseInput ends.
 */
#include "Support/ProcessRun.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Kvar::Test
{
    namespace
    {
        double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

        // In the child, between fork and exec: only calls that are safe there.
        [[noreturn]] void ExecChild(const std::string& program, const std::vector<std::string>& arguments,
                                    const ProcessOptions& options, const int out[2], const int err[2], int input)
        {
            // Without an input socket the child keeps the standard input of the test process. With
            // one, the dup2 copy survives exec although the socket itself is marked close-on-exec.
            if (input >= 0)
            {
                dup2(input, 0);
                close(input);
            }
            dup2(out[1], 1);
            dup2(err[1], 2);
            close(out[0]);
            close(out[1]);
            if (err[0] >= 0)
            {
                close(err[0]);
            }
            close(err[1]);
            // The namespaces are joined in list order and before the chdir, so the working folder
            // and the program are looked up as the joined namespaces see them. Type 0 lets setns
            // accept a namespace of any kind. A refusal has its own exit code, so a test can tell
            // it from the 127 of the other set-up failures.
            for (const std::string& path : options.namespaces)
            {
                const int space = open(path.c_str(), O_RDONLY | O_CLOEXEC);
                if (space < 0 || setns(space, 0) != 0)
                {
                    _exit(ProcessOptions::NAMESPACE_REFUSED);
                }
                close(space);
            }
            if (!options.workingFolder.empty() && chdir(options.workingFolder.c_str()) != 0)
            {
                _exit(127);
            }
            if (options.fileSizeLimit >= 0)
            {
                const rlimit limit = {rlim_t(options.fileSizeLimit), rlim_t(options.fileSizeLimit)};
                if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                {
                    _exit(127);
                }
            }
            for (const auto& [name, value] : options.environment)
            {
                // The final 1 makes the given value replace an inherited variable of the same
                // name.
                if (setenv(name.c_str(), value.c_str(), 1) != 0)
                {
                    _exit(127);
                }
            }
            // As a shell starts a program: the signals at their defaults,
            // whatever the test process did with them.
            std::signal(SIGPIPE, SIG_DFL);
            // An ignored signal stays ignored across exec. At its default, a write beyond
            // fileSizeLimit ends the child by SIGXFSZ, which Reap reports as 128 plus the signal's
            // number.
            std::signal(SIGXFSZ, SIG_DFL);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(program.c_str()));
            for (const std::string& argument : arguments)
            {
                argv.push_back(const_cast<char*>(argument.c_str()));
            }
            argv.push_back(nullptr);
            // execv does not search PATH, and a relative program path is resolved after the chdir
            // above. It returns only on failure, which becomes exit code 127.
            execv(program.c_str(), argv.data());
            _exit(127);
        }
    }

    ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& workingFolder)
    {
        ProcessOptions options;
        options.workingFolder = workingFolder;
        return RunProcess(program, arguments, options);
    }

    ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                             const ProcessOptions& options)
    {
        ChildProcess child;
        // A child that could not be started gives a default ProcessResult.
        if (!child.Start(program, arguments, options))
        {
            return ProcessResult();
        }
        while (!child.HasEnded())
        {
            child.Poll(1.0);
        }
        return child.GetResult();
    }

    // Binding to port 0 lets the system pick a free port, and getsockname reads back which one.
    // The socket is closed before returning so that the caller can bind the port itself; 0 means
    // failure.
    int FreeLoopbackPort()
    {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
        {
            return 0;
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t size = sizeof(address);
        int port = 0;
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        {
            port = ntohs(address.sin_port);
        }
        close(fd);
        return port;
    }

    // The kill comes before the blocking Reap, which would otherwise wait for as long as the child
    // cares to run. With the pipes already closed, Reap has nothing to drain and only collects the
    // exit status, so no zombie is left.
    ChildProcess::~ChildProcess()
    {
        if (IsRunning())
        {
            kill(m_Pid, SIGKILL);
        }
        CloseInput();
        for (int& fd : m_Pipes)
        {
            if (fd >= 0)
            {
                close(fd);
                fd = -1;
            }
        }
        if (IsRunning())
        {
            Reap(true);
        }
    }

    bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                             const ProcessOptions& options)
    {
        // One object runs one child: m_Pid is kept after the child ends, so a second Start is
        // refused.
        if (m_Pid > 0)
        {
            return false;
        }
        int out[2];
        int err[2];
        if (pipe(out) != 0)
        {
            return false;
        }
        if (pipe(err) != 0)
        {
            close(out[0]);
            close(out[1]);
            return false;
        }
        if (options.closeStandardError)
        {
            // With the read end gone before the fork, neither process holds it, and the child's
            // writes to standard error meet a broken pipe.
            close(err[0]);
            err[0] = -1;
        }
        // A socket rather than a pipe: a write to a child that is gone fails
        // instead of raising SIGPIPE in the test. The test's end is closed
        // on exec, so no other child holds it open.
        int input[2] = {-1, -1};
        if (options.isInputWritten && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0)
        {
            // Without the socket pair the child still starts; WriteInput then returns false.
            input[0] = input[1] = -1;
        }
        m_StartTime = Now();
        m_TimeLimit = options.timeoutSeconds;
        const pid_t pid = fork();
        if (pid == 0)
        {
            ExecChild(program, arguments, options, out, err, input[1]);
        }
        // The parent must drop its copies of the write ends, or reading the pipes would never
        // reach end of file.
        close(out[1]);
        close(err[1]);
        if (input[1] >= 0)
        {
            close(input[1]);
        }
        m_Input = input[0];
        if (pid < 0)
        {
            close(out[0]);
            if (err[0] >= 0)
            {
                close(err[0]);
            }
            return false;
        }
        m_Pid = pid;
        m_Pipes[0] = out[0];
        m_Pipes[1] = err[0];
        return true;
    }

    double ChildProcess::SecondsSinceStart() const { return Now() - m_StartTime; }

    void ChildProcess::Poll(double waitSeconds)
    {
        if (!IsRunning())
        {
            return;
        }
        // A limit of zero or less means none. The wait is cut to the time left: with a limit of 5
        // s, 4.7 s gone and a wait of 1 s, poll gets about 300 ms. m_WasKilled keeps the kill to a
        // single time, while later calls go on collecting output.
        if (m_TimeLimit > 0 && !m_WasKilled)
        {
            const double left = m_TimeLimit - SecondsSinceStart();
            if (left <= 0)
            {
                // Too long: the pipes close as the child goes.
                kill(m_Pid, SIGKILL);
                m_WasKilled = true;
            }
            else if (waitSeconds > left)
            {
                waitSeconds = left;
            }
        }
        // poll ignores negative descriptors, so a pipe that is already closed can stay in the
        // array.
        pollfd fds[2] = {{m_Pipes[0], POLLIN, 0}, {m_Pipes[1], POLLIN, 0}};
        std::string* sinks[2] = {&m_Result.standardOutput, &m_Result.standardError};
        const int ready = poll(fds, 2, int(waitSeconds * 1000));
        for (int i = 0; ready > 0 && i < 2; ++i)
        {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
            {
                continue;
            }
            char buffer[4096];
            // At most 4096 bytes are taken from each pipe per call; the rest waits for the next
            // Poll. A hang-up also leads here, since only a read returning 0 shows that everything
            // has been taken.
            const ssize_t n = read(fds[i].fd, buffer, sizeof(buffer));
            if (n > 0)
            {
                sinks[i]->append(buffer, size_t(n));
            }
            else
            {
                close(fds[i].fd);
                m_Pipes[i] = -1;
            }
        }
        // Once both pipes are closed there is no output left to wait for, so the exit status is
        // awaited directly.
        if (m_Pipes[0] < 0 && m_Pipes[1] < 0)
        {
            Reap(true);
        }
        else
        {
            Reap(false);
        }
    }

    void ChildProcess::Reap(bool block)
    {
        int status = 0;
        const pid_t done = waitpid(m_Pid, &status, block ? 0 : WNOHANG);
        // With WNOHANG, waitpid returns 0 while the child still runs, and nothing is recorded yet.
        if (done != m_Pid)
        {
            return;
        }
        // What is still in the pipes was written before the end.
        for (int i = 0; i < 2; ++i)
        {
            std::string& sink = i == 0 ? m_Result.standardOutput : m_Result.standardError;
            while (m_Pipes[i] >= 0)
            {
                pollfd fd = {m_Pipes[i], POLLIN, 0};
                char buffer[4096];
                // The zero timeout keeps this from blocking when a process started by the child
                // still holds the write end open: an empty pipe counts as finished and is closed.
                const ssize_t n = poll(&fd, 1, 0) > 0 ? read(m_Pipes[i], buffer, sizeof(buffer)) : 0;
                if (n > 0)
                {
                    sink.append(buffer, size_t(n));
                    continue;
                }
                close(m_Pipes[i]);
                m_Pipes[i] = -1;
            }
        }
        m_HasEnded = true;
        m_Result.seconds = SecondsSinceStart();
        // A child ended by a signal is given the shell's form of exit code: SIGKILL, number 9,
        // gives 137.
        m_Result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // The condition is tested on the output gathered so far before any waiting, and again after
    // each Poll, so text that arrives together with the child's end still counts. Slices of at
    // most 0.05 s keep the deadline close.
    bool ChildProcess::WaitForOutput(const std::function<bool(const std::string&)>& done, double seconds)
    {
        const double end = Now() + seconds;
        bool isDone = done(m_Result.standardOutput);
        while (!isDone && IsRunning() && Now() < end)
        {
            Poll(std::min(0.05, end - Now()));
            isDone = done(m_Result.standardOutput);
        }
        return isDone;
    }

    bool ChildProcess::Wait(double seconds)
    {
        const double end = Now() + seconds;
        while (IsRunning() && Now() < end)
        {
            Poll(std::min(0.05, end - Now()));
        }
        return HasEnded();
    }

    bool ChildProcess::Signal(int signal) { return IsRunning() && kill(m_Pid, signal) == 0; }

    bool ChildProcess::WriteInput(const std::string& text)
    {
        size_t sent = 0;
        while (m_Input >= 0 && sent < text.size())
        {
            // send may take only part of the text, so the loop continues from what was sent.
            // MSG_NOSIGNAL turns a vanished reader into an error return instead of SIGPIPE in the
            // test.
            const ssize_t n = send(m_Input, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
            {
                return false;
            }
            sent += size_t(n);
        }
        // For empty text this tells whether the input is still open.
        return m_Input >= 0;
    }

    // Closing the test's end is how the child gets to see end of file on its standard input.
    // Repeated calls do nothing.
    void ChildProcess::CloseInput()
    {
        if (m_Input >= 0)
        {
            close(m_Input);
            m_Input = -1;
        }
    }

    bool ChildProcess::IsStopped() const
    {
        if (!IsRunning())
        {
            return false;
        }
        // The state follows the command's name in brackets, which may hold anything.
        std::ifstream stat("/proc/" + std::to_string(m_Pid) + "/stat");
        const std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The search runs from the back because the name may itself contain a bracket. In "42 (a)
        // b) T 1" the last one is at index 8, so the state is at index 10. If the file cannot be
        // read, the line is empty and the answer is false.
        const size_t end = line.rfind(')');
        return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'T';
    }
}
