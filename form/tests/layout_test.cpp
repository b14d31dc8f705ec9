// The layout table as data: what every front end builds the window from.
#include "layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vessmar::ComponentKind;
using vessmar::componentLayout;
using vessmar::Rect;

bool overlap(const Rect &a, const Rect &b) {
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

TEST(Layout, NoTwoComponentsOverlapAndAllFitTheClientArea) {
    const vessmar::Size client = vessmar::windowLayout.clientSize;
    for (std::size_t i = 0; i < componentLayout.size(); ++i) {
        const Rect &rect = componentLayout[i].rect;
        EXPECT_GE(rect.left, 0);
        EXPECT_LE(rect.right(), client.width) << componentLayout[i].name;
        EXPECT_LE(rect.bottom(), client.height) << componentLayout[i].name;
        for (std::size_t j = i + 1; j < componentLayout.size(); ++j)
            EXPECT_FALSE(overlap(rect, componentLayout[j].rect))
                << componentLayout[i].name << " and " << componentLayout[j].name;
    }
}

TEST(Layout, TheFocusableComponentsComeLastInTabOrder) {
    std::string order;
    for (const auto &row : componentLayout)
        if (row.kind != ComponentKind::Label)
            order += std::string(row.name) + ' ';
    EXPECT_EQ(order, "Edit1 Edit2 Button1 ");
    EXPECT_EQ(componentLayout[componentLayout.size() - 3].kind, ComponentKind::Edit);
}

TEST(Layout, FindsComponentsByName) {
    ASSERT_NE(vessmar::findComponent("Label5"), nullptr);
    EXPECT_EQ(std::string(vessmar::findComponent("Label5")->text), "vänta!");
    EXPECT_EQ(vessmar::findComponent("Label1")->rect, (Rect{37, 14, 97, 16}));
    EXPECT_EQ(vessmar::findComponent("Label"), nullptr);   // a prefix is not a name
    EXPECT_EQ(vessmar::findComponent("Label50"), nullptr); // nor a longer name
}

} // namespace
