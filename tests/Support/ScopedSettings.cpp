/*
 * Makes sure the settings are set up, remembers the values of the listed indices and writes them
 * back at the end. It shuts the settings down only if it set them up itself, so a scope inside
 * another leaves the outer one's settings running.
 */
#include "Support/ScopedSettings.h"

#include "Engine/Core/Settings.h"
#include "Engine/DataStructures/Variant.h"
#include "Support/ReportCapture.h"

namespace Kvar::Test
{
    ScopedSettings::ScopedSettings(std::initializer_list<int> kept) : m_WasSetUp(g_Settings.IsSetUp())
    {
        if (!m_WasSetUp)
        {
            // A fresh user folder's settings file is made new, and says so:
            // that is this scope's business, not the test's.
            ReportCapture quiet;
            g_Settings.SetUp();
            // Emptied before quiet ends, because a capture that still holds reports fails the
            // test.
            quiet.TakeAll();
        }
        for (int index : kept)
        {
            Kept value{index, 0, 0.0f, false};
            switch (Settings::GetDataType(index))
            {
            case DataType::INT: value.intValue = g_Settings.GetInt(index); break;
            case DataType::FLOAT: value.floatValue = g_Settings.GetFloat(index); break;
            case DataType::BOOL: value.boolValue = g_Settings.GetBool(index); break;
            // Other data types are stored with zeros and skipped again by the destructor, so they
            // are not given back.
            default: break;
            }
            m_Kept.push_back(value);
        }
    }

    ScopedSettings::~ScopedSettings()
    {
        // Values go back while the settings are still set up, before any shutdown.
        for (const Kept& kept : m_Kept)
        {
            switch (Settings::GetDataType(kept.index))
            {
            case DataType::INT: g_Settings.SetInt(kept.index, kept.intValue); break;
            case DataType::FLOAT: g_Settings.SetFloat(kept.index, kept.floatValue); break;
            case DataType::BOOL: g_Settings.SetBool(kept.index, kept.boolValue); break;
            default: break;
            }
        }
        if (!m_WasSetUp)
        {
            ReportCapture quiet;
            g_Settings.ShutDown();
            quiet.TakeAll();
        }
    }
}
