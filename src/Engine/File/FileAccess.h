/*
 * Selects reading or writing for an open file; no value combines them.
 */
#pragma once

namespace Kvar
{
    enum class FileAccess : int
    {
        Read = 0,
        Write = 1,
    };
}
