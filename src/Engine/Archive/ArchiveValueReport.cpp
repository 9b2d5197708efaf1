/*
 * Passes a remark on an odd value to whichever file form is being read, which holds it, or reports
 * it at once for any other kind of archive.
 */
#include "Engine/Archive/ArchiveValueReport.h"

#include "Engine/Archive/BinaryFileArchive.h"
#include "Engine/Archive/TextFileArchive.h"
#include "Engine/Debug/Report.h"

namespace Kvar::ArchiveValueReport
{
    void Report(Archive& archive, const char16_t* label, const char16_t* text)
    {
        // Once a read has failed, later values may be leftovers, so nothing is said about them.
        if (archive.HasReadFailed())
        {
            return;
        }
        // Only the file forms know a place a user can go to.
        if (auto* textFile = dynamic_cast<TextFileArchive*>(&archive))
        {
            textFile->HoldValueReport(label, text);
        }
        else if (auto* binaryFile = dynamic_cast<BinaryFileArchive*>(&archive))
        {
            binaryFile->HoldValueReport(label, text);
        }
        else
        {
            ReportError(u"%s\n\nKey: %s\n", text, label);
        }
    }
}
