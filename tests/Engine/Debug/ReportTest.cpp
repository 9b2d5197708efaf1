/*
 * Checks how failed conditions and errors are reported, watching three outlets: text on standard
 * error, a capturing handler, and a message service whose answer steers later assertions. The
 * service, the settings query and descriptor 2 belong to the whole process, so each test that
 * swaps one puts the old state back. Path clean-up and system error texts are tested beside them
 * as plain string functions.
 */
#include "Engine/Debug/Report.h"

#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace Kvar
{
    namespace
    {
        // Runs a block with standard error redirected into a string.
        template <class Block>
        std::string CaptureStandardError(Block block)
        {
            // Anything buffered earlier has to leave before descriptor 2 is switched, or it would
            // end up in the captured text.
            std::fflush(stderr);
            // mkstemp writes the chosen name over the X characters, so the path must be a writable
            // array; unlink needs the same name later.
            char path[] = "/tmp/kvar-stderr-XXXXXX";
            const int fd = mkstemp(path);
            const int saved = dup(2);
            dup2(fd, 2);
            block();
            // Flushed while descriptor 2 still points at the file; any later, the rest of the
            // block's text would go to the real standard error.
            std::fflush(stderr);
            dup2(saved, 2);
            close(saved);
            std::string text;
            // Descriptors 2 and fd share one file offset, which now stands behind the written
            // text, so reading from there would find nothing.
            lseek(fd, 0, SEEK_SET);
            char buffer[4096];
            ssize_t n;
            while ((n = read(fd, buffer, sizeof(buffer))) > 0)
            {
                text.append(buffer, size_t(n));
            }
            close(fd);
            unlink(path);
            return text;
        }

        class RecordingService : public MessageService
        {
        public:
            int Show(const char16_t* caption, const char16_t* text) override
            {
                shown.push_back({caption, text});
                return answer;
            }
            std::vector<std::pair<std::u16string, std::u16string>> shown;
            int answer = 0;
        };

        // Installs a service for the length of a scope. SetMessageService returns the one it
        // replaces, which the destructor puts back; the service has to be declared first so that
        // it outlives its installation.
        struct ScopedService
        {
            explicit ScopedService(MessageService* service) : previous(SetMessageService(service)) {}
            ~ScopedService() { SetMessageService(previous); }
            MessageService* previous;
        };
    }

    TEST(Report, FailedVerifyWritesTheLocatedLineToStandardError)
    {
        // The number is that of the line right below, where Verify stands, so nothing may be put
        // between the two.
        const int line = __LINE__ + 1;
        const std::string output = CaptureStandardError([] { Verify(1 + 1 == 3); });
        char location[256];
        std::snprintf(location, sizeof(location), "tests/Engine/Debug/ReportTest.cpp(%d)", line);
        char expected[512];
        // The location is padded on the right to 50 characters: the path's 33 and a three-digit
        // line in brackets make 38, so 12 spaces follow before the colon.
        std::snprintf(expected, sizeof(expected), "%-50s: assert! [1 + 1 == 3]\n", location);
        EXPECT_EQ(expected, output);
    }

    TEST(Report, VerifyReturnsItsConditionAndIsSilentWhenTrue)
    {
        Kvar::Test::ReportCapture capture;
        EXPECT_TRUE(Verify(2 > 1));
        capture.ExpectNone();
        EXPECT_FALSE(Verify(2 < 1));
        const auto reports = capture.TakeAll();
        ASSERT_EQ(1u, reports.size());
        EXPECT_EQ(u"2 < 1", reports[0].text);
        EXPECT_TRUE(reports[0].isError);
        EXPECT_EQ(u"tests/Engine/Debug/ReportTest.cpp", reports[0].file);
    }

    TEST(Report, ErrorsHaveNoLocationAndNoAddedLineBreak)
    {
        const std::string output = CaptureStandardError([] { ReportError(u"Failed to find %s (%d)", u"x.mesh", 3); });
        EXPECT_EQ("Failed to find x.mesh (3)", output);
    }

    TEST(Report, HandlerTakesErrorsAndPrintsWithTheirKind)
    {
        Kvar::Test::ReportCapture capture;
        EXPECT_EQ(2, ReportError(u"bad %d\n", 7));
        KVAR_DEBUG_PRINT(u"note %s\n", u"n");
        const auto reports = capture.TakeAll();
        ASSERT_EQ(2u, reports.size());
        EXPECT_EQ(u"bad 7\n", reports[0].text);
        EXPECT_EQ(u"", reports[0].file);
        EXPECT_EQ(-1, reports[0].line);
        EXPECT_TRUE(reports[0].isError);
        EXPECT_EQ(u"note n\n", reports[1].text);
        EXPECT_FALSE(reports[1].isError);
    }

    TEST(Report, FormattedErrorReportsItsTextLiterally)
    {
        Kvar::Test::ReportCapture capture;
        ReportFormattedError(u"Failed to Open File: '%s'\n", u"100%s done.txt");
        capture.Expect({u"Failed to Open File: '100%s done.txt'\n"});
    }

    TEST(Report, LongTextsAreCutTo1999UnitsWithOneMoreReport)
    {
        Kvar::Test::ReportCapture capture;
        const std::u16string text(2100, u'x');
        ReportError(u"%s", text.c_str());
        const auto reports = capture.TakeAll();
        ASSERT_EQ(2u, reports.size());
        // The notice about the cut arrives before the text it is about, which has lost 101 of its
        // 2100 units.
        EXPECT_EQ(u"! FAILED( hr )", reports[0].text);
        EXPECT_EQ(std::u16string(1999, u'x'), reports[1].text);
    }

    TEST(Report, MessageServiceRules)
    {
        RecordingService service;
        ScopedService scoped(&service);
        CaptureStandardError([&] {
            ReportError(u"line one\nline two\n");
            service.answer = 1;
            Verify(false);
            // With the answer back at 0, the silence of the second Verify can only come from the
            // remembered 1.
            service.answer = 0;
            Verify(false);
            ReportError(u"again");
        });
        ASSERT_EQ(3u, service.shown.size());
        EXPECT_EQ(u"Error", service.shown[0].first);
        EXPECT_EQ(u"line one\r\nline two\r\n", service.shown[0].second);
        EXPECT_EQ(u"Assert", service.shown[1].first);
        EXPECT_EQ(0u, service.shown[1].second.find(u"Assert @ tests/Engine/Debug/ReportTest.cpp("));
        EXPECT_NE(std::u16string::npos, service.shown[1].second.find(u")\r\n\r\nfalse"));
        // After the answer 1 assertions no longer ask; errors still do.
        EXPECT_EQ(u"Error", service.shown[2].first);
        EXPECT_EQ(u"again", service.shown[2].second);
    }

    TEST(Report, ShowErrorsSettingSilencesTheMessageService)
    {
        RecordingService service;
        ScopedService scoped(&service);
        SetShowErrorsQuery([] { return false; });
        CaptureStandardError([] { ReportError(u"quiet"); });
        SetShowErrorsQuery(nullptr);
        EXPECT_TRUE(service.shown.empty());
    }

    TEST(Report, NormalizePath)
    {
        struct Case
        {
            const char16_t* source;
            const char16_t* expected;
        };
        // Each ".." takes away one folder to its left and is dropped if none remains.
        // "A\\B\\C\\D\\../../E.h" loses D and C and gives "A/B/E.h"; in "A/../../E.h" the second
        // ".." finds nothing, and "E.h" is left.
        const Case cases[] = {
            {u"X:\\Src\\GS\\Entity\\../Window/Frame.h", u"X:/Src/GS/Window/Frame.h"},
            {u"src/Engine/File.cpp", u"src/Engine/File.cpp"},
            {u"src\\Engine\\File.cpp", u"src/Engine/File.cpp"},
            {u"A\\B\\C\\D\\../../E.h", u"A/B/E.h"},
            {u"A/../../E.h", u"E.h"},
            {u"../../src/Engine/List.h", u"src/Engine/List.h"},
            {u"", u""},
        };
        for (const Case& c : cases)
        {
            FixedString<256> result;
            NormalizePath(c.source, result);
            EXPECT_EQ(std::u16string(c.expected), std::u16string(result.Get())) << Kvar::Test::Narrow(c.source);
        }
    }

    TEST(Report, SystemErrorStringHasNoLineBreaks)
    {
        const std::u16string text = GetSystemErrorString(2);
        // The wording belongs to the system, so the test pins no more than that there is a text
        // and that it stays on one line.
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(std::u16string::npos, text.find_first_of(u"\r\n"));
    }
}
