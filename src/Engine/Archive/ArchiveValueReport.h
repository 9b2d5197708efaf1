#pragma once
// Reports on a value that was read whole but is odd, or that its reader
// changed (a repair, such as a mass raised to the least one): said as a
// failed read is, with where the read stands in a file (the file, the line
// number, the label and the line; or the file, the key and the byte offset),
// but the read goes on and does not fail. Call it right after the value's
// read, so that the place is the value's. A file form holds the report until
// the file closes and gives it only if the read did not fail: a file that
// fails is said by its failure alone.

namespace Kvar
{
    class Archive;

    namespace ArchiveValueReport
    {
        // text is a finished sentence without a line break.
        void Report(Archive& archive, const char16_t* label, const char16_t* text);

        // For a record's one key list: Report when reading and the value just
        // read is odd; writing says nothing (the record writes what it holds).
        template <class IO>
        void ReportIf(IO& io, bool isOdd, const char16_t* label, const char16_t* text)
        {
            if constexpr (IO::IS_READING)
            {
                if (isOdd)
                {
                    Report(io.GetArchive(), label, text);
                }
            }
        }
    }
}
