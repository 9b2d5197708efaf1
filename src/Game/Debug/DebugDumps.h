#pragma once
// The debug tools' dumps: the state of a system written for a developer to
// a text file in the user folder "Debug" (UTF-8 with a byte-order mark and
// CR LF line ends), or for the meshes to the debug output. Each reports its
// outcome as a system line of the chat: "Dumped: <path>" or the dump's
// failure line. The file names are fixed; a path reaches a line only as an
// argument.
//
// Three dumps do not write at once: they open a file that the next frame's
// passes fill through the window painter ("Dump-IconRendering.txt" during
// the main view's icon passes, "Dump-IconOverlayRendering.txt" during its
// overlay pass, "Dump-WindowRendering.txt" during the HUD's window pass);
// the end of that frame closes them.

#include "Engine/String/FixedString.h"
#include "Game/Debug/RenderingDump.h"

namespace Kvar
{
    class FileTexture;
    class File;
    class Galaxy;
    class GameWatchedFiles;
    class HudChatLines;

    class DebugDumps
    {
    public:
        enum class Rendering : int
        {
            Icon,
            IconOverlay,
            Window,
            Count,
        };

        DebugDumps() = default;
        DebugDumps(const DebugDumps&) = delete;
        DebugDumps& operator=(const DebugDumps&) = delete;

        // NULL: the lines go nowhere.
        void SetChat(HudChatLines* chat) { m_pChat = chat; }
        // The galaxy whose visible meshes the texture dump lists (NULL:
        // none).
        void SetGalaxy(const Galaxy* galaxy) { m_pGalaxy = galaxy; }

        // "%s : %.2f mb" per mesh and the total, to the debug output.
        void DumpMeshes() const;
        // The system keeps no memory statistics: "Memory Dump Failed!" and
        // no file.
        void DumpMemory() const;
        // "Dump-WatchedFiles.txt"; "Watched Files Dump Failed!" when the
        // table is off or the file does not open.
        void DumpWatchedFiles(GameWatchedFiles& files) const;
        // "Dump-Textures.txt": the visible meshes' textures, then every
        // loaded file texture; "Textures Dump Failed!" when it does not open.
        void DumpTextures() const;

        // Opens the rendering dump for the next frame and posts
        // "Dumped: <path>" (a file that did not open is the file layer's
        // report, and the frame then writes nothing).
        void RequestRenderingDump(Rendering which);
        RenderingDump& GetRenderingDump(Rendering which) { return m_RenderingDumps[int(which)]; }
        // The end of a rendered frame (and the game's shut-down).
        void CloseRenderingDumps();

        // The "Debug" user folder's path joined with the name; empty when
        // it does not fit.
        static FixedString<260> GetDumpPath(const char16_t* fileName);
        // One texture's line of the texture dump.
        static void WriteTextureLine(File& file, FileTexture& texture);
        // "<mesh> ->" and the textures of each material of every entity the
        // main camera's latest pass saw, in the potentially visible order.
        static void WriteVisibleMeshTextures(File& file, const Galaxy& galaxy);

    private:
        void Post(const char16_t* text) const;
        // The path as the format's one argument.
        void Post(const char16_t* format, const char16_t* path) const;

        HudChatLines* m_pChat = nullptr;
        const Galaxy* m_pGalaxy = nullptr;
        RenderingDump m_RenderingDumps[int(Rendering::Count)] = {RenderingDump(u"Dump-IconRendering.txt"),
                                                                 RenderingDump(u"Dump-IconOverlayRendering.txt"),
                                                                 RenderingDump(u"Dump-WindowRendering.txt")};
    };
}
