// The queue's list of messages and input: the order of a deque, whatever
// mix of taking, putting back and dropping it sees, across the times it
// drops what it has taken.
#include "platform/user/Fifo.h"

#include <algorithm>
#include <deque>
#include <gtest/gtest.h>
#include <vector>

namespace {

void expectSame(user::Fifo<int>& list, const std::deque<int>& model)
{
    ASSERT_EQ(list.size(), model.size());
    ASSERT_EQ(list.empty(), model.empty());
    EXPECT_TRUE(std::equal(list.begin(), list.end(), model.begin()));
}

TEST(Fifo, KeepsTheOrderOfADequeThroughEveryChange)
{
    user::Fifo<int> list;
    std::deque<int> model;
    int next = 0;
    // Rounds that put in more than they take, so that the list never runs
    // empty and what it has taken piles up before it is dropped.
    for (int round = 0; round < 200; ++round) {
        for (int i = 0; i < 3; ++i) {
            list.push_back(next);
            model.push_back(next++);
        }
        for (int i = 0; i < 2; ++i) {
            list.pop_front();
            model.pop_front();
        }
        if (round % 7 == 0) {
            list.pop_front();
            int back = model.front();
            model.pop_front();
            list.push_front(back);
            model.push_front(back);
        }
        if (round % 11 == 0) {
            list.push_front(-round);
            model.push_front(-round);
        }
        if (round % 13 == 0) {
            list.erase(list.begin() + 1);
            model.erase(model.begin() + 1);
        }
        if (round % 17 == 0) {
            auto odd = [](int value) { return value % 2 != 0; };
            list.eraseIf(odd);
            std::erase_if(model, odd);
        }
        expectSame(list, model);
    }
    while (!model.empty()) {
        list.pop_front();
        model.pop_front();
    }
    expectSame(list, model);
    list.push_front(1);
    list.push_back(2);
    model = { 1, 2 };
    expectSame(list, model);
    list.eraseIf([](int) { return true; });
    EXPECT_TRUE(list.empty());
}

}
