/*
 * Takes the place of the report handler while it lives and stores what is reported in m_Reports.
 * The Take methods empty that store and the Expect methods compare what they took, so a report
 * counts once, and whatever is still stored at the end fails the test. The What variants first cut
 * the place of a read failure from the text.
 */
#include "Support/ReportCapture.h"

#include "Engine/Platform/TextConversion.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    ReportCapture::ReportCapture()
        : m_pPrevious(SetReportHandler(this))
    {
    }

    ReportCapture::~ReportCapture()
    {
        // The earlier handler goes back first: a report raised while the leftovers are printed
        // would otherwise grow m_Reports under the loop.
        SetReportHandler(m_pPrevious);
        for (const CapturedReport& report : m_Reports)
        {
            ADD_FAILURE() << "unexpected report: " << Narrow(report.text) << " at " << Narrow(report.file) << "("
                          << report.line << ")";
        }
    }

    int ReportCapture::Report(const char16_t* file, int line, const char16_t* text, bool isError)
    {
        m_Reports.push_back({file, line, text, isError});
        return 0;
    }

    std::vector<CapturedReport> ReportCapture::TakeAll()
    {
        std::vector<CapturedReport> reports;
        // The swap leaves m_Reports empty, so later reports start a new list.
        reports.swap(m_Reports);
        return reports;
    }

    std::vector<std::u16string> ReportCapture::TakeTexts()
    {
        std::vector<std::u16string> texts;
        for (const CapturedReport& report : TakeAll())
        {
            texts.push_back(report.text);
        }
        return texts;
    }

    void ReportCapture::Expect(std::initializer_list<std::u16string> texts)
    {
        const std::vector<std::u16string> expected(texts);
        // The reports are gone even when the comparison fails, so the destructor does not complain
        // about them again.
        const std::vector<std::u16string> actual = TakeTexts();
        std::string expectedText, actualText;
        for (const auto& t : expected) expectedText += "\n  " + Narrow(t);
        for (const auto& t : actual) actualText += "\n  " + Narrow(t);
        EXPECT_EQ(expected, actual) << "expected reports:" << expectedText << "\nactual reports:" << actualText;
    }

    std::vector<std::u16string> ReportCapture::TakeWhats()
    {
        std::vector<std::u16string> texts;
        for (const CapturedReport& report : TakeAll())
        {
            texts.push_back(WithoutWhere(report.text));
        }
        return texts;
    }

    void ReportCapture::ExpectWhat(std::initializer_list<std::u16string> texts)
    {
        const std::vector<std::u16string> expected(texts);
        const std::vector<std::u16string> actual = TakeWhats();
        std::string expectedText, actualText;
        for (const auto& t : expected) expectedText += "\n  " + Narrow(t);
        for (const auto& t : actual) actualText += "\n  " + Narrow(t);
        EXPECT_EQ(expected, actual) << "expected reports:" << expectedText << "\nactual reports:" << actualText;
    }

    std::u16string WithoutWhere(const std::u16string& text)
    {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (text.rfind(u"Text FileArchive missing Label.", 0) == 0)
        {
            return text;
        }
        const size_t where = text.find(u"\n\nFile: ");
        // A "File:" paragraph counts as the place only if a line number or byte offset follows it.
        // "Bad value\n\nFile: a\nLine Number: 3" becomes "Bad value\n"; without the last line it
        // stays whole.
        if (where == std::u16string::npos ||
            (text.find(u"\nLine Number:", where) == std::u16string::npos &&
             text.find(u"\nByte Offset: ", where) == std::u16string::npos))
        {
            return text;
        }
        return text.substr(0, where) + u"\n";
    }

    void ReportCapture::ExpectNone()
    {
        // This also takes the reports, so a failure here is not repeated at the end.
        Expect({});
    }

    std::string Narrow(const std::u16string& text)
    {
        return Platform::ToUtf8(text.c_str());
    }
}
