#pragma once
// One rendering dump of the debug tools: a text file in the user folder
// "Debug" that the next rendered frame's passes fill (the window painter
// writes its lines into it) and the end of that frame closes.

#include "Engine/String/FixedString.h"

namespace Kvar
{
    class File;

    class RenderingDump
    {
    public:
        explicit RenderingDump(const char16_t* fileName) : m_DumpFileName(fileName) {}
        ~RenderingDump();
        RenderingDump(const RenderingDump&) = delete;
        RenderingDump& operator=(const RenderingDump&) = delete;

        // Opens the file anew (an earlier one still open is closed first);
        // false when it did not open. path is its full path either way.
        bool Open(FixedString<260>& path);
        void Close();

        const char16_t* GetFileName() const { return m_DumpFileName; }
        // NULL when no dump waits for a frame.
        File* GetFile() const { return m_pDumpFile; }

    private:
        const char16_t* m_DumpFileName;
        File* m_pDumpFile = nullptr;
    };
}
