/*
 * Delivers finished report texts. An installed handler takes a report whole; otherwise the text
 * goes to the platform's debug output and the log file, and assertions and errors may also be
 * shown through the message service. The hooks, the ignore flag and the nesting depth are shared
 * by the whole process. The hooks are not owned, so whoever installs one must keep it alive until
 * it is replaced.
 */
#include "Engine/Debug/Report.h"

#include "Engine/File/File.h"
#include "Engine/Platform/DebugOutput.h"

namespace Kvar
{
    namespace
    {
        ReportHandler* s_pReportHandler = nullptr;
        MessageService* s_pMessageService = nullptr;
        File* s_pLogFile = nullptr;
        ShowErrorsQuery s_ShowErrorsQuery = nullptr;
        bool s_IgnoreAllAsserts = false;

        // A report raised while a report is being built (its own formatting
        // failed) is delivered; deeper nesting would mean a loop, so from the
        // third level on the text goes out raw.
        int s_ReportDepth = 0;

        // The destructor lowers the depth on every return path, so an early return cannot leave it
        // raised.
        struct DepthGuard
        {
            DepthGuard() { ++s_ReportDepth; }
            ~DepthGuard() { --s_ReportDepth; }
        };

        void WriteLogLine(const char16_t* text);
    }

    namespace Detail
    {
        bool IsDebuggerAttached()
        {
            return Platform::IsDebuggerPresent();
        }
    }

    ReportHandler* SetReportHandler(ReportHandler* handler)
    {
        ReportHandler* previous = s_pReportHandler;
        s_pReportHandler = handler;
        return previous;
    }

    MessageService* SetMessageService(MessageService* service)
    {
        MessageService* previous = s_pMessageService;
        s_pMessageService = service;
        return previous;
    }

    File* SetLogFile(File* logFile)
    {
        File* previous = s_pLogFile;
        s_pLogFile = logFile;
        return previous;
    }

    void SetShowErrorsQuery(ShowErrorsQuery query)
    {
        s_ShowErrorsQuery = query;
    }

    namespace
    {
        void WriteLogLine(const char16_t* text)
        {
            if (s_pLogFile != nullptr)
            {
                // Passed as an argument and not as the format, so percent signs in a report are
                // written as they stand.
                s_pLogFile->WriteText(u"%s", text);
            }
        }
    }

    int ReportAssert(const char16_t* file, int line, const char16_t* text)
    {
        DepthGuard guard;
        if (s_pReportHandler != nullptr)
        {
            return s_pReportHandler->Report(file, line, text, true);
        }
        // The guard has already counted this call, so the outermost report sees 1 and the third
        // level sees 3. Nothing is formatted here, because a failing format could raise yet
        // another report.
        if (s_ReportDepth > 2)
        {
            Platform::OutputDebugString(text);
            return 0;
        }
        ReportText output;
        String::Format(output, u"assert! [%s]\n", text);
        DebugOutput(file, line, output.Get(), true);

        int answer = 0;
        // The flag silences only the message: the debug output and the log above still get every
        // assertion that comes this far.
        if (!s_IgnoreAllAsserts)
        {
            ReportText message;
            String::Format(message, u"Assert @ %s(%d)\n\n%s", file, line, text);
            answer = ShowReportMessage(message.Get(), u"Assert");
            if (answer == 1)
            {
                s_IgnoreAllAsserts = true;
            }
        }
        return answer;
    }

    int ReportErrorText(const char16_t* text)
    {
        DepthGuard guard;
        if (s_pReportHandler != nullptr)
        {
            s_pReportHandler->Report(u"", -1, text, true);
            // The handler's own answer is dropped here, unlike in ReportAssert and DebugPrintText.
            return 2;
        }
        DebugOutput(u"", -1, text, false);
        return ShowReportMessage(text, u"Error");
    }

    int DebugPrintText(const char16_t* file, int line, const char16_t* text)
    {
        DepthGuard guard;
        if (s_pReportHandler != nullptr)
        {
            return s_pReportHandler->Report(file, line, text, false);
        }
        DebugOutput(file, line, text, false);
        return 0;
    }

    void DebugOutput(const char16_t* file, int line, const char16_t* text, bool withLocation)
    {
        if (!withLocation)
        {
            Platform::OutputDebugString(text);
            WriteLogLine(text);
            return;
        }
        FixedString<256> path;
        NormalizePath(file, path);
        FixedString<256> location;
        String::Format(location, u"%s(%d)", path, line);
        ReportText output;
        // The location is padded on the right to 50 units so that the texts line up:
        // "src/a.cpp(12)" has 13 units and gets 37 blanks. A longer location is not cut by the
        // width and pushes its text to the right.
        String::Format(output, u"%-*s: %s", 50, location, text);
        Platform::OutputDebugString(output.Get());
        WriteLogLine(output.Get());
    }

    void NormalizePath(const char16_t* source, StringBuffer destination)
    {
        // A location is shown the way the operating system names files, so
        // a user can paste it: slashes between folders, each "name/../"
        // folded away, and a step out of the front dropped (a build names
        // its sources from its own folder). Either separator is taken.
        String::Copy(destination, source);
        char16_t* text = destination.m_Buffer;
        for (char16_t* p = text; *p != 0; ++p)
        {
            if (*p == u'\\')
            {
                *p = u'/';
            }
        }
        // Each pass removes the first "../" and searches again from the start, until none is left.
        // "a\b\..\c.cpp" becomes "a/b/../c.cpp", then "a/c.cpp"; "../../x.cpp" takes two passes to
        // become "x.cpp". Every pass shortens the text, so the loop ends.
        for (;;)
        {
            char16_t* step = nullptr;
            for (char16_t* p = text; *p != 0; ++p)
            {
                // The step must start the text or follow a slash, so a folder whose name merely
                // ends in two dots is kept. Testing p == text first avoids reading before the
                // buffer.
                if (p[0] == u'.' && p[1] == u'.' && p[2] == u'/' && (p == text || p[-1] == u'/'))
                {
                    step = p;
                    break;
                }
            }
            if (step == nullptr)
            {
                break;
            }
            char16_t* folder = step;
            if (step != text)
            {
                folder = step - 1;
                while (folder > text && folder[-1] != u'/')
                {
                    --folder;
                }
            }
            char16_t* rest = step + 3;
            char16_t* out = folder;
            // The ranges overlap, but the target lies before the source, so copying from front to
            // back is correct. The terminator is copied too and ends the loop.
            while ((*out++ = *rest++) != 0)
            {
            }
        }
    }

    int ShowReportMessage(const char16_t* text, const char16_t* caption)
    {
        // With no query installed, messages are shown.
        if (s_ShowErrorsQuery != nullptr && !s_ShowErrorsQuery())
        {
            return 0;
        }
        if (s_pMessageService == nullptr)
        {
            return 0;
        }
        // Works on a copy, since Replace edits in place and the caller's text is const.
        ReportText message(text);
        String::Replace(message, u"\n", u"\r\n");
        return s_pMessageService->Show(caption, message.Get());
    }

    const char16_t* GetSystemErrorString(unsigned errorCode)
    {
        // The one buffer is shared by all calls: the returned pointer stays valid, but the next
        // call overwrites its text, so copy it to keep it.
        static FixedString<1024> s_Text;
        char16_t systemText[1024];
        Platform::GetSystemErrorText(errorCode, systemText, 1024);
        String::Copy(s_Text, systemText);
        String::Replace(s_Text, u"\n", u"");
        String::Replace(s_Text, u"\r", u"");
        return s_Text.Get();
    }
}
