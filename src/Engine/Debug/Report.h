#pragma once
// Reports: assertions, errors and debug prints. Nothing here throws or
// stops; a report is delivered and the caller goes on.
//
// Where a report ends is decided by three optional, process-wide hooks, all
// NULL at start: a report handler (takes every report instead of the debug
// output; tests install one to capture reports), a message service (shows
// assertion and error texts to the user) and a log file (receives a copy of
// every debug-output line). Without hooks everything ends in the platform's
// debug output, which is standard error.
//
// Every formatted report is built in a FixedString<2000> on the stack: no
// report allocates, and a text over 1999 units is cut and additionally
// reported as "! FAILED( hr )".

#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class File;

    class ReportHandler
    {
    public:
        virtual int Report(const char16_t* file, int line, const char16_t* text, bool isError) = 0;

    protected:
        ~ReportHandler() = default;
    };

    class MessageService
    {
    public:
        // The answer 1 means: ignore all further assertions.
        virtual int Show(const char16_t* caption, const char16_t* text) = 0;

    protected:
        ~MessageService() = default;
    };

    using ReportText = FixedString<2000>;

    // Each returns the hook it replaces.
    ReportHandler* SetReportHandler(ReportHandler* handler);
    MessageService* SetMessageService(MessageService* service);
    File* SetLogFile(File* logFile);

    // The settings install this while they are set up, so that the message
    // service is not asked when the user turned "ShowErrors" off.
    using ShowErrorsQuery = bool (*)();
    void SetShowErrorsQuery(ShowErrorsQuery query);

    // Returns the handler's answer, else the message service's (0 when not asked).
    int ReportAssert(const char16_t* file, int line, const char16_t* text);

    // Reports a finished text as an error (no location, no line break added):
    // 2 when a handler took it, else the message service's answer.
    int ReportErrorText(const char16_t* text);
    int DebugPrintText(const char16_t* file, int line, const char16_t* text);

    void DebugOutput(const char16_t* file, int line, const char16_t* text, bool withLocation);
    void NormalizePath(const char16_t* source, StringBuffer destination);
    int ShowReportMessage(const char16_t* text, const char16_t* caption);
    const char16_t* GetSystemErrorString(unsigned errorCode);

    template <class... Args>
    int ReportError(const char16_t* format, const Args&... args)
    {
        ReportText text;
        String::Format(text, format, args...);
        return ReportErrorText(text.Get());
    }

    // Formats once and reports the finished text as it stands, so a '%' in
    // an argument (a file name, say) is never read as a directive.
    template <class... Args>
    int ReportFormattedError(const char16_t* format, const Args&... args)
    {
        return ReportError(format, args...);
    }

    template <class... Args>
    int DebugPrint(const char16_t* file, int line, const char16_t* format, const Args&... args)
    {
        ReportText text;
        String::Format(text, format, args...);
        return DebugPrintText(file, line, text.Get());
    }
}

#define KVAR_DEBUG_PRINT(...) ::Kvar::DebugPrint(KVAR_WIDEN_LITERAL(__FILE__), __LINE__, __VA_ARGS__)
