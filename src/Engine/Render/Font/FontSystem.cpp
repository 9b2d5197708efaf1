/*
 * Reads the interface fonts from their files, keeps their device fonts and one shared sprite in
 * step with the graphics device, and brackets text drawing. LoadFonts fills the fonts first and
 * registers for device callbacks last, because OnDeviceCreated builds device fonts from what was
 * read. The sprite lives from OnDeviceCreated to OnDeviceDestroyed, so without a device the
 * drawing calls only track whether rendering has started. UnloadFonts runs the teardown handlers
 * itself while a device exists.
 */
#include "Engine/Render/Font/FontSystem.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/GraphicsDevice.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/Platform/FontResource.h"
#include "Engine/Render/Font/TextMeasurer.h"
#include "Engine/String/String.h"
#include "Engine/Platform/NativePath.h"

namespace Kvar
{
    namespace
    {
        // Shared by the whole process and not owned here; null stands for NoTextMeasurer.
        TextMeasurer* s_pTextMeasurer = nullptr;
    }

    FontSystem::~FontSystem()
    {
        // OnDeviceDestroyed normally has released the sprite by now. One that is left is reported
        // and then released all the same.
        VerifyText(m_pSprite == nullptr, u"m_pSprite == NULL");
        if (m_pSprite != nullptr)
        {
            m_pSprite->Release();
            m_pSprite = nullptr;
        }
    }

    TextMeasurer& FontSystem::GetTextMeasurer()
    {
        return s_pTextMeasurer != nullptr ? *s_pTextMeasurer : NoTextMeasurer::Get();
    }

    // The caller keeps ownership and must keep the measurer alive while it is installed. Passing
    // the returned pointer back in later restores the earlier state, null included.
    TextMeasurer* FontSystem::SetTextMeasurer(TextMeasurer* measurer)
    {
        TextMeasurer* previous = s_pTextMeasurer;
        s_pTextMeasurer = measurer;
        return previous;
    }

    Font* FontSystem::GetFont(int fontID)
    {
        // Checked before m_Fonts is touched: valid ids run from 0 to EnumSize - 1, so 33 is the
        // last one and 34 is refused.
        if (!Verify(fontID >= 0 && fontID < FontID::EnumSize))
        {
            return nullptr;
        }
        return &(*m_Fonts)[fontID];
    }

    void FontSystem::LoadFonts()
    {
        const FixedString<260> folder = g_Core.GetDirectoryPath(Directories::Index::Font);
        for (int id = 0; id < FontID::EnumSize; ++id)
        {
            FixedString<260> fileName;
            String::Format(fileName, u"%s.font", FontID::ToName(id));
            LoadFont((*m_Fonts)[id], fileName.Get(), folder.Get());
        }
        if (D3D9* layer = g_Core.GetD3D9())
        {
            // Told created and reset at once when a device exists.
            layer->RegisterDeviceChangeCallback(this);
        }
    }

    void FontSystem::UnloadFonts()
    {
        D3D9* layer = g_Core.GetD3D9();
        if (layer == nullptr)
        {
            return;
        }
        layer->UnregisterDeviceChangeCallback(this);
        // The lost step comes first because it works on the device fonts and the sprite, which the
        // destroyed step releases.
        if (layer->GetDevice() != nullptr)
        {
            OnDeviceLost();
            OnDeviceDestroyed();
        }
    }

    void FontSystem::LoadFont(Font& font, const char16_t* fileName, const char16_t* dataFolder)
    {
        const DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        FixedString<260> path;
        if (dataFiles == nullptr || archives == nullptr || !dataFiles->FindDataFile(dataFolder, path, fileName, true))
        {
            return;
        }
        FileArchive* archive = archives->OpenForRead(path.Get(), false);
        // A file that is no archive is not read: the font keeps its defaults.
        if (!VerifyText(archive != nullptr, u"pFileArchive != NULL"))
        {
            return;
        }
        font.SetFilePath(path.Get());
        archive->ReadObject(u"Font", font);
        archives->CloseArchive(archive);
        // The name comes from the definition just read. An empty one would make AddFontResource
        // search for a bare ".ttf".
        if (!font.GetTypeFaceName().IsEmpty())
        {
            AddFontResource(font.GetTypeFaceName().Get(), dataFolder);
        }
    }

    void FontSystem::AddFontResource(const char16_t* typeFaceName, const char16_t* dataFolder)
    {
        const DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        FixedString<260> fileName;
        String::Format(fileName, u"%s.ttf", typeFaceName);
        FixedString<260> path;
        // Having no TrueType file is an accepted case: the method returns without reporting an
        // error of its own.
        if (dataFiles == nullptr || !dataFiles->FindDataFile(dataFolder, path, fileName.Get(), false))
        {
            return;
        }
        if (!Platform::AddPrivateFontResource(path.Get()))
        {
            ReportText shown;
            Platform::ShowPath(path.Get(), shown);
            ReportError(u"Failed to add font resource: %s", shown.Get());
        }
    }

    void FontSystem::BeginRendering()
    {
        VerifyText(!m_IsRenderingStarted, u"! m_IsRenderingStarted");
        // Set even when there is no sprite, so that the pairing checks in EndRendering and
        // GetSprite also hold on a run without a device.
        m_IsRenderingStarted = true;
        if (m_pSprite != nullptr)
        {
            DirectXVerify(m_pSprite->Begin());
        }
    }

    void FontSystem::EndRendering()
    {
        VerifyText(m_IsRenderingStarted, u"m_IsRenderingStarted");
        m_IsRenderingStarted = false;
        if (m_pSprite != nullptr)
        {
            DirectXVerify(m_pSprite->End());
        }
    }

    // A call outside the bracket is reported but still answered. The result is null while no
    // sprite exists, so callers have to test it.
    DeviceSprite* FontSystem::GetSprite() const
    {
        VerifyText(m_IsRenderingStarted, u"m_IsRenderingStarted");
        return m_pSprite;
    }

    void FontSystem::OnDeviceCreated()
    {
        for (Font& font : *m_Fonts)
        {
            font.CreateDeviceFont();
        }
        GraphicsDevice* device = g_Core.GetGraphicsDevice();
        // A sprite that is already there is kept; creating another over it would lose the pointer
        // and its reference.
        if (device != nullptr && m_pSprite == nullptr)
        {
            DirectXVerify(device->CreateSprite(&m_pSprite));
        }
    }

    void FontSystem::OnDeviceDestroyed()
    {
        for (Font& font : *m_Fonts)
        {
            font.ReleaseDeviceFont();
        }
        if (m_pSprite != nullptr)
        {
            m_pSprite->Release();
            m_pSprite = nullptr;
        }
    }

    void FontSystem::OnDeviceReset()
    {
        for (Font& font : *m_Fonts)
        {
            // A font has no device font when there was no device to make one, so each is tested
            // before use.
            if (DeviceFont* deviceFont = font.GetDeviceFont())
            {
                DirectXVerify(deviceFont->OnResetDevice());
            }
        }
        if (m_pSprite != nullptr)
        {
            DirectXVerify(m_pSprite->OnResetDevice());
        }
    }

    void FontSystem::OnDeviceLost()
    {
        for (Font& font : *m_Fonts)
        {
            if (DeviceFont* deviceFont = font.GetDeviceFont())
            {
                DirectXVerify(deviceFont->OnLostDevice());
            }
        }
        if (m_pSprite != nullptr)
        {
            DirectXVerify(m_pSprite->OnLostDevice());
        }
    }
}
