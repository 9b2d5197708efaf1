#include "Support/ProcessRun.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Kvar::Test
{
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
        ProcessResult result;
        int out[2];
        int err[2];
        if (pipe(out) != 0 || pipe(err) != 0)
        {
            return result;
        }
        if (options.closeStandardError)
        {
            close(err[0]);
            err[0] = -1;
        }
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid == 0)
        {
            dup2(out[1], 1);
            dup2(err[1], 2);
            close(out[0]);
            close(out[1]);
            if (err[0] >= 0)
            {
                close(err[0]);
            }
            close(err[1]);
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
            // As a shell starts a program: the signals at their defaults,
            // whatever the test process did with them.
            std::signal(SIGPIPE, SIG_DFL);
            std::signal(SIGXFSZ, SIG_DFL);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(program.c_str()));
            for (const std::string& argument : arguments)
            {
                argv.push_back(const_cast<char*>(argument.c_str()));
            }
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
        std::string* sinks[2] = {&result.standardOutput, &result.standardError};
        int open = err[0] >= 0 ? 2 : 1;
        bool killed = false;
        while (open > 0)
        {
            int wait = -1;
            if (options.timeoutSeconds > 0 && !killed)
            {
                const double left =
                    options.timeoutSeconds -
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                wait = left > 0 ? int(left * 1000) + 1 : 0;
            }
            const int ready = poll(fds, 2, wait);
            if (ready < 0)
            {
                break;
            }
            if (ready == 0)
            {
                // Too long: the pipes close as the child goes.
                kill(pid, SIGKILL);
                killed = true;
                continue;
            }
            for (int i = 0; i < 2; ++i)
            {
                if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP)))
                {
                    char buffer[4096];
                    const ssize_t n = read(fds[i].fd, buffer, sizeof(buffer));
                    if (n > 0)
                    {
                        sinks[i]->append(buffer, size_t(n));
                    }
                    else
                    {
                        close(fds[i].fd);
                        fds[i].fd = -1;
                        --open;
                    }
                }
            }
        }
        int status = 0;
        waitpid(pid, &status, 0);
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return result;
    }
}
