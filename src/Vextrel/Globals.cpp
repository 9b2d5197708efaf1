// Every global object of the program is defined here, in the order in which
// it must be constructed; C++ constructs them in this order and destroys them
// in reverse. Libraries only declare them (extern), so no library code runs
// before main. The tool and every test program link this one file.

#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Time/TimeSystem.h"

namespace Kvar
{
    Directories g_Directories;
    FileSystem g_FileSystem;
    TimeSystem g_TimeSystem;
}
