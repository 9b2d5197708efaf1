#pragma once
// The round trip every record passes, in both file forms: write the record,
// read the file into a fresh default record, write that again. The two files
// must be byte for byte equal, their read checksums equal, every byte of each
// read, no read or write failed; and the trace of a write must make the same
// calls as the trace of a read (the first differing label is named).
//
//     TEST(Weapon, RoundTrip)
//     {
//         Kvar::Test::ReportCapture capture;
//         Weapon weapon = MakeSampleWeapon();
//         Kvar::Test::ExpectArchiveRoundTrip(weapon, u"Weapon");
//     }
//
// Non-exact text rounds floats to six decimals: the first text file already
// holds the rounded values, so the second write still gives the same bytes.

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/ArchiveForm.h"

#include <cstdint>
#include <string>

namespace Kvar::Test
{
    struct ArchiveFile
    {
        std::string bytes;
        uint32_t readCheckSum = 0;
    };

    // Writes the object under the label into a file of the form and returns its bytes.
    std::string WriteArchiveFile(Archivable& object, const char16_t* label, ArchiveForm form, bool exactFloats);
    // Reads bytes (a whole file, header included) into the object under the
    // label; returns the read checksum. Expects no failed read and every byte read.
    uint32_t ReadArchiveFile(const std::string& bytes, Archivable& object, const char16_t* label, bool exactFloats);

    void ExpectArchiveRoundTripPass(Archivable& original, Archivable& fresh, Archivable& again, const char16_t* label,
                                    ArchiveForm form, bool exactFloats);
    void ExpectSameTrace(Archivable& written, Archivable& read);

    template <class Record>
    void ExpectArchiveRoundTrip(Record& original, const char16_t* label, bool exactFloats = false)
    {
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            Record fresh;
            Record again;
            ExpectArchiveRoundTripPass(original, fresh, again, label, form, exactFloats);
        }
        Record traced;
        ExpectSameTrace(original, traced);
    }
}
