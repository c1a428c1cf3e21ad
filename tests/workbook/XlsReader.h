#pragma once

#include <QJsonArray>
#include <QString>

namespace mv::test {

// The workbook at `path` as python3-xlrd reads it: one object per sheet with "name" and
// "rows", each cell a pair [kind, value]. Adds a test failure and returns an empty
// array when the reader cannot run or cannot read the file.
QJsonArray readXls(const QString& path);

} // namespace mv::test
