#pragma once
// Errors of the data layer. Dataset errors carry the platform's English texts prefixed by the
// dataset's name and ": " ("QRCliente: Field 'EST' not found"): the error translator recognises
// those texts and takes the table name from the part before ": ".
#include "platform/text/exceptions.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace platform::db {

// The platform's general database error: dataset and field errors.
class EDatabaseError : public platform::Exception {
public:
    using Exception::Exception;
    const char *className() const noexcept override { return "EDatabaseError"; }
};

// An error the Firebird engine or client reported, with its status.
class EDBEngineError : public EDatabaseError {
public:
    EDBEngineError(QString message, long errorCode, QString sqlState, std::vector<long> codes = {})
        : EDatabaseError(std::move(message)), m_code(errorCode), m_sqlState(std::move(sqlState)), m_codes(std::move(codes))
    {}
    const char *className() const noexcept override { return "EDBEngineError"; }
    // First Firebird error code of the status vector (isc_*, for example 335544665).
    long errorCode() const noexcept { return m_code; }
    // Every error code of the status vector, in order.
    const std::vector<long> &errorCodes() const noexcept { return m_codes; }
    const QString &sqlState() const noexcept { return m_sqlState; }

private:
    long m_code = 0;
    QString m_sqlState;
    std::vector<long> m_codes;
};

// The check a process asks before it attaches a local database (Connection::setLocalAttachCheck)
// refused the attach: its message is that refusal, whole, for the user.
class ELocalAttachRefused : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
    const char *className() const noexcept override { return "ELocalAttachRefused"; }
};

// The platform's silent abort: a handler raises it to cancel an operation without a message.
class EAbort : public platform::Exception {
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
    const char *className() const noexcept override { return "EAbort"; }
};

// "Name: message", or the message alone when the dataset has no name.
QString datasetMessage(const QString &datasetName, const QString &message);
[[noreturn]] void raiseDatasetError(const QString &datasetName, const QString &message);

// The platform's texts.
namespace msg {
QString fieldNotFound(const QString &field);     // Field 'X' not found
QString fieldRequired(const QString &field);     // Field 'X' must have a value
QString fieldTypeMismatch(const QString &field); // Field 'X' is not of the expected type
QString notEditing();                            // Dataset not in edit or insert mode
QString closedDataset();                         // Cannot perform this operation on a closed dataset
QString emptyDataset();                          // Cannot perform this operation on an empty dataset
QString fieldReadOnly(const QString &field);     // Field 'X' cannot be modified
QString notBoolean(const QString &text);         // 'x' is not a valid boolean value
} // namespace msg

} // namespace platform::db
