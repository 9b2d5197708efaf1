#pragma once
// Where a list's nodes come from; the factory is part of the list's type.
//
// ListNodeFactory_Dumb<T>: one ordinary heap node per element.
//
// ListNodeFactory_Pool<T, COUNT, TAG, CAN_EXCEED>: every list of this exact
// type, whoever owns it, draws its element nodes from one function-local
// static Pool of COUNT nodes (a list's sentinel lives in the list), built by
// the first list that needs a node and destroyed at process exit, after every
// static list that was built later has given its nodes back. TAG only gives a
// factory a pool of its own. A full pool hands out heap nodes; with
// CAN_EXCEED 0 each of those is also reported. The list works the same either
// way.

#include "Engine/DataStructures/ListNode.h"
#include "Engine/DataStructures/Pool.h"

namespace Kvar
{
    template <class T>
    struct ListNodeFactory_Dumb
    {
        static ListNode<T>* CreateNode(const void* pOwnerList)
        {
            return new ListNode<T>(pOwnerList);
        }

        static void DestroyNode(ListNode<T>* pNode)
        {
            delete pNode;
        }
    };

    template <class T, int COUNT, class TAG, int CAN_EXCEED>
    struct ListNodeFactory_Pool
    {
        static_assert(COUNT > 0, "a node pool holds at least one element node");

        static Pool& GetPool()
        {
            static Pool s_Pool(sizeof(ListNode<T>), COUNT);
            s_Pool.SetCanExceedMaxNumElements(CAN_EXCEED != 0);
            return s_Pool;
        }

        static ListNode<T>* CreateNode(const void* pOwnerList)
        {
            return GetPool().template New<ListNode<T>>(pOwnerList);
        }

        static void DestroyNode(ListNode<T>* pNode)
        {
            GetPool().Delete(pNode);
        }
    };
}
