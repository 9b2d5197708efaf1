/*
 * Searches the filled adapter list for the combination that suits the preferred settings best and
 * turns it into complete device settings. FindBestDeviceSettings walks adapters, device types and
 * combinations, lets ScoreDeviceCombo rate each candidate, and has BuildDeviceSettings rewrite the
 * output whenever a candidate beats the best so far. Scoring and building are static and work from
 * their arguments alone, with the closeness and bit-count helpers turning format codes into
 * comparable numbers. The list has to be filled before a search, and nothing here changes it.
 */
#include "Engine/DirectX/D3D9Enum.h"

#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/DeviceSettings.h"
#include "Engine/DirectX/GraphicsDeviceFactory.h"

#include <cstdlib>

namespace Kvar
{
    namespace
    {
        // Linear search with the element type's own equality; an empty list gives false.
        template <class T>
        bool Contains(const DynamicVector<T, 1>& values, const T& value)
        {
            for (const T& each : values)
            {
                if (each == value)
                {
                    return true;
                }
            }
            return false;
        }
    }

    // Looks at the type alone. Whether enough quality levels exist is decided later, in
    // BuildDeviceSettings.
    bool D3D9EnumDeviceCombo::OffersMultiSampleType(int type) const
    {
        for (const D3D9EnumMultiSample& multiSample : multiSamples)
        {
            if (multiSample.type == type)
            {
                return true;
            }
        }
        return false;
    }

    bool D3D9EnumDeviceCombo::OffersDepthStencilFormat(int format) const
    {
        return Contains(depthStencilFormats, format);
    }

    bool D3D9Enum::FindBestDeviceSettings(GraphicsDeviceFactory& factory, const PreferredDeviceSettings& preferred,
                                          DeviceSettings& settings) const
    {
        // Scores are sums of non-negative parts, so starting below zero lets the first candidate
        // win even with a score of 0, and a value still negative at the end means that no
        // candidate was considered.
        float best = -1.0f;
        for (const D3D9EnumAdapterInfo& adapter : m_Adapters)
        {
            DisplayMode desktop;
            DirectXVerify(factory.GetAdapterDisplayMode(adapter.adapterOrdinal, desktop));
            for (const D3D9EnumDeviceInfo& deviceInfo : adapter.deviceInfos)
            {
                for (const D3D9EnumDeviceCombo& combo : deviceInfo.deviceCombos)
                {
                    // A windowed device shares the screen with the desktop and cannot switch its
                    // display format, so a combination for another format is unusable however well
                    // it scores.
                    if (combo.windowed && combo.adapterFormat != desktop.format)
                    {
                        continue;
                    }
                    const float score = ScoreDeviceCombo(adapter, deviceInfo, combo, preferred);
                    // Strictly greater, so on equal scores the candidate met first stays.
                    if (score > best)
                    {
                        best = score;
                        BuildDeviceSettings(adapter, deviceInfo, combo, preferred, settings);
                    }
                }
            }
        }
        return best >= 0.0f;
    }

    // Matches the stored ordinal, not the position in the list. The result points into the list,
    // so it must not be kept across a change of the adapters; null when no adapter has the
    // ordinal.
    const D3D9EnumAdapterInfo* D3D9Enum::FindAdapter(int adapterOrdinal) const
    {
        for (const D3D9EnumAdapterInfo& adapter : m_Adapters)
        {
            if (adapter.adapterOrdinal == adapterOrdinal)
            {
                return &adapter;
            }
        }
        return nullptr;
    }

    // The adapter format is not part of the key: when several combinations share back buffer
    // format and windowed flag, the first in list order is returned. Null when the adapter or the
    // combination is absent.
    const D3D9EnumDeviceCombo* D3D9Enum::FindDeviceCombo(int adapterOrdinal, int deviceType, int backBufferFormat,
                                                         bool windowed) const
    {
        const D3D9EnumAdapterInfo* adapter = FindAdapter(adapterOrdinal);
        if (adapter == nullptr)
        {
            return nullptr;
        }
        for (const D3D9EnumDeviceInfo& deviceInfo : adapter->deviceInfos)
        {
            if (deviceInfo.deviceType != deviceType)
            {
                continue;
            }
            for (const D3D9EnumDeviceCombo& combo : deviceInfo.deviceCombos)
            {
                if (combo.backBufferFormat == backBufferFormat && combo.windowed == windowed)
                {
                    return &combo;
                }
            }
        }
        return nullptr;
    }

