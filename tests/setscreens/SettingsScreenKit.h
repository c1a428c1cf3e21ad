#pragma once

#include "tests/import/ImportTestKit.h"
#include "tests/support/CatalogueRows.h"
#include "tests/support/ScreenKit.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace mv::test {

// The child of `parent` with this objectName; a test failure when there is none.
template <typename T> T* child(const QWidget* parent, const QString& name)
{
    T* found = parent->findChild<T*>(name);
    EXPECT_TRUE(found) << name.toStdString();
    return found;
}

// Replaces the text of an entry field as the user would: select all, type, leave.
void enterInto(QWidget* screen, const QString& field, const QString& text);
// Picks an entry of a drop-down as the user would, so its activated signal runs.
void choose(QWidget* screen, const QString& comboBox, int index);
// Ticks or unticks a box by clicking it when it is not as wanted.
void tick(QWidget* screen, const QString& checkBox, bool ticked);

// A file as text lines, for readable comparisons: Windows-1254 decoded, split at CR LF.
QString fileText(const QByteArray& bytes);

// Settings file text (LF line ends in the source) with CR LF line ends, in Windows-1254.
QByteArray iniBytes(const QString& text);

} // namespace mv::test
