#pragma once

namespace Kvar
{
    // The two file forms of an archive. The numbers are those of the tool,
    // of FileArchiveSystem and of FileTranslation, so a form selects its
    // file translation directly.
    enum class ArchiveForm : int
    {
        Unknown = -1,
        Text = 0,
        Binary = 1,
    };
}
