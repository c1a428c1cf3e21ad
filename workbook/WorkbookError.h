#pragma once

#include <QString>

#include <stdexcept>

namespace mv {

// A workbook that cannot be written; what() holds a Turkish text for the user (UTF-8).
class WorkbookError : public std::runtime_error {
public:
    explicit WorkbookError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

} // namespace mv
