// The regional refresh follows the user's current format, not the locale the program's
// thread was given at its start.
//
// Wine fixes the user's format (its locale) when a process starts and does not follow a
// switch made elsewhere in the session, so the switch itself cannot be made here. What it
// can show: the refresh reads the user's format and its own symbol, whatever the thread's
// locale says, which after a switch on Windows is the old format's.
#include "win32/tests/windowtest.h"

#include "calc/formatsettings.h"

using namespace vessmar;
using namespace vessmar::win32;
using namespace vessmar::win32::test;

namespace {

constexpr LCID englishUnitedStates = 0x0409; // "." as decimal symbol
constexpr LCID swedish = 0x041D;             // ","

// The thread's locale, set for as long as this object lives and then put back.
class ThreadLocaleSetting {
public:
    explicit ThreadLocaleSetting(LCID locale) : m_old(GetThreadLocale()) {
        SetThreadLocale(locale);
    }
    ThreadLocaleSetting(const ThreadLocaleSetting &) = delete;
    ThreadLocaleSetting &operator=(const ThreadLocaleSetting &) = delete;
    ~ThreadLocaleSetting() { SetThreadLocale(m_old); }

private:
    LCID m_old;
};

class RegionalTest : public WindowTest {};

TEST_F(RegionalTest, theIntlNoticeReadsTheUsersFormatNotTheThreadsLocale) {
    // Before, the refresh read the thread's locale: the old format's "." stayed after a
    // switch to Svenska until the program was started again.
    wchar_t userSymbol[16] = {};
    ASSERT_GT(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, userSymbol, 16), 0);
    struct Case {
        LCID threadLocale;
        const wchar_t *userSymbol;
        const char16_t *answer;
    };
    const Case cases[] = {
        {swedish, L".", u"0.25"},
        {englishUnitedStates, L",", u"0,25"},
        {swedish, L"\u00b7", u"0\u00b725"}, // any single code unit of the user's
    };
    setFields(u"3", u"-1");
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "thread locale " << std::hex << c.threadLocale);
        const DecimalSymbolSetting userSymbol(c.userSymbol);
        const ThreadLocaleSetting threadLocale(c.threadLocale);
        SendMessageW(form().handle(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
        press();
        EXPECT_EQ(label5(), c.answer);
    }
}

} // namespace
