/*
 * Builds tooltip contexts, where the constructor chosen by the argument types fixes the kind.
 * Fields a constructor does not name keep the defaults of the header. Entities, callbacks and
 * texts are held as bare pointers, so they must outlive the context and its copies, while samples,
 * entity lists and player cards are copied in.
 */
#include "Game/HUD/DetailedInfoCardContext.h"

namespace Kvar
{
    DetailedInfoCardContext::DetailedInfoCardContext(DetailedInfoCardContextCallback* callback)
        : m_Kind(Callback), m_pCallback(callback)
    {
    }

    DetailedInfoCardContext::DetailedInfoCardContext(Entity* target) : m_Kind(EntityCard), m_pTarget(target) {}

    DetailedInfoCardContext::DetailedInfoCardContext(Entity* target, Entity* builder, bool isUpgradeView, int action0,
                                                     int action1)
        : m_Kind(EntityCard)
        , m_pTarget(target)
        , m_pBuilder(builder)
        , m_IsUpgradeView(isUpgradeView)
        , m_Action0(action0)
        , m_Action1(action1)
    {
    }

    DetailedInfoCardContext::DetailedInfoCardContext(int action0, int action1)
        : m_Kind(UserActions), m_Action0(action0), m_Action1(action1)
    {
    }

    // Only the pointer is kept, so a temporary string's buffer must not be passed.
    DetailedInfoCardContext::DetailedInfoCardContext(const char16_t* text) : m_Kind(Text), m_pText(text) {}

    DetailedInfoCardContext::DetailedInfoCardContext(const StatisticSample& statistic)
        : m_Kind(Statistic), m_Statistic(statistic)
    {
    }

    DetailedInfoCardContext::DetailedInfoCardContext(const EntityList& entities)
        : m_Kind(EntityGroup), m_Entities(entities)
    {
    }

    DetailedInfoCardContext::DetailedInfoCardContext(const PlayerCardInfo& playerCard)
        : m_Kind(PlayerCard), m_PlayerCardInfo(playerCard)
    {
    }

    DetailedInfoCardContext DetailedInfoCardContext::ForGameEventCategory(int category)
    {
        // A category is a plain int, so a named function sets its kind instead of one more
        // constructor.
        DetailedInfoCardContext context;
        context.m_Kind = GameEventCategory;
        context.m_GameEventCategory = category;
        return context;
    }
}
