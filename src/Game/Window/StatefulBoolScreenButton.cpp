/*
 * Implements the two-state button by making it its own press callback: a press flips the value,
 * the owner is told, and the text and icon are then taken from whichever state the value selects.
 */
#include "Game/Window/StatefulBoolScreenButton.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Game/Window/StatefulScreenButtonCallback.h"

namespace Kvar
{
    StatefulBoolScreenButton::StatefulBoolScreenButton(const char16_t* windowName,
                                                       StatefulScreenButtonCallback* ownerCallback)
        : ScreenButton(windowName, nullptr), owner(ownerCallback)
    {
        ScreenButton::callback = this;
        // At this point the value is still false and neither state has been read, so an owner
        // reacting to this first call can rely on the value but not on text or icon.
        if (owner != nullptr)
        {
            owner->OnStateChanged(this);
        }
    }

    void StatefulBoolScreenButton::Read(Archive& archive)
    {
        ScreenButton::Read(archive);
        ArchiveReader io{archive};
        io.Object(u"true", trueState);
        io.Object(u"false", falseState);
    }

    const char16_t* StatefulBoolScreenButton::GetText()
    {
        return GetState().GetText();
    }

    Brush* StatefulBoolScreenButton::GetIconBrush()
    {
        return GetState().icon.GetBrush();
    }

    void StatefulBoolScreenButton::OnButtonPressed(ScreenButton* screenButton, int)
    {
        VerifyText(screenButton == this, u"screenButton == this");
        value = !value;
        if (owner != nullptr)
        {
            owner->OnStateChanged(this);
        }
    }
}