    // The weights keep the criteria from overruling each other: the parts below the windowed flag
    // add up to at most 6, less than its 10, and 10 plus 6 stays below the 100 for hardware, as
    // 116 does below the 1000 for the adapter. A new criterion has to preserve these gaps.
    float D3D9Enum::ScoreDeviceCombo(const D3D9EnumAdapterInfo& adapter, const D3D9EnumDeviceInfo& deviceInfo,
                                     const D3D9EnumDeviceCombo& combo, const PreferredDeviceSettings& preferred)
    {
        float score = 0.0f;
        if (adapter.adapterOrdinal == preferred.adapterOrdinal)
        {
            score += 1000.0f;
        }
        if (deviceInfo.deviceType == DeviceType::HAL)
        {
            score += 100.0f;
        }
        if (combo.windowed == preferred.windowed)
        {
            score += 10.0f;
        }
        score += FormatCloseness(preferred.adapterFormat, combo.adapterFormat);
        score += FormatCloseness(preferred.backBufferFormat, combo.backBufferFormat);
        // Size and refresh rate matter only when full screen is wanted. They are gathered
        // separately over the modes in the combination's adapter format, so different modes may
        // earn the two points.
        if (!preferred.windowed)
        {
            bool hasSize = false;
            bool hasRefreshRate = false;
            for (const DisplayMode& mode : adapter.displayModes)
            {
                if (mode.format != combo.adapterFormat)
                {
                    continue;
                }
                hasSize |= mode.width == preferred.fullScreenWidth && mode.height == preferred.fullScreenHeight;
                hasRefreshRate |= mode.refreshRate == preferred.refreshRate;
            }
            score += hasSize ? 1.0f : 0.0f;
            score += hasRefreshRate ? 1.0f : 0.0f;
        }
        if (combo.OffersMultiSampleType(preferred.multiSampleType))
        {
            score += 1.0f;
        }
        if (combo.OffersDepthStencilFormat(preferred.depthStencilFormat))
        {
            score += 1.0f;
        }
        return score;
    }

