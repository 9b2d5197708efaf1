#pragma once
// Where the user's own files live. The user's local application data folder
// is $XDG_DATA_HOME, else $HOME/.local/share; the environment variable
// KVAR_USER_DATA_ROOT replaces both, so that tests and portable setups never
// write into a real home.

#include "Engine/String/StringBuffer.h"

namespace Kvar::Platform
{
    // The folder in the system's form, without a closing backslash. With
    // create, missing levels are made. False when no folder is configured or
    // it does not exist (dest is then empty or holds the unusable path).
    bool GetLocalAppDataFolder(StringBuffer dest, bool create);
}
