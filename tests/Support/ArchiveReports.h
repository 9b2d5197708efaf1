#pragma once
// The texts of the archive reports that say where a read stands, for tests
// that expect them.

#include "Engine/Platform/TextConversion.h"
#include "Support/ShownPath.h"

#include <string>

namespace Kvar::Test
{
    // A failure of a text file read: what failed, then the file, the label,
    // the line number and the line as read (line feed included).
    inline std::u16string TextReadFailure(const std::u16string& what, const std::u16string& path,
                                          const std::u16string& label, int lineNumber, const std::u16string& line)
    {
        return what + u"\n\nFile: " + ShownPath(path) + u"\nLabel: " + label + u"\nLine Number:" +
               Platform::ToUtf16(std::to_string(lineNumber).c_str()) + u"\nLine Contents:" + line + u"\n";
    }

    // A failure of a binary file read: what failed, the file, the key and
    // the byte offset of the value.
    inline std::u16string BinaryReadFailure(const std::u16string& what, const std::u16string& path,
                                            const std::u16string& key, long long offset)
    {
        return what + u"\n\nFile: " + ShownPath(path) + u"\nKey: " + key + u"\nByte Offset: " +
               Platform::ToUtf16(std::to_string(offset).c_str()) + u"\n";
    }

    // A file of no known form: its first bytes as shown (hexadecimal, or
    // that it is empty).
    inline std::u16string UnknownFormReport(const std::u16string& path, const std::u16string& shown)
    {
        return u"Could not detect if Archive File is Binary or Text: " + ShownPath(path) + u"\nIt starts with " + shown +
               u"; expected the line \"TXT\" (text, after a byte-order mark) or the bytes 42 49 4E 0A (\"BIN\" and "
               u"a line break, binary).\n";
    }

    inline std::u16string MissingLabelReport(const std::u16string& path, const std::u16string& label, int lineNumber,
                                             const std::u16string& line)
    {
        return TextReadFailure(u"Text FileArchive missing Label.", path, label, lineNumber, line);
    }
}
