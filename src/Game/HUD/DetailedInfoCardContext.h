#pragma once
// What a tooltip card describes, built by every hovered element and copied
// into the detail card window: none (-1), a callback (0), an entity with its
// builder, upgrade view and slot actions (1), two user actions (2), a text
// (3), a statistic sample (4), a list of entities (5), a player card (6) or
// a game event category (7). Only the fields of its kind are meaningful;
// the others keep the empty context's values.

#include "Game/Entity/EntityList.h"

namespace Kvar
{
    class DetailedInfoCardContextCallback;
    class Entity;

    struct DetailedInfoCardContext
    {
        enum Kind
        {
            None = -1,
            Callback = 0,
            EntityCard = 1,
            UserActions = 2,
            Text = 3,
            Statistic = 4,
            EntityGroup = 5,
            PlayerCard = 6,
            GameEventCategory = 7,
        };

        struct StatisticSample
        {
            int sampleIndex = -1;
            int statType = -1;
            int value2 = 0;
            int value3 = 0;
        };

        struct PlayerCardInfo
        {
            int value0 = -1;
            int value1 = -1;
            int value2 = -1;
            // The card prefers the top centre.
            bool isTopCentre = true;
        };

        DetailedInfoCardContext() = default;
        explicit DetailedInfoCardContext(DetailedInfoCardContextCallback* callback);
        explicit DetailedInfoCardContext(Entity* target);
        DetailedInfoCardContext(Entity* target, Entity* builder, bool isUpgradeView, int action0, int action1);
        DetailedInfoCardContext(int action0, int action1);
        explicit DetailedInfoCardContext(const char16_t* text);
        explicit DetailedInfoCardContext(const StatisticSample& statistic);
        explicit DetailedInfoCardContext(const EntityList& entities);
        explicit DetailedInfoCardContext(const PlayerCardInfo& playerCard);
        static DetailedInfoCardContext ForGameEventCategory(int category);

        int m_Kind = None;
        DetailedInfoCardContextCallback* m_pCallback = nullptr;
        Entity* m_pTarget = nullptr;
        Entity* m_pBuilder = nullptr;
        bool m_IsUpgradeView = false;
        int m_Action0 = -1;
        int m_Action1 = -1;
        const char16_t* m_pText = nullptr;
        StatisticSample m_Statistic;
        EntityList m_Entities;
        PlayerCardInfo m_PlayerCardInfo;
        int m_GameEventCategory = -1;
    };
}
