// The layout table as data: what every front end builds the window from.
#include "form/layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vessmar::ComponentKind;
using vessmar::componentLayout;
using vessmar::Rect;

bool overlap(const Rect &a, const Rect &b) {
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

TEST(Layout, noTwoComponentsOverlapAndAllFitTheClientArea) {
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

TEST(Layout, threeComponentsTakeTheFocusInTabOrderAndLabelsNone) {
    std::string order;
    for (const vessmar::ComponentRow *row : vessmar::tabStops()) {
        ASSERT_NE(row, nullptr);
        order += std::string(row->name) + ' ';
    }
    EXPECT_EQ(order, "Edit1 Edit2 Button1 ");
    for (const auto &row : componentLayout)
        EXPECT_EQ(row.kind == ComponentKind::Label, row.tabOrder < 0) << row.name;
}

TEST(Layout, eachFieldFollowsTheLabelThatNamesItOnItsLine) {
    for (std::size_t i = 0; i < componentLayout.size(); ++i) {
        const auto &row = componentLayout[i];
        if (row.kind != ComponentKind::Edit) {
            EXPECT_EQ(row.label, nullptr) << row.name;
            continue;
        }
        ASSERT_NE(row.label, nullptr) << row.name;
        ASSERT_GT(i, 0u);
        // Right before it in creation order, so that it is read first.
        EXPECT_EQ(std::string(componentLayout[i - 1].name), row.label);
        const auto *label = vessmar::findComponent(row.label);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->kind, ComponentKind::Label);
        EXPECT_LT(label->rect.right(), row.rect.left + row.rect.width);
        EXPECT_GT(label->rect.bottom(), row.rect.top); // the same line
        EXPECT_LT(label->rect.top, row.rect.bottom());
    }
    EXPECT_EQ(vessmar::fieldName(*vessmar::findComponent("Edit1")), "n"); // from "n = "
    EXPECT_EQ(vessmar::fieldName(*vessmar::findComponent("Edit2")), "k"); // from "k ="
    EXPECT_EQ(vessmar::fieldName(*vessmar::findComponent("Button1")), "");
}

TEST(Layout, findsComponentsByName) {
    ASSERT_NE(vessmar::findComponent("Label5"), nullptr);
    EXPECT_EQ(std::string(vessmar::findComponent("Label5")->text), "vänta!");
    EXPECT_EQ(vessmar::findComponent("Label1")->rect, (Rect{37, 14, 97, 16}));
    EXPECT_EQ(vessmar::findComponent("Label"), nullptr);   // a prefix is not a name
    EXPECT_EQ(vessmar::findComponent("Label50"), nullptr); // nor a longer name
}

// Each worked question's texts are those its hint label gives (Label8's: n 35, k 7), each
// named as its field is, and a question and its hint are labels of the window.
TEST(Layout, workedQuestionsGiveTheTextsTheirHintsTell) {
    const vessmar::ComponentRow &n = *vessmar::findComponent("Edit1");
    const vessmar::ComponentRow &k = *vessmar::findComponent("Edit2");
    for (const vessmar::WorkedQuestion &worked : vessmar::workedQuestions) {
        ASSERT_NE(vessmar::findComponent(worked.question), nullptr) << worked.question;
        const vessmar::ComponentRow *hint = vessmar::findComponent(worked.hint);
        ASSERT_NE(hint, nullptr) << worked.hint;
        const std::string text = hint->text;
        EXPECT_NE(text.find(std::string(vessmar::fieldName(n)) + "=" + worked.n + " "),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find(std::string(vessmar::fieldName(k)) + "=" + worked.k + "."),
                  std::string::npos)
            << text;
    }
}

} // namespace