    void D3D9Enum::BuildDeviceSettings(const D3D9EnumAdapterInfo& adapter, const D3D9EnumDeviceInfo& deviceInfo,
                                       const D3D9EnumDeviceCombo& combo, const PreferredDeviceSettings& preferred,
                                       DeviceSettings& settings)
    {
        // The same output is rebuilt for every better candidate, so it is cleared first; otherwise
        // a windowed winner would keep the refresh rate of an earlier full-screen one.
        settings = DeviceSettings();
        settings.adapterOrdinal = adapter.adapterOrdinal;
        settings.deviceType = deviceInfo.deviceType;
        settings.adapterFormat = combo.adapterFormat;
        settings.backBufferFormat = combo.backBufferFormat;
        settings.windowed = combo.windowed;
        settings.behaviorFlags = 0;
        settings.backBufferCount = 2;
        settings.swapEffect = 0;
        settings.presentationInterval = 0;

        if (combo.windowed)
        {
            settings.backBufferWidth = preferred.windowedWidth;
            settings.backBufferHeight = preferred.windowedHeight;
        }
        else
        {
            // An adapter that lists no mode keeps what was asked for rather
            // than reading a mode that is not there.
            settings.backBufferWidth = preferred.fullScreenWidth;
            settings.backBufferHeight = preferred.fullScreenHeight;
            settings.fullScreenRefreshRate = preferred.refreshRate;
            if (VerifyText(adapter.displayModes.Size() > 0, u"adapterInfo.displayModes.Size() > 0"))
            {
                // The nearest mode by summed differences, the earlier on a tie. Asked for
                // 1920x1080 at 60, a 1920x1080 mode at 75 is 15 away and a 1680x1050 mode at 60 is
                // 240 + 30 = 270 away, so the first is taken. The list is not empty here, so
                // closest is set before it is read.
                const DisplayMode* closest = nullptr;
                int closestDistance = 0;
                for (const DisplayMode& mode : adapter.displayModes)
                {
                    const int distance = std::abs(mode.width - preferred.fullScreenWidth) +
                                         std::abs(mode.height - preferred.fullScreenHeight) +
                                         std::abs(mode.refreshRate - preferred.refreshRate);
                    if (closest == nullptr || distance < closestDistance)
                    {
                        closest = &mode;
                        closestDistance = distance;
                    }
                }
                settings.backBufferWidth = closest->width;
                settings.backBufferHeight = closest->height;
                settings.fullScreenRefreshRate = closest->refreshRate;
            }
        }

        // Type 0 with quality 0 remains unless the preferred pair is fully available. Qualities
        // count from 0, so 4 levels allow 0 to 3, hence the strict comparison.
        settings.multiSampleType = 0;
        settings.multiSampleQuality = 0;
        for (const D3D9EnumMultiSample& multiSample : combo.multiSamples)
        {
            if (multiSample.type == preferred.multiSampleType &&
                multiSample.qualityLevels > preferred.multiSampleQuality)
            {
                settings.multiSampleType = preferred.multiSampleType;
                settings.multiSampleQuality = preferred.multiSampleQuality;
                break;
            }
        }

        const int preferredDepth = GetDepthBits(preferred.depthStencilFormat);
        const int preferredStencil = GetStencilBits(preferred.depthStencilFormat);
        // Negative means no format seen yet. The extra 1 for a different code lets the exact
        // format beat one with equal bits: with 41 preferred (24 and 8 bits), 41 is 0 away, 46 is
        // 1, 43 is 5 and 42 is 9.
        int bestDistance = -1;
        for (int format : combo.depthStencilFormats)
        {
            const int distance = std::abs(GetDepthBits(format) - preferredDepth) +
                                 std::abs(GetStencilBits(format) - preferredStencil) +
                                 (format != preferred.depthStencilFormat ? 1 : 0);
            if (bestDistance < 0 || distance < bestDistance)
            {
                bestDistance = distance;
                settings.autoDepthStencilFormat = format;
            }
        }
        // A combination without depth stencil formats leaves the distance at -1, which turns the
        // automatic depth stencil off.
        settings.enableAutoDepthStencil = bestDistance >= 0;
        settings.flags = 0;
    }

    // Not symmetric, since the difference is divided by the bits of a: 8 against 5 gives 0.9 - 3/8
    // = 0.525, while 5 against 8 gives 0.9 - 3/5 = 0.3. Different formats with equal bits reach
    // 0.9, so only the identical format scores 1.
    float D3D9Enum::FormatCloseness(int a, int b)
    {
        if (a == b)
        {
            return 1.0f;
        }
        const int bitsA = D3D9::GetColorChannelBits(a);
        // Guards the division below; a format without known channel bits matches only itself.
        if (bitsA == 0)
        {
            return 0.0f;
        }
        const float closeness = 0.9f - float(std::abs(bitsA - D3D9::GetColorChannelBits(b))) / float(bitsA);
        return closeness > 0.0f ? closeness : 0.0f;
    }

    // Depth bits per format code; an unlisted code counts as 0 and so looks far from any format
    // with depth. A code added here that also carries stencil needs its entry in GetStencilBits,
    // because BuildDeviceSettings adds both differences.
    int D3D9Enum::GetDepthBits(int format)
    {
        switch (format)
        {
        case 38: return 16;
        case 39: return 32;
        case 40: return 15;
        case 41: return 24;
        case 42: return 24;
        case 43: return 24;
        case 44: return 16;
        case 45: return 32;
        case 46: return 24;
        default: return 0;
        }
    }

    // Codes absent here, such as 42 with its 24 depth bits, count as having no stencil.
    int D3D9Enum::GetStencilBits(int format)
    {
        switch (format)
        {
        case 40: return 1;
        case 41: return 8;
        case 43: return 4;
        case 46: return 8;
        default: return 0;
        }
    }
}
