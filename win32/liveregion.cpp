#include "win32/liveregion.h"

#include "win32/winapi.h"

#include <ole2.h>
#include <oleacc.h>

namespace vessmar::win32 {

namespace {

// The accessibility property service of oleacc.dll, its interface, and the property it
// sets: UI Automation's LiveSetting (UIA_LiveSettingPropertyId 30135), by its GUID, as
// that service names properties. Declared here rather than linked from a library.
constexpr CLSID accPropServicesClass = {
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr IID accPropServicesInterface = {
    0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
constexpr MSAAPROPID liveSettingProperty = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
// LiveSetting's values: Off 0, Polite 1, Assertive 2. Polite waits until the screen
// reader has finished what it is saying (the button's name after a click, for instance).
constexpr LONG politeLiveSetting = 1;

} // namespace

bool ComApartment::initialize(HMODULE ole32) noexcept {
    reset();
    using InitializeFunction = HRESULT(WINAPI *)(void *, DWORD);
    using UninitializeFunction = void(WINAPI *)();
    const auto initializeCom = systemFunction<InitializeFunction>(ole32, "CoInitializeEx");
    const auto uninitializeCom = systemFunction<UninitializeFunction>(ole32, "CoUninitialize");
    if (initializeCom == nullptr || uninitializeCom == nullptr)
        return false;
    const HRESULT result = initializeCom(nullptr, COINIT_APARTMENTTHREADED);
    if (result == RPC_E_CHANGED_MODE)
        return true; // usable, in the model someone chose before; not ours to end
    if (FAILED(result))
        return false;
    m_uninitialize = uninitializeCom; // S_OK and S_FALSE are both counted
    return true;
}

void ComApartment::reset() noexcept {
    if (m_uninitialize != nullptr)
        m_uninitialize();
    m_uninitialize = nullptr;
}

LiveRegion::LiveRegion() noexcept = default;

LiveRegion::~LiveRegion() {
    detach();
}

void LiveRegion::announce(HWND control) noexcept {
    if (control == nullptr)
        return;
    if (!m_tried) {
        m_tried = true;
        mark(control);
    }
    NotifyWinEvent(liveRegionChangedEvent, control, OBJID_CLIENT, CHILDID_SELF);
}

void LiveRegion::mark(HWND control) noexcept {
    // ole32 is a known system library, always loaded from the system folder.
    m_ole32.reset(LoadLibraryW(L"ole32.dll"));
    if (m_ole32 && m_apartment.initialize(m_ole32.get())) {
        using CreateFunction = HRESULT(WINAPI *)(REFCLSID, IUnknown *, DWORD, REFIID, void **);
        const auto createInstance =
            systemFunction<CreateFunction>(m_ole32.get(), "CoCreateInstance");
        IAccPropServices *services = nullptr;
        if (createInstance != nullptr &&
            SUCCEEDED(createInstance(accPropServicesClass, nullptr, CLSCTX_INPROC_SERVER,
                                     accPropServicesInterface,
                                     reinterpret_cast<void **>(&services))))
            m_services.reset(services);
    }
    if (m_services) {
        VARIANT polite{};
        polite.vt = VT_I4;
        polite.lVal = politeLiveSetting;
        if (SUCCEEDED(m_services->SetHwndProp(control, static_cast<DWORD>(OBJID_CLIENT),
                                              CHILDID_SELF, liveSettingProperty, polite))) {
            m_marked = control;
            return; // the service stays, to take the mark off again
        }
    }
    // Unmarked: nothing of COM is kept.
    m_services.reset();
    m_apartment.reset();
    m_ole32.reset();
}

void LiveRegion::detach() noexcept {
    if (m_marked != nullptr && m_services)
        m_services->ClearHwndProps(m_marked, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                   &liveSettingProperty, 1);
    m_marked = nullptr;
    m_tried = false;
    m_services.reset();
    m_apartment.reset();
    m_ole32.reset();
}

} // namespace vessmar::win32
