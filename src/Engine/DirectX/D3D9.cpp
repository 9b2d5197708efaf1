#include "Engine/DirectX/D3D9.h"

#include "Engine/Debug/Report.h"
#include "Engine/DirectX/D3D9DeviceChangeCallback.h"
#include "Engine/DirectX/D3D9RenderCallback.h"
#include "Engine/DirectX/GraphicsDeviceFactory.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/FileOperations.h"
#include "Engine/String/String.h"

namespace Kvar
{
    namespace
    {
        struct FormatInfo
        {
            int code;
            const char16_t* name;
            int bitsPerChannel;
        };

        constexpr FormatInfo FORMATS[] = {
            {1, u"R8G8B8", 8},        {2, u"A8R8G8B8", 8},        {3, u"X8R8G8B8", 8},      {4, u"R5G6B5", 5},
            {5, u"X1R5G5B5", 5},      {6, u"A1R5G5B5", 5},        {7, u"A4R4G4B4", 4},      {8, u"R3G3B2", 2},
            {10, u"A8R3G3B2", 2},     {11, u"X4R4G4B4", 4},       {12, u"A2B10G10R10", 10}, {13, u"A8B8G8R8", 8},
            {16, u"A2R10G10B10", 10}, {17, u"A16B16G16R16", 16},  {33, u"DXT1", 0},         {34, u"DXT2", 0},
            {35, u"DXT3", 0},         {36, u"DXT4", 0},           {37, u"DXT5", 0},         {38, u"D16_LOCKABLE", 0},
            {39, u"D32", 0},          {40, u"D15S1", 0},          {41, u"D24S8", 0},        {42, u"D24X8", 0},
            {43, u"D24X4S4", 0},      {44, u"D16", 0},            {45, u"D32F_LOCKABLE", 0}, {46, u"D24FS8", 0},
        };

        const FormatInfo* FindFormat(int format)
        {
            for (const FormatInfo& info : FORMATS)
            {
                if (info.code == format)
                {
                    return &info;
                }
            }
            return nullptr;
        }

        constexpr const char16_t* MULTISAMPLE_TYPE_NAMES[] = {
            u"IDSMultisampleNone",          u"IDSMultisampleNonmaskable",     u"IDSMultisampleTwoSamples",
            u"IDSMultisampleThreeSamples",  u"IDSMultisampleFourSamples",     u"IDSMultisampleFiveSamples",
            u"IDSMultisampleSixSamples",    u"IDSMultisampleSevenSamples",    u"IDSMultisampleEightSamples",
            u"IDSMultisampleNineSamples",   u"IDSMultisampleTenSamples",      u"IDSMultisampleElevenSamples",
            u"IDSMultisampleTwelveSamples", u"IDSMultisampleThirteenSamples", u"IDSMultisampleFourteenSamples",
            u"IDSMultisampleFifteenSamples", u"IDSMultisampleSixteenSamples",
        };

        bool s_HasReportedDeviceResult = false;
    }

    D3D9::D3D9()
        : m_pFactory(&NoGraphicsDeviceFactory::Get())
    {
    }

    D3D9::D3D9(GraphicsDeviceFactory& factory)
        : m_pFactory(&factory)
    {
    }

    D3D9::~D3D9()
    {
        ReleaseDevice();
    }

    bool D3D9::CreateDevice()
    {
        if (m_pDevice != nullptr)
        {
            return true;
        }
        m_pDevice = m_pFactory->CreateDevice(m_CurrentSettings);
        if (m_pDevice == nullptr)
        {
            return false;
        }
        m_NeedsDevice = false;
        CreateDeviceObjects();
        ResetDeviceObjects();
        return true;
    }

    void D3D9::ReleaseDevice()
    {
        if (m_pDevice == nullptr)
        {
            return;
        }
        DestroyDeviceObjects();
        m_pFactory->ReleaseDevice(m_pDevice);
        m_pDevice = nullptr;
    }

