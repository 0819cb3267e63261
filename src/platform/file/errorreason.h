#pragma once
// A system error number as the user reads it, in Portuguese: no English text of the system's or
// Qt's reaches the user from a save.
#include <QString>

namespace platform {

// The reason of a disk's failure (no room, quota, size limit, I/O, read-only) in Portuguese;
// empty for any other error number.
QString diskErrorReason(int code);

// The reason of any failure of a file operation in Portuguese: the disk's, access, names,
// network folders; a number not known here is given with its code.
QString systemErrorReason(int code);

} // namespace platform
