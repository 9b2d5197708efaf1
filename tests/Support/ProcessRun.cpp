#include "Support/ProcessRun.h"

#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Kvar::Test
{
    ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& workingFolder)
    {
        ProcessResult result;
        int out[2];
        int err[2];
        if (pipe(out) != 0 || pipe(err) != 0)
        {
            return result;
        }
        const pid_t pid = fork();
        if (pid == 0)
        {
            dup2(out[1], 1);
            dup2(err[1], 2);
            close(out[0]);
            close(out[1]);
            close(err[0]);
            close(err[1]);
            if (!workingFolder.empty() && chdir(workingFolder.c_str()) != 0)
            {
                _exit(127);
            }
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
        int open = 2;
        while (open > 0)
        {
            if (poll(fds, 2, -1) < 0)
            {
                break;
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
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return result;
    }
}
