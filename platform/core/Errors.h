#pragma once
// The engine's exception kinds. The system throws these where it reports misuse of a
// utility or relies on a platform error; the engine catches any of them (or any other
// std::exception) that escapes a callback or a routine step, logs it with type Exception
// and goes on with the frame.

#include <stdexcept>
#include <string>

namespace platform {

/// Base of every platform exception. `TypeName()` is the kind's name as it appears in the
/// log ("NullReferenceError: message").
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    virtual const char* TypeName() const noexcept { return "Exception"; }
};

#define KELMO_DECLARE_PLATFORM_ERROR(Name, Base)                         \
    class Name : public Base {                                           \
    public:                                                              \
        using Base::Base;                                                \
        const char* TypeName() const noexcept override { return #Name; } \
    };

KELMO_DECLARE_PLATFORM_ERROR(ArgumentError, Exception)
KELMO_DECLARE_PLATFORM_ERROR(InvalidOperationError, Exception)
KELMO_DECLARE_PLATFORM_ERROR(NotSupportedError, Exception)
KELMO_DECLARE_PLATFORM_ERROR(IndexOutOfRangeError, Exception)
KELMO_DECLARE_PLATFORM_ERROR(NullReferenceError, Exception)
KELMO_DECLARE_PLATFORM_ERROR(DeadReferenceError, NullReferenceError)
KELMO_DECLARE_PLATFORM_ERROR(FormatError, Exception)
KELMO_DECLARE_PLATFORM_ERROR(KeyNotFoundError, Exception)
KELMO_DECLARE_PLATFORM_ERROR(OverflowError, Exception)
KELMO_DECLARE_PLATFORM_ERROR(IOError, Exception)

/// An argument error that names the offending parameter.
class ArgumentNamedError : public ArgumentError {
public:
    ArgumentNamedError(const std::string& message, std::string paramName)
        : ArgumentError(paramName.empty() ? message : message + " (Parameter '" + paramName + "')"),
          paramName_(std::move(paramName)) {}
    const std::string& ParamName() const noexcept { return paramName_; }

private:
    std::string paramName_;
};

class ArgumentNullError : public ArgumentNamedError {
public:
    explicit ArgumentNullError(std::string paramName,
                               const std::string& message = "A required argument is missing.")
        : ArgumentNamedError(message, std::move(paramName)) {}
    const char* TypeName() const noexcept override { return "ArgumentNullError"; }
};

class ArgumentOutOfRangeError : public ArgumentNamedError {
public:
    explicit ArgumentOutOfRangeError(
        std::string paramName,
        const std::string& message = "An argument lies outside the values it may take.")
        : ArgumentNamedError(message, std::move(paramName)) {}
    const char* TypeName() const noexcept override { return "ArgumentOutOfRangeError"; }
};

#undef KELMO_DECLARE_PLATFORM_ERROR

/// The log text of an exception caught at a callback boundary: "Kind: message".
std::string DescribeException(const std::exception& e);

}  // namespace platform