    void D3D9::ApplyPendingSettings()
    {
        if (!m_IsSettingsChangePending)
        {
            return;
        }
        m_IsSettingsChangePending = false;
        // With a device the best match among the adapters' modes would be
        // chosen (display-mode lists); without, the request is the match.
        DeviceSettings chosen;
        chosen.adapterOrdinal = m_PreferredSettings.adapterOrdinal;
        chosen.windowed = m_PreferredSettings.windowed;
        chosen.backBufferWidth =
            m_PreferredSettings.windowed ? m_PreferredSettings.windowedWidth : m_PreferredSettings.fullScreenWidth;
        chosen.backBufferHeight =
            m_PreferredSettings.windowed ? m_PreferredSettings.windowedHeight : m_PreferredSettings.fullScreenHeight;
        chosen.fullScreenRefreshRate = m_PreferredSettings.windowed ? 0 : m_PreferredSettings.refreshRate;
        chosen.multiSampleType = m_PreferredSettings.multiSampleType;
        m_ClipCursorInFullScreen = m_PreferredSettings.clipCursorInFullScreen;
        m_UseDeviceCursor = !m_PreferredSettings.useSystemCursor;
        ChangeDevice(chosen, false);
    }

    bool D3D9::ChangeDevice(const DeviceSettings& settings, bool force)
    {
        const DeviceSettings old = m_CurrentSettings;
        m_CurrentSettings = settings;
        m_CurrentSettings.deviceWindow = m_MainWindow;
        if (m_CurrentSettings == old && !force)
        {
            return true;
        }
        ++m_ChangingDeviceCount;
        Verify(m_ChangingDeviceCount >= 0);
        // The window's styles and size follow the settings, and a device
        // whose adapter, type or behaviour is unchanged is reset, any other
        // released and made again by the next frame. With no device there is
        // nothing to reset: the layer only notes that it needs one.
        if (m_pDevice == nullptr)
        {
            DestroyDeviceObjects();
            m_NeedsDevice = true;
        }
        --m_ChangingDeviceCount;
        Verify(m_ChangingDeviceCount >= 0);
        return true;
    }

    void D3D9::RenderFrame()
    {
        ApplyPendingSettings();
        if (m_pDevice == nullptr && m_NeedsDevice)
        {
            CreateDevice();
        }
        if (m_pDevice == nullptr || m_NeedsDevice)
        {
            return;
        }
        if (m_IsMinimized || m_IsSizing || m_IsInactive || m_ChangingDeviceCount > 0)
        {
            return;
        }
        if (m_pRenderCallback != nullptr)
        {
            m_pRenderCallback->OnFrame(0.0f);
        }
    }

    void D3D9::ForceRender()
    {
        VerifyText(!m_IsWithinForceRender, u"!internalState.isWithinForceRender");
        m_IsWithinForceRender = true;
        RenderFrame();
        m_IsWithinForceRender = false;
    }

    void D3D9::RegisterDeviceChangeCallback(D3D9DeviceChangeCallback* callback)
    {
        if (!Verify(callback != NULL))
        {
            return;
        }
        if (!VerifyText(m_Callbacks.Size() < MAX_CALLBACK_COUNT, u"m_CurrentSize < MAX_SIZE"))
        {
            return;
        }
        m_Callbacks.Add(callback);
        if (m_pDevice != nullptr)
        {
            callback->OnDeviceCreated();
            callback->OnDeviceReset();
        }
    }

    void D3D9::UnregisterDeviceChangeCallback(D3D9DeviceChangeCallback* callback)
    {
        m_Callbacks.Remove(callback);
    }

    void D3D9::CreateDeviceObjects()
    {
        if (m_AreDeviceObjectsCreated)
        {
            return;
        }
        m_AreDeviceObjectsCreated = true;
        for (D3D9DeviceChangeCallback* callback : m_Callbacks)
        {
            callback->OnDeviceCreated();
        }
    }

    void D3D9::ResetDeviceObjects()
    {
        VerifyText(!m_AreDeviceObjectsReset, u"!internalState.areDeviceObjectsReset");
        for (D3D9DeviceChangeCallback* callback : m_Callbacks)
        {
            callback->OnDeviceReset();
        }
        m_AreDeviceObjectsReset = true;
    }

