#pragma once
// Reads a hand-written text body (the file's header is added) into a record
// at the level of the file, as a definition record reads its parts. Returns
// whether the read came through without a failed state; reports are left to
// the test's capture.
//
//     EXPECT_FALSE(Kvar::Test::ReadTextBody(filter, "numOwnerships 0\r\n..."));

#include "Engine/Archive/Archivable.h"

#include <string>

namespace Kvar::Test
{
    inline const std::string TEXT_FILE_HEADER = "\xEF\xBB\xBFTXT\r\n";

    bool ReadTextBody(Archivable& record, const std::string& body);
    // Reads a whole file (header included) holding the object under the
    // label, expecting every byte to be consumed even where items were
    // dropped; gives whether the read failed. exactFloats as the record was
    // written (saved games write theirs exactly).
    bool ReadObjectDroppingItems(const std::string& bytes, Archivable& object, const char16_t* label,
                                 bool exactFloats = false);

    // The text file a record writes under the label, without the header.
    std::string WriteTextBody(Archivable& record, const char16_t* label);
}
