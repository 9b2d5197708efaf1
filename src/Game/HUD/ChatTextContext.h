#pragma once
// The kinds of line the in-game and lobby chats show, each in a colour of its
// own (HUDColor's "chatTextContext:<name>" keys, in value order). The chat
// code passes these values with every line it adds.

#include "Engine/Archive/EnumText.h"

#define KVAR_CHAT_TEXT_CONTEXT(X, XN) \
    X(GameSystemMessage)              \
    X(GameMessageToAllSent)           \
    X(GameMessageToAllReceived)       \
    X(GameMessageToAlliesSent)        \
    X(GameMessageToAlliesReceived)    \
    X(GameMessageToOneSent)           \
    X(GameMessageToOneReceived)       \
    X(GameMessageToOneAllySent)       \
    X(GameMessageToOneAllyReceived)   \
    X(OrvixSentChannelMessage)        \
    X(OrvixReceivedChannelMessage)    \
    X(OrvixSentFriendMessage)         \
    X(OrvixReceivedFriendMessage)     \
    X(OrvixSentWhisper)               \
    X(OrvixSentWhisperFailed)         \
    X(OrvixReceivedWhisper)           \
    X(OrvixServerMessage)             \
    X(OrvixJoinedChannel)             \
    X(OrvixChannelAddedPlayer)        \
    X(OrvixChannelRemovedPlayer)      \
    X(OrvixFriendLoggedIn)            \
    X(OrvixFriendLoggedOut)           \
    X(OrvixFriendChangedChannel)      \
    X(IgnoreNameAdded)                \
    X(IgnoreNameRemoved)

namespace Kvar
{
    KVAR_NAMED_ENUM(ChatTextContext, KVAR_CHAT_TEXT_CONTEXT)
}
