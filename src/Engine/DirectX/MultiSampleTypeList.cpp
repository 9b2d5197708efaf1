/*
 * Refresh rebuilds the list from the enumerated combination that matches the device's current
 * settings, then restores the selection from the stored setting. Without a matching combination it
 * stops after clearing.
 */
#include "Engine/DirectX/MultiSampleTypeList.h"

#include "Engine/Core/Settings.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/String/StringSystem.h"

namespace Kvar
{
    void MultiSampleTypeList::Refresh()
    {
        Clear();
        const DeviceSettings& current = m_Device.GetCurrentSettings();
        const D3D9EnumDeviceCombo* combo = m_Device.GetEnumeration().FindDeviceCombo(
            current.adapterOrdinal, current.deviceType, current.backBufferFormat, current.windowed);
        if (combo == nullptr)
        {
            return;
        }
        const int settingType = g_Settings.GetValue(Settings::Index::VideoMultiSampleType).GetInt();
        int selected = -1;
        for (const D3D9EnumMultiSample& multiSample : combo->multiSamples)
        {
            bool conflicts = false;
            for (int format : multiSample.conflictingDepthStencilFormats)
            {
                // One match among the conflicting formats is enough to keep the type off the list.
                conflicts |= format == current.autoDepthStencilFormat;
            }
            if (!conflicts && multiSample.type >= 0 && multiSample.type <= MAX_LISTED_TYPE)
            {
                AddItem(g_StringSystem.GetString(D3D9::MultiSampleTypeToText(multiSample.type)), multiSample.type);
            }
            if (multiSample.type == settingType)
            {
                // If the setting's type was not listed, this is the item before it, or -1 when
                // there is none yet: with 0 and 2 listed and 3 in conflict, setting 3 selects
                // index 1.
                selected = GetItemCount() - 1;
            }
        }
        SelectRememberedOrLast(selected);
    }

    int MultiSampleTypeList::GetSelectedMultiSampleType() const
    {
        return GetSelectedValue(u"HasSelectedMultiSampleType()");
    }
}
