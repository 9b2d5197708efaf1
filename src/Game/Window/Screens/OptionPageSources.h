#pragma once
// What the option pages take from the program wherever they are built (the
// front end's options screen, the escape menu): its device lists for the
// video page, its user inputs and the editor of their bindings for the key
// bindings page. All three outlive the pages.

#include "Game/Window/Screens/VideoOptionsTabContentWindow.h"

namespace Kvar
{
    class KeyBindingsEditor;
    class UserInputCatalog;

    struct OptionPageSources
    {
        DeviceOptionLists deviceLists;
        const UserInputCatalog& userInputs;
        KeyBindingsEditor& keyBindings;
    };
}
