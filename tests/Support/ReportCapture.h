#pragma once
// Captures every report while it lives. Tests take the reports they expect
// (by text) and the capture fails the test at its end if any other remains,
// so a test states both what must be reported and that nothing else was.

#include "Engine/Debug/Report.h"

#include <string>
#include <vector>

namespace Kvar::Test
{
    struct CapturedReport
    {
        std::u16string file;
        int line;
        std::u16string text;
        bool isError;
    };

    class ReportCapture : public ReportHandler
    {
    public:
        ReportCapture();
        ~ReportCapture();
        ReportCapture(const ReportCapture&) = delete;
        ReportCapture& operator=(const ReportCapture&) = delete;

        int Report(const char16_t* file, int line, const char16_t* text, bool isError) override;

        // Removes and returns every report so far.
        std::vector<CapturedReport> TakeAll();
        // Removes the reports so far and returns their texts in order.
        std::vector<std::u16string> TakeTexts();
        // Expects exactly these texts, in order, since the last take.
        void Expect(std::initializer_list<std::u16string> texts);
        // Removes the reports so far and returns their texts, a read
        // failure's without where the read stood (see WithoutWhere).
        std::vector<std::u16string> TakeWhats();
        // Expect for tests of what failed, not where: compares TakeWhats().
        void ExpectWhat(std::initializer_list<std::u16string> texts);
        void ExpectNone();
        size_t Count() const { return m_Reports.size(); }

    private:
        ReportHandler* m_pPrevious;
        std::vector<CapturedReport> m_Reports;
    };

    // A read failure's report as what failed alone, ended by a line break:
    // the file, label, line or key and offset that follow it are cut. Other
    // reports (a missing label among them, which is all "where") stay whole.
    std::u16string WithoutWhere(const std::u16string& text);

    // Printable UTF-8 of a 16-bit text, for assertion messages.
    std::string Narrow(const std::u16string& text);
}
