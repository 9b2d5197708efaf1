/*
 * Turns the outcome of a reload into a chat line: PostReloadLine picks the format by success and
 * fills a fixed buffer, and PostLine drops the text when no chat is set.
 */
#include "Game/Debug/HotReloadContext.h"

#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Game/HUD/HudChatLines.h"

namespace Kvar
{
    void HotReloadContext::PostReloadLine(const char16_t* what, const char16_t* path, bool isReloaded) const
    {
        FixedString<512> line;
        String::Format(line, isReloaded ? u"%s Reloaded: %s" : u"%s Reload Failed: %s", what, path);
        PostLine(line.Get());
    }

    void HotReloadContext::PostLine(const char16_t* text) const
    {
        if (chat != nullptr)
        {
            chat->AddMessage(text, ChatTextContext::GameSystemMessage);
        }
    }
}
