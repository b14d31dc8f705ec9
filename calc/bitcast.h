// The bits of a value as another type of the same size, as std::bit_cast gives them, for
// standard libraries that lack std::bit_cast (libc++ 13, which emscripten 3.1 ships).
#pragma once

#include <cstring>
#include <type_traits>

namespace vessmar {

// The object representation of `from` read as a `To`. Example: bitCast<std::uint64_t>(1.0)
// == 0x3FF0000000000000.
template <class To, class From> To bitCast(const From &from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                  std::is_trivially_copyable_v<From> && std::is_default_constructible_v<To>);
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}

} // namespace vessmar
