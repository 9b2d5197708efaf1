#pragma once
// Tables of an option page's setting-bound controls: a key (also the
// control's window name) and a setting, made into an array of controls in
// table order.

#include "Engine/Core/Settings.h"
#include "Game/Window/BoolSettingCheckBox.h"
#include "Game/Window/Screens/PercentageSettingScrollBar.h"

#include <array>
#include <cstddef>
#include <utility>

namespace Kvar
{
    struct OptionControlEntry
    {
        const char16_t* key;
        int setting;
    };

    namespace OptionControls
    {
        template <class Control, class Def, std::size_t N, std::size_t... I>
        std::array<Control, N> MakeEach(const OptionControlEntry (&table)[N], Def* def, std::index_sequence<I...>)
        {
            return {Control(table[I].key, def, table[I].setting)...};
        }

        template <class Control, class Def, std::size_t N>
        std::array<Control, N> Make(const OptionControlEntry (&table)[N], Def* def)
        {
            return MakeEach<Control>(table, def, std::make_index_sequence<N>());
        }
    }
}
