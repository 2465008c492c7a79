#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/EventList.h"

namespace citadel {
namespace {

struct UnsubscribeCase {
    const char* name;
    int remover;
    int removed;
    std::vector<int> calls;
};
const UnsubscribeCase unsubscribeCases[] = {
    // who removes whom during one raise -> who got called
    {"handler removes itself", 0, 0, {0, 1, 2}},
    {"removes a later one: skipped", 0, 2, {0, 1}},
    {"removes an earlier one: no-op", 2, 0, {0, 1, 2}},
};

TEST(EventList, UnsubscribeDuringRaise) {
    for (const auto& c : unsubscribeCases) {
        SCOPED_TRACE(c.name);
        EventList<> list;
        std::vector<int> calls;
        Subscription subs[3];
        for (int i = 0; i < 3; ++i)
            subs[i] = list.Subscribe([&, i] {
                calls.push_back(i);
                if (i == c.remover) subs[c.removed].Reset();
            });
        list.Raise();
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(list.Count(), 2u);
    }
}

// Removed entries are swept out in batches: whatever order subscriptions end in, the rest still run, in order.
TEST(EventList, ManyUnsubscribedOutsideARaiseLeaveTheRestInOrder) {
    EventList<> list;
    std::vector<int> calls;
    std::vector<Subscription> subs(50);
    for (int i = 0; i < 50; ++i) subs[static_cast<size_t>(i)] = list.Subscribe([&calls, i] { calls.push_back(i); });
    std::vector<int> expected;
    for (int i = 49; i >= 0; --i)  // from the back, so sweeps happen between removals
        if (i % 3 != 0) subs[static_cast<size_t>(i)].Reset();
    for (int i = 0; i < 50; i += 3) expected.push_back(i);
    EXPECT_EQ(list.Count(), expected.size());
    list.Raise();
    EXPECT_EQ(calls, expected);
    subs[0].Reset();
    subs[0].Reset();  // twice is harmless
    EXPECT_EQ(list.Count(), expected.size() - 1);
}

TEST(EventList, HandlerAddedDuringRaiseRunsFromTheNextRaise) {
    EventList<int> list;
    std::vector<int> seen;
    Subscription late;
    Subscription first = list.Subscribe([&](int value) {
        seen.push_back(value);
        if (!late.IsActive()) late = list.Subscribe([&](int v) { seen.push_back(100 + v); });
    });
    list.Raise(1);
    list.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 102}));
}

TEST(EventList, SubscriptionEndsWithItsOwnerAndOutlivesTheList) {
    std::vector<int> seen;
    Subscription outliving;
    {
        EventList<int> list;
        {
            Subscription scoped = list.Subscribe([&](int v) { seen.push_back(v); });
            list.Raise(1);
        }
        list.Raise(2);  // nobody listens any more
        outliving = list.Subscribe([&](int v) { seen.push_back(v); });
    }
    outliving.Reset();  // the list is gone: resetting must be harmless
    EXPECT_EQ(seen, (std::vector<int>{1}));
}

}  // namespace
}  // namespace citadel
