#pragma once
// The system names files the way the game's data was authored: UTF-16 text
// with backslashes between folders ("..\..\DataSource\Mesh\Ship.mesh"), on a
// file system that ignores case. The operating system here wants UTF-8 with
// slashes and compares names exactly. Every platform call that takes a path
// goes through these two functions, so the rest of the code base keeps its
// backslashes; a report that names a file shows it through ShowPath, in the
// operating system's form, so that a user can paste it.
//
// A backslash is always a separator: a file whose name contains one cannot be
// reached through the system.

#include "Engine/String/StringBuffer.h"

#include <string>

namespace Kvar::Platform
{
    // The path in the operating system's form, name by name as given.
    std::string ToNativePath(const char16_t* path);

    // The path in the operating system's form, with every name that does not
    // exist as written replaced by the entry of its folder that matches it
    // when case is ignored (ASCII letters; the first such entry in byte order
    // when several do). Names that match nothing stay as given, so the result
    // also serves to create a file or folder whose parents exist in some case.
    std::string ResolveNativePath(const char16_t* path);

    // ResolveNativePath for every folder of the path; the last name stays as
    // given. For names a new file takes: "SAMPLE.bin" beside "sample.bin" is
    // another file, and must not become that one.
    std::string ResolveNativeFolders(const char16_t* path);

    // ResolveNativePath of a path already in the operating system's form.
    std::string ResolveNative(const std::string& nativePath);

    // A path of the operating system in the system's form; false when it did
    // not fit (dest then holds what fitted).
    bool FromNativePath(const char* nativePath, StringBuffer dest);

    // The path as a report shows it: the operating system's separators, the
    // names as given (nothing resolved). A path too long for dest is cut.
    void ShowPath(const char16_t* path, StringBuffer dest);
}
