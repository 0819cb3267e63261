#pragma once
// The error class of the InterBase-style client calls (Firebird services: backup, restore,
// validation, users): the engine's code comes first, the error handler translates by code.
#include "platform/db/errors.h"

namespace platform::db {

class EIBInterBaseError : public EDatabaseError {
public:
    EIBInterBaseError(QString message, long ibErrorCode, long sqlCode = 0)
        : EDatabaseError(std::move(message)), m_ibErrorCode(ibErrorCode), m_sqlCode(sqlCode)
    {}
    const char *className() const noexcept override { return "EIBInterBaseError"; }
    long ibErrorCode() const noexcept { return m_ibErrorCode; }
    long sqlCode() const noexcept { return m_sqlCode; }

private:
    long m_ibErrorCode;
    long m_sqlCode;
};

} // namespace platform::db
