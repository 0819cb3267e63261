#pragma once
// Base of the program's exception classes. The application-wide handler
// dispatches on the class, so each class answers its name.
#include <QString>
#include <exception>
#include <string>

namespace platform {

class Exception : public std::exception {
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.c_str(); }
    virtual const char *className() const noexcept { return "Exception"; }

private:
    QString m_message;
    std::string m_utf8;
};

// Text that is not a number, date or time where one was expected.
class EConvertError : public Exception {
public:
    using Exception::Exception;
    const char *className() const noexcept override { return "EConvertError"; }
};

} // namespace platform

namespace platform {

// An exact amount that no longer fits its 64-bit representation.
class EOverflowError : public Exception {
public:
    using Exception::Exception;
    const char *className() const noexcept override { return "EOverflowError"; }
};

// A file that cannot be read or written.
class EFileError : public Exception {
public:
    using Exception::Exception;
    const char *className() const noexcept override { return "EFileError"; }
};

} // namespace platform
