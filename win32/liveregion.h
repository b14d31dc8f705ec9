// The answer label as a live region for screen readers: marked "polite" in UI Automation's
// LiveSetting and announced after every answer, so that Narrator and NVDA read the new
// answer out while the focus stays on the button.
#pragma once

#include "win32/handles.h"

#include <windows.h>

#include <utility>

struct IAccPropServices;

namespace vessmar::win32 {

// The event that tells screen readers a live region's text has changed
// (EVENT_OBJECT_LIVEREGIONCHANGED, Windows 8; older systems ignore it).
inline constexpr DWORD liveRegionChangedEvent = 0x8019;

// COM on the calling thread, as a single-threaded apartment, through the functions of a
// loaded ole32.dll; uninitialised again when this goes, exactly when `initialize` had
// initialised it (also when COM already was, which the system counts).
class ComApartment {
public:
    ComApartment() noexcept = default;
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;
    ~ComApartment() { reset(); }

    // Initialises COM on this thread. Returns whether COM can be used on it: also true
    // when the thread had chosen another threading model before (that model stays).
    // Accepts: ole32.dll's module. Throws: nothing.
    bool initialize(HMODULE ole32) noexcept;
    // Uninitialises COM if `initialize` initialised it. Throws: nothing.
    void reset() noexcept;

private:
    void(WINAPI *m_uninitialize)() = nullptr;
};

// One control as a polite live region. COM and the accessibility property service are
// loaded only at the first announcement, so that a start that never answers costs
// nothing; the mark is best effort, the announcement is always made.
class LiveRegion {
public:
    // Defined where the service's interface is complete.
    LiveRegion() noexcept;
    LiveRegion(const LiveRegion &) = delete;
    LiveRegion &operator=(const LiveRegion &) = delete;
    ~LiveRegion();

    // Tells screen readers that `control`'s text has changed and is to be read out when
    // they are idle: on first use marks it polite (IAccPropServices::SetHwndProp with
    // UI Automation's LiveSetting), then raises liveRegionChangedEvent for its client
    // area. Where the property service is missing or refuses the mark (Windows before 8
    // has no live regions; Wine accepts no marks), only the event is raised.
    // Accepts: a control window, the same one until `detach`. Throws: nothing.
    // Example: Label5.setCaption(u"286"); answerRegion.announce(Label5.handle());
    void announce(HWND control) noexcept;

    // Whether the control carries the mark now. Example: false before the first
    // announcement; true after it on Windows 8 and later.
    bool isMarked() const noexcept { return m_marked != nullptr; }

    // Takes the mark off the control and lets go of COM, for a control that is about to
    // be destroyed (a window handle can be reused by another window later). The next
    // announcement marks again. Throws: nothing.
    void detach() noexcept;

private:
    void mark(HWND control) noexcept;

    // In the order they are let go of in reverse: the library outlives COM, COM outlives
    // the service.
    win32::Module m_ole32;
    ComApartment m_apartment;
    ComPointer<IAccPropServices> m_services;
    HWND m_marked = nullptr;
    bool m_tried = false;
};

} // namespace vessmar::win32
