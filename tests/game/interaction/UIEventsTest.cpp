/*
 * Checks that the static UI events can be raised with nobody listening, call subscribers in the
 * order added, and drop them on remove() or clearAll().
 */
#include <gtest/gtest.h>

#include "game/interaction/UIEvents.h"

using namespace holvane;

TEST(UIEvents, RaisingWithoutSubscribersDoesNothingAndSubscribersRunInOrder) {
    UIEvents::clearAll();
    UIEvents::onHealthChanged(10, 0, true);
    UIEvents::forbiddenInteraction();
    UIEvents::onUnholsteringWeapon(2);
    UIEvents::setWeaponDisplay(nullptr);

    std::vector<int> order;
    // add() returns the id that remove() takes; the second subscriber's is not kept, so clearAll()
    // has to end it.
    int a = UIEvents::onDashUsed.add([&](int n) { order.push_back(n); });
    UIEvents::onDashUsed.add([&](int n) { order.push_back(n * 10); });
    UIEvents::onDashUsed(2);
    EXPECT_EQ(order, (std::vector<int>{2, 20}));
    UIEvents::onDashUsed.remove(a);
    UIEvents::onDashUsed(1);
    EXPECT_EQ(order, (std::vector<int>{2, 20, 10}));
    UIEvents::clearAll();
    UIEvents::onDashUsed(5);
    EXPECT_EQ(order.size(), 3u);
}
