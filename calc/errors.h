// The failures that the calculation raises. They travel as exceptions and carry the
// message that the application's error box shows (in UTF-8).
#pragma once

#include <stdexcept>
#include <string>

namespace vessmar {

// Base of the program's own errors; what() is the message shown to the user.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A field text that is not a whole number. Caught by the press; never shown.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A factorial product above the largest finite Double. Leaves the press and is
// reported by the application's error box.
class EOverflow : public Exception {
public:
    EOverflow() : Exception("Floating point overflow") {}
};

} // namespace vessmar
