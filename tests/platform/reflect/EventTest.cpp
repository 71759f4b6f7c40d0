// Listeners may change the list while an event calls it: a call goes through the listeners as
// they were when it began, and the next call sees the change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/reflect/Event.h"

TEST(EventTest, ListenersChangedDuringACallCountFromTheNextCall) {
    Event e;
    std::vector<std::string> seen;
    int second = 0, third = 0;
    int first = e.AddListener([&] {
        seen.push_back("first");
        e.RemoveListener(first);
        e.RemoveListener(second);
        third = e.AddListener([&] { seen.push_back("third"); });
    });
    second = e.AddListener([&] { seen.push_back("second"); });
    e.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
    seen.clear();
    e.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"third"}));
    EXPECT_EQ(e.listenerCount(), 1u);
    e.RemoveListener(third);
    EXPECT_TRUE(e.empty());
    e.Invoke();  // nothing left to call
    EXPECT_EQ(seen.size(), 1u);

    // Clearing from inside a call: this call still reaches every listener it began with.
    seen.clear();
    e.AddListener([&] { seen.push_back("a"); e.Clear(); });
    e.AddListener([&] { seen.push_back("b"); });
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}
