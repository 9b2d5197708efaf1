#pragma once
// The common part of the options screen's three device lists (resolutions,
// refresh rates, multisample types): items of a text and up to two values,
// at most one selected, refilled whenever a device is created.
//
// The lists read what the current device and its adapter offer from the
// device layer they are given. Drawing them is the window toolkit's: the
// options screen shows the items in a text list of the list's name plus
// "_TextList".

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DirectX/D3D9DeviceChangeCallback.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class D3D9;
    struct D3D9EnumAdapterInfo;

    class DeviceOptionList : public D3D9DeviceChangeCallback
    {
    public:
        struct Item
        {
            // Room for a translated name.
            FixedString<256> text;
            int value = 0;
            int secondValue = 0;
        };

        DeviceOptionList(D3D9& device, const char16_t* name);
        virtual ~DeviceOptionList() = default;
        DeviceOptionList(const DeviceOptionList&) = delete;
        DeviceOptionList& operator=(const DeviceOptionList&) = delete;

        virtual void Refresh() = 0;

        void OnDeviceCreated() override { Refresh(); }
        void OnDeviceDestroyed() override {}
        void OnDeviceReset() override {}
        void OnDeviceLost() override {}

        const char16_t* GetName() const { return m_Name; }
        int GetItemCount() const { return m_Items.Size(); }
        const Item& GetItem(int i) const { return m_Items[i]; }
        // -1 when nothing is selected.
        int GetSelectedIndex() const { return m_SelectedIndex; }
        bool HasSelection() const { return m_SelectedIndex >= 0 && m_SelectedIndex < m_Items.Size(); }
        // Any index outside the items selects nothing.
        void Select(int index);

    protected:
        // What the display-mode lists match against: the current device's
        // adapter (NULL when the enumeration has none of its ordinal) and
        // format, and the full-screen mode the settings ask for.
        struct WantedMode
        {
            const D3D9EnumAdapterInfo* adapter = nullptr;
            int adapterFormat = 0;
            int refreshRate = 0;
            int width = 0;
            int height = 0;
        };
        WantedMode GetWantedMode() const;

        void Clear();
        void AddItem(const char16_t* text, int value, int secondValue = 0);
        // The remembered index, or the last item when none was remembered.
        void SelectRememberedOrLast(int remembered);
        // The selected item, asserting that there is one (reported with
        // the list's own check text); a zero item without one.
        const Item& GetSelectedItem(const char16_t* checkText) const;

        D3D9& m_Device;

    private:
        const char16_t* m_Name;
        DynamicVector<Item, 1> m_Items;
        int m_SelectedIndex = -1;
    };
}
