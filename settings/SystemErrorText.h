#pragma once

#include <QString>

class QFileDevice;

namespace mv {

// The reason of a failed file or system call as the user reads it, in Turkish: the one
// place where the system's reasons (errno, Qt's file errors) are put into words. Every
// message that gives such a reason takes it from here.
class SystemErrorText {
public:
    // The reason for an errno value ("Böyle bir dosya ya da dizin yok").
    static QString ofErrno(int code);
    // The reason of the last failure of `file`.
    static QString of(const QFileDevice& file);
    // A reason the system or Qt worded (strerror's text, a file's errorString) in
    // Turkish; a text it does not know is returned as it is.
    static QString fromSystemText(const QString& reason);
};

} // namespace mv
