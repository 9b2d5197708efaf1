#pragma once
// A data folder for the screens' tests: the content set's definition files
// given, its string table (read into the string system for the folder's
// life), the brush sets the program holds while its screens exist and the
// window kit's "Common" look, in a fresh temporary folder on
// the core's data search; the game's window implementation installed over
// the folder's registry.

#include "Engine/String/StringSystem.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Window/WindowDefs.h"
#include "Game/Window/WindowImplForGS.h"
#include "Support/ContentSetBrushSets.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TestTextMeasurer.h"
#include "Support/WindowDataFolder.h"

#include <filesystem>
#include <initializer_list>
#include <string>

namespace Kvar::Test
{
    class ScreensDataFolder
    {
    public:
        explicit ScreensDataFolder(std::initializer_list<const char*> windowFiles)
        {
            const std::filesystem::path set = std::filesystem::path(KVAR_TEST_SOURCE_DIR) / "../samples/Game";
            data.AddFixture("Common.window");
            for (const char* name : windowFiles)
            {
                std::filesystem::copy_file(set / "Window" / name, data.Folder().Native(std::string("Window/") + name));
            }
            std::filesystem::create_directories(data.Folder().Native("String"));
            std::filesystem::copy_file(set / "String/English.str", data.Folder().Native("String/English.str"));
            {
                ScopedEnvironmentVariable language("KVAR_LANGUAGE", nullptr);
                g_StringSystem.Unload();
                g_StringSystem.Load();
            }
            impl.SetWindowDefs(&registry);
            impl.RegisterDefs();
        }
        ~ScreensDataFolder()
        {
            impl.UnregisterDefs();
            WindowImpl::Install(m_pPrevious);
            g_WindowPainter.Flush();
            g_StringSystem.Unload();
        }
        ScreensDataFolder(const ScreensDataFolder&) = delete;
        ScreensDataFolder& operator=(const ScreensDataFolder&) = delete;

        WindowDataFolder data;
        ContentSetBrushSets brushSets{data.Folder().Native()};
        TestTextMeasurer measurer{10, 16};
        WindowDefs registry;
        WindowImplForGS impl;

    private:
        WindowImpl* m_pPrevious = WindowImpl::Install(&impl);
    };
}
