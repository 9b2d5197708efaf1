#pragma once
// Runs a program as a child process and collects what it said and how it
// ended, for tests that drive the tool as its users do. RunProcess waits
// for the end; ChildProcess runs beside the test (several at once), which
// reads what each said so far, sends it signals (a stopped or killed
// player) and waits for its end with a time limit. A child still running
// when its ChildProcess goes is killed, so a failed test leaves none behind.

#include <functional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    struct ProcessResult
    {
        int exitCode = -1; // 0..255 as the shell sees it; 128 + the signal for a killed process
        std::string standardOutput;
        std::string standardError;
        double seconds = 0; // from the start to the end of the child
    };

    // How the child runs, beyond its arguments.
    struct ProcessOptions
    {
        std::string workingFolder; // empty: the test's own
        // The child's file size limit in bytes (a larger write fails, or its
        // signal ends the child); negative: the test's own.
        long long fileSizeLimit = -1;
        // A child still running after this long is killed (exit 128 + 9),
        // so a test of something that must not block cannot hang; 0: none.
        double timeoutSeconds = 0;
        // Standard error is a pipe whose reading end is already closed, as
        // when the reader of the child's diagnostics went away.
        bool closeStandardError = false;
        // Variables set for the child only (name, value), over the test's own.
        std::vector<std::pair<std::string, std::string>> environment;
        // Standard input is a connection the test writes to (WriteInput);
        // otherwise the child reads the test's own.
        bool isInputWritten = false;
        // Namespaces the child enters before it starts, in this order (the
        // /proc/PID/ns/... files of a process already in them, the user
        // namespace before the network namespace it owns); it exits with
        // NAMESPACE_REFUSED when one cannot be entered.
        std::vector<std::string> namespaces;
        static constexpr int NAMESPACE_REFUSED = 126;
    };

    ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& workingFolder = {});
    ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                             const ProcessOptions& options);

    // A TCP port of 127.0.0.1 that nothing listened on a moment ago (the
    // system's choice, let go again), for a child to serve on; 0 if none.
    int FreeLoopbackPort();

    class ChildProcess
    {
    public:
        ChildProcess() = default;
        // Kills and reaps a child still running.
        ~ChildProcess();
        ChildProcess(const ChildProcess&) = delete;
        ChildProcess& operator=(const ChildProcess&) = delete;

        // False when the child could not be started. options.timeoutSeconds
        // is the time limit Wait and Poll hold the child to (0: none).
        bool Start(const std::string& program, const std::vector<std::string>& arguments,
                   const ProcessOptions& options = {});
        // Takes what the child wrote, waiting at most waitSeconds for more;
        // reaps the child once both its pipes closed. Past the time limit
        // the child is killed.
        void Poll(double waitSeconds = 0);
        // Polls until the child's standard output satisfies done, or until
        // seconds passed or the child ended; answers done's last answer.
        bool WaitForOutput(const std::function<bool(const std::string&)>& done, double seconds);
        // Waits for the end, at most seconds; false while it still runs.
        bool Wait(double seconds);
        // SIGSTOP, SIGCONT, SIGKILL...; false once the child has ended.
        bool Signal(int signal);
        // Writes to the child's standard input (ProcessOptions::isInputWritten);
        // false when it cannot take it all (gone, or not reading).
        bool WriteInput(const std::string& text);
        // The child reads the end of its input.
        void CloseInput();

        bool IsRunning() const { return m_Pid > 0 && !m_HasEnded; }
        // Stopped by a signal (its own SIGSTOP among them) and not yet continued.
        bool IsStopped() const;
        bool HasEnded() const { return m_HasEnded; }
        // Valid once HasEnded: 0..255, or 128 + the signal that ended it.
        int GetExitCode() const { return m_Result.exitCode; }
        const std::string& GetOutput() const { return m_Result.standardOutput; }
        const std::string& GetErrors() const { return m_Result.standardError; }
        const ProcessResult& GetResult() const { return m_Result; }

    private:
        void Reap(bool block);
        double SecondsSinceStart() const;

        pid_t m_Pid = -1;
        int m_Pipes[2] = {-1, -1}; // standard output, standard error
        int m_Input = -1;           // the test's end of the child's standard input
        double m_StartTime = 0;
        double m_TimeLimit = 0;
        bool m_HasEnded = false;
        bool m_WasKilled = false;
        ProcessResult m_Result;
    };
}
