#include "Support/TestDefinitions.h"

#include "Engine/Debug/Verify.h"

#include <utility>

namespace Kvar::Test
{
    TestDefinitions::TestDefinitions() { m_DataFiles.AddSearchPath(m_Folder.Path().c_str()); }

    TestDefinitions::~TestDefinitions()
    {
        if (m_IsLoaded)
        {
            g_EntitySystem = m_pPreviousSystem;
            m_System.UnloadAll();
        }
        // Newest first, so that a type registered twice gets its first entry back.
        for (auto replaced = m_Replaced.rbegin(); replaced != m_Replaced.rend(); ++replaced)
        {
            EntityClassFactory::Replace(replaced->type, replaced->row);
            EntityDefFactory::Replace(replaced->type, replaced->create);
        }
    }

    void TestDefinitions::Remember(EntityType::Enum type, const EntityClassFactory::Row* row,
                                   EntityDefFactory::CreateFunction create)
    {
        m_Replaced.push_back({type, row, create});
    }

    void TestDefinitions::Add(const std::string& name, const std::string& body)
    {
        const std::string fileName = name + ".entity";
        m_Folder.WriteBytes("GameInfo/" + fileName, "\xEF\xBB\xBFTXT\r\n" + body);
        m_FileNames.push_back(fileName);
    }

    void TestDefinitions::Load()
    {
        if (!Verify(!m_IsLoaded))
        {
            return;
        }
        std::string manifest = "\xEF\xBB\xBFTXT\r\nentityNameCount " + std::to_string(m_FileNames.size()) + "\r\n";
        for (const std::string& fileName : m_FileNames)
        {
            manifest += "entityName \"" + fileName + "\"\r\n";
        }
        m_Folder.WriteBytes("entity.manifest", manifest);
        // As in the game, the system is the global one while it loads: the
        // reference entities look definitions up as they are built.
        m_pPreviousSystem = std::exchange(g_EntitySystem, &m_System);
        m_System.LoadAll();
        m_IsLoaded = true;
    }
}
