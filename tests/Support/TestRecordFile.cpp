#include "Support/TestRecordFile.h"

#include "Engine/Archive/ArchiveForm.h"
#include "Support/ArchiveRoundTrip.h"

namespace Kvar::Test
{
    std::string RecordFileBody(Archivable& part, const char* entityType)
    {
        // The part written as a sub-object: the header line and the label
        // line go, and every line below loses one level of indentation.
        const std::string written = WriteArchiveFile(part, u"part", ArchiveForm::Text, false);
        std::string body = std::string("entityType \"") + entityType + "\"\r\n";
        size_t position = 0;
        int lineIndex = 0;
        while (position < written.size())
        {
            size_t end = written.find("\r\n", position);
            end = end == std::string::npos ? written.size() : end + 2;
            if (lineIndex >= 2)
            {
                const size_t start = written[position] == '\t' ? position + 1 : position;
                body.append(written, start, end - start);
            }
            position = end;
            ++lineIndex;
        }
        return body;
    }
}
