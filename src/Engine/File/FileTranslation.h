#pragma once

namespace Kvar
{
    // The numbers are those of the archive forms (0 text, 1 binary), so a
    // form selects its translation directly.
    enum class FileTranslation : int
    {
        // UTF-8 on disk, UTF-16 in memory, CR LF on disk for each line feed;
        // a written file starts with a byte-order mark.
        Text = 0,
        Binary = 1,
    };
}
