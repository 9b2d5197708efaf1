#pragma once
// The common part of the options screen's three device lists (resolutions,
// refresh rates, multisample types): a window named after the list holding
// one child text list, named with "_TextList" appended and sized to the
// window, whose lines are the items (a text and up to two values) and whose
// one selected line is the list's selection. Refilled whenever a device is
// created; the player picks a line in the text list.
//
// The lists read what the current device and its adapter offer from the
// device layer they are given.

#include "Engine/DirectX/D3D9DeviceChangeCallback.h"
#include "Engine/Window/TextList.h"
#include "Engine/Window/Window.h"

namespace Kvar
{
    class D3D9;
    struct D3D9EnumAdapterInfo;

    class DeviceOptionList : public Window, public D3D9DeviceChangeCallback
    {
    public:
        // FontID ListItem.
        static constexpr int LIST_FONT_INDEX = 1;

        // Both names are kept, not copied: literals.
        DeviceOptionList(D3D9& device, const char16_t* name, const char16_t* textListName);
        ~DeviceOptionList() override;
        DeviceOptionList(const DeviceOptionList&) = delete;
        DeviceOptionList& operator=(const DeviceOptionList&) = delete;

        virtual void Refresh() = 0;

        void OnDeviceCreated() override { Refresh(); }
        void OnDeviceDestroyed() override {}
        void OnDeviceReset() override {}
        void OnDeviceLost() override {}

        void OnAreaChanged() override;

        TextList& GetTextList() { return m_TextList; }
        int GetItemCount() const { return m_TextList.GetItemCount(); }
        const TextListItem& GetItem(int i) const { return m_TextList.GetItem(i); }
        // -1 when nothing is selected.
        int GetSelectedIndex() const { return m_TextList.GetFirstSelected(); }
        // Exactly one line is selected.
        bool HasSelection() const { return m_TextList.selectedIndexes.Size() == 1; }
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
        // A value of the selected item, asserting that there is one
        // (reported with the list's own check text); 0 without one.
        int GetSelectedValue(const char16_t* checkText, bool secondValue = false) const;

        D3D9& m_Device;

    private:
        TextList m_TextList;
    };
}
