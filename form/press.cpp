#include "form/press.h"

#include "calc/formatsettings.h"
#include "form/answerlabel.h"

#include <string>

namespace vessmar {

namespace {

// The window's four operations, with each answer announced right after it is shown.
class AnnouncingWindow : public AnswerWindow {
public:
    AnnouncingWindow(AnswerWindow &window, const Announce &announce)
        : m_window(window), m_announce(announce) {}
    std::u16string edit1Text() override { return m_window.edit1Text(); }
    std::u16string edit2Text() override { return m_window.edit2Text(); }
    void showMessage(std::u16string_view text) override { m_window.showMessage(text); }
    void setLabel5Caption(std::u16string_view text) override {
        m_window.setLabel5Caption(text);
        if (m_announce)
            m_announce(answerAnnouncement(text));
    }

private:
    AnswerWindow &m_window;
    const Announce &m_announce;
};

} // namespace

void Button1Click(AnswerWindow &window, const Announce &announce) {
    AnnouncingWindow announcing(window, announce);
    calculateAnswer(announcing, FormatSettings);
}

} // namespace vessmar
