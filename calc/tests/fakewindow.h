// A stand-in for the main window that records what a press does to it.
#pragma once

#include "calc/answer.h"

#include <string>
#include <vector>

class FakeWindow : public vessmar::AnswerWindow {
public:
    FakeWindow(std::u16string n, std::u16string k) : edit1(std::move(n)), edit2(std::move(k)) {}

    std::u16string edit1Text() override {
        ++edit1Reads;
        return edit1;
    }
    std::u16string edit2Text() override {
        ++edit2Reads;
        return edit2;
    }
    // Messages pile up in call order as owned copies, since the viewed text may not outlive the
    // call; the caption keeps just the last text.
    void showMessage(std::u16string_view text) override { messages.emplace_back(text); }
    void setLabel5Caption(std::u16string_view text) override { label5 = text; }

    std::u16string edit1, edit2;
    // Starts nonempty, so a caption set to empty text differs from one never touched.
    std::u16string label5 = u"vänta!";
    std::vector<std::u16string> messages;
    int edit1Reads = 0, edit2Reads = 0;
};