    void D3D9::LoseDeviceObjects()
    {
        if (!m_AreDeviceObjectsReset)
        {
            return;
        }
        m_AreDeviceObjectsReset = false;
        for (D3D9DeviceChangeCallback* callback : m_Callbacks)
        {
            callback->OnDeviceLost();
        }
    }

    void D3D9::DestroyDeviceObjects()
    {
        LoseDeviceObjects();
        if (!m_AreDeviceObjectsCreated)
        {
            return;
        }
        m_AreDeviceObjectsCreated = false;
        for (D3D9DeviceChangeCallback* callback : m_Callbacks)
        {
            callback->OnDeviceDestroyed();
        }
    }

    void D3D9::RequestScreenShot(const char16_t* name)
    {
        m_IsScreenShotPending = true;
        if (name == nullptr)
        {
            return;
        }
        FixedString<260> fileName;
        String::Format(fileName, u"%s.bmp", name);
        FileSystem::MakePath(m_ScreenShotPath, g_Directories.GetPath(Directories::Index::ScreenShot).Get(),
                             fileName.Get());
        m_IsScreenShotNamed = true;
    }

    FixedString<260> D3D9::FindFreeScreenShotPath(const char16_t* folder)
    {
        FixedString<260> path;
        for (;;)
        {
            FixedString<64> fileName;
            String::Format(fileName, u"ScreenShot_%d.bmp", m_ScreenShotCounter++);
            FileSystem::MakePath(path, folder, fileName.Get());
            FindData data;
            if (!Platform::GetFindData(path.Get(), data) || data.m_Kind == FindData::Kind::Folder)
            {
                return path;
            }
        }
    }

    const char16_t* D3D9::FormatToText(int format)
    {
        const FormatInfo* info = FindFormat(format);
        return info != nullptr ? info->name : u"???";
    }

    int D3D9::GetColorChannelBits(int format)
    {
        const FormatInfo* info = FindFormat(format);
        return info != nullptr ? info->bitsPerChannel : 0;
    }

    int D3D9::GetBitsPerPixel(int format)
    {
        switch (format)
        {
        case 1: return 24;
        case 2: case 3: case 12: case 13: case 16: case 39: case 41: case 42: case 43: case 45: case 46: return 32;
        case 4: case 5: case 6: case 7: case 10: case 11: case 38: case 40: case 44: return 16;
        case 8: case 34: case 35: case 36: case 37: return 8;
        case 17: return 64;
        case 33: return 4;
        default: return 0;
        }
    }

    const char16_t* D3D9::DeviceTypeToText(int deviceType)
    {
        switch (deviceType)
        {
        case 0: return u"HAL";
        case 1: return u"REF";
        case 2: return u"SW";
        case 3: return u"NULLREF";
        default: return u"???";
        }
    }

    const char16_t* D3D9::MultiSampleTypeToText(int multiSampleType)
    {
        const int count = int(sizeof(MULTISAMPLE_TYPE_NAMES) / sizeof(MULTISAMPLE_TYPE_NAMES[0]));
        return multiSampleType >= 0 && multiSampleType < count ? MULTISAMPLE_TYPE_NAMES[multiSampleType] : u"???";
    }

    void DirectXAssert(int32_t result, const char16_t* file, int line, const char16_t* conditionText,
                       const char16_t* callText)
    {
        if (result >= 0)
        {
            return;
        }
        ReportText text;
        String::Format(text, u"DirectXAssert: [%s]\nContext: %s\nHR: (%s)-%s", conditionText, callText,
                       String::FormatTemp(u"0x%08x", uint32_t(result)), u"Unknown error");
        if (!s_HasReportedDeviceResult)
        {
            s_HasReportedDeviceResult = true;
            ReportAssert(file, line, text.Get());
            return;
        }
        DebugOutput(file, line, text.Get(), true);
    }
}
