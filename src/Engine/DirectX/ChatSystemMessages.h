#pragma once

namespace Kvar
{
    // Where the device layer announces a saved screenshot: the chat's
    // system messages, once the HUD's chat exists.
    class ChatSystemMessages
    {
    public:
        virtual void AddSystemMessage(const char16_t* text) = 0;

    protected:
        ~ChatSystemMessages() = default;
    };
}
